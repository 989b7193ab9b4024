// The QBX-540 controller. Device layer.
#include "Qbx540object.h"

#include <algorithm>

#include "Editorkit.h"

using namespace qbx;

namespace {

constexpr const char* kPrefix = "QBX-540: ";
// Analog channel k uses settings slot 5+k. Slot s lives at channel index s+1, so analog k sits at
// index k+6, as AddAnalog addresses it.
constexpr int kAnalogFirstSlot = 5;
// 104 bits are 13 bytes. Bytes 0-2 hold the value's address, 3-10 four 2-byte coefficients, 11 the
// converter flag and 12 the parameter type.
constexpr int kAnalogBits = 104;
constexpr int kMessageSub = 3;
// Property rows are numbered from 2 here, so row 5 is Rows[3], the analog count.
constexpr int kCountRow = 5;
// By default the address is 4.4.4, with no discrete inputs and no analog channels.
constexpr uint8_t kMainDefault[5] = {4, 4, 4, 0, 0};

// Value names count from 1: k=0 gives "QBX-540: <name> 1".
std::string ValueName(int k) { return std::string(kPrefix) + Qbx540ParamNames[6] + " " + IntToStr(k + 1); }

// The main settings at 1008:1: bytes 0-2 the address, 3 the discrete inputs, 4 the analog channels.
// Unlike the analog settings the row makes, they keep channel kind 0.
constexpr dev::SettingDef MainSettings[] = {
    {dev::Role::Setting, 40, kMainDefault, true, -1, 0, false, 1, false, 0}};
constexpr dev::CommandDef PollCommands[] = {{"Опрос данных QBX-540", 0}};
constexpr const char* YesNo[] = {"Да", "Нет"};
constexpr dev::PropertyDef Rows[] = {
    {"Обработка сообщений", dev::Role::Setting, kMessageSub, 0, TEditorKind::Choice, YesNo,
     dev::PropertyFormat::Messages},
    {"Сетевой адрес", dev::Role::Setting, 0, 3, TEditorKind::Edit, {}, dev::PropertyFormat::Dotted},
    {"Кол-во ТС", dev::Role::Setting, 3, 1, TEditorKind::Edit, {}},
    {"Кол-во ТИТ",
     dev::Role::Setting,
     4,
     1,
     TEditorKind::Edit,
     {},
     dev::PropertyFormat::Number,
     kQbx540MaxAnalog},
};

} // namespace

// Only one parameter name is given, so the engine's own parameter is slot 0, the main settings.
// This class keeps the other settings slots and the values itself.
constexpr dev::TDeviceDef TQbx540Item::Def{
    .TypeCode = 5,
    .Folder = "qbx540",
    .NamePrefix = kPrefix,
    .ParamNames = std::span<const char* const>(Qbx540ParamNames, 1),
    .SignalCount = 0,
    .Signals = {},
    .Settings = MainSettings,
    .CodeBase = kQbx540ChannelType,
    .Commands = PollCommands,
    .PollCount = 1,
    .Subprograms = Qbx540Subprograms,
    .ReservedIds = {},
    .PrepareSub = 0,
    .ParseSub = 1,
    .NoAnswerSub = 2,
    .Properties = Rows,
    .DescPrefix = nullptr,
    .Groups = {},
    .Overrides = {},
    .Checks = {},
};

