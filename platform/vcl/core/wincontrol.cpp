// TWinControl, TGraphicControl and TCustomControl: window handles, the non-client frame, painting,
// alignment, focus, keys and the routing of mouse messages to graphic children. GUI core.
#include <QApplication>
#include <QPointer>
#include <QPainter>
#include <QScopedValueRollback>
#include <QVariant>
#include <QWidget>

#include <algorithm>

#include "controls.h"
#include "cp1251.h"
#include "dragdock.h"
#include "forms.h"
#include "handle.h"
#include "winapi.h"
#include "graphics_qt.h"

TWinControl::TWinControl(TComponent* AOwner) : TControl(AOwner), FBrush(std::make_unique<TBrush>()) {
    // Sets the brush from the start, so an erase done before any color change already uses the
    // control's color.
    FBrush->SetColor(FColor);
}

TWinControl::~TWinControl() {
    // Handlers that run while the children go must already see this as gone.
    *FAlive = false;
    // The dock manager gives the window procedure back; clients docked here float from now on.
    FDockManager.reset();
    for (TControl* c : FDockClients)
        c->FHostDockSite = nullptr;
    FDockClients.clear();
    // The children go with the window, whoever owns them: no child outlives its parent window.
    while (!FControls.empty()) {
        // Each child is taken from the back and removed before it is deleted. The child's own
        // destructor then sees no parent, and the loop ends once RemoveControl has emptied the
        // list.
        TControl* c = FControls.back();
        RemoveControl(c);
        delete c;
    }
    // Leave the parent while still a TWinControl, so it drops this from its tab order too.
    if (Parent())
        Parent()->RemoveControl(this);
    // The window goes last, after the children and the parent have let go of this control.
    FreeHandle();
}

// ---- handle ----------------------------------------------------------------------------------------

HWND TWinControl::Handle() {
    // Creates the window on demand; code that must not create one checks HandleAllocated instead.
    HandleNeeded();
    return FHandle;
}

void TWinControl::HandleNeeded() {
    if (FHandle)
        return;
    // The parent's window is made first, so this window has a client widget to live in.
    if (FParent)
        FParent->HandleNeeded();
    // Checked again because making the parent's window runs its CreateChildHandles, which may
    // already have made this one if it is visible.
    if (!FHandle) {
        CreateWnd();
        CreateChildHandles();
    }
}

// Hidden children, such as the controls of pages not shown, get their windows when first shown
// (UpdateShowing) or asked for, as the VCL leaves them.
void TWinControl::CreateChildHandles() {
    // Only visible windowed children get a window here.
    for (TControl* c : FControls)
        if (auto* w = dynamic_cast<TWinControl*>(c); w && w->Visible())
            w->HandleNeeded();
}

void TWinControl::CreateParams(TCreateParams& Params) {
    // Starts from a fresh TCreateParams, so an override that calls this gets the defaults. The
    // style reflects the enabled and tab-stop state at this moment.
    Params = TCreateParams();
    Params.Caption = Text();
    Params.Style = WS_CHILD | WS_CLIPSIBLINGS;
    if (!Enabled())
        Params.Style |= WS_DISABLED;
    if (FTabStop)
        Params.Style |= WS_TABSTOP;
    Params.X = Left();
    Params.Y = Top();
    Params.Width = Width();
    Params.Height = Height();
    Params.WindowClass.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
}

void TWinControl::CurrentStyles(DWORD& Style, DWORD& ExStyle) {
    // Without a window the styles are worked out from CreateParams on each call. With a window,
    // the values cached by CreateWnd are returned, so a style change made through CreateParams
    // shows only after the window is made again.
    if (!FHandle) {
        TCreateParams p;
        CreateParams(p);
        FWndStyle = p.Style;
        FWndExStyle = p.ExStyle;
    }
    Style = FWndStyle;
    ExStyle = FWndExStyle;
}

void TWinControl::CreateWnd() {
    TApplication::QtApp();
    TCreateParams p;
    CreateParams(p);
    FWndStyle = p.Style;
    FWndExStyle = p.ExStyle;
    bool popup = IsPopupWindow(this);
    // Children go into the parent's client widget, not its outer handle, so they sit inside the
    // parent's frame.
    QWidget* parentWidget = FParent ? ClientWidget(FParent) : nullptr;
    // A popup is a top-level window over its owner's window, placed exactly where asked and never
    // activated: the tool-tip kind of window (not Qt's popup, which grabs the input and closes itself).
    if (popup && parentWidget)
        parentWidget = parentWidget->window();
    FHandle = new TWidgetHandle(this, parentWidget);
    if (popup) {
        Qt::WindowFlags flags = Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus;
        // A popup the mouse passes through (a hint over the item it names): the window system must not
        // take the pointer into it either, or the window beneath hears the mouse leave and a click
        // lands on the popup instead.
        if (p.ExStyle & WS_EX_TRANSPARENT)
            flags |= Qt::WindowTransparentForInput;
        FHandle->setWindowFlags(flags);
        FHandle->setAttribute(Qt::WA_ShowWithoutActivating);
    }
    // A window made after its later siblings' goes under them: the stacking follows the controls'
    // order whenever each window is made.
    if (FParent && !popup) {
        // Scans from this control towards the end of the parent's list. The first later sibling
        // that has a window and is not a popup is the one to go under. With siblings A, B and C
        // where only C has a window, a newly made B goes under C; with no such sibling, B keeps
        // the top place Qt gives a new child.
        const auto& v = FParent->FControls;
        for (auto it = std::find(v.begin(), v.end(), this); it != v.end(); ++it)
            if (auto* w = dynamic_cast<TWinControl*>(*it);
                w && w != this && w->FHandle && !IsPopupWindow(w)) {
                FHandle->stackUnder(w->FHandle);
                break;
            }
    }
    FHandle->setEnabled(Enabled());
    // Only top-level windows carry a title, converted from the control's cp1251 text to UTF-8.
    if (IsTopLevel())
        FHandle->setWindowTitle(QString::fromStdString(Cp1251ToUtf8(Text())));
    // The geometry is set before WM_CREATE, so its handlers see the final size.
    UpdateHandleGeometry();
    Perform(WM_CREATE, 0, 0);
    // The client box is worked out after the WM_CREATE handlers have run.
    UpdateClientGeometry();
    // A top-level, non-popup window is not shown here; RecreateWnd shows one again when it was
    // showing.
    if (popup)
        FHandle->setVisible(Showing());
    else if (FParent)
        FHandle->setVisible(Visible());
}

void TWinControl::DestroyHandle() {
    // A window on the screen cannot just vanish: it is made again at once.
    if (Showing())
        RecreateWnd();
    else
        FreeHandle();
}

void TWinControl::FreeHandle() {
    if (!FHandle)
        return;
    // The children's windows go first, depth first, so each child's WM_DESTROY arrives while its
    // parent's window still exists. The csDestroyingHandle flag stays set for the whole step.
    FControlState << csDestroyingHandle;
    for (TControl* c : FControls)
        if (auto* w = dynamic_cast<TWinControl*>(c))
            w->FreeHandle();
    DestroyWnd();
    FControlState >> csDestroyingHandle;
}

