// TListBox over QListWidget: items kept by the box and mirrored in the widget, every row painted
// through DrawItem on the control's canvas (standard rows too, so tab stops and owner-draw look
// alike), the LB_ messages answered, the user's selection and double click reported as LBN_
// notifications, the mouse and keys taken as a Windows list box takes them. GUI core.
#include <QKeyEvent>
#include <QListWidget>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include <cstring>

#include "forms.h"
#include "handle.h"
#include "stdctrls.h"
#include "stdctrls_qt.h"
#include "sysutils.h"

// Keeps a list box's rows in the box's own store and copies each change into a Qt list widget once
// that widget exists, so texts and attached objects are kept before the handle is made.
// TListBoxStrings hooks the store's put, insert, delete and clear steps to update the widget. It
// raises FSyncing around those steps so the widget's selection signal sends no LBN_SELCHANGE. The
// mouse path sets FMouseInList instead and reports once, at the button's release. A delegate built
// by TOwnerDrawQt::ForList paints each row through DrawItem on the box's canvas. Dispatch looks
// each message up in one static table and passes any message not in it to the native control.
static QListWidget* List(const TCustomListBox* c) { return WidgetAs<QListWidget>(c); }
// The list, made now if it was not yet (a request its kept items cannot answer).
static QListWidget* ListNeeded(const TCustomListBox* c) {
    // WidgetNeeded is not const, so the cast lets const queries such as TopIndex and ItemRect make
    // the widget before they read it.
    const_cast<TCustomListBox*>(c)->WidgetNeeded();
    return List(c);
}

// The client area the list's viewport lies in; none while the handle is being made and the list is
// not yet in it (the mouse may enter the new window then), and positions are the viewport's own.
static QWidget* ClientHolding(const TCustomListBox* c, QListWidget* l) {
    // If a client widget exists but does not yet hold the viewport, this gives nullptr, and
    // callers then use viewport positions unmapped.
    QWidget* client = ClientWidget(const_cast<TCustomListBox*>(c));
    return client && client->isAncestorOf(l->viewport()) ? client : nullptr;
}

namespace {

// Qt's list with a Windows list box's keys and single selection: Ctrl never takes the selected item's
// selection away (a Ctrl+click, Ctrl+Space), and the space bar selects nothing: it only searches.
class TListWidget : public QListWidget {
protected:
    // One column: Left and Right go as Up and Down.
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override {
        if (action == MoveLeft)
            action = MoveUp;
        else if (action == MoveRight)
            action = MoveDown;
        return QListWidget::moveCursor(action, modifiers);
    }
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event) const override {
        // Multiple and extended selection keep Qt's flags as they are; only single selection is
        // adjusted below.
        QItemSelectionModel::SelectionFlags flags = QListWidget::selectionCommand(index, event);
        if (selectionMode() != SingleSelection)
            return flags;
        // NoUpdate leaves the caret item's selection as it was, whatever it was.
        if (event && event->type() == QEvent::KeyPress &&
            static_cast<const QKeyEvent*>(event)->key() == Qt::Key_Space)
            return QItemSelectionModel::NoUpdate;
        // In single selection a Ctrl toggle that would deselect becomes ClearAndSelect. A
        // Ctrl+click on the selected item keeps it selected, and on another item it moves the
        // selection there.
        if (flags.testFlag(QItemSelectionModel::Deselect))
            flags = (flags & ~QItemSelectionModel::Deselect) | QItemSelectionModel::ClearAndSelect;
        return flags;
    }
};

// Sets a flag for its life, however the scope ends (a handler under Qt's code may throw).
class TFlagSet {
public:
    // The destructor writes false, not the value held before, so two guards nested on one flag
    // clear it when the inner one ends.
    explicit TFlagSet(bool& flag) : FFlag(flag) { FFlag = true; }
    ~TFlagSet() { FFlag = false; }
    TFlagSet(const TFlagSet&) = delete;
    TFlagSet& operator=(const TFlagSet&) = delete;

private:
    // Only a reference is held, so the flag must outlive the guard.
    bool& FFlag;
};

