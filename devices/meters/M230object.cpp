// Меркурий 230: phase currents, voltages, powers and power factors with set points, frequency,
// energies in total and by tariffs; a six-byte password; the current scale kept in the parse
// subprogram. Device layer.
#include "Meterobjects.h"

#include <algorithm>

using namespace meter;

namespace {

// Index of the address parameter in the shared three-phase layout. Its Value bytes are laid out as
// kAddressInit shows, and the property code below reads and writes them through kPasswordType and
// kPassword.
constexpr int kAddressParam = kThreePhaseAddress;
// Parameter 24 is the index table of both tariff energies, 22 and 23. These are the only signals
// given kTariffKind.
constexpr int kTariffTable = 24;
// The first two numbers of each entry are parameter indices: 0–2 are the phase currents, and 27–29
// are the totals that kGroups puts in one three-phase group. Each table parameter named here (19,
// 20, 21, 24, 30) is declared as an IndexTable in kSettings.
constexpr ParamRule kSignals[] = {
    Measured(0, 2, kCurrent, 16, 19, 0),
    Measured(3, 5, kVoltage, 16, 19, 3),
    Measured(6, 8, kActivePower, 16, 20, 0),
    Measured(9, 11, kReactivePower, 16, 20, 3),
    Measured(12, 14, kPowerFactor, 16, 21, 0),
    Measured(15, 15, kFrequency, 16, 21, 3),
    Measured(16, 16, kActiveEnergy, 32, 21, 4),
    Measured(17, 17, kReactiveEnergy, 32, 21, 5),
    Measured(22, 22, kActiveTariffs, 128, kTariffTable, 0, kTariffKind),
    Measured(23, 23, kReactiveTariffs, 128, kTariffTable, 1, kTariffKind),
    Measured(25, 25, kActiveEnergy, 32, 21, 6),
    Measured(26, 26, kReactiveEnergy, 32, 21, 7),
    Measured(27, 27, kActivePower, 16, 30, 0),
    Measured(28, 28, kReactivePower, 16, 30, 1),
    Measured(29, 29, kPowerFactor, 16, 30, 2),
};

// Address, password type ("DEC"), and the meter's factory password 111111 as six bytes.
constexpr uint8_t kDefaultPasswordByte = 1;
// Eight bytes fill the 64-bit address setting: byte 0 is the address, byte 1 is type 0 (DEC), and
// bytes 2–7 are each 1. In DEC, GetPropertyText prints every byte as a decimal number and joins
// them.
constexpr uint8_t kAddressInit[8] = {0, 0, 1, 1, 1, 1, 1, 1};
static_assert(kAddressInit[2] == kDefaultPasswordByte);
constexpr int kPasswordType = 1; // byte of the address parameter
constexpr int kPassword = 2;     // first of six bytes
constexpr int kPasswordBytes = 6;

// The 64-bit width matches the eight bytes of kAddressInit. The other entries are index tables for
// parameters 19, 20, 21, 24 and 30.
constexpr SettingDef kSettings[] = {
    // A stored one of another width gets the factory password.
    {Role::Address, 64, kAddressInit, true, kAddressParam, 0, true},
    {Role::IndexTable, 144, {}, false, 19},
    {Role::IndexTable, 144, {}, false, 20},
    {Role::IndexTable, 192, {}, false, 21},
    {Role::IndexTable, 48, {}, false, kTariffTable, 1004},
    {Role::IndexTable, 72, {}, false, 30, 1005},
};

// These are indices into kSubprograms: 1 is M230_prepareQuery, 2 is M230_parseAnswer (which also
// holds the scale push) and 7 is M230_parseAnswer_2. The three power and power-factor polls use
// kParse2 as their parse step.
constexpr int kPrepare = 1, kParse = 2, kNoAnswer = 3, kTariffPrepare = 5, kTariffParse = 6, kParse2 = 7;
// The first entry opens the channel, and the eleven after it are what PollCount counts. Read
// against kNeeded from 1 in this order, 2 is the phase currents poll and 9 is the T1 poll.
constexpr CommandDef kCommands[] = {
    {"Открытие канала связи", 1, kClassSlot, kClassSlot, kClassSlot, 255},
    {"Опрос токов по фазам", 0},
    {"Опрос напряжений по фазам", 0},
    {"Опрос энергии", 0},
    {"Опрос мощности акт.", 0, kPrepare, kParse2},
    {"Опрос мощности реакт.", 0, kPrepare, kParse2},
    {"Опрос частоты", 0},
    {"Опрос косинуса фи", 0, kPrepare, kParse2},
    {"Опрос энергии Т1", 0, kTariffPrepare, kTariffParse, kNoSlot},
    {"Опрос энергии Т2", 0, kTariffPrepare, kTariffParse, kNoSlot},
    {"Опрос энергии Т3", 0, kTariffPrepare, kTariffParse, kNoSlot},
    {"Опрос энергии Т4", 0, kTariffPrepare, kTariffParse, kNoSlot},
};
// MeterCheck does not report commands from this number up one by one when disabled. It only warns
// when tariff energies are bound and none of these is enabled.
constexpr int kFirstTariffCommand = 9;

// The order fixes the indices that kPrepare to kParse2 and SubprogramId use. Inserting an entry
// shifts every one of them.
constexpr SubprogramDef kSubprograms[] = {
    {"createCRC16", "Расчет КС Меркурий 230/СЭТ/УЗА10А2", ""},
    {"M230_prepareQuery", "Подготовка опроса Меркурий 230"},
    {"M230_parseAnswer", "Разбор ответа Меркурий 230"},
    {"M230_handleNoAnswer", "Нет ответа Меркурий 230"},
    {"M230_getNetAddress", "Получить сетевой адрес Меркурий 230"},
    {"M230_prepareTarifQuery", "Опрос по тарифам Меркурий 230"},
    {"M230_parseTarifAnswer", "Разбор опроса по тарифам Меркурий 230"},
    {"M230_parseAnswer_2", "Разбор ответа Меркурий 230 (ч.2)"},
};
// Eight ids, as many as kSubprograms has entries.
constexpr uint16_t kReservedIds[] = {20, 21, 22, 23, 24, 25, 26, 27};

// The scale's operand: instruction 75 (counted from 1) of the parse subprogram, a push.
constexpr int kScalePos = 75;
// Parallel to kScales: "x0,1 А" is scale 100, since 100 × 0.001 A = 0.1 A. The scale property
// shows and accepts only these three.
constexpr const char* kScaleItems[] = {"x0,1   А", "x0,01  А", "x0,001 А"};
constexpr uint16_t kScales[] = {100, 10, 1};
// Texts for password type bytes 0 and 1. ApplyPasswordType accepts exactly these two strings.
constexpr const char* kPasswordTypes[] = {"DEC", "ASCII"};

constexpr PropertyDef kProperties[] = {
    {"Сетевой адрес", Role::Address, 0, 1, TEditorKind::Edit, {}},
    {"Разрядность показаний тока", Role::Address, 0, 0, TEditorKind::Choice, kScaleItems},
    {"Тип пароля", Role::Address, kPasswordType, 1, TEditorKind::Choice, kPasswordTypes},
    {"Пароль", Role::Address, kPassword, 0, TEditorKind::Edit, {}},
};
// The property rows handled in this file. Every other row goes to TSetpointMeter.
constexpr int kScaleRow = 3, kPasswordTypeRow = 4, kPasswordRow = 5;

// Each phase value stands alone under its phase, and the totals 27–29 form one three-phase group.
constexpr DescGroup kGroups[] = {
    Bare(0, 0, kPhaseA),   Bare(1, 1, kPhaseB),   Bare(2, 2, kPhaseC),   Bare(3, 3, kPhaseA),
    Bare(4, 4, kPhaseB),   Bare(5, 5, kPhaseC),   Bare(6, 6, kPhaseA),   Bare(7, 7, kPhaseB),
    Bare(8, 8, kPhaseC),   Bare(9, 9, kPhaseA),   Bare(10, 10, kPhaseB), Bare(11, 11, kPhaseC),
    Bare(12, 12, kPhaseA), Bare(13, 13, kPhaseB), Bare(14, 14, kPhaseC), Bare(27, 29, kThreePhase),
};

// Each entry equals its position, so CurrentSetpointPastScale can use k both as the set point
// index (SetpointValue) and as the parameter index (Param).
constexpr int kSetpointParams[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};
constexpr int kPhaseCurrents = 3; // set points 0-2 follow the current scale

// The command each bound parameter needs.
constexpr int8_t kNeeded[] = {2, 2, 2, 3, 3, 3, 5,           5,           5, 6, 6, 6, 8, 8, 8, 7,
                              4, 4, 0, 0, 0, 0, kTariffMark, kTariffMark, 0, 0, 0, 5, 6, 8, 0};

// Both tables are indexed by parameter, so kNeeded must stay as long as the name list. A 0 means
// no poll command is checked, and kTariffMark sends the value to the tariff-poll check.
static_assert(std::size(kThreePhaseNames) == 31 && std::size(kNeeded) == 31);

} // namespace

