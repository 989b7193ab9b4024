// The driver engine. Device layer.
#include "deviceengine.h"

#include <algorithm>
#include <unordered_map>

#include "Channelindex.h"
#include "Editorkit.h"

using namespace dev;

namespace {

// Bytes per index-table entry. Entry k of a table starts at byte 3*k, and a table setting of
// s.bits holds s.bits/24 entries; for example, 96 bits hold 4 entries.
constexpr int kEntryBytes = 3;

// Little-endian unsigned number of n bytes (n <= 4) at offset.
uint32_t GetNumber(const TParamItem* p, int offset, int n) {
    // Reads from the highest byte down, so each shift moves the bytes already read upward. Bytes
    // {0x34, 0x12} with n = 2 give 0x1234.
    uint32_t v = 0;
    for (int k = n - 1; k >= 0; --k)
        v = v << 8 | p->Value[offset + k];
    return v;
}

// Inverse of GetNumber: byte k gets bits 8k..8k+7 of v, so only the low n bytes are kept.
// PutNumber(p, o, 2, 0x12345) writes 0x45, 0x23 and drops the 0x1.
void PutNumber(TParamItem* p, int offset, int n, uint32_t v) {
    for (int k = 0; k < n; ++k)
        p->Value[offset + k] = static_cast<uint8_t>(v >> (8 * k));
}

// Only trailing spaces go; leading blanks stay, and an all-blank name becomes empty.
std::string TrimBlanks(const char* name) {
    std::string s = name;
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
    return s;
}

} // namespace

// FParam starts as ParamCount null pointers; Adopt* fills each position with an adopted or a new
// channel before the loop below reads it.
TDeviceEngine::TDeviceEngine(const TDeviceDef& def, uint16_t number, ELEMList* channels, actionManager* store)
    : TDeviceItem(number, channels, store), FDef(def), FSub(def.Subprograms.size()),
      FParam(static_cast<size_t>(def.ParamCount())) {
    DisplayType = def.DisplayType();
    Tag = def.Tag();
    // FSub must be filled before any SlotId call below: SlotId reads FSub and yields 0 for a slot
    // it cannot find.
    LoadSubprograms(store, def.Folder, def.Subprograms.data(), static_cast<int>(def.Subprograms.size()),
                    def.ReservedIds.empty() ? nullptr : def.ReservedIds.data(), FSub.data());
    MessageHandler = SlotId(def.MessageSub);
    // A slot equal to kClassSlot falls back to the definition's shared slot for that role.
    auto id = [this](int slot, int classSlot) { return SlotId(slot == kClassSlot ? classSlot : slot); };
    // Commands are numbered from 1 in definition order. The newest command is the one just added,
    // so its period is set right after AddCommand.
    uint16_t n = 1;
    for (const CommandDef& c : def.Commands) {
        AddCommand(this, c.name, n++, c.execute, id(c.prepare, def.PrepareSub), id(c.parse, def.ParseSub),
                   id(c.noAnswer, def.NoAnswerSub));
        static_cast<TCommandItem*>(Commands.Newest)->Period = c.period;
    }
    // fresh[i] marks a parameter created here that still has to join the channel list, in position
    // order, in the loop below.
    std::vector<bool> fresh(FParam.size());
    // Settings come first: the signals' recorded addresses are read from index-table settings, and
    // EntryOf needs those in FParam.
    AdoptSettings(fresh);
    AdoptSignals(fresh);
    // One signal at a time: a new one joins the list only after the one before it has its type and
    // has been renumbered, so the renumbering never meets a signal of ours that is not typed yet.
    for (int i = 0; i < ParamCount(); ++i) {
        TParamItem* p = FParam[i];
        if (fresh[i])
            FChannels->Append(p);
        p->Ordinal = static_cast<uint16_t>(i + 1);
        if (const ParamRule* r = RuleOf(i)) {
            // Measure and Reading count as measured channels; a nonzero kind in the rule overrides
            // the default chosen by role.
            const bool measured = r->role == Role::Measure || r->role == Role::Reading;
            const uint8_t byRole = measured ? kChannelMeasured : kChannelSignal;
            p->Kind = r->kind ? r->kind : byRole;
            // A switchSub below zero, or a slot that resolves to id 0, never switches the type. A
            // set TypeOf gets the last word on the type.
            const uint16_t switched = r->switchSub >= 0 ? SlotId(r->switchSub) : 0;
            p->ParamType = switched != 0 && p->ChangeHandler == switched ? r->switchType : r->paramType;
            if (def.TypeOf)
                p->ParamType = def.TypeOf(*this, i, p->ParamType);
            p->RaiseChanged();
        } else {
            // Not a signal, so position i belongs to a setting, and SettingAt finds its
            // definition.
            p->Kind = FDef.Settings[SettingAt(i)].kind;
        }
    }
}

