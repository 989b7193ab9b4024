// Scrolling controls: a control whose window bars show when its children need more room than it
// has, and the scroll box. GUI core (platform/vcl).
#include <algorithm>

#include "forms.h"
#include "handle.h"
#include "sysinfo.h"
#include "winapi.h"

// ---- TControlScrollBar -----------------------------------------------------------------------------

void TControlScrollBar::SetPosition(int v) {
    if (FKind == sbHorizontal)
        FControl->ScrollTo(v, FControl->FVertScrollBar.FPosition);
    else
        FControl->ScrollTo(FControl->FHorzScrollBar.FPosition, v);
}

// ---- TScrollingWinControl --------------------------------------------------------------------------

TScrollingWinControl::TScrollingWinControl(TComponent* AOwner) : TWinControl(AOwner) {}

TScrollingWinControl::~TScrollingWinControl() = default;

void TScrollingWinControl::SetAutoScroll(bool v) {
    if (FAutoScroll == v)
        return;
    FAutoScroll = v;
    Realign();
}

void TScrollingWinControl::CreateWnd() {
    TWinControl::CreateWnd();
    UpdateScrollBars();
}

// The room the children need: an aligned child its size across the way it is stacked, a child that
// fills what is left its Constraints' minimum; any other child its far edge, unscrolled.
TPoint TScrollingWinControl::Need() {
    int farW = 0, farH = 0, sides = 0, stacked = 0, fillW = 0, fillH = 0, spanW = 0;
    for (int i = 0; FAutoScroll && i < ControlCount(); ++i) {
        TControl* c = Controls(i);
        auto* w = dynamic_cast<TWinControl*>(c);
        if (!c->Visible() || (w && IsPopupWindow(w)))
            continue;
        const TSizeConstraints& least = c->Constraints();
        switch (c->Align()) {
        case alTop:
        case alBottom:
            stacked += c->Height();
            spanW = std::max(spanW, least.MinWidth);
            break;
        case alLeft:
        case alRight:
            sides += c->Width();
            fillH = std::max(fillH, least.MinHeight);
            break;
        case alClient:
            fillW = std::max(fillW, least.MinWidth);
            fillH = std::max(fillH, least.MinHeight);
            break;
        default:
            farW = std::max(farW, c->Left() + c->Width() + FHorzScrollBar.FPosition);
            farH = std::max(farH, c->Top() + c->Height() + FVertScrollBar.FPosition);
        }
    }
    return TPoint(std::max({farW, sides + fillW, spanW}), std::max(farH, stacked + fillH));
}

void TScrollingWinControl::UpdateScrollBars() {
    if (FUpdatingBars)
        return;
    FUpdatingBars = true;
    TControlScrollBar& h = FHorzScrollBar;
    TControlScrollBar& v = FVertScrollBar;
    const TPoint need = Need();
    const int needW = need.x, needH = need.y;

    // A bar takes room from the other way: the vertical one may make the horizontal one needed.
    const int bw = GetSystemMetrics(SM_CXVSCROLL), bh = GetSystemMetrics(SM_CYHSCROLL);
    const DWORD style = HandleAllocated() ? TWinControlAccess::Style(this) : 0;
    const TRect client = GetClientRect();
    const int fullW = client.Width() + (style & WS_VSCROLL ? bw : 0);
    const int fullH = client.Height() + (style & WS_HSCROLL ? bh : 0);
    bool vert = needH > fullH;
    const bool horz = needW > fullW - (vert ? bw : 0);
    vert = vert || (horz && needH > fullH - bh);
    const int viewW = fullW - (vert ? bw : 0), viewH = fullH - (horz ? bh : 0);
    h.FRange = needW;
    v.FRange = needH;
    h.FShown = horz && HandleAllocated();
    v.FShown = vert && HandleAllocated();
    ScrollTo(std::clamp(h.FPosition, 0, std::max(0, needW - viewW)),
             std::clamp(v.FPosition, 0, std::max(0, needH - viewH)));
    if (HandleAllocated())
        for (const TControlScrollBar* bar : {&h, &v}) {
            TScrollInfo si;
            si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
            si.nMin = 0;
            si.nMax = bar->FShown ? bar->FRange - 1 : 0;
            si.nPage = UINT(bar->FShown ? (bar == &h ? viewW : viewH) : 0);
            si.nPos = bar->FPosition;
            SetScrollInfo(Handle(), bar == &h ? SB_HORZ : SB_VERT, &si, true);
        }
    FUpdatingBars = false;
}

void TScrollingWinControl::ScrollTo(int x, int y) {
    TControlScrollBar& h = FHorzScrollBar;
    TControlScrollBar& v = FVertScrollBar;
    const TRect client = GetClientRect();
    x = std::clamp(x, 0, std::max(0, h.FRange - client.Width()));
    y = std::clamp(y, 0, std::max(0, v.FRange - client.Height()));
    const int dx = h.FPosition - x, dy = v.FPosition - y;
    if (dx == 0 && dy == 0)
        return;
    h.FPosition = x;
    v.FPosition = y;
    // Aligned children follow through the client rectangle; the others move by what the view did.
    DisableAlign();
    for (int i = 0; i < ControlCount(); ++i) {
        TControl* c = Controls(i);
        auto* w = dynamic_cast<TWinControl*>(c);
        if (c->Align() == alNone && !(w && IsPopupWindow(w)))
            c->SetBounds(c->Left() + dx, c->Top() + dy, c->Width(), c->Height());
    }
    EnableAlign();
    Realign();
    if (HandleAllocated()) {
        SetScrollPos(Handle(), SB_HORZ, x, true);
        SetScrollPos(Handle(), SB_VERT, y, true);
    }
    Invalidate();
}