// Rows painted and sized by the control's callbacks.
class TOwnerDrawDelegate : public QStyledItemDelegate {
public:
    using TDraw = std::function<void(int, TRect, TOwnerDrawState)>;
    using TMeasure = std::function<QSize(int, QSize)>;
    // FControl and FCanvas are not owned. The delegate becomes a child of parent in Qt's object
    // tree and is deleted with it.
    TOwnerDrawDelegate(QObject* parent, TWinControl* control, TCanvas* canvas, TDraw draw, TMeasure measure)
        : QStyledItemDelegate(parent), FControl(control), FCanvas(canvas), FDraw(std::move(draw)),
          FMeasure(std::move(measure)) {}
    void paint(QPainter* p, const QStyleOptionViewItem& o, const QModelIndex& i) const override {
        // Qt's item state is turned into odSelected, odFocused and odDisabled; the other state
        // bits are dropped.
        TOwnerDrawState state;
        if (o.state & QStyle::State_Selected)
            state << odSelected;
        if (o.state & QStyle::State_HasFocus)
            state << odFocused;
        if (!(o.state & QStyle::State_Enabled))
            state << odDisabled;
        bool selected = state.Contains(odSelected);
        // The canvas gets the font and colours before the draw call, so DrawItem's FillRect and
        // any OnDrawItem handler start from the highlight colours on a selected row and the
        // control's own colours otherwise.
        FCanvas->SetFont(FControl->Font());
        FCanvas->Brush()->SetColor(selected ? clHighlight : FControl->Color());
        FCanvas->Font()->SetColor(selected ? clHighlightText : FControl->Font()->Color());
        // The canvas is bound to Qt's painter only for this one draw and unbound after it, so it
        // never keeps a painter past the call.
        p->save();
        BindPainter(FCanvas, p);
        TMessageBoundary::Run(FControl, [&] {
            // QRect's right and bottom are inclusive, so 1 is added to get TRect's outer edges. A
            // row at top 0 with height 16 has bottom() 15 and becomes Top 0, Bottom 16.
            FDraw(i.row(), TRect(o.rect.left(), o.rect.top(), o.rect.right() + 1, o.rect.bottom() + 1),
                  state);
        });
        BindPainter(FCanvas, nullptr);
        p->restore();
    }
    // A combo box's variable rows ask OnMeasureItem from Qt's layout.
    QSize sizeHint(const QStyleOptionViewItem& o, const QModelIndex& i) const override {
        // Qt's own hint goes to the measure callback, which may keep its width and replace its
        // height.
        QSize size = QStyledItemDelegate::sizeHint(o, i);
        TMessageBoundary::Run(FControl, [&] { size = FMeasure(i.row(), size); });
        return size;
    }

private:
    TWinControl* FControl;
    TCanvas* FCanvas;
    TDraw FDraw;
    TMeasure FMeasure;
};

// Text with tabs: each tab moves to the next stop (dialog units; every 32 when none are set).
void TabbedText(TCanvas* c, int x, int y, const std::string& s, const std::vector<int>& stops) {
    // The average width of one letter over the 52 letters is the horizontal base unit. It is at
    // least 1 so stops never shrink to zero; a text width of 312 gives base 6.
    int base = std::max(1, c->TextWidth("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz") / 52);
    // Stop k is the k-th set stop, or 32*(k+1) units when fewer are set, then scaled to pixels by
    // base/4. With no stops and base 6, stop 0 is 48 px and stop 1 is 96 px.
    auto stopPx = [&](int k) { return (k < int(stops.size()) ? stops[size_t(k)] : 32 * (k + 1)) * base / 4; };
    size_t from = 0;
    int tab = 0, pos = 0;
    for (;;) {
        // Each piece up to the next tab is drawn at the current offset; the last piece, with no
        // tab after it, ends the loop.
        size_t t = s.find('\t', from);
        std::string piece = s.substr(from, t == std::string::npos ? std::string::npos : t - from);
        c->TextOut(x + pos, y, piece);
        if (t == std::string::npos)
            return;
        pos += c->TextWidth(piece);
        // The first stop strictly past the text drawn so far is taken, so a piece ending exactly
        // on a stop moves on to the next one. With base 6 and a piece 50 px wide, stop 0 (48) is
        // passed and the next piece starts at 96. The 1000 cap bounds the search.
        while (stopPx(tab) <= pos && tab < 1000)
            ++tab;
        pos = stopPx(tab);
        from = t + 1;
    }
}

} // namespace

// The draw callback goes to DrawItem, and the measure callback gives each row's size from the
// box's fields.
QAbstractItemDelegate* TOwnerDrawQt::ForList(TCustomListBox* l, QObject* parent) {
    return new TOwnerDrawDelegate(
        parent, l, l->Canvas(), [l](int i, TRect r, TOwnerDrawState s) { l->DrawItem(i, r, s); },
        [l](int i, QSize base) {
            // A variable row keeps the height measured when it was added.
            QListWidgetItem* it = List(l)->item(i);
            // Standard and fixed rows all take FItemHeight. A variable row takes the height
            // Measure stored in its size hint, or FItemHeight when the row has no valid hint.
            int h = l->FStyle == lbOwnerDrawVariable && it && it->sizeHint().isValid()
                        ? it->sizeHint().height()
                        : l->FItemHeight;
            // The width is never less than FHorizontalExtent, so a larger extent widens every row.
            return QSize(std::max(base.width(), l->FHorizontalExtent), h);
        });
}

// Unlike the list box, a combo box calls MeasureItem on each size query for a variable row,
// starting from FItemHeight. The width stays Qt's.
QAbstractItemDelegate* TOwnerDrawQt::ForCombo(TCustomComboBox* c, QObject* parent) {
    return new TOwnerDrawDelegate(
        parent, c, c->Canvas(), [c](int i, TRect r, TOwnerDrawState s) { c->DrawItem(i, r, s); },
        [c](int i, QSize base) {
            int h = c->FItemHeight;
            if (c->FStyle == csOwnerDrawVariable)
                c->MeasureItem(i, h);
            return QSize(base.width(), h);
        });
}

