// The page control and its sheets: tabs from pages, switching pages, next-page walks, page order
// errors, colours and docked forms; the area the pages fill inside the card's frame, and the font of
// vertical captions.
#include <gtest/gtest.h>

#include "Gwtabpages.h"
#include "dragdock.h"
#include "extctrls.h"
#include "forms.h"
#include "inputkit.h"
#include "messages.h"
#include "screenkit.h"
#include "stdctrls.h"

void PrintTo(const TRect& R, std::ostream* os) {
    *os << "(" << R.Left << "," << R.Top << "," << R.Right << "," << R.Bottom << ")";
}

namespace {

struct TPages {
    explicit TPages(int Count = 3) {
        TApplication::QtApp();
        Form.SetBounds(0, 0, 400, 300);
        Pages = new TGwPageControl(&Form);
        Pages->SetParent(&Form);
        Pages->SetBounds(0, 0, 300, 200);
        Pages->SetTabStyle(tsCutCorner);
        Pages->SetTabWidth(40);
        Pages->SetTabHeight(20);
        for (int i = 0; i < Count; ++i) {
            auto* p = new TGwTabSheet(&Form);
            p->SetCaption(std::string(1, char('A' + i)));
            p->SetPageControl(Pages);
            Sheets.push_back(p);
        }
    }
    std::vector<bool> Shown() {
        std::vector<bool> v;
        for (TGwTabSheet* p : Sheets)
            v.push_back(p->Visible());
        return v;
    }
    void Click(int X, int Y) { inputkit::Click(Pages, X, Y); }

