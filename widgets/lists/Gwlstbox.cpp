// The Gw list box: custom frame and state colours (the shared framing), type-to-find, item hints,
// group header items and the item and group operations. Widget layer, lists.
#include "Gwlstbox.h"

#include "Gwgrafx.h"
#include "Gwscreendc.h"
#include "Gwutils.h"
#include "winapi.h"

namespace {

// The custom frame's ring over the client edge, and the band inside it that holds the frame.
constexpr int kFrameRing = 2, kFrameBand = 2;

// The items of a Gw list box. Changes are the list box's own messages, as Windows' list box takes
// them, so the box hears each one in WndProc (scroll extent, automatic tab stops).
class TGwListBoxStrings : public TStrings {
public:
    // Reads go straight to the native list; every change is sent to the box as a list box message,
    // so WndProc sees it.
    TGwListBoxStrings(TGwCustomListBox* Box, TStrings* Native) : FBox(Box), FNative(Native) {}
    std::string Get(int Index) const override { return FNative->Get(Index); }
    TObject* GetObject(int Index) const override { return FNative->GetObject(Index); }
    void PutObject(int Index, TObject* AObject) override { FNative->PutObject(Index, AObject); }
    int GetCount() const override { return FNative->GetCount(); }
    // LB_RESETCONTENT rather than clearing the native list, so WndProc can reset the horizontal
    // extent.
    void Clear() override { FBox->Perform(LB_RESETCONTENT); }
    void Delete(int Index) override {
        // LB_DELETESTRING answers LB_ERR for an index outside the list, which becomes a list error
        // naming the index.
        if (FBox->Perform(LB_DELETESTRING, WPARAM(Index)) == LB_ERR)
            Error("List index out of bounds (%d)", Index);
    }
    // A line the window refuses (an index past the end) is out of its resources, as Windows says.
    void Insert(int Index, const std::string& S) override {
        if (FBox->Perform(LB_INSERTSTRING, WPARAM(Index), reinterpret_cast<LPARAM>(S.c_str())) < 0)
            throw EOutOfResources(SInsertLineError);
    }
    int Add(const std::string& S) override {
        // LB_ADDSTRING returns the new item's index, which is not the last index when the window
        // sorts its items.
        LRESULT r = FBox->Perform(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(S.c_str()));
        if (r < 0)
            throw EOutOfResources(SInsertLineError);
        return int(r);
    }
    // A new text is a delete and an insert, keeping the object and the selection.
    void Put(int Index, const std::string& S) override {
        // The selection and the object are read before Delete, because deleting the item loses
        // both.
        const int selected = FBox->ItemIndex();
        TObject* object = GetObject(Index);
        Delete(Index);
        InsertObject(Index, S, object);
        // The saved index is put back after the insert, so the same row stays selected.
        FBox->SetItemIndex(selected);
    }

private:
    TGwCustomListBox* FBox;
    TStrings* FNative;
};

} // namespace

// FGwItems wraps the inherited native list, so Items(), through GetItems, hands out the wrapper
// and every change reaches WndProc.
TGwCustomListBox::TGwCustomListBox(TComponent* AOwner)
    : TGwFramedBase(AOwner), FGwItems(std::make_unique<TGwListBoxStrings>(this, TCustomListBox::Items())),
      FSearchTimer(std::make_unique<TTimer>(nullptr)), FGroupFont(std::make_unique<TFont>()) {
    // The timer starts disabled; only a typed character in WMChar starts it, and its firing clears
    // the search text.
    FSearchTimer->SetEnabled(false);
    FSearchTimer->SetInterval(unsigned(IncrementalSearchResetDelay));
    FSearchTimer->OnTimer = [this](TObject* Sender) { SearchTimerFired(Sender); };
    // The group font starts as a bold copy of the box's font in the highlight colour.
    FGroupFont->Assign(*Font());
    FGroupFont->SetStyle(FGroupFont->Style() << fsBold);
    FGroupFont->SetColor(clHighlight);
    // Any later change marks the group font as changed, calls the GroupFontChanged hook and
    // repaints the rows.
    FGroupFont->OnChange = [this](TObject*) {
        FGroupFontChanged = true;
        GroupFontChanged();
        Invalidate();
    };
}

