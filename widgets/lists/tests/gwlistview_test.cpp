// The Gw list view: click-to-sort through the header, sort arrows in pixels, the last column's
// fill, item and control context menus from the mouse and the keyboard, check-state events and
// the wheel.
#include <gtest/gtest.h>

#include "Gwlistview.h"
#include "forms.h"
#include "gw_recorders.h"
#include "gw_support.h"
#include "inputkit.h"
#include "sysinfo.h"
#include "winapi.h"

using namespace gwtests;

namespace {

// One row: the caption for column 0 and the single sub-item for column 1.
struct TRow {
    const char* Caption;
    const char* Type;
};
// Captions mix Cyrillic upper and lower case. Two types are empty, which shows where empty texts
// sort.
const TRow Rows[] = {
    {"Счётчик", "меркурий"}, {"адаптер", ""}, {"Реле", "Сириус"}, {"Блок", "орион"}, {"Шлюз", ""}};

// Shift+F10 goes straight to KeyDown: the shift state of a sent message comes from the keyboard.
class TTestListView : public TGwListView {
public:
    using TGwCustomListView::KeyDown;
    using TGwListView::TGwListView;
};

// A report-view list with columns 80 and 90 pixels wide and the five rows, shown so that header
// clicks and hit tests reach real windows.
class GwListView : public ::testing::Test {
protected:
    void SetUp() override {
        TApplication::QtApp();
        Form = new TForm(nullptr);
        Form->SetBounds(0, 0, 400, 260);
        L = new TTestListView(Form);
        L->SetParent(Form);
        L->SetViewStyle(vsReport);
        L->SetBounds(0, 0, 360, 200);
        for (auto [text, width] : {std::pair{"Имя", 80}, {"Тип", 90}}) {
            TListColumn* c = L->Columns()->Add();
            c->SetCaption(text);
            c->SetWidth(width);
        }
        for (const TRow& r : Rows) {
            TListItem* it = L->Items()->Add();
            it->SetCaption(r.Caption);
            it->SubItems()->Add(r.Type);
        }
        Form->Show();
    }
    void TearDown() override { delete Form; }

    // Joins column 0's captions, or the first sub-items, with commas, showing an empty text as
    // "-", e.g. "Сириус,меркурий,орион,-,-".
    std::string Order(int Column) {
        std::string s;
        for (int i = 0; i < L->Items()->Count(); ++i) {
            TListItem* it = L->Items()->Item(i);
            std::string t = Column == 0 ? it->Caption() : it->SubItems()->Get(0);
            s += (s.empty() ? "" : ",") + (t.empty() ? std::string("-") : t);
        }
        return s;
    }
    void ClickHeader(int Section) {
        THeaderSection* s = L->Header()->Sections()->Items(Section);
        // Clicks the section's horizontal middle, 5 pixels below the header's top.
        inputkit::Click(L->Header(), (s->Left() + s->Right()) / 2, 5);
    }
    // Pixels of the section's inside (its edge left out) in the arrow's colour.
    int ArrowPixels(TPaper& P, int Section) {
        THeaderSection* s = L->Header()->Sections()->Items(Section);
        int n = 0;
        for (int y = 3; y < L->Header()->Height() - 3; ++y)
            for (int x = s->Left() + 3; x < s->Right() - 3; ++x)
                n += ColorToRGB(P.At(x, y)) == ColorToRGB(clBtnShadow);
        return n;
    }