// A negative position places setting k after all signals, in definition order. With SignalCount
// 10, setting 2 at position -1 lands at 12.
int TDeviceEngine::SettingPos(int k) const {
    const int pos = FDef.Settings[k].position;
    return pos >= 0 ? pos : FDef.SignalCount + k;
}

// Linear inverse of SettingPos; -1 means position i belongs to no setting.
int TDeviceEngine::SettingAt(int i) const {
    for (int k = 0; k < static_cast<int>(FDef.Settings.size()); ++k)
        if (SettingPos(k) == i)
            return k;
    return -1;
}

// An out-of-range i, such as IndexOf's -1 for a foreign parameter, is never a signal.
bool TDeviceEngine::IsSignal(int i) const { return i >= 0 && i < ParamCount() && SettingAt(i) < 0; }

namespace {

// Packs an address into one map key: the type above the low byte, the index in it. Type 0x0102
// with index 5 gives 0x010205.
uint32_t KeyOf(uint16_t type, uint8_t index) { return uint32_t{type} << 8 | index; }

} // namespace

// The free channels at each wanted address (index not 0), oldest first, go to the positions that
// want it, in order. A lookup per address while the configuration keeps an index of the list, else
// one walk.
void TDeviceEngine::AdoptFree(const std::unordered_map<uint32_t, std::vector<int>>& wanted) {
    if (wanted.empty())
        return;
    // A channel already owned is passed over. Otherwise it fills the first position in the list
    // that is still empty, so later channels at the same address fill the later positions.
    auto adopt = [&](TParamItem* c, const std::vector<int>& positions) {
        if (c->Owner)
            return;
        for (int i : positions) {
            if (!FParam[i]) {
                FParam[i] = c;
                c->Owner = this;
                return;
            }
        }
    };
    // key >> 8 and key & 0xFF undo KeyOf.
    if (TChannelIndex* index = ChannelIndexOf(FChannels)) {
        for (const auto& [key, positions] : wanted)
            for (TParamItem* c : index->At(static_cast<uint16_t>(key >> 8), static_cast<uint8_t>(key & 0xFF)))
                adopt(c, positions);
        return;
    }
    // Channels with index 0 are never looked up. The callback returns true for every channel.
    ForEachChannel(FChannels, [&](TParamItem* c) {
        if (const auto it =
                c->ChannelIndex ? wanted.find(KeyOf(c->ChannelType, c->ChannelIndex)) : wanted.end();
            it != wanted.end())
            adopt(c, it->second);
        return true;
    });
}

