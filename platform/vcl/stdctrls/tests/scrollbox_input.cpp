// Room that a screen does not give: a window asks the window manager for a minimum no larger than
// the work area of its monitor, and a scroll box shows what its controls need beyond its own size
// through its bars, the wheel and the focus, as the user moves them.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "extctrls.h"
#include "forms.h"
#include "inputkit.h"
#include "screenkit.h"
#include "stdctrls.h"
#include "sysinfo.h"

namespace {

using namespace inputkit;

const TRect kMonitor(0, 0, 640, 480);
const TRect kWork(0, 0, 640, 440);

class SmallMonitor : public ::testing::Test {
protected:
    void SetUp() override {
        Application->Initialize();
        SetMonitorLayout({{kMonitor, kWork}});
    }
    void TearDown() override { SetMonitorLayout({}); }
};

// The size the window manager leaves a window at when the user drags it as small as it lets him.
enum TLeast { ltFitsTheWorkArea, ltItsMinimum, ltItsFixedSize };

struct LimitCase {
    const char* Name;
    TBorderStyle Border;
    int Width, Height, MinWidth, MinHeight;
    TLeast Least;
};

void PrintTo(const LimitCase& c, std::ostream* os) { *os << c.Name; }

const LimitCase kLimits[] = {
    {"MinimumLargerThanTheWorkArea", bsSizeable, 900, 700, 800, 600, ltFitsTheWorkArea},
    {"MinimumTallerThanTheWorkArea", bsSizeToolWin, 500, 700, 300, 600, ltFitsTheWorkArea},
    {"MinimumInsideTheWorkArea", bsSizeable, 500, 400, 300, 200, ltItsMinimum},
    {"FixedSizeLargerThanTheWorkArea", bsDialog, 700, 500, 0, 0, ltItsFixedSize},
};

class WindowLimits : public SmallMonitor, public ::testing::WithParamInterface<LimitCase> {};

// The limit holds for the window's frame as the window manager draws it: the window fits the work
// area with its frame. A minimum the work area holds stays as it was, and so does the size of a
// window the user cannot size (its form fits what it holds into the screen).
TEST_P(WindowLimits, NoWindowAsksForAMinimumLargerThanTheWorkArea) {
    const LimitCase& c = GetParam();
    TForm form(nullptr);
    form.SetBorderStyle(c.Border);
    form.Constraints().MinWidth = c.MinWidth;
    form.Constraints().MinHeight = c.MinHeight;
    form.SetBounds(0, 0, c.Width, c.Height);
    form.Show();
    WindowManagerSizes(&form, 1, 1);
    TRect frame;
    GetWindowRect(form.Handle(), &frame);
    // The frame around the window: what lies between the window's place and its client's.
    const int edgeW = frame.Left - form.Left(), edgeH = frame.Top - form.Top();
    switch (c.Least) {
    case ltFitsTheWorkArea:
        EXPECT_LE(form.Width() + 2 * edgeW, kWork.Width());
        EXPECT_LE(form.Height() + 2 * edgeH, kWork.Height());
        break;
    case ltItsMinimum:
        EXPECT_EQ(form.Width(), c.MinWidth);
        EXPECT_EQ(form.Height(), c.MinHeight);
        break;
    case ltItsFixedSize:
        EXPECT_EQ(form.Width(), c.Width);
        EXPECT_EQ(form.Height(), c.Height);
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(Limits, WindowLimits, ::testing::ValuesIn(kLimits),
                         [](const auto& info) { return std::string(info.param.Name); });

// A scroll box 200 x 100 on a form; in it a panel that fills it but needs 400 x 300, with an edit in
// three of its corners and a label near the first.
class ScrollBoxTest : public SmallMonitor {
public:
    void SetUp() override {
        SmallMonitor::SetUp();
        Form = std::make_unique<TForm>(nullptr);
        Form->SetBounds(20, 20, 300, 200);
        Box = new TScrollBox(Form.get());
        Box->SetParent(Form.get());
        Box->SetBounds(10, 10, 200, 100);
        Box->SetBorderStyle(bsNone);
        Room = new TPanel(Form.get());
        Room->SetParent(Box);
        Room->SetAlign(alClient);
        Room->Constraints().MinWidth = 400;
        Room->Constraints().MinHeight = 300;
        First = Place<TEdit>(8, 8, 80, 21);
        Last = Place<TEdit>(400 - 88, 300 - 29, 80, 21);
        Low = Place<TEdit>(8, 300 - 29, 80, 21);
        Middle = Place<TLabel>(60, 40, 100, 16);
        Middle->SetCaption("middle");
        Form->Show();
        ProcessEvents();
    }
    void TearDown() override {
        Form.reset();
        SmallMonitor::TearDown();
    }
    template <class T> T* Place(int l, int t, int w, int h) {
        auto* c = new T(Form.get());
        c->SetParent(Room);
        c->SetBounds(l, t, w, h);
        return c;
    }
    // c's box in the scroll box's client coordinates.
    TRect InBox(TControl* c) {
        const TPoint at = Box->ScreenToClient(c->Parent()->ClientToScreen(TPoint(c->Left(), c->Top())));
        return TRect(at.x, at.y, at.x + c->Width(), at.y + c->Height());
    }
    bool Whole(TControl* c) {
        const TRect r = InBox(c);
        return r.Left >= 0 && r.Top >= 0 && r.Right <= Box->ClientWidth() && r.Bottom <= Box->ClientHeight();
    }

    std::unique_ptr<TForm> Form;
    TScrollBox* Box = nullptr;
    TPanel* Room = nullptr;
    TEdit *First = nullptr, *Last = nullptr, *Low = nullptr;
    TLabel* Middle = nullptr;
};

// Both bars show, each scrolling over what the panel needs; the panel keeps its least size.
TEST_F(ScrollBoxTest, ShowsBarsForTheRoomItsControlsNeed) {
    EXPECT_TRUE(Box->VertScrollBar()->IsScrollBarVisible());
    EXPECT_TRUE(Box->HorzScrollBar()->IsScrollBarVisible());
    EXPECT_EQ(Box->HorzScrollBar()->Range(), 400);
    EXPECT_EQ(Box->VertScrollBar()->Range(), 300);
    EXPECT_EQ(Room->Width(), 400);
    EXPECT_EQ(Room->Height(), 300);
    EXPECT_FALSE(screenkit::ScrollThumb(Box, true).IsEmpty());
    // Given the room, the bars go and the panel fills the box again.
    Box->SetBounds(10, 10, 420, 320);
    EXPECT_FALSE(Box->VertScrollBar()->IsScrollBarVisible());
    EXPECT_FALSE(Box->HorzScrollBar()->IsScrollBarVisible());
    EXPECT_EQ(Room->Width(), 420);
    EXPECT_EQ(Room->Height(), 320);
}

struct ReachCase {
    const char* Name;
    TEdit* ScrollBoxTest::*Target;
    std::function<void(ScrollBoxTest&)> Act;
};

void PrintTo(const ReachCase& c, std::ostream* os) { *os << c.Name; }

// The ways a user brings an edit of a far corner into view.
const ReachCase kReaches[] = {
    {"ArrowClicks", &ScrollBoxTest::Last,
     [](ScrollBoxTest& t) {
         const int bar = GetSystemMetrics(SM_CXVSCROLL);
         for (int i = 0; i < 40; ++i) {
             Click(t.Box, t.Box->ClientWidth() + bar / 2, t.Box->ClientHeight() - bar / 2);
             Click(t.Box, t.Box->ClientWidth() - bar / 2, t.Box->ClientHeight() + bar / 2);
         }
     }},
    {"ThumbDrags", &ScrollBoxTest::Last,
     [](ScrollBoxTest& t) {
         for (bool vertical : {true, false}) {
             const TRect thumb = screenkit::ScrollThumb(t.Box, vertical);
             const int x = (thumb.Left + thumb.Right) / 2, y = (thumb.Top + thumb.Bottom) / 2;
             Drag(t.Box, x, y, vertical ? x : x + 400, vertical ? y + 400 : y);
         }
     }},
    {"WheelOverALabel", &ScrollBoxTest::Low,
     [](ScrollBoxTest& t) {
         const TRect r = t.InBox(t.Middle);
         Wheel(t.Box, r.Left + 10, r.Top + 8, -10);
     }},
    {"TabFromTheFirstEdit", &ScrollBoxTest::Last,
     [](ScrollBoxTest& t) {
         t.First->SetFocus();
         Press(t.First, Key::Tab);
     }},
};

class ScrollBoxReach : public ScrollBoxTest, public ::testing::WithParamInterface<ReachCase> {};

TEST_P(ScrollBoxReach, BringsAFarCornerIntoView) {
    TEdit* target = this->*GetParam().Target;
    ASSERT_TRUE(Whole(First));
    ASSERT_FALSE(Whole(target));
    GetParam().Act(*this);
    ProcessEvents();
    EXPECT_TRUE(Whole(target));
    const TRect r = InBox(target);
    const TPoint middle = Box->ClientToScreen(TPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2));
    EXPECT_EQ(screenkit::ControlAt(middle), target);
    // The panel moved under the view; it kept its size, and the edit its place on it.
    EXPECT_EQ(Room->Width(), 400);
    EXPECT_EQ(Room->Height(), 300);
    EXPECT_EQ(target->Top(), 300 - 29);
}

INSTANTIATE_TEST_SUITE_P(Ways, ScrollBoxReach, ::testing::ValuesIn(kReaches),
                         [](const auto& info) { return std::string(info.param.Name); });

} // namespace
