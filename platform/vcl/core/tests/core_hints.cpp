// What an OnShowHint or CM_HINTSHOW handler throws when the hint's pause ends (a tick of Qt's loop,
// outside any message) is shown once through the dialog service, and the next hint still shows.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QEnterEvent>
#include <QTimer>

#include <functional>
#include <string>
#include <vector>

#include "core_support.h"
#include "dialogs.h"
#include "forms.h"
#include "handle.h"
#include "inputkit.h"
#include "messages.h"

namespace {

struct THintThrowCase {
    const char* Name;
    bool FromMessage; // the control's CM_HINTSHOW throws, else the application's OnShowHint
};
void PrintTo(const THintThrowCase& c, std::ostream* os) { *os << c.Name; }

class HintBoundary : public ::testing::TestWithParam<THintThrowCase> {
protected:
    void SetUp() override {
        TApplication::QtApp();
        FOld = SetDialogService(&Dialogs);
        FPause = Application->HintPause();
        Application->SetHintPause(0);
        Form = new TForm(nullptr);
        Form->SetBounds(0, 0, 300, 200);
        Form->SetHint("Подсказка");
        Form->SetShowHint(true);
        auto old = Form->WindowProc;
        Form->WindowProc = [this, old](TMessage& m) {
            if (m.Msg == CM_HINTSHOW) {
                ++Asked;
                if (Throwing && GetParam().FromMessage)
                    throw Exception("Сбой подсказки");
            }
            old(m);
        };
        Application->OnShowHint = [this](std::string&, bool&, THintInfo&) {
            ++Shown;
            if (Throwing && !GetParam().FromMessage)
                throw Exception("Сбой подсказки");
        };
        Form->Show();
    }
    void TearDown() override {
        Application->OnShowHint = nullptr;
        Application->HideHint();
        delete Form;
        Application->ProcessMessages();
        Application->SetHintPause(FPause);
        SetDialogService(FOld);
    }

