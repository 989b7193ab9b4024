// The window side beyond the client area: hit testing and non-client messages, frames repainted
// from code, drawing outside paint through the XOR overlay, window scroll bars, the application's
// idle time, message hooks and local loops, posts to freed windows, hints, and the control members
// for wheel, automatic size, constraints, scaling and painting a copy.
#include <gtest/gtest.h>

#include <QPainter>
#include <QScrollBar>
#include <QTimer>

#include <atomic>
#include <thread>

#include "core_support.h"
#include "handle.h"
#include "inputkit.h"
#include "winapi.h"
#include "wingdi.h"
#include "graphics_qt.h"

namespace {

class CoreFrames : public ::testing::Test {
protected:
    void SetUp() override {
        TApplication::QtApp();
        Form = new TForm(nullptr);
        Form->SetBounds(0, 0, 300, 200);
    }
    void TearDown() override {
        Application->OnIdle = nullptr;
        Application->OnMessage = nullptr;
        delete Form;
        Application->ProcessMessages();
    }
    TForm* Form = nullptr;
};

// Presses and releases the left button at a point of c's window box, on the widget Qt would pick.
void ClickWindowAt(TWinControl* c, int x, int y) {
    // Coordinates are in the window box of c, which is its outer widget. childAt returns the
    // innermost child under the point, so a click inside a frame lands on the client widget. The
    // point is then moved into that widget's own coordinates: (20,20) on a control with a 3 pixel
    // frame arrives at (17,17).
    QWidget* outer = HandleWidget(c);
    QWidget* child = outer->childAt(x, y);
    QWidget* target = child ? child : outer;
    QPoint local = target->mapFrom(outer, QPoint(x, y));
    Click(target, local.x(), local.y());
}

// A control keeping a button strip in its frame, as a drop-down edit does: the frame's spare part
// answers HTNOWHERE, which the control turns into a client hit on its button.
class TButtonFrameProbe : public TFramedProbe {
public:
    using TFramedProbe::TFramedProbe;
    // Set on every hit test, so after a click it tells whether the last hit was in the strip.
    bool InButton = false;

protected:
    // The strip's 16 pixels come off the right of the proposed client rectangle before the base
    // class takes off the border and edge. A 100 wide control thus keeps 100 - 16 - 6 = 78 for its
    // client.
    void WMNCCalcSize(TWMNCCalcSize& m) override {
        // CalcSize_Params can be null, so the strip is only taken off when a rectangle was passed.
        if (m.CalcSize_Params)
            m.CalcSize_Params->Rgrc[0].Right -= 16;
        TFramedProbe::WMNCCalcSize(m);
    }
    void WMNCHitTest(TWMNCHitTest& m) override {
        // The base result decides first. Only a point it leaves unclaimed, which is the strip, is
        // turned into a client hit.
        TFramedProbe::WMNCHitTest(m);
        // Turning HTNOWHERE into HTCLIENT makes the strip receive ordinary client mouse messages,
        // in client coordinates past ClientWidth.
        InButton = m.Result == HTNOWHERE;
        if (InButton)
            m.Result = HTCLIENT;
    }
};

// A pane the mouse passes through to the window beneath.
class TTransparentProbe : public TProbe {
public:
    using TProbe::TProbe;

protected:
    // Every point answers HTTRANSPARENT, so the click goes to the sibling lying beneath at the
    // same bounds.
    void WMNCHitTest(TWMNCHitTest& m) override { m.Result = HTTRANSPARENT; }
};

// One recorded mouse-down: the control that got it, the message, its wParam and the point unpacked
// from lParam.
struct TSeen {
    std::string Who;
    UINT Msg;
    WPARAM W;
    TPoint Pt;
};

TEST_F(CoreFrames, EveryClickAsksTheHitTestAndGetsTheMessageOfItsCode) {
    auto* framed = new TButtonFrameProbe(Form);
    framed->Style = WS_BORDER;
    framed->ExStyle = WS_EX_CLIENTEDGE;
    framed->SetParent(Form);
    framed->SetBounds(10, 10, 100, 40);
    auto* under = new TProbe(Form);
    under->SetParent(Form);
    under->SetBounds(150, 10, 100, 40);
    auto* pane = new TTransparentProbe(Form);
    pane->SetParent(Form);
    pane->SetBounds(150, 10, 100, 40);
    // The pane is created after under and covers exactly the same rectangle, so it is the one hit
    // first.
    Form->Show();
    // 1 pixel border plus a 2 pixel edge; the strip narrows the client on the right.
    EXPECT_EQ(framed->ClientWidth(), 100 - 6 - 16);

    std::vector<TSeen> seen;
    // No row expects -100, so a click that never sends WM_SETCURSOR fails the compare.
    int cursorHit = -100;
    // Builds one handler per control. who is copied because the outer call returns before the
    // handler runs, while seen and cursorHit are shared by reference.
    auto record = [&](const char* who) {
        return [&, who](TMessage& m) {
            // The hit code is in the low word of lParam. The short cast keeps negative codes such
            // as HTTRANSPARENT negative.
            if (m.Msg == WM_SETCURSOR)
                cursorHit = short(LOWORD(std::uintptr_t(m.LParam)));
            // Only the two down messages are kept, so each click must leave exactly one entry
            // whatever moves and ups it also causes.
            if (m.Msg == WM_LBUTTONDOWN || m.Msg == WM_NCLBUTTONDOWN)
                seen.push_back(
                    {who, m.Msg, m.WParam, TPoint(GET_X_LPARAM(m.LParam), GET_Y_LPARAM(m.LParam))});
        };
    };
    framed->OnMessage = record("framed");
    under->OnMessage = record("under");
    pane->OnMessage = record("pane");

    // Non-client rows carry screen points. With a 3 pixel frame, window (0,20) becomes (org.x - 3,
    // org.y + 17), and window (50,1) becomes (org.x + 47, org.y - 2).
    TPoint org = framed->ClientToScreen(TPoint(0, 0)); // the client origin on the screen
    // The strip row clicks at window x 90, past the client's right end at 3 + 78 = 81, yet expects
    // the client point 87. The pane row expects under's own client point, since under has no
    // frame.
    struct Row {
        TWinControl* Control;
        int X, Y; // window coordinates of Control
        int Hit;  // the code WM_SETCURSOR carries
        const char* Who;
        UINT Msg;
        TPoint Pt; // client coordinates, or the screen point for a non-client message
        bool InButton;
    } rows[] = {
        {framed, 20, 20, HTCLIENT, "framed", WM_LBUTTONDOWN, {17, 17}, false},
        {framed, 90, 20, HTCLIENT, "framed", WM_LBUTTONDOWN, {87, 17}, true}, // the strip: a button
        {framed, 0, 20, HTBORDER, "framed", WM_NCLBUTTONDOWN, {org.x - 3, org.y + 17}, false},
        {framed, 50, 1, HTBORDER, "framed", WM_NCLBUTTONDOWN, {org.x + 47, org.y - 2}, false},
        {pane, 20, 20, HTCLIENT, "under", WM_LBUTTONDOWN, {20, 20}, false}, // through the pane
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.Who) + " at " + IntToStr(r.X) + "," + IntToStr(r.Y));
        seen.clear();
        ClickWindowAt(r.Control, r.X, r.Y);
        // Exactly one entry shows that the click reached a single control, not both the pane and
        // the one beneath.
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].Who, r.Who);
        EXPECT_EQ(seen[0].Msg, r.Msg);
        EXPECT_EQ(seen[0].Pt.x, r.Pt.x);
        EXPECT_EQ(seen[0].Pt.y, r.Pt.y);
        EXPECT_EQ(cursorHit, r.Hit);
        // For a non-client down, wParam repeats the hit code that WM_SETCURSOR carried.
        if (r.Msg == WM_NCLBUTTONDOWN) {
            EXPECT_EQ(int(seen[0].W), r.Hit);
        }
        if (r.Control == framed) {
            EXPECT_EQ(framed->InButton, r.InButton);
        }
    }
    // The pane is still asked for its hit test, even though it never receives the click.
    EXPECT_TRUE(std::count(pane->Log.begin(), pane->Log.end(), UINT(WM_NCHITTEST)) > 0);
}