// The handler is detached before the members are destroyed, so destroying the font cannot call
// back into the box.
TGwCustomListBox::~TGwCustomListBox() { FGroupFont->OnChange = nullptr; }

// FFocused is kept by CMEnter and CMExit.
bool TGwCustomListBox::FramingFocused() const { return FFocused; }

// ---- items --------------------------------------------------------------------------------------

std::string TGwCustomListBox::SelectedItem() const {
    // In a multi-select box ItemIndex is the caret item, which can be valid while nothing is
    // selected, so SelCount is checked first.
    const int index = ItemIndex();
    if (MultiSelect() && SelCount() <= 0)
        return "";
    return index < 0 || index >= Count() ? "" : Items()->Get(index);
}

// An exact match through IndexOf; when S is absent the selection is left as it was.
bool TGwCustomListBox::FindItem(const std::string& S) {
    const int index = IndexOf(S);
    if (index >= 0)
        SetItemIndex(index);
    return index >= 0;
}

// Example: with three items and the last one (2) selected, deleting it leaves Count 2, so the
// selection moves to 1. With no selection or an emptied list, nothing is selected and OnClick does
// not run.
void TGwCustomListBox::Delete(int Index) {
    int selected = ItemIndex();
    Items()->Delete(Index);
    if (Count() == 0 || selected == -1)
        return;
    if (selected == Count())
        --selected;
    SetItemIndex(selected);
    Click();
}

// LB_SETSEL with an index of -1 applies to every item.
void TGwCustomListBox::SelectAll() {
    if (MultiSelect())
        Perform(LB_SETSEL, 1, -1);
}

void TGwCustomListBox::UnselectAll() {
    if (MultiSelect())
        Perform(LB_SETSEL, 0, -1);
}

// The hourglass and BeginUpdate are undone on both paths; OnDeleteItems runs only when the loop
// finished without throwing.
void TGwCustomListBox::DeleteSelectedItems() {
    Screen->SetCursor(crHourGlass);
    Items()->BeginUpdate();
    try {
        // Walking down from the end, so a deletion never shifts an index still to be visited.
        for (int i = Count() - 1; i >= 0; --i)
            if (Selected(i))
                Items()->Delete(i);
    } catch (...) {
        Items()->EndUpdate();
        Screen->SetCursor(crDefault);
        throw;
    }
    Items()->EndUpdate();
    Screen->SetCursor(crDefault);
    DoDeleteItems();
}

void TGwCustomListBox::DoDeleteItems() {
    if (OnDeleteItems)
        OnDeleteItems(this);
}

void TGwCustomListBox::Match() {
    if (OnMatch)
        OnMatch(this);
}

// ---- groups -------------------------------------------------------------------------------------

bool TGwCustomListBox::GetItemIsGroup(int Index) const {
    // True when the text begins with GroupPrefix; a text shorter than the prefix compares unequal.
    if (Index < 0 || Index >= Count())
        return false;
    return Items()->Get(Index).compare(0, FGroupPrefix.size(), FGroupPrefix) == 0;
}

// A header's caption is its text without the prefix; an index outside the list gives "".
std::string TGwCustomListBox::ItemCaption(int Index) const {
    if (Index < 0 || Index >= Count())
        return "";
    std::string s = Items()->Get(Index);
    return GetItemIsGroup(Index) ? s.substr(FGroupPrefix.size()) : s;
}

