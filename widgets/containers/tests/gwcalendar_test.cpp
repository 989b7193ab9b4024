// The month calendar: areas and hit tests, date rules, keys, buttons and their captions, accelerators
// and themed look, and the grid in pixels.
#include <gtest/gtest.h>

#include "Gwbutton.h"
#include "Gwpopups.h"
#include "forms.h"
#include "gw_styles.h"
#include "gw_support.h"
#include "inputkit.h"

namespace {

// The clock is fixed to 15 July 2026 with a quarter of a day added, so any date taken from it has
// a time part to drop.
TDateTime FixedToday() { return EncodeDate(2026, 7, 15) + 0.25; }

TPoint Middle(const TRect& R) { return TPoint((R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2); }

// AutoSize is turned off so the 200 x 200 bounds hold. The weeks start on Monday, and CalcAreas
// runs so that Area returns real rectangles before any paint.
struct TFixture {
    TFixture() {
        TApplication::QtApp();
        SetClock(&FixedToday);
        Form.SetBounds(0, 0, 400, 400);
        Cal = new TGwCalendar(&Form);
        Cal->SetParent(&Form);
        Cal->SetAutoSize(false);
        Cal->SetBounds(0, 0, 200, 200);
        Cal->SetFirstDayOfWeek(fdowMonday);
        Cal->CalcAreas();
    }
    // Clearing the clock here keeps the fixed today from leaking into other tests.
    ~TFixture() { SetClock(nullptr); }
    void Click(TPoint P) { inputkit::Click(Cal, P.x, P.y); }
    // The user brings the form up and gives the calendar the focus first, where the keys go.
    void Key(WORD K) {
        // The form is shown only once and the focus is given again before every key.
        // KeyOfVirtualKey may add modifiers, and these are pressed with the key.
        if (!Form.Visible())
            Form.Show();
        Cal->SetFocus();
        inputkit::TMods mods = inputkit::None;
        const int key = inputkit::KeyOfVirtualKey(K, mods);
        inputkit::Press(Cal, key, mods);
    }

    TForm Form{nullptr};
    TGwCalendar* Cal;
};

TEST(GwCalendar, AreasHitTestedFromTheButtonsUp) {
    TFixture f;
    const TGwCalendarArea areas[] = {caLeftArrow, caRightArrow,  caMonth,      caDaysOfWeek,
                                     caDays,      caTodayButton, caClearButton};
    for (TGwCalendarArea a : areas) {
        TRect r = f.Cal->Area(a);
        ASSERT_FALSE(IsRectEmpty(r)) << int(a);
        // The middle of each listed area must hit-test back to that area.
        EXPECT_EQ(f.Cal->AreaAt(Middle(r)), a) << int(a);
    }
    TRect year = f.Cal->Area(caYear), month = f.Cal->Area(caMonth);
    // The year has no middle check. Instead a point 3 pixels right of the month, at the year's
    // height, must hit the year.
    EXPECT_EQ(f.Cal->AreaAt(TPoint(month.Right + 3, Middle(year).y)), caYear); // the year text
    // A point in the bottom-left corner lies in no area, and for that AreaAt returns caFillDays.
    EXPECT_EQ(f.Cal->AreaAt(TPoint(1, 199)), caFillDays);                      // no area
    EXPECT_TRUE(IsRectEmpty(f.Cal->Area(caWeekNumbers)));
}

TEST(GwCalendar, WithoutButtonsTheGridReachesTheBottom) {
    TFixture f;
    TRect withButtons = f.Cal->Area(caDays);
    TGwCalendarElements e = f.Cal->Elements();
    // Both buttons are removed from the element set. The size and the layout are set again after
    // each change, so every comparison is made at 200 x 200.
    e >> ceTodayButton >> ceClearButton;
    f.Cal->SetElements(e);
    f.Cal->SetAutoSize(false);
    f.Cal->SetBounds(0, 0, 200, 200);
    f.Cal->CalcAreas();
    EXPECT_TRUE(IsRectEmpty(f.Cal->Area(caTodayButton)));
    EXPECT_GT(f.Cal->Area(caDays).Bottom, withButtons.Bottom);
    e << ceWeekNumbers;
    f.Cal->SetElements(e);
    f.Cal->SetAutoSize(false);
    f.Cal->SetBounds(0, 0, 200, 200);
    f.Cal->CalcAreas();
    // With week numbers turned on, their column lies just left of the days and starts under the
    // days-of-week row.
    EXPECT_EQ(f.Cal->Area(caWeekNumbers).Right, f.Cal->Area(caDays).Left);
    EXPECT_EQ(f.Cal->Area(caWeekNumbers).Top, f.Cal->Area(caDaysOfWeek).Bottom);
}

TEST(GwCalendar, OutOfRangeDatesRaiseAndKeysStopAtTheBounds) {
    TFixture f;
    f.Cal->SetMinDate(EncodeDate(2026, 7, 10));
    f.Cal->SetMaxDate(EncodeDate(2026, 7, 20));
    // With a range of 10 to 20 July, a date outside it throws. The rejected dates leave the date
    // at 0, and a maximum below the minimum also throws.
    EXPECT_THROW(f.Cal->SetDate(EncodeDate(2026, 7, 21)), EGwCalendarError);
    try {
        f.Cal->SetDate(EncodeDate(2026, 7, 1));
        FAIL();
    } catch (const EGwCalendarError& e) {
        EXPECT_EQ(e.Message.rfind("Date is less than minimum of ", 0), 0u) << e.Message;
    }
    EXPECT_EQ(f.Cal->Date(), 0);
    EXPECT_THROW(f.Cal->SetMaxDate(EncodeDate(2026, 7, 1)), EGwCalendarError);
    f.Cal->SetDate(EncodeDate(2026, 7, 18) + 0.5);
    EXPECT_EQ(f.Cal->Date(), EncodeDate(2026, 7, 18)); // the time is dropped
    // Down steps a week, to the 25th, which is out of range, so the date stays. The three Rights
    // go to 19, then 20, and the step to 21 is refused.
    f.Key(VK_DOWN);
    EXPECT_EQ(f.Cal->Date(), EncodeDate(2026, 7, 18)); // 25th is beyond the maximum
    f.Key(VK_RIGHT);
    f.Key(VK_RIGHT);
    f.Key(VK_RIGHT);
    EXPECT_EQ(f.Cal->Date(), EncodeDate(2026, 7, 20));
    f.Key(VK_HOME);
    EXPECT_EQ(f.Cal->Date(), EncodeDate(2026, 7, 20)); // the 1st is below the minimum
    // Home would go to the 1st, which is refused. Up steps back a week, from the 20th to the 13th.
    f.Key(VK_UP);
    EXPECT_EQ(f.Cal->Date(), EncodeDate(2026, 7, 13));
}

TEST(GwCalendar, ButtonsAndDaysByMouse) {
    TFixture f;
    int changes = 0;
    f.Cal->OnChange = [&](TObject*) { ++changes; };
    f.Click(Middle(f.Cal->Area(caTodayButton)));
    EXPECT_EQ(f.Cal->Date(), EncodeDate(2026, 7, 15));
    f.Click(Middle(f.Cal->CellRect(EncodeDate(2026, 7, 2))));
    EXPECT_EQ(f.Cal->Date(), EncodeDate(2026, 7, 2));
    // A click on a fill day of the next month selects that day and moves the view there. The areas
    // are then recalculated for the new view.
    f.Click(Middle(f.Cal->CellRect(EncodeDate(2026, 8, 1)))); // a fill day: the view follows
    EXPECT_EQ(f.Cal->Date(), EncodeDate(2026, 8, 1));
    EXPECT_EQ(f.Cal->ViewDate(), EncodeDate(2026, 8, 1));
    f.Cal->CalcAreas();
    f.Click(Middle(f.Cal->Area(caClearButton)));
    EXPECT_EQ(f.Cal->Date(), 0);
    // OnChange fired for Today, the 2nd, 1 August and Clear: four changes.
    EXPECT_EQ(changes, 4);
    f.Click(Middle(f.Cal->Area(caLeftArrow))); // one step at once
    EXPECT_EQ(f.Cal->ViewDate(), EncodeDate(2026, 6, 1));
}

TEST(GwCalendar, GridPaintsTheSelectedDateInItsCell) {
    TFixture f;
    f.Cal->CalendarColors()->Set(TGwCalendarColors::SelectedDateBack, clLime);
    f.Cal->SetDate(EncodeDate(2026, 7, 8));
    TPaper p(200, 200);
    // The paint message carries the paper's canvas in WParam, so the calendar paints onto the
    // paper.
    TMessage m{WM_PAINT, WPARAM(p.Canvas()), 0};
    f.Cal->Perform(m.Msg, m.WParam, m.LParam);
    TRect cell = f.Cal->CellRect(EncodeDate(2026, 7, 8));
    // July 2026 starts on a Wednesday: the 8th is the Wednesday of the second row.
    EXPECT_EQ(cell.Left, f.Cal->Area(caDays).Left + 2 * (cell.Right - cell.Left));
    // The sample is taken one pixel inside the cell, past its edge.
    EXPECT_EQ(TPaper::Hex(p.At(cell.Left + 1, cell.Top + 1)), TPaper::Hex(clLime));
    TRect next = f.Cal->CellRect(EncodeDate(2026, 7, 9));
    EXPECT_NE(TPaper::Hex(p.At(next.Left + 1, next.Top + 1)), TPaper::Hex(clLime));
}

// Thrown from the menu's OnPopup so the test leaves before the menu's own loop starts.
struct TMenuShown {};

TEST(GwCalendar, MonthMenuChecksTheViewMonthAndMovesTheView) {
    TFixture f;
    TPopupMenu* menu = f.Cal->MonthMenu();
    ASSERT_EQ(menu->Items()->Count(), 12);
    EXPECT_EQ(menu->Items()->Items(2)->Caption(), LongMonthNames[2]);
    // A stale check on January must be cleared when the menu is shown.
    menu->Items()->Items(0)->SetChecked(true); // left over from an earlier showing
    std::string checked;
    menu->OnPopup = [&](TObject*) {
        // The checked items are recorded 1-based, so only the view month, July, should appear.
        for (int i = 0; i < 12; ++i)
            if (menu->Items()->Items(i)->Checked())
                checked += IntToStr(i + 1) + " ";
        throw TMenuShown();
    };
    EXPECT_THROW(f.Cal->DisplayMonthPopupMenu(10, 10), TMenuShown);
    EXPECT_EQ(checked, "7 ");
    EXPECT_EQ(menu->PopupComponent(), f.Cal);
    // Each item click moves the view to the first of that month in the same year.
    menu->Items()->Items(2)->Click(); // March: four months back
    EXPECT_EQ(f.Cal->ViewDate(), EncodeDate(2026, 3, 1));
    menu->Items()->Items(11)->Click();
    EXPECT_EQ(f.Cal->ViewDate(), EncodeDate(2026, 12, 1));
}

TEST(GwCalendar, DaysToBitmaskKeepsOnlyDaysOfAMonth) {
    EXPECT_EQ(TGwCalendar::DaysToBitmask({}), 0u);
    // Day d sets bit d - 1. So {1, 3} gives bits 0 and 2, which is 0x5, and day 31 gives bit 30,
    // which is 0x40000000. Days 0, 32 and -5 are dropped.
    EXPECT_EQ(TGwCalendar::DaysToBitmask({1, 3}), 0x5u);
    EXPECT_EQ(TGwCalendar::DaysToBitmask({31}), 0x40000000u);
    EXPECT_EQ(TGwCalendar::DaysToBitmask({0, 32, -5, 2}), 0x2u);
}

// Dark pixels inside a rectangle of a painted calendar.
int Ink(TPaper& P, const TRect& R) {
    int n = 0;
    // A one-pixel margin of the rectangle is skipped. A pixel counts as ink when the lowest byte
    // of its RGB value is below 0x80.
    for (int y = R.Top + 1; y < R.Bottom - 1; ++y)
        for (int x = R.Left + 1; x < R.Right - 1; ++x)
            n += (ColorToRGB(P.At(x, y)) & 0xFF) < 0x80;
    return n;
}

TEST(GwCalendar, BoldDaysAskedOncePerMonthShownAndDrawnBold) {
    TFixture f;
    std::string asked;
    unsigned julyBold = 0;
    f.Cal->OnGetBoldDays = [&](TObject*, int Year, int Month, unsigned& Mask) {
        asked += IntToStr(Year) + "-" + IntToStr(Month) + " ";
        if (Month == 7)
            Mask = julyBold;
    };
    auto paint = [&](TPaper& p) { f.Cal->Perform(WM_PAINT, WPARAM(p.Canvas()), 0); };
    TPaper plain(200, 200), bold(200, 200);
    paint(plain);
    // One paint asks once for each month the grid shows: June's fill days, July, and August's fill
    // days.
    EXPECT_EQ(asked, "2026-6 2026-7 2026-8 ");
    julyBold = TGwCalendar::DaysToBitmask({22});
    paint(bold);
    TRect cell = f.Cal->CellRect(EncodeDate(2026, 7, 22)), other = f.Cal->CellRect(EncodeDate(2026, 7, 23));
    // The bold cell carries more dark pixels than the same cell painted plain, while its neighbour
    // is unchanged.
    EXPECT_GT(Ink(bold, cell), Ink(plain, cell));
    EXPECT_EQ(Ink(bold, other), Ink(plain, other));
}

TEST(GwCalendar, DayFormatFillsTheCell) {
    TFixture f;
    f.Cal->OnGetDayFormat = [](TObject*, TDateTime, int, int Month, int Day, TColor& Fill, TColor&,
                               TFontStyles&) {
        // Only 20 July gets a fill, so the 21st must keep the normal cell colour.
        if (Month == 7 && Day == 20)
            Fill = clYellow;
    };
    TPaper p(200, 200);
    f.Cal->Perform(WM_PAINT, WPARAM(p.Canvas()), 0);
    TRect cell = f.Cal->CellRect(EncodeDate(2026, 7, 20)), other = f.Cal->CellRect(EncodeDate(2026, 7, 21));
    EXPECT_EQ(TPaper::Hex(p.At(cell.Left + 1, cell.Top + 1)), TPaper::Hex(clYellow));
    EXPECT_NE(TPaper::Hex(p.At(other.Left + 1, other.Top + 1)), TPaper::Hex(clYellow));
}

// A new calendar sizes itself; a button caption set later is measured at once: its button and the
// control's width follow without waiting for a paint.
TEST(GwCalendar, ButtonCaptionsAreMeasuredAtOnce) {
    TFixture f;
    auto* cal = new TGwCalendar(&f.Form);
    cal->SetParent(&f.Form);
    // A new calendar starts with AutoSize on.
    ASSERT_TRUE(cal->AutoSize());
    TBitmap b;
    b.Canvas()->SetFont(cal->Font());
    const int w0 = b.Canvas()->TextWidth("0");
    const std::string today = "Today and every day after", clear = "Forget the date";
    cal->SetCaptionTodayBtn(today);
    cal->SetCaptionClearBtn(clear);
    const int todayWidth = b.Canvas()->TextWidth(today), clearWidth = b.Canvas()->TextWidth(clear);
    // Each button is its caption plus 17, so the buttons take 34 of the 39, and four digit widths
    // are added.
    EXPECT_EQ(cal->Width(), todayWidth + 39 + clearWidth + 4 * w0);
    cal->CalcAreas();
    EXPECT_EQ(cal->Area(caTodayButton).Width(), todayWidth + 17);
    EXPECT_EQ(cal->Area(caClearButton).Width(), clearWidth + 17);
}

struct AccelCase {
    const char* Name;
    bool OwnCaptions; // "&Now" and "&Erase"
    int Key;          // with Alt
    bool Set;         // the date the calendar holds first
    TDateTime Shown;
};

void PrintTo(const AccelCase& C, std::ostream* os) { *os << C.Name; }

class CalendarAccel : public ::testing::TestWithParam<AccelCase> {};

// The accelerator of the Today caption goes to today, of the Clear caption clears the date; the key
// is used up, so a button of the form with the same accelerator stays still. The resource captions
// have none.
TEST_P(CalendarAccel, CaptionKeysAct) {
    // A form button with the accelerator "&Erase" checks whether the calendar used up the key.
    const AccelCase& c = GetParam();
    TFixture f;
    auto* button = new TGwButton(&f.Form);
    button->SetParent(&f.Form);
    button->SetBounds(250, 300, 80, 24);
    button->SetCaption("&Erase");
    int buttonClicks = 0;
    button->OnClick = [&](TObject*) { ++buttonClicks; };
    if (c.OwnCaptions) {
        f.Cal->SetCaptionTodayBtn("&Now");
        f.Cal->SetCaptionClearBtn("&Erase");
    }
    if (c.Set)
        f.Cal->SetDate(EncodeDate(2026, 7, 2));
    f.Form.Show();
    f.Cal->SetFocus();
    inputkit::Press(f.Cal, c.Key, inputkit::Alt);
    EXPECT_EQ(f.Cal->Date(), c.Shown);
    // Only when the calendar has no captions of its own does the form's button take Alt+E, and
    // then it clicks once.
    EXPECT_EQ(buttonClicks, c.OwnCaptions ? 0 : c.Key == 'E');
}

INSTANTIATE_TEST_SUITE_P(
    GwCalendar, CalendarAccel,
    ::testing::Values(AccelCase{"TodayCaption", true, 'N', false, EncodeDate(2026, 7, 15)},
                      AccelCase{"ClearCaption", true, 'E', true, 0},
                      AccelCase{"OtherKey", true, 'X', true, EncodeDate(2026, 7, 2)},
                      AccelCase{"ResourceTodayHasNone", false, 'T', false, 0},
                      AccelCase{"ResourceClearHasNone", false, 'E', true, EncodeDate(2026, 7, 2)}),
    [](const ::testing::TestParamInfo<AccelCase>& i) { return std::string(i.param.Name); });

// With visual styles the Today and Clear buttons are the theme's push buttons, pressed while held,
// and the line under the caption is the theme's tool-bar separator, 3 pixels high. ThemeAware off
// keeps the library's own look.
TEST(GwCalendar, ButtonsAndCaptionLineTakeTheThemeWhenThemeAware) {
    gwstyles::TRecordingStyles styles;
    TFixture f;
    auto paint = [&] {
        TPaper p(200, 200);
        // The recorded calls are cleared before each paint so only that paint's calls are checked.
        gwstyles::Calls().clear();
        f.Cal->Perform(WM_PAINT, WPARAM(p.Canvas()), 0);
    };
    auto drawn = [&](const std::wstring& Class, const TRect& R) {
        // The result is the part and state of the first background drawn with this class over
        // exactly this rectangle, or (-1, -1) when there is none.
        for (const gwstyles::TCall& call : styles.Of("DrawThemeBackground"))
            if (call.Class == Class && call.Rect == R)
                return std::pair{call.Part, call.State};
        return std::pair{-1, -1};
    };
    auto details = [](auto Detail) {
        TThemedElementDetails d = TThemeServices::GetElementDetails(Detail);
        return std::pair{d.Part, d.State};
    };
    const TRect caption = f.Cal->Area(caYear);
    // The caption line is the bottom 3 pixels of the year's area.
    const TRect line(caption.Left, caption.Bottom - 3, caption.Right, caption.Bottom);
    paint();
    EXPECT_EQ(drawn(L"button", f.Cal->Area(caTodayButton)), details(tbPushButtonNormal));
    EXPECT_EQ(drawn(L"button", f.Cal->Area(caClearButton)), details(tbPushButtonNormal));
    EXPECT_EQ(drawn(L"toolbar", line), details(ttbSeparatorVertNormal));
    // While the mouse is held on Clear, the next paint must show the pressed state. The release at
    // (1, 1) lands off the button.
    inputkit::MouseDown(f.Cal, Middle(f.Cal->Area(caClearButton)).x, Middle(f.Cal->Area(caClearButton)).y);
    paint();
    EXPECT_EQ(drawn(L"button", f.Cal->Area(caClearButton)), details(tbPushButtonPressed));
    inputkit::MouseUp(f.Cal, 1, 1);
    f.Cal->SetThemeAware(false);
    paint();
    // With ThemeAware off, no button or tool-bar element is drawn by the theme.
    for (const gwstyles::TCall& call : styles.Of("DrawThemeBackground"))
        EXPECT_TRUE(call.Class != L"button" && call.Class != L"toolbar");
}

} // namespace