// Draws a green frame on the window DC when asked from code: it shows after the next paint.
class TFrameDrawer : public TFramedProbe {
public:
    using TFramedProbe::TFramedProbe;
    // Turns the lime outline on. Without it the handler only counts.
    bool Green = false;
    // Counts each WM_NCPAINT this control handles, whether or not it draws.
    int FramePaints = 0;

protected:
    void WMNCPaint(TWMNCPaint& m) override {
        // The base frame is drawn first so the outline lies on top of it. The window DC's origin
        // is the window corner, so Rect(0,0,Width,Height) traces the outer edge.
        TFramedProbe::WMNCPaint(m);
        ++FramePaints;
        if (!Green)
            return;
        HDC dc = GetWindowDC(Handle());
        dc->Brush()->SetColor(clLime);
        dc->FrameRect(Rect(0, 0, Width(), Height()));
        ReleaseDC(Handle(), dc);
    }
};

TEST_F(CoreFrames, AFramePaintAskedFromCodeWaitsForTheNextPaint) {
    auto* p = new TFrameDrawer(Form);
    p->ExStyle = WS_EX_CLIENTEDGE;
    p->SetParent(Form);
    p->SetBounds(10, 10, 60, 40);
    p->SetColor(clWhite);
    Form->Show();
    // Waits for the first frame paint so that before is taken from a settled count.
    ASSERT_TRUE(WaitFor([&] { return p->FramePaints > 0; }));
    p->Green = true;
    int before = p->FramePaints;
    // Sending WM_NCPAINT from code must not run the handler now. The grab below is what paints.
    p->Perform(WM_NCPAINT, 1, 0);
    EXPECT_EQ(p->FramePaints, before); // nothing painted outside the paint
    QImage shot = HandleWidget(Form)->grab().toImage();
    // Form point (10,30) lies on p's left edge at x 10, inside its height from 10 to 50, so it
    // shows the outline.
    EXPECT_EQ(Pixel(shot, 10, 30), clLime);
    // GetWindowDC outside a paint gives a scratch context and asks for the frame again.
    p->Green = false;
    HDC dc = GetWindowDC(p->Handle());
    ASSERT_NE(dc, nullptr);
    TRect clip;
    EXPECT_NE(GetClipBox(dc, &clip), 0);
    // Outside a paint the window DC spans the whole window box: 60 wide, not the 56 of the client
    // inside the edge.
    EXPECT_EQ(clip.Width(), 60);
    ReleaseDC(p->Handle(), dc);
    // RDW_FRAME asks for the frame again, so the grab repaints it, this time without the lime.
    RedrawWindow(p->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME);
    shot = HandleWidget(Form)->grab().toImage();
    EXPECT_NE(Pixel(shot, 10, 30), clLime);
}

