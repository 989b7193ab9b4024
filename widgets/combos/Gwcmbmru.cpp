// The history combo box (recently entered texts kept in the settings store, with its own edit
// menu) and the image combo box (items with an image, an overlay and an indentation).
#include "Gwcmbobx.h"
#include "Gwutils.h"
#include "clipbrd.h"
#include "forms.h"
#include "sysutils.h"

namespace {
// The shell's command captions in the user's language; the separators are "-".
const char* const MenuCaptions[10] = {"&Отменить", "-", "&Вырезать",     "&Копировать", "Вст&авить",
                                      "&Удалить",  "-", "Выделить &все", "-",           ""};
// Positions of the actionable entries in the ten-slot menu. Slots 1, 6 and 8 are the "-"
// separators and have no constant. miRemove is the last slot; its table caption is empty because
// CreatePopupMenuItems gives that slot FRemoveItemCaption instead.
enum { miUndo, miCut = 2, miCopy, miPaste, miDelete, miSelectAll = 7, miRemove = 9 };
} // namespace

// The menu is built before OnPopup is hooked and before it is installed as the control's popup
// menu, so FItems is filled before MenuPopup can index it.
TGwMRUComboBox::TGwMRUComboBox(TComponent* AOwner) : TGwCustomComboBox(AOwner) {
    FMenu = new TPopupMenu(this);
    CreatePopupMenuItems();
    // Enabling is worked out each time the menu opens, so it follows the selection, text and
    // clipboard of that moment.
    FMenu->OnPopup = [this](TObject* Sender) { MenuPopup(Sender); };
    SetPopupMenu(FMenu);
}

TGwMRUComboBox::~TGwMRUComboBox() = default;

// Each item is reset to an unchecked, non-radio command in group 0 with no shortcut. The separator
// slots receive a null handler.
void TGwMRUComboBox::SetupMenuItem(TMenuItem* Item, const std::string& Caption, TNotifyEvent OnClick) {
    Item->SetCaption(Caption);
    Item->SetChecked(false);
    Item->SetRadioItem(false);
    Item->SetGroupIndex(0);
    Item->SetShortCut(0);
    Item->OnClick = std::move(OnClick);
}

void TGwMRUComboBox::CreatePopupMenuItems() {
    // edit(Msg) makes a handler that sends that edit message to the control itself, so Undo, Cut,
    // Copy, Paste and Delete are carried out by the platform's edit control.
    auto edit = [this](UINT Msg) { return [this, Msg](TObject*) { Perform(Msg, 0, 0); }; };
    // One handler per menu slot, in the same order as MenuCaptions. The nullptr entries line up
    // with the separator slots.
    const TNotifyEvent handlers[10] = {
        edit(WM_UNDO),
        nullptr,
        edit(WM_CUT),
        edit(WM_COPY),
        edit(WM_PASTE),
        edit(WM_CLEAR),
        nullptr,
        [this](TObject*) { SetEditSel(0, int(Text().size())); },
        nullptr,
        [this](TObject*) {
            // Removes the entry equal to the current text if there is one. The history is saved
            // even when nothing was found. The text is then cleared without auto-completion, and
            // Change reports the empty text.
            int i = Items()->IndexOf(Text());
            if (i >= 0)
                Items()->Delete(i);
            SaveMRUData();
            SetTextQuietly("");
            Change();
        },
    };
    // Items are owned by FMenu and added in slot order, so FItems[i] is the menu's i-th item;
    // MenuItem(Index) and the mi constants rely on this.
    for (int i = 0; i < 10; ++i) {
        FItems[i] = new TMenuItem(FMenu);
        SetupMenuItem(FItems[i], i == miRemove ? FRemoveItemCaption : MenuCaptions[i], handlers[i]);
        FMenu->Items()->Add(FItems[i]);
    }
}

void TGwMRUComboBox::SetRemoveItemCaption(const std::string& Value) {
    FRemoveItemCaption = Value;
    // The caption was copied into the item at construction, so the live item must be renamed as
    // well.
    FItems[miRemove]->SetCaption(Value);
}

