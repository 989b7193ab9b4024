// The cell controller QBX-530 and the discrete-input controller QBX-550. Device layer.
#include "Qbx530object.h"

#include "Editorkit.h"

using namespace qbx;

namespace {

constexpr int kModeByte = 6; // of the control-channel table

} // namespace

// Names are set in the body, not in the initializer list, because NameParams reads FCell, and
// FCell is built only after the TDeviceEngine base.
TQbxCellItem::TQbxCellItem(const CellDeviceDef& def, uint16_t number, ELEMList* channels,
                           actionManager* store)
    : TDeviceEngine(def.device, number, channels, store), FCell(def) {
    NameParams();
}

TQbx530Item::TQbx530Item(uint16_t number, ELEMList* channels, actionManager* store)
    : TQbxCellItem(Qbx530Def, number, channels, store) {}

TQbx550Item::TQbx550Item(uint16_t number, ELEMList* channels, actionManager* store)
    : TQbxCellItem(Qbx550Def, number, channels, store) {}

// A parameter is a control input when its change handler equals the device's control id. A zero id
// matches nothing, so parameters whose handler is 0 are never taken as control.
bool TQbxCellItem::IsControl(const TParamItem* p) const {
    return ControlId() != 0 && p->ChangeHandler == ControlId();
}

void TQbxCellItem::NameParams() {
    // With addressInNames the prefix carries the current network address, so the names go stale
    // when the address changes; SetParamValueText rebuilds them. Otherwise the device's fixed
    // prefix is used.
    const std::string prefix = FCell.addressInNames ? "QBX-550 (адр." + IntToStr(NetworkAddress()) + "): "
                                                    : std::string(FCell.device.NamePrefix);
    for (int i = 0; i < ParamCount(); ++i)
        Param(i)->Name = prefix + FCell.device.ParamNames[i];
}

// The inputs are the first Inputs() parameters. The result is the input's 0-based position, or -1
// for every later parameter (tables, address).
int TQbxCellItem::InputOf(const TParamItem* p) const {
    const int i = IndexOf(p);
    return i < Inputs() ? i : -1;
}

std::string TQbxCellItem::ValueText(int i) const {
    const TParamItem* p = Param(i);
    // The index table holds one 3-byte address entry per input. With three inputs, the entries at
    // offsets 0, 3 and 6 are joined with commas.
    if (i == IndexTable()) {
        std::string text;
        for (int j = 0; j < Inputs(); ++j)
            text += (j ? "," : "") + AddressText(GetEntry(p, 3 * j));
        return text;
    }
    // The control table has two entries, at offsets 0 and 3, shown as "first,second".
    if (i == ControlTable())
        return AddressText(GetEntry(p, 0)) + "," + AddressText(GetEntry(p, 3));
    return IntToStr(p->Value[0]);
}

bool TQbxCellItem::SetParamValueText(TParamItem* p, const AnsiString& text) {
    // Only the address parameter is handled. The text is read as a 1-byte unsigned; on a read
    // failure the stored byte is left as it was.
    if (p && p == Param(AddressParam())) {
        uint32_t v = 0;
        if (!ReadUnsigned(text, 1, p->Name, v))
            return false;
        p->Value[0] = static_cast<uint8_t>(v);
        if (FCell.addressInNames)
            NameParams();
    }
    return false;
}

AnsiString TQbxCellItem::GetParamDescription(TParamItem* p) {
    const int j = InputOf(p);
    if (j < 0)
        return "";
    // Inputs are numbered from 1 in the text. Input 0 of a QBX-550 at address 12 reads "QBX-550 -
    // 12 - Ф1, Х1.1".
    const std::string n = IntToStr(j + 1);
    if (FCell.addressInNames)
        return "QBX-550 - " + IntToStr(NetworkAddress()) + " - Ф" + n + ", Х1." + n;
    return "QBX-530 - " + IntToStr(NetworkAddress()) + ", Х2." + n;
}

void TQbxCellItem::BindParam(uint16_t type, uint8_t index, TParamItem* p) {
    if (InputOf(p) < 0)
        return;
    // The address is taken before the engine rebinds, so a moved control input can be followed.
    // Each control-table entry that held the old address gets the new one. An empty old address is
    // skipped because it would match empty entries and fill them.
    const Address old = AddressOf(p);
    TDeviceEngine::BindParam(type, index, p);
    const Address now = AddressOf(p);
    if (now == old || !IsControl(p) || old.Empty())
        return;
    TParamItem* table = Param(ControlTable());
    for (int e = 0; e < 2; ++e)
        if (GetEntry(table, 3 * e) == old)
            SetEntry(table, 3 * e, now);
}

