// The main window at the smallest size the window manager lets the user give it: what every page of
// its page controls shows there.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "Gwtabpages.h"
#include "Umain.h"
#include "cp1251.h"
#include "inputkit.h"
#include "mainwindow_fixture.h"
#include "screenkit.h"

namespace {

// Every message shown is counted; none is expected here.
struct MessageCount : TDialogService {
    int Shown = 0;
    int MessageBox(const std::string&, const std::string&, UINT) override { return ++Shown, IDOK; }
    int MessageDlg(const std::string&, TMsgDlgType, TMsgDlgButtons) override { return ++Shown, mrYes; }
    bool FileDialog(TFileDialogRequest&, std::vector<std::string>&) override { return false; }
};

using SmallestWindow = TMainWindowTest<MessageCount>;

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
    EXPECT_EQ(dialogs.Shown, 0);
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
    inputkit::WindowManagerSizes(m, 1, 1);
    inputkit::WindowManagerSizes(m, 1051, 753);
    inputkit::ProcessEvents();
    screenkit::Client(m->TabSheet1, again);
    EXPECT_TRUE(screenkit::SamePixels(first, again));
}

} // namespace