// PrepareSub, ParseSub and NoAnswerSub are indices into kSubprograms. The power and power-factor
// polls override the parse step per command.
constexpr TDeviceDef TMercury230Item::Def{
    .TypeCode = 38,
    .Folder = "m230",
    .NamePrefix = "M230: ",
    .ParamNames = kThreePhaseNames,
    .SignalCount = 25,
    .Signals = kSignals,
    .Settings = kSettings,
    .CodeBase = 982,
    .Commands = kCommands,
    .PollCount = 11,
    .Subprograms = kSubprograms,
    .ReservedIds = kReservedIds,
    .PrepareSub = kPrepare,
    .ParseSub = kParse,
    .NoAnswerSub = kNoAnswer,
    .Properties = kProperties,
    .DescPrefix = "Меркурий 230 - ",
    .Groups = kGroups,
    .Overrides = {},
    .Checks = {},
    .PollFirst = 1,
};

// These names are given to every set point value and state channel that TSetpointMeter creates for
// this meter.
constexpr SetpointDef TMercury230Item::Setpoints{kSetpointParams, "М230 - Уставка: значение",
                                                 "М230 - Уставка: состояние"};

// ---- Current scale ----

namespace {

// Returns the instruction only when the subprogram exists, has at least kScalePos instructions and
// that one is a push. Any other shape yields null, so readers fall back to 1 and writers refuse.
TActionLine* ScaleLine(actionManager* store, uint16_t parseId) {
    T_Action* a = Subprogram(store, parseId);
    if (!a || InstructionCount(a) < kScalePos)
        return nullptr;
    TActionLine* line = Instruction(a, kScalePos);
    return line->Opcode == opPush ? line : nullptr;
}

} // namespace

