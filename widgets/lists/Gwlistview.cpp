// The Gw list view: sorting, header painting, last-column fill, hints, menus, wheel and framing.
#include "Gwlistview.h"

#include "Gwscreendc.h"
#include "Gwthemesrv.h"
#include "forms.h"
#include "sysinfo.h"

namespace {

// Column 0 is the caption; column n is SubItems[n - 1]. A column past the item's sub-items gives
// an empty string, so asking for column 3 on an item with two sub-items yields "".
std::string ColumnText(const TListItem* Item, int Column) {
    if (Column == 0)
        return Item->Caption();
    TStrings* s = Item->SubItems();
    return Column - 1 < s->Count() ? s->Get(Column - 1) : std::string();
}

// True only when the state field changed and the state image bits differ, which is how the list
// view records a check box toggle.
bool IsCheckChange(const TNMListView& nm) {
    return (nm.uChanged & LVIF_STATE) && ((nm.uOldState ^ nm.uNewState) & LVIS_STATEIMAGEMASK);
}

} // namespace

// The list view passes the items' lParam values, which here are TListItem pointers, plus the
// column number as extra data. Null items or a negative column compare as equal.
int GwCustomSortProc(LPARAM Item1, LPARAM Item2, LPARAM Column) {
    auto* a = reinterpret_cast<TListItem*>(Item1);
    auto* b = reinterpret_cast<TListItem*>(Item2);
    if (!a || !b || Column < 0)
        return 0;
    std::string s1 = ColumnText(a, int(Column)), s2 = ColumnText(b, int(Column));
    // Case-insensitive comparison, then empty cells are pushed after filled ones. "b" against ""
    // would be positive, but the result becomes -1, so "b" comes first; "" against "a" returns 1.
    int r = CompareText(s1, s2);
    if (r > 0 && s2.empty())
        return -1;
    if (r < 0 && s1.empty())
        return 1;
    return r;
}

int GwCustomSortDescendingProc(LPARAM Item1, LPARAM Item2, LPARAM Column) {
    // Negating the whole result also reverses the empty-cell rule, so in descending order empty
    // cells come first.
    return -GwCustomSortProc(Item1, Item2, Column);
}

static void DrawArrow(TCanvas* Canvas, const TRect& Rect, TColor BackColor, TColor ArrowColor, bool Up) {
    // The arrow is 3/4 of the rectangle's height and twice as wide less one, anchored at the
    // bottom-left. A height of 8 gives h = 6, w = 11 and y = Bottom - 6.
    int h = (Rect.Bottom - Rect.Top) * 3 / 4, w = 2 * h - 1;
    int x = Rect.Left, y = Rect.Bottom - h;
    // clNone leaves the background untouched; any other colour fills the arrow's box first.
    if (BackColor != clNone) {
        Canvas->Brush()->SetColor(BackColor);
        Canvas->FillRect(Bounds(x, y, w, h));
    }
    Canvas->Brush()->SetColor(ArrowColor);
    Canvas->Pen()->SetColor(ArrowColor);
    if (Up)
        Canvas->Polygon({TPoint(x + w / 2, y), TPoint(x, y + h - 1), TPoint(x + w - 1, y + h - 1)});
    else
        Canvas->Polygon({TPoint(x + w / 2, y + h - 1), TPoint(x, y), TPoint(x + w - 1, y)});
    // The brush is reset to BackColor so later fills on this canvas use the background colour.
    Canvas->Brush()->SetColor(BackColor);
}

void DrawUpArrow(TCanvas* Canvas, const TRect& Rect, TColor BackColor, TColor ArrowColor) {
    DrawArrow(Canvas, Rect, BackColor, ArrowColor, true);
}

void DrawDownArrow(TCanvas* Canvas, const TRect& Rect, TColor BackColor, TColor ArrowColor) {
    DrawArrow(Canvas, Rect, BackColor, ArrowColor, false);
}

// ---- life ----------------------------------------------------------------------------------------

TGwCustomListView::TGwCustomListView(TComponent* AOwner) : TGwFramedBase(AOwner) {
    // The header's window procedure is replaced by HeaderWndProc, which forwards to the saved one.
    // The destructor puts it back.
    FHeaderOldProc = Header()->WindowProc;
    Header()->WindowProc = [this](TMessage& m) { HeaderWndProc(m); };
}

