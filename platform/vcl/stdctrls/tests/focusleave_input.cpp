// Where the keys go when what holds them goes away under the user: a box of a panel, focused by a
// click, freed with its panel by the panel's exit event when the user clicks elsewhere; a modal form
// the user closes, after which the keys go back to the window that had them.
#include <gtest/gtest.h>

#include <functional>

#include "extctrls.h"
#include "forms.h"
#include "grids.h"
#include "inputkit.h"
#include "stdctrls.h"
#include "winapi.h"

namespace {

using namespace inputkit;

class FocusLeave : public ::testing::Test {
protected:
    void SetUp() override {
        Application->Initialize();
        Form = new TForm(nullptr);
        Form->SetBounds(100, 100, 300, 200);
        Other = new TEdit(Form);
        Other->SetParent(Form);
        Other->SetBounds(10, 100, 120, 21);
        Form->Show();
        ProcessEvents();
    }
    void TearDown() override {
        delete Form;
        ProcessEvents();
    }
    TForm* Form = nullptr;
    TEdit* Other = nullptr;
};

// The panel goes from its parent inside its own exit, as an in-place editor's host lets it go, when
// the user clicks a grid (which takes the focus as the button goes down): the box with the focus
// gives it up without running the panel's exit a second time.
TEST_F(FocusLeave, APanelReleasedInItsExitWhileItsBoxHasTheFocusExitsOnce) {
    auto* grid = new TStringGrid(Form);
    grid->SetParent(Form);
    grid->SetBounds(150, 10, 130, 80);
    auto* panel = new TPanel(Form);
    panel->SetParent(Form);
    panel->SetBounds(10, 10, 100, 20);
    TCheckBox* boxes[2];
    for (int k = 0; k < 2; ++k) {
        boxes[k] = new TCheckBox(panel);
        boxes[k]->SetParent(panel);
        boxes[k]->SetBounds(16 * k, 1, 16, 16);
    }
    int exits = 0;
    panel->OnExit = [&](TObject*) {
        ++exits;
        panel->SetParent(nullptr);
    };
    Click(boxes[0], 8, 8);
    ASSERT_TRUE(boxes[0]->Checked());
    ASSERT_TRUE(boxes[0]->Focused());
    Click(grid, 40, 40);
    ProcessEvents();
    EXPECT_EQ(exits, 1);
    EXPECT_TRUE(grid->Focused());
    EXPECT_TRUE(boxes[0]->Checked());
    delete panel;
}

// A form that closes itself once it has shown.
class TClosingForm : public TForm {
public:
    static constexpr UINT kClose = WM_USER + 1;
    using TForm::TForm;
    void Dispatch(TMessage& Message) override {
        if (Message.Msg == kClose)
            SetModalResult(mrOk);
        else
            TForm::Dispatch(Message);
    }
};

TEST_F(FocusLeave, KeysGoBackToTheWindowThatHadThemWhenAModalFormCloses) {
    Click(Other, 5, 5);
    ASSERT_TRUE(Other->Focused());
    TClosingForm modal(nullptr);
    modal.SetBounds(150, 150, 200, 100);
    auto* field = new TEdit(&modal);
    field->SetParent(&modal);
    field->SetBounds(10, 10, 100, 21);
    modal.HandleNeeded();
    PostMessage(modal.Handle(), TClosingForm::kClose, 0, 0);
    EXPECT_EQ(modal.ShowModal(), mrOk);
    ProcessEvents();
    TypeToFocus("5");
    EXPECT_EQ(Other->Text(), "5");
    EXPECT_EQ(field->Text(), "");
}

} // namespace