TEST_F(CoreFrames, XorDrawnTwiceOutsidePaintRestoresThePixels) {
    auto* p = new TProbe(Form);
    p->SetParent(Form);
    // p fills the form with red, so every pixel checked starts red.
    p->SetBounds(0, 0, 300, 200);
    p->SetColor(clRed);
    Form->Show();
    QImage before = HandleWidget(Form)->grab().toImage();
    ASSERT_EQ(Pixel(before, 30, 30), clRed);
    struct Row {
        const char* Name;
        std::function<HDC()> Get;
        std::uint32_t Rop;
        TColor Inverted;
    } rows[] = {
        {"GetDCEx PATINVERT",
         [&] { return GetDCEx(p->Handle(), nullptr, DCX_CACHE | DCX_CLIPSIBLINGS | DCX_LOCKWINDOWUPDATE); },
         PATINVERT, TColor(RGB(0, 255, 255))},
        {"GetDC DSTINVERT", [&] { return GetDC(Form->Handle()); }, DSTINVERT, TColor(RGB(0, 255, 255))},
    };
    // With a white brush, PATINVERT on red gives cyan. DSTINVERT ignores the brush and inverts red
    // into cyan too. Both rows therefore expect RGB(0,255,255).
    for (const Row& r : rows) {
        SCOPED_TRACE(r.Name);
        for (int pass = 1; pass <= 2; ++pass) {
            HDC dc = r.Get();
            ASSERT_NE(dc, nullptr);
            dc->Brush()->SetColor(clWhite);
            // The rectangle runs over x 20 to 70 and y 20 to 50, so (30,30) is inside it and
            // (100,100) is outside.
            PatBlt(dc, 20, 20, 50, 30, r.Rop);
            ReleaseDC(p->Handle(), dc);
            QImage now = HandleWidget(Form)->grab().toImage();
            // The first pass inverts and the second undoes it, because XOR applied twice cancels.
            EXPECT_EQ(Pixel(now, 30, 30), pass == 1 ? r.Inverted : clRed);
            EXPECT_EQ(Pixel(now, 100, 100), clRed);
        }
        // After both passes the whole image must match, not just the pixels sampled.
        EXPECT_EQ(HandleWidget(Form)->grab().toImage(), before);
    }
    // GetDC(0) measures.
    HDC screen = GetDC(nullptr);
    TSize size;
    // The screen DC, asked for with a null window, is used only to measure text here. "Wg" must
    // come out wider than zero.
    EXPECT_TRUE(GetTextExtentPoint32(screen, "Wg", 2, &size));
    EXPECT_GT(size.cx, 0);
    EXPECT_EQ(ReleaseDC(nullptr, screen), 1);
}