// ---- TCustomListBox ------------------------------------------------------------------------------

TCustomListBox::TCustomListBox(TComponent* AOwner)
    : TNativeControl(AOwner), FItems(std::make_unique<TListBoxStrings>(this)),
      FCanvas(std::make_unique<TControlCanvas>()) {
    // DrawItem and the delegate both paint through this canvas, so it must be tied to this control
    // before any row is drawn.
    FCanvas->SetControl(this);
    FControlStyle = TControlStyle{csSetCaption, csDoubleClicks};
    // The position is kept and the size is set to 121 by 97.
    SetBounds(Left(), Top(), 121, 97);
    SetTabStop(true);
    SetColor(clWindow);
}

// The list with the items added before; nothing is chosen yet, as in a list made at once that was
// only filled.
void TCustomListBox::CreateWidget() {
    // TListWidget supplies the Windows-style keys and single selection.
    auto* l = new TListWidget;
    // The border is the window's own (WS_EX_CLIENTEDGE), drawn in the frame as for an edit.
    l->setFrameShape(QFrame::NoFrame);
    // Uniform sizes let Qt size all rows from one; only variable owner-draw rows need each row's
    // own hint.
    l->setUniformItemSizes(FStyle != lbOwnerDrawVariable);
    l->setItemDelegate(TOwnerDrawQt::ForList(this, l));
    // Rows kept before the widget existed are copied in order, before the signals are connected,
    // so filling the list sends no notification. Their attached objects stay in FRows only.
    for (const auto& row : FRows)
        new QListWidgetItem(ToQString(row.first), l);
    SetWidget(this, l);
    // Only the user's acts raise events: selection from code runs with FSyncing set, and what the
    // mouse selects is told once, at the button's release.
    QObject::connect(l, &QListWidget::itemSelectionChanged, [this] {
        if (!FSyncing && !FMouseInList)
            Notify(LBN_SELCHANGE);
    });
    QObject::connect(l, &QListWidget::itemDoubleClicked, [this](QListWidgetItem*) { Notify(LBN_DBLCLK); });
    // This runs last and applies FMultiSelect and FExtendedSelect, which were only stored while
    // there was no widget.
    UpdateSelectionMode();
}

TCustomListBox::~TCustomListBox() = default;

void TCustomListBox::CreateParams(TCreateParams& Params) {
    // The style bits describe the selection and draw modes as a Windows list box carries them. The
    // widget built in this file takes its modes from the fields, not from these bits.
    TNativeControl::CreateParams(Params);
    Params.Style |= LBS_NOTIFY | LBS_USETABSTOPS;
    if (Ctl3D())
        Params.ExStyle |= WS_EX_CLIENTEDGE;
    else
        Params.Style |= WS_BORDER;
    if (FMultiSelect)
        Params.Style |= FExtendedSelect ? LBS_EXTENDEDSEL : LBS_MULTIPLESEL;
    if (FStyle != lbStandard)
        Params.Style |= FStyle == lbOwnerDrawFixed ? LBS_OWNERDRAWFIXED : LBS_OWNERDRAWVARIABLE;
}

// Windows measures a variable row once, when it is added; a new style measures every row again.
void TCustomListBox::SetStyle(TListBoxStyle v) {
    // Variable rows are measured as they are added: the list is made for them.
    if (!WidgetMade() && v != lbOwnerDrawVariable) {
        FStyle = v;
        return;
    }
    // Once the widget is made, every existing row is measured again, and the list is laid out
    // afresh.
    WidgetNeeded();
    FStyle = v;
    List(this)->setUniformItemSizes(v != lbOwnerDrawVariable);
    // Measure does nothing unless the new style is variable. When the style leaves variable, the
    // delegate returns FItemHeight for every row and ignores the old hints.
    for (int i = 0; i < FItems->Count(); ++i)
        Measure(i);
    List(this)->doItemsLayout();
}

// MeasureItem is asked, starting from FItemHeight, and the answer is stored as the item's
// size-hint height, which ForList reads back; 0 or less is stored as 1. The widget must exist and
// Index must be a row in it.
void TCustomListBox::Measure(int Index) {
    if (FStyle != lbOwnerDrawVariable)
        return;
    int h = FItemHeight;
    MeasureItem(Index, h);
    List(this)->item(Index)->setSizeHint(QSize(0, std::max(1, h)));
}

void TCustomListBox::UpdateSelectionMode() {
    // With no widget the flags are only kept; CreateWidget applies them later.
    if (!WidgetMade())
        return;
    List(this)->setSelectionMode(!FMultiSelect     ? QAbstractItemView::SingleSelection
                                 : FExtendedSelect ? QAbstractItemView::ExtendedSelection
                                                   : QAbstractItemView::MultiSelection);
}

void TCustomListBox::SetMultiSelect(bool v) {
    FMultiSelect = v;
    UpdateSelectionMode();
}

void TCustomListBox::SetExtendedSelect(bool v) {
    FExtendedSelect = v;
    UpdateSelectionMode();
}

