// The main window at the smallest size the window manager lets the user give it: what every page of
// its page controls shows there; and the program's dialogs on a screen smaller than they are.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "Configmanager.h"
#include "Gwradchk.h"
#include "Gwtabpages.h"
#include "Qbx520object.h"
#include "Qbx570object.h"
#include "Uind570mp3.h"
#include "Umain.h"
#include "Unewparam.h"
#include "Uschedule.h"
#include "cp1251.h"
#include "inputkit.h"
#include "mainwindow_fixture.h"
#include "screenkit.h"
#include "sysinfo.h"
#include "timers.h"
#include "winapi.h"

namespace {

using SmallestWindow = TMainWindowTest<TAnsweredBoxes>;

std::string Corners(const TRect& r) {
    return std::to_string(r.Left) + "," + std::to_string(r.Top) + "," + std::to_string(r.Right) + "," +
           std::to_string(r.Bottom);
}

bool Inside(const TRect& r, const TRect& room) {
    return r.Left >= room.Left && r.Top >= room.Top && r.Right <= room.Right && r.Bottom <= room.Bottom;
}

// The visible children of w each show whole inside room (screen coordinates) and cover no other, and
// so on down: what a user sees of a control and can click.
void ExpectWhole(TWinControl* w, const TRect& room) {
    for (int i = 0; i < w->ControlCount(); ++i) {
        TControl* c = w->Controls(i);
        if (!c->Visible())
            continue;
        const TRect r = ScreenBounds(c);
        const std::string name = c->ClassName() + " \"" + Cp1251ToUtf8(c->Caption()) + "\" at " + Corners(r);
        // A dock site holds nothing until a form docks in it.
        auto* win = dynamic_cast<TWinControl*>(c);
        const bool mayBeEmpty = win && win->DockSite() && win->ControlCount() == 0;
        EXPECT_TRUE((mayBeEmpty || !r.IsEmpty()) && Inside(r, room))
            << name << ", its room " << Corners(room);
        for (int j = 0; j < i; ++j) {
            TRect both;
            if (w->Controls(j)->Visible() && IntersectRect(both, r, ScreenBounds(w->Controls(j))))
                ADD_FAILURE() << name << " covers " << w->Controls(j)->ClassName() << " \""
                              << Cp1251ToUtf8(w->Controls(j)->Caption()) << "\"";
        }
        TRect client;
        if (win && IntersectRect(client, room, ScreenClient(win)))
            ExpectWhole(win, client);
    }
}

// The window dragged as small as the window manager lets it be, and the same under a scale factor (a
// run of its own): every page of every page control the window holds, chosen by a click on its tab,
// shows each of its controls whole, and so does the window's frame around the pages.
TEST_F(SmallestWindow, EveryControlOfEveryPageShowsWholeInANarrowWindow) {
    ShowAtDefaultSize();
    inputkit::WindowManagerSizes(m, 1, 1);
    EXPECT_EQ(m->Width(), m->Constraints().MinWidth);
    ExpectWhole(m, ScreenClient(m));
    int pages = 0;
    std::function<void(TWinControl*)> walk = [&](TWinControl* w) {
        for (int i = 0; i < w->ControlCount(); ++i) {
            auto* child = dynamic_cast<TWinControl*>(w->Controls(i));
            if (!child || !child->Visible())
                continue;
            auto* pc = dynamic_cast<TGwPageControl*>(child);
            if (!pc)
                walk(child);
            for (int p = 0; pc && p < pc->GetPageCount(); ++p) {
                TGwTabSheet* page = pc->GetPage(p);
                SCOPED_TRACE(Cp1251ToUtf8(page->Caption()));
                ASSERT_TRUE(page->TabVisible());
                const TRect tab = pc->TabRect(page->TabIndex());
                inputkit::Click(pc, (tab.Left + tab.Right) / 2, (tab.Top + tab.Bottom) / 2);
                inputkit::ProcessEvents();
                ASSERT_EQ(pc->ActivePage(), page);
                ++pages;
                ExpectWhole(page, ScreenClient(page));
                walk(page);
            }
        }
    };
    walk(m);
    EXPECT_GT(pages, m->pcMain->GetPageCount()) << "the pages inside pages were not reached";
    EXPECT_TRUE(dialogs.Shown.empty());
}

// Made smallest and dragged back to its first size, the window shows the load page as it did at first:
// the link column beside the group box again, the log as high as before.
TEST_F(SmallestWindow, TheLoadPageLooksAsAtFirstOnceWidenedFromANarrowWindow) {
    ShowAtDefaultSize();
    const TRect tab = m->pcMain->TabRect(m->TabSheet1->TabIndex());
    inputkit::Click(m->pcMain, (tab.Left + tab.Right) / 2, (tab.Top + tab.Bottom) / 2);
    inputkit::ProcessEvents();
    ASSERT_EQ(m->pcMain->ActivePage(), m->TabSheet1);
    TBitmap first, again;
    screenkit::Client(m->TabSheet1, first);
    // As large as the screen lets it open.
    const int width = m->Width(), height = m->Height();
    inputkit::WindowManagerSizes(m, 1, 1);
    inputkit::WindowManagerSizes(m, width, height);
    inputkit::ProcessEvents();
    screenkit::Client(m->TabSheet1, again);
    EXPECT_TRUE(screenkit::SamePixels(first, again));
}

// Screens smaller than the main window's designed minimum, in the pixels the program sees under any
// scale factor: the 1600 x 1000 screen at scale 2 with a task bar, and one narrower and lower still.
struct SmallScreen {
    const char* Name;
    TRect Monitor, Work;
};

void PrintTo(const SmallScreen& c, std::ostream* os) { *os << c.Name; }

const SmallScreen kSmallScreens[] = {
    {"HalfOf1600x1000UnderATaskBar", TRect(0, 0, 800, 500), TRect(0, 0, 800, 470)},
    {"NarrowerAndLower", TRect(0, 0, 600, 500), TRect(0, 0, 600, 480)},
};

class SmallScreenWindow : public SmallestWindow, public ::testing::WithParamInterface<SmallScreen> {
protected:
    void SetUp() override {
        SetMonitorLayout({{GetParam().Monitor, GetParam().Work}});
        SmallestWindow::SetUp();
    }
    void TearDown() override {
        SmallestWindow::TearDown();
        SetMonitorLayout({});
    }