void TWinControl::DestroyWnd() {
    if (!FHandle)
        return;
    Perform(WM_DESTROY, 0, 0);
    ForgetControl(this);
    TWidgetHandle* h = FHandle;
    // FHandle is cleared before Detach and hide, so handlers that run during them see no window.
    FHandle = nullptr;
    h->Detach();
    // A focused window gives the focus up quietly: hiding it would make Qt hand the focus to a
    // neighbour in the middle of the focus change that freed it.
    if (QWidget* f = QApplication::focusWidget(); f && (f == h || h->isAncestorOf(f)))
        f->clearFocus();
    h->hide();
    // The control may be going away inside one of its own events; Qt deletes the widget later.
    h->deleteLater();
}

// Does nothing for a control without a window. CreateWnd never shows a top-level window, so a
// showing one is shown here, and UpdateShowing then makes windows again for the children that
// show.
void TWinControl::RecreateWnd() {
    if (!FHandle)
        return;
    FreeHandle();
    HandleNeeded();
    if (IsTopLevel() && FShowing)
        FHandle->show();
    UpdateShowing();
}

// Both HandleWidget and ClientWidget create the window when it is missing.
QWidget* HandleWidget(TWinControl* c) { return c->Handle(); }

QWidget* ClientWidget(TWinControl* c) {
    HWND h = c->Handle();
    return h ? h->Client() : nullptr;
}

// Never creates a window: it gives null for a control without one.
QWidget* NativeWidget(TWinControl* c) { return c->HandleAllocated() ? c->Handle()->Native : nullptr; }

// The widget that takes the keyboard focus is the wrapped native widget when there is one, else
// the client widget.
QWidget* FocusWidget(TWinControl* c) {
    if (!c->HandleAllocated())
        return nullptr;
    HWND h = c->Handle();
    return h->Native ? h->Native : h->Client();
}

// The window system may refuse activateWindow. The fallback, Qt's setActiveWindow, is used only
// when no modal widget is up or when w itself is the modal one, so an open modal is never
// bypassed.
void ActivateWindowNow(QWidget* w) {
    if (!w || !w->isVisible() || w->isActiveWindow())
        return;
    w->activateWindow();
    QWidget* modal = QApplication::activeModalWidget();
    if (!w->isActiveWindow() && (!modal || modal == w))
        QApplication::setActiveWindow(w);
}

// Runs later from the event loop. The QPointer turns a window deleted meanwhile into null, which
// ActivateWindowNow ignores. The window is activated only if no visible window is active by then.
void GiveActivationBack(QWidget* w) {
    QPointer<QWidget> window = w;
    QMetaObject::invokeMethod(
        qApp,
        [window] {
            QWidget* active = QApplication::activeWindow();
            if (!active || !active->isVisible())
                ActivateWindowNow(window);
        },
        Qt::QueuedConnection);
}

namespace {
// A widget with this property set paints the control's content itself, so SetNativeWidget gives it
// no paint cover.
const char kDeliversPaint[] = "qbxDeliversPaint";
}

void SetDeliversPaint(QWidget* w) { w->setProperty(kDeliversPaint, true); }

void SetNativeWidget(TWinControl* c, QWidget* w) {
    HWND h = c->Handle();
    QWidget* client = h->Client();
    h->Native = w;
    // Unwrapping clears the focus proxy and deletes the cover; the previous native widget is not
    // deleted here.
    if (!w) {
        client->setFocusProxy(nullptr);
        delete h->Cover;
        h->Cover = nullptr;
        return;
    }
    w->setParent(client);
    w->installEventFilter(new TMessageFilter(c, TMessageFilter::Native, w));
    RouteInputAreas(c, w);
    // The wrapped widget fills the client area and takes the client's focus through the focus
    // proxy.
    w->setGeometry(0, 0, client->width(), client->height());
    w->show();
    client->setFocusProxy(w);
    if (w->property(kDeliversPaint).toBool()) {
        delete h->Cover;
        h->Cover = nullptr;
        return;
    }
    // Otherwise a cover over the wrapped widget carries the control's own painting; it is made
    // once and reused.
    if (!h->Cover)
        h->Cover = new TPaintCover(c, client);
    h->Cover->setGeometry(0, 0, client->width(), client->height());
    // Above the wrapped widget, below the child windows: these clip the control's painting.
    h->Cover->raise();
    for (QObject* o : client->children())
        if (auto* child = dynamic_cast<TWidgetHandle*>(o))
            child->raise();
    h->Cover->show();
}

void TWinControl::UpdateHandleGeometry() {
    if (!FHandle)
        return;
    // Qt answers a shown window's resize at once, before the move, with the old place: that echo
    // must not become the bounds.
    QScopedValueRollback<bool> placing(FHandle->Placing, true);
    // A child is placed in its parent's client coordinates; top-level windows and popups take the
    // branch below, where they are moved on the screen.
    if (FParent && !IsPopupWindow(this))
        FHandle->setGeometry(Left(), Top(), Width(), Height());
    else {
        // A window with a fixed border keeps min = max size; it moves with the control's bounds.
        if (FHandle->minimumSize() == FHandle->maximumSize())
            FHandle->setFixedSize(Width(), Height());
        else {
            // The window manager sizes the window too: it is told the limits, as Windows asks a
            // window for them before sizing it.
            TSizeConstraints lim = Constraints();
            // ConstrainedResize may change the limits. A maximum of 0 or less means no limit,
            // given to Qt as QWIDGETSIZE_MAX.
            ConstrainedResize(lim.MinWidth, lim.MinHeight, lim.MaxWidth, lim.MaxHeight);
            FHandle->setMinimumSize(std::max(lim.MinWidth, 0), std::max(lim.MinHeight, 0));
            FHandle->setMaximumSize(lim.MaxWidth > 0 ? lim.MaxWidth : QWIDGETSIZE_MAX,
                                    lim.MaxHeight > 0 ? lim.MaxHeight : QWIDGETSIZE_MAX);
            FHandle->resize(Width(), Height());
        }
        FHandle->move(Left(), Top());
    }
}

void TWinControl::UpdateClientGeometry() {
    TNCCalcSizeParams params;
    // WM_NCCALCSIZE shrinks the whole bounds to the client box. A box that inverts becomes empty:
    // a 20 by 20 control with a 12-pixel edge gets Left 12 and Right 8, and Right is clamped to
    // 12, giving width 0.
    params.Rgrc[0] = Rect(0, 0, Width(), Height());
    Perform(WM_NCCALCSIZE, 0, reinterpret_cast<LPARAM>(&params));
    FClientBox = params.Rgrc[0];
    if (FClientBox.Right < FClientBox.Left)
        FClientBox.Right = FClientBox.Left;
    if (FClientBox.Bottom < FClientBox.Top)
        FClientBox.Bottom = FClientBox.Top;
    // The box is worked out even without a window, so GetClientRect and ClientOrigin work before
    // one exists.
    if (!FHandle)
        return;
    // The client widget, the wrapped widget, the cover and the scroll bars all follow the new box.
    FHandle->Client()->setGeometry(FClientBox.Left, FClientBox.Top, FClientBox.Width(), FClientBox.Height());
    if (QWidget* native = NativeWidget(this))
        native->setGeometry(0, 0, FClientBox.Width(), FClientBox.Height());
    if (FHandle->Cover)
        FHandle->Cover->setGeometry(0, 0, FClientBox.Width(), FClientBox.Height());
    PlaceScrollBars(this);
}