TQbx540Item::TQbx540Item(uint16_t number, ELEMList* channels, actionManager* store)
    : TDeviceEngine(Def, number, channels, store) {
    // Stored settings 1008:2..37; the oldest of an address wins, other objects' channels are left.
    FSettings[0] = Param(0);
    // Slots 1..kQbx540Slots-1 are adopted from stored channels at index s+1. A slot stays null
    // when no free channel is found, and AddAnalog then creates it.
    for (int s = 1; s < kQbx540Slots; ++s)
        FSettings[s] = FindFreeChannel(channels, kQbx540ChannelType, static_cast<uint8_t>(s + 1));
    // A stored count above what the controller has stays readable but is cut to 31.
    if (FSettings[0]->Value[4] > kQbx540MaxAnalog)
        FSettings[0]->Value[4] = kQbx540MaxAnalog;

    // The count is read after the clamp, so at most kQbx540MaxAnalog channels are adopted. Adopted
    // settings keep their stored bytes because fromEditor is false.
    const int n = AnalogCount();
    for (int k = 0; k < n; ++k)
        AddAnalog(k, false);

    // Values come back by the address held in their settings; the newest match wins. A channel
    // already taken, or one of our settings channels, never becomes a value.
    auto isSettings = [this](const TParamItem* c) {
        return std::find(std::begin(FSettings), std::end(FSettings), c) != std::end(FSettings);
    };
    // Values are assigned in order of k. A channel already taken by an earlier analog fails
    // ValueOf, so two analogs with the same stored address never share one value.
    for (int k = 0; k < n; ++k) {
        const Address a = GetEntry(FSettings[kAnalogFirstSlot + k], 0);
        // A type or index of 0 means no address, and the value is left for MakeValue to create.
        if (a.type == 0 || a.index == 0)
            continue;
        TParamItem* found = nullptr;
        for (TParamItem* c : ChannelsAt(channels, a.type, a.index))
            if (!c->Owner && ValueOf(c) < 0 && !isSettings(c))
                found = c;
        FValue[k] = found;
    }
    // Values with no match are created here, unbound.
    for (int k = 0; k < n; ++k)
        MakeValue(k);
}

// Values go first: rebinding a value writes into its settings channel. The engine frees slot 0.
TQbx540Item::~TQbx540Item() {
    for (TParamItem*& v : FValue)
        ReleaseChannel(FChannels, v);
    for (int s = 1; s < kQbx540Slots; ++s)
        ReleaseChannel(FChannels, FSettings[s]);
}

int TQbx540Item::AnalogCount() const {
    // The count is clamped again on read, so it never indexes past the arrays even if byte 4 holds
    // more.
    const int n = FSettings[0]->Value[4];
    return n > kQbx540MaxAnalog ? kQbx540MaxAnalog : n;
}

// Settings slot of analog channel k: adopted, or a fresh one with the initial conversion.
void TQbx540Item::AddAnalog(int k, bool fromEditor) {
    // A reference to the slot, so a newly created channel lands in FSettings.
    TParamItem*& slot = FSettings[kAnalogFirstSlot + k];
    if (!slot) {
        // A fresh slot gets the address k+6, 104 bits and the initial conversion bytes.
        slot = NewChannel(FChannels, kQbx540ChannelType, static_cast<uint8_t>(k + 6), kAnalogBits,
                          Qbx540AnalogDefault, sizeof Qbx540AnalogDefault);
    } else if (fromEditor) {
        slot->SetAddress(kQbx540ChannelType, static_cast<uint8_t>(k + 6));
        slot->SetBitWidth(kAnalogBits);
        // Zeroing comes before Assign, so bytes past the defaults' length are left at 0.
        slot->Value.Fill(0);
        slot->Value.Assign(Qbx540AnalogDefault, sizeof Qbx540AnalogDefault);
    }
    // Only a slot made from the editor is marked as a setting; an adopted one keeps its stored
    // kind.
    if (fromEditor)
        slot->Kind = kChannelSetting;
    slot->Name = std::string(kPrefix) + Qbx540ParamNames[5];
    slot->Owner = this;
}

// Value k: the adopted channel or a fresh unbound one, typed by its settings.
void TQbx540Item::MakeValue(int k) {
    TParamItem*& v = FValue[k];
    if (!v) {
        // A fresh value is unbound (type 0, index 0) and 16 bits wide, filled with 0xFF. Its
        // RamDepth of 1 makes GetParamValueText show it as unavailable.
        const uint8_t unread[2] = {0xFF, 0xFF};
        v = NewChannel(FChannels, 0, 0, 16, unread, 2);
        v->RamDepth = 1;
        v->Value.Fill(0xFF);
    }
    v->Kind = kChannelMeasured;
    // The value's type follows byte 12 of its settings each time this runs.
    v->ParamType = FSettings[kAnalogFirstSlot + k]->Value[12];
    v->Name = ValueName(k);
    v->Owner = this;
    v->RaiseChanged();
}

