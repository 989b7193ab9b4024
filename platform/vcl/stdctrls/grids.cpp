// TCustomGrid: geometry, the current cell and the selection, keys, mouse (selecting, sizing and
// moving), scrolling through the window scroll-bar protocol (WM_HSCROLL / WM_VSCROLL) and the
// in-place editor's life cycle. Painting is in gridpaint.cpp.
#include "grids.h"

#include "winapi.h"

// Starts with five columns 64 pixels wide and five rows 24 pixels high, and a 320 by 120 client.
// These come straight from the vector initialisers, not from FDefaultColWidth or
// FDefaultRowHeight.
TCustomGrid::TCustomGrid(TComponent* AOwner) : TCustomControl(AOwner), FColWidths(5, 64), FRowHeights(5, 24) {
    FControlStyle = TControlStyle{csCaptureMouse, csOpaque, csDoubleClicks, csClickEvents, csAcceptsControls};
    SetBounds(Left(), Top(), 320, 120);
    SetColor(clWindow);
    SetParentColor(false);
    SetTabStop(true);
}

TCustomGrid::~TCustomGrid() = default;

// The scroll bars and the border are window style bits. They only take effect when the window is
// created, which is why SetScrollBars and SetBorderStyle recreate the window instead of just
// repainting.
void TCustomGrid::CreateParams(TCreateParams& Params) {
    TCustomControl::CreateParams(Params);
    if (FScrollBars == ssVertical || FScrollBars == ssBoth)
        Params.Style |= WS_VSCROLL;
    if (FScrollBars == ssHorizontal || FScrollBars == ssBoth)
        Params.Style |= WS_HSCROLL;
    if (FBorderStyle == bsSingle)
        Params.Style |= WS_BORDER;
}

// UpdateScrollRange does nothing until a handle exists. Calling it here makes the bars match the
// geometry as soon as the window appears.
void TCustomGrid::CreateWnd() {
    TCustomControl::CreateWnd();
    UpdateScrollRange();
}

// Common tail of every geometry change, in this order: the scroll bar range and position, then the
// in-place editor's position over its cell, then a full repaint.
void TCustomGrid::Changed() {
    UpdateScrollRange();
    UpdateEditorBounds();
    Invalidate();
}

// ---- size and geometry ----------------------------------------------------------------------------

void TCustomGrid::SetColCount(int v) {
    // At least one column always remains. The fixed count is capped at v - 1, so one scrollable
    // column is left unless v is 1 (then none are fixed). New columns get FDefaultColWidth;
    // existing widths are kept.
    v = std::max(v, 1);
    if (v == ColCount())
        return;
    int oldCols = ColCount();
    FColWidths.resize(size_t(v), FDefaultColWidth);
    FFixedCols = std::min(FFixedCols, v - 1);
    // SizeChanged gets the counts from before the change. It runs after the widths are resized but
    // before the current cell, anchor and top-left are pulled back into range.
    SizeChanged(oldCols, RowCount());
    // Shrinking moves the current cell onto the last column that remains. For example, going from
    // 10 to 3 columns with 1 fixed turns column 7 into column 2.
    FCurrent.X = std::clamp(FCurrent.X, FFixedCols, v - 1);
    FAnchor.X = std::clamp(FAnchor.X, FFixedCols, v - 1);
    // MaxLeftCol reads the resized widths, so the top-left clamp has to come after the resize.
    FTopLeft.X = std::clamp(FTopLeft.X, FFixedCols, std::max(FFixedCols, MaxLeftCol()));
    Changed();
}

void TCustomGrid::SetRowCount(int v) {
    v = std::max(v, 1);
    if (v == RowCount())
        return;
    int oldRows = RowCount();
    FRowHeights.resize(size_t(v), FDefaultRowHeight);
    FFixedRows = std::min(FFixedRows, v - 1);
    SizeChanged(ColCount(), oldRows);
    FCurrent.Y = std::clamp(FCurrent.Y, FFixedRows, v - 1);
    FAnchor.Y = std::clamp(FAnchor.Y, FFixedRows, v - 1);
    FTopLeft.Y = std::clamp(FTopLeft.Y, FFixedRows, std::max(FFixedRows, MaxTopRow()));
    Changed();
}

// Valid values are 0 to ColCount() - 1; anything else throws. At least one non-fixed column must
// stay.
void TCustomGrid::SetFixedCols(int v) {
    if (v < 0 || v >= ColCount())
        throw EInvalidOperation("Fixed column count must be less than column count");
    if (v == FFixedCols)
        return;
    FFixedCols = v;
    StartAfterFixed(FTopLeft.X, FCurrent.X, FAnchor.X, v);
}

void TCustomGrid::SetFixedRows(int v) {
    if (v < 0 || v >= RowCount())
        throw EInvalidOperation("Fixed row count must be less than row count");
    if (v == FFixedRows)
        return;
    FFixedRows = v;
    StartAfterFixed(FTopLeft.Y, FCurrent.Y, FAnchor.Y, v);
}

// A new fixed count starts the view and the current cell at the first scrollable line: kept where
// they were, cells that were fixed before would stay scrolled away above them.
void TCustomGrid::StartAfterFixed(int& TopLeft, int& Current, int& Anchor, int First) {
    if (Current != First)
        HideEditor();
    TopLeft = Current = Anchor = First;
    Changed();
}

// Overwrites every existing width, not only the ones new columns will get.
void TCustomGrid::SetDefaultColWidth(int v) {
    FDefaultColWidth = v;
    std::fill(FColWidths.begin(), FColWidths.end(), v);
    ColWidthsChanged();
    Changed();
}