// Each settings parameter comes back from the oldest free channel at its fixed address; a stored
// one narrower than the layout is widened, so that nothing is written past its stored width. A new
// one joins the list here, or with the signals in position order (marked in `fresh`).
void TDeviceEngine::AdoptSettings(std::vector<bool>& fresh) {
    // The instance byte is the index for every setting that names none of its own.
    const uint8_t instance = InstanceByte();
    // A code of 0 means CodeBase plus the setting's position. With CodeBase 0x100 and position 12,
    // the type is 0x10C.
    auto address = [&](int k) {
        const SettingDef& s = FDef.Settings[k];
        return Address{s.code ? s.code : static_cast<uint16_t>(FDef.CodeBase + SettingPos(k)),
                       s.index ? s.index : instance};
    };
    std::unordered_map<uint32_t, std::vector<int>> wanted;
    // An address whose index stays 0 is not sought, so that setting is always created new below.
    for (int k = 0; k < static_cast<int>(FDef.Settings.size()); ++k)
        if (const Address a = address(k); a.index != 0)
            wanted[KeyOf(a.type, a.index)].push_back(SettingPos(k));
    AdoptFree(wanted);
    for (int k = 0; k < static_cast<int>(FDef.Settings.size()); ++k) {
        const SettingDef& s = FDef.Settings[k];
        const int i = SettingPos(k);
        TParamItem* p = FParam[i];
        // Nothing was adopted, so a channel is made from the layout's bits and initial bytes. With
        // SettingsInPlace it is appended later among the signals; otherwise it joins the list now,
        // ahead of every signal.
        if (!p) {
            const Address a = address(k);
            p = MakeChannel(a.type, a.index, s.bits, s.init.data(), static_cast<int>(s.init.size()));
            p->Store = FStore;
            if (FDef.SettingsInPlace)
                fresh[i] = true;
            else
                FChannels->Append(p);
        } else if (p->BitWidth() < s.bits && !s.keepWidth) {
            const int from = p->ValueBytes();
            p->SetBitWidth(s.bits);
            for (int b = from; b < p->ValueBytes(); ++b)
                p->Value[b] = s.refill && b < static_cast<int>(s.init.size()) ? s.init[b] : 0;
        }
        // Editability, name and owner are set alike on adopted and new channels, so a stored name
        // is replaced.
        p->ValueEditable = s.editable ? 1 : 0;
        p->Name = std::string(FDef.NamePrefix) + FDef.ParamNames[i];
        p->Owner = this;
        FParam[i] = p;
    }
}

// Signals come back through their index-table entries (an entry with index 0 names nothing); a
// channel already owned, here or by another object, is never adopted, and the oldest one wins.
void TDeviceEngine::AdoptSignals(std::vector<bool>& fresh) {
    // Signals by the address their entry names, in position order (a damaged table may name one twice).
    std::unordered_map<uint32_t, std::vector<int>> named;
    // A setting has no rule, so RecordedAddress gives it an empty address, and only signals enter
    // the map.
    for (int i = 0; i < ParamCount(); ++i)
        if (const Address a = RecordedAddress(i); a.index != 0)
            named[KeyOf(a.type, a.index)].push_back(i);
    AdoptFree(named);
    for (int i = 0; i < ParamCount(); ++i) {
        if (!IsSignal(i))
            continue;
        // fresh[i] is set only after CreateSignal, whose holder scan looks at earlier positions
        // only.
        if (!FParam[i]) {
            CreateSignal(i, fresh);
            fresh[i] = true;
        }
        FParam[i]->ValueEditable = 1;
        FParam[i]->Name = std::string(FDef.NamePrefix) + FDef.ParamNames[i];
        FParam[i]->Owner = this;
    }
}