TRect TWinControl::GetClientRect() {
    if (!FHandle)
        UpdateClientGeometry();
    // The client rectangle always starts at 0,0; its size is that of the box inside the frame.
    return Rect(0, 0, FClientBox.Width(), FClientBox.Height());
}

void TWinControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    // What changed is read after the size limits apply: a resize only the limits make is one too.
    const TRect was = BoundsRect();
    // The base class applies the size limits, so the comparison below sees the final bounds.
    TControl::SetBounds(ALeft, ATop, AWidth, AHeight);
    const bool sized = Width() != was.Width() || Height() != was.Height();
    const bool moved = Left() != was.Left || Top() != was.Top;
    UpdateHandleGeometry();
    // WM_WINDOWPOSCHANGED is sent only with a window, and the flags tell which part changed: a
    // move alone carries SWP_NOSIZE and is followed by no WM_SIZE.
    if (FHandle && (sized || moved)) {
        TWindowPos pos;
        pos.hwnd = FHandle;
        pos.x = Left();
        pos.y = Top();
        pos.cx = Width();
        pos.cy = Height();
        pos.flags =
            SWP_NOZORDER | SWP_NOACTIVATE | (sized ? 0u : UINT(SWP_NOSIZE)) | (moved ? 0u : UINT(SWP_NOMOVE));
        Perform(WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&pos));
    }
    // WM_SIZE is sent even without a window, after the client box is updated, and it carries the
    // client size rather than the outer size.
    if (sized) {
        UpdateClientGeometry();
        TRect r = GetClientRect();
        Perform(WM_SIZE, SIZE_RESTORED, MAKELPARAM(r.Width(), r.Height()));
    }
}

void TWinControl::SetBorderWidth(int v) {
    if (FBorderWidth == v)
        return;
    FBorderWidth = v;
    // The border width changes the client box, so the box and the alignment are redone before the
    // frame is repainted.
    UpdateClientGeometry();
    Realign();
    if (FHandle)
        FHandle->update();
}

// ---- children --------------------------------------------------------------------------------------

void TControl::SetParent(TWinControl* AParent) {
    if (FParent == AParent)
        return;
    // Setting the same parent again returns early; only a control made its own direct parent
    // throws.
    if (AParent == this)
        throw EInvalidOperation("A control cannot have itself as its parent");
    if (FParent)
        FParent->RemoveControl(this);
    if (AParent) {
        AParent->InsertControl(this);
        if (FParentColor)
            Perform(CM_PARENTCOLORCHANGED, 0, 0);
        if (FParentFont)
            Perform(CM_PARENTFONTCHANGED, 0, 0);
        if (FParentShowHint)
            Perform(CM_PARENTSHOWHINTCHANGED, 0, 0);
        TRect pc = AParent->GetClientRect();
        // Anchoring measures later changes of the parent's client size from the size it has at
        // this moment.
        FAnchorBaseW = pc.Width();
        FAnchorBaseH = pc.Height();
        InvalidateControl(FVisible, false);
        RequestAlign();
    }
}

void TWinControl::SetParent(TWinControl* AParent) {
    if (Parent() == AParent)
        return;
    // The widget lives inside the old parent's client widget, so it is freed before the move.
    if (FHandle) {
        // A window moves to its new parent by being made again there.
        FreeHandle();
    }
    TControl::SetParent(AParent);
    // The window is made at once only when the new parent already has one; otherwise it comes
    // later, on demand.
    if (AParent && AParent->HandleAllocated()) {
        HandleNeeded();
    }
    UpdateShowing();
}

void TWinControl::InsertControl(TControl* c) {
    c->FParent = this;
    FControls.push_back(c);
    // A windowed child is appended to the tab list, so it comes last in the tab order.
    if (auto* w = dynamic_cast<TWinControl*>(c))
        FTabList.push_back(w);
}

void TWinControl::RemoveControl(TControl* c) {
    // The order matters: the old area is invalidated, the form gives up focus held in the child,
    // the tab list and the window are dropped, and only then does the child leave the list.
    // DoAlign then lays out the children that remain.
    c->InvalidateControl(c->FVisible, false);
    if (auto* w = dynamic_cast<TWinControl*>(c)) {
        if (TCustomForm* f = GetParentForm(this))
            f->DefocusControl(w, true);
        std::erase(FTabList, w);
        w->FreeHandle();
    }
    ForgetControl(c);
    std::erase(FControls, c);
    c->FParent = nullptr;
    DoAlign();
}

bool TWinControl::ContainsControl(const TControl* Control) const {
    // Counts the control itself and any of its descendants.
    for (const TControl* c = Control; c; c = c->FParent)
        if (c == this)
            return true;
    return false;
}

TControl* TWinControl::ControlAtPos(TPoint Pos, bool AllowDisabled, bool AllowWinControls) {
    // The list is walked backwards because later controls paint on top, so the topmost control is
    // found first.
    for (auto it = FControls.rbegin(); it != FControls.rend(); ++it) {
        TControl* c = *it;
        if (!AllowWinControls && dynamic_cast<TWinControl*>(c))
            continue;
        if (!c->FVisible || (!c->FEnabled && !AllowDisabled))
            continue;
        // Pos is in this control's client coordinates. With Pos (50,40) and a child at 30,30, the
        // child is asked about (20,10).
        TPoint local(Pos.x - c->FLeft, Pos.y - c->FTop);
        if (!PtInRect(Rect(0, 0, c->FWidth, c->FHeight), local))
            continue;
        // CM_HITTEST lets a control turn down a point inside its bounds, for example a transparent
        // part; the search then goes on to the controls below.
        if (c->Perform(CM_HITTEST, 0, MAKELPARAM(local.x, local.y)) != 0)
            return c;
    }
    return nullptr;
}

void TWinControl::Notification(TComponent* AComponent, TOperation Operation) {
    TControl::Notification(AComponent, Operation);
}

// ---- alignment -------------------------------------------------------------------------------------

void TWinControl::EnableAlign() {
    // DisableAlign and EnableAlign nest. Only the call that brings the level back to zero
    // realigns, and only if an alignment was asked for meanwhile; an extra EnableAlign at level 0
    // does nothing.
    if (FAlignLevel > 0 && --FAlignLevel == 0 && FControlState.Contains(csAlignmentNeeded))
        Realign();
}

void TWinControl::Realign() { DoAlign(); }

