// Control buttons and the spin pair: repeat clicks on a fake timer, release outside, glyphs and
// arrows, layout in both orientations, who takes the focus and the focus control's veto, arrow keys;
// the control button's elements under visual styles. The rapid-fire button's
// repeat and arrow glyphs; the spinner's range rule, veto, steps by mouse (the button under the
// release), keys and wheel, its plain look and what it asks of the visual styles.
#include <gtest/gtest.h>

#include "Gwspnedt.h"
#include "Gwtmschema.h"
#include "forms.h"
#include "gw_styles.h"
#include "gw_support.h"
#include "inputkit.h"
#include "messages.h"
#include "timers.h"

namespace {

// A user's press of the key that sends the virtual-key code Vk.
void PressVk(TWinControl* c, unsigned Vk) {
    inputkit::TMods mods = inputkit::None;
    const int key = inputkit::KeyOfVirtualKey(Vk, mods);
    inputkit::Press(c, key, mods);
}

class GwSpin : public ::testing::Test {
protected:
    void SetUp() override {
        TApplication::QtApp();
        Form = new TForm(nullptr);
        Form->SetBounds(0, 0, 300, 200);
        Form->Show();
        Pair = new TGwSpinButtons(Form);
        Pair->SetParent(Form);
        Pair->OnUpRightClick = [this](TObject*) { ++Ups; };
        Pair->OnDownLeftClick = [this](TObject*) { ++Downs; };
    }
    void TearDown() override {
        delete Form;
        Application->ProcessMessages();
    }
    TForm* Form = nullptr;
    TGwSpinButtons* Pair = nullptr;
    int Ups = 0, Downs = 0;
};

TEST_F(GwSpin, HeldButtonRepeatsAfterTheInitialDelayThenEveryDelay) {
    TGwControlButton* up = Pair->UpRightButton();
    inputkit::MouseDown(up, 3, 3);
    ASSERT_NE(up->RepeatTimer(), nullptr);
    EXPECT_EQ(up->RepeatTimer()->Interval(), 400u);
    EXPECT_TRUE(up->RepeatTimer()->Enabled());
    for (int i = 0; i < 6; ++i)
        up->RepeatTimer()->OnTimer(nullptr);
    EXPECT_EQ(up->RepeatTimer()->Interval(), 100u);
    EXPECT_EQ(Ups, 6);
    inputkit::MouseUp(up, 3, 3);
    EXPECT_EQ(Ups, 7) << "the release inside clicks once more";
    EXPECT_FALSE(up->RepeatTimer()->Enabled());
}

TEST_F(GwSpin, ReleaseOutsideGivesNoClick) {
    TGwControlButton* down = Pair->DownLeftButton();
    inputkit::MouseDown(down, 3, 3);
    inputkit::MouseUp(down, 3, 40);
    EXPECT_EQ(Downs, 0);
    EXPECT_FALSE(down->RepeatTimer()->Enabled());
    EXPECT_FALSE(down->Pressed());
}

TEST_F(GwSpin, ButtonsShareTheSizeByOrientation) {
    Pair->SetBounds(0, 0, 16, 25);
    EXPECT_EQ(Pair->UpRightButton()->BoundsRect(), TRect(0, 0, 16, 12));
    EXPECT_EQ(Pair->DownLeftButton()->BoundsRect(), TRect(0, 12, 16, 25));
    Pair->SetOrientation(orHorizontal);
    EXPECT_EQ(Pair->Width(), 32);
    EXPECT_EQ(Pair->DownLeftButton()->BoundsRect(), TRect(0, 0, 16, 25));
    EXPECT_EQ(Pair->UpRightButton()->BoundsRect(), TRect(16, 0, 32, 25));
}

TEST_F(GwSpin, ClearingACustomGlyphBringsTheArrowBack) {
    TBitmap glyph;
    glyph.SetSize(16, 8);
    Pair->SetGlyphUpRight(&glyph);
    EXPECT_EQ(Pair->UpRightButton()->Style(), cbsNone);
    EXPECT_EQ(Pair->UpRightButton()->NumGlyphs(), 2);
    Pair->SetGlyphUpRight(nullptr);
    EXPECT_EQ(Pair->UpRightButton()->Style(), cbsUp);
    Pair->SetDirection(sdLeftRight);
    EXPECT_EQ(Pair->UpRightButton()->Style(), cbsRight);
    EXPECT_EQ(Pair->DownLeftButton()->Style(), cbsLeft);
}

// A control that answers it can take the focus but never takes it.
class TStubborn : public TWinControl {
public:
    using TWinControl::TWinControl;
    void SetFocus() override {}
};

TEST_F(GwSpin, FocusControlThatRefusesTheFocusCancelsTheClick) {
    auto* stubborn = new TStubborn(Form);
    stubborn->SetParent(Form);
    stubborn->SetTabStop(true);
    Pair->SetFocusControl(stubborn);
    TGwControlButton* up = Pair->UpRightButton();
    inputkit::Click(up, 3, 3);
    EXPECT_EQ(Ups, 0);
    delete stubborn;
    EXPECT_EQ(Pair->FocusControl(), nullptr);
}

// The press is called off whole: no click at the release nor from the repeat while held, and the
// next clicks of the pair (the arrow keys) come as ever.
TEST_F(GwSpin, ARefusedPressCancelsOnlyItsOwnClicks) {
    auto* stubborn = new TStubborn(Form);
    stubborn->SetParent(Form);
    stubborn->SetTabStop(true);
    Pair->SetFocusControl(stubborn);
    TGwControlButton* up = Pair->UpRightButton();
    inputkit::MouseDown(up, 3, 3);
    if (up->RepeatTimer())
        for (int i = 0; i < 3; ++i)
            up->RepeatTimer()->OnTimer(nullptr);
    inputkit::MouseUp(up, 3, 3);
    EXPECT_EQ(Ups, 0);
    EXPECT_FALSE(up->Pressed());
    Pair->SetTabStop(true);
    Pair->SetFocus();
    inputkit::Press(Pair, inputkit::Key::Up);
    inputkit::Press(Pair, inputkit::Key::Down);
    EXPECT_EQ(Ups, 1);
    EXPECT_EQ(Downs, 1);
}

// Who takes the focus on a left press on the up button: the focus control when it is a tab stop
// that can take it, otherwise the pair when it is a tab stop itself.
struct TFocusCase {
    const char* Name;
    bool FocusControl, FocusTabStop, FocusEnabled, PairTabStop;
    const char* Focused; // "control", "pair" or "other" (the control that held it before)
};
void PrintTo(const TFocusCase& c, std::ostream* os) { *os << c.Name; }
class GwSpinFocus : public GwSpin, public ::testing::WithParamInterface<TFocusCase> {};

TEST_P(GwSpinFocus, APressFocusesTheFocusControlOtherwiseThePair) {
    const TFocusCase& c = GetParam();
    auto* other = new TWinControl(Form);
    other->SetParent(Form);
    other->SetBounds(100, 100, 20, 20);
    other->SetTabStop(true);
    auto* target = new TWinControl(Form);
    target->SetParent(Form);
    target->SetBounds(150, 100, 20, 20);
    target->SetTabStop(c.FocusTabStop);
    target->SetEnabled(c.FocusEnabled);
    if (c.FocusControl)
        Pair->SetFocusControl(target);
    Pair->SetTabStop(c.PairTabStop);
    other->SetFocus();
    ASSERT_TRUE(other->Focused());
    inputkit::Click(Pair->UpRightButton(), 3, 3);
    const std::string focused = target->Focused()  ? "control"
                                : Pair->Focused()  ? "pair"
                                : other->Focused() ? "other"
                                                   : "none";
    EXPECT_EQ(focused, c.Focused);
    EXPECT_EQ(Ups, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GwSpinFocus,
    ::testing::Values(TFocusCase{"FocusControlTakesIt", true, true, true, true, "control"},
                      TFocusCase{"FocusControlNoTabStopPairTakesIt", true, false, true, true, "pair"},
                      TFocusCase{"FocusControlDisabledPairTakesIt", true, true, false, true, "pair"},
                      TFocusCase{"FocusControlNoTabStopPairNeither", true, false, true, false, "other"},
                      TFocusCase{"NoFocusControlPairTakesIt", false, true, true, true, "pair"},
                      TFocusCase{"NoFocusControlPairNoTabStop", false, true, true, false, "other"}),
    [](const auto& info) { return std::string(info.param.Name); });

// Frame counts of the two glyphs: 2 by default, each reaching its own button, and kept by a form
// only while that side shows a custom glyph.
TEST_F(GwSpin, GlyphFrameCountsPerButtonStoredOnlyWithACustomGlyph) {
    EXPECT_EQ(Pair->NumGlyphsUpRight(), 2);
    EXPECT_EQ(Pair->NumGlyphsDownLeft(), 2);
    EXPECT_FALSE(Pair->IsGlyphUpRightStored());
    EXPECT_FALSE(Pair->IsGlyphDownLeftStored());
    TBitmap glyph;
    glyph.SetSize(24, 8);
    Pair->SetGlyphDownLeft(&glyph);
    EXPECT_EQ(Pair->NumGlyphsDownLeft(), 3) << "a strip of three square frames";
    Pair->SetNumGlyphsDownLeft(1);
    Pair->SetNumGlyphsUpRight(4);
    EXPECT_EQ(Pair->DownLeftButton()->NumGlyphs(), 1);
    EXPECT_EQ(Pair->DownLeftButton()->GetImageSize().x, 24);
    EXPECT_EQ(Pair->UpRightButton()->NumGlyphs(), 4);
    EXPECT_EQ(Pair->NumGlyphsUpRight(), 4);
    EXPECT_TRUE(Pair->IsGlyphDownLeftStored());
    EXPECT_FALSE(Pair->IsGlyphUpRightStored());
    Pair->SetGlyphDownLeft(nullptr);
    EXPECT_FALSE(Pair->IsGlyphDownLeftStored());
}

TEST_F(GwSpin, ArrowKeysClickTheButtons) {
    EXPECT_EQ(Pair->Perform(WM_GETDLGCODE), DLGC_WANTARROWS);
    Pair->SetFocus();
    inputkit::Press(Pair, inputkit::Key::Up);
    inputkit::Press(Pair, inputkit::Key::Down);
    inputkit::Press(Pair, inputkit::Key::Down);
    EXPECT_EQ(Ups, 1);
    EXPECT_EQ(Downs, 2);
}

TEST_F(GwSpin, FlatButtonShowsNoFrameUntilThePointerEnters) {
    auto* b = new TGwControlButton(Form);
    b->SetParent(Form);
    b->SetFlat(true);
    b->SetColor(clRed);
    TPaper p(17, 21);
    p.Fill(clBlack);
    b->Perform(WM_PAINT, WPARAM(p.Canvas()));
    EXPECT_EQ(TPaper::Hex(p.At(0, 0)), TPaper::Hex(clRed));
    // The offscreen window system sends no enter event for a move: the entry comes as its message.
    b->Perform(CM_MOUSEENTER);
    b->Perform(WM_PAINT, WPARAM(p.Canvas()));
    EXPECT_NE(TPaper::Hex(p.At(0, 0)), TPaper::Hex(clRed));
}

// ---- rapid-fire button ----

TEST_F(GwSpin, RapidFireClicksWhileHeldDownAndWaitsWhenDraggedOff) {
    auto* b = new TGwRapidFireButton(Form);
    b->SetParent(Form);
    b->SetBounds(100, 10, 23, 22);
    int clicks = 0;
    b->OnClick = [&](TObject*) { ++clicks; };
    inputkit::MouseDown(b, 5, 5);
    ASSERT_NE(b->RepeatTimer(), nullptr);
    EXPECT_EQ(b->RepeatTimer()->Interval(), 400u);
    b->RepeatTimer()->OnTimer(nullptr);
    b->RepeatTimer()->OnTimer(nullptr);
    EXPECT_EQ(b->RepeatTimer()->Interval(), 100u);
    EXPECT_EQ(clicks, 2);
    inputkit::MouseMove(b, 60, 60, inputkit::Left);
    b->RepeatTimer()->OnTimer(nullptr);
    EXPECT_EQ(clicks, 2) << "dragged off: no click";
    EXPECT_TRUE(b->RepeatTimer()->Enabled()) << "but the timer runs on";
    inputkit::MouseMove(b, 5, 5, inputkit::Left);
    b->RepeatTimer()->OnTimer(nullptr);
    EXPECT_EQ(clicks, 3);
    inputkit::MouseUp(b, 5, 5);
    EXPECT_FALSE(b->RepeatTimer()->Enabled());
}

TEST_F(GwSpin, RapidFireArrowGlyphsAreCutToTheArrow) {
    auto* b = new TGwRapidFireButton(Form);
    b->SetParent(Form);
    const struct {
        TGwScrollStyle Style;
        int W, H;
    } cases[] = {{scsLeft, 9, 9}, {scsUp, 9, 6}, {scsRight, 9, 9}, {scsDown, 9, 6}, {scsNone, 0, 0}};
    for (const auto& c : cases) {
        b->SetScrollStyle(c.Style);
        EXPECT_EQ(b->Glyph()->Width(), c.W) << c.Style;
        EXPECT_EQ(b->Glyph()->Height(), c.H) << c.Style;
    }
}

// ---- spinner ----

class GwSpinner : public GwSpin {
protected:
    void SetUp() override {
        GwSpin::SetUp();
        S = new TGwSpinner(Form);
        S->SetParent(Form);
        S->SetBounds(10, 100, 85, 21);
        S->OnChange = [this](TObject*) { ++Changes; };
        S->OnIncrement = [this](TObject*, int Amount) { Steps += Amount; };
        S->OnDecrement = [this](TObject*, int Amount) { Steps -= Amount; };
    }
    TGwSpinner* S = nullptr;
    int Changes = 0, Steps = 0;
};

struct RangeCase {
    const char* Name;
    int Min, Max;
    bool CheckRange;
    int Set, Shown;
};

TEST_F(GwSpinner, RangeRuleClampsOnlyWithARangeOrCheckRange) {
    const RangeCase cases[] = {
        {"AboveMax", 0, 100, false, 150, 100}, {"BelowMin", 0, 100, false, -5, 0},
        {"NoLimits", 0, 0, false, -7, -7},     {"CheckRangeForcesMin", 0, 0, true, 55, 0},
        {"Inside", -10, 10, false, 3, 3},      {"OneAboveMax", 0, 100, false, 101, 100},
        {"OneBelowMin", 0, 100, false, -1, 0}, {"AtMax", -10, 10, false, 10, 10},
        {"AtMin", -10, 10, false, -10, -10},
    };
    for (const auto& c : cases) {
        S->SetCheckRange(false);
        S->SetMin(-1000);
        S->SetMax(1000);
        S->SetMin(c.Min);
        S->SetMax(c.Max);
        S->SetCheckRange(c.CheckRange);
        S->SetValue(c.Set);
        EXPECT_EQ(S->Value(), c.Shown) << c.Name;
    }
}

TEST_F(GwSpinner, RaisingMinAboveMaxMovesMaxAndClampsAtOnce) {
    S->SetValue(50);
    S->SetMin(120);
    EXPECT_EQ(S->Max(), 120);
    EXPECT_EQ(S->Value(), 120);
}

TEST_F(GwSpinner, AVetoLeavesTheValueAndFiresNothing) {
    S->SetValue(5);
    Changes = 0;
    S->OnChanging = [](TObject*, int, bool& Allow) { Allow = false; };
    S->SetFocus();
    inputkit::Press(S, inputkit::Key::Up);
    inputkit::Wheel(S, 40, 10, 1);
    EXPECT_EQ(S->Value(), 5);
    EXPECT_EQ(Changes, 0);
    EXPECT_EQ(Steps, 0);
}

TEST_F(GwSpinner, KeysAndWheelStepByIncrementOrPage) {
    S->SetValue(50);
    S->SetFocus();
    const struct {
        WORD Key;
        int Delta;
    } keys[] = {{VK_UP, 1},    {VK_RIGHT, 1},     {VK_ADD, 1},    {VK_DOWN, -1},
                {VK_LEFT, -1}, {VK_SUBTRACT, -1}, {VK_PRIOR, 10}, {VK_NEXT, -10}};
    for (const auto& k : keys) {
        const int before = S->Value();
        PressVk(S, k.Key);
        EXPECT_EQ(S->Value() - before, k.Delta) << k.Key;
    }
    inputkit::Wheel(S, 40, 10, 1, inputkit::Ctrl);
    EXPECT_EQ(S->Value(), 60);
    inputkit::Wheel(S, 40, 10, -1);
    EXPECT_EQ(S->Value(), 59);
    EXPECT_EQ(Steps, 9);
    EXPECT_EQ(S->Perform(WM_GETDLGCODE), DLGC_WANTARROWS);
}

TEST_F(GwSpinner, APressOnAButtonStartsTheRepeatAfterTheInitialDelay) {
    inputkit::MouseDown(S, 80, 10);
    EXPECT_TRUE(S->Pressed(saPlusButton));
    ASSERT_NE(S->RepeatTimer(), nullptr);
    EXPECT_EQ(S->RepeatTimer()->Interval(), 400u);
    EXPECT_TRUE(S->RepeatTimer()->Enabled());
    inputkit::MouseUp(S, 80, 10);
}

// Where the pointer goes down and where it comes up, in the spinner's own coordinates (85 x 21,
// buttons 18 wide): the minus at 5, the value at 40, the plus at 80, off the control at 120.
struct TReleaseCase {
    const char* Name;
    int PressX, ReleaseX;
    int Value; // from 49
};
void PrintTo(const TReleaseCase& c, std::ostream* os) { *os << c.Name; }
class GwSpinnerRelease : public GwSpinner, public ::testing::WithParamInterface<TReleaseCase> {};

// The button under the pointer at the release steps once, whatever the press was on.
TEST_P(GwSpinnerRelease, TheButtonUnderTheReleaseStepsOnce) {
    const TReleaseCase& c = GetParam();
    S->SetValue(49);
    Changes = 0;
    inputkit::MouseDown(S, c.PressX, 10);
    inputkit::MouseMove(S, c.ReleaseX, 10, inputkit::Left);
    inputkit::MouseUp(S, c.ReleaseX, 10);
    EXPECT_EQ(S->Value(), c.Value);
    EXPECT_EQ(Steps, c.Value - 49) << "OnIncrement or OnDecrement once, with the increment";
    EXPECT_EQ(Changes, c.Value == 49 ? 0 : 1);
    EXPECT_FALSE(S->Pressed(saMinusButton));
    EXPECT_FALSE(S->Pressed(saPlusButton));
    EXPECT_FALSE(S->RepeatTimer() && S->RepeatTimer()->Enabled());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GwSpinnerRelease,
    ::testing::Values(TReleaseCase{"ValueThenPlus", 40, 80, 50}, TReleaseCase{"ValueThenMinus", 40, 5, 48},
                      TReleaseCase{"ValueThenValue", 40, 40, 49}, TReleaseCase{"PlusThenPlus", 80, 80, 50},
                      TReleaseCase{"MinusThenMinus", 5, 5, 48}, TReleaseCase{"PlusThenMinus", 80, 5, 48},
                      TReleaseCase{"MinusThenPlus", 5, 80, 50}, TReleaseCase{"PlusThenValue", 80, 40, 49},
                      TReleaseCase{"PlusThenOffTheControl", 80, 120, 49}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(GwSpinner, HexadecimalShowsThePrefixAndTwosComplement) {
    S->SetShowHexValue(true);
    S->SetMax(1000);
    S->SetValue(255);
    EXPECT_EQ(S->ValueText(), "$FF");
    S->SetMin(-10);
    S->SetValue(-1);
    EXPECT_EQ(S->ValueText(), "$FFFFFFFF");
    S->SetHexValuePrefix("0x");
    S->SetValue(0xAB);
    EXPECT_EQ(S->ValueText(), "0xAB");
}

TEST_F(GwSpinner, FrameControllerGivesItsColoursWhileItsFrameIsVisible) {
    auto* controller = new TGwFrameController(Form);
    S->SetFrameController(controller);
    S->FrameControllerNotifications = TGwFrameControllerNotifications{fcpFrameColor, fcpFlatButtonColor};
    controller->SetFrameColor(clRed);
    EXPECT_EQ(S->FrameColor(), clBtnShadow) << "no frame shown by the controller";
    controller->SetFrameVisible(true);
    controller->SetFlatButtonColor(clLime);
    controller->SetColor(clYellow);
    EXPECT_EQ(S->FrameColor(), clRed);
    EXPECT_EQ(S->ButtonColor(), clLime);
    EXPECT_EQ(S->Color(), clWindow) << "the colour's flag is not set";
    delete controller;
    EXPECT_EQ(S->FrameController(), nullptr);
}

// Pixels: the hot button is lighter inside a darker box; a pressed one is darker.
TEST_F(GwSpinner, HotAndPressedButtonLooks) {
    S->SetButtonColor(TColor(0x808080));
    TPaper p(85, 21);
    S->PaintTo(p.Canvas(), 0, 0);
    const TColor normal = p.At(9, 3);
    EXPECT_EQ(TPaper::Hex(normal), "808080");
    inputkit::MouseMove(S, 40, 10); // the pointer comes in over the value
    inputkit::MouseMove(S, 80, 10);
    EXPECT_TRUE(S->Hot(saPlusButton));
    S->PaintTo(p.Canvas(), 0, 0);
    EXPECT_EQ(TPaper::Hex(p.At(70, 3)), TPaper::Hex(LighterColor(TColor(0x808080), 10)));
    EXPECT_EQ(TPaper::Hex(p.At(69, 5)), TPaper::Hex(DarkerColor(TColor(0x808080), 20)));
    inputkit::MouseDown(S, 5, 10);
    S->PaintTo(p.Canvas(), 0, 0);
    EXPECT_EQ(TPaper::Hex(p.At(9, 3)), TPaper::Hex(DarkerColor(TColor(0x808080), 20)));
    inputkit::MouseUp(S, 5, 10);
}

// The plain look, where its geometry is given: the frame all round and the two separators in the
// frame colour, each button a window-coloured box around its face, the value on the control's colour.
TEST_F(GwSpinner, ThePlainLookIsTheFrameTheSeparatorsAndTwoBoxedButtons) {
    S->SetColor(clYellow);
    S->SetFrameColor(clRed);
    S->SetButtonColor(TColor(0x808080));
    const std::string frame = TPaper::Hex(clRed), box = TPaper::Hex(clWindow), face = "808080",
                      value = TPaper::Hex(clYellow);
    const auto row = [](std::initializer_list<std::pair<std::string, int>> runs) {
        std::string s;
        for (const auto& [hex, n] : runs)
            for (int i = 0; i < n; ++i)
                s += (s.empty() ? "" : " ") + hex;
        return s;
    };
    TPaper p(85, 21);
    for (bool enabled : {true, false}) {
        SCOPED_TRACE(enabled ? "enabled" : "disabled");
        S->SetEnabled(enabled);
        const std::string f = enabled ? frame : TPaper::Hex(clBtnShadow),
                          b = enabled ? face : TPaper::Hex(clBtnFace),
                          v = enabled ? value : TPaper::Hex(clBtnFace);
        S->PaintTo(p.Canvas(), 0, 0);
        EXPECT_EQ(p.Row(0, 0, 84), row({{f, 85}}));
        EXPECT_EQ(p.Row(20, 0, 84), row({{f, 85}}));
        EXPECT_EQ(p.Row(3, 0, 19), row({{f, 1}, {box, 1}, {b, 14}, {box, 1}, {f, 1}, {v, 2}}));
        EXPECT_EQ(p.Row(3, 65, 84), row({{v, 2}, {f, 1}, {box, 1}, {b, 14}, {box, 1}, {f, 1}}));
        for (int y = 1; y < 20; ++y) {
            EXPECT_EQ(TPaper::Hex(p.At(17, y)), f) << "minus separator at " << y;
            EXPECT_EQ(TPaper::Hex(p.At(67, y)), f) << "plus separator at " << y;
        }
    }
}

// The value is centred on the middle of the control (GDI's centring: half the text's width to the
// left of Width div 2) and in the middle of the room between the frame lines; texts of odd and of
// even widths, on controls of odd and of even widths.
TEST_F(GwSpinner, TheValueIsCentredOnTheMiddleOfTheControl) {
    S->SetColor(clYellow);
    S->SetMin(-1000);
    S->SetMax(1000);
    const struct {
        bool Hex;
        int Value;
    } values[] = {{false, 7}, {false, -15}, {true, 10}, {true, 255}};
    bool oddText = false;
    for (int width : {84, 85})
        for (const auto& v : values) {
            S->SetWidth(width);
            S->SetShowHexValue(v.Hex);
            S->SetValue(v.Value);
            const std::string text = S->ValueText();
            SCOPED_TRACE(std::to_string(width) + " wide, " + text);
            TPaper painted(width, 21), expected(width, 21);
            S->PaintTo(painted.Canvas(), 0, 0);
            TCanvas* c = expected.Canvas();
            expected.Fill(clYellow);
            c->Font()->Assign(S->Font());
            c->Brush()->SetStyle(bsClear);
            oddText = oddText || c->TextWidth(text) % 2 == 1;
            c->TextOut(width / 2 - c->TextWidth(text) / 2, 1 + (19 - c->TextHeight(text)) / 2, text);
            for (int y = 1; y < 20; ++y)
                EXPECT_EQ(painted.Row(y, 18, width - 19), expected.Row(y, 18, width - 19)) << "row " << y;
        }
    EXPECT_TRUE(oddText) << "a text of odd width, where the roundings differ";
}

// One paint's themed calls, as "class part/state" words, with the rectangles of the backgrounds.
std::string Drawn() {
    std::string s;
    for (const gwstyles::TCall& c : gwstyles::Calls()) {
        if (c.Name != "DrawThemeBackground" && c.Name != "GetThemeColor")
            continue;
        s += (s.empty() ? "" : ", ") + std::string(c.Class.begin(), c.Class.end()) + " " + IntToStr(c.Part) +
             "/" + IntToStr(c.State);
        if (c.Name == "GetThemeColor")
            s += " colour " + IntToStr(c.Property);
        else
            s += " (" + IntToStr(c.Rect.Left) + "," + IntToStr(c.Rect.Top) + "," + IntToStr(c.Rect.Right) +
                 "," + IntToStr(c.Rect.Bottom) + ")";
    }
    return s;
}

struct TThemedLookCase {
    const char* Name;
    int PointerX, PressX; // -1: none
    bool Enabled;
    int Edit, Minus, Plus;
};
void PrintTo(const TThemedLookCase& c, std::ostream* os) { *os << c.Name; }
class GwSpinnerThemed : public GwSpinner, public ::testing::WithParamInterface<TThemedLookCase> {};

// Under visual styles: the edit element over the whole control, its border colour asked for the
// same part and state, then the minus as the spin's horizontal down part and the plus as its
// horizontal up part, each in the state of its button (pressed, else disabled, else hot).
TEST_P(GwSpinnerThemed, TheElementsAndStatesOfThePaint) {
    const TThemedLookCase& c = GetParam();
    gwstyles::TRecordingStyles styles;
    if (c.PointerX >= 0) {
        inputkit::MouseMove(S, 40, 10);
        inputkit::MouseMove(S, c.PointerX, 10);
    }
    if (c.PressX >= 0)
        inputkit::MouseDown(S, c.PressX, 10);
    S->SetEnabled(c.Enabled);
    gwstyles::Calls().clear();
    TPaper p(85, 21);
    S->PaintTo(p.Canvas(), 0, 0);
    const std::string edit = "edit " + IntToStr(EP_EDITTEXT) + "/" + IntToStr(c.Edit);
    EXPECT_EQ(Drawn(), edit + " (0,0,85,21), " + edit + " colour " + IntToStr(TMT_BORDERCOLOR) + ", spin " +
                           IntToStr(SPNP_DOWNHORZ) + "/" + IntToStr(c.Minus) + " (1,1,17,20), spin " +
                           IntToStr(SPNP_UPHORZ) + "/" + IntToStr(c.Plus) + " (68,1,84,20)");
    if (c.PressX >= 0)
        inputkit::MouseUp(S, c.PressX, 10);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GwSpinnerThemed,
    ::testing::Values(TThemedLookCase{"AtRest", -1, -1, true, ETS_NORMAL, DNHZS_NORMAL, UPHZS_NORMAL},
                      TThemedLookCase{"PointerOverPlus", 80, -1, true, ETS_NORMAL, DNHZS_NORMAL, UPHZS_HOT},
                      TThemedLookCase{"PointerOverMinus", 5, -1, true, ETS_NORMAL, DNHZS_HOT, UPHZS_NORMAL},
                      TThemedLookCase{"MinusHeldDown", 5, 5, true, ETS_NORMAL, DNHZS_PRESSED, UPHZS_NORMAL},
                      TThemedLookCase{"PlusHeldDown", 80, 80, true, ETS_NORMAL, DNHZS_NORMAL, UPHZS_PRESSED},
                      TThemedLookCase{"Disabled", -1, -1, false, ETS_DISABLED, DNHZS_DISABLED,
                                      UPHZS_DISABLED},
                      TThemedLookCase{"DisabledUnderThePointer", 80, -1, false, ETS_DISABLED, DNHZS_DISABLED,
                                      UPHZS_DISABLED}),
    [](const auto& info) { return std::string(info.param.Name); });

// What the themed paint draws itself: the separators in the theme's border colour, and a window-
// coloured line on each button's edge that faces the value; no classic frame or face.
TEST_F(GwSpinner, ThemedSeparatorsTakeTheBorderColourAndButtonsAWindowLine) {
    gwstyles::TRecordingStyles styles;
    S->SetFrameColor(clRed);
    S->SetColor(clYellow); // the erased background, which the styles' elements would cover
    TPaper p(85, 21);
    S->PaintTo(p.Canvas(), 0, 0);
    const std::string border = TPaper::Hex(TColor(gwstyles::BorderColor)), window = TPaper::Hex(clWindow),
                      none = TPaper::Hex(clYellow);
    for (int y = 1; y < 20; ++y) {
        SCOPED_TRACE(y);
        EXPECT_EQ(p.Row(y, 15, 18), none + " " + window + " " + border + " " + none);
        EXPECT_EQ(p.Row(y, 66, 69), none + " " + border + " " + window + " " + none);
    }
    EXPECT_EQ(TPaper::Hex(p.At(0, 0)), none) << "no classic frame";
    EXPECT_EQ(TPaper::Hex(p.At(8, 3)), none) << "no classic face";
}

// A spinner that is not theme-aware keeps its plain look while styles are active.
TEST_F(GwSpinner, NotThemeAwareItAsksNoStyles) {
    gwstyles::TRecordingStyles styles;
    S->SetThemeAware(false);
    S->SetFrameColor(clRed);
    TPaper p(85, 21);
    S->PaintTo(p.Canvas(), 0, 0);
    EXPECT_EQ(Drawn(), "");
    EXPECT_EQ(TPaper::Hex(p.At(0, 0)), TPaper::Hex(clRed));
}

} // namespace

namespace {

// ---- control button under visual styles ----

std::string Look(const char* Class, const TThemedElementDetails& D, const TRect& R) {
    return std::string(Class) + " " + IntToStr(D.Part) + "/" + IntToStr(D.State) + " (" + IntToStr(R.Left) +
           "," + IntToStr(R.Top) + "," + IntToStr(R.Right) + "," + IntToStr(R.Bottom) + ")";
}

// The element of each style in the four states (normal, disabled, hot, pressed), and where it is
// drawn for a 17 x 21 button: the face into a bitmap of the button grown by 2 less its left pixel,
// a spin arrow into the button, the drop-down button into the button grown by 1.
struct TControlLookCase {
    const char* Name;
    TGwControlButtonStyle Style;
    const char* Class;
    TThemedElementDetails Looks[4];
    TRect Rect;
};
void PrintTo(const TControlLookCase& c, std::ostream* os) { *os << c.Name; }
class GwControlButtonThemed : public GwSpin, public ::testing::WithParamInterface<TControlLookCase> {};

template <class E>
TControlLookCase LookCase(const char* Name, TGwControlButtonStyle Style, const char* Class, E Normal,
                          E Disabled, E Hot, E Pressed, TRect R) {
    return {Name,
            Style,
            Class,
            {TThemeServices::GetElementDetails(Normal), TThemeServices::GetElementDetails(Disabled),
             TThemeServices::GetElementDetails(Hot), TThemeServices::GetElementDetails(Pressed)},
            R};
}

TEST_P(GwControlButtonThemed, EachStateDrawsItsElement) {
    const TControlLookCase& c = GetParam();
    gwstyles::TRecordingStyles styles;
    auto* b = new TGwControlButton(Form);
    b->SetParent(Form);
    b->SetBounds(150, 20, 17, 21);
    b->SetStyle(c.Style);
    TPaper p(17, 21);
    const auto paint = [&] {
        gwstyles::Calls().clear();
        b->Perform(WM_PAINT, WPARAM(p.Canvas()));
        return Drawn();
    };
    EXPECT_EQ(paint(), Look(c.Class, c.Looks[0], c.Rect)) << "normal";
    // The mouse comes from a point of the form away from the button.
    inputkit::MouseMove(Form, 250, 150);
    inputkit::MouseMove(b, 5, 5);
    EXPECT_EQ(paint(), Look(c.Class, c.Looks[2], c.Rect)) << "hot";
    inputkit::MouseDown(b, 5, 5);
    EXPECT_EQ(paint(), Look(c.Class, c.Looks[3], c.Rect)) << "pressed";
    inputkit::MouseUp(b, 5, 5);
    b->SetEnabled(false);
    EXPECT_EQ(paint(), Look(c.Class, c.Looks[1], c.Rect)) << "disabled under the pointer";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GwControlButtonThemed,
    ::testing::Values(LookCase("FaceIsAScrollBarThumb", cbsNone, "scrollbar", tsThumbBtnHorzNormal,
                               tsThumbBtnHorzDisabled, tsThumbBtnHorzHot, tsThumbBtnHorzPressed,
                               TRect(0, 0, 20, 25)),
                      LookCase("LeftIsTheHorizontalDown", cbsLeft, "spin", tsDownHorzNormal,
                               tsDownHorzDisabled, tsDownHorzHot, tsDownHorzPressed, TRect(0, 0, 17, 21)),
                      LookCase("UpIsTheUp", cbsUp, "spin", tsUpNormal, tsUpDisabled, tsUpHot, tsUpPressed,
                               TRect(0, 0, 17, 21)),
                      LookCase("RightIsTheHorizontalUp", cbsRight, "spin", tsUpHorzNormal, tsUpHorzDisabled,
                               tsUpHorzHot, tsUpHorzPressed, TRect(0, 0, 17, 21)),
                      LookCase("DownIsTheDown", cbsDown, "spin", tsDownNormal, tsDownDisabled, tsDownHot,
                               tsDownPressed, TRect(0, 0, 17, 21)),
                      LookCase("DropDownIsTheComboButton", cbsDropDown, "combobox", tcDropDownButtonNormal,
                               tcDropDownButtonDisabled, tcDropDownButtonHot, tcDropDownButtonPressed,
                               TRect(-1, -1, 18, 22))),
    [](const auto& info) { return std::string(info.param.Name); });

// A flat button at rest is only its colour (an arrow for the arrow styles); under the pointer it
// shows its element.
TEST_F(GwSpin, ThemedFlatButtonShowsNoElementUntilThePointerEnters) {
    gwstyles::TRecordingStyles styles;
    for (TGwControlButtonStyle style : {cbsNone, cbsUp, cbsDropDown}) {
        SCOPED_TRACE(style);
        auto* b = new TGwControlButton(Form);
        b->SetParent(Form);
        b->SetBounds(150, 20, 17, 21);
        b->SetStyle(style);
        b->SetFlat(true);
        b->SetColor(clRed);
        TPaper p(17, 21);
        p.Fill(clBlack);
        gwstyles::Calls().clear();
        b->Perform(WM_PAINT, WPARAM(p.Canvas()));
        EXPECT_EQ(Drawn(), "");
        EXPECT_EQ(TPaper::Hex(p.At(1, 1)), TPaper::Hex(clRed));
        inputkit::MouseMove(Form, 250, 150);
        inputkit::MouseMove(b, 5, 5);
        gwstyles::Calls().clear();
        b->Perform(WM_PAINT, WPARAM(p.Canvas()));
        EXPECT_EQ(gwstyles::Calls().size(), 1u);
        delete b;
    }
}

} // namespace
