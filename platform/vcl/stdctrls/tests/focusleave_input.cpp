// Where the keys go when what holds them goes away under the user: a box of a panel, focused by a
// click, freed with its panel by the panel's exit event when the user clicks elsewhere; a modal form
// the user closes, or that is freed while it is up, after which the keys go back to the window that
// had them.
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

struct ModalEnd {
    const char* Name;
    UINT Message;
    TModalResult Result;
};

void PrintTo(const ModalEnd& c, std::ostream* os) { *os << c.Name; }

class ModalGoes : public FocusLeave, public ::testing::WithParamInterface<ModalEnd> {};

// However the modal form goes, closed or freed while it is up, the keys go back to the window that
// had them.
TEST_P(ModalGoes, KeysGoBackToTheWindowThatHadThem) {
    Click(Other, 5, 5);
    ASSERT_TRUE(Other->Focused());
    auto* modal = new TClosingForm(nullptr);
    modal->SetBounds(150, 150, 200, 100);
    auto* field = new TEdit(modal);
    field->SetParent(modal);
    field->SetBounds(10, 10, 100, 21);
    TControlGuard alive(field);
    modal->HandleNeeded();
    PostMessage(modal->Handle(), GetParam().Message, 0, 0);
    EXPECT_EQ(modal->ShowModal(), GetParam().Result);
    ProcessEvents();
    TypeToFocus("5");
    EXPECT_EQ(Other->Text(), "5");
    if (alive.Alive()) {
        EXPECT_EQ(field->Text(), "");
        delete modal;
    }
}

INSTANTIATE_TEST_SUITE_P(Ends, ModalGoes,
                         ::testing::Values(ModalEnd{"Closed", TClosingForm::kClose, mrOk},
                                           // What Release posts: the form goes once its loop turns.
                                           ModalEnd{"FreedWhileUp", CM_RELEASE, mrCancel}),
                         [](const auto& info) { return std::string(info.param.Name); });

} // namespace