void TCustomGrid::SetDefaultRowHeight(int v) {
    FDefaultRowHeight = v;
    std::fill(FRowHeights.begin(), FRowHeights.end(), v);
    RowHeightsChanged();
    Changed();
}

// at() throws std::out_of_range for a bad index before anything changes. Values below -1 are
// stored as -1.
void TCustomGrid::SetColWidths(int i, int v) {
    if (FColWidths.at(size_t(i)) == v)
        return;
    FColWidths[size_t(i)] = std::max(v, -1);
    ColWidthsChanged();
    Changed();
}

void TCustomGrid::SetRowHeights(int i, int v) {
    if (FRowHeights.at(size_t(i)) == v)
        return;
    FRowHeights[size_t(i)] = std::max(v, -1);
    RowHeightsChanged();
    Changed();
}

void TCustomGrid::SetGridLineWidth(int v) {
    FGridLineWidth = std::max(v, 0);
    Changed();
}
void TCustomGrid::SetFixedColor(TColor v) {
    FFixedColor = v;
    Invalidate();
}

// Turning off editing closes the editor. Row select pulls the anchor onto the current row, so the
// selection becomes exactly that row. The always-show option opens the editor at once if the grid
// has focus.
void TCustomGrid::SetOptions(TGridOptions v) {
    FOptions = v;
    if (!FOptions.Contains(goEditing))
        HideEditor();
    if (FOptions.Contains(goRowSelect))
        FAnchor.Y = FCurrent.Y;
    if (FOptions.Contains(goAlwaysShowEditor) && FOptions.Contains(goEditing) && Focused())
        ShowEditor();
    Invalidate();
}

// Before a handle exists, the value is only stored, and CreateParams applies it when the window is
// made.
void TCustomGrid::SetScrollBars(TScrollStyle v) {
    FScrollBars = v;
    if (HandleAllocated())
        RecreateWnd();
}

void TCustomGrid::SetBorderStyle(TBorderStyle v) {
    FBorderStyle = v;
    if (HandleAllocated())
        RecreateWnd();
}

// Each fixed column counts together with its grid line. Two fixed columns of 64 with 1-pixel lines
// give 130.
int TCustomGrid::FixedWidth() const {
    int w = 0;
    for (int i = 0; i < FFixedCols; ++i)
        w += FColWidths[size_t(i)] + FGridLineWidth;
    return w;
}

int TCustomGrid::FixedHeight() const {
    int h = 0;
    for (int i = 0; i < FFixedRows; ++i)
        h += FRowHeights[size_t(i)] + FGridLineWidth;
    return h;
}

// Start of cell `index` along one axis in view, or -1: fixed cells first, then the scrolled ones from
// `first`, each followed by a grid line, up to `limit`.
static int AxisStart(int index, int count, int fixedCount, int first, int fixedExtent,
                     const std::vector<int>& sizes, int lineWidth, int limit) {
    // Returns -1 for indexes outside the grid and for scrollable cells scrolled off before the
    // first one in view.
    if (index < 0 || index >= count || (index >= fixedCount && index < first))
        return -1;
    int at = 0, from = 0;
    if (index >= fixedCount) {
        at = fixedExtent;
        from = first;
    }
    // Adds the size and line of each visible cell before `index`. With one fixed column of 64,
    // 1-pixel lines and first = 3, index 5 starts at 65 + 65 + 65 = 195. A cell whose start
    // reaches `limit` is reported as -1.
    for (int i = from; i < index; ++i) {
        at += sizes[size_t(i)] + lineWidth;
        if (at >= limit)
            return -1;
    }
    return at;
}

int TCustomGrid::ColLeft(int ACol) {
    return AxisStart(ACol, ColCount(), FFixedCols, FTopLeft.X, FixedWidth(), FColWidths, FGridLineWidth,
                     ClientWidth());
}

int TCustomGrid::RowTop(int ARow) {
    return AxisStart(ARow, RowCount(), FFixedRows, FTopLeft.Y, FixedHeight(), FRowHeights, FGridLineWidth,
                     ClientHeight());
}

// Returns an empty TRect when the cell is out of view on either axis; UpdateEditorBounds tests for
// exactly this.
TRect TCustomGrid::CellRect(int ACol, int ARow) {
    int x = ColLeft(ACol), y = RowTop(ARow);
    if (x < 0 || y < 0)
        return TRect();
    return Bounds(x, y, FColWidths[size_t(ACol)], FRowHeights[size_t(ARow)]);
}

// Cell under `pos` along one axis, or -1: fixed cells first, then the scrolled ones from `first`.
static int AxisAt(int pos, int count, int fixedCount, int first, const std::vector<int>& sizes, int lineWidth,
                  int limit) {
    if (pos < 0)
        return -1;
    int at = 0;
    // The index jumps from the last fixed cell straight to `first`, skipping scrolled-away cells.
    // The grid line after a cell counts as part of it. With one fixed column of 64, 1-pixel lines
    // and first = 3, x = 70 passes 65 and lands in column 3, which ends at 130.
    for (int i = 0; i < count; ++i) {
        if (i == fixedCount)
            i = first;
        if (i >= count)
            break;
        at += sizes[size_t(i)] + lineWidth;
        if (pos < at)
            return i;
        if (at > limit)
            break;
    }
    return -1;
}

int TCustomGrid::ColAt(int X) {
    return AxisAt(X, ColCount(), FFixedCols, FTopLeft.X, FColWidths, FGridLineWidth, ClientWidth());
}