TEST_F(CoreFrames, WindowScrollBarsSendEveryCodeAndMoveOnlyWhenTheProgramSays) {
    auto* p = new TFramedProbe(Form);
    p->Style = WS_VSCROLL;
    p->SetParent(Form);
    p->SetBounds(0, 0, 200, 100);
    Form->Show();
    HWND h = p->Handle();
    // WS_VSCROLL takes the bar's system width off the client area.
    EXPECT_EQ(p->ClientWidth(), 200 - GetSystemMetrics(SM_CXVSCROLL));
    TScrollInfo si;
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    si.nMin = 0;
    si.nMax = 99;
    si.nPage = 10;
    si.nPos = 50;
    // SetScrollInfo returns the position it set, here 50.
    EXPECT_EQ(SetScrollInfo(h, SB_VERT, &si, true), 50);
    QScrollBar* bar = h->Bars[SB_VERT];
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(bar->isVisible());

    std::vector<int> codes;
    bool answer = true;
    // Acts as a typical program would: it reads the position, works out the new one from the code
    // and sets it. The bar itself never moves on its own. When answer is false the code is only
    // recorded.
    p->OnMessage = [&](TMessage& m) {
        if (m.Msg != WM_VSCROLL)
            return;
        TWMScroll s(m);
        codes.push_back(s.ScrollCode);
        if (!answer)
            return;
        int pos = GetScrollPos(h, SB_VERT);
        TScrollInfo t;
        t.fMask = SIF_TRACKPOS;
        GetScrollInfo(h, SB_VERT, &t);
        switch (s.ScrollCode) {
        case SB_LINEUP: --pos; break;
        case SB_LINEDOWN: ++pos; break;
        case SB_PAGEUP: pos -= 10; break;
        case SB_PAGEDOWN: pos += 10; break;
        case SB_TOP: pos = 0; break;
        case SB_BOTTOM: pos = 99; break;
        case SB_THUMBTRACK:
        // Both thumb codes take the drag position from SIF_TRACKPOS, not from the current
        // position.
        case SB_THUMBPOSITION: pos = t.nTrackPos; break;
        default: break;
        }
        // SetScrollPos clamps the value to the range less the page. SB_BOTTOM asks for 99 but gets
        // 99 - 10 + 1 = 90, as the bottom row expects.
        SetScrollPos(h, SB_VERT, pos, true);
    };
    struct Row {
        const char* Name;
        std::function<void()> Act;
        bool Answer;
        std::vector<int> Codes;
        int Pos;
    } rows[] = {
        {"line down",
         [&] { bar->triggerAction(QAbstractSlider::SliderSingleStepAdd); },
         true,
         {SB_LINEDOWN},
         51},
        {"line up", [&] { bar->triggerAction(QAbstractSlider::SliderSingleStepSub); }, true, {SB_LINEUP}, 50},
        {"page down",
         [&] { bar->triggerAction(QAbstractSlider::SliderPageStepAdd); },
         true,
         {SB_PAGEDOWN},
         60},
        {"page up", [&] { bar->triggerAction(QAbstractSlider::SliderPageStepSub); }, true, {SB_PAGEUP}, 50},
        {"unanswered",
         [&] { bar->triggerAction(QAbstractSlider::SliderPageStepAdd); },
         false,
         {SB_PAGEDOWN},
         50},
        {"bottom (last page)",
         [&] { bar->triggerAction(QAbstractSlider::SliderToMaximum); },
         true,
         {SB_BOTTOM},
         90},
        {"top", [&] { bar->triggerAction(QAbstractSlider::SliderToMinimum); }, true, {SB_TOP}, 0},
        {"click on the down arrow",
         [&] {
             SendMouse(bar, QEvent::MouseButtonPress, bar->width() / 2, bar->height() - 4);
             SendMouse(bar, QEvent::MouseButtonRelease, bar->width() / 2, bar->height() - 4);
             // SB_ENDSCROLL follows the release, so the action waits until both codes have
             // arrived.
             WaitFor([&] { return codes.size() >= 2; });
         },
         true,
         {SB_LINEDOWN, SB_ENDSCROLL},
         1},
        {"thumb",
         [&] {
             bar->setSliderDown(true);
             bar->setSliderPosition(37);
             // Releasing the thumb produces SB_THUMBPOSITION and then SB_ENDSCROLL after the
             // tracking. In the unanswered row the bar goes back to 37 rather than staying at 70.
             bar->setSliderDown(false);
         },
         true,
         {SB_THUMBTRACK, SB_THUMBPOSITION, SB_ENDSCROLL},
         37},
        {"thumb unanswered",
         [&] {
             bar->setSliderDown(true);
             bar->setSliderPosition(70);
             bar->setSliderDown(false);
         },
         false,
         {SB_THUMBTRACK, SB_THUMBPOSITION, SB_ENDSCROLL},
         37},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.Name);
        // Rows run in order from the previous position: 50, 51, 50, 60, 50, 50 (unanswered), 90,
        // 0, 1, 37 and 37.
        codes.clear();
        answer = r.Answer;
        r.Act();
        EXPECT_EQ(codes, r.Codes);
        EXPECT_EQ(GetScrollPos(h, SB_VERT), r.Pos);
        EXPECT_EQ(bar->value(), r.Pos);
    }
    // Nothing to scroll: the bar goes and the client widens; ShowScrollBar brings it back.
    int sizes = 0;
    // From here on WM_SIZE is counted, to show that hiding the bar resizes the client exactly
    // once.
    p->OnMessage = [&](TMessage& m) { sizes += m.Msg == WM_SIZE; };
    si.fMask = SIF_PAGE;
    // A page of 100 covers the whole range from 0 to 99, so there is nothing to scroll and the bar
    // hides.
    si.nPage = 100;
    SetScrollInfo(h, SB_VERT, &si, true);
    EXPECT_FALSE(bar->isVisible());
    EXPECT_EQ(p->ClientWidth(), 200);
    EXPECT_EQ(sizes, 1);
    // ShowScrollBar brings the bar back even with nothing to scroll, and sets WS_VSCROLL in the
    // style again.
    ShowScrollBar(h, SB_VERT, true);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(p->ClientWidth(), 200 - GetSystemMetrics(SM_CXVSCROLL));
    EXPECT_EQ(GetWindowLong(h, GWL_STYLE) & WS_VSCROLL, LPARAM(WS_VSCROLL));
    // The handler counts into this frame's local: the window's last messages (WM_DESTROY in the
    // teardown) must not reach it.
    p->OnMessage = nullptr;
}

