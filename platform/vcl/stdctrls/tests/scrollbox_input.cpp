// Room that a screen does not give: a window asks the window manager for a minimum no larger than
// the work area of its monitor, and a scroll box shows what its controls need beyond its own size
// through its bars, the wheel and the keyboard's focus, as the user moves them; a click never moves
// it, and acts on what was under the pointer when the button went down.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "extctrls.h"
#include "forms.h"
#include "grids.h"
#include "inputkit.h"
#include "screenkit.h"
#include "stdctrls.h"
#include "sysinfo.h"
#include "timers.h"
#include "winapi.h"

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

// A control of each kind that takes the focus on a click, partly out of view past both bars.
struct ClickedKind {
    const char* Name;
    std::function<TWinControl*(ScrollBoxTest&)> Make;
};

void PrintTo(const ClickedKind& c, std::ostream* os) { *os << c.Name; }

const ClickedKind kClickedKinds[] = {
    {"Edit", [](ScrollBoxTest& t) { return t.Place<TEdit>(150, 60, 120, 21); }},
    {"ListBox",
     [](ScrollBoxTest& t) {
         auto* l = t.Place<TListBox>(150, 60, 120, 80);
         for (const char* item : {"one", "two", "three", "four", "five"})
             l->Items()->Add(item);
         return l;
     }},
    {"Grid", [](ScrollBoxTest& t) { return t.Place<TStringGrid>(150, 60, 120, 80); }},
    {"Button", [](ScrollBoxTest& t) { return t.Place<::TButton>(150, 60, 120, 50); }},
    {"CheckBox", [](ScrollBoxTest& t) { return t.Place<TCheckBox>(150, 60, 120, 50); }},
};

class ScrollBoxClick : public ScrollBoxTest, public ::testing::WithParamInterface<ClickedKind> {};

// The click focuses the control and the view stays: what lay under the pointer stays there.
TEST_P(ScrollBoxClick, FocusesTheControlWithoutMovingTheView) {
    TWinControl* c = GetParam().Make(*this);
    ProcessEvents();
    ASSERT_FALSE(Whole(c));
    const TRect before = InBox(c);
    Click(c, 12, 12);
    ProcessEvents();
    EXPECT_TRUE(c->Focused());
    EXPECT_EQ(Box->HorzScrollBar()->Position(), 0);
    EXPECT_EQ(Box->VertScrollBar()->Position(), 0);
    EXPECT_EQ(InBox(c).Left, before.Left);
    EXPECT_EQ(InBox(c).Top, before.Top);
}

INSTANTIATE_TEST_SUITE_P(Kinds, ScrollBoxClick, ::testing::ValuesIn(kClickedKinds),
                         [](const auto& info) { return std::string(info.param.Name); });

// A button whose click gives the focus to the edit of the far corner: the program moving the focus
// while it handles a click does not scroll either.
TEST_F(ScrollBoxTest, FocusMovedByAClickHandlerLeavesTheView) {
    auto* button = Place<::TButton>(100, 8, 60, 24);
    button->OnClick = [this](TObject*) { Last->SetFocus(); };
    ProcessEvents();
    Click(button, 10, 10);
    ProcessEvents();
    EXPECT_TRUE(Last->Focused());
    EXPECT_EQ(Box->HorzScrollBar()->Position(), 0);
    EXPECT_EQ(Box->VertScrollBar()->Position(), 0);
}

// A window that a key opened (Space on a button) runs its own loop while that key is handled: the
// focus it gives its first control as it opens is not the key's, and a click in its scroll box is
// still a click; the box stays where it was.
TEST_F(ScrollBoxTest, AWindowAKeyOpenedKeepsItsViewAsItOpensAndUnderAClick) {
    auto* opener = Place<::TButton>(100, 8, 60, 24);
    int shownAt = -1, clickedAt = -1;
    bool focused = false;
    opener->OnClick = [&](TObject*) {
        TForm dialog(nullptr);
        dialog.SetBounds(40, 40, 200, 120);
        auto* box = new TScrollBox(&dialog);
        box->SetParent(&dialog);
        box->SetAlign(alClient);
        auto* far = new TEdit(&dialog);
        far->SetParent(box);
        far->SetBounds(150, 60, 120, 21);
        TTimer user(&dialog);
        user.SetInterval(1);
        user.OnTimer = [&](TObject*) {
            if (!ModalWindowHasFocus())
                return;
            user.SetEnabled(false);
            shownAt = box->HorzScrollBar()->Position() + box->VertScrollBar()->Position();
            Click(far, 10, 10);
            ProcessEvents();
            focused = far->Focused();
            clickedAt = box->HorzScrollBar()->Position() + box->VertScrollBar()->Position();
            dialog.SetModalResult(mrOk);
        };
        dialog.ShowModal();
    };
    ProcessEvents();
    opener->SetFocus();
    Press(opener, Key::Space);
    ProcessEvents();
    ASSERT_EQ(shownAt, 0);
    EXPECT_TRUE(focused);
    EXPECT_EQ(clickedAt, 0);
}