    // What of c's screen rectangle the user can see: inside the client area of each window it lies in,
    // and inside the work area.
    TRect Seen(TControl* c, TRect r) {
        for (TWinControl* p = c->Parent(); p; p = p->Parent())
            IntersectRect(r, r, ScreenClient(p));
        IntersectRect(r, r, GetParam().Work);
        return r;
    }

    // The user drags the thumb of each scroll bar around c, the innermost view first, until at(), a
    // rectangle of the screen, shows inside that view (its top-left part when it is larger); false when
    // the view would have to move and has no bar to move it.
    bool ScrollIntoView(TControl* c, const std::function<TRect()>& at) {
        // Past the far edge the view moves until that edge shows, never past the near one.
        const auto shift = [](int nearEdge, int farEdge, int viewNear, int viewFar) {
            return nearEdge < viewNear ? nearEdge - viewNear
                   : farEdge > viewFar ? std::min(farEdge - viewFar, nearEdge - viewNear)
                                       : 0;
        };
        for (TWinControl* p = c->Parent(); p; p = p->Parent()) {
            auto* box = dynamic_cast<TScrollingWinControl*>(p);
            for (int drags = 0; box && drags < 20; ++drags) {
                const TRect r = at(), view = ScreenClient(box);
                const int dy = shift(r.Top, r.Bottom, view.Top, view.Bottom);
                const int dx = dy ? 0 : shift(r.Left, r.Right, view.Left, view.Right);
                if (!dx && !dy)
                    break;
                const bool vertical = dy != 0;
                const TRect thumb = screenkit::ScrollThumb(box, vertical);
                if (thumb.IsEmpty())
                    return false;
                // The thumb is to its bar as the view is to what it scrolls over.
                const int away = vertical ? dy : dx;
                const int px = away * (vertical ? thumb.Height() : thumb.Width()) /
                               (vertical ? view.Height() : view.Width());
                const int move = px ? px : away > 0 ? 1 : -1;
                const int x = (thumb.Left + thumb.Right) / 2, y = (thumb.Top + thumb.Bottom) / 2;
                inputkit::Drag(box, x, y, vertical ? x : x + move, vertical ? y + move : y);
                inputkit::ProcessEvents();
            }
        }
        return true;
    }