// Walks back from Index (clamped to the last item) to the nearest header and returns its item
// index; a header returns itself. Example: for [//A, x, //B, y], item 3 gives 2 and item 1 gives
// 0.
int TGwCustomListBox::ItemGroupIndex(int Index) const {
    if (Index < 0)
        return -1;
    for (int i = Min(Index, Count() - 1); i >= 0; --i)
        if (GetItemIsGroup(i))
            return i;
    return -1;
}

// Only a header has a group number: the count of headers before it. For [//A, x, //B, y], item 2
// gives 1; item 3 gives -1.
int TGwCustomListBox::GroupIndexOfItem(int Index) const {
    if (Index == -1 || !GetItemIsGroup(Index))
        return -1;
    int groups = 0;
    for (int i = 0; i < Index; ++i)
        groups += GetItemIsGroup(i) ? 1 : 0;
    return groups;
}

// The item index of header number GroupIndex. A group number can't reach the item count, so the
// bound is n. The post-increment matches header 0 on the first header found: for [//A, x, //B, y],
// group 1 gives item 2.
int TGwCustomListBox::ItemIndexOfGroup(int GroupIndex) const {
    const int n = Count();
    if (n == 0 || GroupIndex < 0 || GroupIndex >= n)
        return -1;
    int group = 0;
    for (int i = 0; i < n; ++i)
        if (GetItemIsGroup(i) && group++ == GroupIndex)
            return i;
    return -1;
}

// Counts the items after the header up to the next header or the end; for [//A, x, //B, y], group
// 0 holds 1 item.
int TGwCustomListBox::ItemsInGroup(int GroupIndex) const {
    int items = 0;
    for (int i = ItemIndexOfGroup(GroupIndex) + 1; i < Count() && !GetItemIsGroup(i); ++i)
        ++items;
    return items;
}

// Index is a position inside the group, from 0 to ItemsInGroup, where the count appends at the
// group's end. Example: group 1 of [//A, x, //B, y] has its header at 2, so Index 1 inserts at
// item 4, which is returned.
int TGwCustomListBox::InsertItemIntoGroup(int GroupIndex, int Index, const std::string& S) {
    const int header = ItemIndexOfGroup(GroupIndex);
    if (header == -1 || Index < 0 || Index > ItemsInGroup(GroupIndex))
        return -1;
    Insert(header + 1 + Index, S);
    return header + 1 + Index;
}

// Put keeps the item's object and the selection. A header is left alone, so the prefix is never
// doubled.
void TGwCustomListBox::ItemToGroup(int Index) {
    if (Index < 0 || Index >= Count() || GetItemIsGroup(Index))
        return;
    Items()->Put(Index, FGroupPrefix + Items()->Get(Index));
}

void TGwCustomListBox::GroupToItem(int Index) {
    if (!GetItemIsGroup(Index))
        return;
    Items()->Put(Index, Items()->Get(Index).substr(FGroupPrefix.size()));
}

// ---- type-to-find -------------------------------------------------------------------------------

bool TGwCustomListBox::DoKeyPress(TWMKey& Message) {
    // KeyPress may change the character or zero it; the result is written back into the message.
    // Returns true when it was zeroed.
    char ch = char(Message.CharCode);
    KeyPress(ch);
    Message.CharCode = WPARAM(static_cast<unsigned char>(ch));
    return ch == 0;
}

void TGwCustomListBox::InvalidKey() {
    if (BeepOnInvalidKey)
        MessageBeep(0);
}

// LB_FINDSTRING with a start of -1 searches the whole list from the top for an item whose text
// begins with S, ignoring case, and returns LB_ERR (-1) when none does.
int TGwCustomListBox::FindClosest(const std::string& S) {
    return int(Perform(LB_FINDSTRING, WPARAM(-1), reinterpret_cast<LPARAM>(S.c_str())));
}