    TForm Form{nullptr};
    TGwPageControl* Pages;
    std::vector<TGwTabSheet*> Sheets;
};

TEST(GwPageControl, HiddenTabsLeaveTheStrip) {
    TPages f;
    f.Sheets[1]->SetTabVisible(false);
    EXPECT_EQ(f.Pages->TabCount(), 2);
    EXPECT_EQ(f.Sheets[2]->TabIndex(), 1);
    EXPECT_EQ(f.Sheets[1]->TabIndex(), -1);
    EXPECT_EQ(f.Pages->PageForTab(1), f.Sheets[2]);
    EXPECT_EQ(f.Pages->PageForTab(-1), nullptr);
    // Hiding the active page's tab leaves the page active and shown, with no tab selected.
    f.Pages->SetActivePage(f.Sheets[2]);
    f.Sheets[2]->SetTabVisible(false);
    EXPECT_EQ(f.Pages->TabIndex(), -1);
    EXPECT_EQ(f.Pages->ActivePage(), f.Sheets[2]);
    EXPECT_TRUE(f.Sheets[2]->Visible());
}

TEST(GwPageControl, TabsSwitchPages) {
    TPages f;
    int changes = 0;
    f.Pages->OnChange = [&](TObject*) { ++changes; };
    f.Pages->SetActivePageIndex(0);
    EXPECT_EQ(f.Shown(), (std::vector<bool>{true, false, false}));
    f.Click(60, 10); // second tab
    EXPECT_EQ(f.Pages->ActivePage(), f.Sheets[1]);
    EXPECT_EQ(f.Shown(), (std::vector<bool>{false, true, false}));
    f.Pages->OnChanging = [](TObject*, int, bool& allow) { allow = false; };
    f.Click(100, 10);
    EXPECT_EQ(f.Pages->ActivePage(), f.Sheets[1]);
    f.Pages->OnChanging = nullptr;
    f.Pages->SetActivePageIndex(7);
    EXPECT_EQ(f.Pages->TabIndex(), -1);
    EXPECT_EQ(changes, 2);
}

TEST(GwPageControl, NextPageWrapsOverVisibleTabs) {
    TPages f;
    f.Sheets[0]->SetTabVisible(false);
    f.Pages->SetActivePage(f.Sheets[2]);
    f.Pages->SelectNextPage(true);
    EXPECT_EQ(f.Pages->ActivePage(), f.Sheets[1]);
    f.Pages->SelectNextPage(false);
    EXPECT_EQ(f.Pages->ActivePage(), f.Sheets[2]);
    f.Sheets[1]->SetTabVisible(false);
    f.Pages->SelectNextPage(true);
    EXPECT_EQ(f.Pages->ActivePage(), f.Sheets[2]);
    TPages none(0);
    EXPECT_EQ(none.Pages->FindNextPage(nullptr, true, false), nullptr);
}

TEST(GwPageControl, PageIndexOutsideTheListIsRefused) {
    TPages f;
    std::vector<std::pair<int, int>> moves;
    f.Pages->OnTabOrderChange = [&](TObject*, int a, int b) { moves.emplace_back(a, b); };
    for (int bad : {3, -1}) {
        try {
            f.Sheets[0]->SetPageIndex(bad);
            ADD_FAILURE() << bad;
        } catch (const EGwTabControlError& e) {
            EXPECT_EQ(e.Message, std::to_string(bad) +
                                     " is an invalid PageIndex value. PageIndex must be between 0 and 2");
        }
    }
    f.Sheets[0]->SetPageIndex(2);
    EXPECT_EQ(f.Pages->GetPage(2), f.Sheets[0]);
    EXPECT_EQ(f.Pages->Tab(2).Caption, "A");
    EXPECT_EQ(moves, (std::vector<std::pair<int, int>>{{0, 2}}));
    EXPECT_THROW(f.Sheets[1]->SetVisible(true), EGwTabControlError);
}

TEST(GwPageControl, MakeControlVisibleAndClosing) {
    TPages f;
    auto* edit = new TCustomControl(&f.Form);
    edit->SetParent(f.Sheets[2]);
    f.Pages->MakeControlVisible(edit);
    EXPECT_EQ(f.Pages->ActivePage(), f.Sheets[2]);
    TCustomControl stray(nullptr);
    f.Pages->MakeControlVisible(&stray);
    EXPECT_EQ(f.Pages->ActivePageIndex(), 0);
    f.Pages->ShowControl(edit); // not a page: nothing
    EXPECT_EQ(f.Pages->ActivePageIndex(), 0);
    f.Pages->ShowControl(f.Sheets[1]);
    EXPECT_EQ(f.Pages->ActivePageIndex(), 1);
    f.Pages->SetActivePageIndex(0);
    // Closing the first page hands over to the page after it, closing a later one to the one before.
    f.Pages->OnClose = [](TObject*, bool& allow) { allow = true; };
    f.Pages->CloseActiveTab();
    EXPECT_EQ(f.Pages->GetPageCount(), 2);
    EXPECT_EQ(f.Pages->ActivePage(), f.Sheets[1]);
    f.Pages->SetActivePageIndex(1);
    f.Pages->CloseActiveTab();
    EXPECT_EQ(f.Pages->ActivePage(), f.Sheets[1]);
    EXPECT_TRUE(f.Sheets[1]->Visible());
}

TEST(GwPageControl, SheetColourTurnsOnColouredTabs) {
    TPages f;
    f.Pages->SetColor(clBtnFace);
    f.Sheets[1]->SetColor(clAqua);
    EXPECT_TRUE(f.Pages->UseColoredTabs());
    EXPECT_EQ(f.Pages->Tab(1).Color, clAqua);
    f.Pages->SetUseColoredTabs(false);
    EXPECT_EQ(f.Sheets[1]->Color(), clBtnFace);
}

TEST(GwPageControl, DockedFormsGetPages) {
    TPages f(1);
    f.Pages->SetDockSite(true);
    f.Pages->SetActivePageIndex(0);
    TForm hidden(nullptr), shown(nullptr);
    hidden.SetCaption("Log");
    shown.SetCaption("Messages");
    shown.SetVisible(true);
    for (TForm* form : {&hidden, &shown}) {
        TDragDockObject drag(form);
        drag.DockRect = Bounds(0, 0, 100, 100);
        f.Pages->Perform(CM_DOCKCLIENT, reinterpret_cast<WPARAM>(&drag), 0);
        if (form == &hidden) {
            EXPECT_EQ(f.Pages->ActivePageIndex(), 0);
        }
    }
    ASSERT_EQ(f.Pages->GetPageCount(), 3);
    EXPECT_EQ(f.Pages->GetPage(1)->Caption(), "Log");
    EXPECT_FALSE(f.Pages->GetPage(1)->TabVisible());
    EXPECT_EQ(f.Pages->ActivePage(), f.Pages->GetPage(2));
    EXPECT_EQ(f.Pages->GetPageFromDockClient(&shown), f.Pages->GetPage(2));
    shown.SetCaption("Two\nlines");
    TDockNotifyRec rec{WM_SETTEXT, 0, 0};
    f.Pages->Perform(CM_DOCKNOTIFICATION, reinterpret_cast<WPARAM>(&shown), reinterpret_cast<LPARAM>(&rec));
    EXPECT_EQ(f.Pages->GetPage(2)->Caption(), "Two");
}

struct CtrlTabCase {
    const char* Name;
    int Key;
    inputkit::TMods Modifiers;
    int Start, Expected; // active page index
    bool FocusInPage;    // the key goes to a control on the page, else to the page control
};

void PrintTo(const CtrlTabCase& C, std::ostream* os) { *os << C.Name; }

class PageCtrlTab : public ::testing::TestWithParam<CtrlTabCase> {};

// Four pages, the second with its tab hidden; the key goes to the focused control on the shown
// form the way the toolkit delivers it, modifiers and all.
TEST_P(PageCtrlTab, WalksThePagesWithTabs) {
    const CtrlTabCase& c = GetParam();
    TPages f(4);
    f.Sheets[1]->SetTabVisible(false);
    std::vector<TCustomControl*> fields;
    for (TGwTabSheet* p : f.Sheets) {
        fields.push_back(new TCustomControl(&f.Form));
        fields.back()->SetParent(p);
        fields.back()->SetTabStop(true);
    }
    f.Pages->SetActivePageIndex(c.Start);
    f.Form.Show();
    TWinControl* target = f.Pages;
    if (c.FocusInPage)
        target = fields[static_cast<size_t>(c.Start)];
    target->SetFocus();
    ASSERT_EQ(f.Form.ActiveControl(), target);
    inputkit::Press(target, c.Key, c.Modifiers, "\t");
    EXPECT_EQ(f.Pages->ActivePageIndex(), c.Expected);
    EXPECT_TRUE(f.Sheets[static_cast<size_t>(c.Expected)]->Visible());
    // The focus never stays behind on a page that went out of sight.
    TWinControl* focused = f.Form.ActiveControl();
    EXPECT_TRUE(focused == f.Pages || f.Sheets[static_cast<size_t>(c.Expected)]->ContainsControl(focused));
}

INSTANTIATE_TEST_SUITE_P(
    GwPageControl, PageCtrlTab,
    ::testing::Values(CtrlTabCase{"CtrlTabNext", inputkit::Key::Tab, inputkit::Ctrl, 0, 2, false},
                      CtrlTabCase{"CtrlTabWraps", inputkit::Key::Tab, inputkit::Ctrl, 3, 0, false},
                      CtrlTabCase{"CtrlShiftTabBack", inputkit::Key::Backtab,
                                  inputkit::Ctrl | inputkit::Shift, 2, 0, false},
                      CtrlTabCase{"CtrlShiftTabWraps", inputkit::Key::Backtab,
                                  inputkit::Ctrl | inputkit::Shift, 0, 3, false},
                      CtrlTabCase{"PlainTabLeavesThePage", inputkit::Key::Tab, inputkit::None, 0, 0, false},
                      CtrlTabCase{"CtrlTabFromAFieldOnThePage", inputkit::Key::Tab, inputkit::Ctrl, 0, 2,
                                  true},
                      CtrlTabCase{"CtrlShiftTabFromAFieldOnThePage", inputkit::Key::Backtab,
                                  inputkit::Ctrl | inputkit::Shift, 3, 2, true}),
    [](const ::testing::TestParamInfo<CtrlTabCase>& i) { return std::string(i.param.Name); });

// A change that OnChanging refuses leaves the old page alone on the card.
TEST(GwPageControl, RefusedChangeShowsNoSecondPage) {
    TPages f;
    f.Pages->SetActivePageIndex(0);
    f.Pages->OnChanging = [](TObject*, int, bool& allow) { allow = false; };
    f.Pages->SetActivePage(f.Sheets[2]);
    EXPECT_EQ(f.Pages->ActivePage(), f.Sheets[0]);
    EXPECT_EQ(f.Shown(), (std::vector<bool>{true, false, false}));
}

// Dropping the active tab on another puts its page where that tab's page is, whatever pages with
// hidden tabs stand before it.
TEST(GwPageControl, DroppedTabLandsAtTheTargetPage) {
    TPages f(4);
    f.Sheets[1]->SetTabVisible(false);
    f.Pages->SetAllowTabDragging(true);
    f.Pages->SetActivePageIndex(0);
    std::vector<std::pair<int, int>> moves;
    f.Pages->OnTabOrderChange = [&](TObject*, int a, int b) { moves.emplace_back(a, b); };
    TRect last = f.Pages->TabRect(2); // page D
    f.Pages->DragDrop(f.Pages, (last.Left + last.Right) / 2, (last.Top + last.Bottom) / 2);
    std::string order;
    for (int i = 0; i < f.Pages->GetPageCount(); ++i)
        order += f.Pages->GetPage(i)->Caption();
    EXPECT_EQ(order, "BCDA");
    EXPECT_EQ(f.Pages->Tab(2).Caption, "A");
    EXPECT_EQ(f.Pages->TabIndex(), 2);
    EXPECT_EQ(moves, (std::vector<std::pair<int, int>>{{0, 3}}));
}

// With the active page's tab hidden the strip is driven by code: focusing the control focuses the
// page's first control that can take the focus.
TEST(GwPageControl, FocusGoesIntoAPageWithoutItsTab) {
    TPages f;
    auto* idle = new TCustomControl(&f.Form);
    idle->SetParent(f.Sheets[1]);
    idle->SetEnabled(false);
    auto* edit = new TCustomControl(&f.Form);
    edit->SetParent(f.Sheets[1]);
    edit->SetTabStop(true);
    f.Pages->SetActivePage(f.Sheets[1]);
    f.Sheets[1]->SetTabVisible(false);
    f.Form.Show();
    f.Pages->SetFocus();
    EXPECT_EQ(f.Form.ActiveControl(), edit);
    f.Sheets[1]->SetTabVisible(true);
    f.Pages->SetFocus();
    EXPECT_EQ(f.Form.ActiveControl(), f.Pages);
}

// A page not yet shown has no windows, nor have its controls: showing it makes them. A window made
// late goes under the windows of the controls after it, as if it had been made in order.
TEST(GwPageControl, HiddenPagesGetTheirWindowsWhenFirstShown) {
    TPages f;
    auto* edit = new TEdit(&f.Form);
    edit->SetParent(f.Sheets[1]);
    auto* under = new TPanel(&f.Form);
    under->SetParent(&f.Form);
    under->SetVisible(false);
    auto* over = new TPanel(&f.Form);
    over->SetParent(&f.Form);
    f.Pages->SetActivePageIndex(0);
    f.Form.Show();
    EXPECT_FALSE(f.Sheets[1]->HandleAllocated());
    EXPECT_FALSE(edit->HandleAllocated());
    EXPECT_FALSE(under->HandleAllocated());
    f.Pages->SetActivePageIndex(1);
    ASSERT_TRUE(edit->HandleAllocated());
    EXPECT_TRUE(screenkit::Shown(edit));
    under->SetVisible(true);
    ASSERT_TRUE(under->HandleAllocated());
    EXPECT_LT(screenkit::StackPlace(under), screenkit::StackPlace(over));
    EXPECT_LT(screenkit::StackPlace(f.Pages), screenkit::StackPlace(under));
}

// With SaveResources the pages not shown give their windows back; a page shown again gets new ones
// for itself and its children, which keep their texts. Without it every page keeps its window.
TEST(GwPageControl, SaveResourcesReleasesHiddenPagesHandles) {
    for (bool save : {false, true}) {
        SCOPED_TRACE(save ? "saving" : "keeping");
        TPages f;
        std::vector<TEdit*> edits;
        for (TGwTabSheet* p : f.Sheets) {
            auto* e = new TEdit(&f.Form);
            e->SetParent(p);
            e->SetText("text of " + p->Caption());
            edits.push_back(e);
        }
        f.Form.Show();
        for (int i : {1, 2, 0})
            f.Pages->SetActivePageIndex(i); // each page shown once has its windows
        auto handles = [&] {
            std::vector<bool> v;
            for (size_t i = 0; i < f.Sheets.size(); ++i)
                v.push_back(f.Sheets[i]->HandleAllocated() && edits[i]->HandleAllocated());
            return v;
        };
        ASSERT_EQ(handles(), (std::vector<bool>{true, true, true}));
        f.Pages->SetSaveResources(save);
        EXPECT_EQ(handles(), (std::vector<bool>{true, !save, !save}));
        f.Pages->SetActivePageIndex(2);
        EXPECT_EQ(handles(), (std::vector<bool>{!save, !save, true}));
        f.Pages->SetActivePageIndex(0);
        EXPECT_EQ(handles(), (std::vector<bool>{true, !save, !save}));
        for (size_t i : {size_t(0), size_t(2)}) {
            f.Pages->SetActivePageIndex(int(i));
            EXPECT_TRUE(screenkit::Shown(edits[i]));
            EXPECT_EQ(screenkit::ShownText(edits[i]), "text of " + f.Sheets[i]->Caption());
            EXPECT_EQ(edits[i]->Text(), "text of " + f.Sheets[i]->Caption());
        }
    }
}

TEST(GwPageControl, DoubleClickUndocksOnlyWhenAllowed) {
    TPages f(0);
    f.Pages->SetDockSite(true);
    TForm docked(nullptr);
    docked.SetCaption("Log");
    docked.SetVisible(true);
    TDragDockObject drag(&docked);
    drag.DockRect = Bounds(0, 0, 100, 100);
    f.Pages->Perform(CM_DOCKCLIENT, reinterpret_cast<WPARAM>(&drag), 0);
    ASSERT_EQ(f.Pages->GetPageCount(), 1);
    TRect tab = f.Pages->TabRect(0);
    const TPoint at((tab.Left + tab.Right) / 2, (tab.Top + tab.Bottom) / 2);
    EXPECT_EQ(f.Pages->GetDockClientFromMousePos(at), &docked);
    f.Pages->DblClickUndocks = false;
    inputkit::DoubleClick(f.Pages, at.x, at.y);
    EXPECT_EQ(docked.HostDockSite(), f.Pages);
    EXPECT_EQ(f.Pages->GetPageCount(), 1);
    f.Pages->DblClickUndocks = true;
    inputkit::DoubleClick(f.Pages, at.x, at.y);
    EXPECT_EQ(docked.HostDockSite(), nullptr);
    EXPECT_EQ(f.Pages->GetPageCount(), 0);
}

struct ReachCase {
    const char* Name;
    bool Pages; // a page control, else a tab control
    bool MultiLine;
    TGwTabStyle Style;
    TGwTabOrientation Orientation;
    TGwTabSequence Sequence;
    int TabHeight;
    int Length; // the control's extent along its tabs
    std::vector<std::string> Captions;
};

void PrintTo(const ReachCase& C, std::ostream* os) { *os << C.Name; }

class TabReach : public ::testing::TestWithParam<ReachCase> {};

// The tab strips the program shows, from roomy to narrow: each tab is drawn, no other tab covers its
// middle, and a click there selects it (its page shows), after scrolling it into view with the
// arrows when the strip scrolls. Run under a scale factor too.
TEST_P(TabReach, EveryTabIsDrawnAndTakesAClick) {
    const ReachCase& c = GetParam();
    TApplication::QtApp();
    TForm form(nullptr);
    form.SetBounds(0, 0, 1100, 700);
    TGwCustomTabControl* tabs = nullptr;
    TGwPageControl* pages = nullptr;
    std::vector<TGwTabSheet*> sheets;
    if (c.Pages) {
        tabs = pages = new TGwPageControl(&form);
        for (const std::string& caption : c.Captions) {
            sheets.push_back(new TGwTabSheet(&form));
            sheets.back()->SetCaption(caption);
            sheets.back()->SetPageControl(pages);
        }
    } else {
        auto* t = new TGwTabControl(&form);
        for (const std::string& caption : c.Captions)
            t->GetTabCollection()->Add()->SetCaption(caption);
        tabs = t;
    }
    tabs->SetParent(&form);
    const bool side = c.Orientation == toLeft || c.Orientation == toRight;
    tabs->SetBounds(0, 0, side ? 300 : c.Length, side ? c.Length : 300);
    tabs->SetMultiLine(c.MultiLine);
    tabs->SetTabStyle(c.Style);
    tabs->SetTabOrientation(c.Orientation);
    tabs->SetTabSequence(c.Sequence);
    tabs->SetTabHeight(c.TabHeight);
    tabs->SetUseGradients(false);
    form.Show();
    inputkit::ProcessEvents();
    auto middle = [](const TRect& r) { return TPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2); };
    for (int i = 0; i < tabs->TabCount(); ++i) {
        SCOPED_TRACE(tabs->Tab(i).Caption);
        for (int k = 0; k < tabs->TabCount() && !tabs->TabInView(i); ++k) {
            const bool back = i < tabs->FirstShownIndex();
            const TPoint arrow = middle(tabs->ScrollerRect(back ? 0 : 1));
            inputkit::Click(tabs, arrow.x, arrow.y);
        }
        ASSERT_TRUE(tabs->TabInView(i));
        const TRect r = tabs->TabRect(i);
        const TPoint at = middle(r);
        for (int j = 0; j < tabs->TabCount(); ++j) {
            const TRect o = tabs->TabRect(j);
            EXPECT_FALSE(j != i && tabs->TabInView(j) && at.x >= o.Left && at.x < o.Right && at.y >= o.Top &&
                         at.y < o.Bottom)
                << "the middle lies in tab " << j;
        }
        EXPECT_GT(screenkit::DarkPixels(tabs, TRect(r.Left + 2, r.Top + 2, r.Right - 2, r.Bottom - 2)), 0)
            << "not drawn";
        inputkit::Click(tabs, at.x, at.y);
        EXPECT_EQ(tabs->TabIndex(), i);
        if (pages) {
            EXPECT_EQ(pages->ActivePage(), sheets[size_t(i)]);
            EXPECT_TRUE(sheets[size_t(i)]->Visible());
        }
    }
}