int TQbx540Item::ValueOf(const TParamItem* p) const {
    // Null is refused first, since empty FValue slots would otherwise match it.
    if (!p)
        return -1;
    for (int k = 0; k < kQbx540MaxAnalog; ++k)
        if (FValue[k] == p)
            return k;
    return -1;
}

bool TQbx540Item::GetParamValueText(TParamItem* p, std::string& text) {
    if (!p)
        return true;
    // Slot 0 goes to the engine. Slots 1-4 return false with text untouched.
    if (p == FSettings[0])
        return TDeviceEngine::GetParamValueText(p, text);
    for (int s = 1; s < kAnalogFirstSlot; ++s)
        if (p == FSettings[s])
            return false;
    for (int k = 0; k < kQbx540MaxAnalog; ++k) {
        if (p == FSettings[kAnalogFirstSlot + k]) {
            // The settings text comes from the address at 0 and the 2-byte fields at 3, 5, 7 and
            // 9.
            text = "Регистр ТИТ " + IntToStr(k + 1) + ": " + AddressText(GetEntry(p, 0)) + "; " +
                   "k = " + IntToStr(GetU16(p, 3)) + "; " + "1/k = " + IntToStr(GetU16(p, 5)) + "; " +
                   "b = " + IntToStr(GetU16(p, 7)) + "; " + "-b = " + IntToStr(GetU16(p, 9));
            return false;
        }
    }
    if (ValueOf(p) >= 0) {
        // A nonzero RamDepth, as MakeValue leaves a fresh value, reads as unavailable; otherwise
        // the first two bytes are shown.
        text = p->RamDepth != 0 ? std::string("значение недоступно") : IntToStr(GetU16(p, 0));
        return false;
    }
    return true;
}

std::string TQbx540Item::ValueText(int) const {
    const TParamValue& v = FSettings[0]->Value;
    // The main settings are shown as the address bytes 0-2, then the input count (byte 3) and the
    // analog count (byte 4).
    return "Адрес: " + IntToStr(v[0]) + "," + IntToStr(v[1]) + "," + IntToStr(v[2]) + ";" +
           "Кол-во ТС: " + IntToStr(v[3]) + ";" + "Кол-во ТИТ: " + IntToStr(v[4]);
}

// TObjectItem's name is used, bypassing TDeviceEngine's.
std::string TQbx540Item::GetDisplayName() { return TObjectItem::GetDisplayName(); }

// Only values of active analogs are listed: the unbound ones, or all of them when all is set.
void TQbx540Item::ListSignalParams(ELEMList* list, bool all) {
    for (int k = 0; k < AnalogCount(); ++k)
        if (FValue[k] && (IsUnbound(FValue[k]) || all))
            list->Append(new TParamItemP(FValue[k]));
}

// The address is written to both the value and entry 0 of its settings. The constructor finds the
// value by that entry on the next load.
void TQbx540Item::BindParam(uint16_t type, uint8_t index, TParamItem* p) {
    const int k = ValueOf(p);
    if (k < 0)
        return;
    p->SetAddress(type, index);
    if (TParamItem* s = FSettings[kAnalogFirstSlot + k])
        SetEntry(s, 0, {type, index});
}

void TQbx540Item::ListSetpoints(TStrings* s, TParamItem* p) {
    s->Clear();
    const int k = ValueOf(p);
    if (k >= 0 && k < AnalogCount())
        for (const char* name : Qbx540SetpointNames)
            s->Add(name);
}

// Rows 0-3 read the 2-byte fields at 3+2n; row 2, for example, reads offset 7, the b coefficient.
// Row 4 shows the converter item chosen by byte 11 being nonzero. Row 5 shows the type name of
// byte 12, or empty text when byte 12 is out of range.
void TQbx540Item::GetSetpointText(int n, TParamItem* p, std::string& text) {
    const int k = ValueOf(p);
    if (k < 0 || n < 0 || n > 5)
        return;
    const TParamItem* s = FSettings[kAnalogFirstSlot + k];
    if (n <= 3)
        text = IntToStr(GetU16(s, 3 + 2 * n));
    else if (n == 4)
        text = Qbx540ConverterItems[s->Value[11] != 0 ? 1 : 0];
    else
        text = s->Value[12] < kParamTypeCount ? ParamTypeNames[s->Value[12]] : "";
}