// In multiple selection the caret row is the answer whether or not it is selected. In single
// selection the caret counts only while its item is selected, so a caret on row 2 after
// clearSelection gives -1.
int TCustomListBox::ItemIndex() const {
    if (!WidgetMade())
        return -1;
    QListWidget* l = List(this);
    int row = l->currentRow();
    if (FMultiSelect || row < 0)
        return row;
    return l->item(row)->isSelected() ? row : -1;
}

void TCustomListBox::SetItemIndex(int v) {
    // An index out of range becomes -1 and clears the choice rather than failing.
    if (v < -1 || v >= FItems->Count())
        v = -1;
    // Nothing is chosen in a list not made yet.
    if (v < 0 && !WidgetMade())
        return;
    QListWidget* l = ListNeeded(this);
    // FSyncing keeps the selection changes made here from sending LBN_SELCHANGE.
    FSyncing = true;
    // Multiple selection moves only the caret and keeps every selected row as it is.
    if (FMultiSelect)
        l->setCurrentRow(v, QItemSelectionModel::NoUpdate);
    else if (v < 0) {
        // Both the selection and the caret are cleared, so ItemIndex then reads -1.
        l->clearSelection();
        l->setCurrentRow(-1, QItemSelectionModel::NoUpdate);
    } else
        l->setCurrentRow(v, QItemSelectionModel::ClearAndSelect);
    FSyncing = false;
}

bool TCustomListBox::Selected(int Index) const {
    // An index out of range throws even before the widget exists; a valid row with no widget reads
    // as unselected.
    if (Index < 0 || Index >= FItems->Count())
        throw EListError("List index out of bounds (" + IntToStr(Index) + ")");
    return WidgetMade() && List(this)->item(Index)->isSelected();
}

void TCustomListBox::SetSelected(int Index, bool v) {
    if (Index < 0 || Index >= FItems->Count())
        throw EListError("List index out of bounds (" + IntToStr(Index) + ")");
    // With no widget nothing is selected yet, so deselecting has nothing to do; selecting makes
    // the widget.
    if (!v && !WidgetMade())
        return;
    WidgetNeeded();
    FSyncing = true;
    // In single selection, selecting moves the caret to the row and clears every other row.
    // Deselecting only unmarks the item and leaves the caret.
    if (!FMultiSelect && v)
        List(this)->setCurrentRow(Index, QItemSelectionModel::ClearAndSelect);
    else
        List(this)->item(Index)->setSelected(v);
    FSyncing = false;
}

int TCustomListBox::SelCount() const {
    // -1 in single selection, and 0 in multiple selection before the widget exists.
    return !FMultiSelect ? -1 : WidgetMade() ? int(List(this)->selectedItems().size()) : 0;
}

void TCustomListBox::SetItemHeight(int v) {
    // A height of zero or less is ignored. Fixed rows resize on the new layout because the
    // delegate reads FItemHeight on each query, while variable rows keep their stored hints.
    if (v <= 0)
        return;
    FItemHeight = v;
    if (WidgetMade())
        List(this)->doItemsLayout();
}

int TCustomListBox::TopIndex() const {
    // The row under viewport point (1,1) is the first one shown; an empty list, or a point on no
    // row, gives 0.
    QModelIndex i = ListNeeded(this)->indexAt(QPoint(1, 1));
    return i.isValid() ? i.row() : 0;
}

void TCustomListBox::SetTopIndex(int v) {
    // An index with no item is ignored without error.
    if (QListWidgetItem* it = ListNeeded(this)->item(v))
        List(this)->scrollToItem(it, QAbstractItemView::PositionAtTop);
}

void TCustomListBox::SetSorted(bool v) {
    if (v == FSorted)
        return;
    FSorted = v;
    // Turning sorting on passes the store to its own Assign; turning it off leaves the current
    // order as it is.
    if (v)
        FItems->Assign(FItems.get());
}

TRect TCustomListBox::ItemRect(int Index) const {
    QListWidget* l = ListNeeded(this);
    QListWidgetItem* it = l->item(Index);
    if (!it)
        return TRect();
    // The rectangle is in viewport coordinates and is moved into client coordinates only when the
    // client holds the viewport. An index with no row gives an empty TRect.
    QRect r = l->visualItemRect(it);
    QWidget* client = ClientHolding(this, l);
    QPoint o = client ? l->viewport()->mapTo(client, r.topLeft()) : r.topLeft();
    return Bounds(o.x(), o.y(), r.width(), r.height());
}

int TCustomListBox::ItemAtPos(TPoint Pos, bool Existing) const {
    QListWidget* l = ListNeeded(this);
    QWidget* client = ClientHolding(this, l);
    // Pos is in client coordinates and is mapped into the viewport, so a point outside the
    // viewport, on the frame, counts as no row.
    QPoint p = client ? l->viewport()->mapFrom(client, QPoint(Pos.x, Pos.y)) : QPoint(Pos.x, Pos.y);
    QModelIndex i = l->viewport()->rect().contains(p) ? l->indexAt(p) : QModelIndex();
    // A miss gives -1 when Existing is true and the row count otherwise. For 5 rows that is 5, one
    // past the last row.
    return i.isValid() ? i.row() : Existing ? -1 : l->count();
}