uint16_t TMercury230Item::GetCurrentScale() const {
    const TActionLine* line = ScaleLine(FStore, SubprogramId(kParse));
    // A missing line reads as 1, and the operand is cut to 16 bits. A zero result also becomes 1,
    // so the 1000 / scale in SetpointFactor never divides by zero.
    const auto scale = static_cast<uint16_t>(line ? line->U32() : 1);
    return scale ? scale : 1;
}

bool TMercury230Item::SetCurrentScale(uint16_t scale) {
    TActionLine* line = ScaleLine(FStore, SubprogramId(kParse));
    if (!line)
        return false;
    // Operands below 256 are written as an 8-bit push and larger ones as 16-bit. All three offered
    // scales fit in 8 bits.
    SetPush(line, scale, scale < 256 ? 8 : 16);
    return true;
}

void TMercury230Item::ChangeCurrentScale(uint16_t scale) {
    // Zero or an unchanged scale returns before any check, so nothing is reported or rescaled.
    const uint16_t from = GetCurrentScale();
    if (scale == 0 || scale == from)
        return;
    // The scale is one for the whole configuration: every Mercury 230 keeps its current limits.
    std::vector<TMercury230Item*> meters;
    // Collects each distinct Mercury 230 that owns a channel in the shared list. The callback
    // returns true to keep walking.
    ForEachChannel(FChannels, [&](TParamItem* c) {
        auto* m = dynamic_cast<TMercury230Item*>(c->Owner);
        if (m && std::find(meters.begin(), meters.end(), m) == meters.end())
            meters.push_back(m);
        return true;
    });
    // Every meter is checked before anything is written, so a refusal leaves the scale and all set
    // points as they were.
    for (const TMercury230Item* m : meters) {
        const std::string refusal = m->CurrentSetpointPastScale(from, scale);
        if (!refusal.empty()) {
            ReportConfigurationProblem(refusal);
            return;
        }
    }
    // If the push cannot be written, no set point is rescaled either.
    if (!SetCurrentScale(scale))
        return;
    // Example, scale 10 to 1: raw 1500 (15.00 A at factor 100) becomes 1500 × 10 / 1 = 15000,
    // which is still 15.000 A at factor 1000.
    for (TMercury230Item* m : meters)
        m->RescaleCurrentSetpoints(from, scale);
}

