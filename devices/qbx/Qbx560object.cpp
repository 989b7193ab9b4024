// The ЦПТ QBX-560. Device layer.
#include "Qbx560object.h"

using namespace qbx;

namespace {

constexpr int kTemperatures = 8;
// Only temperatures 0-6 carry set points; slot 7 never gets a pair.
constexpr int kWithSetpoints = 7;
// The parameter after the eight temperatures holds the QBX and network address.
constexpr int kNetAddress = 8;
// Set-point pairs use channel type 16 for the value and 17 for the state, at the temperature's
// index.
constexpr uint16_t kSetpointValueType = 16;
constexpr uint16_t kSetpointStateType = 17;
constexpr const char* kBoundsName = "log_handleBoundes";
constexpr uint16_t kBoundsReservedId = 3;

constexpr dev::ParamRule Temperatures[] = {{0, kTemperatures - 1, dev::Role::Measure, 17, 16}};
// Bytes 0-2 the QBX address, byte 3 the network address.
constexpr dev::SettingDef Settings[] = {{dev::Role::Address, 32, {}, true},
                                        {dev::Role::IndexTable, 192, {}, false}};
constexpr dev::CommandDef PollCommands[] = {{"Опрос QBX-560", 0}};
constexpr uint16_t ReservedIds[] = {75, 76, 77, 78};
constexpr dev::PropertyDef Rows[] = {
    {"QBX-адрес", dev::Role::Address, 0, 3, TEditorKind::Edit, {}, dev::PropertyFormat::Dotted},
    {"Сетевой адрес", dev::Role::Address, 3, 1, TEditorKind::Edit, {}},
};
constexpr dev::Check Checks[] = {dev::Check::PeriodMissing, dev::Check::CommandInactive,
                                 dev::Check::AddressMissing};

// A set point in tenths of a degree as its row shows it.
std::string TenthsText(uint16_t tenths) { return FloatToStrF(tenths / 10.0, ffFixed, 15, 1) + " oC"; }

} // namespace

constexpr dev::TDeviceDef TQbx560Item::Def{
    .TypeCode = 9,
    .Folder = "qbx560",
    .NamePrefix = "QBX-560: ",
    .ParamNames = Qbx560ParamNames,
    .SignalCount = kTemperatures,
    .Signals = Temperatures,
    .Settings = Settings,
    .CodeBase = 1072,
    .Commands = PollCommands,
    .PollCount = 1,
    .Subprograms = Qbx560Subprograms,
    .ReservedIds = ReservedIds,
    .PrepareSub = 0,
    .ParseSub = 1,
    .NoAnswerSub = 3,
    .Properties = Rows,
    .DescPrefix = nullptr,
    .Groups = {},
    .Overrides = {},
    .Checks = Checks,
    .AddressByte = 3,
};

TQbx560Item::TQbx560Item(uint16_t number, ELEMList* channels, actionManager* store)
    : TDeviceEngine(Def, number, channels, store) {
    // A stored pair at a bound temperature's index is taken over; a new pair is bound only for a
    // temperature with set points (its write handler), as BindParam binds it. The pair of an index
    // belongs to one temperature: a later one with set points there keeps none.
    for (int s = 0; s < kWithSetpoints; ++s) {
        // A bound temperature first adopts free stored channels of types 16 and 17 at its own
        // index.
        TParamItem* t = Param(s);
        const bool bound = !IsUnbound(t);
        if (bound) {
            FSpValue[s] = FindFreeChannel(channels, kSetpointValueType, t->ChannelIndex);
            FSpState[s] = FindFreeChannel(channels, kSetpointStateType, t->ChannelIndex);
        }
        // Only a bound temperature with a write handler and no adopted channel checks for a
        // holder. Losing its write handler means it no longer claims set points.
        const bool wanted = bound && t->WriteHandler != 0;
        const TParamItem* holder =
            wanted && !FSpValue[s] && !FSpState[s] ? PairHolder(s, t->ChannelIndex) : nullptr;
        if (holder) {
            ReportSetpointsRefused(s, holder);
            t->WriteHandler = 0;
        }
        const bool create = wanted && !holder;
        if (!FSpValue[s]) {
            // Byte 0 is 2, followed by the two 2-byte set points at 1 and 3. When create is false
            // the channel is made unbound, at type 0, index 0.
            const uint8_t value[5] = {2, 0, 0, 0, 0};
            FSpValue[s] = NewChannel(channels, create ? kSetpointValueType : 0, create ? t->ChannelIndex : 0,
                                     40, value, 5);
        }
        if (!FSpState[s]) {
            FSpState[s] =
                NewChannel(channels, create ? kSetpointStateType : 0, create ? t->ChannelIndex : 0, 8);
            // Like the QBX-540 values, a new state starts unread: RamDepth 1 and every byte 0xFF.
            FSpState[s]->RamDepth = 1;
            FSpState[s]->Value.Fill(0xFF);
        }
        FSpValue[s]->Name = "QBX-560 - Уставка: значение";
        FSpState[s]->Name = "QBX-560 - Уставка: состояние";
        FSpValue[s]->Owner = this;
        FSpState[s]->Owner = this;
    }
}

// Every pair is released here, since both channels were taken over by Owner.
TQbx560Item::~TQbx560Item() {
    for (int s = 0; s < kTemperatures; ++s) {
        ReleaseChannel(FChannels, FSpValue[s]);
        ReleaseChannel(FChannels, FSpState[s]);
    }
}

int TQbx560Item::TemperatureOf(const TParamItem* p) const {
    // Null gives -1; only the first eight parameters count as temperatures.
    if (!p)
        return -1;
    const int i = IndexOf(p);
    return i < kTemperatures ? i : -1;
}