// On a miss FSearchText is left unchanged, so the character that failed is dropped from the
// search.
void TGwCustomListBox::Search(const std::string& Text, TWMKey& Message) {
    const int previous = ItemIndex();
    const int found = FindClosest(Text);
    if (found == -1) {
        InvalidKey();
        return;
    }
    // In a multi-select box only the old caret item is deselected before the match is selected and
    // becomes the caret.
    if (MultiSelect()) {
        if (previous >= 0 && previous < Count())
            SetSelected(previous, false);
        SetSelected(found, true);
        Perform(LB_SETCARETINDEX, WPARAM(found));
    } else {
        SetItemIndex(found);
    }
    FSearchText = Text;
    DoKeyPress(Message);
    Match();
}

// Every character from the space up is searched for: the byte is unsigned, so Cyrillic letters
// (0xC0 and up in CP1251) are found like Latin ones.
void TGwCustomListBox::WMChar(TWMKey& Message) {
    // With the search off, characters get the inherited handling.
    if (!IncrementalSearch) {
        TCustomListBox::WMChar(Message);
        return;
    }
    // Only the low byte is used, so the character compares as an unsigned value from 0 to 255.
    const unsigned ch = unsigned(Message.CharCode) & 0xFF;
    switch (ch) {
    case VK_BACK: {
        if (FSearchText.empty()) {
            InvalidKey();
            Search("", Message);
            return;
        }
        // Backspace drops the last character: "abc" searches again for "ab".
        const std::string rest = FSearchText.substr(0, FSearchText.size() - 1);
        // When the one character left is removed, the first item is selected, OnClick runs and the
        // search starts over.
        if (rest.empty()) {
            SetItemIndex(0);
            Click();
            FSearchText.clear();
            DoKeyPress(Message);
            return;
        }
        Search(rest, Message);
        return;
    }
    // The posted Tab key-down is handled after this message, moving the focus on; otherwise Enter
    // goes to the key press handlers only.
    case VK_RETURN:
        if (TabOnEnter)
            PostMessage(Handle(), WM_KEYDOWN, VK_TAB, 0);
        else
            DoKeyPress(Message);
        return;
    // Esc clears the selection; WMKeyDown has already cleared the search text for that key.
    case VK_ESCAPE: SetItemIndex(-1); return;
    default:
        // Other control characters are neither searched nor passed on.
        if (ch < 32)
            return;
        // In a multi-select box without extended selection, a space is not added to the search
        // text.
        if (ch == ' ' && MultiSelect() && !ExtendedSelect())
            return;
        // FProcessingChar keeps a timer firing during the search from clearing the text being
        // built.
        FProcessingChar = true;
        try {
            Search(FSearchText + char(ch), Message);
        } catch (...) {
            FProcessingChar = false;
            throw;
        }
        // Disabling and enabling restarts the countdown, so the reset delay runs from the last
        // typed character.
        FSearchTimer->SetEnabled(false);
        FSearchTimer->SetInterval(unsigned(IncrementalSearchResetDelay));
        FSearchTimer->SetEnabled(true);
        FProcessingChar = false;
    }
}

// A firing while a character is being processed is ignored; otherwise the timer stops and the next
// character begins a new search.
void TGwCustomListBox::SearchTimerFired(TObject*) {
    if (FProcessingChar)
        return;
    FSearchTimer->SetEnabled(false);
    FSearchText.clear();
}

void TGwCustomListBox::WMKeyDown(TWMKey& Message) {
    const WPARAM key = Message.CharCode;
    // VK_PRIOR to VK_DOWN covers Page Up, Page Down, End, Home and the four arrows: moving by key
    // ends the typed search.
    if (key == VK_ESCAPE || (key >= VK_PRIOR && key <= VK_DOWN))
        FSearchText.clear();
    TCustomListBox::WMKeyDown(Message);
}

// ---- painting -----------------------------------------------------------------------------------

int TGwCustomListBox::TextTop(const TRect& Rect) {
    // Example: ItemHeight 20 and a text height of 14 give Rect.Top + 3.
    return Rect.Top + (ItemHeight() - Canvas()->TextHeight("Pp")) / 2;
}