std::string TMercury230Item::CurrentSetpointPastScale(uint16_t from, uint16_t to) const {
    // Offsets 1 and 3 hold the two 16-bit set points, n = 0 and 1 in GetSetpointValueText. Going
    // from 10 to 1, raw 7000 would need 70000, so it is reported as set point 1 of that channel.
    for (int k = 0; k < kPhaseCurrents; ++k)
        for (int offset : {1, 3})
            if (uint32_t{GetU16(SetpointValue(k), offset)} * from / to > 0xFFFF)
                return "Масштаб тока не изменён: уставка " + IntToStr(offset == 1 ? 1 : 2) + " канала \"" +
                       Param(k)->Name + "\" не помещается в новый масштаб.";
    return {};
}

void TMercury230Item::RescaleCurrentSetpoints(uint16_t from, uint16_t to) {
    // Multiplying before dividing, in 32 bits, keeps precision. Going from 1 to 10, raw 1234
    // (1.234 A) becomes 123 (1.23 A).
    for (int k = 0; k < kPhaseCurrents; ++k)
        for (int offset : {1, 3}) // truncated toward zero; each fits (CurrentSetpointPastScale)
            SetU16(SetpointValue(k), offset,
                   static_cast<uint16_t>(uint32_t{GetU16(SetpointValue(k), offset)} * from / to));
}

int TMercury230Item::SetpointFactor(int i) const {
    // Current set points count steps of the scale. The factor is 1000, 100 or 10 raw units per
    // ampere for scales 1, 10 and 100.
    if (Param(i)->ParamType == kCurrent)
        return 1000 / GetCurrentScale();
    return TSetpointMeter::SetpointFactor(i);
}

void TMercury230Item::FormatParamValue(TParamItem* p, std::string& out) {
    // IndexOf keeps this to this meter's own current parameters. The text is one reading step in
    // amperes, e.g. 0.01 at scale 10.
    if (p && IndexOf(p) >= 0 && p->ParamType == kCurrent)
        out = FloatToStrF(GetCurrentScale() * 0.001, ffGeneral, 6, 10);
    else
        TSetpointMeter::FormatParamValue(p, out);
}

// ---- Texts ----