struct DisplayCase {
    const char* Name;
    TGwTabOrientation Orientation;
    TGwTabSequence Sequence;
    bool Card, CardFrame, FullFrame, Shadow;
    TRect Expected;
};

void PrintTo(const DisplayCase& C, std::ostream* os) { *os << C.Name; }

class PageArea : public ::testing::TestWithParam<DisplayCase> {};

// The area the pages fill is the card less its frame. The card of a 300 x 200 control with tabs 20
// deep is measured without the control's last column and row: (0, 20, 299, 199) for top tabs,
// (0, 0, 299, 179) for bottom tabs, (20, 0, 299, 199) for left tabs and (0, 0, 279, 199) for right
// tabs. With the full frame: left and top + 1, and right and bottom - 2 for the shadow of top tabs
// in the standard sequence. With the card frame only: top + 1 for top tabs, right and bottom + 1.
// Without the card frame: right and bottom + 1, and one more pixel on the tab side without the
// full frame. Without the card there is no area.
TEST_P(PageArea, IsTheCardInsideItsFrame) {
    const DisplayCase& c = GetParam();
    TPages f(1);
    f.Pages->SetTabWidth(20);
    f.Pages->SetTabOrientation(c.Orientation);
    f.Pages->SetTabSequence(c.Sequence);
    f.Pages->SetShowCard(c.Card);
    f.Pages->SetShowCardFrame(c.CardFrame);
    f.Pages->SetShowFullFrame(c.FullFrame);
    f.Pages->SetShowShadow(c.Shadow);
    f.Pages->SetActivePageIndex(0);
    EXPECT_EQ(f.Pages->GetDisplayRect(), c.Expected);
    if (c.Card) {
        EXPECT_EQ(f.Sheets[0]->BoundsRect(), c.Expected);
    }
}