void TCustomListBox::DrawItem(int Index, TRect Rect, TOwnerDrawState State) {
    // OnDrawItem is used only for owner-draw styles. A standard box, or an owner-draw box with no
    // handler, gets a filled row, tabbed text 2 px in and, when focused, the focus rectangle.
    if (OnDrawItem && FStyle != lbStandard) {
        OnDrawItem(this, Index, Rect, State);
        return;
    }
    FCanvas->FillRect(Rect);
    if (Index >= 0 && Index < FItems->Count())
        TabbedText(FCanvas.get(), Rect.Left + 2, Rect.Top, FItems->Get(Index), FTabStops);
    if (State.Contains(odFocused))
        FCanvas->DrawFocusRect(Rect);
}

// Height arrives holding the caller's starting height and is left unchanged when no handler is
// set.
void TCustomListBox::MeasureItem(int Index, int& Height) {
    if (OnMeasureItem)
        OnMeasureItem(this, Index, Height);
}

// Each row is tried once, case-insensitively, starting after `after` and wrapping round. With 5
// rows and after 3 the order is 4, 0, 1, 2, 3, and after -1 starts at 0. The double modulo keeps a
// negative start in range. An empty list skips the loop and gives LB_ERR.
int TCustomListBox::FindString(const std::string& s, int after, bool exact) const {
    int n = FItems->Count();
    for (int k = 0; k < n; ++k) {
        int i = ((after + 1 + k) % n + n) % n;
        std::string item = FItems->Get(i);
        // The inexact form compares only the first s.size() characters of each row, so the text is
        // matched as a prefix.
        if (exact ? AnsiSameText(item, s) : AnsiSameText(item.substr(0, s.size()), s))
            return i;
    }
    return LB_ERR;
}

// Home, End, the arrows and the page keys.
static bool MovesCaret(WPARAM key) {
    // VK_END through VK_DOWN is the run End, Home, Left, Up, Right, Down.
    return key == VK_PRIOR || key == VK_NEXT || (key >= VK_END && key <= VK_DOWN);
}

void TCustomListBox::KeyWithNothingSelected(TMessage& Message) {
    TControlGuard alive(this);
    // Qt moves the caret first. The guard ends the method if handling the key destroyed the
    // control.
    TNativeControl::DefaultHandler(Message);
    if (!alive.Alive())
        return;
    QListWidget* l = List(this);
    // Nothing is done for an empty list, or when the key itself selected a row.
    if (l->count() == 0 || !l->selectedItems().isEmpty())
        return;
    {
        TFlagSet syncing(FSyncing);
        // The caret's row is selected, or row 0 when there is no caret; this change is silenced,
        // and one notification follows after the guard ends.
        l->setCurrentRow(std::max(l->currentRow(), 0), QItemSelectionModel::ClearAndSelect);
    }
    Notify(LBN_SELCHANGE);
}

void TCustomListBox::DefaultHandler(TMessage& Message) {
    const UINT msg = Message.Msg;
    // Qt's list selects only an item the caret moves to; Windows selects the caret's own too when
    // nothing is selected (a lone item, Home on the first). Ctrl in an extended selection moves the
    // caret alone.
    if (msg == WM_KEYDOWN && MovesCaret(Message.WParam) && WidgetMade() &&
        List(this)->selectedItems().isEmpty() &&
        (!FMultiSelect || (FExtendedSelect && !KeyDataToShiftState(Message.LParam).Contains(ssCtrl)))) {
        KeyWithNothingSelected(Message);
        return;
    }
    // Non-mouse messages, the wheel, and any message before the widget exists go straight to the
    // native control.
    if (msg < WM_MOUSEFIRST || msg > WM_MOUSELAST || msg == WM_MOUSEWHEEL || !WidgetMade()) {
        TNativeControl::DefaultHandler(Message);
        return;
    }
    // press is the state the previous mouse message left behind; FLeftPress is updated below for
    // the next message.
    const TLeftPress press = FLeftPress;
    switch (msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        // A press on empty space is swallowed, so it neither moves the caret nor clears the
        // selection, and its release is swallowed too.
        if (ItemAtPos(TPoint(GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam)), true) < 0) {
            FLeftPress = TLeftPress::Outside;
            return;
        }
        // A double click records None, so its release sends no LBN_SELCHANGE; the double click is
        // reported through itemDoubleClicked.
        FLeftPress = msg == WM_LBUTTONDOWN ? TLeftPress::Item : TLeftPress::None;
        break;
    case WM_LBUTTONUP:
        FLeftPress = TLeftPress::None;
        if (press == TLeftPress::Outside)
            return;
        break;
    case WM_MOUSEMOVE:
        // Only a press on an item captures the mouse: without it, moving with the button down
        // selects nothing.
        if ((Message.WParam & MK_LBUTTON) && press != TLeftPress::Item)
            return;
        break;
    // The remaining mouse messages in the range, such as the right and middle buttons, are
    // dropped.
    default: return;
    }
    {
        // FMouseInList silences the selection signal while Qt handles the mouse.
        TFlagSet mouse(FMouseInList);
        TNativeControl::DefaultHandler(Message);
    }
    // The release after a press on an item sends one LBN_SELCHANGE, even when the selection did
    // not change.
    if (msg == WM_LBUTTONUP && press == TLeftPress::Item)
        Notify(LBN_SELCHANGE);
}