void TMercury230Item::GetPropertyText(int row, std::string& text) {
    const TParamItem* a = Param(kAddressParam);
    switch (row) {
    // A scale that is not in kScales leaves text as the caller passed it.
    case kScaleRow:
        for (size_t k = 0; k < std::size(kScales); ++k)
            if (kScales[k] == GetCurrentScale())
                text = kScaleItems[k];
        return;
    case kPasswordTypeRow: text = a->Value[kPasswordType] ? "ASCII" : "DEC"; return;
    // DEC prints each byte as a decimal number with no separator. ASCII prints characters and
    // stops at the first zero byte, so a two-letter password shows two characters.
    case kPasswordRow:
        text.clear();
        for (int b = 0; b < kPasswordBytes; ++b) {
            const uint8_t c = a->Value[kPassword + b];
            if (a->Value[kPasswordType] == 0)
                text += IntToStr(c);
            else if (c == 0)
                break;
            else
                text += static_cast<char>(c);
        }
        return;
    default: TSetpointMeter::GetPropertyText(row, text);
    }
}

// ---- Edits ----

void TMercury230Item::ApplyPropertyValue(int row, const std::string& text) {
    switch (row) {
    case kScaleRow:
        // Text matching no item changes nothing. A match still goes through ChangeCurrentScale,
        // which may refuse.
        for (size_t k = 0; k < std::size(kScales); ++k)
            if (text == kScaleItems[k])
                ChangeCurrentScale(kScales[k]);
        return;
    case kPasswordTypeRow: ApplyPasswordType(text); return;
    case kPasswordRow: ApplyPassword(text); return;
    default: TSetpointMeter::ApplyPropertyValue(row, text);
    }
}

// The password keeps its meaning across the switch; when any byte has no form in the other type,
// nothing changes.
void TMercury230Item::ApplyPasswordType(const std::string& text) {
    TParamItem* a = Param(kAddressParam);
    const bool ascii = text == "ASCII";
    // Any text other than "DEC" or "ASCII" is ignored.
    if (!ascii && text != "DEC")
        return;
    // Choosing the type already set returns without converting.
    if (ascii == (a->Value[kPasswordType] != 0))
        return;
    // Bytes are converted into a scratch array first. The type byte and the password are written
    // only after all six convert.
    uint8_t bytes[kPasswordBytes];
    for (int b = 0; b < kPasswordBytes; ++b) {
        const uint8_t c = a->Value[kPassword + b];
        if (ascii) {
            // The byte's decimal text gives the character, e.g. byte 1 becomes '1'.
            bytes[b] = static_cast<uint8_t>(IntToStr(c)[0]);
        } else {
            // A non-digit byte abandons the switch to DEC and leaves the type and password
            // untouched.
            if (c < '0' || c > '9')
                return;
            bytes[b] = static_cast<uint8_t>(c - '0');
        }
    }
    a->Value[kPasswordType] = ascii ? 1 : 0;
    for (int b = 0; b < kPasswordBytes; ++b)
        a->Value[kPassword + b] = bytes[b];
}

// "DEC": each digit is one byte, other characters leave their byte; "ASCII": the characters,
// zeros after a shorter text.
void TMercury230Item::ApplyPassword(const std::string& text) {
    TParamItem* a = Param(kAddressParam);
    // Text beyond six characters is ignored, and missing characters read as '\0'. For example,
    // "12" entered in DEC over 111111 gives bytes 1, 2, 1, 1, 1, 1.
    for (int b = 0; b < kPasswordBytes; ++b) {
        const bool has = b < static_cast<int>(text.size());
        const char c = has ? text[static_cast<size_t>(b)] : '\0';
        if (a->Value[kPasswordType] != 0)
            a->Value[kPassword + b] = static_cast<uint8_t>(c);
        else if (c >= '0' && c <= '9')
            a->Value[kPassword + b] = static_cast<uint8_t>(c - '0');
    }
}

// ---- Checks ----

void TMercury230Item::CheckConfiguration(TStrings* s) { MeterCheck(this, s, kNeeded, kFirstTariffCommand); }

void TMercury230Item::CheckSubprogramVersions(TStrings* s) { VersionCheck(this, FStore, s); }
