// The object page: the object list, the selected object's properties and poll commands with the
// in-place editors the object makes, and object deletion.
#include "Configmanager.h"
#include "Umain.h"
#include "winapi.h"

#include <utility>

namespace {

// Background colours that gwlbObjectListDrawItem alternates for unselected rows, by whether the
// row index is odd or even.
constexpr TColor kObjectOdd = 0xEABBBB, kObjectEven = 0xEADDDD;

} // namespace

// Matches the list's selected row to the snapshot element at the same position, so the list rows
// and ObjectSnapshot must stay in the same order. With no selection, or a null snapshot element,
// the result is nullptr.
TObjectItem* TMainForm::SelectedObject(TGwListBox* list) {
    // By row: two objects may show the same text.
    int row = list->ItemIndex();
    if (row < 0)
        return nullptr;
    ELEM* e = ObjectSnapshot.At(static_cast<uint32_t>(row));
    return e ? static_cast<TObjectItemP*>(e)->Item : nullptr;
}

// Refills both grids from the selected object. Each property row gets its name, its text and the
// object's per-row data pointer in column 1's Objects slot, which gwsgObjectPropertyDrawCell tests
// later. Each poll-command row gets its name and mode text. Row 0 is blanked before the loops, so
// an object with no names leaves no earlier text in the top row.
void TMainForm::gwlbObjectListClick(TObject*) {
    TObjectItem* object = SelectedObject(gwlbObjectList);
    if (!object)
        return;
    PropertyNames->Clear();
    object->GetPropertyNames(PropertyNames.get());
    gwsgObjectProperty->SetRowCount(PropertyNames->Count());
    gwsgObjectProperty->SetCells(0, 0, "");
    gwsgObjectProperty->SetCells(1, 0, "");
    for (int i = 0; i < PropertyNames->Count(); ++i) {
        std::string text;
        object->GetPropertyText(i, text);
        gwsgObjectProperty->SetCells(0, i, (*PropertyNames)[i]);
        gwsgObjectProperty->SetCells(1, i, text);
        gwsgObjectProperty->SetObjects(1, i, static_cast<TObject*>(object->GetPropertyData(i)));
    }
    CommandNames->Clear();
    object->GetPollCommandNames(CommandNames.get());
    gwsgObjectCommand->SetRowCount(CommandNames->Count());
    gwsgObjectCommand->SetCells(0, 0, "");
    gwsgObjectCommand->SetCells(1, 0, "");
    for (int i = 0; i < CommandNames->Count(); ++i) {
        std::string text;
        object->GetCommandModeText(i, text);
        gwsgObjectCommand->SetCells(0, i, (*CommandNames)[i]);
        gwsgObjectCommand->SetCells(1, i, text);
    }
    // Both grids scroll back to their first column, so a newly chosen object is never shown
    // scrolled sideways.
    gwsgObjectProperty->SetLeftCol(0);
    gwsgObjectCommand->SetLeftCol(0);
}

// Frees any editor hosts first. Then both grids go back to their fixed row counts, with empty text
// and null cell objects, so no cell is drawn as flagged any longer.
void TMainForm::ClearObjectDetails() {
    FreeHosts(gwsgObjectProperty);
    FreeHosts(gwsgObjectCommand);
    PropertyNames->Clear();
    CommandNames->Clear();
    for (auto [grid, rows] : {std::pair{gwsgObjectProperty, kObjectPropertyRows},
                              std::pair{gwsgObjectCommand, kObjectCommandRows}}) {
        grid->SetRowCount(rows);
        for (int r = 0; r < rows; ++r) {
            grid->SetCells(0, r, "");
            grid->SetCells(1, r, "");
            grid->SetObjects(1, r, nullptr);
        }
    }
}

