// The scrolling views of the program (the main window's pages, the device forms) on a small screen,
// under the user's mouse and keys: a click acts on what was under the pointer when the button went
// down and never moves a view; Tab brings what it focuses into view. Run at scale 1, and in runs of
// their own at 1.5 and 2.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Configmanager.h"
#include "Gwtabpages.h"
#include "Qbx520object.h"
#include "Qbx570object.h"
#include "Uind570mp3.h"
#include "Umain.h"
#include "Uprogram.h"
#include "Uschedule.h"
#include "cp1251.h"
#include "comctrls.h"
#include "grids.h"
#include "inputkit.h"
#include "mask.h"
#include "mainwindow_fixture.h"
#include "mainwindow_input.h"
#include "sysinfo.h"
#include "timers.h"
#include "winapi.h"

namespace {

using namespace inputkit;

// A 1024 x 768 screen at scale 1.5, as the program sees it, under a task bar of 48 pixels.
const TRect kMonitor(0, 0, 682, 512);
const TRect kWork(0, 0, 682, 480);

std::string Name(TControl* c) { return c->ClassName() + " \"" + Cp1251ToUtf8(c->Caption()) + "\""; }

// What of c the user sees on the screen: inside the client area of each window it lies in.
TRect Seen(TControl* c) {
    TRect r = ScreenBounds(c);
    for (TWinControl* p = c->Parent(); p; p = p->Parent())
        IntersectRect(r, r, ScreenClient(p));
    return r;
}

// The shown scrolling views inside w, and w when it is one.
void CollectViews(TWinControl* w, std::vector<TScrollingWinControl*>& views) {
    if (!w->Visible())
        return;
    if (auto* box = dynamic_cast<TScrollingWinControl*>(w))
        views.push_back(box);
    for (int i = 0; i < w->ControlCount(); ++i)
        if (auto* child = dynamic_cast<TWinControl*>(w->Controls(i)))
            CollectViews(child, views);
}

// Where every view inside w is scrolled to, and where what it scrolls shows on the screen.
std::vector<std::string> Places(TWinControl* w) {
    std::vector<std::string> places;
    std::vector<TScrollingWinControl*> views;
    CollectViews(w, views);
    for (TScrollingWinControl* v : views) {
        places.push_back(std::to_string(v->HorzScrollBar()->Position()) + "," +
                         std::to_string(v->VertScrollBar()->Position()));
        for (int i = 0; i < v->ControlCount(); ++i) {
            const TRect r = ScreenBounds(v->Controls(i));
            places.push_back(Name(v->Controls(i)) + " at " + std::to_string(r.Left) + "," +
                             std::to_string(r.Top));
        }
    }
    return places;
}

// Along one way, the part [nearEdge, farEdge) of the screen lies in the view [viewNear, viewFar) as
// the keyboard's focus leaves it: whole when it fits, else showing its near edge or filling the view.
bool ShowsAlong(int nearEdge, int farEdge, int viewNear, int viewFar) {
    if (farEdge - nearEdge <= viewFar - viewNear)
        return nearEdge >= viewNear && farEdge <= viewFar;
    return (nearEdge >= viewNear && nearEdge < viewFar) || (nearEdge <= viewNear && farEdge >= viewFar);
}

bool ShowsInView(TControl* c, TScrollingWinControl* view) {
    const TRect r = ScreenBounds(c), v = ScreenClient(view);
    return ShowsAlong(r.Left, r.Right, v.Left, v.Right) && ShowsAlong(r.Top, r.Bottom, v.Top, v.Bottom);
}

// Controls whose click only takes the focus (and selects or opens a cell's editor in them): where a
// click lands on one that shows in part, a view that followed the focus would scroll. A masked edit
// is left out: leaving it half filled is refused, which keeps the focus from the next click.
bool TakesAPlainClick(TControl* c) {
    return (dynamic_cast<TCustomGrid*>(c) || dynamic_cast<TCustomListBox*>(c) ||
            dynamic_cast<TCustomTreeView*>(c) ||
            (dynamic_cast<TCustomEdit*>(c) && !dynamic_cast<TCustomMaskEdit*>(c))) &&
           c->Enabled();
}

class SmallScreenViews : public TMainWindowTest<TAnsweredBoxes> {
protected:
    void SetUp() override {
        SetMonitorLayout({{kMonitor, kWork}});
        TMainWindowTest::SetUp();
        ShowAtDefaultSize();
        // As small as the window manager lets it be on this screen: the pages scroll both ways.
        WindowManagerSizes(m, 1, 1);
        ProcessEvents();
    }
    void TearDown() override {
        TMainWindowTest::TearDown();
        SetMonitorLayout({});
    }