TGwCustomListView::~TGwCustomListView() {
    Header()->WindowProc = FHeaderOldProc;
    // Notification clears this pointer if the hint window is removed elsewhere, so it is deleted
    // only while still present.
    if (FHintWindow)
        delete FHintWindow;
}

void TGwCustomListView::CreateWnd() {
    TCustomListView::CreateWnd();
    // Both colours are set once the window exists, so the item text background matches the control
    // colour.
    Perform(LVM_SETTEXTBKCOLOR, 0, LPARAM(ColorToRGB(Color())));
    Perform(LVM_SETBKCOLOR, 0, LPARAM(ColorToRGB(Color())));
}

void TGwCustomListView::Loaded() {
    TCustomListView::Loaded();
    UpdateColors();
    // Colours and the frame are applied after loading, once all properties are known.
    UpdateFrame(false, false);
}

void TGwCustomListView::Notification(TComponent* AComponent, TOperation Operation) {
    TCustomListView::Notification(AComponent, Operation);
    if (Operation == opRemove) {
        // The framing helper and the hint pointer forget any component being removed, so neither
        // is used after it is gone.
        FFraming.ControllerRemoved(AComponent);
        if (AComponent == FHintWindow)
            FHintWindow = nullptr;
    }
}

// ---- sorting -------------------------------------------------------------------------------------

void TGwCustomListView::ColClick(TListColumn* Column) {
    // A first click on a column sorts it ascending and remembers it. A second click on the same
    // column sorts descending and forgets it, so a third click sorts ascending again. Clicking
    // column 2 three times gives ascending, descending, ascending. Without AlphaSortAll no sorting
    // happens, but the base click still runs.
    if (AlphaSortAll && Column) {
        int i = Column->Index();
        if (i != FLastAscendingColumn) {
            SetHeaderSortColumn(i);
            SetHeaderSortDirection(sdAscending);
            CustomSort(GwCustomSortProc, i);
            FLastAscendingColumn = i;
        } else {
            SetHeaderSortDirection(sdDescending);
            CustomSort(GwCustomSortDescendingProc, i);
            FLastAscendingColumn = -1;
        }
    }
    TCustomListView::ColClick(Column);
}

void TGwCustomListView::SortByColumn(int Column, TGwLVSortDirection Direction) {
    if (Column < 0 || Column >= Columns()->Count())
        return;
    // Presets the remembered column so ColClick takes the wanted branch. Naming the column itself
    // leads to descending order; -1 leads to ascending. This only sorts when AlphaSortAll is set.
    FLastAscendingColumn = Direction == sdDescending ? Column : -1;
    ColClick(Columns()->Items(Column));
}

void TGwCustomListView::SetHeaderSortColumn(int Value) {
    if (Value == FSortColumn)
        return;
    // Both the old and the new section are repainted so the arrow moves.
    InvalidateHeaderSection(FSortColumn);
    FSortColumn = Value;
    InvalidateHeaderSection(Value);
}

void TGwCustomListView::SetHeaderSortDirection(TGwLVSortDirection Value) {
    if (Value == FSortDirection)
        return;
    FSortDirection = Value;
    InvalidateHeaderSection(FSortColumn);
}

void TGwCustomListView::InvalidateHeaderSection(int Index) {
    // Out-of-range indexes such as -1 (no sort column or hot section) are ignored, as is a header
    // without a window.
    if (Index < 0 || Index >= Header()->Sections()->Count() || !Header()->HandleAllocated())
        return;
    TRect r;
    // Only the section's own rectangle is repainted, and only when the header reports one.
    if (Header()->Perform(HDM_GETITEMRECT, WPARAM(Index), reinterpret_cast<LPARAM>(&r)))
        InvalidateRect(Header()->Handle(), &r, false);
}

// ---- header --------------------------------------------------------------------------------------

void TGwCustomListView::SetHeaderSortDisplayMode(TGwLVHeaderSortDisplayMode Value) {
    if (GetComCtlVersion() < ComCtlVersionIE3) // owner-drawn sections need 4.70
        Value = hsdmNone;
    // Compared after the version clamp, so on an old control library setting any mode leaves
    // hsdmNone in place.
    if (Value == FSortDisplayMode)
        return;
    FSortDisplayMode = Value;
    SetHeaderODStyle();
    Header()->Invalidate();
}