// A signal recorded in a parse block takes the address recorded there, unless another channel (or
// an earlier new parameter of ours) holds it; then the block is written unbound.
void TDeviceEngine::CreateSignal(int i, const std::vector<bool>& fresh) {
    const ParamRule* r = RuleOf(i);
    // A channel made with type 0 and index 0 is unbound; it has 0 bits when no rule covers i.
    TParamItem* p = MakeChannel(0, 0, r ? r->bits : 0);
    p->Store = FStore;
    FParam[i] = p;
    // Without a rule, the channel gets no handlers and no initial value.
    if (!r)
        return;
    if (r->blockSub >= 0) {
        if (const Address a = ReadBlock(i); !a.Empty()) {
            // The new channel is not on the list yet and is excluded from AddressHolder. Earlier
            // new parameters are not on it either, hence the loop over fresh. A held address makes
            // WriteBlock turn the block into a jump, so it names nothing on the next load.
            bool held = AddressHolder(FChannels, a.type, a.index, p) != nullptr;
            for (int j = 0; j < i && !held; ++j)
                held = fresh[j] && AddressOf(FParam[j]) == a;
            if (held) {
                WriteBlock(i, {});
            } else {
                p->SetAddress(a.type, a.index);
            }
        }
    }
    // All bytes 0xFF with RamDepth 1 is what ValueText shows as undefined. zeroed clears the bytes
    // but leaves RamDepth at 1.
    if (r->role == Role::Measure) {
        p->Value.Fill(0xFF);
        p->RamDepth = 1;
        for (int b = 0; r->zeroed && b < p->ValueBytes(); ++b)
            p->Value[b] = 0;
        return;
    }
    // A Reading signal gets no handlers and keeps its value.
    if (r->role == Role::Reading)
        return;
    // An explicit control slot wins over a named control subprogram, which is found or created in
    // the store.
    if (r->role == Role::Control && r->controlSlot >= 0)
        p->ChangeHandler = SlotId(r->controlSlot);
    else if (r->role == Role::Control && r->control && FStore)
        p->ChangeHandler = FStore->FindOrCreate(r->control, 0, 1);
    // Without a store, no write handler is set. With one, the rule's named handler is used, else
    // the shared state handler with its reserved id.
    if (FStore)
        p->WriteHandler = r->handler ? FStore->FindOrCreate(r->handler, 0, 1)
                                     : FStore->FindOrCreate(kStateHandlerName, kStateHandlerReservedId, 1);
    if (r->role != Role::Input)
        p->Value[0] = r->init;
}

// Each parameter found on the list is taken off it before being deleted, so the list keeps no
// dangling pointer. Adopted channels are deleted too.
TDeviceEngine::~TDeviceEngine() {
    for (TParamItem* p : FParam)
        if (p && ListHolds(FChannels, p))
            TakeOffList(FChannels, p);
    for (TParamItem*& p : FParam) {
        delete p;
        p = nullptr;
    }
}

// A slot out of range gives 0, which callers take as no subprogram.
uint16_t TDeviceEngine::SlotId(int k) const {
    return k >= 0 && k < static_cast<int>(FSub.size()) ? FSub[k] : 0;
}

int TDeviceEngine::IndexOf(const TParamItem* p) const {
    if (!p)
        return -1;
    for (int i = 0; i < ParamCount(); ++i)
        if (FParam[i] == p)
            return i;
    return -1;
}

// The first setting with the role wins; null when none has it.
TParamItem* TDeviceEngine::Setting(Role role) const {
    for (int k = 0; k < static_cast<int>(FDef.Settings.size()); ++k)
        if (FDef.Settings[k].role == role)
            return FParam[SettingPos(k)];
    return nullptr;
}

uint8_t TDeviceEngine::NetworkAddress() const {
    const TParamItem* a = Setting(Role::Address);
    // AddressByte picks which byte of the address setting holds the network address; 0 when there
    // is no such setting.
    return a ? a->Value[FDef.AddressByte] : 0;
}

// Ranges are inclusive, and the first rule that covers i wins.
const ParamRule* TDeviceEngine::RuleOf(int i) const {
    if (!IsSignal(i))
        return nullptr;
    for (const ParamRule& r : FDef.Signals)
        if (i >= r.first && i <= r.last)
            return &r;
    return nullptr;
}

bool TDeviceEngine::EntryOf(int i, int& table, int& offset) const {
    const ParamRule* r = RuleOf(i);
    if (!r)
        return false;
    // A rule's own table: with offset -1, entry 2, first 5 and i 7, the offset is 3*(2+2) = 12.
    // The position given must belong to a setting that exists.
    if (r->table >= 0) {
        table = r->table;
        offset = r->offset >= 0 ? r->offset + kEntryBytes * (i - r->first)
                                : kEntryBytes * (r->entry + i - r->first);
        return SettingAt(table) >= 0 && FParam[table] != nullptr;
    }
    // With settings placed at positions 0 and 3, position 5 is signal 3. Settings with position -1
    // sit after all signals and never count.
    int signal = i; // place of i among the signals; settings placed before it do not count
    for (int k = 0; k < static_cast<int>(FDef.Settings.size()); ++k)
        signal -= FDef.Settings[k].position >= 0 && FDef.Settings[k].position < i ? 1 : 0;
    int first = 0;
    // Implicit tables run end to end in definition order. With tables of 8 and 4 entries, signal
    // 10 lands in the second, at offset 3*2 = 6.
    for (int k = 0; k < static_cast<int>(FDef.Settings.size()); ++k) {
        const SettingDef& s = FDef.Settings[k];
        if (s.role != Role::IndexTable)
            continue;
        const int entries = s.bits / (8 * kEntryBytes);
        if (signal < first + entries) {
            table = SettingPos(k);
            offset = kEntryBytes * (signal - first);
            return FParam[table] != nullptr;
        }
        first += entries;
    }
    return false;
}