int TCustomGrid::RowAt(int Y) {
    return AxisAt(Y, RowCount(), FFixedRows, FTopLeft.Y, FRowHeights, FGridLineWidth, ClientHeight());
}

void TCustomGrid::MouseToCell(int X, int Y, int& ACol, int& ARow) {
    TGridCoord c = MouseCoord(X, Y);
    ACol = c.X;
    ARow = c.Y;
}

// If either axis misses, both coordinates become -1, so callers such as MouseDown only need to
// test X.
TGridCoord TCustomGrid::MouseCoord(int X, int Y) {
    TGridCoord c{ColAt(X), RowAt(Y)};
    if (c.X < 0 || c.Y < 0)
        c = {-1, -1};
    return c;
}

// Counts only scrollable columns that fit completely from the left column in view. With a client
// 300 wide, a fixed width of 65 and columns of 64 plus a 1-pixel line, the room of 235 fits three
// columns. The result is at least 1, so paging and ScrollIntoView always move by something.
int TCustomGrid::VisibleColCount() {
    int room = ClientWidth() - FixedWidth(), n = 0;
    for (int i = FTopLeft.X; i < ColCount(); ++i) {
        room -= FColWidths[size_t(i)] + FGridLineWidth;
        if (room < 0)
            break;
        ++n;
    }
    return std::max(n, 1);
}

int TCustomGrid::VisibleRowCount() {
    int room = ClientHeight() - FixedHeight(), n = 0;
    for (int i = FTopLeft.Y; i < RowCount(); ++i) {
        room -= FRowHeights[size_t(i)] + FGridLineWidth;
        if (room < 0)
            break;
        ++n;
    }
    return std::max(n, 1);
}

// The last top row that still fills the view (rows below it fit exactly).
int TCustomGrid::MaxTopRow() {
    int room = ClientHeight() - FixedHeight();
    int r = RowCount() - 1;
    for (room -= FRowHeights[size_t(r)] + FGridLineWidth; r > FFixedRows; --r) {
        room -= FRowHeights[size_t(r - 1)] + FGridLineWidth;
        if (room < 0)
            break;
    }
    return std::max(r, FFixedRows);
}

int TCustomGrid::MaxLeftCol() {
    int room = ClientWidth() - FixedWidth();
    int c = ColCount() - 1;
    for (room -= FColWidths[size_t(c)] + FGridLineWidth; c > FFixedCols; --c) {
        room -= FColWidths[size_t(c - 1)] + FGridLineWidth;
        if (room < 0)
            break;
    }
    return std::max(c, FFixedCols);
}

// Hits the right edge of a visible column, not counting its grid line, within 2 pixels either
// side. With widths of 64 and 1-pixel lines, x from 62 to 66 picks column 0, and the next edge is
// at 129. The scan stops once it is past X.
int TCustomGrid::SizingCol(int X) const {
    int x = 0;
    for (int i = 0; i < ColCount(); ++i) {
        if (i == FFixedCols)
            i = FTopLeft.X;
        if (i >= ColCount())
            break;
        x += FColWidths[size_t(i)];
        if (std::abs(X - x) <= 2)
            return i;
        x += FGridLineWidth;
        if (x > X + 3)
            break;
    }
    return -1;
}

int TCustomGrid::SizingRow(int Y) const {
    int y = 0;
    for (int i = 0; i < RowCount(); ++i) {
        if (i == FFixedRows)
            i = FTopLeft.Y;
        if (i >= RowCount())
            break;
        y += FRowHeights[size_t(i)];
        if (std::abs(Y - y) <= 2)
            return i;
        y += FGridLineWidth;
        if (y > Y + 3)
            break;
    }
    return -1;
}

// ---- current cell, selection, scrolling -----------------------------------------------------------

TGridRect TCustomGrid::Selection() const {
    // Normalised, so the anchor may be on either side of the current cell. Under row select the
    // range always spans every scrollable column.
    TGridRect r(std::min(FAnchor.X, FCurrent.X), std::min(FAnchor.Y, FCurrent.Y),
                std::max(FAnchor.X, FCurrent.X), std::max(FAnchor.Y, FCurrent.Y));
    if (FOptions.Contains(goRowSelect)) {
        r.Left = FFixedCols;
        r.Right = ColCount() - 1;
    }
    return r;
}

void TCustomGrid::SetSelection(const TGridRect& v) {
    // Left/Top becomes the anchor and Right/Bottom the current cell, both forced into the
    // scrollable cells. It does not consult OnSelectCell and does not close the editor.
    FAnchor = {std::clamp(v.Left, FFixedCols, ColCount() - 1), std::clamp(v.Top, FFixedRows, RowCount() - 1)};
    FCurrent = {std::clamp(v.Right, FFixedCols, ColCount() - 1),
                std::clamp(v.Bottom, FFixedRows, RowCount() - 1)};
    ScrollIntoView(FCurrent);
    UpdateEditorBounds();
    Invalidate();
}

// Moves are allowed by default; an OnSelectCell handler vetoes one by clearing `can`.
bool TCustomGrid::SelectCell(int ACol, int ARow) {
    bool can = true;
    if (OnSelectCell)
        OnSelectCell(this, ACol, ARow, can);
    return can;
}

// Both setters collapse the selection onto the new cell, because MoveAnchor is true.
void TCustomGrid::SetCol(int v) { FocusCell(v, FCurrent.Y, true); }
void TCustomGrid::SetRow(int v) { FocusCell(FCurrent.X, v, true); }