void TMainForm::gwlbObjectListDrawItem(TWinControl* Control, int Index, TRect Rect, TOwnerDrawState State) {
    auto* list = static_cast<TGwListBox*>(Control);
    TCanvas* canvas = list->Canvas();
    bool selected = State.Contains(odSelected) || State.Contains(odFocused);
    canvas->Brush()->SetColor(selected ? clHighlight : Index % 2 ? kObjectOdd : kObjectEven);
    canvas->Font()->SetColor(selected ? clHighlightText : clBlack);
    canvas->FillRect(Rect);
    canvas->TextOut(Rect.Left, Rect.Top, list->Items()->Get(Index));
}

// One handler serves both grids, told apart by Sender, and a grid with no names opens nothing. The
// object builds the editor inside the row's host, with gwsgObjectPropertyExit as its exit handler.
// CanSelect becomes true only when ShowInHost reports the editor shown; otherwise it keeps the
// value it came in with.
void TMainForm::gwsgObjectPropertySelectCell(TObject* Sender, int, int ARow, bool& CanSelect) {
    auto* grid = static_cast<TGwStringGrid*>(Sender);
    bool properties = grid == gwsgObjectProperty;
    if ((properties ? PropertyNames : CommandNames)->Count() == 0)
        return;
    // While the left button is held and HostOf finds a host for the grid, the cell change is
    // refused, so dragging across cells opens no further editors.
    if ((GetAsyncKeyState(VK_LBUTTON) & 0x8000) && HostOf(grid)) {
        CanSelect = false;
        return;
    }
    TObjectItem* object = SelectedObject(gwlbObjectList);
    if (!object)
        return;
    TPanel* host = HostFor(grid, ARow);
    TNotifyEvent exit = [this](TObject* s) { gwsgObjectPropertyExit(s); };
    TWinControl* editor = properties ? object->CreatePropertyEditor(ARow, host, exit, nullptr)
                                     : object->CreateCommandModeEditor(ARow, host, exit, nullptr);
    if (ShowInHost(host, editor))
        CanSelect = true;
}

// Exit events from the two grids themselves are ignored. Only an editor leaving is released, after
// which every object editor closes.
void TMainForm::gwsgObjectPropertyExit(TObject* Sender) {
    if (Sender == gwsgObjectProperty || Sender == gwsgObjectCommand)
        return;
    ReleaseEditor(Sender);
    CloseObjectEditors();
}

void TMainForm::CloseObjectEditors() {
    FreeHosts(gwsgObjectProperty);
    FreeHosts(gwsgObjectCommand);
    TObjectItem* object = SelectedObject(gwlbObjectList);
    if (!object)
        return;
    // Refilling through the click handler makes the grids show the values the editors just stored.
    gwlbObjectListClick(this);
    // An object's rows may add or drop signals: the tree is built anew.
    FillExpressTree();
    ShowNames();
}

// Cells whose object pointer is non-null have their text written again in the Wingdings font,
// inset by 2 pixels.
void TMainForm::gwsgObjectPropertyDrawCell(TObject* Sender, int ACol, int ARow, TRect Rect, TGridDrawState) {
    auto* grid = static_cast<TGwStringGrid*>(Sender);
    if (!grid->Objects(ACol, ARow))
        return;
    grid->Canvas()->Font()->SetName("Wingdings");
    grid->Canvas()->TextOut(Rect.Left + 2, Rect.Top + 2, grid->Cells(ACol, ARow));
}

// The configuration deletes the selected object, then every view is refreshed. Nothing happens
// when no object is selected.
void TMainForm::mmDeleteObjClick(TObject* Sender) {
    TObjectItem* object = SelectedObject(gwlbObjectList);
    if (!object)
        return;
    Config->DeleteObject(object);
    RefreshAllViews(Sender);
}

// Arrow keys change the selection without a click event, so the click handler is called here to
// follow the new row.
void TMainForm::GwListBox1KeyUp(TObject*, WORD& Key, TShiftState) {
    if (Key == VK_UP || Key == VK_DOWN)
        GwListBox1Click(GwListBox1);
}