// One handler per message (or per pair that shares its work), and the table that names them;
// Dispatch looks a message up here and hands the rest to the native control.
struct TCustomListBox::TMessageTable {
    using M = TMessage;
    using V = TCustomListBox;
    struct TRow {
        UINT Msg;
        void (*Run)(V& v, M& m);
    };
    static const TRow Rows[];

    // WParam is read as an int index, so a WParam of -1 gives -1.
    static int Index(const M& m) { return int(m.WParam); }
    // WParam names no item.
    static bool Bad(V& v, const M& m) { return Index(m) < 0 || Index(m) >= v.FItems->Count(); }
    // A nonzero LParam is read as a pointer to a NUL-terminated string; zero gives an empty
    // string.
    static std::string Str(const M& m) {
        return m.LParam ? std::string(reinterpret_cast<const char*>(m.LParam)) : std::string();
    }

    static void GetDlgCode(V&, M& m) { m.Result = DLGC_WANTARROWS | DLGC_WANTCHARS; }
    static void Command(V& v, M& m) {
        // The high word of WParam holds the notification code. Selection change calls Click,
        // double click calls DblClick, and other codes are ignored.
        if (m.WParamHi() == LBN_SELCHANGE)
            v.Click();
        else if (m.WParamHi() == LBN_DBLCLK)
            v.DblClick();
    }
    // The result is the row where Add put the text, which in a sorted box is its sorted place.
    static void AddString(V& v, M& m) { m.Result = v.FItems->Add(Str(m)); }
    static void InsertString(V& v, M& m) {
        const int count = v.FItems->Count();
        // A negative index appends and an index past the end gives LB_ERR. With 3 rows, -1 inserts
        // at 3 and 4 fails. This path does not sort.
        int at = Index(m) < 0 ? count : Index(m);
        if (at > count) {
            m.Result = LB_ERR;
            return;
        }
        v.FItems->Insert(at, Str(m));
        m.Result = at;
    }
    static void DeleteString(V& v, M& m) {
        const bool bad = Bad(v, m);
        if (!bad)
            v.FItems->Delete(Index(m));
        // On success the result is the number of rows left.
        m.Result = bad ? LB_ERR : v.FItems->Count();
    }
    static void ResetContent(V& v, M&) { v.FItems->Clear(); }
    static void GetCount(V& v, M& m) { m.Result = v.FItems->Count(); }
    static void GetTextLen(V& v, M& m) {
        m.Result = Bad(v, m) ? LRESULT(LB_ERR) : LRESULT(v.FItems->Get(Index(m)).size());
    }
    // The text and its closing NUL are copied, so the caller's buffer must hold the GetTextLen
    // result plus 1 bytes.
    static void GetText(V& v, M& m) {
        if (Bad(v, m) || !m.LParam) {
            m.Result = LB_ERR;
            return;
        }
        std::string s = v.FItems->Get(Index(m));
        std::memcpy(reinterpret_cast<char*>(m.LParam), s.c_str(), s.size() + 1);
        m.Result = LRESULT(s.size());
    }
    // A multiple-selection box answers LB_ERR; otherwise the answer is ItemIndex, which is -1 when
    // nothing is chosen.
    static void GetCurSel(V& v, M& m) { m.Result = v.FMultiSelect ? LB_ERR : v.ItemIndex(); }
    static void SetCurSel(V& v, M& m) {
        if (v.FMultiSelect) {
            m.Result = LB_ERR;
            return;
        }
        // An out-of-range index still clears the choice through SetItemIndex, but the result is
        // LB_ERR.
        v.SetItemIndex(Index(m));
        m.Result = Bad(v, m) ? LB_ERR : Index(m);
    }
    static void GetSel(V& v, M& m) { m.Result = Bad(v, m) ? LB_ERR : v.Selected(Index(m)) ? 1 : 0; }
    // The item in LParam; -1 is every item.
    static void SetSel(V& v, M& m) {
        const int item = int(m.LParam), count = v.FItems->Count();
        if (!v.FMultiSelect || item < -1 || item >= count) {
            m.Result = LB_ERR;
            return;
        }
        // With WParam 1 and LParam -1 on 4 rows, rows 0 to 3 are selected; with LParam 2 only row
        // 2 is. Each row goes through SetSelected, which silences its own change.
        for (int i = item < 0 ? 0 : item; i < (item < 0 ? count : item + 1); ++i)
            v.SetSelected(i, m.WParam != 0);
    }
    static void GetSelCount(V& v, M& m) { m.Result = v.FMultiSelect ? v.SelCount() : LB_ERR; }
    // LB_FINDSTRING and LB_FINDSTRINGEXACT.
    static void FindString(V& v, M& m) {
        m.Result = v.FindString(Str(m), Index(m), m.Msg == LB_FINDSTRINGEXACT);
    }
    static void GetItemData(V& v, M& m) {
        // The pointer kept with the row comes back as the result, and a row never given data gives
        // 0.
        m.Result = Bad(v, m) ? LRESULT(LB_ERR) : reinterpret_cast<LRESULT>(v.FItems->GetObject(Index(m)));
    }
    static void SetItemData(V& v, M& m) {
        const bool bad = Bad(v, m);
        if (!bad)
            v.FItems->PutObject(Index(m), reinterpret_cast<TObject*>(m.LParam));
        m.Result = bad ? LB_ERR : 0;
    }
    static void SetTabStops(V& v, M& m) {
        auto* stops = reinterpret_cast<const int*>(m.LParam);
        // WParam is the number of stops read from LParam. A null LParam clears them, and
        // TabbedText then uses every 32 units.
        v.FTabStops.assign(stops, stops ? stops + Index(m) : stops);
        if (v.WidgetMade())
            List(&v)->viewport()->update();
        m.Result = 1;
    }
    static void GetHorizontalExtent(V& v, M& m) { m.Result = v.FHorizontalExtent; }
    static void SetHorizontalExtent(V& v, M& m) {
        // WParam is the extent in pixels. The layout is redone so the delegate's width takes it
        // up.
        v.FHorizontalExtent = Index(m);
        if (v.WidgetMade())
            List(&v)->doItemsLayout();
    }
    // The caret row, selected or not; -1 when there is no caret or no widget.
    static void GetCaretIndex(V& v, M& m) { m.Result = v.WidgetMade() ? List(&v)->currentRow() : -1; }
    static void SetCaretIndex(V& v, M& m) {
        if (Bad(v, m)) {
            m.Result = LB_ERR;
            return;
        }
        v.FSyncing = true;
        // In single selection, moving the caret also selects its row; in multiple selection only
        // the caret moves.
        ListNeeded(&v)->setCurrentRow(Index(m), v.FMultiSelect ? QItemSelectionModel::NoUpdate
                                                               : QItemSelectionModel::ClearAndSelect);
        v.FSyncing = false;
    }
    static void GetItemHeight(V& v, M& m) { m.Result = v.FItemHeight; }
    // Only the low word of LParam is used and WParam is ignored, so every row takes the new
    // height.
    static void SetItemHeight(V& v, M& m) { v.SetItemHeight(int(m.LParamLo())); }
    static void GetTopIndex(V& v, M& m) { m.Result = v.TopIndex(); }
    static void SetTopIndex(V& v, M& m) {
        // SetTopIndex ignores an index with no row, and the result then reports LB_ERR for it.
        v.SetTopIndex(Index(m));
        m.Result = Bad(v, m) ? LB_ERR : 0;
    }
    static void GetItemRect(V& v, M& m) {
        if (Bad(v, m) || !m.LParam) {
            m.Result = LB_ERR;
            return;
        }
        *reinterpret_cast<TRect*>(m.LParam) = v.ItemRect(Index(m));
        m.Result = 1;
    }
    static void ItemFromPoint(V& v, M& m) {
        // LParam holds signed 16-bit x and y values.
        int i = v.ItemAtPos(TPoint(short(m.LParamLo()), short(m.LParamHi())), true);
        // On a miss the high word is 1 and the low word is the last row, or 0 when the list is
        // empty. With 5 rows and a point below them the result has low word 4 and high word 1.
        m.Result = i < 0 ? MAKELRESULT(std::max(v.FItems->Count() - 1, 0), 1) : MAKELRESULT(i, 0);
    }
};