void TCustomGrid::FocusCell(int ACol, int ARow, bool MoveAnchor) {
    MoveCurrent({ACol, ARow}, MoveAnchor, true);
}

void TCustomGrid::MoveCurrent(TGridCoord to, bool MoveAnchor, bool Ask) {
    // Targets outside the scrollable cells, fixed ones included, are dropped silently.
    // OnSelectCell is asked only when the cell really changes.
    if (to.X < FFixedCols || to.X >= ColCount() || to.Y < FFixedRows || to.Y >= RowCount())
        return;
    if (Ask && !(to == FCurrent) && !SelectCell(to.X, to.Y))
        return;
    TControlGuard self(this);
    if (!self.Alive())
        return;
    // The editor closes only on a real move, so focusing the cell that is already current keeps an
    // open editor and its text.
    bool moved = !(to == FCurrent);
    if (moved)
        HideEditor();
    FCurrent = to;
    // The anchor stays put only when the caller asks for that and range selection is on. Otherwise
    // the selection collapses to the new cell.
    if (MoveAnchor || !FOptions.Contains(goRangeSelect))
        FAnchor = FCurrent;
    if (FOptions.Contains(goRowSelect))
        FAnchor.Y = FCurrent.Y;
    ScrollIntoView(FCurrent);
    Invalidate();
    if (moved && FOptions.Contains(goAlwaysShowEditor) && Focused())
        ShowEditor();
}

// A cell above or left of the view becomes its first line. A cell below the last fully visible
// line gets the lowest top that still shows it. In the 95-pixel example with rows of 25, row 4
// gives a top of 2. A line taller than the whole room becomes the top itself.
void TCustomGrid::ScrollIntoView(TGridCoord c) {
    int left = FTopLeft.X, top = FTopLeft.Y;
    if (c.Y < top)
        top = c.Y;
    else if (c.Y >= top + VisibleRowCount()) {
        // The lowest top that still shows the row.
        int room = ClientHeight() - FixedHeight();
        top = c.Y;
        for (int r = c.Y; r >= FFixedRows; --r) {
            room -= FRowHeights[size_t(r)] + FGridLineWidth;
            if (room < 0)
                break;
            top = r;
        }
    }
    if (c.X < left)
        left = c.X;
    else if (c.X >= left + VisibleColCount()) {
        int room = ClientWidth() - FixedWidth();
        left = c.X;
        for (int k = c.X; k >= FFixedCols; --k) {
            room -= FColWidths[size_t(k)] + FGridLineWidth;
            if (room < 0)
                break;
            left = k;
        }
    }
    MoveTopLeft(left, top);
}

// The clamp only keeps the top-left inside the scrollable lines, not at or below
// MaxTopRow/MaxLeftCol; SetTopRow and SetLeftCol apply that cap themselves. TopLeftChanged fires
// last, so its handler sees the final bars, editor position and state.
void TCustomGrid::MoveTopLeft(int ACol, int ARow) {
    ACol = std::clamp(ACol, FFixedCols, std::max(FFixedCols, ColCount() - 1));
    ARow = std::clamp(ARow, FFixedRows, std::max(FFixedRows, RowCount() - 1));
    if (ACol == FTopLeft.X && ARow == FTopLeft.Y)
        return;
    FTopLeft = {ACol, ARow};
    UpdateScrollRange();
    UpdateEditorBounds();
    Invalidate();
    TopLeftChanged();
}

void TCustomGrid::TopLeftChanged() {
    if (OnTopLeftChanged)
        OnTopLeftChanged(this);
}

// Scrolling stops where the last line sits at the bottom of the view.
void TCustomGrid::SetTopRow(int v) { MoveTopLeft(FTopLeft.X, std::min(v, MaxTopRow())); }
void TCustomGrid::SetLeftCol(int v) { MoveTopLeft(std::min(v, MaxLeftCol()), FTopLeft.Y); }

// The window scroll bars count scrollable rows and columns: the page is what is in view, so a bar
// whose cells all fit hides itself.
void TCustomGrid::UpdateScrollRange() {
    if (!HandleAllocated())
        return;
    auto set = [this](int bar, int first, int maxTop, int top, int page) {
        TScrollInfo si;
        si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
        si.nMin = 0;
        si.nMax = maxTop - first + page - 1;
        si.nPage = UINT(page);
        si.nPos = top - first;
        SetScrollInfo(Handle(), bar, &si, true);
    };
    if (FScrollBars == ssVertical || FScrollBars == ssBoth)
        set(SB_VERT, FFixedRows, MaxTopRow(), FTopLeft.Y, VisibleRowCount());
    if (FScrollBars == ssHorizontal || FScrollBars == ssBoth)
        set(SB_HORZ, FFixedCols, MaxLeftCol(), FTopLeft.X, VisibleColCount());
}

