// The numeric, expand, memo, rich and hot-key edits on a shown form, driven through messages.
#include <gtest/gtest.h>

#include <memory>

#include "Gwedit.h"
#include "Gwmemo.h"
#include "forms.h"
#include "gw_support.h"
#include "inputkit.h"
#include "sysinfo.h"

namespace {

// A form with the control under test and a second edit to take the focus away.
template <class T> struct OnForm {
    // The control starts at the given size, 120 by 21 for single-line edits. The other edit takes
    // the focus, so the tested control's enter and exit run when a test moves the focus.
    explicit OnForm(int W = 120, int H = 21) {
        TApplication::QtApp();
        Form = new TForm(nullptr);
        Form->SetBounds(0, 0, 400, 300);
        Other = new TGwEdit(Form);
        Other->SetParent(Form);
        Other->SetBounds(10, 250, 100, 21);
        Control = new T(Form);
        Control->SetParent(Form);
        Control->SetBounds(10, 10, W, H);
        Form->Show();
        Other->SetFocus();
        Application->ProcessMessages();
    }
    ~OnForm() {
        // Deleting the form frees both edits. Processing messages afterwards lets what the
        // deletion posted run before the next test.
        delete Form;
        Application->ProcessMessages();
    }
    TForm* Form;
    TGwEdit* Other;
    T* Control;
};

// ---- numeric edit

struct ExitCase {
    // One typed text, the range settings in force and the handler's answer, followed by the text,
    // focus and notice count expected after leaving.
    const char* Name;
    double Min, Max;
    bool CheckRange, KeepInvalid;
    const char* Typed;
    const char* Shown; // the text after leaving
    bool StaysFocused;
    int Notices; // range errors reported
};

void PrintTo(const ExitCase& c, std::ostream* os) { *os << c.Name; }

class NumericExit : public ::testing::TestWithParam<ExitCase> {};

TEST_P(NumericExit, LeavingReadsChecksAndFormats) {
    const ExitCase& c = GetParam();
    // The cases are written with the US thousands separator.
    struct UsThousands {
        // Restores the global separator when the test ends, so its comma does not leak into later
        // tests.
        char Kept = ThousandSeparator;
        UsThousands() { ThousandSeparator = ','; }
        ~UsThousands() { ThousandSeparator = Kept; }
    } us;
    OnForm<TGwNumericEdit> f;
    TGwNumericEdit* e = f.Control;
    // Max is set before Min, so Min never lands above the current Max, which would raise Max.
    e->SetMax(c.Max);
    e->SetMin(c.Min);
    e->CheckRange = c.CheckRange;
    int notices = 0;
    // The handler sees the number as read from the text and the bound it would be clamped to.
    // Setting AutoCorrect to false keeps the entry and the focus.
    e->OnRangeError = [&](TObject*, double Entered, double Adjusted, bool& AutoCorrect) {
        ++notices;
        EXPECT_EQ(Entered, GwEvaluateNumberText(c.Typed));
        EXPECT_TRUE(Adjusted == c.Min || Adjusted == c.Max);
        AutoCorrect = !c.KeepInvalid;
    };
    e->SetFocus();
    // Leaving the edit is what reads, checks and formats this text.
    e->SetText(c.Typed);
    if (c.StaysFocused)
        EXPECT_THROW(f.Other->SetFocus(), EAbort) << "the focus change is called off";
    else
        f.Other->SetFocus();
    EXPECT_EQ(e->Text(), c.Shown);
    EXPECT_EQ(e->Focused(), c.StaysFocused);
    EXPECT_EQ(notices, c.Notices);
}

// Min equal to Max means no range unless CheckRange is on, which then forces the one value, 0.
// With the US separator, 1234 shows as 1,234. Text that reads as no number becomes 0 without a
// notice.
INSTANTIATE_TEST_SUITE_P(
    Gw, NumericExit,
    ::testing::Values(ExitCase{"InRange", 1, 10, false, false, "5", "5", false, 0},
                      ExitCase{"BelowMinTakesMin", 1, 10, false, false, "-3", "1", false, 1},
                      ExitCase{"AboveMaxTakesMax", 1, 10, false, false, "12", "10", false, 1},
                      ExitCase{"HandlerKeepsTheEntry", 1, 10, false, true, "12", "12", true, 1},
                      ExitCase{"NoRangeWhenMinIsMax", 0, 0, false, false, "1234", "1,234", false, 0},
                      ExitCase{"CheckRangeForcesTheOneValue", 0, 0, true, false, "77", "0", false, 1},
                      ExitCase{"AccountingNegative", 0, 0, false, false, "(1,234)", "(1,234)", false, 0},
                      ExitCase{"Unreadable", 0, 0, false, false, "abc", "0", false, 0}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(GwNumericEdit, EmptyTextReadsAsMinOrBlank) {
    OnForm<TGwNumericEdit> f;
    TGwNumericEdit* e = f.Control;
    EXPECT_EQ(e->Text(), "0") << "a new edit shows the formatted 0";
    e->SetMax(10);
    e->SetMin(5);
    // Reading the empty edit through Value writes Min, here 5, back into it.
    e->SetText("");
    EXPECT_EQ(e->Value(), 5);
    EXPECT_EQ(e->Text(), "5") << "reading an empty edit writes Min into it";
    // With AllowBlank, an empty edit reads as BlankValue and stays empty when left.
    e->AllowBlank = true;
    e->BlankValue = -1;
    e->SetText("");
    EXPECT_EQ(e->Value(), -1);
    e->SetFocus();
    f.Other->SetFocus();
    EXPECT_EQ(e->Text(), "") << "a blank edit stays blank when left";
    e->SetMin(20);
    EXPECT_EQ(e->Max(), 20) << "Min above Max raises Max";
}

TEST(GwNumericEdit, IntValueRoundsHalvesToEven) {
    OnForm<TGwNumericEdit> f;
    f.Control->SetIntegersOnly(false);
    f.Control->SetDisplayFormat("0.0");
    // Halves go to the even integer: 2.5 to 2, 3.5 to 4 and -2.5 to -2. 2.6 rounds up to 3.
    for (auto [v, i] : {std::pair{2.5, 2}, {3.5, 4}, {-2.5, -2}, {2.6, 3}}) {
        f.Control->SetValue(v);
        EXPECT_EQ(f.Control->IntValue(), i) << v;
    }
    f.Control->SetValue(2.5);
    // Switching integers on rounds 2.5 to 2 the same way, still shown with the 0.0 format.
    f.Control->SetIntegersOnly(true);
    EXPECT_EQ(f.Control->Text(), "2.0") << "turning integers on rounds the value";
}

TEST(GwNumericEdit, RefusedKeysBeepAndChangeNothing) {
    OnForm<TGwNumericEdit> f;
    int beeps = 0;
    SetBeepHandler([&](UINT) { ++beeps; });
    f.Control->SetFocus();
    f.Control->SetText("-12");
    // The caret stands before the minus sign, where no digit may go.
    f.Control->SetSelStart(0);
    inputkit::Type(f.Control, "5"); // nothing before the sign
    inputkit::Type(f.Control, "x");
    EXPECT_EQ(beeps, 2);
    EXPECT_EQ(f.Control->Text(), "-12");
    // At position 3, after "-12", a digit is accepted.
    f.Control->SetSelStart(3);
    inputkit::Type(f.Control, "5");
    EXPECT_EQ(beeps, 2);
    EXPECT_EQ(f.Control->Text(), "-125") << "an accepted key types";
    // Without the beep, the key is still refused.
    f.Control->BeepOnInvalidKey = false;
    inputkit::Type(f.Control, "x");
    EXPECT_EQ(beeps, 2);
    SetBeepHandler(nullptr);
    EXPECT_EQ(f.Control->Text(), "-125");
}

// ---- expand edit

TEST(GwExpandEdit, RightClicksWidenAndRestore) {
    OnForm<TGwExpandEdit> f(60);
    TGwExpandEdit* e = f.Control;
    e->SetExpandOn(etMouseButton2Click);
    // The right-button release also opens the edit's context menu. Answering it with no choice
    // closes it, so Click can return.
    inputkit::ChooseInNextMenu(""); // the edit menu the release opens
    inputkit::Click(e, 3, 3, inputkit::Right);
    EXPECT_EQ(e->Width(), 60) << "ExpandedWidth 0 never changes the width";
    e->SetExpandedWidth(200);
    inputkit::ChooseInNextMenu(""); // the edit menu the release opens
    inputkit::Click(e, 3, 3, inputkit::Right);
    EXPECT_EQ(e->Width(), 200);
    EXPECT_TRUE(e->Focused());
    inputkit::ChooseInNextMenu(""); // the edit menu the release opens
    inputkit::Click(e, 3, 3, inputkit::Right);
    EXPECT_EQ(e->Width(), 60);
    // In focus mode, entering widens the edit and leaving restores its width.
    e->SetExpandOn(etFocus);
    e->SetFocus();
    f.Other->SetFocus();
    e->SetFocus();
    EXPECT_EQ(e->Width(), 200) << "focus widens";
    f.Other->SetFocus();
    EXPECT_EQ(e->Width(), 60) << "leaving restores";
}

// ---- memo and rich edit

template <class T> void FillLines(T* Edit, int N) {
    for (int i = 1; i <= N; ++i)
        Edit->Lines()->Add("line " + std::to_string(i));
}

TEST(GwMemo, LineAndColumnMoveTheCaretAndReport) {
    OnForm<TGwMemo> f(200, 60);
    TGwMemo* m = f.Control;
    m->Lines()->Add("abc");
    m->Lines()->Add("de");
    int line = 0, column = 0;
    m->OnLineColChange = [&](TObject*, int L, int C) {
        line = L;
        column = C;
    };
    m->JumpTo(2, 3);
    EXPECT_EQ(line, 2);
    EXPECT_EQ(column, 3);
    EXPECT_EQ(m->SelStart(), 7) << "after \"abc\" CR LF and \"de\"";
    m->SetColumn(4);
    EXPECT_EQ(m->Column(), 3) << "a column beyond the line's end plus one leaves the caret";
    m->SetLine(1);
    EXPECT_EQ(m->Line(), 1);
    EXPECT_EQ(m->Column(), 1);
}

// With a selection, Line and Column name the caret: the end the user's Shift+arrows or drag
// moved, which is the system caret of the focused edit.
struct CaretCase {
    // Caret is the character the system caret stands on. SelStart and SelLength give the
    // selection's lower end and its length.
    const char* Name;
    void (*Select)(TCustomMemo*);
    int Line, Column;
    int Caret; // the caret's character
    int SelStart, SelLength;
};

// "abc", "defgh", "ij" typed in: the caret ends after "ij" (character 14).
void ShiftRightOnToLine2(TCustomMemo* E) {
    inputkit::Press(E, inputkit::Key::Home, inputkit::Ctrl);
    inputkit::Press(E, inputkit::Key::Right);
    inputkit::Press(E, inputkit::Key::End, inputkit::Shift);
    inputkit::Press(E, inputkit::Key::Right, inputkit::Shift);
    inputkit::Press(E, inputkit::Key::Right, inputkit::Shift);
}
void ShiftLeftBackToLine2(TCustomMemo* E) {
    inputkit::Press(E, inputkit::Key::Home, inputkit::Shift);
    inputkit::Press(E, inputkit::Key::Left, inputkit::Shift);
    inputkit::Press(E, inputkit::Key::Left, inputkit::Shift);
}
TPoint CharPoint(TCustomMemo* E, int Char) {
    const LRESULT r = E->Perform(EM_POSFROMCHAR, WPARAM(Char), 0);
    // EM_POSFROMCHAR packs the character's top-left corner as signed words. One pixel right and
    // two down lands inside the character.
    return TPoint(short(LOWORD(DWORD(r))) + 1, short(HIWORD(DWORD(r))) + 2);
}
void DragDown(TCustomMemo* E) {
    const TPoint from = CharPoint(E, 1), to = CharPoint(E, 13);
    inputkit::Drag(E, from.x, from.y, to.x, to.y);
}
void DragUp(TCustomMemo* E) {
    const TPoint from = CharPoint(E, 13), to = CharPoint(E, 1);
    inputkit::Drag(E, from.x, from.y, to.x, to.y);
}

void PrintTo(const CaretCase& c, std::ostream* os) { *os << c.Name; }

class SelectionCaret : public ::testing::TestWithParam<CaretCase> {
protected:
    template <class T> void Check() {
        const CaretCase& c = GetParam();
        OnForm<T> f(200, 80);
        T* e = f.Control;
        e->SetFocus();
        // The lines are typed through keys, so the caret ends after "ij" just as a user would
        // leave it.
        for (const char* line : {"abc", "defgh"}) {
            inputkit::Type(e, line);
            inputkit::Press(e, inputkit::Key::Return);
        }
        inputkit::Type(e, "ij");
        ASSERT_EQ(e->Lines()->Count(), 3);
        c.Select(e);
        // Lets the posted input and the selection's notices arrive before the checks.
        Application->ProcessMessages();
        EXPECT_EQ(e->SelStart(), c.SelStart);
        EXPECT_EQ(e->SelLength(), c.SelLength);
        EXPECT_EQ(e->Line(), c.Line);
        EXPECT_EQ(e->Column(), c.Column);
        TPoint caret;
        // The system caret must stand on the expected character, checked both by screen position
        // and by mapping it back through EM_CHARFROMPOS.
        ASSERT_TRUE(GetCaretPos(&caret));
        const LRESULT at = e->Perform(EM_POSFROMCHAR, WPARAM(c.Caret), 0);
        EXPECT_EQ(caret.x, short(LOWORD(DWORD(at))));
        EXPECT_EQ(caret.y, short(HIWORD(DWORD(at))));
        EXPECT_EQ(LOWORD(DWORD(e->Perform(EM_CHARFROMPOS, 0, PointToLParam(caret)))), c.Caret);
        EXPECT_EQ(e->Text(), "abc\r\ndefgh\r\nij") << "selecting changes no text";
    }
};

TEST_P(SelectionCaret, Memo) { Check<TGwMemo>(); }
TEST_P(SelectionCaret, RichEdit) { Check<TGwRichEdit>(); }

INSTANTIATE_TEST_SUITE_P(
    Gw, SelectionCaret,
    ::testing::Values(CaretCase{"ShiftRightEndsAtTheCaret", ShiftRightOnToLine2, 2, 2, 6, 1, 5},
                      CaretCase{"ShiftLeftStartsAtTheCaret", ShiftLeftBackToLine2, 2, 5, 9, 9, 5},
                      CaretCase{"DragDownEndsAtTheCaret", DragDown, 3, 2, 13, 1, 12},
                      CaretCase{"DragUpStartsAtTheCaret", DragUp, 1, 2, 1, 1, 12}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(GwMemo, SetLineBringsTheLineToTheTop) {
    OnForm<TGwMemo> f(200, 60);
    FillLines(f.Control, 50);
    const struct {
        const char* Name;
        int Line;
    } cases[] = {{"a middle line", 20}, {"the last line", 50}, {"the first line", 1}};
    for (const auto& c : cases) {
        // Each line ends as the first visible one, at index Line minus 1, and this includes the
        // last of the 50.
        f.Control->SetLine(c.Line);
        EXPECT_EQ(f.Control->Perform(EM_GETFIRSTVISIBLELINE, 0, 0), c.Line - 1) << c.Name;
        EXPECT_EQ(f.Control->Line(), c.Line) << c.Name;
    }
    // A wheel notch down scrolls the system's three lines.
    inputkit::Wheel(f.Control, 20, 20, -1);
    EXPECT_EQ(f.Control->Perform(EM_GETFIRSTVISIBLELINE, 0, 0), 3);
}

// The rich edit reports every move of its caret, the program's and a press's too; the memo only
// after the user's keys, clicks and text changes.
template <class T> std::vector<std::string> LineColReports(void (*Act)(T*)) {
    // Each call builds its own form, so the reports cover only Act's caret moves made after the
    // handler is attached.
    OnForm<T> f(200, 60);
    FillLines(f.Control, 5);
    f.Control->SetFocus();
    // The caret goes to 0 before the handler is attached, so that move is not collected.
    f.Control->SetSelStart(0);
    std::vector<std::string> reports;
    f.Control->OnLineColChange = [&](TObject*, int L, int C) {
        reports.push_back(std::to_string(L) + ":" + std::to_string(C));
    };
    Act(f.Control);
    return reports;
}

template <class T> void CaretFromCode(T* E) { E->SetSelStart(9); }
template <class T> void CaretFromCodeTwice(T* E) {
    E->SetSelStart(9);
    E->SetSelStart(17);
}
// The press only: the release reports in both.
template <class T> void PressNotReleased(T* E) {
    const LRESULT r = E->Perform(EM_POSFROMCHAR, WPARAM(E->Perform(EM_LINEINDEX, 1, 0)), 0);
    ASSERT_NE(r, -1);
    inputkit::MouseDown(E, short(LOWORD(DWORD(r))) + 1, short(HIWORD(DWORD(r))) + 2);
}

TEST(GwRichEdit, ACaretMoveReportsLineAndColumn) {
    const struct {
        const char* Name;
        void (*Rich)(TGwRichEdit*);
        void (*Memo)(TGwMemo*);
        std::vector<std::string> RichReports;
    } cases[] = {{"caret set from code", CaretFromCode, CaretFromCode, {"2:2"}},
                 {"caret set from code twice", CaretFromCodeTwice, CaretFromCodeTwice, {"2:2", "3:2"}},
                 {"press held on line 2", PressNotReleased, PressNotReleased, {"2:1"}}};
    for (const auto& c : cases) {
        // The memo reports none of these, since no key, click or text change ran.
        EXPECT_EQ(LineColReports(c.Rich), c.RichReports) << c.Name;
        EXPECT_EQ(LineColReports(c.Memo), std::vector<std::string>()) << c.Name;
    }
}

TEST(GwMemo, EnterMovesOnWithTabOnEnter) {
    OnForm<TGwMemo> f(200, 60);
    f.Control->TabOnEnter = true;
    f.Control->SetFocus();
    // Enter posts a Tab, so processing messages lets the focus move to the other edit, and no line
    // is added.
    inputkit::Press(f.Control, inputkit::Key::Return);
    Application->ProcessMessages();
    EXPECT_TRUE(f.Other->Focused());
    EXPECT_EQ(f.Control->Lines()->Count(), 0);
}

TEST(GwRichEdit, DisabledKeepsTheDisabledStyleAndTakesDisabledColor) {
    OnForm<TGwRichEdit> f(200, 60);
    TGwRichEdit* r = f.Control;
    // clInfoBk is the normal colour and clGray the disabled one, so each state's colour can be
    // told apart.
    r->SetColor(clInfoBk);
    r->SetDisabledColor(clGray);
    r->SetFocus();
    // Disabling while focused moves the focus away, sets WS_DISABLED and takes the disabled
    // colour. Enabling clears the style and restores clInfoBk.
    r->SetEnabled(false);
    EXPECT_TRUE(GetWindowLong(r->Handle(), GWL_STYLE) & WS_DISABLED);
    EXPECT_EQ(r->Color(), clGray);
    EXPECT_NE(f.Form->ActiveControl(), r) << "the form takes the focus away";
    r->SetEnabled(true);
    EXPECT_FALSE(GetWindowLong(r->Handle(), GWL_STYLE) & WS_DISABLED);
    EXPECT_EQ(r->Color(), clInfoBk);
}

TEST(GwRichEdit, ReadOnlyLogColourAndRichText) {
    OnForm<TGwRichEdit> f(200, 60);
    TGwRichEdit* r = f.Control;
    // The read-only colour applies as soon as ReadOnly turns on.
    r->SetReadOnlyColor(clInfoBk);
    r->SetReadOnly(true);
    EXPECT_EQ(r->Color(), clInfoBk);
    r->Lines()->Add("\xCF\xEE\xF0\xF2 COM1"); // "Порт COM1"
    // Each of the four high bytes appears as a lowercase RTF hex escape ahead of the plain ASCII.
    EXPECT_NE(r->RtfData().find("\\'cf\\'ee\\'f0\\'f2 COM1"), std::string::npos);
}

// ---- hot-key edit

TEST(GwHotKeyEdit, DisabledAndFocusedColours) {
    OnForm<TGwHotKeyEdit> f;
    TGwHotKeyEdit* h = f.Control;
    // A disabled hot-key edit shows clBtnFace. When focused it shows the focus colour, and once
    // left again it shows its own colour.
    h->SetColor(clWhite);
    h->SetFocusColor(clYellow);
    h->SetEnabled(false);
    EXPECT_EQ(h->Color(), clBtnFace);
    h->SetEnabled(true);
    h->SetFocus();
    EXPECT_EQ(h->Color(), clYellow);
    f.Other->SetFocus();
    EXPECT_EQ(h->Color(), clWhite);
}

} // namespace