INSTANTIATE_TEST_SUITE_P(
    GwPageControl, PageArea,
    ::testing::Values(
        DisplayCase{"FullFrameShadow", toTop, tsStandard, true, true, true, true, {1, 21, 297, 197}},
        DisplayCase{"FullFrame", toTop, tsStandard, true, true, true, false, {1, 21, 299, 199}},
        DisplayCase{
            "FullFrameReverseCastsNoShadow", toTop, tsReverse, true, true, true, true, {1, 21, 299, 199}},
        DisplayCase{
            "FullFrameBottomCastsNoShadow", toBottom, tsStandard, true, true, true, true, {1, 1, 299, 179}},
        DisplayCase{"CardFrameTop", toTop, tsStandard, true, true, false, true, {0, 21, 300, 200}},
        DisplayCase{"CardFrameBottom", toBottom, tsStandard, true, true, false, true, {0, 0, 300, 180}},
        DisplayCase{"CardFrameLeft", toLeft, tsStandard, true, true, false, true, {20, 0, 300, 200}},
        DisplayCase{"CardFrameRight", toRight, tsStandard, true, true, false, true, {0, 0, 280, 200}},
        DisplayCase{"NoCardFrameFullFrame", toTop, tsStandard, true, false, true, true, {0, 20, 300, 200}},
        DisplayCase{"NoFrameTop", toTop, tsStandard, true, false, false, true, {0, 19, 300, 200}},
        DisplayCase{"NoFrameBottom", toBottom, tsStandard, true, false, false, true, {0, 0, 300, 181}},
        DisplayCase{"NoFrameLeft", toLeft, tsStandard, true, false, false, true, {19, 0, 300, 200}},
        DisplayCase{"NoFrameRight", toRight, tsStandard, true, false, false, true, {0, 0, 281, 200}},
        DisplayCase{"NoCard", toTop, tsStandard, false, true, true, true, {}}),
    [](const ::testing::TestParamInfo<DisplayCase>& i) { return std::string(i.param.Name); });