// The items that apply now are enabled when the menu opens.
void TGwMRUComboBox::MenuPopup(TObject*) {
    if (CanFocus())
        SetFocus();
    const bool selected = SelLength() > 0, text = !Text().empty();
    // Undo is enabled only when the edit control answers EM_CANUNDO with a nonzero value.
    FItems[miUndo]->SetEnabled(Perform(EM_CANUNDO, 0, 0) != 0);
    FItems[miCut]->SetEnabled(selected);
    FItems[miCopy]->SetEnabled(selected);
    FItems[miDelete]->SetEnabled(selected);
    // Paste is enabled only while the clipboard holds plain text (CF_TEXT).
    FItems[miPaste]->SetEnabled(Clipboard()->HasFormat(CF_TEXT));
    // Select All and Remove item both need non-empty text. Cut, Copy and Delete need a selection
    // of at least one character.
    FItems[miSelectAll]->SetEnabled(text);
    FItems[miRemove]->SetEnabled(text);
}

void TGwMRUComboBox::SetMruRegIniFile(TGwRegIniFile* Value) {
    FMruRegIniFile = Value;
    // This asks the store to notify this control when it is destroyed, so Notification can drop
    // the pointer.
    if (Value)
        Value->FreeNotification(this);
}

void TGwMRUComboBox::Notification(TComponent* AComponent, TOperation Operation) {
    TGwCustomComboBox::Notification(AComponent, Operation);
    // Once the store is gone, WithStore falls back to a temporary registry store at MruPath, or
    // does nothing when MruPath is empty.
    if (Operation == opRemove && AComponent == FMruRegIniFile)
        FMruRegIniFile = nullptr;
}

void TGwMRUComboBox::WithStore(const std::function<void(TGwRegIniFile*)>& Work) {
    // Does nothing at design time, when neither a store nor MruPath is set, or when MruSection or
    // MruID is empty.
    if (ComponentState().Contains(csDesigning) || (!FMruRegIniFile && MruPath.empty()) ||
        MruSection.empty() || MruID.empty())
        return;
    // An assigned store takes precedence over MruPath.
    if (FMruRegIniFile) {
        Work(FMruRegIniFile);
        return;
    }
    // This registry store rooted at MruPath lives on the stack only for this one Work call.
    TGwRegIniFile store(nullptr);
    store.SetPathType(ptRegistry);
    store.SetPath(MruPath);
    Work(&store);
}

void TGwMRUComboBox::LoadMRUData(bool Reorder) {
    WithStore([&](TGwRegIniFile* store) {
        // Keys are MruID + "_Count" and MruID + "_Item0", "_Item1", and so on. A missing count
        // reads as 0, so nothing is loaded.
        const int count = store->ReadInteger(MruSection, MruID + "_Count", 0);
        for (int i = 0; i < count; ++i) {
            std::string entry = store->ReadString(MruSection, MruID + "_Item" + IntToStr(i), "");
            if (entry.empty())
                continue;
            int at = Items()->IndexOf(entry);
            // Without Reorder, stored entries missing from the list are appended and existing
            // entries keep their place.
            if (!Reorder) {
                if (at < 0)
                    Items()->Add(entry);
                continue;
            }
            if (at < 0)
                at = Items()->Add(entry);
            // With Reorder, the stored order wins. Each entry goes to position i, clamped to the
            // last index. Example: list [B, A], stored A then B. i=0 moves A from 1 to 0, giving
            // [A, B]; i=1 finds B at 1 and moves it to min(1, 1)=1.
            Items()->Move(at, std::min(i, Items()->Count() - 1));
        }
        if (SelectFirstItemOnLoad && Items()->Count() > 0)
            SetItemIndex(0);
        // This is set only when a store was available, because it runs inside WithStore. Otherwise
        // CreateWnd will try again.
        FHistoryLoaded = true;
    });
}