// Every parameter gets the single row "Управление"; only inputs give it text or an editor.
void TQbxCellItem::ListSetpoints(TStrings* s, TParamItem*) {
    s->Clear();
    s->Add("Управление");
}

// Entry 0 maps to choice 1 and entry 3 to choice 2. In paired mode, where both entries hold the
// same input, either match gives choice 3. An address found in neither entry reads "Нет".
AnsiString TQbxCellItem::ControlText(const TParamItem* p) const {
    if (IsUnbound(p))
        return "Нет";
    const TParamItem* table = Param(ControlTable());
    const bool paired = table->Value[kModeByte] != 0;
    if (GetEntry(table, 0) == AddressOf(p))
        return paired ? CellControlItems[3] : CellControlItems[1];
    if (GetEntry(table, 3) == AddressOf(p))
        return paired ? CellControlItems[3] : CellControlItems[2];
    return "Нет";
}

void TQbxCellItem::GetSetpointText(int, TParamItem* p, AnsiString& text) {
    if (InputOf(p) >= 0)
        text = ControlText(p);
}

TWinControl* TQbxCellItem::CreateSetpointEditor(TParamItem* p, int n, TWinControl* host,
                                                TNotifyEvent hostEvent, TNotifyEvent doneEvent) {
    // The edit is begun before the checks, so it is begun for every row and parameter, including
    // those that get no editor.
    BeginSetpointEdit(p, n, doneEvent);
    if (n != 0 || InputOf(p) < 0)
        return nullptr;
    return MakeChoice(host, {std::begin(CellControlItems), std::end(CellControlItems)}, ControlText(p),
                      std::move(hostEvent), [this](TObject* s) { ApplyControlEditor(s); });
}

void TQbxCellItem::Revert(TParamItem* p) {
    // Undoes MakeControl: the handler is cleared, so IsControl no longer holds, and ParamType is
    // set back to 3. RaiseChanged lets views refresh.
    p->ChangeHandler = 0;
    p->ParamType = 3;
    p->RaiseChanged();
}

void TQbxCellItem::MakeControl(TParamItem* p) {
    // Setting the handler to ControlId is what IsControl tests later.
    p->ChangeHandler = ControlId();
    p->ParamType = 1;
    p->RaiseChanged();
}

void TQbxCellItem::ApplyControlEditor(TObject* sender) {
    // Only row 0 carries the control choice; SetpointEdited still runs for any row.
    if (FSetpointRow == 0)
        ApplyControlChoice(FSetpointParam, EditorItem(sender));
    SetpointEdited(sender);
}

// Choice 0 means none, 1 the first entry, 2 the second, and 3 both (paired). Non-inputs and
// choices outside 0..3 are ignored.
void TQbxCellItem::ApplyControlChoice(TParamItem* p, int item) {
    if (InputOf(p) < 0 || item < 0 || item > 3)
        return;
    TParamItem* table = Param(ControlTable());
    const Address own = AddressOf(p);
    // The input whose address sits in an entry about to be taken loses its control marking. An
    // empty address, or one no input has, changes nothing.
    auto revertHolder = [&](Address a) {
        if (a.Empty())
            return;
        for (int j = 0; j < Inputs(); ++j) {
            if (AddressOf(Param(j)) == a) {
                Revert(Param(j));
                return;
            }
        }
    };
    if (item == 0) {
        // Only entries holding this input's own non-empty address are cleared. Paired mode always
        // ends with choice 0.
        for (int e = 0; e < 2; ++e)
            if (!own.Empty() && GetEntry(table, 3 * e) == own)
                SetEntry(table, 3 * e, {});
        table->Value[kModeByte] = 0;
        Revert(p);
        return;
    }
    if (item == 1 || item == 2) {
        // Choice 1 gives mine=0 and other=1: the entry at offset 0 gets this input, and the one at
        // offset 3 may be cleared. Choice 2 swaps them.
        const int mine = item - 1, other = 2 - item;
        revertHolder(GetEntry(table, 3 * mine));
        // The input moves from the other channel, as on the concentrator: left there too, it would be
        // driven by both while its row named only the first.
        if (table->Value[kModeByte] != 0 || GetEntry(table, 3 * other) == own)
            SetEntry(table, 3 * other, {});
        SetEntry(table, 3 * mine, own);
        table->Value[kModeByte] = 0;
    } else {
        // Only the holder of entry 0 is reverted before both entries take this input and paired
        // mode is set.
        revertHolder(GetEntry(table, 0));
        SetEntry(table, 0, own);
        SetEntry(table, 3, own);
        table->Value[kModeByte] = 1;
    }
    MakeControl(p);
}