// The page leaves the card's frame in view: the frame line beside it, then the two shaded columns
// and rows of the shadow.
TEST(GwPageControl, PageLeavesTheFrameAndShadowInView) {
    TPages f(1);
    f.Pages->SetActivePageIndex(0);
    f.Sheets[0]->SetColor(clRed);
    f.Form.Show();
    TBitmap b;
    screenkit::Client(f.Pages, b);
    TCanvas* c = b.Canvas();
    const TColor frame = ColorToRGB(clBtnShadow);
    EXPECT_EQ(c->GetPixel(296, 100), clRed);
    EXPECT_EQ(ColorToRGB(c->GetPixel(297, 100)), frame);
    EXPECT_EQ(c->GetPixel(150, 196), clRed);
    EXPECT_EQ(ColorToRGB(c->GetPixel(150, 197)), frame);
    for (int x : {298, 299})
        EXPECT_NE(c->GetPixel(x, 100), clRed) << x;
    for (int y : {198, 199})
        EXPECT_NE(c->GetPixel(150, y), clRed) << y;
}

struct VerticalFontCase {
    const char* Face;
    bool Kept;
};

void PrintTo(const VerticalFontCase& C, std::ostream* os) { *os << C.Face; }

class VerticalCaptionFont : public ::testing::TestWithParam<VerticalFontCase> {};