void TGwMRUComboBox::SaveMRUData() {
    WithStore([&](TGwRegIniFile* store) {
        // At most MaxHistory entries are written, but the list itself is not trimmed. Example: 30
        // items with MaxHistory 25 gives a count of 25 and keys Item0 to Item24.
        const int n = std::min(Items()->Count(), MaxHistory);
        store->WriteInteger(MruSection, MruID + "_Count", n);
        for (int i = 0; i < n; ++i)
            store->WriteString(MruSection, MruID + "_Item" + IntToStr(i), Items()->Get(i));
        // Slots from n to MaxHistory-1 are deleted so a shorter list leaves no stale entries.
        // Example: 3 items removes Item3 to Item24.
        for (int i = n; i < MaxHistory; ++i)
            store->DeleteKey(MruSection, MruID + "_Item" + IntToStr(i));
    });
}

void TGwMRUComboBox::MoveToTop(int Index) {
    // The text is read before the move. Editable styles get it back without auto-completion;
    // list-only styles select the moved item at 0 instead.
    const std::string text = Text();
    Items()->Move(Index, 0);
    if (ListOnly())
        SetItemIndex(0);
    else
        SetTextQuietly(text);
}

void TGwMRUComboBox::UpdateMRUList() {
    const std::string text = Text();
    // Empty text is never recorded.
    if (text.empty())
        return;
    // A whole-text match is looked up in the plain item list. A found entry moves to the top; new
    // text is inserted at 0. Either way the history is saved.
    int i = Items()->IndexOf(text);
    if (i >= 0)
        MoveToTop(i);
    else {
        Items()->Insert(0, text);
        SetTextQuietly(text);
    }
    SaveMRUData();
}

void TGwMRUComboBox::UpdateMRUListFromCloseUp() {
    int i = ItemIndex();
    // Closing the list with nothing selected (-1) leaves the history unchanged.
    if (i < 0)
        return;
    Items()->Move(i, 0);
    SetItemIndex(0);
    SaveMRUData();
}

void TGwMRUComboBox::CloseUp() {
    TGwCustomComboBox::CloseUp();
    UpdateMRUListFromCloseUp();
}

void TGwMRUComboBox::EnterKeyPressed() {
    if (OnEnterKeyPressed)
        OnEnterKeyPressed(this);
}

void TGwMRUComboBox::EscapeKeyPressed() {
    if (OnEscapeKeyPressed)
        OnEscapeKeyPressed(this);
}

void TGwMRUComboBox::KeyPress(char& Key) {
    // Enter records the text only while the list is closed. Enter and Escape (0x1B) are still
    // passed on unchanged to the base handler.
    if (Key == '\r' && !DroppedDown()) {
        UpdateMRUList();
        EnterKeyPressed();
    } else if (Key == 0x1B)
        EscapeKeyPressed();
    TGwCustomComboBox::KeyPress(Key);
}

void TGwMRUComboBox::CMExit(TMessage& Message) {
    TGwCustomComboBox::CMExit(Message);
    // Leaving the control records the current text as well.
    UpdateMRUList();
}

void TGwMRUComboBox::CreateWnd() {
    TGwCustomComboBox::CreateWnd();
    // Window creation loads the history once, without reordering. While the form is still
    // streaming this step is skipped, and Loaded does the load with Reorder.
    if (!FHistoryLoaded && !ComponentState().Contains(csLoading))
        LoadMRUData(false);
}

void TGwMRUComboBox::Loaded() {
    TGwCustomComboBox::Loaded();
    // After streaming, the stored order is applied over the items set at design time.
    LoadMRUData(true);
}

// ---- image combo box -------------------------------------------------------------------------------

TGwCustomImageComboBox::TGwCustomImageComboBox(TComponent* AOwner)
    : TGwCustomComboBox(AOwner), FImageLink(std::make_unique<TChangeLink>()) {
    // The owner-draw style makes DrawItem paint every row. The focus border is switched off for
    // this box.
    SetStyle(csOwnerDrawFixed);
    FShowFocusBorder = false;
    FImageLink->OnChange = [this](TObject* Sender) { ImagesChanged(Sender); };
}

TGwCustomImageComboBox::~TGwCustomImageComboBox() {
    // The change link is unregistered before the unique_ptr frees it. FDeleting makes DeleteItem
    // free each item object while the list is cleared.
    if (FImages)
        FImages->UnRegisterChanges(FImageLink.get());
    FDeleting = true;
    ClearItems();
}