void TWinControl::DoAlign() {
    // A going window lays out nothing more (its children go with it).
    if (ComponentState().Contains(csDestroying))
        return;
    // While disabled or loading, the request is only recorded; EnableAlign acts on it later.
    if (FAlignLevel > 0 || ComponentState().Contains(csLoading)) {
        FControlState << csAlignmentNeeded;
        return;
    }
    // An alignment asked for during a pass, such as by a child's SetBounds, is dropped, not
    // queued.
    if (FAligning)
        return;
    FAligning = true;
    FControlState >> csAlignmentNeeded;
    // The flag is reset on an exception too, or later alignments would never run again.
    try {
        TRect r = GetClientRect();
        AdjustClientRect(r);
        AlignControls(nullptr, r);
    } catch (...) {
        FAligning = false;
        throw;
    }
    FAligning = false;
}

void TWinControl::AdjustClientRect(TRect&) {}

void TWinControl::AlignControls(TControl*, TRect& r) {
    // Anchoring runs first and then alignment, in the order top, bottom, left, right, client. Each
    // aligned group takes a strip off r, and what is left goes to the next group.
    TRect pc = GetClientRect();
    // Anchored controls follow the change of the client size since their bounds were last set.
    for (TControl* c : FControls) {
        // A base width below 0 means that no base has been taken yet, so the control is not
        // anchored.
        if (c->FAlign != alNone || c->FAnchorBaseW < 0)
            continue;
        if (auto* w = dynamic_cast<TWinControl*>(c); w && IsPopupWindow(w))
            continue;
        // With the client grown from 200 to 260 wide (dw 60): akLeft with akRight widens the
        // control by 60, akRight alone moves it right by 60, and neither moves it by 30, keeping
        // it centered.
        int dw = pc.Width() - c->FAnchorBaseW, dh = pc.Height() - c->FAnchorBaseH;
        if (dw == 0 && dh == 0)
            continue;
        int l = c->FLeft, t = c->FTop, w = c->FWidth, h = c->FHeight;
        TAnchors a = c->FAnchors;
        if (a.Contains(akRight)) {
            if (a.Contains(akLeft))
                w += dw;
            else
                l += dw;
        } else if (!a.Contains(akLeft)) {
            l += dw / 2;
        }
        if (a.Contains(akBottom)) {
            if (a.Contains(akTop))
                h += dh;
            else
                t += dh;
        } else if (!a.Contains(akTop)) {
            t += dh / 2;
        }
        // The base is updated before SetBounds, so a realign that SetBounds starts sees no change
        // left to apply.
        c->FAnchorBaseW = pc.Width();
        c->FAnchorBaseH = pc.Height();
        c->SetBounds(l, t, w, h);
    }

    auto collect = [&](TAlign a) {
        std::vector<TControl*> v;
        for (TControl* c : FControls)
            if (c->FAlign == a && c->FVisible)
                v.push_back(c);
        // Controls are ordered by where they sit, so the one nearest an edge lands against it.
        // alBottom and alRight sort by the far edge, largest first. The stable sort keeps list
        // order for ties.
        std::stable_sort(v.begin(), v.end(), [a](TControl* x, TControl* y) {
            switch (a) {
            case alTop: return x->FTop < y->FTop;
            case alBottom: return x->FTop + x->FHeight > y->FTop + y->FHeight;
            case alLeft: return x->FLeft < y->FLeft;
            case alRight: return x->FLeft + x->FWidth > y->FLeft + y->FWidth;
            default: return false;
            }
        });
        return v;
    };
    for (TControl* c : collect(alTop)) {
        // With client 0,0,300,200 and a top panel 30 high, the panel gets 0,0,300,30 and r.Top
        // becomes 30.
        c->SetBounds(r.Left, r.Top, r.Width(), c->FHeight);
        r.Top += c->FHeight;
    }
    for (TControl* c : collect(alBottom)) {
        c->SetBounds(r.Left, r.Bottom - c->FHeight, r.Width(), c->FHeight);
        r.Bottom -= c->FHeight;
    }
    for (TControl* c : collect(alLeft)) {
        // The height is clamped at 0 because r may invert once the top and bottom strips exceed
        // the client.
        c->SetBounds(r.Left, r.Top, c->FWidth, std::max(0, r.Height()));
        r.Left += c->FWidth;
    }
    for (TControl* c : collect(alRight)) {
        c->SetBounds(r.Right - c->FWidth, r.Top, c->FWidth, std::max(0, r.Height()));
        r.Right -= c->FWidth;
    }
    // Every alClient control gets the same remaining rectangle.
    for (TControl* c : collect(alClient))
        c->SetBounds(r.Left, r.Top, std::max(0, r.Width()), std::max(0, r.Height()));
}

// ---- showing ---------------------------------------------------------------------------------------

bool TWinControl::Showing() {
    // A top-level window uses its stored flag. A popup needs to be visible and needs its parent
    // chain showing, if it has a parent. Any other control also needs a parent.
    if (IsTopLevel())
        return FShowing;
    if (IsPopupWindow(this))
        return Visible() && (!Parent() || Parent()->Showing());
    return Visible() && Parent() && Parent()->Showing();
}

void TWinControl::UpdateShowing() {
    // A top-level window's FShowing is set elsewhere; here it only passes the update down. A
    // control that now shows gets its window, which is how hidden pages get theirs.
    bool now = IsTopLevel() ? FShowing : Showing();
    if (now && !FHandle)
        HandleNeeded();
    if (!IsTopLevel() && now != FShowing) {
        FShowing = now;
        Perform(CM_SHOWINGCHANGED, 0, 0);
    }
    // Every windowed child is visited, hidden ones too, so they all take the new state.
    for (TControl* c : FControls)
        if (auto* w = dynamic_cast<TWinControl*>(c))
            w->UpdateShowing();
}

// A non-popup child follows Visible, not Showing: under a hidden parent it stays set visible, and
// Qt hides it with the parent widget. A popup is a separate window, so it follows Showing.
void TWinControl::CMShowingChanged(TMessage&) {
    if (FHandle && IsPopupWindow(this))
        FHandle->setVisible(Showing());
    else if (FHandle && FParent)
        FHandle->setVisible(Visible());
}

void TWinControl::CMVisibleChanged(TMessage& Message) {
    TControl::CMVisibleChanged(Message);
    if (FHandle && IsPopupWindow(this))
        FHandle->setVisible(Showing());
    else if (FHandle && FParent)
        FHandle->setVisible(Visible());
    // A top-level window's showing state is not driven by Visible here.
    if (!IsTopLevel())
        UpdateShowing();
}

void TWinControl::CMEnabledChanged(TMessage& Message) {
    // When the control being disabled holds the form's active control, or is itself that control,
    // the focus is moved off before the widget is disabled.
    if (!Enabled() && FParent) {
        if (TCustomForm* f = GetParentForm(this))
            if (f->ActiveControl() && ContainsControl(f->ActiveControl()))
                f->DefocusControl(this, false);
    }
    if (FHandle)
        FHandle->setEnabled(Enabled());
    TControl::CMEnabledChanged(Message);
}

void TWinControl::CMColorChanged(TMessage& Message) {
    FBrush->SetColor(Color());
    TControl::CMColorChanged(Message);
    // Each child is told, so those that follow the parent's color can pick it up.
    for (TControl* c : FControls)
        c->Perform(CM_PARENTCOLORCHANGED, 0, 0);
}