// Position of signal i's parse block and its subprogram; false when the signal has none, or the
// subprogram is gone or too short to hold it.
bool TDeviceEngine::BlockOf(int i, T_Action*& a, int& n) const {
    const ParamRule* r = RuleOf(i);
    if (!r || r->blockSub < 0)
        return false;
    // Each signal has a four-instruction block. With block 10 and i - first = 2, n is 18, and the
    // subprogram needs at least 19 instructions, because instruction n+1 holds the index.
    n = r->block + 4 * (i - r->first);
    a = Subprogram(FStore, SlotId(r->blockSub));
    return a && InstructionCount(a) >= n + 1;
}

Address TDeviceEngine::ReadBlock(int i) const {
    T_Action* a = nullptr;
    int n = 0;
    // An opGotoA at the head marks a block that WriteBlock left unbound, so the address is empty.
    if (!BlockOf(i, a, n) || Instruction(a, n)->Opcode == opGotoA)
        return {};
    const TActionLine* head = Instruction(a, n);
    // The type comes from the head's first two operands, low byte first; the index comes from the
    // next instruction's first operand.
    return {static_cast<uint16_t>(head->Operands[0] | head->Operands[1] << 8),
            Instruction(a, n + 1)->Operands[0]};
}

void TDeviceEngine::WriteBlock(int i, Address to) {
    T_Action* a = nullptr;
    int n = 0;
    if (!BlockOf(i, a, n))
        return;
    // Both parts must be nonzero to push them. Otherwise the head jumps to n+4, past the block's
    // four instructions.
    if (to.type != 0 && to.index != 0) {
        SetPush(Instruction(a, n), to.type, 16);
        SetPush(Instruction(a, n + 1), to.index, 8);
    } else {
        SetJump(Instruction(a, n), static_cast<uint16_t>(n + 4));
    }
}

Address TDeviceEngine::RecordedAddress(int i) const {
    int table = 0, offset = 0;
    // A table entry, when there is one, wins over the parse block.
    if (EntryOf(i, table, offset))
        return GetEntry(FParam[table], offset);
    return ReadBlock(i);
}

std::string TDeviceEngine::ValueText(int i) const {
    const TParamItem* p = FParam[i];
    if (const ParamRule* r = RuleOf(i)) {
        // Signals that are not measured show their first byte only.
        if (r->role != Role::Measure && r->role != Role::Reading)
            return IntToStr(p->Value[0]);
        if (r->role == Role::Measure && p->RamDepth == 1)
            return "не определено";
        // At most four bytes, little-endian.
        return IntToStr(static_cast<int64_t>(GetNumber(p, 0, std::min(4, p->ValueBytes()))));
    }
    switch (FDef.Settings[SettingAt(i)].role) {
    case Role::Address:
        // Byte 0 is shown as the address, and the four bytes from byte 1 as the speed.
        return "адрес " + IntToStr(p->Value[0]) + ", скорость " +
               IntToStr(static_cast<int64_t>(GetNumber(p, 1, 4)));
    case Role::IndexTable: {
        std::string text;
        // Whole three-byte entries only, joined by commas; trailing leftover bytes are not shown.
        for (int off = 0; off + kEntryBytes <= p->ValueBytes(); off += kEntryBytes)
            text += (off ? "," : "") + AddressText(GetEntry(p, off));
        return text;
    }
    case Role::Password: return IntToStr(GetU16(p, 0));
    default: return IntToStr(p->Value[0]);
    }
}