// Where a control that Tab reaches (after the low edit) lies, and where the view then shows it.
struct TabCase {
    const char* Name;
    TRect Bounds; // on the panel, the view showing its top-left 200 x 100 less the bars
    std::function<void(ScrollBoxTest&, TControl*)> Expect;
};

void PrintTo(const TabCase& c, std::ostream* os) { *os << c.Name; }

const TabCase kTabs[] = {
    // As little as shows it whole: its right edge at the view's.
    {"NarrowerThanTheViewCutAtTheRight", TRect(150, 40, 230, 61),
     [](ScrollBoxTest& t, TControl* c) {
         EXPECT_TRUE(t.Whole(c));
         EXPECT_EQ(t.InBox(c).Right, t.Box->ClientWidth());
     }},
    // Wider than the view with its left edge shown: the view does not go sideways, and what lies left
    // of it (a column of labels) stays whole.
    {"WiderThanTheViewItsLeftEdgeShown", TRect(60, 30, 400, 61),
     [](ScrollBoxTest& t, TControl* c) {
         EXPECT_EQ(t.Box->HorzScrollBar()->Position(), 0);
         EXPECT_EQ(t.Box->VertScrollBar()->Position(), 0);
         EXPECT_TRUE(t.Whole(t.Middle));
         EXPECT_EQ(t.InBox(c).Left, 60);
     }},
    // Taller than the view and below it: its top comes to the view's top.
    {"TallerThanTheViewBelowIt", TRect(220, 120, 300, 290),
     [](ScrollBoxTest& t, TControl* c) {
         EXPECT_EQ(t.InBox(c).Top, 0);
         EXPECT_EQ(t.Box->VertScrollBar()->Position(), 120);
     }},
};

class ScrollBoxTab : public ScrollBoxTest, public ::testing::WithParamInterface<TabCase> {};

TEST_P(ScrollBoxTab, BringsWhatTabFocusesIntoView) {
    const TRect b = GetParam().Bounds;
    auto* target = Place<TListBox>(b.Left, b.Top, b.Width(), b.Height());
    ProcessEvents();
    // Focused from code, the low edit leaves the view where it is.
    Low->SetFocus();
    ProcessEvents();
    ASSERT_EQ(Box->VertScrollBar()->Position(), 0);
    Press(Low, Key::Tab);
    ProcessEvents();
    ASSERT_TRUE(target->Focused());
    GetParam().Expect(*this, target);
}

INSTANTIATE_TEST_SUITE_P(Places, ScrollBoxTab, ::testing::ValuesIn(kTabs),
                         [](const auto& info) { return std::string(info.param.Name); });

// A list whose entering scrolls the view down by two rows, as a handler might: the click on its
// second row acts on that row, as the pointer showed it when the button went down, though the list
// has moved under the pointer by the time the press arrives.
TEST_F(ScrollBoxTest, APressActsOnWhatWasUnderThePointer) {
    auto* list = Place<TListBox>(100, 8, 80, 200);
    for (const char* item : {"one", "two", "three", "four", "five", "six"})
        list->Items()->Add(item);
    const int row = list->ItemHeight();
    list->OnEnter = [this, row](TObject*) { Box->VertScrollBar()->SetPosition(2 * row); };
    int pressed = -1;
    list->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int X, int Y) {
        pressed = list->ItemAtPos(TPoint(X, Y), true);
    };
    ProcessEvents();
    const TRect second = list->ItemRect(1);
    Click(list, second.Left + 10, (second.Top + second.Bottom) / 2);
    ProcessEvents();
    ASSERT_EQ(Box->VertScrollBar()->Position(), 2 * row);
    EXPECT_EQ(pressed, 1);
    EXPECT_EQ(list->ItemIndex(), 1);
}

} // namespace