// A raster font cannot turn: vertical captions put "Verdana" in its place. A TrueType font stays.
TEST_P(VerticalCaptionFont, OnlyARasterFontGivesWay) {
    const VerticalFontCase& c = GetParam();
    TPages f(1);
    f.Pages->Font()->SetName(c.Face);
    f.Pages->SetTextOrientation(orVertical);
    EXPECT_EQ(f.Pages->Font()->Name(), c.Kept ? std::string(c.Face) : std::string("Verdana"));
}

INSTANTIATE_TEST_SUITE_P(GwPageControl, VerticalCaptionFont,
                         ::testing::Values(VerticalFontCase{"MS Sans Serif", false},
                                           VerticalFontCase{"Courier", false},
                                           VerticalFontCase{"Arial", true}, VerticalFontCase{"Tahoma", true},
                                           VerticalFontCase{"Times New Roman", true},
                                           VerticalFontCase{"Courier New", true}),
                         [](const ::testing::TestParamInfo<VerticalFontCase>& i) {
                             std::string name;
                             for (const char* p = i.param.Face; *p; ++p)
                                 if (*p != ' ')
                                     name += *p;
                             return name;
                         });

const std::vector<std::string> kMainPages = {"Управление объектами", "Управление каналами",
                                             "Управление каналами (Express)", "Подпрограммы",
                                             "Управление загрузкой"};