// Every move is relative to the first scrollable line and is finally clamped between it and the
// largest top-left. From a top of 1 with a page of 3 and a last of 2, page down gives 4, clamped
// to 2. Codes not listed here, such as SB_ENDSCROLL, leave the view alone.
void TCustomGrid::Scroll(int Bar, int Code, int Pos) {
    bool vert = Bar == SB_VERT;
    int cur = vert ? FTopLeft.Y : FTopLeft.X;
    int first = vert ? FFixedRows : FFixedCols;
    int last = vert ? MaxTopRow() : MaxLeftCol();
    int page = vert ? VisibleRowCount() : VisibleColCount();
    int to = cur;
    switch (Code) {
    case SB_LINEUP: to = cur - 1; break;
    case SB_LINEDOWN: to = cur + 1; break;
    case SB_PAGEUP: to = cur - page; break;
    case SB_PAGEDOWN: to = cur + page; break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: {
        // Without goThumbTracking, dragging the thumb only moves the view when it is released.
        if (Code == SB_THUMBTRACK && !FOptions.Contains(goThumbTracking))
            return;
        // The 16 bits of the message hold the place only up to 65,535 rows: the bar knows it whole.
        TScrollInfo si;
        si.fMask = SIF_TRACKPOS;
        if (HandleAllocated() && GetScrollInfo(Handle(), Bar, &si) && Code == SB_THUMBTRACK)
            Pos = si.nTrackPos;
        to = first + Pos;
        break;
    }
    case SB_TOP: to = first; break;
    case SB_BOTTOM: to = last; break;
    default: return;
    }
    to = std::clamp(to, first, last);
    if (vert)
        MoveTopLeft(FTopLeft.X, to);
    else
        MoveTopLeft(to, FTopLeft.Y);
}

// A new client size changes how many lines fit and the largest top-left, so the bars are rebuilt.
void TCustomGrid::WMSize(TWMSize& Message) {
    TCustomControl::WMSize(Message);
    UpdateScrollRange();
}

void TCustomGrid::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case WM_VSCROLL:
    case WM_HSCROLL:
        // The low word of wParam is the scroll code. The high word is the thumb position, read as
        // a signed 16-bit value.
        Scroll(Message.Msg == WM_VSCROLL ? SB_VERT : SB_HORZ, int(Message.WParamLo()),
               short(Message.WParamHi()));
        return;
    case WM_GETDLGCODE:
        // Asks the dialog manager to leave arrow keys to the grid, and Tab and characters only
        // when tabbing or editing is on. Otherwise Tab moves focus to the next control.
        Message.Result = DLGC_WANTARROWS | (FOptions.Contains(goTabs) ? DLGC_WANTTAB : 0) |
                         (FOptions.Contains(goEditing) ? DLGC_WANTCHARS : 0);
        return;
    default: TCustomControl::Dispatch(Message);
    }
}

// A whole repaint costs one page of cells; finer regions are not worth their bookkeeping here.
void TCustomGrid::InvalidateCell(int, int) { Invalidate(); }
void TCustomGrid::InvalidateRow(int) { Invalidate(); }
void TCustomGrid::InvalidateCol(int) { Invalidate(); }

// ---- moving columns and rows --------------------------------------------------------------------

void TCustomGrid::MoveColumn(int FromIndex, int ToIndex) {
    if (FromIndex == ToIndex)
        return;
    int w = FColWidths.at(size_t(FromIndex));
    FColWidths.erase(FColWidths.begin() + FromIndex);
    FColWidths.insert(FColWidths.begin() + ToIndex, w);
    ColumnMoved(FromIndex, ToIndex);
    Changed();
}

void TCustomGrid::MoveRow(int FromIndex, int ToIndex) {
    if (FromIndex == ToIndex)
        return;
    int h = FRowHeights.at(size_t(FromIndex));
    FRowHeights.erase(FRowHeights.begin() + FromIndex);
    FRowHeights.insert(FRowHeights.begin() + ToIndex, h);
    RowMoved(FromIndex, ToIndex);
    Changed();
}

void TCustomGrid::ColumnMoved(int FromIndex, int ToIndex) {
    if (OnColumnMoved)
        OnColumnMoved(this, FromIndex, ToIndex);
}

void TCustomGrid::RowMoved(int FromIndex, int ToIndex) {
    if (OnRowMoved)
        OnRowMoved(this, FromIndex, ToIndex);
}

// ---- keyboard -----------------------------------------------------------------------------------

void TCustomGrid::KeyDown(WORD& Key, TShiftState Shift) {
    // The base class runs first, so an OnKeyDown handler can take the key by setting it to 0.
    TCustomControl::KeyDown(Key, Shift);
    if (Key == 0)
        return;
    bool ctrl = Shift.Contains(ssCtrl);
    // Shift extends the selection only when range select is on, and never for Tab, where Shift
    // means going backwards.
    bool extend = Shift.Contains(ssShift) && FOptions.Contains(goRangeSelect) && Key != VK_TAB;
    TGridCoord to = FCurrent;
    const int lastCol = ColCount() - 1, lastRow = RowCount() - 1;
    switch (Key) {
    case VK_UP: to.Y--; break;
    case VK_DOWN: to.Y++; break;
    case VK_LEFT:
        // With whole rows selected, left and right have nothing to move to, and the key is left
        // unhandled.
        if (FOptions.Contains(goRowSelect))
            return;
        to.X--;
        break;
    case VK_RIGHT:
        if (FOptions.Contains(goRowSelect))
            return;
        to.X++;
        break;
    // The current cell moves by the same page as the view. Both are clamped, so near the top the
    // cell may move less than a page.
    case VK_PRIOR: {
        // The page moves with the cell: the same place in the view, a page up.
        int page = VisibleRowCount();
        MoveTopLeft(FTopLeft.X, std::max(FTopLeft.Y - page, FFixedRows));
        to.Y -= page;
        break;
    }
    case VK_NEXT: {
        int page = VisibleRowCount();
        MoveTopLeft(FTopLeft.X, std::min(FTopLeft.Y + page, MaxTopRow()));
        to.Y += page;
        break;
    }
    case VK_HOME:
        if (ctrl)
            to = {FFixedCols, FFixedRows};
        else if (FOptions.Contains(goRowSelect))
            to.Y = FFixedRows;
        else
            to.X = FFixedCols;
        break;
    case VK_END:
        if (ctrl)
            to = {lastCol, lastRow};
        else if (FOptions.Contains(goRowSelect))
            to.Y = lastRow;
        else
            to.X = lastCol;
        break;
    case VK_TAB:
        if (!FOptions.Contains(goTabs) || ctrl)
            return;
        if (Shift.Contains(ssShift)) {
            // Tab wraps from the end of a row to the first scrollable cell of the next row, and
            // after the last row back to the first. In 5 columns with 1 fixed, (4,2) goes to
            // (1,3).
            if (--to.X < FFixedCols) {
                to.X = lastCol;
                if (--to.Y < FFixedRows)
                    to.Y = lastRow;
            }
        } else if (++to.X > lastCol) {
            to.X = FFixedCols;
            if (++to.Y > lastRow)
                to.Y = FFixedRows;
        }
        break;
    case VK_F2:
        if (FOptions.Contains(goEditing))
            SetEditorMode(true);
        Key = 0;
        return;
    // Unlisted keys keep their value, so they stay unhandled.
    default: return;
    }
    // The target is clamped into the scrollable cells, and MoveCurrent may still refuse it. Key is
    // cleared regardless, marking the key as handled.
    to.X = std::clamp(to.X, FFixedCols, lastCol);
    to.Y = std::clamp(to.Y, FFixedRows, lastRow);
    MoveCurrent(to, !extend, true);
    Key = 0;
}