TEST_F(CoreFrames, ScrollWindowMovesThePixelsAndTheChildWindows) {
    auto* p = new TProbe(Form);
    p->SetParent(Form);
    p->SetBounds(0, 0, 200, 100);
    auto* child = new TProbe(Form);
    child->SetParent(p);
    child->SetBounds(10, 10, 20, 20);
    Form->Show();
    TRect updated;
    // Moves the pixels up 5. The strip uncovered at the bottom, rows 95 to 100 across the full
    // 200, comes back in updated and is invalidated.
    ScrollWindowEx(p->Handle(), 0, -5, nullptr, nullptr, nullptr, &updated, SW_INVALIDATE);
    EXPECT_EQ(child->Top(), 10); // without SW_SCROLLCHILDREN the children stay
    EXPECT_EQ(updated, Rect(0, 95, 200, 100));
    // ScrollWindow also moves the children: the child's Top goes from 10 to 5, and so does its
    // widget.
    ScrollWindow(p->Handle(), 0, -5, nullptr, nullptr);
    EXPECT_EQ(child->Top(), 5);
    EXPECT_EQ(HandleWidget(child)->y(), 5);
}

TEST_F(CoreFrames, HooksSeeInputAsWindowAndMessageAndMayEatOrRedirectIt) {
    auto* a = new TProbe(Form);
    a->SetParent(Form);
    a->SetBounds(0, 0, 100, 100);
    auto* b = new TProbe(Form);
    b->SetParent(Form);
    b->SetBounds(100, 0, 100, 100);
    Form->Show();
    std::vector<std::pair<HWND, UINT>> hooked;
    // The hook sees each queued message with its target window. Returning true eats the message,
    // and rewriting hwnd sends it elsewhere. The returned id is needed to unhook.
    int id = Application->HookMessages([&](TMsg& m) {
        hooked.emplace_back(m.hwnd, m.message);
        if (m.message == WM_LBUTTONDOWN)
            return true; // eaten
        if (m.message >= WM_KEYFIRST && m.message <= WM_KEYLAST)
            m.hwnd = b->Handle(); // redirected
        return false;
    });
    auto count = [](TProbe* p, UINT msg) { return std::count(p->Log.begin(), p->Log.end(), msg); };
    // The down is eaten in the hook, so a only receives the up, though the hook saw both.
    Click(ClientWidget(a), 10, 10);
    EXPECT_EQ(count(a, WM_LBUTTONDOWN), 0);
    EXPECT_EQ(count(a, WM_LBUTTONUP), 1);
    EXPECT_TRUE(InOrder(hooked, {{a->Handle(), UINT(WM_LBUTTONDOWN)}, {a->Handle(), UINT(WM_LBUTTONUP)}}));
    // The key is aimed at a, but the hook moves its key messages to b, which then gets both
    // WM_KEYDOWN and WM_CHAR.
    SendKey(ClientWidget(a), Qt::Key_X, "x");
    EXPECT_EQ(count(a, WM_KEYDOWN) + count(a, WM_CHAR), 0);
    EXPECT_EQ(count(b, WM_KEYDOWN), 1);
    EXPECT_EQ(count(b, WM_CHAR), 1);
    // OnMessage sees posted messages too, after the hooks.
    std::vector<UINT> onMessage;
    // handled set to true keeps WM_USER + 1 from reaching a. WM_USER + 2 passes through.
    Application->OnMessage = [&](TMsg& m, bool& handled) {
        onMessage.push_back(m.message);
        handled = m.message == WM_USER + 1;
    };
    PostMessage(a->Handle(), WM_USER + 1, 0, 0);
    PostMessage(a->Handle(), WM_USER + 2, 0, 0);
    // The wait is on the second post. InOrder then checks that OnMessage saw both posts in the
    // order they were posted.
    ASSERT_TRUE(WaitFor([&] { return count(a, WM_USER + 2) == 1; }));
    EXPECT_EQ(count(a, WM_USER + 1), 0);
    EXPECT_TRUE(InOrder(onMessage, {UINT(WM_USER + 1), UINT(WM_USER + 2)}));
    // Once unhooked, the same click's down reaches a again.
    Application->UnhookMessages(id);
    Click(ClientWidget(a), 10, 10);
    EXPECT_EQ(count(a, WM_LBUTTONDOWN), 1);
}