    // The part of the screen the scrolling view around c shows; the work area without one.
    TRect ViewOf(TControl* c) {
        for (TWinControl* p = c->Parent(); p; p = p->Parent())
            if (dynamic_cast<TScrollingWinControl*>(p))
                return Seen(p, ScreenClient(p));
        return GetParam().Work;
    }

    // A click on the middle of what shows of c reaches c, or a control inside it.
    void ExpectTakesAClick(TControl* c, const TRect& seen, const std::string& name) {
        TControl* hit =
            screenkit::ControlAt(TPoint((seen.Left + seen.Right) / 2, (seen.Top + seen.Bottom) / 2));
        auto* win = dynamic_cast<TWinControl*>(c);
        EXPECT_TRUE(hit == c || (win && hit && win->ContainsControl(hit)))
            << "a click on " << name << " reaches " << (hit ? hit->ClassName() : std::string("nothing"));
    }

    // Every visible control inside w, and w's tabs when it is a page control (each chosen by a click
    // on its tab, and what the chosen page holds): scrolled into view by the user, it shows whole on
    // the screen and a click on its middle reaches it. One larger than its scrolling view fills the
    // view, and its far corner can be scrolled into view too.
    void ExpectReachable(TWinControl* w, int& pages) {
        for (int i = 0; i < w->ControlCount(); ++i) {
            TControl* c = w->Controls(i);
            auto* win = dynamic_cast<TWinControl*>(c);
            if (!c->Visible() || (win && win->DockSite() && win->ControlCount() == 0))
                continue;
            const std::string name = c->ClassName() + " \"" + Cp1251ToUtf8(c->Caption()) + "\"";
            ASSERT_TRUE(ScrollIntoView(c, [c] { return ScreenBounds(c); }))
                << name << " never comes into view";
            const TRect r = ScreenBounds(c), seen = Seen(c, r), view = ViewOf(c);
            if (r.Width() <= view.Width() && r.Height() <= view.Height()) {
                EXPECT_EQ(Corners(seen), Corners(r)) << name << " shows only in part";
                ExpectTakesAClick(c, seen, name);
            } else {
                TRect inView;
                IntersectRect(inView, r, view);
                EXPECT_EQ(Corners(seen), Corners(inView))
                    << name << " at " << Corners(r) << " is hidden in its view";
                ExpectTakesAClick(c, seen, name);
                const auto corner = [c] {
                    const TRect b = ScreenBounds(c);
                    return TRect(b.Right - 1, b.Bottom - 1, b.Right, b.Bottom);
                };
                ASSERT_TRUE(ScrollIntoView(c, corner)) << name << ": its far corner never comes into view";
                EXPECT_EQ(Corners(Seen(c, corner())), Corners(corner()))
                    << name << ": its far corner stays hidden";
            }
            if (auto* pc = dynamic_cast<TGwPageControl*>(c)) {
                for (int p = 0; p < pc->GetPageCount(); ++p) {
                    TGwTabSheet* page = pc->GetPage(p);
                    SCOPED_TRACE(Cp1251ToUtf8(page->Caption()));
                    ASSERT_TRUE(page->TabVisible());
                    const auto tab = [pc, page] {
                        const TRect t = pc->TabRect(page->TabIndex());
                        const TRect client = ScreenClient(pc);
                        return TRect(client.Left + t.Left, client.Top + t.Top, client.Left + t.Right,
                                     client.Top + t.Bottom);
                    };
                    ASSERT_TRUE(ScrollIntoView(pc, tab)) << "the tab never comes into view";
                    const TRect t = tab();
                    ASSERT_EQ(Corners(Seen(pc, t)), Corners(t)) << "the tab shows only in part";
                    inputkit::Click(pc, (t.Left + t.Right) / 2 - ScreenClient(pc).Left,
                                    (t.Top + t.Bottom) / 2 - ScreenClient(pc).Top);
                    inputkit::ProcessEvents();
                    ASSERT_EQ(pc->ActivePage(), page);
                    ++pages;
                    ExpectReachable(page, pages);
                }
            } else if (win) {
                ExpectReachable(win, pages);
            }
        }
    }
};

// On a screen smaller than the window's designed minimum, at scale 1 and (a run of its own) 2: the
// window dragged as small as the window manager lets it be fits the work area, and every control of
// every page of every page control the window holds can be scrolled into view by the user, whole
// and taking a click.
TEST_P(SmallScreenWindow, EveryControlOfEveryPageCanBeReachedOnASmallScreen) {
    const TRect work = GetParam().Work;
    ShowAtDefaultSize();
    inputkit::WindowManagerSizes(m, 1, 1);
    EXPECT_LE(m->Width(), work.Width());
    EXPECT_LE(m->Height(), work.Height());
    int pages = 0;
    ExpectReachable(m, pages);
    EXPECT_GT(pages, m->pcMain->GetPageCount()) << "the pages inside pages were not reached";
    EXPECT_TRUE(dialogs.Shown.empty());
}

// Every window of the program that the user can size, shown on such a screen and dragged as small
// as the window manager lets it be, fits the work area.
TEST_P(SmallScreenWindow, EveryFormFitsTheWorkAreaOfASmallScreen) {
    const TRect work = GetParam().Work;
    int forms = 0;
    for (int i = 0; i < Screen->FormCount(); ++i) {
        TCustomForm* f = Screen->Forms(i);
        if (f->Parent() || (f->BorderStyle() != bsSizeable && f->BorderStyle() != bsSizeToolWin))
            continue;
        SCOPED_TRACE(Cp1251ToUtf8(f->Caption()));
        f->Show();
        inputkit::WindowManagerSizes(f, 1, 1);
        EXPECT_LE(f->Width(), work.Width());
        EXPECT_LE(f->Height(), work.Height());
        f->Hide();
        ++forms;
    }
    EXPECT_GE(forms, 3);
}

// Every window of the program opened on such a screen, at scale 1 and (runs of their own) at 1.5 and
// 2, with the frame the offscreen platform puts round it as a window manager does: the main window at the
// place and size a larger screen saved in its settings, then each other form as the program shows it, by its
// own Position, over the main window. Each lies inside the work area, frame and all.
TEST_P(SmallScreenWindow, EveryWindowOpensInsideTheWorkAreaOfASmallScreen) {
    const TRect work = GetParam().Work;
    const auto opensInside = [&work](TCustomForm* f) {
        SCOPED_TRACE(f->ClassName() + " \"" + Cp1251ToUtf8(f->Caption()) + "\"");
        f->Show();
        inputkit::ProcessEvents();
        const TRect r = screenkit::FramedWindowRect(f);
        EXPECT_TRUE(Inside(r, work)) << Corners(r) << " is not inside the work area " << Corners(work);
    };
    m->SetBounds(-40, 300, 1400, 900);
    opensInside(m);
    int forms = 0;
    for (int i = 0; i < Screen->FormCount(); ++i) {
        TCustomForm* f = Screen->Forms(i);
        if (f == m || f->Parent())
            continue;
        opensInside(f);
        f->Hide();
        ++forms;
    }
    EXPECT_GE(forms, 4);
    EXPECT_TRUE(dialogs.Shown.empty());
}

// The program's dialogs on such a screen, each opened as the program opens it, at scale 1 and (a run
// of its own) 2: the dialog fits the work area, and every control of every page of it can be scrolled
// into view by the user, whole and taking a click. The schedule editor's graphic view shows its tab
// once the user ticks the box for it.
TEST_P(SmallScreenWindow, EveryControlOfTheDialogsCanBeReachedOnASmallScreen) {
    const TRect work = GetParam().Work;
    ShowAtDefaultSize();
    inputkit::WindowManagerSizes(m, 1, 1);
    // An object of the add-object menu's type code, added as the menu adds it.
    const auto add = [this](int code) -> TObjectItem* {
        for (int i = 0; i < m->mmAddObj->Count(); ++i)
            if (m->mmAddObj->Items(i)->Tag == code) {
                m->mmAddObj->Items(i)->Click();
                return static_cast<TObjectItem*>(m->Config->Objects.Newest);
            }
        return nullptr;
    };
    auto* schedule = dynamic_cast<TQbx520Item*>(add(4));
    auto* indicator = dynamic_cast<TQbx570mp3Item*>(add(43));
    ASSERT_NE(schedule, nullptr);
    ASSERT_NE(indicator, nullptr);
    // The objects' subprograms are not in the test's plug-in folder: the menu said so.
    const size_t shown = dialogs.Shown.size();
    const auto tickGraphicView = [this] {
        TControl* box = frmSchedule->GwCheckBox1;
        ASSERT_TRUE(ScrollIntoView(box, [box] { return ScreenBounds(box); }));
        ASSERT_EQ(Corners(Seen(box, ScreenBounds(box))), Corners(ScreenBounds(box)));
        inputkit::Click(box, box->Width() / 2, box->Height() / 2);
        ASSERT_TRUE(frmSchedule->tsViewGraphic->TabVisible());
    };
    struct TDialog {
        const char* Name;
        TCustomForm* Form;
        int Pages;
        std::function<void()> Open, FirstClicks;
    };
    const TDialog forms[] = {
        {"schedule", frmSchedule, 2, [schedule] { schedule->ShowScheduleEditor(); }, tickGraphicView},
        {"indicator", frmInd570mp3, 0, [indicator] { indicator->ShowIndicatorEditor(); }, [] {}},
        {"new subprogram", fmNewParam, 0,
         [this] {
             inputkit::ChooseInNextMenu("Создать Новую");
             inputkit::ClickMenuBar(m, "Подпрограммы");
         },
         [] {}},
    };
    const auto fits = [&work](TCustomForm* f) {
        EXPECT_LE(f->Width(), work.Width());
        EXPECT_LE(f->Height(), work.Height());
    };
    const auto walk = [&](const TDialog& d) {
        fits(d.Form);
        d.FirstClicks();
        int pages = 0;
        ExpectReachable(d.Form, pages);
        EXPECT_EQ(pages, d.Pages);
        fits(d.Form);
    };
    for (const TDialog& d : forms) {
        SCOPED_TRACE(d.Name);
        bool walked = false;
        TTimer driver(nullptr);
        driver.SetInterval(10);
        driver.OnTimer = [&](TObject*) {
            if (!d.Form->Visible())
                return;
            driver.SetEnabled(false);
            inputkit::ProcessEvents();
            walk(d);
            walked = true;
            // Closed as the window manager's close button closes it.
            PostMessage(d.Form->Handle(), WM_CLOSE, 0, 0);
        };
        driver.SetEnabled(true);
        d.Open();
        inputkit::ProcessEvents();
        EXPECT_TRUE(walked);
        EXPECT_FALSE(d.Form->Visible());
    }
    EXPECT_EQ(dialogs.Shown.size(), shown);
}

INSTANTIATE_TEST_SUITE_P(Screens, SmallScreenWindow, ::testing::ValuesIn(kSmallScreens),
                         [](const auto& info) { return std::string(info.param.Name); });

} // namespace