void TCustomGrid::KeyPress(char& Key) {
    TCustomControl::KeyPress(Key);
    // Enter opens and closes the editor, unless the editor is meant to stay shown.
    if (Key == '\r' && !FOptions.Contains(goAlwaysShowEditor) && FOptions.Contains(goEditing)) {
        SetEditorMode(!FEditorMode);
        Key = 0;
        return;
    }
    // A character typed on the grid starts editing the cell with it.
    if (static_cast<unsigned char>(Key) >= 0x20 && FOptions.Contains(goEditing) && !FEditorMode &&
        CanEditShow()) {
        ShowEditor();
        // The editor opened with its text selected: the character replaces it.
        if (FInplaceEdit && FEditorMode) {
            // A masked editor gets the character as WM_CHAR so its mask can accept or reject it. A
            // plain one takes it as the replacement for the selected text.
            if (FInplaceEdit->IsMasked())
                FInplaceEdit->Perform(WM_CHAR, static_cast<unsigned char>(Key), 0);
            else
                FInplaceEdit->SetSelText(std::string(1, Key));
        }
        Key = 0;
    }
}

// ---- mouse --------------------------------------------------------------------------------------

void TCustomGrid::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    // Focus comes first because focusing may run other controls' handlers. The guard's Alive check
    // stops here if the grid did not survive that.
    TControlGuard self(this);
    if (!Focused() && CanFocus())
        SetFocus();
    if (!self.Alive())
        return;
    TCustomControl::MouseDown(Button, Shift, X, Y);
    if (!self.Alive() || Button != mbLeft)
        return;
    bool inFixedRow = Y < FixedHeight(), inFixedCol = X < FixedWidth();
    // Sizing wins over moving in the headers: an edge hit starts sizing, and anything else falls
    // through to the cell under the pointer.
    if (inFixedRow && FOptions.Contains(goColSizing) && (FSizingIndex = SizingCol(X)) >= 0) {
        FGridState = gsColSizing;
        FSizingPos = X;
        FSizingStart = FColWidths[size_t(FSizingIndex)];
        return;
    }
    if (inFixedCol && FOptions.Contains(goRowSizing) && (FSizingIndex = SizingRow(Y)) >= 0) {
        FGridState = gsRowSizing;
        FSizingPos = Y;
        FSizingStart = FRowHeights[size_t(FSizingIndex)];
        return;
    }
    TGridCoord c = MouseCoord(X, Y);
    if (c.X < 0)
        return;
    // Only scrollable columns and rows can be dragged by their header.
    if (inFixedRow && FOptions.Contains(goColMoving) && c.X >= FFixedCols) {
        FGridState = gsColMoving;
        FMoveIndex = c.X;
        return;
    }
    if (inFixedCol && FOptions.Contains(goRowMoving) && c.Y >= FFixedRows) {
        FGridState = gsRowMoving;
        FMoveIndex = c.Y;
        return;
    }
    // Other clicks on fixed cells change nothing.
    if (c.X < FFixedCols || c.Y < FFixedRows)
        return;
    // A single click on the current cell opens the editor. A double click does not, and moves on
    // to the selection code instead.
    if (c == FCurrent && FOptions.Contains(goEditing) && !Shift.Contains(ssDouble)) {
        ShowEditor();
        return;
    }
    bool extend = Shift.Contains(ssShift) && FOptions.Contains(goRangeSelect);
    MoveCurrent(c, !extend, true);
    // With range select on, dragging after the press extends the selection from this cell.
    if (self.Alive() && FOptions.Contains(goRangeSelect))
        FGridState = gsSelecting;
}

