// The channel page: channels of one channel type, their properties and set points, binding an
// object's channels, free channels, deletion, unbinding and Alt+Up/Alt+Down renumbering.
#include <algorithm>
#include <vector>

#include "Configmanager.h"
#include "Dockform.h"
#include "Objectstore.h"
#include "Umain.h"
#include "sysutils.h"
#include "winapi.h"

namespace {

const char* const kPropertyRows[] = {"Регистр",
                                     "Название",
                                     "Источник",
                                     "Длина",
                                     "Значение",
                                     "Обработка при записи",
                                     "Обработка при изменении",
                                     "Хранить в ОЗУ. Глубина"};
// Must match the number of entries in kPropertyRows; the property grids are filled row by row up
// to this count.
constexpr int kPropertyRowCount = 8;
// Channel indexes are stored as uint8_t, so 255 is the highest usable index and 0 means unbound.
constexpr int kMaxIndex = 255;
constexpr TColor kRowOdd = 0xBBEABB, kRowEven = 0xDDEADD;

// The high bit of GetKeyState reports that the key is currently held down.
bool ShiftDown() { return (GetKeyState(VK_SHIFT) & 0x8000) != 0; }

// The highest index of the type's channels, 0 without any.
int HighestIndex(configmanager* config, uint16_t type) {
    // The list holds wrappers; each one is removed and deleted here, while the channel it points
    // to stays in the configuration.
    ELEMList list;
    config->GetChannelsOfType(&list, type);
    int highest = 0;
    while (list.Newest) {
        ELEM* e = list.Newest;
        highest = std::max<int>(highest, static_cast<TParamItemP*>(e)->Item->ChannelIndex);
        list.Remove(e);
        delete e;
    }
    return highest;
}

} // namespace

// Accepts only a whole number from 1 to 65535 typed in the type field. Type 0 and any other text
// fail, and callers then do nothing.
bool TMainForm::ListedType(uint16_t& type) {
    int v = 0;
    if (!TryStrToInt(gwneParamType->Text(), v) || v < 1 || v > 65535)
        return false;
    type = static_cast<uint16_t>(v);
    return true;
}

// Grid row 1 is the list's newest element, and each following row steps one element older. Row 3
// takes two steps. A row below 1, or one past the end of the list, gives nullptr.
TParamItem* TMainForm::ChannelOfRow(int row) {
    ELEM* e = ChannelRowList.Newest;
    for (int r = 1; e && r < row; ++r)
        e = e->Older;
    return row >= 1 && e ? static_cast<TParamItemP*>(e)->Item : nullptr;
}

void TMainForm::gwneParamTypeChange(TObject*) {
    uint16_t type = 0;
    if (ListedType(type))
        ListChannelRows(type);
}

// Every call drops the previous rows and rebuilds them from the configuration, so grid rows and
// ChannelRowList stay in step for ChannelOfRow.
void TMainForm::ListChannelRows(uint16_t type) {
    EmptyList(ChannelRowList);
    if (type != 0)
        Config->GetChannelsOfType(&ChannelRowList, type);
    if (ChannelRowList.Count == 0) {
        // Fixed rows and columns are cleared before the row count drops to 1, so the grid's rule
        // that fixed rows must be fewer than all rows is never broken.
        gwsgParamList->SetFixedRows(0);
        gwsgParamList->SetFixedCols(0);
        gwsgParamList->SetRowCount(1);
        gwsgParamList->SetCells(0, 0, "");
        gwsgParamList->SetCells(1, 0, "");
        gwsgParamList->SetEnabled(false);
        ShowListedChannel();
        return;
    }
    // Here the row count is raised first so that one fixed header row fits under it.
    gwsgParamList->SetRowCount(static_cast<int>(ChannelRowList.Count) + 1);
    gwsgParamList->SetFixedRows(1);
    gwsgParamList->SetFixedCols(1);
    gwsgParamList->SetCells(0, 0, "№№");
    gwsgParamList->SetCells(1, 0, "Название");
    gwsgParamList->SetColWidths(0, 48);
    int row = 1;
    for (ELEM* e = ChannelRowList.Newest; e; e = e->Older, ++row) {
        TParamItem* p = static_cast<TParamItemP*>(e)->Item;
        gwsgParamList->SetCells(0, row, IntToStr(p->ChannelIndex));
        gwsgParamList->SetCells(1, row, p->Name);
    }
    gwsgParamList->SetEnabled(true);
    ShowListedChannel();
}