const std::vector<std::string> kSidePages = {"Свойства", "Добавить", "Новый"};
const std::vector<std::string> kSubprograms = {"poll", "Опрос счётчиков", "reset", "Управление реле", "Архив",
                                               "time", "Обмен с ПК",      "alarm"};

// The window's page strip (several rows, round corners), the side strips (one row that scrolls) and
// the subprogram strip (on the left, from the bottom up, one row).
INSTANTIATE_TEST_SUITE_P(
    GwPageControl, TabReach,
    ::testing::Values(
        ReachCase{"MainOneRow", true, true, tsRoundCorners, toTop, tsStandard, 24, 1000, kMainPages},
        ReachCase{"MainTwoRows", true, true, tsRoundCorners, toTop, tsStandard, 24, 640, kMainPages},
        ReachCase{"MainThreeRows", true, true, tsRoundCorners, toTop, tsStandard, 24, 450, kMainPages},
        ReachCase{"MainRowPerTab", true, true, tsRoundCorners, toTop, tsStandard, 24, 250, kMainPages},
        ReachCase{"MainNarrowerThanATab", true, true, tsRoundCorners, toTop, tsStandard, 24, 120, kMainPages},
        ReachCase{"SideFits", true, false, tsSingleSlant, toTop, tsStandard, 0, 312, kSidePages},
        ReachCase{"SideScrolls", true, false, tsSingleSlant, toTop, tsStandard, 0, 180, kSidePages},
        ReachCase{"SideNarrowerThanATab", true, false, tsSingleSlant, toTop, tsStandard, 0, 90, kSidePages},
        ReachCase{"SubprogramsFit", false, false, tsSingleSlant, toLeft, tsReverse, 54, 600, kSubprograms},
        ReachCase{"SubprogramsScroll", false, false, tsSingleSlant, toLeft, tsReverse, 54, 200, kSubprograms},
        ReachCase{"SubprogramsRoomForOneTab", false, false, tsSingleSlant, toLeft, tsReverse, 54, 150,
                  kSubprograms}),
    [](const ::testing::TestParamInfo<ReachCase>& i) { return std::string(i.param.Name); });

} // namespace