// A child whose least size changes as it is laid out (a strip that wraps its controls) is laid out
// again in the room it needs now.
void TScrollingWinControl::AlignControls(TControl* AControl, TRect& Rect) {
    for (int pass = 0; pass < 3; ++pass) {
        UpdateScrollBars();
        Rect = GetClientRect();
        AdjustClientRect(Rect);
        TWinControl::AlignControls(AControl, Rect);
        if (Need() == TPoint(FHorzScrollBar.FRange, FVertScrollBar.FRange))
            break;
    }
}

// The children's client area: as large as they need, moved by the scrolled part.
void TScrollingWinControl::AdjustClientRect(TRect& Rect) {
    Rect =
        Bounds(-FHorzScrollBar.FPosition, -FVertScrollBar.FPosition,
               std::max(Rect.Width(), FHorzScrollBar.FRange), std::max(Rect.Height(), FVertScrollBar.FRange));
}

void TScrollingWinControl::Scroll(TControlScrollBar& Bar, int Code, int Pos) {
    const int view = Bar.FKind == sbHorizontal ? ClientWidth() : ClientHeight();
    const int page = std::max(Bar.FIncrement, view - Bar.FIncrement);
    int to = Bar.FPosition;
    switch (Code) {
    case SB_LINEUP: to -= Bar.FIncrement; break;
    case SB_LINEDOWN: to += Bar.FIncrement; break;
    case SB_PAGEUP: to -= page; break;
    case SB_PAGEDOWN: to += page; break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: to = Pos; break;
    case SB_TOP: to = 0; break;
    case SB_BOTTOM: to = Bar.FRange; break;
    default: return;
    }
    Bar.SetPosition(to);
}

void TScrollingWinControl::Dispatch(TMessage& Message) {
    // The window's own bars; a scroll-bar control among the children reports through them too.
    if ((Message.Msg == WM_HSCROLL || Message.Msg == WM_VSCROLL) && Message.LParam == 0) {
        TWMScroll m(Message);
        Scroll(Message.Msg == WM_HSCROLL ? FHorzScrollBar : FVertScrollBar, m.ScrollCode, m.Pos);
        return;
    }
    TWinControl::Dispatch(Message);
}

// A notch scrolls as many lines as the desktop says; a view that cannot scroll leaves the wheel to
// its parent.
bool TScrollingWinControl::DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) {
    if (TWinControl::DoMouseWheel(Shift, WheelDelta, MousePos))
        return true;
    TControlScrollBar& v = FVertScrollBar;
    if (!v.FShown)
        return false;
    v.SetPosition(v.FPosition - WheelDelta * Mouse->WheelScrollLines() * v.FIncrement / WHEEL_DELTA);
    return true;
}

// Only the keyboard brings the focused control into view (Windows' own scrolled windows scroll for
// nothing): a click, or the program moving the focus while it handles one, leaves the view where
// it is, so that nothing moves from under the mouse.
void TScrollingWinControl::CMFocusChanged(TCMFocusChanged& Message) {
    TWinControl::CMFocusChanged(Message);
    if (FAutoScroll && KeyMovesFocusIn(this) && Message.Sender && Message.Sender != this &&
        ContainsControl(Message.Sender))
        ScrollInView(Message.Sender);
}

namespace {

// How far the view moves along one way to show the part [nearEdge, farEdge) of what it scrolls, in
// the view's coordinates, the view being [0, view): as little as shows it whole when it fits; one
// larger than the view stays where its near edge shows or it fills the view (a wide list beside a
// column of labels does not push the labels out), else its near edge comes to the view's.
int Shift(int nearEdge, int farEdge, int view) {
    if (farEdge - nearEdge <= view)
        return nearEdge < 0 ? nearEdge : std::max(0, farEdge - view);
    if ((nearEdge >= 0 && nearEdge < view) || (nearEdge < 0 && farEdge >= view))
        return 0;
    return nearEdge;
}

} // namespace

void TScrollingWinControl::ScrollInView(TControl* AControl) {
    if (!AControl || AControl == this || !ContainsControl(AControl))
        return;
    const TPoint at = AControl->Parent()->ClientToScreen(TPoint(AControl->Left(), AControl->Top()));
    const TPoint origin = ClientToScreen(TPoint(0, 0));
    const TRect r = Bounds(at.x - origin.x, at.y - origin.y, AControl->Width(), AControl->Height());
    ScrollTo(FHorzScrollBar.FPosition + Shift(r.Left, r.Right, ClientWidth()),
             FVertScrollBar.FPosition + Shift(r.Top, r.Bottom, ClientHeight()));
}

// ---- TScrollBox ------------------------------------------------------------------------------------

TScrollBox::TScrollBox(TComponent* AOwner) : TScrollingWinControl(AOwner) { SetBounds(0, 0, 185, 41); }

void TScrollBox::SetBorderStyle(TBorderStyle v) {
    if (FBorderStyle == v)
        return;
    FBorderStyle = v;
    RecreateWnd();
    Realign();
}

void TScrollBox::CreateParams(TCreateParams& Params) {
    TScrollingWinControl::CreateParams(Params);
    if (FBorderStyle == bsSingle)
        Params.ExStyle |= WS_EX_CLIENTEDGE;
}