void TMainForm::ShowListedChannel() {
    // An editor still open belongs to the channel shown before the list was refilled.
    FreeHosts(gwsgMainParamProperties);
    TGridRect sel = gwsgParamList->Selection();
    TParamItem* p = ChannelOfRow(sel.Top);
    // A selection of several rows shows a dash in every value cell, because no single channel's
    // values apply.
    if (p && sel.Top != sel.Bottom) {
        for (int r = 0; r < kPropertyRowCount; ++r)
            gwsgMainParamProperties->SetCells(1, r, "-");
    } else if (p) {
        ShowChannel(p, gwsgMainParamProperties, gwsgSpecParamProperties, false);
    } else {
        ClearChannelDetails(gwsgMainParamProperties, gwsgSpecParamProperties);
    }
}

// Open editor hosts are freed before the cells are reset, so no editor is left over a blank row.
void TMainForm::ClearChannelDetails(TGwStringGrid* main, TGwStringGrid* setpoints) {
    FreeHosts(main);
    FreeHosts(setpoints);
    for (int r = 0; r < kPropertyRowCount; ++r) {
        main->SetCells(0, r, kPropertyRows[r]);
        main->SetCells(1, r, "");
    }
    setpoints->SetRowCount(1);
    setpoints->SetCells(0, 0, "");
    setpoints->SetCells(1, 0, "");
}

// Refilling the drop-down items could change the typed text, so the text is saved first and put
// back afterwards.
void TMainForm::gwneParamTypeEnter(TObject*) {
    std::string text = gwneParamType->Text();
    Config->ListChannelTypes(gwneParamType->Items());
    gwneParamType->SetText(text);
}

void TMainForm::gwsgParamListResize(TObject*) {
    for (TGwStringGrid* g :
         {gwsgMainParamProperties, gwsgSpecParamProperties, gwsgObjectProperty, gwsgObjectCommand,
          gwsgMainParamPropertiesExpress, gwsgSpecParamPropertiesExpress, gwsgNewParamProperty}) {
        // Column 0 is fixed at 200 pixels and column 1 takes the rest of the client width less 2,
        // clamped to 0 when the grid is narrower than that.
        g->SetColWidths(0, 200);
        g->SetColWidths(1, std::max(0, g->ClientWidth() - 200 - 2));
        g->SetLeftCol(0);
    }
    for (int r = 0; r < kPropertyRowCount; ++r) {
        gwsgMainParamProperties->SetCells(0, r, kPropertyRows[r]);
        gwsgMainParamPropertiesExpress->SetCells(0, r, kPropertyRows[r]);
    }
    gwsgParamList->SetColWidths(0, 48);
    gwsgParamList->SetColWidths(1, std::max(0, gwsgParamList->ClientWidth() - 5 - 48));
}

void TMainForm::ShowChannel(TParamItem* p, TGwStringGrid* main, TGwStringGrid* setpoints, bool names) {
    // A channel counts as bound when its type or its index is nonzero; 0:0 is the unbound address.
    bool bound = p->ChannelType != 0 || p->ChannelIndex != 0;
    std::string value;
    // The value text comes from the owner when there is one. Otherwise it comes from
    // ChannelValueText, and only when the bit width is nonzero; a zero-width channel without an
    // owner shows an empty value.
    if (p->Owner)
        p->Owner->GetParamValueText(p, value);
    else if (p->BitWidth() != 0)
        value = ChannelValueText(p);
    std::string address = IntToStr(p->ChannelType) + ":" + IntToStr(p->ChannelIndex);
    // With names set, an unbound channel shows placeholder text instead of its address, and the
    // two handler rows show subprogram names instead of numeric ids.
    const std::string cells[kPropertyRowCount] = {
        names && !bound ? "отсутвует" : address,
        p->Name,
        p->Owner ? ObjectLineText(p->Owner) : "нет",
        IntToStr(p->BitWidth()),
        value,
        names ? Config->GetSubprogramName(p->WriteHandler) : IntToStr(p->WriteHandler),
        names ? Config->GetSubprogramName(p->ChangeHandler) : IntToStr(p->ChangeHandler),
        IntToStr(p->RamDepth)};
    for (int r = 0; r < kPropertyRowCount; ++r) {
        main->SetCells(0, r, kPropertyRows[r]);
        main->SetCells(1, r, cells[r]);
    }
    // The setpoint grid is always reset to one blank row, and it is filled only when an owner
    // lists at least one setpoint. SetpointNames is left holding that list, which the select-cell
    // handlers check.
    FreeHosts(setpoints);
    setpoints->SetRowCount(1);
    setpoints->SetCells(0, 0, "");
    setpoints->SetCells(1, 0, "");
    SetpointNames->Clear();
    if (!p->Owner)
        return;
    p->Owner->ListSetpoints(SetpointNames.get(), p);
    if (SetpointNames->Count() == 0)
        return;
    setpoints->SetRowCount(SetpointNames->Count());
    for (int i = 0; i < SetpointNames->Count(); ++i) {
        std::string text;
        p->Owner->GetSetpointText(i, p, text);
        setpoints->SetCells(0, i, (*SetpointNames)[i]);
        setpoints->SetCells(1, i, text);
    }
}