// Both find messages share one handler, which checks m.Msg for the exact form. Dispatch searches
// the rows in this order.
const TCustomListBox::TMessageTable::TRow TCustomListBox::TMessageTable::Rows[] = {
    {WM_GETDLGCODE, GetDlgCode},
    {CN_COMMAND, Command},
    {LB_ADDSTRING, AddString},
    {LB_INSERTSTRING, InsertString},
    {LB_DELETESTRING, DeleteString},
    {LB_RESETCONTENT, ResetContent},
    {LB_GETCOUNT, GetCount},
    {LB_GETTEXTLEN, GetTextLen},
    {LB_GETTEXT, GetText},
    {LB_GETCURSEL, GetCurSel},
    {LB_SETCURSEL, SetCurSel},
    {LB_GETSEL, GetSel},
    {LB_SETSEL, SetSel},
    {LB_GETSELCOUNT, GetSelCount},
    {LB_FINDSTRING, FindString},
    {LB_FINDSTRINGEXACT, FindString},
    {LB_GETITEMDATA, GetItemData},
    {LB_SETITEMDATA, SetItemData},
    {LB_SETTABSTOPS, SetTabStops},
    {LB_GETHORIZONTALEXTENT, GetHorizontalExtent},
    {LB_SETHORIZONTALEXTENT, SetHorizontalExtent},
    {LB_GETCARETINDEX, GetCaretIndex},
    {LB_SETCARETINDEX, SetCaretIndex},
    {LB_GETITEMHEIGHT, GetItemHeight},
    {LB_SETITEMHEIGHT, SetItemHeight},
    {LB_GETTOPINDEX, GetTopIndex},
    {LB_SETTOPINDEX, SetTopIndex},
    {LB_GETITEMRECT, GetItemRect},
    {LB_ITEMFROMPOINT, ItemFromPoint},
};

