// The focused edit's system caret under a user's keys: GetCaretPos names the end of the selection
// the keys moved, at a point where a click puts the caret on the same character.
#include <gtest/gtest.h>

#include <string>

#include "forms.h"
#include "inputkit.h"
#include "stdctrls.h"
#include "winapi.h"

namespace {

using namespace inputkit;

// One key sequence for an edit or a memo: SelStart and SelLength are what Select must leave, and
// Caret is the SelStart a click at the reported caret point must give.
struct EditCaretCase {
    const char* Name;
    bool Memo;
    void (*Select)(TCustomEdit*);
    int SelStart, SelLength;
    int Caret;
};

void PrintTo(const EditCaretCase& c, std::ostream* os) { *os << c.Name; }

// "abcdef" typed in: the caret ends after "f".
void ShiftLeftTwice(TCustomEdit* E) {
    // From the end after typing (6), two Shift+Left select "ef": SelStart 4, length 2, and the
    // moved end is at 4.
    Press(E, Key::Left, Shift);
    Press(E, Key::Left, Shift);
}
void ShiftRightTwice(TCustomEdit* E) {
    // Home then Right puts the caret at 1; two Shift+Right then select "bc": SelStart 1, length 2,
    // and the moved end is at 3.
    Press(E, Key::Home);
    Press(E, Key::Right);
    Press(E, Key::Right, Shift);
    Press(E, Key::Right, Shift);
}

const EditCaretCase kEditCaretCases[] = {
    {"EditBackward", false, ShiftLeftTwice, 4, 2, 4},
    {"EditForward", false, ShiftRightTwice, 1, 2, 3},
    {"MemoBackward", true, ShiftLeftTwice, 4, 2, 4},
    {"MemoForward", true, ShiftRightTwice, 1, 2, 3},
};

class EditCaret : public ::testing::TestWithParam<EditCaretCase> {
protected:
    void SetUp() override {
        Application->Initialize();
        Form = new TForm(nullptr);
        Form->SetBounds(0, 0, 300, 200);
        Form->Show();
        // The form's show is processed first, so the edit added in each test can take the focus.
        ProcessEvents();
    }
    void TearDown() override {
        delete Form;
        Application->ProcessMessages();
    }
    TForm* Form = nullptr;
};

TEST_P(EditCaret, IsTheMovedEndOfTheSelection) {
    const EditCaretCase& c = GetParam();
    // The cast gives both branches of the conditional one type.
    TCustomEdit* ed = c.Memo ? static_cast<TCustomEdit*>(new TMemo(Form)) : new TEdit(Form);
    ed->SetParent(Form);
    ed->SetBounds(10, 10, 150, c.Memo ? 80 : 21);
    ed->SetFocus();
    ProcessEvents();
    Type(ed, "abcdef");
    c.Select(ed);
    EXPECT_EQ(ed->SelStart(), c.SelStart);
    EXPECT_EQ(ed->SelLength(), c.SelLength);
    TPoint caret;
    ASSERT_TRUE(GetCaretPos(&caret));
    // The click lands just inside the reported caret point, and the test holds only if that point
    // maps back to the moved end. The click then leaves an empty selection there and the text
    // unchanged.
    Click(ed, caret.x + 1, caret.y + 2);
    EXPECT_EQ(ed->SelStart(), c.Caret);
    EXPECT_EQ(ed->SelLength(), 0);
    EXPECT_EQ(ed->Text(), "abcdef");
}

INSTANTIATE_TEST_SUITE_P(Keys, EditCaret, ::testing::ValuesIn(kEditCaretCases),
                         [](const ::testing::TestParamInfo<EditCaretCase>& i) {
                             return std::string(i.param.Name);
                         });

} // namespace
