// Win32-shaped functions over the handles: messages, painting requests, focus, capture, key state,
// metrics and the caret. GUI core (platform/vcl).
#include <QApplication>
#include <QCursor>
#include <QScreen>
#include <QTimer>

#include "forms.h"
#include "handle.h"
#include "winapi.h"

TWinControl* FindControl(HWND h) { return h ? h->Control() : nullptr; }

LRESULT SendMessage(HWND h, UINT Msg, WPARAM WParam, LPARAM LParam) {
    TWinControl* c = FindControl(h);
    return c ? c->Perform(Msg, WParam, LParam) : 0;
}

// The erase flag is ignored. Both branches only schedule a repaint of the client widget through
// Qt's update; nothing paints here. A rectangle is in client coordinates, so (10,20,30,40)
// schedules a 20 by 20 area whose corner is at 10,20.
BOOL InvalidateRect(HWND h, const TRect* r, BOOL) {
    if (!h)
        return 0;
    if (r)
        h->Client()->update(r->Left, r->Top, r->Width(), r->Height());
    else
        h->Client()->update();
    return 1;
}

// The region argument is ignored. RDW_FRAME schedules the outer handle widget, where the frame is
// drawn, while invalidation goes to the client widget; RDW_UPDATENOW repaints both synchronously,
// outer first.
BOOL RedrawWindow(HWND h, const TRect* r, HRGN, UINT flags) {
    if (!h)
        return 0;
    if (flags & RDW_FRAME)
        h->update();
    if (flags & (RDW_INVALIDATE | RDW_ERASE))
        InvalidateRect(h, r, flags & RDW_ERASE);
    if (flags & RDW_UPDATENOW) {
        h->repaint();
        h->Client()->repaint();
    }
    return 1;
}

// Repaints only the outer handle widget, synchronously.
BOOL UpdateWindow(HWND h) {
    if (!h)
        return 0;
    h->repaint();
    return 1;
}

BOOL IsWindowVisible(HWND h) { return h && h->isVisible(); }

BOOL IsWindowEnabled(HWND h) { return h && h->isEnabled(); }

// Returns nonzero when the window was disabled before the call, so a caller can restore the old
// state.
BOOL EnableWindow(HWND h, BOOL enable) {
    if (!h)
        return 0;
    BOOL was = !h->isEnabled();
    h->setEnabled(enable != 0);
    return was;
}

// Gives null when the parent has no window yet, rather than creating one.
HWND GetParent(HWND h) {
    TWinControl* c = FindControl(h);
    return c && c->Parent() && c->Parent()->HandleAllocated() ? c->Parent()->Handle() : nullptr;
}

// Only leave tracking is handled: TME_LEAVE sets the handle's flag, and TME_LEAVE together with
// TME_CANCEL clears it. Other flags are accepted and do nothing.
BOOL TrackMouseEvent(TTrackMouseEvent* t) {
    if (!t || !t->hwndTrack)
        return 0;
    if (t->dwFlags & TME_LEAVE)
        t->hwndTrack->TrackLeave = !(t->dwFlags & TME_CANCEL);
    return 1;
}

// Walks up from any Qt widget, such as the client or a wrapped native widget, to the nearest
// handle. The walk stops at the first handle: if that handle has lost its control, the result is
// null and outer handles are not tried.
static HWND HandleOf(QWidget* w) {
    for (; w; w = w->parentWidget())
        if (auto* h = dynamic_cast<TWidgetHandle*>(w))
            return h->Control() ? h : nullptr;
    return nullptr;
}

HWND GetFocus() { return HandleOf(QApplication::focusWidget()); }

// The previous focus is returned even when nothing changes. A handle without a control changes
// nothing, and the control's own SetFocus throws when it cannot take the focus.
HWND SetFocus(HWND h) {
    HWND old = GetFocus();
    if (TWinControl* c = FindControl(h))
        c->SetFocus();
    return old;
}

// Capture is held as a control. A graphic control, or a windowed control without a window, reports
// no capture handle.
HWND GetCapture() {
    TControl* c = CaptureControl();
    auto* w = dynamic_cast<TWinControl*>(c);
    return w && w->HandleAllocated() ? w->Handle() : nullptr;
}

// A null handle or a handle without a control clears the capture.
HWND SetCapture(HWND h) {
    HWND old = GetCapture();
    SetCaptureControl(FindControl(h));
    return old;
}

BOOL ReleaseCapture() {
    SetCaptureControl(nullptr);
    return 1;
}

BOOL GetCursorPos(TPoint* p) {
    if (!p)
        return 0;
    QPoint q = CurrentMousePos();
    *p = TPoint(q.x(), q.y());
    return 1;
}

