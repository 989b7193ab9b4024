// The time picker through the message path: hands by mouse, carries past twelve, the halves of the
// day, keys and accelerators, the size it takes, the how-to hint, the face in pixels and the buttons'
// themed look.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "Gwbutton.h"
#include "Gwpopups.h"
#include "forms.h"
#include "gw_styles.h"
#include "gw_support.h"
#include "inputkit.h"

namespace {

TPoint Middle(const TRect& R) { return TPoint((R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2); }

struct TFixture {
    TFixture() {
        TApplication::QtApp();
        Form.SetBounds(0, 0, 300, 300);
        Picker = new TGwTimePicker(&Form);
        Picker->SetParent(&Form);
        Picker->SetAutoSize(false);
        Picker->SetBounds(0, 0, 160, 190);
        Picker->CalcRects();
    }
    // The client point at Degrees clockwise from twelve, at half the radius.
    TPoint At(double Degrees) {
        double a = Degrees * std::numbers::pi / 180 - std::numbers::pi / 2;
        TPoint c = Picker->ClockCenter();
        int r = Picker->ClockRadius() / 2;
        return TPoint(c.x + int(std::lround(r * std::cos(a))), c.y + int(std::lround(r * std::sin(a))));
    }
    void Down(TPoint P, inputkit::TButton B, inputkit::TMods Mods = inputkit::None) {
        inputkit::MouseDown(Picker, P.x, P.y, B, Mods);
    }
    void Up(TPoint P, inputkit::TButton B, inputkit::TMods Mods = inputkit::None) {
        inputkit::MouseUp(Picker, P.x, P.y, B, Mods);
    }
    void Move(TPoint P, inputkit::TButton Held) { inputkit::MouseMove(Picker, P.x, P.y, Held); }
    void Hover(TPoint P) { inputkit::MouseMove(Picker, P.x, P.y); }
    void Click(TPoint P) { inputkit::Click(Picker, P.x, P.y); }
    std::string Shown() { return FormatDateTime("hh:nn", Picker->Time()); }

    TForm Form{nullptr};
    TGwTimePicker* Picker;
};

TEST(GwTimePicker, RightClickAboveTheCentreIsMinuteZeroWhateverTheRestriction) {
    TFixture f;
    f.Picker->SetTime(EncodeTime(3, 20, 0, 0));
    f.Picker->RestrictMinutesBy = 7;
    TPoint c = f.Picker->ClockCenter();
    f.Down(TPoint(c.x, c.y - 20), inputkit::Right, inputkit::Ctrl);
    f.Up(TPoint(c.x, c.y - 20), inputkit::Right, inputkit::Ctrl);
    EXPECT_EQ(f.Shown(), "03:00");
}

TEST(GwTimePicker, RestrictedMinuteRoundsToTheStep) {
    TFixture f;
    f.Picker->SetTime(EncodeTime(3, 20, 0, 0));
    f.Picker->RestrictMinutesBy = 15;
    f.Picker->RestrictMinutes = true;
    f.Down(f.At(53 * 6), inputkit::Right); // minute 53 becomes 60, taken as 0
    EXPECT_EQ(f.Shown(), "03:00");
    f.Up(f.At(53 * 6), inputkit::Right);
}

TEST(GwTimePicker, MinuteHandPastTwelveCarriesIntoTheHour) {
    TFixture f;
    f.Picker->SetTime(EncodeTime(5, 50, 0, 0));
    int sets = 0;
    f.Picker->OnSetTime = [&](TObject*) { ++sets; };
    f.Down(f.At(55 * 6), inputkit::Right);
    EXPECT_EQ(f.Shown(), "05:55");
    f.Move(f.At(1), inputkit::Right); // minute 0
    EXPECT_EQ(f.Shown(), "06:00");
    f.Move(f.At(10 * 6), inputkit::Right);
    EXPECT_EQ(f.Shown(), "06:10");
    f.Move(f.At(50 * 6), inputkit::Right); // back past twelve
    EXPECT_EQ(f.Shown(), "05:50");
    f.Up(f.At(50 * 6), inputkit::Right);
    EXPECT_EQ(sets, 1);
}

TEST(GwTimePicker, TwelveIsNoonInTheAfternoonAndMidnightInTheMorning) {
    TFixture f;
    f.Picker->SetTime(EncodeTime(15, 30, 0, 0));
    ASSERT_TRUE(f.Picker->PM());
    f.Click(f.At(0));
    EXPECT_EQ(f.Shown(), "12:30");
    f.Picker->SetTime(EncodeTime(3, 30, 0, 0));
    f.Click(f.At(0));
    EXPECT_EQ(f.Shown(), "00:30");
    f.Click(f.At(90));
    EXPECT_EQ(f.Shown(), "03:30");
    TPoint pm = Middle(f.Picker->PMRect());
    f.Click(pm);
    EXPECT_EQ(f.Shown(), "15:30");
    TPoint am = Middle(f.Picker->AMRect());
    f.Click(am);
    EXPECT_EQ(f.Shown(), "03:30");
}

TEST(GwTimePicker, KeysStepHoursAndMinutesAcrossMidnight) {
    TFixture f;
    f.Picker->SetTime(EncodeTime(23, 59, 0, 0));
    f.Form.Show();
    f.Picker->SetFocus();
    inputkit::Press(f.Picker, inputkit::Key::Up);
    EXPECT_EQ(f.Shown(), "00:00");
    inputkit::Press(f.Picker, inputkit::Key::PageDown);
    EXPECT_EQ(f.Shown(), "23:00");
    inputkit::Press(f.Picker, inputkit::Key::PageUp);
    inputkit::Press(f.Picker, inputkit::Key::Down);
    EXPECT_EQ(f.Shown(), "23:59");
    EXPECT_NE(f.Picker->HowToUseText().find("restricts to 5 minutes"), std::string::npos);
}

TEST(GwTimePicker, FacePaintsItsHandsInTheHandsColour) {
    TFixture f;
    f.Picker->SetTime(EncodeTime(3, 0, 0, 0));
    f.Picker->ClockFaceColors()->Set(TGwClockFaceColors::Hands, clRed);
    f.Picker->ClockFaceColors()->Set(TGwClockFaceColors::Face, clYellow);
    TPaper p(160, 190);
    TMessage m{WM_PAINT, WPARAM(p.Canvas()), 0};
    f.Picker->Perform(m.Msg, m.WParam, m.LParam);
    TPoint c = f.Picker->ClockCenter();
    int r = f.Picker->ClockRadius();
    EXPECT_EQ(TPaper::Hex(p.At(c.x + r / 4, c.y)), TPaper::Hex(clRed)); // hour hand at three
    EXPECT_EQ(TPaper::Hex(p.At(c.x, c.y - r / 2)), TPaper::Hex(clRed)); // minute hand at twelve
    EXPECT_EQ(TPaper::Hex(p.At(c.x - r / 4, c.y + r / 4)), TPaper::Hex(clYellow));
}

// The width and height of "0" in the picker's font, the unit its size is counted in.
TSize Zero(TGwTimePicker* P) {
    TBitmap b;
    b.Canvas()->SetFont(P->Font());
    return b.Canvas()->TextExtent("0");
}

struct SizeCase {
    const char* Name;
    const char* CaptionSet;
    bool ShowSetButton;
    int SetWidth; // in widths of "0"
};

void PrintTo(const SizeCase& C, std::ostream* os) { *os << C.Name; }

class TimePickerSize : public ::testing::TestWithParam<SizeCase> {};

// With AutoSize the picker is 10 x H0 + 4 x (H0 + 2) high and as wide as the larger of
// 13 x (W0 + 6) and the room for the Set caption: (its length + 2) x 2 x W0 + 12 x W0 with a Set
// caption of the user's, 24 x W0 without one, whether the Set button shows or not.
TEST_P(TimePickerSize, WidthFollowsTheSetCaption) {
    const SizeCase& c = GetParam();
    TFixture f;
    f.Picker->Font()->SetName("Arial");
    f.Picker->Font()->SetHeight(-20);
    f.Picker->SetCaptionSet(c.CaptionSet);
    f.Picker->SetShowSetButton(c.ShowSetButton);
    f.Picker->SetAutoSize(true);
    const TSize zero = Zero(f.Picker);
    ASSERT_GT(22 * zero.cx, 13 * (zero.cx + 6)) << "a font wide enough that the Set caption decides";
    EXPECT_EQ(f.Picker->Width(), std::max(13 * (zero.cx + 6), c.SetWidth * zero.cx));
    EXPECT_EQ(f.Picker->Height(), 10 * zero.cy + 4 * (zero.cy + 2));
}

INSTANTIATE_TEST_SUITE_P(GwTimePicker, TimePickerSize,
                         ::testing::Values(SizeCase{"NoSetCaption", "", false, 24},
                                           SizeCase{"SetButtonShownWithoutCaption", "", true, 24},
                                           SizeCase{"OwnCaptionButtonHidden", "Apply now", false, 34},
                                           SizeCase{"OwnCaptionButtonShown", "Apply now", true, 34},
                                           SizeCase{"ShortOwnCaption", "Go", true, 20}),
                         [](const ::testing::TestParamInfo<SizeCase>& i) {
                             return std::string(i.param.Name);
                         });

// A new picker sizes itself; a caption or font set later is measured at once: the control and its
// buttons follow without waiting for a paint.
TEST(GwTimePicker, CaptionsAndFontRedoTheSize) {
    TApplication::QtApp();
    TForm form(nullptr);
    auto* picker = new TGwTimePicker(&form);
    picker->SetParent(&form);
    ASSERT_TRUE(picker->AutoSize());
    picker->Font()->SetName("Arial");
    picker->Font()->SetHeight(-20);
    TSize zero = Zero(picker);
    EXPECT_EQ(picker->Width(), std::max(13 * (zero.cx + 6), 24 * zero.cx));
    EXPECT_EQ(picker->Height(), 10 * zero.cy + 4 * (zero.cy + 2));
    picker->SetCaptionSet("Apply now");
    EXPECT_EQ(picker->Width(), 34 * zero.cx);
    picker->SetCaptionSet("");
    EXPECT_EQ(picker->Width(), std::max(13 * (zero.cx + 6), 24 * zero.cx));
    picker->Font()->SetHeight(-13);
    zero = Zero(picker);
    EXPECT_EQ(picker->Width(), std::max(13 * (zero.cx + 6), 24 * zero.cx));
    EXPECT_EQ(picker->Height(), 10 * zero.cy + 4 * (zero.cy + 2));
    TBitmap b;
    b.Canvas()->SetFont(picker->Font());
    picker->SetCaptionAM("Morning");
    picker->SetCaptionPM("Evening");
    EXPECT_EQ(picker->AMRect().Width(), b.Canvas()->TextWidth("Morning") + 14);
    EXPECT_EQ(picker->PMRect().Left, picker->AMRect().Right + 5);
    EXPECT_EQ(picker->PMRect().Width(), b.Canvas()->TextWidth("Evening") + 14);
}

struct AccelCase {
    const char* Name;
    bool OwnCaptions; // "&Morning", "&Evening", "&Go"
    int Key;          // with Alt
    int StartHour;
    const char* Shown;
    int SetClicks;
};

void PrintTo(const AccelCase& C, std::ostream* os) { *os << C.Name; }

class TimePickerAccel : public ::testing::TestWithParam<AccelCase> {};

// The accelerator of the AM caption turns to the morning, of the PM caption to the afternoon, and of
// the Set caption is the Set button's click; the key is used up, so a button of the form with the
// same accelerator stays still. The resource captions have none.
TEST_P(TimePickerAccel, CaptionKeysAct) {
    const AccelCase& c = GetParam();
    TFixture f;
    auto* button = new TGwButton(&f.Form);
    button->SetParent(&f.Form);
    button->SetBounds(200, 250, 80, 24);
    button->SetCaption("&Go");
    int buttonClicks = 0, setClicks = 0;
    button->OnClick = [&](TObject*) { ++buttonClicks; };
    f.Picker->OnSetBtnClick = [&](TObject*) { ++setClicks; };
    if (c.OwnCaptions) {
        f.Picker->SetCaptionAM("&Morning");
        f.Picker->SetCaptionPM("&Evening");
        f.Picker->SetCaptionSet("&Go");
    }
    f.Picker->SetTime(EncodeTime(c.StartHour, 30, 0, 0));
    f.Form.Show();
    f.Picker->SetFocus();
    inputkit::Press(f.Picker, c.Key, inputkit::Alt);
    EXPECT_EQ(f.Shown(), c.Shown);
    EXPECT_EQ(setClicks, c.SetClicks);
    EXPECT_EQ(buttonClicks, c.OwnCaptions ? 0 : c.Key == 'G');
}

INSTANTIATE_TEST_SUITE_P(GwTimePicker, TimePickerAccel,
                         ::testing::Values(AccelCase{"AMCaption", true, 'M', 15, "03:30", 0},
                                           AccelCase{"PMCaption", true, 'E', 3, "15:30", 0},
                                           AccelCase{"SetCaption", true, 'G', 15, "15:30", 1},
                                           AccelCase{"OtherKey", true, 'X', 15, "15:30", 0},
                                           AccelCase{"ResourceCaptionsHaveNone", false, 'A', 15, "15:30", 0},
                                           AccelCase{"ResourceSetHasNone", false, 'G', 15, "15:30", 0}),
                         [](const ::testing::TestParamInfo<AccelCase>& i) {
                             return std::string(i.param.Name);
                         });

struct HintCase {
    const char* Name;
    bool ShowHowToUseHint;
    const char* HowToUseMsg;
    int RestrictMinutesBy;
    const char* Shown; // null: no hint
};

void PrintTo(const HintCase& C, std::ostream* os) { *os << C.Name; }

class TimePickerHint : public ::testing::TestWithParam<HintCase> {};

// Moving over the clock shows the how-to hint; it stays while the pointer is over the clock and goes
// at the first tick of the 1000 ms timer that finds the pointer elsewhere; over the clock again it
// shows again.
TEST_P(TimePickerHint, ShownOverTheClockUntilATickFindsThePointerGone) {
    const HintCase& c = GetParam();
    TFixture f;
    f.Picker->ShowHowToUseHint = c.ShowHowToUseHint;
    f.Picker->HowToUseMsg = c.HowToUseMsg;
    f.Picker->RestrictMinutesBy = c.RestrictMinutesBy;
    f.Form.Show();
    TTimer* timer = f.Picker->HintTimer();
    EXPECT_EQ(timer->Interval(), 1000u);
    EXPECT_FALSE(timer->Enabled());
    auto tick = [&] { timer->OnTimer(timer); };
    auto showing = [&] {
        THintWindow* w = f.Picker->HowToUseHintWindow();
        return w && w->Visible() && w->HandleAllocated();
    };
    f.Hover(f.At(45));
    if (!c.Shown) {
        EXPECT_FALSE(showing());
        EXPECT_FALSE(timer->Enabled());
        return;
    }
    ASSERT_TRUE(showing());
    THintWindow* hint = f.Picker->HowToUseHintWindow();
    EXPECT_EQ(hint->Caption(), c.Shown);
    EXPECT_EQ(hint->Width(), hint->CalcHintRect(Screen->Width(), c.Shown, nullptr).Width());
    EXPECT_TRUE(timer->Enabled());
    f.Hover(f.At(200));
    tick();
    EXPECT_TRUE(showing()) << "the pointer is still over the clock";
    f.Hover(Middle(f.Picker->AMRect()));
    EXPECT_TRUE(showing()) << "gone only at the next tick";
    tick();
    EXPECT_FALSE(showing());
    EXPECT_FALSE(hint->HandleAllocated());
    EXPECT_FALSE(timer->Enabled());
    f.Hover(f.At(90));
    EXPECT_TRUE(showing());
    EXPECT_TRUE(timer->Enabled());
}

INSTANTIATE_TEST_SUITE_P(
    GwTimePicker, TimePickerHint,
    ::testing::Values(
        HintCase{"ResourceText", true, "", 5,
                 "Left-click to set Hour\rRight-click to set Minute\r    Ctrl key restricts to 5 minutes"},
        HintCase{"TextNamesTheRestriction", true, "", 15,
                 "Left-click to set Hour\rRight-click to set Minute\r    Ctrl key restricts to 15 minutes"},
        HintCase{"OwnMessage", true, "Левая кнопка: час, правая: минуты", 5,
                 "Левая кнопка: час, правая: минуты"},
        HintCase{"SwitchedOff", false, "", 5, nullptr}),
    [](const ::testing::TestParamInfo<HintCase>& i) { return std::string(i.param.Name); });

// With visual styles the AM, PM and Set buttons are the theme's push buttons, pressed for the half
// of the day shown and for a held button, with the caption over them in the button font colour.
// ThemeAware off keeps the library's own buttons.
TEST(GwTimePicker, ButtonsTakeTheThemeWhenThemeAware) {
    gwstyles::TRecordingStyles styles;
    TFixture f;
    f.Picker->SetShowSetButton(true);
    f.Picker->SetButtonColor(clYellow);
    f.Picker->SetButtonFontColor(clRed);
    f.Picker->SetTime(EncodeTime(15, 30, 0, 0));
    auto paint = [&](TPaper& p) {
        gwstyles::Calls().clear();
        f.Picker->Perform(WM_PAINT, WPARAM(p.Canvas()), 0);
    };
    auto drawn = [&](const TRect& R) {
        for (const gwstyles::TCall& call : styles.Of("DrawThemeBackground"))
            if (call.Class == L"button" && call.Rect == R)
                return std::pair{call.Part, call.State};
        return std::pair{-1, -1};
    };
    auto details = [](TThemedButton B) {
        TThemedElementDetails d = TThemeServices::GetElementDetails(B);
        return std::pair{d.Part, d.State};
    };
    auto count = [](TPaper& p, const TRect& R, TColor C) {
        int n = 0;
        for (int y = R.Top; y < R.Bottom; ++y)
            for (int x = R.Left; x < R.Right; ++x)
                n += p.At(x, y) == C;
        return n;
    };
    TPaper themed(160, 190);
    paint(themed);
    EXPECT_EQ(drawn(f.Picker->AMRect()), details(tbPushButtonNormal));
    EXPECT_EQ(drawn(f.Picker->PMRect()), details(tbPushButtonPressed));
    EXPECT_EQ(drawn(f.Picker->SetRect()), details(tbPushButtonNormal));
    EXPECT_GT(count(themed, f.Picker->AMRect(), clRed), 0) << "the caption";
    EXPECT_EQ(count(themed, f.Picker->AMRect(), clYellow), 0) << "no face of the library's own";
    f.Down(Middle(f.Picker->SetRect()), inputkit::Left);
    paint(themed);
    EXPECT_EQ(drawn(f.Picker->SetRect()), details(tbPushButtonPressed));
    f.Up(TPoint(0, 0), inputkit::Left);
    f.Picker->SetThemeAware(false);
    TPaper plain(160, 190);
    paint(plain);
    for (const gwstyles::TCall& call : styles.Of("DrawThemeBackground"))
        EXPECT_NE(call.Class, L"button");
    EXPECT_GT(count(plain, f.Picker->AMRect(), clYellow), 0);
}

} // namespace