    // An object of the add-object menu's type code, added as the menu adds it.
    TObjectItem* Add(int code) {
        for (int i = 0; i < m->mmAddObj->Count(); ++i)
            if (m->mmAddObj->Items(i)->Tag == code) {
                m->mmAddObj->Items(i)->Click();
                return static_cast<TObjectItem*>(m->Config->Objects.Newest);
            }
        return nullptr;
    }

    int LineOf(TObjectItem* object) {
        int line = 0;
        for (ELEM* e = m->ObjectSnapshot.Oldest; e && static_cast<TObjectItemP*>(e)->Item != object;
             e = e->Newer)
            ++line;
        return line;
    }

    // Clicks the middle of what shows of every control inside a view of w that takes a plain click:
    // no view of its window moves. partly: how many of them showed only in part.
    void ExpectClicksMoveNothing(TWinControl* w, int& partly) {
        std::vector<TScrollingWinControl*> views;
        CollectViews(w, views);
        for (TScrollingWinControl* view : views) {
            const std::function<void(TWinControl*)> walk = [&](TWinControl* p) {
                for (int i = 0; i < p->ControlCount(); ++i) {
                    auto* c = dynamic_cast<TWinControl*>(p->Controls(i));
                    if (!c || !c->Visible())
                        continue;
                    const TRect seen = Seen(c);
                    if (TakesAPlainClick(c) && !seen.IsEmpty()) {
                        TCustomForm* form = GetParentForm(c);
                        const std::vector<std::string> before = Places(form);
                        const TPoint at = c->ScreenToClient(
                            TPoint((seen.Left + seen.Right) / 2, (seen.Top + seen.Bottom) / 2));
                        Click(c, at.x, at.y);
                        ProcessEvents();
                        partly += !(seen == ScreenBounds(c));
                        EXPECT_EQ(Places(form), before) << "a click on " << Name(c) << " moved the view";
                    }
                    walk(c);
                }
            };
            walk(view);
        }
    }

    // Tab pressed from the focused control, again and again: every control inside a view of w that
    // the focus comes to shows in that view; the views moved for at least one of them.
    void ExpectTabShowsEachControl(TWinControl* w) {
        std::vector<TScrollingWinControl*> views;
        CollectViews(w, views);
        int moved = 0;
        for (int tab = 0; tab < 40; ++tab) {
            const std::vector<std::string> before = Places(w);
            PressToFocus(Key::Tab);
            ProcessEvents();
            moved += Places(w) != before;
            TWinControl* focused = Screen->ActiveControl();
            for (TScrollingWinControl* view : views) {
                if (focused && view->ContainsControl(focused)) {
                    EXPECT_TRUE(ShowsInView(focused, view)) << Name(focused) << " is out of view after Tab";
                }
            }
        }
        EXPECT_GT(moved, 0) << "Tab never brought a control into view";
    }