void TCustomGrid::MouseMove(TShiftState Shift, int X, int Y) {
    TCustomControl::MouseMove(Shift, X, Y);
    switch (FGridState) {
    // The new width is the width at the press plus the pointer's travel. Pressed at 130 on a width
    // of 64 and now at 150, it becomes 84. It never goes below 0.
    case gsColSizing: SetColWidths(FSizingIndex, std::max(0, FSizingStart + X - FSizingPos)); return;
    case gsRowSizing: SetRowHeights(FSizingIndex, std::max(0, FSizingStart + Y - FSizingPos)); return;
    case gsSelecting: {
        TGridCoord c = MouseCoord(X, Y);
        // Dragging moves only the current cell and keeps the anchor, so the selection grows and
        // shrinks with the pointer.
        if (c.X >= FFixedCols && c.Y >= FFixedRows && !(c == FCurrent))
            MoveCurrent(c, false, true);
        return;
    }
    default:
        // Uses the same edge tests as MouseDown, so the cursor shows a split wherever a press
        // would start sizing.
        if (Y < FixedHeight() && FOptions.Contains(goColSizing) && SizingCol(X) >= 0)
            SetCursor(crHSplit);
        else if (X < FixedWidth() && FOptions.Contains(goRowSizing) && SizingRow(Y) >= 0)
            SetCursor(crVSplit);
        else
            SetCursor(crDefault);
    }
}

void TCustomGrid::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    // The state is reset first, so anything the move triggers already sees the normal state.
    TGridState state = FGridState;
    FGridState = gsNormal;
    if (state == gsColMoving || state == gsRowMoving) {
        TGridCoord c = MouseCoord(X, Y);
        int to = state == gsColMoving ? c.X : c.Y;
        int first = state == gsColMoving ? FFixedCols : FFixedRows;
        // Dropping on a fixed cell, outside the cells (-1) or on the starting index moves nothing.
        if (to >= first && to != FMoveIndex) {
            if (state == gsColMoving)
                MoveColumn(FMoveIndex, to);
            else
                MoveRow(FMoveIndex, to);
        }
    }
    TCustomControl::MouseUp(Button, Shift, X, Y);
}

// The wheel moves the current row, as the class library's grid does.
bool TCustomGrid::DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) {
    if (TCustomControl::DoMouseWheel(Shift, WheelDelta, MousePos))
        return true;
    // One row per notch, whatever the delta's size; a negative delta goes down. The wheel is
    // consumed even at the first or last row.
    int to = std::clamp(FCurrent.Y + (WheelDelta < 0 ? 1 : -1), FFixedRows, RowCount() - 1);
    MoveCurrent({FCurrent.X, to}, true, true);
    return true;
}

// ---- in-place editor ----------------------------------------------------------------------------

bool TCustomGrid::CanEditShow() {
    // Row select rules out editing. A handle is needed because the editor is parented to the
    // grid's window.
    return FOptions.Contains(goEditing) && !FOptions.Contains(goRowSelect) && Enabled() && HandleAllocated();
}

// Without a handler, the cell's edit text is an empty string.
std::string TCustomGrid::GetEditText(int ACol, int ARow) {
    std::string s;
    if (OnGetEditText)
        OnGetEditText(this, ACol, ARow, s);
    return s;
}

void TCustomGrid::SetEditText(int ACol, int ARow, const std::string& Value) {
    if (OnSetEditText)
        OnSetEditText(this, ACol, ARow, Value);
}

std::string TCustomGrid::GetEditMask(int, int) { return std::string(); }

// The grid is the owner, which is how Notification hears when the editor is destroyed.
TInplaceEdit* TCustomGrid::CreateEditor() { return new TInplaceEdit(this); }

void TCustomGrid::SetEditorMode(bool v) {
    if (v)
        ShowEditor();
    else
        HideEditor();
}

void TCustomGrid::ShowEditor() {
    if (!CanEditShow())
        return;
    // The editor is created once and reused. It is hidden before it gets a parent so it never
    // shows at its default place.
    if (!FInplaceEdit) {
        FInplaceEdit = CreateEditor();
        FInplaceEdit->FGrid = this;
        FInplaceEdit->SetVisible(false);
        FInplaceEdit->SetParent(this);
    }
    TControlGuard self(this);
    FEditorMode = true;
    // While FSyncing is set, Change does not write text back into the cell, so loading the cell's
    // own text is not stored again.
    FInplaceEdit->FSyncing = true;
    FInplaceEdit->SetEditMask(GetEditMask(FCurrent.X, FCurrent.Y));
    // Kept so that Escape can put the cell back as it was. The check after the call stops if the
    // edit-text handler left the grid or its editor gone.
    FEditOriginal = GetEditText(FCurrent.X, FCurrent.Y);
    if (!self.Alive() || !FInplaceEdit)
        return;
    FInplaceEdit->SetText(FEditOriginal);
    FInplaceEdit->SetModified(false);
    FInplaceEdit->FSyncing = false;
    FInplaceEdit->SetFont(Font());
    FInplaceEdit->SetColor(Color());
    UpdateEditorBounds();
    FInplaceEdit->SetVisible(true);
    // Focus goes to the editor only if the grid or the editor already had it. The text is then
    // fully selected, so the first key typed replaces it.
    if (Focused() || FInplaceEdit->Focused())
        FInplaceEdit->SetFocus();
    FInplaceEdit->SelectAll();
}

// The editor is hidden and kept, not destroyed. Its text needs no saving here because Change
// writes it through on every edit.
void TCustomGrid::HideEditor() {
    if (!FEditorMode || !FInplaceEdit)
        return;
    FEditorMode = false;
    bool hadFocus = FInplaceEdit->Focused();
    FInplaceEdit->SetVisible(false);
    // Gives the keyboard back to the grid when the editor had it.
    if (hadFocus && CanFocus())
        SetFocus();
    Invalidate();
}