BOOL GetClientRect(HWND h, TRect* r) {
    TWinControl* c = FindControl(h);
    if (!c || !r)
        return 0;
    *r = c->ClientRect();
    return 1;
}

// Unlike GetClientRect, this gives screen coordinates of the whole outer widget, frame included.
BOOL GetWindowRect(HWND h, TRect* r) {
    if (!h || !r)
        return 0;
    QPoint g = h->mapToGlobal(QPoint(0, 0));
    *r = Bounds(g.x(), g.y(), h->width(), h->height());
    return 1;
}

BOOL ClientToScreen(HWND h, TPoint* p) {
    TWinControl* c = FindControl(h);
    if (!c || !p)
        return 0;
    *p = c->ClientToScreen(*p);
    return 1;
}

BOOL ScreenToClient(HWND h, TPoint* p) {
    TWinControl* c = FindControl(h);
    if (!c || !p)
        return 0;
    *p = c->ScreenToClient(*p);
    return 1;
}

// The MK_ bits come from a mouse message's wParam. They carry no Alt state, so Alt is read from
// the live key state.
TShiftState KeysToShiftState(WORD keys) {
    TShiftState s;
    if (keys & MK_SHIFT)
        s << ssShift;
    if (keys & MK_CONTROL)
        s << ssCtrl;
    if (keys & MK_LBUTTON)
        s << ssLeft;
    if (keys & MK_RBUTTON)
        s << ssRight;
    if (keys & MK_MBUTTON)
        s << ssMiddle;
    if (GetKeyState(VK_MENU) < 0)
        s << ssAlt;
    return s;
}

// Alt comes only from KF_ALTDOWN_BIT in the key message's data; Shift and Ctrl come from the
// current key state.
TShiftState KeyDataToShiftState(LPARAM keyData) {
    TShiftState s;
    if (GetKeyState(VK_SHIFT) < 0)
        s << ssShift;
    if (GetKeyState(VK_CONTROL) < 0)
        s << ssCtrl;
    if (DWORD(keyData) & KF_ALTDOWN_BIT)
        s << ssAlt;
    return s;
}

TShiftState KeyboardStateToShiftState() {
    TShiftState s;
    if (GetKeyState(VK_SHIFT) < 0)
        s << ssShift;
    if (GetKeyState(VK_CONTROL) < 0)
        s << ssCtrl;
    if (GetKeyState(VK_MENU) < 0)
        s << ssAlt;
    if (GetKeyState(VK_LBUTTON) < 0)
        s << ssLeft;
    if (GetKeyState(VK_RBUTTON) < 0)
        s << ssRight;
    if (GetKeyState(VK_MBUTTON) < 0)
        s << ssMiddle;
    return s;
}

// A key code above 0xFF cannot share the word with the modifier bits, so it gives 0, meaning no
// shortcut. For example, 'A' (0x41) with Ctrl gives 0x41 | scCtrl.
TShortCut ShortCut(WORD key, TShiftState shift) {
    if (key & 0xFF00)
        return 0;
    TShortCut sc = key;
    if (shift.Contains(ssShift))
        sc |= scShift;
    if (shift.Contains(ssCtrl))
        sc |= scCtrl;
    if (shift.Contains(ssAlt))
        sc |= scAlt;
    return sc;
}

// The inverse of ShortCut: the low byte is the key, and only the Shift, Ctrl and Alt bits are read
// back.
void ShortCutToKey(TShortCut sc, WORD& key, TShiftState& shift) {
    key = sc & 0xFF;
    shift = TShiftState();
    if (sc & scShift)
        shift << ssShift;
    if (sc & scCtrl)
        shift << ssCtrl;
    if (sc & scAlt)
        shift << ssAlt;
}

// Text before the first '|', or the whole hint when there is none: "Open|Opens a file" gives
// "Open".
std::string GetShortHint(const std::string& Hint) {
    size_t bar = Hint.find('|');
    return bar == std::string::npos ? Hint : Hint.substr(0, bar);
}

// Text after the first '|', or the whole hint when there is none: "Open|Opens a file" gives "Opens
// a file".
std::string GetLongHint(const std::string& Hint) {
    size_t bar = Hint.find('|');
    return bar == std::string::npos ? Hint : Hint.substr(bar + 1);
}

// Climbs to the root control; gives null when that root is not a form, such as a control not yet
// placed on one.
TCustomForm* GetParentForm(TControl* Control) {
    TControl* c = Control;
    while (c && c->Parent())
        c = c->Parent();
    return dynamic_cast<TCustomForm*>(c);
}

// ---- caret -----------------------------------------------------------------------------------------