void TGwCustomListView::SetHeaderDefaultDrawing(bool Value) {
    if (Value == FHeaderDefaultDrawing)
        return;
    FHeaderDefaultDrawing = Value;
    Header()->Invalidate();
}

// Sections come and go with the columns, so the style is checked before each header paint; a
// section is only set when its format differs, since setting repaints the header.
void TGwCustomListView::SetHeaderODStyle() {
    // Setting a section's format repaints the header. Its WM_PAINT calls back here, and this flag
    // stops that nested call.
    if (FSettingODStyle)
        return;
    FSettingODStyle = true;
    // Sections are owner-drawn only in report view with a sort display mode; otherwise the flag is
    // removed.
    bool owner = FSortDisplayMode != hsdmNone && ViewStyle() == vsReport;
    for (int i = 0; i < Header()->Sections()->Count(); ++i) {
        THDItem item;
        item.Mask = HDI_FORMAT;
        Header()->Perform(HDM_GETITEM, WPARAM(i), reinterpret_cast<LPARAM>(&item));
        int fmt = owner ? item.fmt | HDF_OWNERDRAW : item.fmt & ~HDF_OWNERDRAW;
        if (fmt != item.fmt) {
            item.fmt = fmt;
            Header()->Perform(HDM_SETITEM, WPARAM(i), reinterpret_cast<LPARAM>(&item));
        }
    }
    FSettingODStyle = false;
}

void TGwCustomListView::HeaderWndProc(TMessage& Message) {
    switch (Message.Msg) {
    // The style is refreshed before each header paint, so sections added since the last paint also
    // get it.
    case WM_PAINT: SetHeaderODStyle(); break;
    case WM_LBUTTONDOWN: FHeaderPressed = true; break;
    case WM_LBUTTONUP: FHeaderPressed = false; break;
    case WM_MOUSEMOVE: {
        bool divider = false;
        // The hot section follows the mouse, and the previous and the new one are repainted so the
        // hot look moves.
        int hot = Header()->SectionAt(GET_X_LPARAM(Message.LParam), divider);
        if (hot != FHotSection) {
            InvalidateHeaderSection(FHotSection);
            FHotSection = hot;
            InvalidateHeaderSection(hot);
        }
        break;
    }
    case CM_MOUSELEAVE:
        if (ViewStyle() == vsReport) {
            InvalidateHeaderSection(FHotSection);
            FHotSection = -1;
        }
        break;
    // At design time the header lets hit tests pass through to the window beneath it and skips the
    // old procedure.
    case WM_NCHITTEST:
        if (ComponentState().Contains(csDesigning)) {
            Message.Result = HTTRANSPARENT;
            return;
        }
        break;
    default: break;
    }
    // Every other message, including the ones tracked above, still reaches the header's own
    // procedure.
    FHeaderOldProc(Message);
}

void TGwCustomListView::DrawHeader(int Index, TRect Rect) {
    TCanvas* c = FHeaderCanvas;
    c->SetFont(Font());
    c->Font()->SetColor(clBtnText);
    c->Brush()->SetColor(clBtnFace);
    // Without themes the section gets a flat fill and a raised edge, and the content area shrinks
    // by 2 pixels on each side. With themes, DefaultDrawHeader draws the background.
    if (!ThemeServices()->GetThemesEnabled()) {
        c->FillRect(Rect);
        DrawEdge(c, &Rect, EDGE_RAISED, BF_RECT);
        InflateRect(Rect, -2, -2);
    }
    // With FHeaderDefaultDrawing off, only the background set up above is painted.
    if (FHeaderDefaultDrawing)
        DefaultDrawHeader(Index, Rect);
}