std::string TQbx560Item::AddressText() const {
    // Bytes 0-2 of the address parameter are dotted, and the network address follows the colon.
    return DottedBytes(Param(kNetAddress)) + ":" + IntToStr(NetworkAddress());
}

std::string TQbx560Item::ValueText(int i) const {
    // The address row reads "адрес"; every other row gets the engine's text.
    return i == kNetAddress ? "адрес" : TDeviceEngine::ValueText(i);
}

// No value text is accepted for any parameter.
bool TQbx560Item::SetParamValueText(TParamItem*, const std::string&) { return false; }

std::string TQbx560Item::GetDisplayName() { return "ID-" + IntToStr(Number) + " QBX(" + AddressText() + ")"; }

std::string TQbx560Item::GetParamDescription(TParamItem* p) {
    const int s = TemperatureOf(p);
    if (s < 0)
        return "";
    return "QBX-560 - (" + AddressText() + "), канал " + IntToStr(s + 1);
}

const TParamItem* TQbx560Item::PairHolder(int s, uint8_t index) const {
    if (index == 0) // no address: nothing to share
        return nullptr;
    // The first channel found, of type 16 then 17, that is not s's own pair is returned. It can
    // belong to another object or to another temperature.
    for (uint16_t type : {kSetpointValueType, kSetpointStateType})
        for (const TParamItem* c : ChannelsAt(FChannels, type, index))
            if (c != FSpValue[s] && c != FSpState[s])
                return c;
    return nullptr;
}

void TQbx560Item::ReportSetpointsRefused(int s, const TParamItem* holder) {
    ReportAddressHeld(holder->ChannelType, holder->ChannelIndex, holder,
                      "Объект \"" + DisplayType + " " + GetDisplayName() + "\": уставки температуры " +
                          IntToStr(s + 1) + " не привязаны.");
}

const TParamItem* TQbx560Item::PlaceSetpoints(int s, bool bound) {
    // Slot 7 has no pair, so nothing is done for it.
    if (s >= kWithSetpoints || !FSpValue[s] || !FSpState[s])
        return nullptr;
    // Temperature 2 bound at index 5 gets its value at 16:5 and its state at 17:5. When unbinding,
    // both go to index 0 without any holder check.
    const uint8_t index = bound ? Param(s)->ChannelIndex : 0;
    if (const TParamItem* holder = bound ? PairHolder(s, index) : nullptr)
        return holder;
    FSpValue[s]->SetAddress(bound ? kSetpointValueType : 0, index);
    FSpState[s]->SetAddress(bound ? kSetpointStateType : 0, index);
    return nullptr;
}

// Set points whose pair another temperature holds at the new index are given up, with a message.
void TQbx560Item::BindParam(uint16_t type, uint8_t index, TParamItem* p) {
    const int s = TemperatureOf(p);
    if (s < 0)
        return;
    TDeviceEngine::BindParam(type, index, p);
    if (!SameAddress(p, type, index))
        return; // refused: another channel holds the address
    // Set points follow only when the new index is nonzero and the temperature has a write
    // handler. A refusal drops the handler and unbinds the pair, so no half-bound pair remains.
    if (const TParamItem* holder = PlaceSetpoints(s, index != 0 && p->WriteHandler != 0)) {
        ReportSetpointsRefused(s, holder);
        p->WriteHandler = 0;
        PlaceSetpoints(s, false);
    }
}

int TQbx560Item::GetSetpointCount(TParamItem* p) {
    const int s = TemperatureOf(p);
    return s >= 0 && s < kWithSetpoints ? 2 : 0;
}

void TQbx560Item::GetSetpointValueText(TParamItem* p, int n, std::string& text) {
    const int s = TemperatureOf(p);
    if (s < 0 || s >= kWithSetpoints || n < 0 || n > 1)
        return;
    // Set point 0 is read from bytes 1-2 and set point 1 from bytes 3-4, in tenths.
    text = TenthsText(GetU16(FSpValue[s], 1 + 2 * n));
}

void TQbx560Item::SetSetpointValue(TParamItem* p, int n, const std::string& text) {
    const int s = TemperatureOf(p);
    if (s < 0 || s >= kWithSetpoints || n < 0 || n > 1)
        return;
    // "Нет" removes the set points: the handler is cleared and the pair unbound.
    if (text == "Нет") {
        p->WriteHandler = 0;
        PlaceSetpoints(s, false);
        return;
    }
    // The text the row shows (with its unit) reads as well. Two bytes hold 0.0 to 6553.5 degrees;
    // anything else, however large, is refused, never stored wrapped.
    uint16_t tenths = 0;
    if (!dev::ReadSetpoint(text, "oC", 10, TenthsText(0), TenthsText(0xFFFF), tenths))
        return;
    // The holder is checked before storing, so a refused value leaves the old tenths in place.
    if (const TParamItem* holder = IsUnbound(p) ? nullptr : PairHolder(s, p->ChannelIndex)) {
        ReportSetpointsRefused(s, holder);
        return;
    }
    SetU16(FSpValue[s], 1 + 2 * n, tenths);
    // The write handler comes from the store's entry for kBoundsName; it is 0 when there is no
    // store.
    p->WriteHandler = FStore ? FStore->FindOrCreate(kBoundsName, kBoundsReservedId, 1) : 0;
    PlaceSetpoints(s, true);
}

void TQbx560Item::GetCommandModeText(int n, std::string& text) {
    // An Execute of 1 reads "Выполнять" and any other value "Не выполнять". A missing command
    // leaves text unchanged.
    if (const TCommandItem* c = CommandAt(n))
        text = c->Execute == 1 ? "Выполнять" : "Не выполнять";
}