namespace {

// One caret per program, as in Windows: a small widget in the owner's client area, hidden while
// its hide count is above zero, blinking while shown.
struct TCaret {
    // A non-null owner means that a caret of either kind exists.
    HWND Owner = nullptr;
    TWinControl* Control = nullptr;
    // Made only by CreateCaret; an edit caret has no widget.
    QWidget* Widget = nullptr;
    // Its Qt parent is the widget, so deleting the widget deletes the timer too.
    QTimer* Blink = nullptr;
    // Starts at 1, so a new caret stays hidden until one ShowCaret.
    int HideCount = 1;
    TPoint Pos;
    // A focused platform edit's caret: its editor draws it and tells where it is.
    std::function<TPoint()> Where;
};
TCaret gCaret;

void UpdateCaret() {
    if (!gCaret.Widget)
        return;
    // Pos is in the owner's client coordinates, because the widget is a child of the client
    // widget.
    gCaret.Widget->move(gCaret.Pos.x, gCaret.Pos.y);
    bool shown = gCaret.HideCount == 0;
    gCaret.Widget->setVisible(shown);
    // Every update restarts the blink from a shown caret, so a moved caret is visible at once and
    // then toggles every 530 ms.
    if (shown)
        gCaret.Blink->start(530);
    else
        gCaret.Blink->stop();
}

} // namespace

// Called for a control that is going, so the global caret never keeps a pointer to it.
void ForgetControlCaret(TControl* c) {
    if (gCaret.Control == c)
        DestroyCaret();
}

// Any existing caret is destroyed first, since only one caret exists. The bitmap argument is
// ignored, and a width or height of 0 or less becomes 1 pixel.
BOOL CreateCaret(HWND h, void*, int Width, int Height) {
    DestroyCaret();
    if (!h || !h->Control())
        return 0;
    gCaret.Owner = h;
    gCaret.Control = h->Control();
    gCaret.Widget = new QWidget(h->Client());
    gCaret.Widget->setAttribute(Qt::WA_TransparentForMouseEvents);
    gCaret.Widget->setAutoFillBackground(true);
    QPalette pal = gCaret.Widget->palette();
    pal.setColor(QPalette::Window, Qt::black);
    gCaret.Widget->setPalette(pal);
    gCaret.Widget->resize(Width > 0 ? Width : 1, Height > 0 ? Height : 1);
    gCaret.Blink = new QTimer(gCaret.Widget);
    QWidget* w = gCaret.Widget;
    // The timer toggles the widget's visibility, which makes the blink.
    QObject::connect(gCaret.Blink, &QTimer::timeout, w, [w] { w->setVisible(!w->isVisible()); });
    gCaret.HideCount = 1;
    UpdateCaret();
    return 1;
}

// No widget is made, so SetCaretPos, ShowCaret and HideCaret return 0 for this caret; only
// GetCaretPos works, by asking the editor through Where.
void CreateEditCaret(HWND h, std::function<TPoint()> Where) {
    DestroyCaret();
    if (!h || !h->Control())
        return;
    gCaret.Owner = h;
    gCaret.Control = h->Control();
    gCaret.Where = std::move(Where);
}

// The widget is hidden at once and deleted through the event loop; resetting to a default TCaret
// sets the hide count back to 1.
BOOL DestroyCaret() {
    if (!gCaret.Owner)
        return 0;
    if (gCaret.Widget) {
        gCaret.Widget->hide();
        gCaret.Widget->deleteLater();
    }
    gCaret = TCaret();
    return 1;
}

BOOL SetCaretPos(int X, int Y) {
    if (!gCaret.Widget)
        return 0;
    // Only a widget caret can move; an edit caret's position comes from its editor.
    gCaret.Pos = TPoint(X, Y);
    UpdateCaret();
    return 1;
}

BOOL GetCaretPos(TPoint* p) {
    if (!gCaret.Owner || !p)
        return 0;
    *p = gCaret.Where ? gCaret.Where() : gCaret.Pos;
    return 1;
}

// A null handle matches any owner. At a count of zero the call is refused, so extra shows cannot
// drive the count below zero.
BOOL ShowCaret(HWND h) {
    if (!gCaret.Widget || (h && h != gCaret.Owner) || gCaret.HideCount == 0)
        return 0;
    --gCaret.HideCount;
    UpdateCaret();
    return 1;
}

BOOL HideCaret(HWND h) {
    if (!gCaret.Widget || (h && h != gCaret.Owner))
        return 0;
    // Hides nest: after three HideCaret calls, three ShowCaret calls are needed before the caret
    // appears.
    ++gCaret.HideCount;
    UpdateCaret();
    return 1;
}