TEST_F(CoreFrames, OnIdleFollowsTheDrainedQueueAndLocalLoopsWaitForEvents) {
    auto* a = new TProbe(Form);
    a->SetParent(Form);
    std::vector<std::string> log;
    int idles = 0;
    a->OnMessage = [&](TMessage& m) {
        if (m.Msg == WM_USER + 3)
            log.push_back("message");
    };
    // What earlier events left to do is done first.
    Application->ProcessMessages();
    // Drains twice so that nothing left by the form's creation runs inside the loop under test.
    Application->ProcessMessages();
    bool got = false;
    Application->OnIdle = [&](TObject*, bool& done) {
        log.push_back("idle");
        // The first call asks for another at once; the second starts the event the loop then waits
        // for (started earlier, a late loop could find it due before any idle call).
        done = ++idles > 1;
        // The 30 ms timer is the only event the loop will get. got becomes true only once it
        // fires, and that ends RunLoop.
        if (idles == 2)
            QTimer::singleShot(30, [&] { got = true; });
    };
    PostMessage(a->Handle(), WM_USER + 3, 0, 0);
    // The posted message is handled before the queue counts as drained, so "message" must come
    // before both idle calls.
    Application->RunLoop([&] { return got; });
    EXPECT_TRUE(got);
    ASSERT_GE(log.size(), 3u);
    EXPECT_EQ(log[0], "message");
    EXPECT_EQ(log[1], "idle");
    EXPECT_EQ(log[2], "idle");
}

TEST_F(CoreFrames, APostToAWindowFreedMeanwhileIsRefused) {
    auto* a = new TProbe(Form);
    a->SetParent(Form);
    HWND h = a->Handle();
    ASSERT_TRUE(IsWindow(h));
    std::atomic<bool> freed{false};
    std::atomic<int> refusedAfterFree{0};
    std::thread worker([&] {
        // The loop ends after 100 refusals counted after the free, or after 5000000 posts.
        for (int i = 0; i < 5000000 && refusedAfterFree < 100; ++i) {
            bool wasFreed = freed;
            // freed is read before the post, so a refusal is only counted for a post started after
            // the window was already gone.
            if (!PostMessage(h, WM_USER + 4, WPARAM(i), 0) && wasFreed)
                ++refusedAfterFree;
            // Sleeps every 64 posts so the GUI thread gets time to run the delete.
            if (i % 64 == 0)
                std::this_thread::sleep_for(std::chrono::microseconds(1));
        }
    });
    // The condition never holds, so WaitFor just waits out its limit while the worker is already
    // posting.
    WaitFor([] { return false; }, 20);
    delete a;
    // freed is set only after the delete, so a worker that reads true is certain the window is
    // gone.
    freed = true;
    EXPECT_FALSE(IsWindow(h));
    // Drains whatever the worker managed to post before the delete.
    Application->ProcessMessages();
    worker.join();
    // The worker stops as soon as it reaches 100, so anything else means it ran out of posts
    // first.
    EXPECT_EQ(refusedAfterFree, 100);
    Application->ProcessMessages();
}

TEST_F(CoreFrames, SynchronizeRunsOnTheGuiThreadAndCarriesTheExceptionBack) {
    std::thread::id ranOn;
    bool caught = false;
    std::atomic<bool> finished{false};
    std::thread worker([&] {
        // Synchronize blocks the worker until the GUI thread has run the call. That is why the
        // main thread must pump events in WaitFor below.
        TThread::Synchronize([&] { ranOn = std::this_thread::get_id(); });
        try {
            // The exception thrown on the GUI thread comes back out of Synchronize in the worker.
            TThread::Synchronize([] { throw Exception("Stopped"); });
        } catch (const Exception& e) {
            caught = e.Message == "Stopped";
        }
        finished = true;
    });
    EXPECT_TRUE(WaitFor([&] { return finished.load(); }));
    worker.join();
    // The test body runs on the GUI thread, so its id is the one the first call must have seen.
    EXPECT_EQ(ranOn, std::this_thread::get_id());
    EXPECT_TRUE(caught);
}

TEST_F(CoreFrames, TopLevelWindowsHearWhenTheProgramIsActivatedOrLeft) {
    std::vector<WPARAM> heard;
    auto old = Form->WindowProc;
    // Records WM_ACTIVATEAPP and then passes every message on to the previous handler, so the form
    // keeps working.
    Form->WindowProc = [&, old](TMessage& m) {
        if (m.Msg == WM_ACTIVATEAPP)
            heard.push_back(m.WParam);
        old(m);
    };
    int deactivated = 0;
    Application->OnDeactivate = [&](TObject*) { ++deactivated; };
    Form->Show();
    EXPECT_TRUE(WaitFor([] { return Application->Active(); }));
    // The platform reports the program going to the background (offscreen never does by itself).
    heard.clear();
    // Emits the application's state signal by hand. The form must hear WM_ACTIVATEAPP with wParam
    // 0 once, and OnDeactivate must run once.
    QMetaObject::invokeMethod(qApp, "applicationStateChanged",
                              Q_ARG(Qt::ApplicationState, Qt::ApplicationInactive));
    EXPECT_EQ(heard, (std::vector<WPARAM>{0}));
    EXPECT_EQ(deactivated, 1);
    Application->OnDeactivate = nullptr;
    // The wrapper captures heard, so the previous handler goes back before the test's locals end.
    Form->WindowProc = old;
}