// The messages the table answers, in table order, read from the one shared table.
std::vector<UINT> TCustomListBox::OwnMessages() {
    std::vector<UINT> v;
    for (const auto& row : TMessageTable::Rows)
        v.push_back(row.Msg);
    return v;
}

// The table is searched in order. The first matching row handles the message, and the native
// control never sees it.
void TCustomListBox::Dispatch(TMessage& Message) {
    for (const auto& row : TMessageTable::Rows)
        if (row.Msg == Message.Msg) {
            row.Run(*this, Message);
            return;
        }
    TNativeControl::Dispatch(Message);
}

// ---- TItemStrings --------------------------------------------------------------------------------

void TItemStrings::CheckIndex(int Index, int Count) const {
    // Error reports a bad index, naming it, through the strings' own error path.
    if (Index < 0 || Index >= Count)
        Error("List index out of bounds (%d)", Index);
}

std::string TItemStrings::Get(int Index) const {
    CheckIndex(Index, GetCount());
    return FRows[size_t(Index)].first;
}

void TItemStrings::Put(int Index, const std::string& S) {
    CheckIndex(Index, GetCount());
    // The text is stored through AsStored, then RowPut shows it in the widget.
    FRows[size_t(Index)].first = AsStored(S);
    RowPut(Index);
}

TObject* TItemStrings::GetObject(int Index) const {
    CheckIndex(Index, GetCount());
    return FRows[size_t(Index)].second;
}

void TItemStrings::PutObject(int Index, TObject* AObject) {
    CheckIndex(Index, GetCount());
    // The object is kept only in FRows; the widget never holds it.
    FRows[size_t(Index)].second = AObject;
}

int TItemStrings::GetCount() const { return int(FRows.size()); }

void TItemStrings::Clear() {
    // Rows are removed before RowsCleared runs, so the hook sees an empty store.
    FRows.clear();
    RowsCleared();
}

void TItemStrings::Delete(int Index) {
    CheckIndex(Index, GetCount());
    FRows.erase(FRows.begin() + Index);
    RowDeleted(Index);
}

void TItemStrings::Insert(int Index, const std::string& S) {
    if (Index < 0)
        Index = GetCount();
    // A negative index appends; an index past the end throws, and the store is left unchanged. New
    // rows carry no object.
    if (Index > GetCount())
        throw EOutOfResources(SInsertLineError);
    FRows.insert(FRows.begin() + Index, {AsStored(S), nullptr});
    RowInserted(Index);
}

int TItemStrings::Add(const std::string& S) {
    int at = GetCount();
    // In a sorted store the text goes after every row that compares less or equal,
    // case-insensitively, so equal texts keep the order they were added in. Adding Banana to
    // apple, cherry places it at 1.
    if (Sorted()) {
        at = 0;
        while (at < GetCount() && AnsiCompareText(Get(at), S) <= 0)
            ++at;
    }
    Insert(at, S);
    return at;
}

// ---- TListBoxStrings -----------------------------------------------------------------------------

// The items are the box's own; the list, once made, shows their texts.
TListBoxStrings::TListBoxStrings(TCustomListBox* list) : TItemStrings(list->FRows), FList(list) {}

bool TListBoxStrings::Sorted() const { return FList->Sorted(); }

void TListBoxStrings::RowPut(int Index) {
    // The text shown is the stored form set by Put, not the text passed in.
    if (FList->WidgetMade())
        List(FList)->item(Index)->setText(ToQString(FRows[size_t(Index)].first));
}

void TListBoxStrings::RowsCleared() {
    if (FList->WidgetMade()) {
        QListWidget* l = List(FList);
        FList->FSyncing = true;
        l->clear();
        FList->FSyncing = false;
    }
}

// takeItem removes the item from the widget and delete frees it; FSyncing hides any selection
// change this causes.
void TListBoxStrings::RowDeleted(int Index) {
    if (FList->WidgetMade()) {
        QListWidget* l = List(FList);
        FList->FSyncing = true;
        delete l->takeItem(Index);
        FList->FSyncing = false;
    }
}

void TListBoxStrings::RowInserted(int Index) {
    if (FList->WidgetMade()) {
        QListWidget* l = List(FList);
        FList->FSyncing = true;
        l->insertItem(Index, ToQString(FRows[size_t(Index)].first));
        FList->FSyncing = false;
        // Measure runs after the item is in the widget, so a variable row gets its height as it is
        // added.
        FList->Measure(Index);
    }
}