TGwImageComboBoxItem* TGwCustomImageComboBox::AddItem(const std::string& Caption, int ImageIndex,
                                                      int IndentLevel) {
    auto* item = new TGwImageComboBoxItem(this);
    item->FCaption = Caption;
    item->FImageIndex = ImageIndex;
    item->FIndentLevel = IndentLevel;
    // The item object rides as the entry's object. Under WinNT the list string is left empty and
    // the caption lives only in the item, which DrawItem paints. FIndex is the position AddObject
    // returned at insertion.
    item->FIndex = Items()->AddObject(RunningUnder(WinNT) ? std::string() : Caption, item);
    return item;
}

TGwImageComboBoxItem* TGwCustomImageComboBox::ImageComboBoxItem(int Index) const {
    return static_cast<TGwImageComboBoxItem*>(Items()->GetObject(Index));
}

void TGwCustomImageComboBox::Delete(int Index) {
    // FDeleting is on only for the base Delete, so DeleteItem frees the item object. It is reset
    // before an exception is rethrown.
    FDeleting = true;
    try {
        TGwCustomComboBox::Delete(Index);
    } catch (...) {
        FDeleting = false;
        throw;
    }
    FDeleting = false;
}

void TGwCustomImageComboBox::DeleteItem(void* ItemData) {
    auto* item = static_cast<TGwImageComboBoxItem*>(ItemData);
    // OnDeleteItem sees the item before it is freed. The item is freed only during Delete or the
    // destructor's clearing.
    if (OnDeleteItem)
        OnDeleteItem(this, item);
    if (FDeleting)
        delete item;
}

int TGwCustomImageComboBox::IndexOf(const std::string& Caption) const {
    // Item captions are compared case-insensitively instead of the list strings, which may be
    // empty under WinNT. The first match wins.
    for (int i = 0; i < Items()->Count(); ++i)
        if (AnsiSameText(ImageComboBoxItem(i)->Caption(), Caption))
            return i;
    return -1;
}

int TGwCustomImageComboBox::IndexOfItem(const TGwImageComboBoxItem* Item) const {
    for (int i = 0; i < Items()->Count(); ++i)
        if (ImageComboBoxItem(i) == Item)
            return i;
    return -1;
}

int TGwCustomImageComboBox::IndexOfData(const void* Data) const {
    for (int i = 0; i < Items()->Count(); ++i)
        if (ImageComboBoxItem(i)->Data == Data)
            return i;
    return -1;
}

void TGwCustomImageComboBox::GetItemData(TGwImageComboBoxItem* Item) {
    // DrawItem calls this before painting each row, so a handler can update the item first.
    if (OnGetItemData)
        OnGetItemData(this, Item);
}

void TGwCustomImageComboBox::SetImages(TCustomImageList* Value) {
    if (Value == FImages)
        return;
    // The old list stops notifying through the link. The new one notifies on image changes and on
    // its own destruction. Assigning nullptr only repaints.
    if (FImages)
        FImages->UnRegisterChanges(FImageLink.get());
    FImages = Value;
    if (Value) {
        Value->RegisterChanges(FImageLink.get());
        Value->FreeNotification(this);
        // The height is not adjusted during streaming; Loaded state and font changes cover it
        // later.
        if (!ComponentState().Contains(csLoading))
            AdjustHeight();
    }
    Invalidate();
}

void TGwCustomImageComboBox::ImagesChanged(TObject*) { Invalidate(); }

void TGwCustomImageComboBox::SetItemIndent(int Value) {
    if (Value == FItemIndent)
        return;
    FItemIndent = Value;
    Invalidate();
}

void TGwCustomImageComboBox::SetAutoSizeHeight(bool Value) {
    FAutoSizeHeight = Value;
    // Turning the option on resizes at once; turning it off keeps the current height.
    if (Value)
        AdjustHeight();
}

// Rows as high as the font's text plus 4, or as an image when that is higher.
void TGwCustomImageComboBox::AdjustHeight() {
    // FAutoSizing guards against re-entry while SetItemHeight runs.
    if (!FAutoSizeHeight || FAutoSizing)
        return;
    FAutoSizing = true;
    TCanvas measure;
    measure.Font()->Assign(Font());
    TEXTMETRIC tm;
    measure.GetTextMetrics(tm);
    // Example: tmHeight 13 gives 17. An image list 16 high leaves 17; one 20 high makes the rows
    // 20.
    int h = std::abs(tm.tmHeight) + 4;
    if (FImages && FImages->Height() > h)
        h = FImages->Height();
    SetItemHeight(h);
    FAutoSizing = false;
}