// Only owner-drawn styles get groups and the indent. Plain rows are indented by
// OwnerDrawItemIndent, headers keep the full width. Selected rows get the highlight colours before
// either is drawn. An index below 0 is only filled, and the focus rectangle is drawn over the
// rectangle as indented.
void TGwCustomListBox::DrawItem(int Index, TRect Rect, TOwnerDrawState State) {
    if (Style() == lbStandard) {
        TCustomListBox::DrawItem(Index, Rect, State);
        return;
    }
    TCanvas* canvas = Canvas();
    const bool group = FShowGroups && Index >= 0 && GetItemIsGroup(Index);
    if (!group)
        Rect.Left += OwnerDrawItemIndent();
    canvas->SetFont(Font());
    canvas->SetBrush(Brush());
    if (Index >= 0) {
        if (State.Contains(odSelected)) {
            canvas->Brush()->SetColor(clHighlight);
            canvas->Font()->SetColor(clHighlightText);
        }
        if (group)
            DrawGroup(Index, Rect, State);
        else
            DrawListItem(Index, Rect, State);
    } else {
        canvas->FillRect(Rect);
    }
    if (State.Contains(odFocused))
        canvas->DrawFocusRect(Rect);
}

// An OnDrawItem handler replaces the default drawing entirely.
void TGwCustomListBox::DrawListItem(int Index, TRect Rect, TOwnerDrawState State) {
    if (OnDrawItem)
        OnDrawItem(this, Index, Rect, State);
    else
        DefaultDrawItem(Index, Rect, State);
}