void TMainForm::gwsgParamListSelectCell(TObject*, int, int ARow, bool&) {
    TGridRect sel = gwsgParamList->Selection();
    // Holding Shift or having a multi-row selection shows dashes, just as ShowListedChannel does,
    // rather than one channel's details.
    if (ShiftDown() || sel.Top != sel.Bottom) {
        for (int r = 0; r < kPropertyRowCount; ++r)
            gwsgMainParamProperties->SetCells(1, r, "-");
        return;
    }
    if (TParamItem* p = ChannelOfRow(ARow))
        ShowChannel(p, gwsgMainParamProperties, gwsgSpecParamProperties, false);
}

// While the left button is dragged across the list, the details follow the row under the pointer;
// the header row 0 is skipped.
void TMainForm::gwsgParamListMouseMove(TObject* Sender, TShiftState Shift, int X, int Y) {
    if (!Shift.Contains(ssLeft))
        return;
    int col = 0, row = 0;
    gwsgParamList->MouseToCell(X, Y, col, row);
    bool can = true;
    if (row >= 1)
        gwsgParamListSelectCell(Sender, col, row, can);
}

void TMainForm::gwsgParamListKeyDown(TObject*, WORD& Key, TShiftState Shift) {
    // Alt+Up and Alt+Down are swallowed on key-down so that the grid does not move its cursor; the
    // renumbering runs on key-up.
    if (Shift.Contains(ssAlt) && (Key == VK_UP || Key == VK_DOWN))
        Key = 0;
}

// Moves the selected channels one index up (delta -1) or down (+1). It refuses when the block
// would pass index 1 or kMaxIndex. An adjacent neighbour jumps over the block: with the block at
// 4..6 and a neighbour at 3, moving up puts the neighbour at 6 and the block at 3..5. If the
// neighbour's index is not adjacent, only the block moves, into the gap.
bool TMainForm::MoveChannels(int delta) {
    TGridRect sel = gwsgParamList->Selection();
    TParamItem* first = ChannelOfRow(sel.Top);
    TParamItem* last = ChannelOfRow(sel.Bottom);
    uint16_t type = 0;
    if (!first || !last || !ListedType(type))
        return false;
    int top = first->ChannelIndex, bottom = last->ChannelIndex;
    if ((delta < 0 && top <= 1) || (delta > 0 && bottom >= kMaxIndex))
        return false;
    std::vector<std::pair<TParamItem*, int>> moves;
    TParamItem* neighbour = ChannelOfRow(delta < 0 ? sel.Top - 1 : sel.Bottom + 1);
    if (neighbour && neighbour->ChannelIndex == (delta < 0 ? top - 1 : bottom + 1))
        moves.emplace_back(neighbour, delta < 0 ? bottom : top);
    for (int r = sel.Top; r <= sel.Bottom; ++r)
        if (TParamItem* p = ChannelOfRow(r))
            moves.emplace_back(p, p->ChannelIndex + delta);
    // Owned channels are rebound through their owner; channels without an owner have their address
    // set directly.
    for (auto& [p, index] : moves) {
        if (p->Owner)
            p->Owner->BindParam(p->ChannelType, static_cast<uint8_t>(index), p);
        else
            p->SetAddress(p->ChannelType, static_cast<uint8_t>(index));
    }
    return true;
}