void TGwCustomListView::DefaultDrawHeader(int Index, TRect Rect) {
    TCanvas* c = FHeaderCanvas;
    if (ThemeServices()->GetThemesEnabled()) {
        // The pressed look requires the mouse to be down over the hot section; otherwise the hot
        // section is highlighted.
        TThemedHeader state = FHeaderPressed && Index == FHotSection ? thHeaderItemPressed
                              : Index == FHotSection                 ? thHeaderItemHot
                                                                     : thHeaderItemNormal;
        ThemeServices()->DrawElement(c, TThemeServices::GetElementDetails(state), Rect);
    }
    THDItem item;
    item.Mask = HDI_TEXT | HDI_FORMAT;
    Header()->Perform(HDM_GETITEM, WPARAM(Index), reinterpret_cast<LPARAM>(&item));
    TRect text = Rect;
    text.Left += 2;
    // A column image from SmallImages is drawn vertically centred at the left, and the text then
    // starts 4 pixels after it.
    if (Index < Columns()->Count() && SmallImages() && Columns()->Items(Index)->ImageIndex() >= 0) {
        SmallImages()->Draw(c, text.Left, text.Top + (text.Height() - SmallImages()->Height()) / 2,
                            Columns()->Items(Index)->ImageIndex());
        text.Left += SmallImages()->Width() + 4;
    }
    // The header's justification bits select the text alignment; anything other than right or
    // centre is drawn left-aligned.
    unsigned align = (item.fmt & HDF_JUSTIFYMASK) == HDF_RIGHT    ? DT_RIGHT
                     : (item.fmt & HDF_JUSTIFYMASK) == HDF_CENTER ? DT_CENTER
                                                                  : DT_LEFT;
    if (Index == FSortColumn && FSortDisplayMode != hsdmNone) {
        // The sort glyph is half the section height wide and one less high. A 20-pixel section
        // gives a 10 by 9 glyph with its top at 5.
        int gw = Rect.Height() / 2, gh = gw - 1;
        TRect glyph = Bounds(text.Left, Rect.Top + (Rect.Height() - gh) / 2, gw, gh);
        switch (FSortDisplayMode) {
        case hsdmLeftAlign:
            // In narrow sections, 15 pixels or less, the text is not moved past the glyph.
            if (Rect.Width() > 15)
                text.Left = glyph.Right + 5;
            break;
        case hsdmRightOfText: {
            // The glyph follows the text, but never past the room left for it. Text 60 wide in a
            // 50-pixel area with a 10-pixel glyph gives min(60, 35) = 35.
            int w = std::min(c->TextWidth(item.Text), std::max(0, text.Width() - gw - 5));
            OffsetRect(glyph, w + 5, 0);
            text.Right = std::min(text.Right, glyph.Left - 5);
            break;
        }
        default:
            // By default the glyph sits at the right end of the text area, and the text stops 5
            // pixels before it.
            OffsetRect(glyph, text.Right - gw - glyph.Left, 0);
            text.Right = glyph.Left - 5;
            break;
        }
        DrawHeaderSortGlyphs(Index, glyph);
    }
    c->Brush()->SetStyle(bsClear);
    c->DrawText(item.Text, text, align | DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
    c->Brush()->SetStyle(bsSolid);
}

void TGwCustomListView::DrawHeaderSortGlyphs(int Index, const TRect& Rect) {
    // The arrow is drawn only on the sort column, and only when that column is wider than twice
    // the glyph. A 10-pixel glyph needs a column wider than 20.
    if (Index != FSortColumn || Index >= Columns()->Count() ||
        Columns()->Items(Index)->Width() <= 2 * Rect.Width())
        return;
    if (FSortDirection == sdAscending)
        DrawUpArrow(FHeaderCanvas, Rect, clNone, clBtnShadow);
    else
        DrawDownArrow(FHeaderCanvas, Rect, clNone, clBtnShadow);
}

// ---- last column ---------------------------------------------------------------------------------

void TGwCustomListView::SetFillLastColumn(bool Value) {
    if (Value == FFillLastColumn)
        return;
    FFillLastColumn = Value;
    ResizeLastColumn();
}

// Gives the last column the client width not used by the others. With 400 pixels of client area
// and other columns of 150 and 100, the last becomes 150. When the others already fill the width,
// the last is left unchanged; a gap of 1 to 4 pixels still gives it 5.
void TGwCustomListView::ResizeLastColumn() {
    int n = Columns()->Count();
    if (!FFillLastColumn || ViewStyle() != vsReport || ComponentState().Contains(csDestroying) || n == 0)
        return;
    Items()->BeginUpdate();
    int sum = 0;
    for (int i = 0; i < n - 1; ++i)
        sum += Columns()->Items(i)->Width();
    int avail = ClientWidth();
    // With no items the scroll bar width is kept free anyway.
    if (Items()->Count() == 0)
        avail -= GetSystemMetrics(SM_CXVSCROLL);
    if (avail - sum > 0)
        Columns()->Items(n - 1)->SetWidth(std::max(5, avail - sum));
    Items()->EndUpdate();
}

void TGwCustomListView::WMNotify(TMessage& Message) {
    TCustomListView::WMNotify(Message);
    auto* n = reinterpret_cast<THDNotify*>(Message.LParam);
    // Refills after the user finishes dragging a divider or double-clicks one.
    if (n && (n->code == HDN_ENDTRACK || n->code == HDN_DIVIDERDBLCLICK))
        ResizeLastColumn();
}

// ---- check states --------------------------------------------------------------------------------

bool TGwCustomListView::CanCheckStateChange(TListItem* Item, bool ToBeChecked) {
    bool allow = true;
    if (OnCheckStateChanging)
        OnCheckStateChanging(this, Item, ToBeChecked, allow);
    return allow;
}

void TGwCustomListView::CheckStateChange(TListItem* Item) {
    if (OnCheckStateChange)
        OnCheckStateChange(this, Item);
}

void TGwCustomListView::CNNotify(TMessage& Message) {
    auto* hdr = reinterpret_cast<TNMHdr*>(Message.LParam);
    // Only item-change notifications are inspected; the lParam of the item structure is taken as
    // the TListItem.
    bool listNote = hdr && (hdr->code == LVN_ITEMCHANGING || hdr->code == LVN_ITEMCHANGED);
    auto* nm = listNote ? reinterpret_cast<TNMListView*>(Message.LParam) : nullptr;
    auto* item = nm ? reinterpret_cast<TListItem*>(nm->lParam) : nullptr;
    // A check box change that the handler refuses is answered with 1 before the base handling,
    // which stops the list view from applying it. State image 2 is taken to mean "to be checked".
    if (nm && item && hdr->code == LVN_ITEMCHANGING && IsCheckChange(*nm) &&
        !CanCheckStateChange(item, (nm->uNewState & LVIS_STATEIMAGEMASK) == INDEXTOSTATEIMAGEMASK(2))) {
        Message.Result = 1;
        return;
    }
    TCustomListView::CNNotify(Message);
    // The change event fires only after the base handling has run.
    if (nm && item && hdr->code == LVN_ITEMCHANGED && IsCheckChange(*nm))
        CheckStateChange(item);
}

// ---- context menus -------------------------------------------------------------------------------

void TGwCustomListView::ItemContextMenu(TListItem* Item, TPoint& Pos, TPopupMenu*& Menu) {
    // The handler may change the position or replace the menu, including setting it to null so
    // nothing pops up.
    if (OnItemContextMenu)
        OnItemContextMenu(this, Item, Pos, Menu);
}

void TGwCustomListView::DoItemContextMenu(TPoint Pos) {
    TPopupMenu* menu = PopupMenu();
    // The focused item is preferred, then the selected one.
    ItemContextMenu(ItemFocused() ? ItemFocused() : Selected(), Pos, menu);
    // Set even when no menu is shown, so Dispatch swallows the WM_CONTEXTMENU or WM_RBUTTONUP that
    // follows this gesture.
    FMenuShown = true;
    if (!menu)
        return;
    menu->SetPopupComponent(this);
    TPoint p = ClientToScreen(Pos);
    menu->Popup(p.x, p.y);
}

static TPoint Centre(const TRect& R) { return TPoint((R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2); }

void TGwCustomListView::DoPreItemContextMenu(TPoint Pos) {
    // Keyboard requests open the menu at the centre of the focused, or else the selected, item's
    // icon. With neither, the control's own auto-popup menu opens at Pos after WM_CANCELMODE.
    if (TListItem* f = ItemFocused(); f && f->Focused())
        DoItemContextMenu(Centre(f->DisplayRect(drIcon)));
    else if (Selected())
        DoItemContextMenu(Centre(Selected()->DisplayRect(drIcon)));
    else if (PopupMenu() && PopupMenu()->AutoPopup()) {
        Perform(WM_CANCELMODE, 0, 0);
        PopupMenu()->SetPopupComponent(this);
        TPoint p = ClientToScreen(Pos);
        PopupMenu()->Popup(p.x, p.y);
    }
}

void TGwCustomListView::KeyDown(WORD& Key, TShiftState Shift) {
    TCustomListView::KeyDown(Key, Shift);
    // Only the Apps key with no modifiers, or exactly Shift+F10, opens the menu. Key is cleared so
    // the base control does not act on it again.
    bool apps = Key == VK_APPS && Shift.Empty();
    bool shiftF10 = Key == VK_F10 && Shift == TShiftState{ssShift};
    if ((apps || shiftF10) && !ComponentState().Contains(csDesigning)) {
        Key = 0;
        DoPreItemContextMenu(TPoint(0, 0));
        FMenuShown = false;
    }
}

// ---- wheel ---------------------------------------------------------------------------------------

int TGwCustomListView::WheelStep() const {
    // Each wheel line scrolls 16 pixels, or 32 in icon view, so three lines give 48 pixels.
    return Mouse->WheelScrollLines() * (ViewStyle() == vsIcon ? 32 : 16);
}

bool TGwCustomListView::DoMouseWheelDown(TShiftState Shift, TPoint MousePos) {
    // The base handler runs first, then the view scrolls by its own step. Returning true marks the
    // wheel message as handled.
    TCustomListView::DoMouseWheelDown(Shift, MousePos);
    Scroll(0, WheelStep());
    return true;
}

bool TGwCustomListView::DoMouseWheelUp(TShiftState Shift, TPoint MousePos) {
    TCustomListView::DoMouseWheelUp(Shift, MousePos);
    Scroll(0, -WheelStep());
    return true;
}

// ---- captions and rows ---------------------------------------------------------------------------

void TGwCustomListView::EditSelectedCaption() {
    if (Selected())
        Selected()->EditCaption();
}

void TGwCustomListView::EditItemCaption(TListItem* Item) {
    if (Item)
        Item->EditCaption();
}

void TGwCustomListView::SetTopIndex(int Index) {
    // Ignored for an index out of range or when there is no top item.
    if (Index < 0 || Index >= Items()->Count() || !TopItem())
        return;
    // Scrolls by the pixel distance between the target row and the current top row. Tops at 340
    // and 100 give Scroll(0, 240).
    Scroll(0, Items()->Item(Index)->DisplayRect(drBounds).Top - TopItem()->DisplayRect(drBounds).Top);
}

// ---- hints ---------------------------------------------------------------------------------------

void TGwCustomListView::DoHint(int X, int Y) {
    TListItem* item = GetItemAt(X, Y);
    std::string text = item ? item->Caption() : std::string();
    TRect label = item ? item->DisplayRect(drLabel) : TRect();
    int width = 0;
    if (item) {
        TScreenDC dc(Font());
        width = dc->TextWidth(text);
    }
    // A hint appears only when the caption is wider than its label less 4 pixels: a 120-pixel
    // caption in a 110-pixel label shows one. It also needs ShowItemHints and an active
    // application, and it is never shown at design time.
    if (!ShowItemHints || ComponentState().Contains(csDesigning) || !item || width + 4 <= label.Width() ||
        !Application->Active()) {
        ReleaseHintWindow();
        return;
    }
    if (!FHintWindow) {
        FHintWindow = new THintWindow(this);
        FHintWindow->SetColor(Application->HintColor());
    }
    FHintWindow->SetFont(Font());
    TRect r = FHintWindow->CalcHintRect(Screen->Width(), text, nullptr);
    TPoint origin = ClientToScreen(TPoint(label.Left, label.Top));
    // The hint is laid over the label, one pixel to the left and centred vertically on it.
    OffsetRect(r, origin.x - 1, origin.y + (label.Height() - r.Height()) / 2);
    // An already visible hint at the same place is left alone rather than shown again.
    if (FHintWindow->HandleAllocated() && IsWindowVisible(FHintWindow->Handle()) &&
        FHintWindow->Left() == r.Left && FHintWindow->Top() == r.Top)
        return;
    FHintWindow->ActivateHint(r, text);
}

void TGwCustomListView::ReleaseHintWindow() {
    if (FHintWindow)
        FHintWindow->ReleaseHandle();
}

// ---- framing -------------------------------------------------------------------------------------

void TGwCustomListView::RepaintFrame() {
    if (HandleAllocated())
        RedrawWindow(Handle(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
}

void TGwCustomListView::SetFrameHotTrack(bool Value) {
    if (Value == FFraming.FrameHotTrack())
        return;
    FFraming.SetFrameHotTrack(Value);
    Invalidate();
}

void TGwCustomListView::SetFrameVisible(bool Value) {
    if (Value && Value != FFraming.FrameVisible())
        SetCtl3D(true);
    FFraming.SetFrameVisible(Value);
}

void TGwCustomListView::WMNCPaint(TWMNCPaint& Message) {
    TCustomListView::WMNCPaint(Message);
    if (Message.DC && FFraming.PaintFrame(Message.DC, Width(), Height(), TGwFrameRing::NoColorRing))
        Message.Result = 0;
}

void TGwCustomListView::WMSize(TWMSize& Message) {
    TCustomListView::WMSize(Message);
    ResizeLastColumn();
    if (FFraming.DrawsFrame())
        RepaintFrame();
}

// ---- messages ------------------------------------------------------------------------------------

void TGwCustomListView::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case WM_DRAWITEM: {
        auto* d = reinterpret_cast<TDrawItemStruct*>(Message.LParam);
        // Only header sections are drawn here; owner-draw messages for anything else go to the
        // base handler.
        if (!d || d->CtlType != ODT_HEADER) {
            TCustomListView::Dispatch(Message);
            return;
        }
        int saved = d->hDC->SaveDC();
        // FHeaderCanvas is set only while the section is drawn, so the header drawing methods use
        // this device context.
        FHeaderCanvas = d->hDC;
        DrawHeader(int(d->itemID), d->rcItem);
        FHeaderCanvas = nullptr;
        d->hDC->RestoreDC(saved);
        Message.Result = 1;
        return;
    }
    case WM_CONTEXTMENU: {
        // A keyboard request carries the coordinates -1, -1 instead of a point.
        bool keyboard = DWORD(Message.LParam) == 0xFFFFFFFF; // the keyboard sends no point
        // A menu already shown for this gesture, by KeyDown or DoItemContextMenu, absorbs the one
        // message that follows.
        if (FMenuShown) {
            FMenuShown = false;
            Message.Result = 1;
            return;
        }
        // Item menus are used at run time when an item is both selected and focused; otherwise the
        // base handling shows the default menu.
        if (!ComponentState().Contains(csDesigning) && Selected() && ItemFocused()) {
            if (keyboard)
                DoPreItemContextMenu(TPoint(0, 0));
            else
                DoItemContextMenu(
                    ScreenToClient(TPoint(GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam))));
            FMenuShown = false;
            Message.Result = 1;
            return;
        }
        TCustomListView::Dispatch(Message);
        return;
    }
    case WM_RBUTTONUP:
        // The right-button release after an item menu is swallowed once, so it does not open a
        // second menu.
        if (FMenuShown) {
            FMenuShown = false;
            return;
        }
        TCustomListView::Dispatch(Message);
        return;
    case WM_MOUSEMOVE:
        TCustomListView::Dispatch(Message);
        // The hint is updated after the base handling on every mouse move.
        DoHint(GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam));
        return;
    case CM_COLORCHANGED:
        TCustomListView::Dispatch(Message);
        FFraming.ColorChanged();
        if (HandleAllocated()) {
            // The list view keeps its own background colours, so they are updated to match the new
            // control colour.
            Perform(LVM_SETTEXTBKCOLOR, 0, LPARAM(ColorToRGB(Color())));
            Perform(LVM_SETBKCOLOR, 0, LPARAM(ColorToRGB(Color())));
        }
        return;
    case CM_PARENTCOLORCHANGED:
        TCustomListView::Dispatch(Message);
        if (FFraming.FrameVisible())
            RepaintFrame();
        return;
    case CM_ENABLEDCHANGED:
        TCustomListView::Dispatch(Message);
        UpdateColors();
        return;
    case CM_ENTER:
        // Focus is recorded before the base handling so the frame is redrawn in its focused look
        // first; on exit the base handling runs first.
        FFocused = true;
        UpdateFrame(false, true);
        TCustomListView::Dispatch(Message);
        return;
    case CM_EXIT:
        TCustomListView::Dispatch(Message);
        FFocused = false;
        UpdateFrame(false, false);
        return;
    case CM_MOUSEENTER:
        TCustomListView::Dispatch(Message);
        if (OnMouseEnter)
            OnMouseEnter(this);
        UpdateFrame(true, true);
        return;
    case CM_MOUSELEAVE:
        TCustomListView::Dispatch(Message);
        if (OnMouseLeave)
            OnMouseLeave(this);
        UpdateFrame(true, false);
        // Leaving the control also hides any item hint.
        ReleaseHintWindow();
        return;
    default: TCustomListView::Dispatch(Message);
    }
}