    TForm* Form = nullptr;
    TTestListView* L = nullptr;
};

TEST_F(GwListView, ThreeClicksSortAscendingDescendingAscendingWithEmptyTextsAtTheEnd) {
    L->AlphaSortAll = true;
    std::string clicked;
    L->OnColumnClick = [&](TObject*, TListColumn* c) { clicked += IntToStr(c->Index()); };
    const struct {
        const char* Name;
        TGwLVSortDirection Direction;
        const char* Order;
    } cases[] = {{"first click", sdAscending, "Сириус,меркурий,орион,-,-"},
                 {"second click", sdDescending, "-,-,орион,меркурий,Сириус"},
                 {"third click", sdAscending, "Сириус,меркурий,орион,-,-"}};
    for (const auto& c : cases) {
        // Each click on the same column flips the direction. Ascending puts the empty types last;
        // descending reverses the whole order.
        ClickHeader(1);
        EXPECT_EQ(L->HeaderSortColumn(), 1) << c.Name;
        EXPECT_EQ(L->HeaderSortDirection(), c.Direction) << c.Name;
        EXPECT_EQ(Order(1), c.Order) << c.Name;
    }
    // OnColumnClick fires on every click that also sorts, each time for column 1.
    EXPECT_EQ(clicked, "111");
    ClickHeader(0); // another column starts ascending
    // Byte order puts the lower-case "адаптер" after every upper-case caption.
    EXPECT_EQ(Order(0), "Блок,Реле,Счётчик,Шлюз,адаптер");
    // SortByColumn sets the sort direction directly, with no header click.
    L->SortByColumn(0, sdDescending);
    EXPECT_EQ(L->HeaderSortDirection(), sdDescending);
    EXPECT_EQ(Order(0), "адаптер,Шлюз,Счётчик,Реле,Блок");
}

// Texts compare by their bytes with only a..z folded: no collation, so an underscore sorts after
// the letters and Cyrillic lower case after upper case.
TEST_F(GwListView, ASortComparesBytesWithLatinCaseFolded) {
    L->AlphaSortAll = true;
    const struct {
        const char* Name;
        const char* First;
        const char* Second;
        const char* Order;
    } cases[] = {{"underscore after letters", "a_b", "ab", "ab,a_b"},
                 {"cyrillic lower after upper", "а", "Б", "Б,а"},
                 {"latin case folded", "abd", "ABC", "ABC,abd"},
                 {"shorter first", "Реле1", "Реле", "Реле,Реле1"}};
    for (const auto& c : cases) {
        // Each case starts from two fresh items, added First then Second. A passing order
        // therefore shows the sort moved them where the expected order differs from the added one.
        L->Items()->Clear();
        for (const char* text : {c.First, c.Second})
            L->Items()->Add()->SetCaption(text);
        L->SortByColumn(0, sdAscending);
        EXPECT_EQ(L->HeaderSortDirection(), sdAscending) << c.Name;
        EXPECT_EQ(Order(0), c.Order) << c.Name;
    }
}

// Without AlphaSortAll the click still reaches OnColumnClick. No sort column is set (-1), and the
// rows keep the order they were added in.
TEST_F(GwListView, WithoutAlphaSortAllAClickOnlyReports) {
    int clicks = 0;
    L->OnColumnClick = [&](TObject*, TListColumn*) { ++clicks; };
    ClickHeader(0);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(L->HeaderSortColumn(), -1);
    EXPECT_EQ(Order(0), "Счётчик,адаптер,Реле,Блок,Шлюз");
}

TEST_F(GwListView, SortArrowOnlyInTheSortColumnAndOnlyWhenItIsWideEnough) {
    // With the fill off, column 1 keeps exactly the widths set below.
    L->SetFillLastColumn(false);
    L->SetHeaderSortColumn(1);
    auto paint = [&] {
        auto p = std::make_unique<TPaper>(L->Header()->Width(), L->Header()->Height());
        // Paints the header into the paper by passing its canvas as WPARAM with WM_PAINT.
        L->Header()->Perform(WM_PAINT, WPARAM(p->Canvas()), 0);
        return p;
    };
    auto wide = paint();
    EXPECT_GT(ArrowPixels(*wide, 1), 0);
    EXPECT_EQ(ArrowPixels(*wide, 0), 0);
    // Integer division makes the width even, e.g. a header 25 high gives 21 / 2 * 2 = 20, too
    // narrow for an arrow to be drawn.
    L->Columns()->Items(1)->SetWidth((L->Header()->Height() - 4) / 2 * 2); // twice the glyph box
    auto narrow = paint();
    EXPECT_EQ(ArrowPixels(*narrow, 1), 0);
    L->SetHeaderSortDisplayMode(hsdmNone);
    // With hsdmNone the sections go back to plain text style.
    EXPECT_EQ(L->Header()->Sections()->Items(0)->Style(), hsText);
}

TEST_F(GwListView, ArrowsPointTheirWay) {
    TPaper p(40, 20);
    DrawUpArrow(p.Canvas(), TRect(0, 0, 8, 8), clWhite, clBlack);
    DrawDownArrow(p.Canvas(), TRect(20, 0, 28, 8), clWhite, clBlack);
    // h = 6, w = 11: the up arrow's tip is at the top, the down arrow's at the bottom.
    EXPECT_EQ(p.Row(2, 0, 10),
              "FFFFFF FFFFFF FFFFFF FFFFFF FFFFFF 000000 FFFFFF FFFFFF FFFFFF FFFFFF FFFFFF");
    EXPECT_EQ(p.Row(7, 0, 10),
              "000000 000000 000000 000000 000000 000000 000000 000000 000000 000000 000000");
    // At row 2 the down arrow's base fills all 11 pixels; at row 7 only its tip, column 25, is
    // black.
    EXPECT_EQ(p.Row(2, 20, 30),
              "000000 000000 000000 000000 000000 000000 000000 000000 000000 000000 000000");
    EXPECT_EQ(p.Row(7, 20, 30),
              "FFFFFF FFFFFF FFFFFF FFFFFF FFFFFF 000000 FFFFFF FFFFFF FFFFFF FFFFFF FFFFFF");
}

TEST_F(GwListView, LastColumnFillsTheRestUnlessTheOthersAreWider) {
    const struct {
        const char* Name;
        int FirstWidth;
        int LastWidth; // -1: the rest of the client width
    } cases[] = {{"narrow first column", 80, -1}, {"first column wider than the view", 500, 90}};
    for (const auto& c : cases) {
        // Fill is turned off while the widths are set, then back on so it applies to the widths
        // just chosen.
        L->SetFillLastColumn(false);
        L->Columns()->Items(1)->SetWidth(90);
        L->Columns()->Items(0)->SetWidth(c.FirstWidth);
        L->SetFillLastColumn(true);
        // With an 80-pixel first column the last one gets the client width minus 80. A 500-pixel
        // first column is wider than the view, so the last keeps its 90.
        int want = c.LastWidth < 0 ? L->ClientWidth() - c.FirstWidth : c.LastWidth;
        EXPECT_EQ(L->Columns()->Items(1)->Width(), want) << c.Name;
    }
    L->Columns()->Items(0)->SetWidth(80);
    // Resizing the view fills the last column again from the new client width.
    L->SetBounds(0, 0, 300, 200); // follows the size
    EXPECT_EQ(L->Columns()->Items(1)->Width(), L->ClientWidth() - 80);
}

TEST_F(GwListView, ContextMenusFromTheKeyboardAndTheMouse) {
    auto* own = new TRecordingMenu(Form);
    auto* itemMenu = new TRecordingMenu(Form);
    L->SetPopupMenu(own);
    std::vector<std::string> asked;
    L->OnItemContextMenu = [&](TObject*, TListItem* Item, TPoint&, TPopupMenu*& Menu) {
        asked.push_back(Item ? Item->Caption() : "none");
        Menu = itemMenu;
    };
    // Nothing selected or focused: the control's own menu at the top-left corner.
    L->SetItemFocused(nullptr);
    WORD key = VK_F10;
    L->KeyDown(key, TShiftState{ssShift});
    // A handled Shift+F10 sets the key to 0.
    EXPECT_EQ(key, 0);
    ASSERT_EQ(own->Opened.size(), 1u);
    // With nothing focused, the control's own menu opens at the client origin in screen
    // coordinates, and OnItemContextMenu is never asked.
    EXPECT_EQ(own->Opened[0], L->ClientToScreen(TPoint(0, 0)));
    EXPECT_TRUE(asked.empty());
    // A selected item: the item menu at the centre of its icon, from the Apps key.
    TListItem* reles = L->Items()->Item(2);
    L->SetSelected(reles);
    // The Apps key opens the menu that OnItemContextMenu returns for the selected item.
    inputkit::Press(L, inputkit::Key::Menu);
    ASSERT_EQ(itemMenu->Opened.size(), 1u);
    TRect icon = reles->DisplayRect(drIcon);
    EXPECT_EQ(itemMenu->Opened[0],
              L->ClientToScreen(TPoint((icon.Left + icon.Right) / 2, (icon.Top + icon.Bottom) / 2)));
    // The mouse: at the click point.
    TPoint screen = L->ClientToScreen(TPoint(30, 60));
    // The mouse context message packs the screen X and Y into the low and high words of lParam.
    L->Perform(WM_CONTEXTMENU, 0, MAKELPARAM(screen.x, screen.y));
    ASSERT_EQ(itemMenu->Opened.size(), 2u);
    EXPECT_EQ(itemMenu->Opened[1], screen);
    // The keyboard's context message carries no point: the item's icon again.
    L->Perform(WM_CONTEXTMENU, 0, MAKELPARAM(0xFFFF, 0xFFFF));
    ASSERT_EQ(itemMenu->Opened.size(), 3u);
    EXPECT_EQ(itemMenu->Opened[2], itemMenu->Opened[0]);
    // OnItemContextMenu was asked once for each of the three item menus, always for Реле; the own
    // menu opened only the one time.
    EXPECT_EQ(asked, (std::vector<std::string>{"Реле", "Реле", "Реле"}));
    EXPECT_EQ(own->Opened.size(), 1u);
}

TEST_F(GwListView, CheckStateChangesAskFirstAndReportAfter) {
    L->SetCheckboxes(true);
    TListItem* it = L->Items()->Item(1);
    bool allow = false;
    std::string log;
    L->OnCheckStateChanging = [&](TObject*, TListItem* Item, bool ToBeChecked, bool& Allow) {
        log += "asked " + Item->Caption() + (ToBeChecked ? " on; " : " off; ");
        Allow = allow;
    };
    L->OnCheckStateChange = [&](TObject*, TListItem* Item) { log += "changed " + Item->Caption() + "; "; };
    // The first attempt is refused, so the item stays unchecked and no "changed" is logged.
    it->SetChecked(true);
    EXPECT_FALSE(it->Checked());
    allow = true;
    it->SetChecked(true);
    EXPECT_TRUE(it->Checked());
    // Unchecking is asked first too, then reported.
    it->SetChecked(false);
    EXPECT_EQ(log,
              "asked адаптер on; asked адаптер on; changed адаптер; asked адаптер off; changed адаптер; ");
}

TEST_F(GwListView, WheelScrollsSixteenPixelsALineInReportView) {
    // Sixty more rows, so the report view can scroll in both directions.
    for (int i = 0; i < 60; ++i)
        L->Items()->Add()->SetCaption("Канал " + IntToStr(i));
    TListItem* row = L->Items()->Item(5); // stays in view
    int top = row->DisplayRect(drBounds).Top;
    // One notch towards the user moves the rows up by WheelScrollLines × 16 pixels; the opposite
    // notch below brings them back.
    inputkit::Wheel(L, 20, 60, -1);
    int step = Mouse->WheelScrollLines() * 16;
    EXPECT_EQ(row->DisplayRect(drBounds).Top, top - step);
    inputkit::Wheel(L, 20, 60, 1);
    EXPECT_EQ(row->DisplayRect(drBounds).Top, top);
}

TEST_F(GwListView, TheFirstRowShowsBelowTheHeaderAfterColumnsChange) {
    L->SetFillLastColumn(false);
    L->Columns()->Items(0)->SetWidth(40);
    Application->ProcessMessages();
    // After the column change the first row must not sit under the header.
    EXPECT_GE(L->Items()->Item(0)->DisplayRect(drBounds).Top, L->Header()->Height());
}

TEST_F(GwListView, OnlyACutCaptionShowsAsAHint) {
    L->SetFillLastColumn(false);
    L->Columns()->Items(0)->SetWidth(40);
    L->Items()->Item(0)->SetCaption("Счётчик электроэнергии трёхфазный");
    // With the first column 40 wide, the long caption of row 0 is cut while "Б" fits.
    L->Items()->Item(3)->SetCaption("Б");
    Application->ProcessMessages();
    ASSERT_TRUE(Application->Active()) << "hints show only while the application is active";
    auto moveTo = [&](int Row) {
        TRect r = L->Items()->Item(Row)->DisplayRect(drLabel);
        inputkit::MouseMove(L, r.Left + 3, (r.Top + r.Bottom) / 2);
    };
    moveTo(0);
    ASSERT_NE(L->HintWindow(), nullptr);
    EXPECT_TRUE(IsWindowVisible(L->HintWindow()->Handle()));
    EXPECT_EQ(L->HintWindow()->Caption(), "Счётчик электроэнергии трёхфазный");
    moveTo(3);
    // HandleAllocated is checked first, so a hint window that never got a handle counts as hidden.
    EXPECT_FALSE(L->HintWindow()->HandleAllocated() && IsWindowVisible(L->HintWindow()->Handle()));
    // With ShowItemHints off, even the cut caption shows no hint.
    L->ShowItemHints = false;
    moveTo(0);
    EXPECT_FALSE(L->HintWindow()->HandleAllocated() && IsWindowVisible(L->HintWindow()->Handle()));
}

} // namespace