// Returns true, with text untouched, for a parameter not among this engine's; returns false once
// text is set.
bool TDeviceEngine::GetParamValueText(TParamItem* p, std::string& text) {
    const int i = IndexOf(p);
    if (i < 0)
        return true;
    text = ValueText(i);
    return false;
}

// A text that is no number is refused with the runtime's conversion error, as StrToInt raises it,
// and a number past the byte with its range; the address stays either way.
bool TDeviceEngine::SetParamValueText(TParamItem* p, const std::string& text) {
    // Only the address setting accepts typed text, and false is returned on every path.
    if (!p || p != Setting(Role::Address))
        return false;
    const std::string t = Trim(text);
    int64_t n = 0;
    // A text passing either test goes on; only ReadUnsigned then decides the range.
    if (!TryStrToInt64(t, n) && !IsDecimalNumber(t)) {
        ReportConfigurationProblem(Format(SInvalidInteger, t));
        return false;
    }
    uint32_t v = 0;
    // The byte changes only when ReadUnsigned accepts the value.
    if (ReadUnsigned(t, 1, p->Name, v))
        p->Value[FDef.AddressByte] = static_cast<uint8_t>(v);
    return false;
}

std::string TDeviceEngine::GetDisplayName() {
    return "ID-" + IntToStr(Number) + " адрес " + IntToStr(NetworkAddress());
}

// Settings without an index of their own follow the instance byte, so renumbering moves their
// address while the type stays.
void TDeviceEngine::SetNumber(uint16_t number) {
    TObjectItem::SetNumber(number);
    for (int k = 0; k < static_cast<int>(FDef.Settings.size()); ++k)
        if (FDef.Settings[k].index == 0)
            FParam[SettingPos(k)]->SetAddress(FParam[SettingPos(k)]->ChannelType, InstanceByte());
}

std::string TDeviceEngine::GetParamDescription(TParamItem* p) {
    const int i = IndexOf(p);
    // Only signals get a description, and only when the definition has a prefix.
    if (!IsSignal(i) || !FDef.DescPrefix)
        return "";
    std::string prefix = FDef.DescPrefix;
    std::string label = TrimBlanks(FDef.ParamNames[i]);
    // Overrides apply in order, so for the same index a later one replaces what an earlier one
    // set.
    for (const DescOverride& o : FDef.Overrides) {
        if (o.index != i)
            continue;
        if (o.prefix)
            prefix = o.prefix;
        if (o.label)
            label = o.label;
    }
    std::string text = prefix + IntToStr(NetworkAddress());
    // The first group covering i decides the ending: bare adds no label, quoted puts it in double
    // quotes. With no group, the text is the prefix and address only.
    for (const DescGroup& g : FDef.Groups)
        if (i >= g.first && i <= g.last)
            return text + g.lead + (g.bare ? std::string() : g.quoted ? "\"" + label + "\"" : label);
    return text;
}

void TDeviceEngine::ListSignalParams(ELEMList* list, bool all) {
    for (int i = 0; i < ParamCount(); ++i)
        if (IsSignal(i) && FParam[i] && RuleOf(i)->bindable && (all || IsUnbound(FParam[i])))
            list->Append(new TParamItemP(FParam[i]));
}

void TDeviceEngine::BindParam(uint16_t type, uint8_t index, TParamItem* p) {
    const int i = IndexOf(p);
    // Signals that are not bindable are ignored.
    if (!IsSignal(i) || !RuleOf(i)->bindable)
        return;
    // Index 0 unbinds and is never refused; a nonzero address held by another channel is reported
    // and changes nothing.
    if (index != 0) {
        if (const TParamItem* held = AddressHolder(FChannels, type, index, p)) {
            ReportNotRebound(p, type, index, held);
            return;
        }
    }
    // The address is written to the channel, its table entry and its parse block, so
    // RecordedAddress finds it again on the next load.
    p->SetAddress(type, index);
    int table = 0, offset = 0;
    if (EntryOf(i, table, offset))
        SetEntry(FParam[table], offset, {type, index});
    WriteBlock(i, {type, index});
}