void TGwCustomImageComboBox::CMFontChanged(TMessage& Message) {
    TGwCustomComboBox::CMFontChanged(Message);
    AdjustHeight();
}

// The background under the items is the form's, not the control's own colour.
void TGwCustomImageComboBox::WMEraseBkgnd(TWMEraseBkgnd& Message) {
    if (Message.DC) {
        // When the parent is not a form, the fill uses clWindow.
        auto* form = dynamic_cast<TCustomForm*>(Parent());
        TBrush* brush = Message.DC->Brush();
        // The DC's brush colour and style are put back after the fill.
        const TColor keepColor = brush->Color();
        const TBrushStyle keepStyle = brush->Style();
        brush->SetColor(form ? form->Color() : clWindow);
        brush->SetStyle(bsSolid);
        Message.DC->FillRect(GetClientRect());
        brush->SetColor(keepColor);
        brush->SetStyle(keepStyle);
    }
    // A result of 1 tells the platform the background is already erased.
    Message.Result = 1;
}

void TGwCustomImageComboBox::Notification(TComponent* AComponent, TOperation Operation) {
    TGwCustomComboBox::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FImages) {
        FImages = nullptr;
        Invalidate();
    }
}

void TGwCustomImageComboBox::DrawItem(int Index, TRect Rect, TOwnerDrawState State) {
    // An OnDrawItem handler replaces all of the default painting.
    if (OnDrawItem) {
        OnDrawItem(this, Index, Rect, State);
        return;
    }
    TCanvas* C = Canvas();
    C->Brush()->SetColor(Color());
    C->FillRect(Rect);
    // The row is filled with the control's colour first, so an index outside the list (such as -1)
    // ends as a blank row.
    if (Index < 0 || Index >= Items()->Count())
        return;
    TGwImageComboBoxItem* item = ImageComboBoxItem(Index);
    GetItemData(item);
    // The edit portion is drawn without indentation. Example: indent 12, level 2 and Rect.Left 0
    // give x=26.
    const int level = State.Contains(odComboBoxEdit) ? 0 : item->IndentLevel();
    int x = FItemIndent * level + Rect.Left + 2;
    if (FImages) {
        // The list's background colour is set to the control's colour for this draw and restored
        // afterwards.
        const TColor saved = FImages->BkColor;
        FImages->BkColor = Color();
        // The image is centred vertically. Example: a row from 0 to 20 and an image 16 high give
        // y=2.
        const int y = (Rect.Top + Rect.Bottom - FImages->Height()) / 2;
        // An overlay index of -1 means plain Draw; any other value draws the image with that
        // overlay.
        if (item->OverlayIndex() >= 0)
            FImages->DrawOverlay(C, x, y, item->ImageIndex(), item->OverlayIndex(), true);
        else
            FImages->Draw(C, x, y, item->ImageIndex(), true);
        FImages->BkColor = saved;
        x += FImages->Width();
    }
    const bool selected = State.Contains(odSelected);
    // The highlight brush covers only the text box below, not the whole row.
    C->Brush()->SetColor(selected ? clHighlight : Color());
    if (item->Caption().empty())
        return;
    // Disabled rows use clBtnShadow, selected rows use clHighlightText, and other rows use the
    // font's own colour.
    C->Font()->SetColor(!Enabled() ? clBtnShadow : selected ? clHighlightText : Font()->Color());
    // The box starts 3 px after the image and is the text width plus 3 wide, ending 1 px above the
    // row bottom. Example: x=42 and text width 50 give Left 45 and Right 98. The text is drawn 1
    // px in from the top-left.
    TRect text(x + 4 - 1, Rect.Top, x + 4 - 1 + C->TextWidth(item->Caption()) + 3, Rect.Bottom - 1);
    C->FillRect(text);
    C->TextOut(text.Left + 1, text.Top + 1, item->Caption());
}