void TWinControl::CMFontChanged(TMessage& Message) {
    TControl::CMFontChanged(Message);
    // A wrapped native widget is given the font directly, as Qt font.
    if (QWidget* native = NativeWidget(this))
        native->setFont(Font()->QtFont());
    for (TControl* c : FControls)
        c->Perform(CM_PARENTFONTCHANGED, 0, 0);
}

void TWinControl::CMShowHintChanged(TMessage& Message) {
    TControl::CMShowHintChanged(Message);
    for (TControl* c : FControls)
        c->Perform(CM_PARENTSHOWHINTCHANGED, 0, 0);
}

void TWinControl::CMTextChanged(TMessage& Message) {
    TControl::CMTextChanged(Message);
    // The title exists only on top-level windows.
    if (FHandle && IsTopLevel())
        FHandle->setWindowTitle(QString::fromStdString(Cp1251ToUtf8(Text())));
}

// ---- painting --------------------------------------------------------------------------------------

void TWinControl::Invalidate() {
    if (FHandle) {
        // The outer widget carries the frame and the client widget carries the content, so both
        // are scheduled.
        FHandle->update();
        FHandle->Client()->update();
    }
}

void TWinControl::Update() {
    if (FHandle)
        FHandle->repaint();
}

void TWinControl::Repaint() {
    if (FHandle) {
        FHandle->repaint();
        FHandle->Client()->repaint();
    }
}

void TWinControl::WMPaint(TWMPaint& Message) { PaintHandler(Message); }

void TWinControl::PaintHandler(TWMPaint& Message) {
    // Without a device context there is nothing to paint into. The window's content is drawn first
    // and the graphic children on top.
    if (!Message.DC)
        return;
    PaintWindow(Message.DC);
    PaintControls(Message.DC, nullptr);
}

void TWinControl::PaintWindow(HDC DC) {
    // The message is given to DefaultHandler; TCustomControl replaces this step with its Paint.
    TMessage m = MakeMessage(WM_PAINT, reinterpret_cast<WPARAM>(DC), 0);
    DefaultHandler(m);
}

void TWinControl::PaintControls(HDC DC, TControl* First) {
    QPainter* p = DC ? CanvasPainter(DC) : nullptr;
    if (!p)
        return;
    auto it = FControls.begin();
    // Painting starts at First. If First is not in the list, find gives the end, and nothing is
    // painted.
    if (First)
        it = std::find(FControls.begin(), FControls.end(), First);
    for (; it != FControls.end(); ++it) {
        TControl* c = *it;
        // Only graphic children are drawn here, since windowed ones paint their own widgets;
        // children of zero size are skipped.
        if (dynamic_cast<TWinControl*>(c) || !c->FVisible || c->FWidth <= 0 || c->FHeight <= 0)
            continue;
        // Each child paints in its own coordinates, clipped to its bounds. save and restore keep
        // one child's translation and clipping from reaching the next.
        p->save();
        p->translate(c->FLeft, c->FTop);
        p->setClipRect(0, 0, c->FWidth, c->FHeight, Qt::IntersectClip);
        c->Perform(WM_PAINT, reinterpret_cast<WPARAM>(DC), 0);
        p->restore();
    }
}

void TWinControl::WMEraseBkgnd(TWMEraseBkgnd& Message) {
    if (Message.DC) {
        TBrush* brush = Message.DC->Brush();
        // The DC's brush color and style are restored, so the DC is left as it was found.
        TColor keepColor = brush->Color();
        TBrushStyle keepStyle = brush->Style();
        brush->SetColor(Color());
        brush->SetStyle(bsSolid);
        Message.DC->FillRect(GetClientRect());
        brush->SetColor(keepColor);
        brush->SetStyle(keepStyle);
    }
    // The result says that the background is erased, even when there was no DC to fill.
    Message.Result = 1;
}

void TWinControl::WMNCCalcSize(TWMNCCalcSize& Message) {
    if (!Message.CalcSize_Params)
        return;
    DWORD style, ex;
    CurrentStyles(style, ex);
    // Edge widths: BorderWidth, plus 1 for WS_BORDER, plus 2 for a client edge or 1 for a static
    // edge. A 100 by 50 control with WS_BORDER, a client edge and BorderWidth 2 has an edge of 5,
    // giving client 5,5,95,45.
    int edge = FBorderWidth;
    if (style & WS_BORDER)
        edge += 1;
    if (ex & WS_EX_CLIENTEDGE)
        edge += 2;
    else if (ex & WS_EX_STATICEDGE)
        edge += 1;
    TRect& r = Message.CalcSize_Params->Rgrc[0];
    InflateRect(r, -edge, -edge);
    // Window scroll bars sit in the frame, at the right and the bottom.
    if (style & WS_VSCROLL)
        r.Right = std::max(r.Left, r.Right - GetSystemMetrics(SM_CXVSCROLL));
    if (style & WS_HSCROLL)
        r.Bottom = std::max(r.Top, r.Bottom - GetSystemMetrics(SM_CYHSCROLL));
    Message.Result = 0;
}