    // The click on the value of the schedule's row opens that row's editor, the button that opens the
    // schedule form; a click on it opens the form.
    void ExpectTheScheduleButtonOpensTheForm(TGwStringGrid* grid) {
        TWinControl* editor = FocusedEditorAt(grid, 1);
        ASSERT_NE(editor, nullptr) << "the click opened no editor on the schedule's row";
        EXPECT_EQ(editor->Caption(), "редактировать");
        EXPECT_EQ(FocusedEditorAt(grid, 2), nullptr);
        bool opened = false;
        TTimer user(nullptr);
        user.SetInterval(10);
        user.OnTimer = [&](TObject*) {
            if (!frmSchedule->Visible())
                return;
            user.SetEnabled(false);
            opened = true;
            PostMessage(frmSchedule->Handle(), WM_CLOSE, 0, 0);
        };
        user.SetEnabled(true);
        Click(editor, editor->Width() / 2, editor->Height() / 2);
        ProcessEvents();
        EXPECT_TRUE(opened);
    }
};

// A user's steps on a small screen: with a QBX-520 and a QBX-570-МЩ3 added, a click on the QBX-520's
// line shows its properties and moves nothing (their names whole), and a click on the value of its
// schedule's row opens that row's editor and moves nothing either, though both controls show only in
// part.
TEST_F(SmallScreenViews, ClicksOnAnObjectAndOnItsScheduleActWhereTheyLandOnASmallScreen) {
    TObjectItem* schedule = Add(4);
    ASSERT_NE(dynamic_cast<TQbx520Item*>(schedule), nullptr);
    ASSERT_NE(dynamic_cast<TQbx570mp3Item*>(Add(43)), nullptr);
    ShowPageOf(m->gwlbObjectList);
    std::vector<TScrollingWinControl*> views;
    CollectViews(m->tsObjectControl, views);
    ASSERT_EQ(views.size(), 1u);
    TScrollingWinControl* page = views[0];
    ASSERT_TRUE(page->HorzScrollBar()->IsScrollBarVisible());
    ASSERT_TRUE(page->VertScrollBar()->IsScrollBarVisible());
    ASSERT_FALSE(Seen(m->gwlbObjectList) == ScreenBounds(m->gwlbObjectList));
    const std::vector<std::string> before = Places(m);
    dialogs.Shown.clear();

    ClickLine(m->gwlbObjectList, LineOf(schedule));
    ProcessEvents();
    EXPECT_EQ(m->SelectedObject(m->gwlbObjectList), schedule);
    EXPECT_EQ(Places(m), before);
    TGwStringGrid* grid = m->gwsgObjectProperty;
    ASSERT_EQ(grid->Cells(0, 1), "Расписание");
    EXPECT_EQ(Seen(grid).Left, ScreenBounds(grid).Left)
        << "the names of the properties lost their first letters";

    ASSERT_FALSE(Seen(grid) == ScreenBounds(grid));
    ClickCell(grid, 1, 1);
    ProcessEvents();
    EXPECT_EQ(grid->Row(), 1);
    EXPECT_EQ(page->HorzScrollBar()->Position(), 0);
    EXPECT_EQ(page->VertScrollBar()->Position(), 0);
    ExpectTheScheduleButtonOpensTheForm(grid);
    EXPECT_TRUE(dialogs.Shown.empty());
}

// Every page of the main window that scrolls on this screen, each chosen by a click on its tab: a
// click on each control that shows only in part moves no view, and Tab brings what it focuses into
// view.
TEST_F(SmallScreenViews, EveryPageStaysUnderAClickAndFollowsTabOnASmallScreen) {
    Add(4);
    Add(43);
    dialogs.Shown.clear();
    int partly = 0, pages = 0;
    for (int p = 0; p < m->pcMain->GetPageCount(); ++p) {
        TGwTabSheet* sheet = m->pcMain->GetPage(p);
        SCOPED_TRACE(Cp1251ToUtf8(sheet->Caption()));
        ShowPageOf(sheet->Controls(0));
        std::vector<TScrollingWinControl*> views;
        CollectViews(sheet, views);
        ASSERT_FALSE(views.empty());
        if (!views[0]->HorzScrollBar()->IsScrollBarVisible() &&
            !views[0]->VertScrollBar()->IsScrollBarVisible())
            continue;
        ++pages;
        ExpectClicksMoveNothing(sheet, partly);
        ExpectTabShowsEachControl(sheet);
    }
    EXPECT_GE(pages, 3);
    EXPECT_GE(partly, pages);
}

// The device forms' scroll boxes on a screen lower still (600 x 400), where they cut their tables and
// lists, each form opened as the program opens it: a click on each control that shows moves no view,
// and Tab brings what it focuses into view.
TEST_F(SmallScreenViews, EveryDeviceFormStaysUnderAClickAndFollowsTabOnASmallScreen) {
    auto* schedule = dynamic_cast<TQbx520Item*>(Add(4));
    auto* indicator = dynamic_cast<TQbx570mp3Item*>(Add(43));
    ASSERT_NE(schedule, nullptr);
    ASSERT_NE(indicator, nullptr);
    SetMonitorLayout({{TRect(0, 0, 600, 400), TRect(0, 0, 600, 400)}});
    struct TDeviceForm {
        const char* Name;
        TCustomForm* Form;
        std::function<void()> Open;
    };
    int partly = 0;
    const TDeviceForm forms[] = {
        {"schedule", frmSchedule, [schedule] { schedule->ShowScheduleEditor(); }},
        {"indicator", frmInd570mp3, [indicator] { indicator->ShowIndicatorEditor(); }},
    };
    for (const TDeviceForm& f : forms) {
        SCOPED_TRACE(f.Name);
        bool walked = false;
        TTimer driver(nullptr);
        driver.SetInterval(10);
        driver.OnTimer = [&](TObject*) {
            if (!f.Form->Visible() || !ModalWindowHasFocus())
                return;
            driver.SetEnabled(false);
            ProcessEvents();
            ExpectClicksMoveNothing(f.Form, partly);
            ExpectTabShowsEachControl(f.Form);
            walked = true;
            PostMessage(f.Form->Handle(), WM_CLOSE, 0, 0);
        };
        driver.SetEnabled(true);
        f.Open();
        ProcessEvents();
        EXPECT_TRUE(walked);
    }
    EXPECT_GT(partly, 0);
}

} // namespace