void TCustomGrid::UpdateText() {
    if (FEditorMode && FInplaceEdit)
        SetEditText(FCurrent.X, FCurrent.Y, FInplaceEdit->Text());
}

void TCustomGrid::UpdateEditorBounds() {
    if (!FInplaceEdit || !FEditorMode)
        return;
    // A cell out of view parks the editor just left of the client area, keeping its size and the
    // editor mode. With a width of 80 it goes to x = -90.
    TRect r = CellRect(FCurrent.X, FCurrent.Y);
    if (r.IsEmpty()) {
        FInplaceEdit->SetBounds(-FInplaceEdit->Width() - 10, 0, FInplaceEdit->Width(),
                                FInplaceEdit->Height());
        return;
    }
    FInplaceEdit->SetBounds(r.Left, r.Top, r.Width(), r.Height());
}

void TCustomGrid::DoExit() {
    TCustomControl::DoExit();
    // Leaving the grid closes the editor, except when focus went to the editor itself or the
    // editor stays shown.
    if (!FOptions.Contains(goAlwaysShowEditor) && FInplaceEdit && !FInplaceEdit->Focused())
        HideEditor();
}

void TCustomGrid::Notification(TComponent* AComponent, TOperation Operation) {
    TCustomControl::Notification(AComponent, Operation);
    // If something else frees the editor, the pointer and the editor mode are dropped so later
    // calls do not touch it.
    if (Operation == opRemove && AComponent == FInplaceEdit) {
        FInplaceEdit = nullptr;
        FEditorMode = false;
    }
}

// ---- TInplaceEdit -------------------------------------------------------------------------------

TInplaceEdit::TInplaceEdit(TComponent* AOwner) : TCustomMaskEdit(AOwner) {
    // No border, so the text fills the cell rectangle. It is not a tab stop, so Tab never lands in
    // it.
    SetBorderStyle(bsNone);
    SetTabStop(false);
}

void TInplaceEdit::KeyDown(WORD& Key, TShiftState Shift) {
    // Escape is the grid's, masked or not: the cell's text comes back and the editor closes.
    if (Key == VK_ESCAPE)
        TCustomEdit::KeyDown(Key, Shift);
    else
        TCustomMaskEdit::KeyDown(Key, Shift);
    if (Key == 0 || !FGrid)
        return;
    auto toGrid = [&] {
        FGrid->KeyDown(Key, Shift);
        Key = 0;
    };
    // Arrow keys leave the editor only at the ends of the text. With text "abc", the caret at 3
    // and nothing selected, Right moves to the next cell; otherwise the caret moves.
    int start = SelStart(), len = SelLength(), size = int(Text().size());
    switch (Key) {
    case VK_UP:
    case VK_DOWN:
    case VK_PRIOR:
    case VK_NEXT: toGrid(); break;
    case VK_LEFT:
        if (start == 0 && len == 0)
            toGrid();
        break;
    case VK_RIGHT:
        if (start == size && len == 0)
            toGrid();
        break;
    case VK_HOME:
    case VK_END:
        if (Shift.Contains(ssCtrl))
            toGrid();
        break;
    case VK_TAB:
        if (FGrid->Options().Contains(goTabs))
            toGrid();
        break;
    // The cell gets back the text it had on entry. The guard is tested before each call because
    // the cell handlers may destroy the grid.
    case VK_ESCAPE: {
        // Back to the text the cell had when editing began.
        TCustomGrid* grid = FGrid;
        TControlGuard g(grid);
        SetText(grid->FEditOriginal);
        if (g.Alive())
            grid->UpdateText();
        if (g.Alive())
            grid->HideEditor();
        Key = 0;
        break;
    }
    default: break;
    }
}

void TInplaceEdit::KeyPress(char& Key) {
    // Enter closes the editor, or, when the editor stays shown, just selects its text again.
    if (Key == '\r' && FGrid) {
        TCustomGrid* grid = FGrid;
        TControlGuard g(grid);
        if (grid->Options().Contains(goAlwaysShowEditor))
            SelectAll();
        else
            grid->HideEditor();
        Key = 0;
        return;
    }
    // Tab and Escape were handled in KeyDown. Their characters are swallowed so the editor does
    // not take them as input.
    if (Key == '\t' || Key == 0x1B) {
        Key = 0;
        return;
    }
    TCustomMaskEdit::KeyPress(Key);
}

// Each edit reaches the cell at once through UpdateText, except while ShowEditor loads the text.
void TInplaceEdit::Change() {
    TCustomMaskEdit::Change();
    if (FGrid && !FSyncing)
        FGrid->UpdateText();
}

void TInplaceEdit::Dispatch(TMessage& Message) {
    if (Message.Msg == WM_GETDLGCODE) {
        // Arrows and characters always stay with the editor; Tab stays only when the grid's
        // tabbing is on, as in the grid's own answer.
        Message.Result = DLGC_WANTARROWS | DLGC_WANTCHARS |
                         (FGrid && FGrid->Options().Contains(goTabs) ? DLGC_WANTTAB : 0);
        return;
    }
    TCustomMaskEdit::Dispatch(Message);
}

// Escape puts back what the cell held when the user came into it (an editor that stays shown while
// the focus is away keeps what was entered then), not what a refused exit brought the focus back to.
void TInplaceEdit::CMEnter(TMessage& Message) {
    // Only while editing, and not on a refused exit coming back here, is the current text taken as
    // the one Escape restores.
    if (FGrid && FGrid->FEditorMode && !RefusingExit())
        FGrid->FEditOriginal = Text();
    TCustomMaskEdit::CMEnter(Message);
}