// The row is filled with the canvas brush, set by DrawItem, and the text drawn 2 pixels in, on one
// line, with & shown as is.
void TGwCustomListBox::DefaultDrawItem(int Index, TRect Rect, TOwnerDrawState) {
    TCanvas* canvas = Canvas();
    canvas->FillRect(Rect);
    if (Index < 0 || Index >= Count())
        return;
    TRect r = Rect;
    r.Left += 2;
    canvas->DrawText(Items()->Get(Index), r, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

void TGwCustomListBox::DrawGroup(int Index, TRect Rect, TOwnerDrawState State) {
    PaintGroupBackground(Rect, State, GwThemesEnabled());
    TCanvas* canvas = Canvas();
    // The DC is saved and clipped to the row, so the caption can't paint into the neighbouring
    // rows; RestoreDC undoes the clip.
    const int saved = canvas->SaveDC();
    canvas->IntersectClipRect(Rect.Left, Rect.Top, Rect.Right, Rect.Bottom);
    // A clear brush lets the caption lie over the gradient or fill; the solid style is restored at
    // the end.
    canvas->Brush()->SetStyle(bsClear);
    TRect r = Rect;
    r.Left += 2;
    r.Top = TextTop(Rect);
    canvas->DrawText(ItemCaption(Index), r, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    canvas->RestoreDC(saved);
    canvas->Brush()->SetStyle(bsSolid);
}

void TGwCustomListBox::PaintGroupBackground(TRect Rect, TOwnerDrawState State, bool themed) {
    TCanvas* canvas = Canvas();
    canvas->SetFont(FGroupFont.get());
    // With themes on, the fill and font colours come from the theme; otherwise the fill is
    // GroupColor and the group font keeps its colour.
    const TColor fill = themed ? GetXPThemeColor(xptcListGroupFill) : FGroupColor;
    if (themed)
        canvas->Font()->SetColor(GetXPThemeColor(xptcListGroupFont));
    // A selected header is filled with the canvas brush, which DrawItem set to the highlight
    // colour.
    if (State.Contains(odSelected)) {
        canvas->Font()->SetColor(clHighlightText);
        canvas->FillRect(Rect);
    } else if (FUseGradients && FullColorSupported) {
        // The gradient runs from the group fill into the box's colour, and is used only when
        // gradients are on and full colour is supported.
        PaintGradient(canvas, Rect, gdVerticalEnd, fill, Color(), 1);
    } else {
        canvas->Brush()->SetColor(fill);
        canvas->FillRect(Rect);
    }
}

void TGwCustomListBox::UpdateItemHeight() { SetItemHeight(GetMinFontHeight(Font())); }

// Each item's width is measured with one "x" added as a margin, in the box's font on a screen DC;
// an empty list gives an extent of 0.
void TGwCustomListBox::AdjustHorzExtent() {
    TScreenDC dc(Font());
    int widest = 0;
    for (int i = 0; i < Count(); ++i)
        widest = Max(widest, dc->TextWidth(Items()->Get(i) + "x"));
    SetHorzExtent(widest);
}

void TGwCustomListBox::RepaintFrame() {
    // RDW_FRAME invalidates the non-client area, so WMNCPaint draws the frame again; without a
    // window nothing happens.
    if (HandleAllocated())
        RedrawWindow(Handle(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
}

// The custom frame goes inside a ring in the box's colour over the client edge. The list keeps
// clear of a band for it, as wide as the widest frame style, or it would paint over the frame.
void TGwCustomListBox::WMNCCalcSize(TWMNCCalcSize& Message) {
    // Each side of the client rectangle loses kFrameBand pixels before the inherited handling, so
    // with a band of 2 the list is 4 pixels narrower and 4 shorter.
    if (FFraming.FrameVisible() && Message.CalcSize_Params)
        InflateRect(Message.CalcSize_Params->Rgrc[0], -kFrameBand, -kFrameBand);
    TCustomListBox::WMNCCalcSize(Message);
}

void TGwCustomListBox::WMNCPaint(TWMNCPaint& Message) {
    TCustomListBox::WMNCPaint(Message);
    if (!Message.DC || !FFraming.FrameVisible())
        return;
    // What a narrower frame leaves of the band takes the box's colour.
    DrawBevel(Message.DC, TRect(kFrameRing, kFrameRing, Width() - kFrameRing, Height() - kFrameRing), Color(),
              Color(), kFrameBand);
    // Result 0 marks the message handled when the framing painted the frame.
    if (FFraming.PaintFrame(Message.DC, Width(), Height(), TGwFrameRing::PaintColorRing))
        Message.Result = 0;
}

void TGwCustomListBox::WMSize(TWMSize& Message) {
    TCustomListBox::WMSize(Message);
    // The frame is drawn from the window's size, so a resize repaints it.
    if (FFraming.DrawsFrame())
        RepaintFrame();
}

// ---- hints --------------------------------------------------------------------------------------

void TGwCustomListBox::DoHint(int X, int Y) {
    // ItemAtPos with true gives -1 below the last item. The hint appears only over an item whose
    // text is wider than the client width less 2 pixels, while the application is active and the
    // box is not being designed; otherwise any hint is released.
    const int index = ItemAtPos(TPoint(X, Y), true);
    std::string text = ItemCaption(index);
    int width = 0;
    {
        TScreenDC dc(Font());
        width = dc->TextWidth(text);
    }
    if (ComponentState().Contains(csDesigning) || index < 0 || width + 2 <= ClientWidth() ||
        !Application->Active()) {
        ReleaseHintWindow();
        return;
    }
    if (!FHintWindow) {
        // The box owns the hint window; Notification clears FHintWindow when it is removed.
        FHintWindow = new THintWindow(this);
        FHintWindow->SetColor(Application->HintColor());
    }
    // Each tab becomes eight spaces; the search goes on from the replaced position.
    for (size_t tab = text.find('\t'); tab != std::string::npos; tab = text.find('\t', tab))
        text.replace(tab, 1, "        ");
    FHintWindow->SetFont(Font());
    TRect r = FHintWindow->CalcHintRect(Screen->Width(), text, nullptr);
    // The hint is laid over the item: dy centres it on the row height, and the -1 and -2 offsets
    // shift it left and up.
    const int dy = (ItemHeight() - r.Height()) / 2;
    const TRect item = ItemRect(index);
    const TPoint origin = ClientToScreen(TPoint(item.Left, item.Top));
    OffsetRect(r, origin.x - 1, origin.y + dy - 2);
    // A hint already shown at the same place is not activated again on each mouse move.
    if (FHintWindow->HandleAllocated() && IsWindowVisible(FHintWindow->Handle()) &&
        FHintWindow->Left() == r.Left && FHintWindow->Top() == r.Top)
        return;
    FHintWindow->ActivateHint(r, text);
}

void TGwCustomListBox::ReleaseHintWindow() {
    if (FHintWindow)
        FHintWindow->ReleaseHandle();
}

// ---- messages -----------------------------------------------------------------------------------

void TGwCustomListBox::Dispatch(TMessage& Message) {
    // A click ends the typed search; a mouse move shows the hint for the item under the cursor
    // after the inherited handling.
    switch (Message.Msg) {
    case WM_LBUTTONDOWN:
        FSearchText.clear();
        TCustomListBox::Dispatch(Message);
        return;
    case WM_MOUSEMOVE:
        TCustomListBox::Dispatch(Message);
        if (ShowItemHints)
            DoHint(GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam));
        return;
    default: TCustomListBox::Dispatch(Message);
    }
}

void TGwCustomListBox::WndProc(TMessage& Message) {
    // The inherited handling runs first, so the extent is measured over the items as changed.
    // Every add, insert or delete measures all items again.
    TCustomListBox::WndProc(Message);
    switch (Message.Msg) {
    case LB_ADDSTRING:
    case LB_INSERTSTRING:
    case LB_DELETESTRING:
    case LB_RESETCONTENT:
        if (FHorzScrollBar)
            AdjustHorzExtent();
        break;
    default: break;
    }
}

void TGwCustomListBox::CMColorChanged(TMessage& Message) {
    // The framing takes the new colour after the inherited handling.
    TCustomListBox::CMColorChanged(Message);
    FFraming.ColorChanged();
}

void TGwCustomListBox::CMParentColorChanged(TMessage& Message) {
    TCustomListBox::CMParentColorChanged(Message);
    if (FFraming.FrameVisible())
        RepaintFrame();
}

void TGwCustomListBox::CMEnabledChanged(TMessage& Message) {
    TCustomListBox::CMEnabledChanged(Message);
    // Enabling or disabling changes the framing's colours.
    UpdateColors();
}

void TGwCustomListBox::CMFontChanged(TMessage& Message) {
    // The extent and the fixed item height follow the new font.
    TCustomListBox::CMFontChanged(Message);
    if (FHorzScrollBar)
        AdjustHorzExtent();
    if (FShowGroups)
        UpdateItemHeight();
}

void TGwCustomListBox::CMEnter(TMessage& Message) {
    // FFocused is set before UpdateFrame, so FramingFocused already answers true during the
    // update.
    FFocused = true;
    UpdateFrame(false, true);
    TCustomListBox::CMEnter(Message);
}

void TGwCustomListBox::CMExit(TMessage& Message) {
    TCustomListBox::CMExit(Message);
    // On exit the flag drops only after the inherited handling.
    FFocused = false;
    UpdateFrame(false, false);
}

void TGwCustomListBox::CMMouseEnter(TMessage& Message) {
    TCustomListBox::CMMouseEnter(Message);
    if (OnMouseEnter)
        OnMouseEnter(this);
    UpdateFrame(true, true);
    // The hint for the item under the cursor shows at once, without waiting for a mouse move.
    if (ShowItemHints) {
        TPoint p;
        GetCursorPos(&p);
        p = ScreenToClient(p);
        DoHint(p.x, p.y);
    }
}

void TGwCustomListBox::CMMouseLeave(TMessage& Message) {
    TCustomListBox::CMMouseLeave(Message);
    if (OnMouseLeave)
        OnMouseLeave(this);
    UpdateFrame(true, false);
    ReleaseHintWindow();
}

void TGwCustomListBox::CreateWnd() {
    TCustomListBox::CreateWnd();
    // A new window starts without an extent, so the stored FHorzExtent is sent again.
    Perform(LB_SETHORIZONTALEXTENT, WPARAM(FHorzExtent));
}

void TGwCustomListBox::Loaded() {
    TCustomListBox::Loaded();
    // After loading from the form, the extent, colours and frame are brought up to the loaded
    // properties.
    if (FHorzScrollBar)
        AdjustHorzExtent();
    UpdateColors();
    UpdateFrame(false, false);
}

void TGwCustomListBox::Resize() {
    TCustomListBox::Resize();
    // With gradients on, a resize repaints the rows.
    if (FUseGradients)
        Invalidate();
}

void TGwCustomListBox::Notification(TComponent* AComponent, TOperation Operation) {
    TCustomListBox::Notification(AComponent, Operation);
    if (Operation == opRemove) {
        // The framing drops a controller being removed; a removed hint window is forgotten so it
        // is not used again.
        FFraming.ControllerRemoved(AComponent);
        if (AComponent == FHintWindow)
            FHintWindow = nullptr;
    }
}

// ---- properties ---------------------------------------------------------------------------------

void TGwCustomListBox::SetFrameHotTrack(bool Value) {
    if (Value == FFraming.FrameHotTrack())
        return;
    FFraming.SetFrameHotTrack(Value);
    Invalidate();
}

void TGwCustomListBox::SetFrameVisible(bool Value) {
    // Showing the frame turns Ctl3D on, since the frame goes over the client edge.
    if (Value && Value != FFraming.FrameVisible())
        SetCtl3D(true);
    FFraming.SetFrameVisible(Value);
}

// The list shows its own bar when the extent is wider than the box.
void TGwCustomListBox::SetHorzExtent(int Value) {
    // The extent is clamped to 0..65535: 70000 becomes 65535 and -5 becomes 0. An unchanged value
    // sends nothing.
    Value = Value < 0 ? 0 : Min(Value, 0xFFFF);
    if (Value == FHorzExtent)
        return;
    FHorzExtent = Value;
    Perform(LB_SETHORIZONTALEXTENT, WPARAM(Value));
}

void TGwCustomListBox::SetHorzScrollBar(bool Value) {
    if (Value == FHorzScrollBar)
        return;
    FHorzScrollBar = Value;
    // Turning the bar off sets the extent to 0.
    if (Value)
        AdjustHorzExtent();
    else
        SetHorzExtent(0);
}

// Assigns only a different value and reports whether it changed, so the setters repaint only on a
// change.
template <class T> static bool Store(T& Field, const T& Value) {
    if (Field == Value)
        return false;
    Field = Value;
    return true;
}

void TGwCustomListBox::SetOwnerDrawIndent(int Value) {
    if (Store(FOwnerDrawIndent, Value))
        Invalidate();
}

void TGwCustomListBox::SetGroupPrefix(const std::string& Value) {
    if (Store(FGroupPrefix, Value))
        Invalidate();
}

void TGwCustomListBox::SetGroupColor(TColor Value) {
    if (Store(FGroupColor, Value))
        Invalidate();
}

void TGwCustomListBox::SetUseGradients(bool Value) {
    if (Store(FUseGradients, Value))
        Invalidate();
}

void TGwCustomListBox::SetShowGroups(bool Value) {
    if (!Store(FShowGroups, Value))
        return;
    if (Value) {
        // Groups need owner drawing, so showing them switches to owner-draw fixed and fits the
        // item height to the font; hiding them leaves the style as it is.
        SetStyle(lbOwnerDrawFixed);
        UpdateItemHeight();
    }
    Invalidate();
}