TWinControl* TQbx540Item::CreateSetpointEditor(TParamItem* p, int n, TWinControl* host,
                                               TNotifyEvent hostEvent, TNotifyEvent doneEvent) {
    // The edit is begun even for parameters and rows that get no editor.
    BeginSetpointEdit(p, n, doneEvent);
    if (ValueOf(p) < 0 || n < 0 || n > 5)
        return nullptr;
    std::string text;
    GetSetpointText(n, p, text);
    auto apply = [this](TObject* s) { ApplyAnalogEditor(s); };
    // Rows 0-3 get a text edit, row 4 a choice of the two converter items, and row 5 a choice of
    // the names of Qbx540AnalogTypes.
    if (n <= 3)
        return MakeEdit(host, text, hostEvent, apply);
    if (n == 4)
        return MakeChoice(host, {Qbx540ConverterItems[0], Qbx540ConverterItems[1]}, text, hostEvent, apply);
    std::vector<std::string> types;
    for (uint8_t t : Qbx540AnalogTypes)
        types.push_back(ParamTypeNames[t]);
    return MakeChoice(host, types, text, hostEvent, apply);
}

void TQbx540Item::ApplyAnalogEditor(TObject* sender) {
    // The edit is finished only when the parameter is still an active analog.
    if (ApplyAnalogValue(FSetpointParam, FSetpointRow, EditorText(sender), EditorItem(sender)))
        SetpointEdited(sender);
}

// The result is true for any active analog, even when the text or item was refused and nothing was
// stored.
bool TQbx540Item::ApplyAnalogValue(TParamItem* p, int n, const std::string& text, int item) {
    const int k = ValueOf(p);
    if (k < 0 || k >= AnalogCount())
        return false;
    TParamItem* s = FSettings[kAnalogFirstSlot + k];
    uint32_t v = 0;
    if (n >= 0 && n <= 3) {
        // The text is read as a 2-byte unsigned into the field at 3+2n; on failure the field is
        // left unchanged.
        if (ReadUnsigned(text, 2, Qbx540SetpointNames[n], v))
            SetU16(s, 3 + 2 * n, static_cast<uint16_t>(v));
    } else if (n == 4) {
        if (item >= 0)
            s->Value[11] = static_cast<uint8_t>(item ? 1 : 0);
    } else if (n == 5) {
        // The value's ParamType is refreshed from byte 12 even when the item was rejected.
        if (item >= 0 && item < 4)
            s->Value[12] = Qbx540AnalogTypes[item];
        p->ParamType = s->Value[12];
        p->RaiseChanged();
    }
    return true;
}

// The count makes or frees analog channels.
void TQbx540Item::ApplyPropertyValue(int row, const std::string& text) {
    // The count is accepted from 0 up to the row's highest value; a text outside that range
    // changes nothing.
    const dev::PropertyDef& count = Rows[kCountRow - 2];
    int64_t v = 0;
    if (row != kCountRow)
        TDeviceEngine::ApplyPropertyValue(row, text);
    else if (ReadInRange(text, 0, count.Highest(), count.caption, v))
        SetCount(static_cast<int>(v));
}

void TQbx540Item::SetCount(int count) {
    // Going from 2 to 4 adds analogs 2 and 3, with reset settings and new values. Going from 2 to
    // 1 releases the value and settings of analog 1. Byte 4 is written last, so AnalogCount still
    // gives the old count inside the loops.
    const int m = count > kQbx540MaxAnalog ? kQbx540MaxAnalog : count;
    const int n = AnalogCount();
    for (int k = n; k < m; ++k) {
        AddAnalog(k, true);
        MakeValue(k);
    }
    for (int k = m; k < n; ++k) {
        ReleaseChannel(FChannels, FValue[k]);
        ReleaseChannel(FChannels, FSettings[kAnalogFirstSlot + k]);
    }
    FSettings[0]->Value[4] = static_cast<uint8_t>(m);
}