    TFakeDialogs Dialogs;
    // The texts of the message boxes shown, oldest first.
    std::vector<std::string> Boxes() const {
        std::vector<std::string> texts;
        for (const TFakeDialogs::Call& c : Dialogs.Calls)
            if (c.Kind == "box")
                texts.push_back(c.Text);
        return texts;
    }
    TForm* Form = nullptr;
    bool Throwing = true;
    int Shown = 0; // OnShowHint calls
    int Asked = 0; // CM_HINTSHOW messages

private:
    TDialogService* FOld = nullptr;
    int FPause = 0;
};

TEST_P(HintBoundary, AThrowingHintHandlerIsShownOnceAndTheNextHintShows) {
    inputkit::MouseMove(Form, 40, 40);
    inputkit::ProcessEvents();
    ASSERT_EQ(Shown, 1) << "the pause ended";
    EXPECT_EQ(Asked, GetParam().FromMessage ? 1 : 0);
    EXPECT_EQ(Boxes(), std::vector<std::string>{"Сбой подсказки."});
    // The program goes on: the hint asked for again comes through both handlers.
    Throwing = false;
    Application->CancelHint();
    inputkit::ProcessEvents();
    EXPECT_EQ(Shown, 2);
    EXPECT_EQ(Asked, GetParam().FromMessage ? 2 : 1);
    EXPECT_EQ(Boxes().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Handlers, HintBoundary,
                         ::testing::Values(THintThrowCase{"OnShowHint", false},
                                           THintThrowCase{"HintShowMessage", true}),
                         [](const auto& info) { return std::string(info.param.Name); });

// A hint window over a control, as a list shows the whole text of an item it cuts over the item:
// the window system gives the mouse to the hint, which lies on top, and tells the control's window
// the mouse left it.
class HintOverControl : public ::testing::Test {
protected:
    void SetUp() override {
        TApplication::QtApp();
        Form = new TForm(nullptr);
        Form->SetBounds(100, 100, 300, 200);
        Probe = new TProbe(Form);
        Probe->SetParent(Form);
        Probe->SetBounds(10, 10, 200, 100);
        Probe->OnMessage = [this](TMessage& m) {
            if (m.Msg == WM_LBUTTONDOWN)
                Downs.push_back(TPoint(GET_X_LPARAM(m.LParam), GET_Y_LPARAM(m.LParam)));
            if (m.Msg == CM_MOUSELEAVE)
                ++Leaves;
        };
        Form->Show();
        inputkit::MouseMove(Probe, 40, 35);
        QCursor::setPos(
            QPoint(Probe->ClientToScreen(TPoint(40, 35)).x, Probe->ClientToScreen(TPoint(40, 35)).y));
        Hint = new THintWindow(Form);
        const TPoint at = Probe->ClientToScreen(TPoint(20, 30));
        Hint->ActivateHint(TRect(at.x, at.y, at.x + 120, at.y + 16), "Весь текст строки");
        inputkit::ProcessEvents();
    }
    void TearDown() override {
        delete Form;
        QCursor::setPos(FCursor);
    }

    TForm* Form = nullptr;
    TProbe* Probe = nullptr;
    THintWindow* Hint = nullptr;
    std::vector<TPoint> Downs; // WM_LBUTTONDOWN points the probe got
    int Leaves = 0;            // CM_MOUSELEAVE messages the probe got

private:
    QPoint FCursor = QCursor::pos();
};

TEST_F(HintOverControl, APressOnTheHintGoesToTheControlBeneath) {
    ASSERT_TRUE(HandleWidget(Hint)->isVisible());
    inputkit::Click(Hint, 20, 5);
    const TPoint expected = Probe->ScreenToClient(Hint->ClientToScreen(TPoint(20, 5)));
    ASSERT_EQ(Downs.size(), 1u) << "the press on the hint reached nothing";
    EXPECT_EQ(Downs[0].x, expected.x);
    EXPECT_EQ(Downs[0].y, expected.y);
}

TEST_F(HintOverControl, TheControlKeepsTheMouseWhenTheHintShowsUnderThePointer) {
    ASSERT_EQ(MouseControl(), Probe);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(ClientWidget(Probe), &leave);
    QApplication::sendEvent(HandleWidget(Form), &leave);
    const QPoint at = QCursor::pos();
    QEnterEvent enter(QPointF(HandleWidget(Hint)->mapFromGlobal(at)),
                      QPointF(HandleWidget(Hint)->mapFromGlobal(at)), QPointF(at));
    QApplication::sendEvent(HandleWidget(Hint), &enter);
    EXPECT_EQ(MouseControl(), Probe);
    EXPECT_EQ(Leaves, 0);
    // The mouse really leaving: the control hears it.
    inputkit::MouseMove(Form, 250, 150);
    EXPECT_EQ(Leaves, 1);
}

// A modal form shown, and a hint over a spot of the screen (one that showed before, or a cut item's
// of the modal form): a press on the hint reaches the window shown there over the others, and
// nothing of a window a modal one blocks, whichever form holds the activation.
struct TModalHintCase {
    const char* Name;
    TRect DialogBounds; // the modal form's, on the screen; the hint lies at 180..300, 140..156
    bool Box;           // the modal form shows a modal box of its own, away from the hint
    int MainDowns, DialogDowns;
};
void PrintTo(const TModalHintCase& c, std::ostream* os) { *os << c.Name; }

class HintOverModalForm : public ::testing::TestWithParam<TModalHintCase> {
protected:
    void SetUp() override {
        TApplication::QtApp();
        Main = MakeForm(TRect(100, 100, 400, 300), MainDowns);
        Main->Show();
        Dialog = MakeForm(GetParam().DialogBounds, DialogDowns);
        Box = MakeForm(TRect(600, 500, 700, 560), BoxDowns);
        inputkit::ProcessEvents();
    }
    void TearDown() override {
        delete Box;
        delete Dialog;
        delete Main;
    }
    // A form whose client area a probe fills, counting the presses it gets.
    TForm* MakeForm(const TRect& bounds, int& downs) {
        auto* form = new TForm(nullptr);
        form->SetBoundsRect(bounds);
        auto* probe = new TProbe(form);
        probe->SetParent(form);
        probe->SetAlign(alClient);
        probe->OnMessage = [&downs](TMessage& m) {
            if (m.Msg == WM_LBUTTONDOWN)
                ++downs;
        };
        return form;
    }
    // Runs then in form's modal loop, which it ends.
    static int ShowModalRunning(TForm* form, std::function<void()> then) {
        form->OnShow = [form, then](TObject*) {
            QTimer::singleShot(0, [form, then] {
                then();
                form->SetModalResult(mrOk);
            });
        };
        return form->ShowModal();
    }

    TForm* Main = nullptr;
    TForm* Dialog = nullptr;
    TForm* Box = nullptr;
    int MainDowns = 0, DialogDowns = 0, BoxDowns = 0;
};

TEST_P(HintOverModalForm, APressOnTheHintReachesTheWindowShownBeneath) {
    const TModalHintCase& c = GetParam();
    bool clicked = false;
    auto press = [&] {
        auto* hint = new THintWindow(Main);
        hint->ActivateHint(TRect(180, 140, 300, 156), "Весь текст строки");
        inputkit::ProcessEvents();
        inputkit::Click(hint, 20, 8);
        clicked = true;
    };
    EXPECT_EQ(ShowModalRunning(Dialog, [&] { c.Box ? (void)ShowModalRunning(Box, press) : press(); }), mrOk);
    ASSERT_TRUE(clicked);
    EXPECT_EQ(MainDowns, c.MainDowns) << "presses the main form's control got";
    EXPECT_EQ(DialogDowns, c.DialogDowns) << "presses the modal form's control got";
    EXPECT_EQ(BoxDowns, 0) << "presses the box's control got";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HintOverModalForm,
    ::testing::Values(TModalHintCase{"OverTheModalForm", TRect(150, 120, 350, 220), false, 0, 1},
                      TModalHintCase{"OverTheFormTheModalOneBlocks", TRect(500, 400, 700, 500), false, 0, 0},
                      TModalHintCase{"OverTheModalFormUnderItsBox", TRect(150, 120, 350, 220), true, 0, 0}),
    [](const auto& info) { return std::string(info.param.Name); });

} // namespace
