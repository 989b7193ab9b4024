// The spin edit: stepping by keys, buttons and wheel within the range rule, decimals, the key
// filter, read-only mode, the veto, and unreadable text (Min, never an exception) typed through
// the keyboard as the user would.
#include <gtest/gtest.h>

#include "Gwspnedtedit.h"
#include "gw_support.h"
#include "inputkit.h"
#include "sysinfo.h"

namespace {

// Fixture that puts a spin edit E and a plain edit Other on a shown form. Other exists so that a
// test can move the focus away from E. Every beep and every spin button step is counted so that
// tests can check what was refused.
class GwSpinEdit : public ::testing::Test {
protected:
    // SetUp forces the decimal separator to '.' so that expected texts such as "1.50" hold on any
    // locale, and TearDown puts the saved separator back.
    void SetUp() override {
        TApplication::QtApp();
        SetBeepHandler([this](UINT) { ++Beeps; });
        OldSeparator = DecimalSeparator;
        DecimalSeparator = '.';
        Form = new TForm(nullptr);
        Form->SetBounds(0, 0, 300, 200);
        Form->Show();
        E = new TGwSpinEdit(Form);
        E->SetParent(Form);
        E->SetBounds(10, 10, 80, 21);
        // Each step is logged as 'u' or 'd', so a test can compare the whole sequence of steps as
        // one string.
        E->OnButtonClick = [this](TObject*, TSpinButtonType B) { Clicks += B == sbUp ? "u" : "d"; };
        Other = new TGwEdit(Form);
        Other->SetParent(Form);
        Other->SetBounds(10, 60, 80, 21);
        E->SetFocus(); // the user's keys go to the spin edit
    }
    void TearDown() override {
        SetBeepHandler(nullptr);
        DecimalSeparator = OldSeparator;
        delete Form;
        // Pending messages are processed after the form is deleted, so none of them is left queued
        // for the next test.
        Application->ProcessMessages();
    }
    void Type(const std::string& cp1251) { inputkit::Type(E, cp1251); }
    void Key(int K) { inputkit::Press(E, K); }
    // One wheel notch over the edit part (negative: towards the user).
    void Wheel(int notches) { inputkit::Wheel(E, 20, E->Height() / 2, notches); }
    TForm* Form = nullptr;
    TGwSpinEdit* E = nullptr;
    TGwEdit* Other = nullptr;
    int Beeps = 0;
    std::string Clicks;
    char OldSeparator = '.';
};

// Traced: two Ups give 2, PageUp adds 10 to make 12, and a wheel notch towards the user gives 11.
// Twelve PageDowns reach 0 and stay clamped there, and the Up button then gives 1.
TEST_F(GwSpinEdit, DefaultsStepByOneBetweenZeroAndAHundredAndRefuseTyping) {
    EXPECT_EQ(E->Text(), "0");
    EXPECT_EQ(E->Alignment(), taRightJustify);
    Key(inputkit::Key::Up);
    Key(inputkit::Key::Up);
    EXPECT_EQ(E->Text(), "2");
    Key(inputkit::Key::PageUp);
    EXPECT_EQ(E->Text(), "12");
    Wheel(-1);
    EXPECT_EQ(E->Text(), "11");
    for (int i = 0; i < 12; ++i)
        Key(inputkit::Key::PageDown);
    EXPECT_EQ(E->Text(), "0");
    E->SpinButtons()->UpRightButton()->Click();
    EXPECT_EQ(E->Value(), 1.0);
    // The expected log is three 'u' from Up, Up and PageUp, one 'd' from the wheel, twelve 'd'
    // from the PageDowns and a final 'u' from the button.
    EXPECT_EQ(Clicks, "uuud" + std::string(12, 'd') + "u") << "every step is reported, clamped ones too";
    E->SetFocus();
    Type("5");
    EXPECT_EQ(E->Text(), "1") << "typing is refused without AllowKeyEdit";
    EXPECT_EQ(Beeps, 1);
}

// Two decimals show 1.5 as "1.50". Switching to integers rounds the value to 2 and forces Decimals
// back to 0.
TEST_F(GwSpinEdit, DecimalsAndIntegersOnly) {
    E->SetIntegersOnly(false);
    E->SetDecimals(2);
    E->SetValue(1.5);
    EXPECT_EQ(E->Text(), "1.50");
    E->SetIntegersOnly(true);
    EXPECT_EQ(E->Text(), "2");
    EXPECT_EQ(E->Decimals(), 0);
}

struct RangeCase {
    const char* Name;
    double Min, Max;
    bool CheckRange;
    double Set;
    const char* Shown;
};

// Min 0 with Max 0 means no limits unless CheckRange is on, in which case the value is pinned to
// Min, so 77 shows as "0". The other cases clamp to the nearest bound: 9 and 6 both give 5, and -6
// gives -5.
TEST_F(GwSpinEdit, RangeRule) {
    const RangeCase cases[] = {{"NoLimits", 0, 0, false, -250, "-250"},
                               {"CheckRangeForcesMin", 0, 0, true, 77, "0"},
                               {"Clamped", -5, 5, false, 9, "5"},
                               {"OneAboveMax", -5, 5, false, 6, "5"},
                               {"OneBelowMin", -5, 5, false, -6, "-5"}};
    for (const auto& c : cases) {
        // Before each case the range is widened with CheckRange off, so the previous case's limits
        // cannot clamp the new Min and Max as they are set.
        E->SetCheckRange(false);
        E->SetMin(-1000);
        E->SetMax(1000);
        E->SetMin(c.Min);
        E->SetMax(c.Max);
        E->SetCheckRange(c.CheckRange);
        E->SetValue(c.Set);
        EXPECT_EQ(E->Text(), c.Shown) << c.Name;
    }
}

// Min 150 exceeds the default Max of 100, so Max moves up to 150 and the value 50 is clamped to
// 150 at once.
TEST_F(GwSpinEdit, RaisingMinAboveMaxMovesMaxAndClampsAtOnce) {
    E->SetValue(50);
    E->SetMin(150);
    EXPECT_EQ(E->Max(), 150.0);
    EXPECT_EQ(E->Text(), "150");
}

TEST_F(GwSpinEdit, UnreadableTextReadsAsMinAndIsReplacedOnLeaving) {
    E->AllowKeyEdit = true;
    E->SetMin(3);
    E->SetFocus();
    E->SelectAll();
    // The '-' is refused because it is not at the start, so "1-2" leaves "12".
    Type("1-2");
    EXPECT_EQ(E->Text(), "12") << "a sign only at the start";
    E->SetText("abc");
    EXPECT_EQ(E->Value(), 3.0);
    Key(inputkit::Key::Up);
    // "abc" reads as Min 3, so Up steps from 3 to 4.
    EXPECT_EQ(E->Text(), "4") << "stepping starts from Min";
    E->SetText("x7");
    // On leaving, the unreadable "x7" is replaced by Min without any exception.
    EXPECT_NO_THROW(Other->SetFocus());
    EXPECT_EQ(E->Text(), "3");
    E->AllowBlank = true;
    E->BlankValue = 42;
    E->SetFocus();
    E->SetText("");
    EXPECT_EQ(E->Value(), 42.0);
    Other->SetFocus();
    EXPECT_EQ(E->Text(), "") << "an allowed blank stays";
}

struct CharCase {
    const char* Name;
    std::string Text;
    int SelStart, SelLength;
    char Key;
    bool IntegersOnly;
    bool Valid;
};

// TProbe only exposes the protected IsValidChar, so each key can be checked without typing it.
class TProbe : public TGwSpinEdit {
public:
    using TGwSpinEdit::IsValidChar;
    using TGwSpinEdit::TGwSpinEdit;
};

TEST_F(GwSpinEdit, KeyFilter) {
    auto* p = new TProbe(Form);
    p->SetParent(Form);
    p->AllowKeyEdit = true;
    // A key that replaces the selection is judged against the text left after the replacement. A
    // '.' over the selected '.' is accepted, and so is a '+' over the whole "-12". The same keys
    // without a selection are refused.
    const CharCase cases[] = {
        {"Digit", "12", 2, 0, '3', true, true},
        {"Letter", "12", 2, 0, 'a', true, false},
        {"SeparatorRefusedForIntegers", "12", 2, 0, '.', true, false},
        {"Separator", "12", 2, 0, '.', false, true},
        {"SecondSeparator", "1.2", 3, 0, '.', false, false},
        {"SeparatorOverSelectedOne", "1.2", 1, 1, '.', false, true},
        {"SignAtStart", "12", 0, 0, '-', true, true},
        {"SignInside", "12", 1, 0, '-', true, false},
        {"SecondSign", "-12", 0, 0, '+', true, false},
        {"SignOverAll", "-12", 0, 3, '+', true, true},
        {"Backspace", "12", 2, 0, '\b', true, true},
        {"Enter", "12", 2, 0, '\r', true, false},
    };
    for (const CharCase& c : cases) {
        p->SetIntegersOnly(c.IntegersOnly);
        p->SetText(c.Text);
        p->SetSelStart(c.SelStart);
        p->SetSelLength(c.SelLength);
        EXPECT_EQ(p->IsValidChar(c.Key), c.Valid) << c.Name;
    }
    p->AllowKeyEdit = false;
    EXPECT_FALSE(p->IsValidChar('\b')) << "no editing at all without AllowKeyEdit";
    // 0x03 is the character that Ctrl+C produces.
    EXPECT_TRUE(p->IsValidChar(0x03)) << "copy stays";
}

// Both the Up key and the wheel notch are refused with a beep, making two beeps. The edit rect
// spans the full client width while read-only and gives back 19 pixels to the buttons afterwards.
TEST_F(GwSpinEdit, ReadOnlyHidesTheButtonsAndStepsNothing) {
    E->SetValue(5);
    E->SetReadOnly(true);
    EXPECT_FALSE(E->SpinButtons()->Visible());
    Key(inputkit::Key::Up);
    Wheel(1);
    EXPECT_EQ(E->Text(), "5");
    EXPECT_EQ(Beeps, 2);
    EXPECT_EQ(E->GetEditRect().Right, E->ClientWidth());
    E->SetReadOnly(false);
    EXPECT_TRUE(E->SpinButtons()->Visible());
    EXPECT_EQ(E->GetEditRect().Right, E->ClientWidth() - 17 - 2);
}

// OnChanging allows only values up to 2, so the first two Ups pass and the last three are vetoed.
// The text stays "2" and the log holds only two 'u'.
TEST_F(GwSpinEdit, AVetoLeavesTheValueAndFiresNoButtonClick) {
    E->OnChanging = [](TObject*, double NewValue, bool& Allow) { Allow = NewValue <= 2; };
    for (int i = 0; i < 5; ++i)
        Key(inputkit::Key::Up);
    EXPECT_EQ(E->Text(), "2");
    EXPECT_EQ(Clicks, "uu");
}

// With Ctl3D off and a height of 25, the buttons are inset by 1 pixel: x runs from 62 to 79 and y
// from 1 to 24. Setting a button width of 20 and then turning horizontal doubles the total width
// to 40.
TEST_F(GwSpinEdit, ButtonsSitAtTheRightEdge) {
    E->SetCtl3D(false);
    E->SetBounds(10, 10, 80, 25);
    EXPECT_EQ(E->SpinButtons()->BoundsRect(), TRect(80 - 17 - 1, 1, 80 - 1, 1 + 23));
    E->SetButtonWidth(20);
    EXPECT_EQ(E->SpinButtons()->Width(), 20);
    E->SetOrientation(orHorizontal);
    EXPECT_EQ(E->SpinButtons()->Width(), 40);
}

} // namespace