TEST_F(CoreFrames, AHintShowsAfterThePauseAndIsAskedAgainWhileTheMouseStays) {
    auto* host = new TProbe(Form);
    host->SetParent(Form);
    host->SetBounds(0, 0, 100, 50);
    // The part before | is the short hint that the hint window shows as its caption.
    host->SetHint("Open|Open the base");
    host->SetShowHint(true);
    int asked = 0;
    host->OnMessage = [&](TMessage& m) {
        if (m.Msg != CM_HINTSHOW)
            return;
        TCMHintShow s(m);
        ++asked;
        s.HintInfo->ReshowTimeout = 10;
        s.HintInfo->HintStr += IntToStr(asked);
    };
    Form->Show();
    // A 5 ms pause lets the hint appear soon after the move.
    Application->SetHintPause(5);
    SendMouse(ClientWidget(host), QEvent::MouseMove, 15, 15);
    ASSERT_TRUE(WaitFor([] { return Application->HintWindow() != nullptr; }));
    EXPECT_EQ(Application->HintWindow()->Caption(), "Open1");
    EXPECT_EQ(Application->HintWindow()->Color(), Application->HintColor());
    EXPECT_TRUE(HandleWidget(Application->HintWindow())->isVisible());
    EXPECT_TRUE(WaitFor([&] { return asked >= 3; }));
    // The caption must carry the latest count, which shows the hint is rebuilt on each ask.
    EXPECT_EQ(Application->HintWindow()->Caption(), "Open" + IntToStr(asked));
    // The control's hint changes while the mouse stays (a hot item's own hint): it shows anew.
    host->OnMessage = nullptr;
    // OnMessage is cleared first so that the new hint keeps its caption, "Save", with nothing
    // appended.
    host->SetHint("Save|Save the base");
    SendMouse(ClientWidget(host), QEvent::MouseMove, 16, 15);
    EXPECT_TRUE(
        WaitFor([] { return Application->HintWindow() && Application->HintWindow()->Caption() == "Save"; }));
    // A press hides it.
    SendMouse(ClientWidget(host), QEvent::MouseButtonPress, 15, 15);
    SendMouse(ClientWidget(host), QEvent::MouseButtonRelease, 15, 15);
    EXPECT_EQ(Application->HintWindow(), nullptr);
    // The pause is application-wide and outlives this test, so it is set back to a long one.
    Application->SetHintPause(500);
}

// A key keeps the hint away while the mouse moves on, unless the control's hint changes meanwhile
// (a control that describes what is under the mouse while a key is held).
TEST_F(CoreFrames, AHintThatChangesAfterAKeyShows) {
    // The first 200 ms wait is longer than either pause, so a missing hint comes from the key and
    // not from the timing.
    auto* host = new TProbe(Form);
    host->SetParent(Form);
    host->SetBounds(0, 0, 100, 50);
    host->SetHint("One");
    host->SetShowHint(true);
    Form->Show();
    WaitFor([] { return false; }, 50); // the window system's enter and leave first
    Application->SetHintPause(100);
    Application->SetHintShortPause(100);
    QWidget* w = ClientWidget(host);
    SendMouse(w, QEvent::MouseMove, 15, 15);
    SendKey(w, Qt::Key_A, "a");
    SendMouse(w, QEvent::MouseMove, 16, 15);
    WaitFor([] { return false; }, 200);
    EXPECT_EQ(Application->HintWindow(), nullptr);
    host->SetHint("Two|The second");
    Application->SetHintShortPause(5);
    // The changed hint shows after the 5 ms short pause, even though the key is still in effect.
    SendMouse(w, QEvent::MouseMove, 17, 15);
    EXPECT_TRUE(
        WaitFor([] { return Application->HintWindow() && Application->HintWindow()->Caption() == "Two"; }));
    // Both pauses are application-wide, so they are set back for the tests that follow.
    Application->SetHintPause(500);
    Application->SetHintShortPause(50);
}

// Members the widgets override: wheel up/down, automatic size, constraints, scaling.
class TSizedProbe : public TProbe {
public:
    using TProbe::TProbe;
    // The size CanAutoSize reports. Returning true accepts it.
    int AutoW = 0, AutoH = 0;

protected:
    bool CanAutoSize(int& w, int& h) override {
        w = AutoW;
        h = AutoH;
        return true;
    }
};