void TMainForm::gwsgParamListKeyUp(TObject* Sender, WORD& Key, TShiftState Shift) {
    if (Shift.Contains(ssAlt) && (Key == VK_UP || Key == VK_DOWN)) {
        TGridRect sel = gwsgParamList->Selection();
        int delta = Key == VK_UP ? -1 : 1;
        if (MoveChannels(delta)) {
            gwneParamTypeChange(Sender);
            // The list is refilled, and the selection is shifted by delta so that it stays on the
            // same channels. Rows 3..5 moved up become rows 2..4.
            gwsgParamList->SetSelection(TGridRect(0, sel.Top + delta, 1, sel.Bottom + delta));
            ShowListedChannel();
        }
        Key = 0;
        return;
    }
    if (Key != VK_DELETE)
        return;
    TGridRect sel = gwsgParamList->Selection();
    // The chosen channels are collected before ChannelRowList is emptied, because ChannelOfRow
    // reads that list.
    std::vector<TParamItem*> chosen;
    for (int r = sel.Top; r <= sel.Bottom; ++r)
        if (TParamItem* p = ChannelOfRow(r))
            chosen.push_back(p);
    EmptyList(ChannelRowList);
    for (TParamItem* p : chosen) {
        // A channel without an owner is deleted from the configuration once the user confirms; the
        // question is asked for each such channel. An owned channel is only unbound, and only when
        // Flag2 is 1; other owned channels are left unchanged.
        if (!p->Owner) {
            if (MessageDlg("Удалить безвозвратно?", mtConfirmation, TMsgDlgButtons{mbYes, mbNo}) == mrYes) {
                Config->Channels.Remove(p);
                delete p;
            }
        } else if (p->Flag2 == 1) {
            p->Owner->BindParam(0, 0, p);
        }
    }
    // The list is rebuilt for the current type and the object's signal list is refreshed, so both
    // reflect the deletions and unbindings.
    gwneParamTypeChange(Sender);
    GwListBox1Click(Sender);
}

void TMainForm::gwsgParamListDblClick(TObject*) { GwPageControl1->SetActivePage(tsParamProperty); }

// Only the name column of data rows is painted here, in alternating shades by row parity. A
// selected cell keeps the grid's brush.
void TMainForm::gwsgParamListDrawCell(TObject*, int ACol, int ARow, TRect Rect, TGridDrawState State) {
    if (ACol != 1 || ARow < 1)
        return;
    TCanvas* canvas = gwsgParamList->Canvas();
    if (!State.Contains(gdSelected))
        canvas->Brush()->SetColor(ARow % 2 ? kRowOdd : kRowEven);
    canvas->FillRect(Rect);
    canvas->TextOut(Rect.Left, Rect.Top, gwsgParamList->Cells(ACol, ARow));
}

// The same handler serves the main property grid and the setpoint grid. An editor opens only while
// the grid has focus and exactly one owned channel is selected, and the setpoint grid needs at
// least one setpoint name. CanSelect is set only when the editor could be shown in the row's host
// panel.
void TMainForm::gwsgSpecParamPropertiesSelectCell(TObject* Sender, int, int ARow, bool& CanSelect) {
    auto* grid = static_cast<TGwStringGrid*>(Sender);
    if (!HoldsFocus(grid))
        return;
    TGridRect sel = gwsgParamList->Selection();
    TParamItem* p = sel.Top == sel.Bottom ? ChannelOfRow(sel.Top) : nullptr;
    if (!p || !p->Owner || (grid == gwsgSpecParamProperties && SetpointNames->Count() == 0))
        return;
    TPanel* host = HostFor(grid, ARow);
    TNotifyEvent exit = [this](TObject* s) { gwsgSpecParamPropertiesExit(s); };
    TWinControl* editor = grid == gwsgSpecParamProperties
                              ? p->Owner->CreateSetpointEditor(p, ARow, host, exit, nullptr)
                              : CreateChannelPropertyEditor(p, ARow, host, exit, nullptr);
    if (ShowInHost(host, editor))
        CanSelect = true;
}

// Exits of the grids themselves are ignored; only an editor leaving focus releases it and closes
// every channel editor.
void TMainForm::gwsgSpecParamPropertiesExit(TObject* Sender) {
    if (Sender == gwsgMainParamProperties || Sender == gwsgSpecParamProperties)
        return;
    ReleaseEditor(Sender);
    CloseChannelEditors();
}