// No set points: the list is only cleared.
void TDeviceEngine::ListSetpoints(TStrings* s, TParamItem*) { s->Clear(); }

void TDeviceEngine::GetPropertyNames(TStrings* s) {
    // The base names come first; PropertyRow maps row r to Properties[r-2].
    TObjectItem::GetPropertyNames(s);
    for (const PropertyDef& row : FDef.Properties)
        s->Add(row.caption);
}

void TDeviceEngine::GetPollCommandNames(TStrings* s) {
    s->Clear();
    // The poll window is PollFirst..PollFirst+PollCount-1, clipped to the command count.
    for (int k = FDef.PollFirst;
         k < FDef.PollFirst + FDef.PollCount && k < static_cast<int>(FDef.Commands.size()); ++k)
        s->Add(FDef.Commands[k].name);
}

void TDeviceEngine::GetCommandModeText(int n, std::string& out) {
    // Editor row n is the n-th poll command, so PollFirst is added to reach the command's index.
    TDeviceItem::GetCommandModeText(n + FDef.PollFirst, out);
}

TWinControl* TDeviceEngine::CreateCommandModeEditor(int n, TWinControl* host, TNotifyEvent exitEvent,
                                                    TNotifyEvent changed) {
    return TDeviceItem::CreateCommandModeEditor(n + FDef.PollFirst, host, std::move(exitEvent),
                                                std::move(changed));
}

const PropertyDef* TDeviceEngine::PropertyRow(int row) const {
    const int k = row - 2;
    // Rows below 2 or past the table give null.
    return k >= 0 && k < static_cast<int>(FDef.Properties.size()) ? &FDef.Properties[k] : nullptr;
}

uint32_t TDeviceEngine::PropertyValue(const PropertyDef& row) const {
    const TParamItem* p = Setting(row.setting);
    // 0 when the setting is missing; size is at most 4 bytes for GetNumber.
    return p ? GetNumber(p, row.offset, row.size) : 0;
}

void TDeviceEngine::GetPropertyText(int row, std::string& text) {
    // Rows 0 and 1 are the base's. An unknown row leaves text unchanged.
    if (row <= 1)
        TObjectItem::GetPropertyText(row, text);
    else if (const PropertyDef* r = PropertyRow(row))
        text = PropertyText(*r);
}

std::string TDeviceEngine::PropertyText(const PropertyDef& row) const {
    if (row.format == PropertyFormat::Messages)
        return SlotId(row.offset) != 0 && MessageHandler == SlotId(row.offset) ? "Да" : "Нет";
    const TParamItem* p = Setting(row.setting);
    if (!p)
        return "";
    switch (row.format) {
    case PropertyFormat::Dotted:
        // Three bytes from offset, joined with dots.
        return IntToStr(p->Value[row.offset]) + "." + IntToStr(p->Value[row.offset + 1]) + "." +
               IntToStr(p->Value[row.offset + 2]);
    case PropertyFormat::Entry: return AddressText(GetEntry(p, row.offset));
    case PropertyFormat::Chars: {
        std::string text;
        // Stops at the first zero byte or after size characters.
        for (int k = 0; k < row.size && p->Value[row.offset + k] != 0; ++k)
            text += static_cast<char>(p->Value[row.offset + k]);
        return text;
    }
    case PropertyFormat::Number:
    case PropertyFormat::Messages: break;
    }
    // Number rows, as a little-endian value.
    return IntToStr(static_cast<int64_t>(PropertyValue(row)));
}

TWinControl* TDeviceEngine::CreatePropertyEditor(int row, TWinControl* host, TNotifyEvent exitEvent,
                                                 TNotifyEvent doneEvent) {
    if (row <= 1)
        return TDeviceItem::CreatePropertyEditor(row, host, std::move(exitEvent), std::move(doneEvent));
    // The row is remembered even when it is unknown and no editor is built. Without this,
    // ApplyPropertyEditor would apply to the previous row.
    BeginPropertyEdit(row, doneEvent);
    const PropertyDef* r = PropertyRow(row);
    if (!r)
        return nullptr;
    TEditorDef editorDef;
    editorDef.Kind = r->editor;
    GetPropertyText(row, editorDef.Text);
    editorDef.Items.assign(r->items.begin(), r->items.end());
    editorDef.Apply = [this](TObject* s) { ApplyPropertyEditor(s); };
    return BuildEditor(host, std::move(editorDef), std::move(exitEvent));
}