TEST_F(CoreFrames, WheelAutoSizeConstraintsAndScale) {
    auto* p = new TSizedProbe(Form);
    p->SetParent(Form);
    p->SetBounds(10, 10, 50, 50);
    std::vector<std::string> wheel;
    // The negative step comes in as a wheel down, the positive one as a wheel up.
    p->OnMouseWheelDown = [&](TObject*, TShiftState, TPoint, bool& handled) {
        wheel.push_back("down");
        handled = true;
    };
    p->OnMouseWheelUp = [&](TObject*, TShiftState, TPoint, bool&) { wheel.push_back("up"); };
    inputkit::Wheel(p, 25, 25, -1);
    inputkit::Wheel(p, 25, 25, 1);
    EXPECT_EQ(wheel, (std::vector<std::string>{"down", "up"}));

    p->AutoW = 80;
    p->AutoH = 30;
    // Turning AutoSize on applies the reported 80 by 30 at once.
    p->SetAutoSize(true);
    EXPECT_EQ(p->Width(), 80);
    EXPECT_EQ(p->Height(), 30);
    p->AutoW = 90;
    p->OnConstrainedResize = [](TObject*, int&, int&, int& maxW, int&) { maxW = 85; };
    // The 10 asked for gives way to the reported 90, and the 85 limit then cuts that down.
    p->SetWidth(10); // automatic size wins over the width asked, the constraint over both
    EXPECT_EQ(p->Width(), 85);
    p->SetAutoSize(false);
    p->OnConstrainedResize = nullptr;
    p->SetBounds(10, 10, 40, 20);
    // Position and size are scaled by 3/2: (10,10,40,20) becomes left 15, top 15, width 60 and
    // height 30, so the box is (15,15,75,45).
    p->ScaleBy(3, 2);
    EXPECT_EQ(p->BoundsRect(), Rect(15, 15, 75, 45));
}

// A resize that only the size limits make is a resize: the window hears of it and its client area
// follows, as for one asked for.
TEST_F(CoreFrames, AResizeOnlyTheLimitsMakeIsTold) {
    auto* p = new TProbe(Form);
    p->SetParent(Form);
    p->SetBounds(10, 10, 50, 40);
    Form->Show();
    std::vector<std::pair<int, int>> sizes;
    p->OnMessage = [&](TMessage& m) {
        if (m.Msg == WM_SIZE)
            sizes.emplace_back(LOWORD(m.LParam), HIWORD(m.LParam));
    };
    // Set after the handler is in place, so the resize that the limit forces is the first one
    // recorded.
    p->Constraints().MinWidth = 120;
    // The asked width of 50 is raised to 120. The window must hear WM_SIZE with (120,40), and its
    // client must follow.
    p->SetBounds(10, 10, 50, 40);
    EXPECT_EQ(p->Width(), 120);
    EXPECT_EQ(p->ClientWidth(), 120);
    EXPECT_EQ(sizes, (std::vector<std::pair<int, int>>{{120, 40}}));
    p->Constraints().MinWidth = 0;
    // The size is unchanged at 120 by 40, so no WM_SIZE is expected.
    p->SetBounds(10, 10, 120, 40); // the limits now change nothing
    EXPECT_EQ(sizes.size(), 1u);
    p->OnMessage = nullptr;
}

TEST_F(CoreFrames, PaintToDrawsTheControlAndItsChildrenAndBroadcastStopsAtTheFirstAnswer) {
    auto* p = new TProbe(Form);
    p->SetParent(Form);
    p->SetBounds(0, 0, 40, 30);
    p->SetColor(clBlue);
    auto* child = new TProbe(Form);
    child->SetParent(p);
    child->SetBounds(10, 10, 10, 10);
    child->SetColor(clYellow);
    TBitmap bmp;
    bmp.SetSize(60, 50);
    bmp.Canvas()->Brush()->SetColor(clWhite);
    bmp.Canvas()->FillRect(Rect(0, 0, 60, 50));
    // p is drawn at offset (5,5), so it covers x 5 to 45 and y 5 to 35. Its child covers 15 to 25.
    // Pixel (2,2) stays white, (7,7) is blue and (17,17) is yellow.
    p->PaintTo(bmp.Canvas()->Handle(), 5, 5);
    EXPECT_EQ(TColor(bmp.Canvas()->Pixels[2][2]), clWhite);
    EXPECT_EQ(TColor(bmp.Canvas()->Pixels[7][7]), clBlue);
    EXPECT_EQ(TColor(bmp.Canvas()->Pixels[17][17]), clYellow);

    auto* second = new TProbe(Form);
    second->SetParent(Form);
    int asked = 0;
    // Answers with Result 7 and turns Msg into WM_NULL. The broadcast must then stop, so second
    // never logs the message.
    p->OnMessage = [&](TMessage& m) {
        if (m.Msg == WM_USER + 5) {
            ++asked;
            m.Result = 7;
            m.Msg = WM_NULL;
        }
    };
    TMessage m = MakeMessage(WM_USER + 5);
    // p was parented before second, so it is asked first.
    Form->Broadcast(m);
    EXPECT_EQ(m.Result, 7);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(std::count(second->Log.begin(), second->Log.end(), UINT(WM_USER + 5)), 0);
}

} // namespace