// After the hosts are freed, the details are redrawn from the current single-row selection, so any
// edited value appears in the grid.
void TMainForm::CloseChannelEditors() {
    FreeHosts(gwsgMainParamProperties);
    FreeHosts(gwsgSpecParamProperties);
    ShowNames();
    TGridRect sel = gwsgParamList->Selection();
    if (TParamItem* p = sel.Top == sel.Bottom ? ChannelOfRow(sel.Top) : nullptr)
        ShowChannel(p, gwsgMainParamProperties, gwsgSpecParamProperties, false);
}

// The signal wrappers kept in SignalParamList line up with the listbox items by position, which
// GwListBox2DblClick relies on.
void TMainForm::GwListBox1Click(TObject*) {
    EmptyList(SignalParamList);
    GwListBox2->Items()->Clear();
    TObjectItem* object = SelectedObject(GwListBox1);
    if (!object)
        return;
    object->ListSignalParams(&SignalParamList, false);
    // Items are added from oldest to newest, so the listbox position equals the list position used
    // by At.
    for (ELEM* e = SignalParamList.Oldest; e; e = e->Newer) {
        TParamItem* p = static_cast<TParamItemP*>(e)->Item;
        GwListBox2->Items()->AddObject(p->Name, LineTag(p));
    }
}

// Binds the double-clicked signal to the listed type at one past the type's highest index. A type
// without channels gives index 1. The type list, the signals and the channel rows are then
// refreshed.
void TMainForm::GwListBox2DblClick(TObject* Sender) {
    int row = GwListBox2->ItemIndex();
    ELEM* e = row < 0 ? nullptr : SignalParamList.At(static_cast<uint32_t>(row));
    uint16_t type = 0;
    if (!e || !ListedType(type))
        return;
    TParamItem* p = static_cast<TParamItemP*>(e)->Item;
    int highest = HighestIndex(Config, type);
    if (highest >= kMaxIndex) {
        // Index 256 would wrap to 0 and leave the channel unbound while it looked bound.
        AddMessage("Достигнуто максимально допустимое количество каналов", kMessageInfo);
        mmMessageViewClick(Sender);
        return;
    }
    p->Owner->BindParam(type, static_cast<uint8_t>(highest + 1), p);
    gwneParamTypeEnter(Sender);
    GwListBox1Click(Sender);
    gwneParamTypeChange(Sender);
}

void TMainForm::GwButton1Click(TObject* Sender) {
    uint16_t type = 0;
    if (!ListedType(type))
        return;
    // Count, bit length, the two subprogram ids, RAM depth: a number outside its field is named with
    // the field's range; a text that is no number ends the command.
    constexpr int64_t kLowest[5] = {1, 0, 0, 0, 0};
    constexpr int64_t kHighest[5] = {kMaxIndex, 65535, 65535, 65535, 255};
    int64_t values[5] = {0, 0, 0, 0, 0};
    // Row 0, the count, must always be filled in; an empty cell in any other row leaves that value
    // at 0.
    for (int r = 0; r < 5; ++r) {
        const std::string& text = gwsgNewParamProperty->Cells(1, r);
        if (text.empty() && r > 0)
            continue;
        if (!ReadNumberInRange(text, kLowest[r], kHighest[r], gwsgNewParamProperty->Cells(0, r), values[r]))
            return;
    }
    const int count = static_cast<int>(values[0]);
    const int first = HighestIndex(Config, type) + 1;
    // The whole batch must fit: with the highest index at 253, a count of 3 would need indexes
    // 254..256 and is refused.
    if (first + count - 1 > kMaxIndex) {
        AddMessage("Достигнуто максимально допустимое количество каналов", kMessageInfo);
        mmMessageViewClick(Sender);
        return;
    }
    for (int i = 0; i < count; ++i) {
        TParamItem* p = Config->NewChannel(type, static_cast<uint8_t>(first + i));
        p->WriteHandler = static_cast<uint16_t>(values[2]);
        p->ChangeHandler = static_cast<uint16_t>(values[3]);
        p->SetBitWidth(static_cast<uint16_t>(values[1]));
        if (p->RamDepth != values[4])
            p->SetRamDepth(static_cast<uint8_t>(values[4]));
        // Each new channel's value is filled with 0x00 when the RAM depth is 0 and with 0xFF
        // otherwise.
        p->Value.Fill(values[4] == 0 ? 0x00 : 0xFF);
    }
    gwneParamTypeChange(Sender);
}