void TDeviceEngine::ApplyPropertyValue(int row, const std::string& text) {
    const PropertyDef* r = PropertyRow(row);
    if (r && r->format == PropertyFormat::Messages) {
        ApplyMessageHandling(text, SlotId(r->offset));
        return;
    }
    TParamItem* p = r ? Setting(r->setting) : nullptr;
    if (!p)
        return;
    int64_t v = 0;
    uint8_t bytes[3] = {};
    Address a;
    switch (r->format) {
    case PropertyFormat::Number:
        // Written in r->size bytes only when ReadInRange accepts a value in 0..Highest().
        if (ReadInRange(text, 0, r->Highest(), r->caption, v))
            PutNumber(p, r->offset, r->size, static_cast<uint32_t>(v));
        break;
    case PropertyFormat::Dotted:
        if (ReadThreeBytes(text, r->caption, bytes))
            for (int k = 0; k < 3; ++k)
                p->Value[r->offset + k] = bytes[k];
        break;
    case PropertyFormat::Entry:
        if (ReadEntry(text, r->caption, a))
            SetEntry(p, r->offset, a);
        break;
    case PropertyFormat::Chars:
        // A longer text is refused whole, never cut to its first characters.
        if (static_cast<int>(text.size()) > r->size) {
            ReportConfigurationProblem(ValueRefusedText(
                r->caption, text, "допустимы значения не длиннее " + IntToStr(r->size) + " символов"));
            break;
        }
        // A shorter text is zero-padded, so no old characters stay. With size 4, "ab" becomes 'a',
        // 'b', 0, 0.
        for (int k = 0; k < r->size; ++k)
            p->Value[r->offset + k] = k < static_cast<int>(text.size()) ? static_cast<uint8_t>(text[k]) : 0;
        break;
    case PropertyFormat::Messages: break;
    }
}

std::string TDeviceEngine::CheckHead() { return CheckPrefix(this, GetDisplayName()); }

void TDeviceEngine::CheckConfiguration(TStrings* s) {
    s->Clear();
    const TCommandItem* first = CommandAt(0);
    // With no commands, execute counts as 0.
    const int execute = first ? first->Execute : 0;
    const std::string head = CheckHead();
    // Checks run in definition order; each failing one adds a line that starts with the device's
    // heading.
    for (Check c : FDef.Checks) {
        switch (c) {
        case Check::PeriodOrMessages:
            // Complains only when the device has no message handler, the first command's execute
            // is 0 and there is no period.
            if (MessageHandler == 0 && execute == 0 && Period == 0)
                s->Add(head +
                       " - Укажите период опроса прибора или установите свойство обработки сообщений от "
                       "прибора равным \"Да\"");
            break;
        case Check::PeriodMissing:
            if (execute == 1 && Period == 0)
                s->Add(head + " - Не указан общий период опроса используемых параметров");
            break;
        case Check::CommandInactive:
            // A period is set, but the first command's execute is not 1.
            if (execute != 1 && Period != 0)
                s->Add(head + " - Команда опроса \"" + (first ? first->Name : std::string()) +
                       "\" неактивна");
            break;
        case Check::AddressMissing:
            if (NetworkAddress() == 0)
                s->Add(head + " - Не задан адрес прибора");
            break;
        case Check::PasswordMissing:
            // Checks the password's first two bytes; without a password setting, nothing is
            // reported.
            if (const TParamItem* pw = Setting(Role::Password); pw && GetU16(pw, 0) == 0)
                s->Add(head + " - Не задан пароль прибора");
            break;
        }
    }
}

// Nothing is checked; the list is only cleared.
void TDeviceEngine::CheckSubprogramVersions(TStrings* s) { s->Clear(); }