void TWinControl::WMNCPaint(TWMNCPaint& Message) {
    HDC dc = Message.DC;
    if (!dc)
        return;
    DWORD style, ex;
    CurrentStyles(style, ex);
    // The frame is drawn in the same order and widths that WMNCCalcSize subtracts, so it fills
    // exactly the band around the client box.
    TRect r = Rect(0, 0, Width(), Height());
    if (style & WS_BORDER) {
        dc->Brush()->SetColor(clWindowFrame);
        dc->FrameRect(r);
        InflateRect(r, -1, -1);
    }
    if (ex & WS_EX_CLIENTEDGE)
        dc->DrawEdge(r, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    else if (ex & WS_EX_STATICEDGE)
        dc->DrawEdge(r, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
    if (FBorderWidth > 0) {
        dc->Brush()->SetColor(Color());
        for (int i = 0; i < FBorderWidth; ++i) {
            dc->FrameRect(r);
            InflateRect(r, -1, -1);
        }
    }
    // The corner between two window scroll bars.
    if ((style & WS_VSCROLL) && (style & WS_HSCROLL)) {
        dc->Brush()->SetColor(clBtnFace);
        // The corner uses FClientBox, so it sits just right of and below the client box, where the
        // two scroll bar areas meet.
        dc->FillRect(Rect(FClientBox.Right, FClientBox.Bottom,
                          FClientBox.Right + GetSystemMetrics(SM_CXVSCROLL),
                          FClientBox.Bottom + GetSystemMetrics(SM_CYHSCROLL)));
    }
}

void TWinControl::WMSize(TWMSize& Message) {
    (void)Message;
    // Children are placed before Resize runs, so the control's resize handling sees the new
    // layout; no Resize is sent while loading.
    Realign();
    if (!ComponentState().Contains(csLoading))
        Resize();
}

// ---- focus -----------------------------------------------------------------------------------------

int TWinControl::TabOrder() const {
    if (!Parent())
        return -1;
    auto& v = Parent()->FTabList;
    auto it = std::find(v.begin(), v.end(), this);
    // Gives -1 both without a parent and when the control is missing from the parent's tab list.
    return it == v.end() ? -1 : int(it - v.begin());
}

void TWinControl::SetTabOrder(int v) {
    if (!Parent())
        return;
    auto& list = Parent()->FTabList;
    std::erase(list, this);
    // An out-of-range order means last: after removal from a list of 4, the list holds 3, and 10
    // becomes 3.
    if (v < 0 || v > int(list.size()))
        v = int(list.size());
    list.insert(list.begin() + v, this);
}

void TWinControl::SetTabStop(bool v) {
    if (FTabStop == v)
        return;
    FTabStop = v;
    Perform(CM_TABSTOPCHANGED, 0, 0);
}

void TWinControl::GetTabOrderList(std::vector<TWinControl*>& List) {
    // Depth first: each child is followed by all of its own descendants before the next sibling.
    for (TWinControl* w : FTabList) {
        List.push_back(w);
        w->GetTabOrderList(List);
    }
}

TWinControl* TWinControl::FindNextControl(TWinControl* CurControl, bool GoForward, bool CheckTabStop,
                                          bool CheckParent) {
    std::vector<TWinControl*> list;
    GetTabOrderList(list);
    if (list.empty())
        return nullptr;
    int n = int(list.size());
    int start = -1;
    for (int i = 0; i < n; ++i)
        if (list[size_t(i)] == CurControl)
            start = i;
    // When CurControl is null or not in the list, the walk starts just past the end: forward it
    // begins at index 0, backward at the last entry.
    if (start < 0)
        start = GoForward ? n - 1 : 0;
    int i = start;
    for (int step = 0; step < n; ++step) {
        // The walk wraps around and takes at most n steps, stopping at CurControl. With [A, B, C]
        // and C current, forward gives A. CheckParent keeps it to direct children.
        i = GoForward ? (i + 1) % n : (i + n - 1) % n;
        TWinControl* w = list[size_t(i)];
        if (w == CurControl)
            break;
        if ((!CheckTabStop || w->TabStop()) && (!CheckParent || w->Parent() == this) && w->CanFocus())
            return w;
    }
    return nullptr;
}

void TWinControl::SelectFirst() {
    if (TWinControl* w = FindNextControl(nullptr, true, true, false))
        w->SetFocus();
}

void TWinControl::SelectNext(TWinControl* CurControl, bool GoForward, bool CheckTabStop) {
    if (TWinControl* w = FindNextControl(CurControl, GoForward, CheckTabStop, false))
        w->SetFocus();
}

bool TWinControl::CanFocus() {
    TCustomForm* form = GetParentForm(this);
    // The control needs a form above it or must be top-level itself, and every control up the
    // chain must be visible and enabled.
    if (!form && !IsTopLevel())
        return false;
    for (TWinControl* c = this; c; c = c->Parent())
        if (!c->Visible() || !c->Enabled())
            return false;
    return true;
}

bool TWinControl::Focused() {
    QWidget* w = FocusWidget(this);
    return w && w->hasFocus();
}

void TWinControl::SetFocus() {
    // Throws when CanFocus says no; callers that cannot be sure check CanFocus first.
    if (!CanFocus())
        throw EInvalidOperation("Cannot focus a disabled or invisible window");
    TCustomForm* form = GetParentForm(this);
    // The form's window is activated and the form is told of the new focus before Qt's focus
    // moves. The guard stops here if the form's handlers deleted this control.
    HandleNeeded();
    if (form && form != this) {
        HandleWidget(form)->activateWindow();
        // Qt delivers focus only to a window that is active; keep the form's idea of it regardless.
        TControlGuard self(this);
        form->SetFocusedControl(this);
        if (!self.Alive())
            return;
    }
    if (QWidget* w = FocusWidget(this))
        w->setFocus(Qt::OtherFocusReason);
}

void TWinControl::WMSetFocus(TWMSetFocus& Message) {
    DefaultHandler(Message);
    TControlGuard self(this);
    if (TCustomForm* f = GetParentForm(this))
        f->SetFocusedControl(this);
    // The client is repainted to show the focus; a wrapped native widget draws its own focus and
    // is left alone.
    if (self.Alive() && FHandle && !FHandle->Native)
        FHandle->Client()->update();
}

void TWinControl::WMKillFocus(TWMKillFocus& Message) { DefaultHandler(Message); }

void TWinControl::CMEnter(TMessage&) { DoEnter(); }

void TWinControl::CMExit(TMessage&) { DoExit(); }

void TWinControl::DoEnter() {
    if (OnEnter)
        OnEnter(this);
}

void TWinControl::DoExit() {
    if (OnExit)
        OnExit(this);
}

void TWinControl::CMFocusChanged(TCMFocusChanged& Message) {
    // Every child, graphic ones too, gets the same wParam.
    for (TControl* c : FControls)
        c->Perform(CM_FOCUSCHANGED, Message.Raw.WParam, 0);
}

// ---- keys ------------------------------------------------------------------------------------------

void TWinControl::KeyDown(WORD& Key, TShiftState Shift) {
    if (OnKeyDown)
        OnKeyDown(this, Key, Shift);
}

void TWinControl::KeyUp(WORD& Key, TShiftState Shift) {
    if (OnKeyUp)
        OnKeyUp(this, Key, Shift);
}

void TWinControl::KeyPress(char& Key) {
    if (OnKeyPress)
        OnKeyPress(this, Key);
}

void TWinControl::WMKeyDown(TWMKey& Message) {
    // Order: the form's KeyDown when it previews keys, then this control's KeyDown, then dialog
    // keys, then the default handler. A key set to 0 at any step stops the chain, and CharCode is
    // written back so the caller sees the change.
    TShiftState shift = KeyDataToShiftState(Message.KeyData);
    TCustomForm* form = GetParentForm(this);
    WORD key = WORD(Message.CharCode);
    TControlGuard self(this);
    if (form && form != this && form->KeyPreview())
        form->KeyDown(key, shift);
    if (key != 0 && self.Alive())
        KeyDown(key, shift);
    // A control deleted by a handler reports the key as used.
    if (!self.Alive())
        key = 0;
    Message.CharCode = key;
    if (key == 0)
        return;
    // Dialog keys go to the form unless the control asks for them.
    bool dialogKey = key == VK_TAB || key == VK_RETURN || key == VK_ESCAPE || key == VK_LEFT ||
                     key == VK_RIGHT || key == VK_UP || key == VK_DOWN || key == VK_EXECUTE ||
                     key == VK_CANCEL;
    if (dialogKey) {
        LRESULT code = Perform(WM_GETDLGCODE, 0, 0);
        // Arrows are the range VK_LEFT..VK_DOWN. A dialog key that the control does not ask for is
        // swallowed when the form's CM_DIALOGKEY returns nonzero.
        bool wanted = (key == VK_TAB && (code & DLGC_WANTTAB)) ||
                      ((key >= VK_LEFT && key <= VK_DOWN) && (code & DLGC_WANTARROWS)) ||
                      (code & DLGC_WANTALLKEYS);
        if (!wanted && form && form->Perform(CM_DIALOGKEY, key, Message.KeyData) != 0) {
            Message.CharCode = 0;
            return;
        }
    }
    if (self.Alive())
        DefaultHandler(Message);
}

// System keys take the same path as ordinary ones.
void TWinControl::WMSysKeyDown(TWMKey& Message) { WMKeyDown(Message); }

void TWinControl::WMKeyUp(TWMKey& Message) {
    // The same preview chain as WMKeyDown, without dialog-key routing.
    TShiftState shift = KeyDataToShiftState(Message.KeyData);
    WORD key = WORD(Message.CharCode);
    TCustomForm* form = GetParentForm(this);
    TControlGuard self(this);
    if (form && form != this && form->KeyPreview())
        form->KeyUp(key, shift);
    if (key != 0 && self.Alive())
        KeyUp(key, shift);
    Message.CharCode = key;
    if (key != 0 && self.Alive())
        DefaultHandler(Message);
}

void TWinControl::WMChar(TWMKey& Message) {
    // The same chain for characters. The character is handed on as unsigned char, so characters
    // above 127 keep their code.
    char original = char(Message.CharCode);
    char ch = original;
    TCustomForm* form = GetParentForm(this);
    TControlGuard self(this);
    if (form && form != this && form->KeyPreview())
        form->KeyPress(ch);
    if (ch != 0 && self.Alive())
        KeyPress(ch);
    if (!self.Alive())
        ch = 0;
    Message.CharCode = WPARAM(static_cast<unsigned char>(ch));
    if (ch == 0)
        return;
    // A character changed by KeyPress reaches the native widget as the new character.
    if (ch == original) {
        DefaultHandler(Message);
        return;
    }
    // While this object lives, the default handler passes the replaced character on to the native
    // widget.
    TMessageBoundary::TCharReplacement replaced(ch);
    DefaultHandler(Message);
}

void TWinControl::WMGetDlgCode(TMessage& Message) {
    // A wrapped native control wants arrows and characters, as the Windows controls it stands for.
    Message.Result = NativeWidget(this) ? DLGC_WANTARROWS | DLGC_WANTCHARS : 0;
}

// Offers a dialog key or character to the visible, enabled windowed children until one takes it.
static void OfferToChildren(const std::vector<TControl*>& children, TWMKey& Message) {
    for (TControl* c : children) {
        auto* w = dynamic_cast<TWinControl*>(c);
        // Only a child returning nonzero stops the search; otherwise Result is left as it was.
        if (w && w->Visible() && w->Enabled() &&
            w->Perform(Message.Raw.Msg, Message.Raw.WParam, Message.Raw.LParam) != 0) {
            Message.Result = 1;
            return;
        }
    }
}

void TWinControl::CMDialogKey(TWMKey& Message) {
    // Children get a chance first (a default or cancel button); the form moves the focus on Tab.
    OfferToChildren(FControls, Message);
}

// Accelerator characters go to graphic children too (a label focusing its control).
void TWinControl::CMDialogChar(TWMKey& Message) {
    // A copy is iterated because a handler may add or remove children.
    for (TControl* c : std::vector<TControl*>(FControls))
        if (c->Visible() && c->Enabled() &&
            c->Perform(Message.Raw.Msg, Message.Raw.WParam, Message.Raw.LParam) != 0) {
            Message.Result = 1;
            return;
        }
}

// The cursor of the control under the mouse (a graphic child or this); crDefault leaves the
// choice to the parent, and the arrow when no one chooses.
void TWinControl::WMSetCursor(TWMSetCursor& Message) {
    if (Message.HitTest == HTCLIENT) {
        // A screen cursor other than crDefault, such as a busy cursor, overrides every control.
        TCursor cursor = Screen ? Screen->Cursor() : TCursor(crDefault);
        if (cursor == crDefault) {
            TPoint p(0, 0);
            GetCursorPos(&p);
            TControl* c = ControlAtPos(ScreenToClient(p), false);
            cursor = (c ? c : this)->Cursor();
            // A graphic child left at crDefault takes this control's cursor.
            if (cursor == crDefault && c)
                cursor = Cursor();
        }
        if (cursor != crDefault) {
            ::SetCursor(Screen ? Screen->Cursors(cursor) : HCURSOR(cursor));
            Message.Result = 1;
            return;
        }
    }
    // Outside the client area, or with nothing chosen, the parent is asked; without a parent, the
    // default handler decides.
    if (Parent())
        Message.Result = Parent()->Perform(WM_SETCURSOR, Message.Raw.WParam, Message.Raw.LParam);
    else
        DefaultHandler(Message);
}

void TWinControl::ChangeScale(int M, int D) {
    // Children are scaled first with alignment off, so a single realign runs at the end.
    DisableAlign();
    for (TControl* c : std::vector<TControl*>(FControls))
        c->ChangeScale(M, D);
    TControl::ChangeScale(M, D);
    // The children are placed for the new size already: anchoring starts from it.
    TRect pc = GetClientRect();
    // Anchor bases are reset so that the scaled layout itself is not treated as a resize to
    // follow.
    for (TControl* c : FControls) {
        c->FAnchorBaseW = pc.Width();
        c->FAnchorBaseH = pc.Height();
    }
    EnableAlign();
}

void TWinControl::WMTimer(TWMTimer& Message) { DefaultHandler(Message); }

void TWinControl::WMCommand(TWMCommand& Message) {
    // Notifications of a child window are reflected back to it as CN_COMMAND.
    if (TWinControl* child = FindControl(Message.Ctl)) {
        Message.Result = child->Perform(CN_COMMAND, Message.Raw.WParam, Message.Raw.LParam);
        return;
    }
    DefaultHandler(Message);
}

// ---- message routing -------------------------------------------------------------------------------

bool TWinControl::IsControlMouseMsg(TMessage& Message) {
    TControl* target = nullptr;
    TControl* cap = CaptureControl();
    TPoint p(GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam));
    if (cap) {
        // A captured graphic child of this control gets every mouse message, even outside its
        // bounds. A captured windowed control, or another parent's child, stops the routing here.
        if (cap->FParent == this && !dynamic_cast<TWinControl*>(cap))
            target = cap;
        else
            return false;
    } else {
        target = ControlAtPos(p, false);
    }
    if (!target)
        return false;
    // Coordinates become the child's: a click at (50,40) on a child at 30,30 arrives at (20,10).
    LPARAM lp = MAKELPARAM(p.x - target->FLeft, p.y - target->FTop);
    Message.Result = target->Perform(Message.Msg, Message.WParam, lp);
    return true;
}

void TWinControl::WndProc(TMessage& Message) {
    switch (Message.Msg) {
    case WM_NCPAINT:
        // Asked from code: the frame repaints with the window's next paint, where it has a painter.
        if (FHandle && !FramePainter(FHandle) && !FControlState.Contains(csPaintCopy)) {
            FHandle->update();
            return;
        }
        break;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MBUTTONDBLCLK:
        // A mouse message taken by a graphic child ends here; otherwise it goes on to the window
        // itself.
        if (IsControlMouseMsg(Message))
            return;
        break;
    default: break;
    }
    TControl::WndProc(Message);
}

namespace {

// A row of a message table: the message and what runs it.
template <class C> struct TMessageRow {
    UINT Msg;
    // Converts the raw message to the handler's own form and runs it.
    void (*Run)(C& c, TMessage& m);
};

// Runs handler H with the message's record of type Rec, or with the message itself.
template <class Rec, auto H, class C> void Typed(C& c, TMessage& m) {
    Rec t(m);
    (c.*H)(t);
}
template <auto H, class C> void Plain(C& c, TMessage& m) { (c.*H)(m); }

} // namespace

void TWinControl::Dispatch(TMessage& m) {
    using W = TWinControl;
    // Alt+letter: the form looks for the control whose caption has that accelerator.
    auto sysChar = [](W& c, TMessage& m) {
        TCustomForm* form = GetParentForm(&c);
        // A nonzero answer from the form's CM_DIALOGCHAR marks the key as used; otherwise the
        // default handling runs.
        if (form && form->Perform(CM_DIALOGCHAR, m.WParam, m.LParam) != 0)
            m.Result = 1;
        else
            c.DefaultHandler(m);
    };
    // An owner-drawn child asks its parent; unless the parent draws it, the child draws itself.
    auto drawItem = [](W& c, TMessage& m) {
        auto* d = reinterpret_cast<TDrawItemStruct*>(m.LParam);
        TWinControl* child = d ? FindControl(d->hwndItem) : nullptr;
        // When the item names no known child, or names this control itself, nothing runs and
        // Result stays as it was.
        if (child && child != &c)
            m.Result = child->Perform(CN_DRAWITEM, m.WParam, m.LParam);
    };
    // The messages a window control answers itself; the rest go on to TControl.
    static const TMessageRow<W> rows[] = {
        {WM_PAINT, Typed<TWMPaint, &W::WMPaint>},
        {WM_ERASEBKGND, Typed<TWMPaint, &W::WMEraseBkgnd>},
        {WM_NCCALCSIZE, Typed<TWMNCCalcSize, &W::WMNCCalcSize>},
        {WM_NCPAINT, Typed<TWMPaint, &W::WMNCPaint>},
        {WM_SIZE, Typed<TWMSize, &W::WMSize>},
        {WM_SETFOCUS, Typed<TWMSetFocus, &W::WMSetFocus>},
        {WM_KILLFOCUS, Typed<TWMSetFocus, &W::WMKillFocus>},
        {WM_KEYDOWN, Typed<TWMKey, &W::WMKeyDown>},
        {WM_SYSKEYDOWN, Typed<TWMKey, &W::WMSysKeyDown>},
        {WM_KEYUP, Typed<TWMKey, &W::WMKeyUp>},
        {WM_SYSKEYUP, Typed<TWMKey, &W::WMKeyUp>},
        {WM_CHAR, Typed<TWMKey, &W::WMChar>},
        {WM_SYSCHAR, sysChar},
        {WM_GETDLGCODE, Plain<&W::WMGetDlgCode>},
        {WM_SETCURSOR, Typed<TWMSetCursor, &W::WMSetCursor>},
        {WM_TIMER, Typed<TWMTimer, &W::WMTimer>},
        {WM_COMMAND, Typed<TWMCommand, &W::WMCommand>},
        {WM_NCHITTEST, Typed<TWMNCHitTest, &W::WMNCHitTest>},
        {WM_NCLBUTTONDOWN, Plain<&W::WMNCLButtonDown>},
        {CM_DOCKCLIENT, Plain<&W::CMDockClient>},
        {CM_UNDOCKCLIENT, Plain<&W::CMUnDockClient>},
        {CM_DOCKNOTIFICATION, Plain<&W::CMDockNotification>},
        {WM_MOUSEACTIVATE, Typed<TWMMouseActivate, &W::WMMouseActivate>},
        {WM_HSCROLL, Typed<TWMScroll, &W::WMHScroll>},
        {WM_VSCROLL, Typed<TWMScroll, &W::WMVScroll>},
        {CM_ENTER, Plain<&W::CMEnter>},
        {CM_EXIT, Plain<&W::CMExit>},
        {CM_DIALOGKEY, Typed<TWMKey, &W::CMDialogKey>},
        {CM_DIALOGCHAR, Typed<TWMKey, &W::CMDialogChar>},
        {CM_FOCUSCHANGED, Typed<TCMFocusChanged, &W::CMFocusChanged>},
        {CM_SHOWINGCHANGED, Plain<&W::CMShowingChanged>},
        {WM_DRAWITEM, drawItem},
    };
    // The first row matching the message handles it; unlisted messages fall through to
    // TControl::Dispatch.
    for (const auto& row : rows)
        if (row.Msg == m.Msg) {
            row.Run(*this, m);
            return;
        }
    TControl::Dispatch(m);
}

// ---- TGraphicControl / TCustomControl --------------------------------------------------------------

TGraphicControl::TGraphicControl(TComponent* AOwner)
    : TControl(AOwner), FCanvas(std::make_unique<TControlCanvas>()) {
    FCanvas->SetControl(this);
}

TGraphicControl::~TGraphicControl() = default;

void TGraphicControl::Dispatch(TMessage& m) {
    // A graphic control has no window, so only WM_PAINT, sent by the parent's PaintControls, is
    // handled here.
    if (m.Msg == WM_PAINT) {
        TWMPaint t(m);
        WMPaint(t);
        return;
    }
    TControl::Dispatch(m);
}

void TGraphicControl::WMPaint(TWMPaint& Message) {
    // The canvas draws into the parent's DC for the length of Paint.
    FCanvas->PaintOn(Message.DC, [this] { Paint(); });
}

TCustomControl::TCustomControl(TComponent* AOwner)
    : TWinControl(AOwner), FCanvas(std::make_unique<TControlCanvas>()) {
    FCanvas->SetControl(this);
}

TCustomControl::~TCustomControl() = default;

void TCustomControl::PaintWindow(HDC DC) {
    // Replaces the DefaultHandler step, so Paint draws into the window's DC and PaintControls then
    // draws graphic children over it.
    FCanvas->PaintOn(DC, [this] { Paint(); });
}

TPoint TWinControl::ClientOrigin() {
    // With a window, the screen position of the client widget is read from Qt.
    if (FHandle) {
        QPoint g = FHandle->Client()->mapToGlobal(QPoint(0, 0));
        return {g.x(), g.y()};
    }
    // Without a window, the position is summed up the parent chain. With a parent client origin of
    // (100,50), Left 10, Top 20 and a 2-pixel frame, the result is (112,72).
    TPoint p = Parent() ? Parent()->ClientOrigin() : TPoint(0, 0);
    if (!Parent())
        p = TPoint(Left(), Top());
    else
        p = TPoint(p.x + Left(), p.y + Top());
    // Refreshes FClientBox, since without a window nothing else keeps it current.
    GetClientRect();
    return {p.x + FClientBox.Left, p.y + FClientBox.Top};
}
