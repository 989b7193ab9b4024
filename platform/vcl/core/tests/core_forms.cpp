// Forms, menus, dialogs, clipboard and timers of the GUI core, with the dialog service faked.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QClipboard>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

#include <cstdlib>

#include "clipbrd.h"
#include "sysinfo.h"
#include "cp1251.h"
#include "core_support.h"
#include "programpath.h"
#include "menus.h"
#include "timers.h"
#include "handle.h"
#include "core_qt.h"

namespace {

class CoreForms : public ::testing::Test {
protected:
    void SetUp() override { TApplication::QtApp(); }
    void TearDown() override { Application->ProcessMessages(); }
};

// Drives a real modal loop: OnShow queues a zero-delay timer that sets mrOk, so the result is set
// only once ShowModal is already waiting. The expected log fixes the order show, close, hide, and
// OnClose must receive caHide as its default action.
TEST_F(CoreForms, ShowModalRunsUntilModalResultIsSet) {
    TForm form(nullptr);
    std::vector<std::string> log;
    form.OnShow = [&](TObject*) {
        log.push_back("show");
        // Deferred through the event loop, so SetModalResult runs from inside the modal loop that
        // ShowModal started.
        QTimer::singleShot(0, [&] { form.SetModalResult(mrOk); });
    };
    form.OnClose = [&](TObject*, TCloseAction& a) {
        log.push_back("close");
        EXPECT_EQ(a, caHide);
    };
    form.OnHide = [&](TObject*) { log.push_back("hide"); };
    EXPECT_EQ(form.ShowModal(), mrOk);
    EXPECT_EQ(log, (std::vector<std::string>{"show", "close", "hide"}));
    // After ShowModal returns, the form is neither visible nor still flagged as modal.
    EXPECT_FALSE(form.Visible());
    EXPECT_FALSE(form.Modal());
}

// Checks both ways a close can be refused during a modal loop: a false CanClose from OnCloseQuery,
// and caNone set in OnClose.
TEST_F(CoreForms, CloseQueryCanRefuseAModalClose) {
    TForm form(nullptr);
    int asked = 0;
    form.OnCloseQuery = [&](TObject*, bool& can) {
        ++asked;
        // On the first query asked is 1, so can is false and mrYes is queued. On the second query
        // asked is 2, so the close that mrYes triggers goes through.
        can = asked > 1;
        if (!can)
            QTimer::singleShot(0, [&] { form.SetModalResult(mrYes); });
    };
    // Close() queued from OnShow is the first close attempt, and the test expects it to reach
    // OnCloseQuery.
    form.OnShow = [&](TObject*) { QTimer::singleShot(0, [&] { form.Close(); }); };
    // Close on a modal form means Cancel; the refusal resets ModalResult and the loop goes on.
    EXPECT_EQ(form.ShowModal(), mrYes);
    // One refused query plus one accepted query gives 2.
    EXPECT_EQ(asked, 2);

    // OnClose with caNone keeps the form open.
    TForm other(nullptr);
    // Counts OnClose calls. The first call sets caNone and queues mrAbort, so the mrOk queued by
    // OnShow does not end the loop. The second close keeps its default action, which gives 2 calls
    // and mrAbort as the result.
    int closes = 0;
    other.OnClose = [&](TObject*, TCloseAction& a) {
        if (++closes == 1) {
            a = caNone;
            QTimer::singleShot(0, [&] { other.SetModalResult(mrAbort); });
        }
    };
    other.OnShow = [&](TObject*) { QTimer::singleShot(0, [&] { other.SetModalResult(mrOk); }); };
    EXPECT_EQ(other.ShowModal(), mrAbort);
    EXPECT_EQ(closes, 2);
}

// Show() has already made the form visible, so ShowModal must throw EInvalidOperation instead of
// entering a loop.
TEST_F(CoreForms, ShowModalOnAVisibleFormIsRefused) {
    TForm form(nullptr);
    form.Show();
    EXPECT_THROW(form.ShowModal(), EInvalidOperation);
}

// CreateForm is expected to fire OnCreate exactly once, to make this first created form the
// MainForm, and not to fire OnCreate again on a later Show.
TEST_F(CoreForms, OnCreateRunsOnceAfterConstruction) {
    struct TMyForm : TForm {
        explicit TMyForm(TComponent* o) : TForm(o) {
            // The handler is assigned in the derived constructor, so Created can become 1 only if
            // OnCreate fires after construction has finished.
            OnCreate = [this](TObject*) { ++Created; };
        }
        int Created = 0;
    };
    TMyForm* f = nullptr;
    // A separate TApplication instead of the global Application, so the MainForm checked below
    // belongs to this test alone.
    TApplication app(nullptr);
    // CreateForm takes f by reference; f starts as nullptr and is dereferenced afterwards, so the
    // call must fill it with the new form.
    app.CreateForm(f);
    EXPECT_EQ(f->Created, 1);
    EXPECT_EQ(app.MainForm(), f);
    f->Show();
    EXPECT_EQ(f->Created, 1);
    f->Hide();
}

TEST_F(CoreForms, PositionsFollowTheOriginal) {
    // availableGeometry is the primary screen's work area, and every expected position below is
    // measured from it.
    QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    TForm centred(nullptr);
    centred.SetBounds(5, 7, 200, 100);
    centred.SetPosition(poScreenCenter);
    centred.Show();
    // The window, frame and all, is centred.
    const QSize outer = HandleWidget(&centred)->frameGeometry().size();
    EXPECT_EQ(centred.Left(), area.x() + (area.width() - outer.width()) / 2);
    EXPECT_EQ(centred.Top(), area.y() + (area.height() - outer.height()) / 2);

    // Without SetPosition the designed bounds are kept. SetBounds takes left, top, width and
    // height, while BoundsRect reports right and bottom, so 5,7,200,100 reads back as Rect(5, 7,
    // 205, 107).
    TForm designed(nullptr);
    designed.SetBounds(5, 7, 200, 100);
    designed.Show();
    EXPECT_EQ(designed.BoundsRect(), Rect(5, 7, 205, 107));

    // Default placement cascades from the screen's corner; a place set in code before the first show
    // (geometry restored from the settings) stays.
    struct {
        bool Moved;
    } defaults[] = {{false}, {true}};
    // Two poDefault runs: one with only a size, and one with a place set in code after that size.
    for (auto& d : defaults) {
        TForm form(nullptr);
        form.SetPosition(poDefault);
        form.SetBounds(0, 0, 200, 100);
        if (d.Moved)
            form.SetBounds(229, 115, 300, 150);
        form.Show();
        if (d.Moved) {
            EXPECT_EQ(form.BoundsRect(), Rect(229, 115, 529, 265));
            continue;
        }
        // An unmoved default window lands on the diagonal from the work area's corner, at an
        // offset that is a multiple of 22, with the width it was given.
        EXPECT_EQ((form.Left() - area.x()) % 22, 0);
        EXPECT_EQ(form.Left() - area.x(), form.Top() - area.y());
        EXPECT_EQ(form.Width(), 200);
    }

    // owned belongs to centred. Centring it on its owner gives offsets of (200-100)/2 = 50 and
    // (100-50)/2 = 25 from centred's Left and Top.
    TForm owned(&centred);
    owned.SetBounds(0, 0, 100, 50);
    owned.SetPosition(poOwnerFormCenter);
    owned.Show();
    EXPECT_EQ(owned.Left(), centred.Left() + 50);
    EXPECT_EQ(owned.Top(), centred.Top() + 25);
}

// Changes made directly on the Qt widget must reach the form: a move and a resize update
// BoundsRect and fire OnResize once; activation events map to OnActivate and OnDeactivate;
// Constraints become the QWindow's minimum and maximum sizes.
TEST_F(CoreForms, TheWindowManagersMovesResizesAndActivationReachTheForm) {
    TForm form(nullptr);
    form.SetBounds(10, 10, 200, 100);
    int resized = 0;
    std::vector<std::string> log;
    form.OnResize = [&](TObject*) { ++resized; };
    form.OnActivate = [&](TObject*) { log.push_back("activate"); };
    form.OnDeactivate = [&](TObject*) { log.push_back("deactivate"); };
    form.Show();
    // Showing activates the window at once, as in Windows.
    EXPECT_TRUE(form.Active());
    EXPECT_EQ(log, std::vector<std::string>{"activate"});
    log.clear();
    QWidget* w = HandleWidget(&form);
    // After the move and the resize, BoundsRect is 40,50 to 40+260, 50+120, that is (300,170).
    // Only the resize counts, so resized is 1.
    w->move(40, 50);
    w->resize(260, 120);
    EXPECT_EQ(form.BoundsRect(), Rect(40, 50, 300, 170));
    EXPECT_EQ(resized, 1);
    // Synthetic events are sent straight to the widget with no real focus change, so the log
    // follows the order in which they are sent.
    QEvent on(QEvent::WindowActivate), off(QEvent::WindowDeactivate);
    QApplication::sendEvent(w, &off);
    QApplication::sendEvent(w, &on);
    EXPECT_EQ(log, (std::vector<std::string>{"deactivate", "activate"}));
    // The form's limits are the size hints the window manager keeps a user's drag within.
    form.Constraints() = {150, 80, 400, 0};
    // The requested width of 100 is raised to the minimum of 150. The zero fourth value turns into
    // QWIDGETSIZE_MAX, so height has no upper limit.
    form.SetBounds(40, 50, 100, 120);
    EXPECT_EQ(form.Width(), 150);
    ASSERT_NE(w->windowHandle(), nullptr);
    EXPECT_EQ(w->windowHandle()->minimumSize(), QSize(150, 80));
    EXPECT_EQ(w->windowHandle()->maximumSize(), QSize(400, QWIDGETSIZE_MAX));
}

// One row of the ShownBounds suite: a border style, plus the bounds before and after a change made
// while the form is shown.
struct BoundsCase {
    const char* Name;
    TBorderStyle Border;
    TRect From, To;
};

// gtest finds this overload, so failure messages name the case instead of dumping its bytes.
void PrintTo(const BoundsCase& c, std::ostream* os) { *os << c.Name; }

// The rows cover moving and resizing together and apart, growing and shrinking, and fixed borders
// (bsSingle, bsDialog) beside bsSizeable.
const BoundsCase kBoundsCases[] = {
    {"MovedAndGrown", bsSizeable, Rect(10, 20, 210, 120), Rect(60, 70, 360, 220)},
    {"MovedAndShrunk", bsSizeable, Rect(60, 70, 360, 220), Rect(10, 20, 210, 120)},
    {"MovedLeftAndGrownRight", bsSizeable, Rect(100, 100, 300, 200), Rect(40, 100, 400, 200)},
    {"Moved", bsSizeable, Rect(10, 20, 210, 120), Rect(30, 50, 230, 150)},
    {"Grown", bsSizeable, Rect(10, 20, 210, 120), Rect(10, 20, 260, 180)},
    {"FixedBorderMovedAndGrown", bsSingle, Rect(10, 20, 210, 120), Rect(60, 70, 360, 220)},
    {"FixedBorderMovedAndShrunk", bsDialog, Rect(60, 70, 360, 220), Rect(10, 20, 210, 120)},
};

// The same setup and teardown as CoreForms, but taking a BoundsCase parameter.
class ShownBounds : public ::testing::TestWithParam<BoundsCase> {
protected:
    void SetUp() override { TApplication::QtApp(); }
    void TearDown() override { Application->ProcessMessages(); }
};

// Formats a rectangle as "left,top widthxheight" so both sides of a comparison read alike. For
// example, Rect(10,20,210,120) becomes "10,20 200x100".
std::string Box(int l, int t, int w, int h) {
    return std::to_string(l) + "," + std::to_string(t) + " " + std::to_string(w) + "x" + std::to_string(h);
}
// TRect stores right and bottom, so it is turned into width and height before formatting.
std::string Box(const TRect& r) { return Box(r.Left, r.Top, r.Width(), r.Height()); }
std::string Box(const QRect& r) { return Box(r.x(), r.y(), r.width(), r.height()); }

// Where a window opens on monitors whose work areas the test lays out: its outer rectangle, the
// window manager's frame included (the offscreen platform puts one round it), also at the scale
// factors 1.5 and 2 (runs of their own).
enum class TOpens { Fills, Stays, AtRightBottom, AtLeftTop, Centred };

// Monitors is handed to SetMonitorLayout, Monitor indexes into it, and Opens picks the extra check
// the test applies.
struct OpenCase {
    const char* Name;
    TBorderStyle Border;
    TPosition Position;
    TRect Given; // the bounds set in code before the first show
    std::vector<TMonitorArea> Monitors;
    int Monitor; // the one the window opens on
    TOpens Opens;
};

void PrintTo(const OpenCase& c, std::ostream* os) { *os << c.Name; }

// Each TMonitorArea pairs a monitor's full rectangle with its work area. Here the work area loses
// 30 pixels at the bottom, in kUnderAPanel it loses 30 at the top, and the second monitor of
// kTwoMonitors starts at x 800 with a work area from y 40.
const std::vector<TMonitorArea> kOneMonitor = {{TRect(0, 0, 800, 500), TRect(0, 0, 800, 470)}};
const std::vector<TMonitorArea> kUnderAPanel = {{TRect(0, 0, 800, 500), TRect(0, 30, 800, 500)}};
const std::vector<TMonitorArea> kTwoMonitors = {{TRect(0, 0, 800, 500), TRect(0, 0, 800, 470)},
                                                {TRect(800, 0, 1600, 600), TRect(800, 40, 1600, 600)}};

// Given is left, top, width and height. In PastTheRightAndBottom, for example, 600+300 = 900
// exceeds 800 and 350+200 = 550 exceeds 470, so the window must be pushed back to the right and
// bottom edges with its width of 300 kept.
const OpenCase kOpenCases[] = {
    {"LargerThanTheWorkArea", bsSizeable, poDesigned, Bounds(229, 115, 1051, 753), kOneMonitor, 0,
     TOpens::Fills},
    {"InsideStaysPut", bsSizeable, poDesigned, Bounds(40, 30, 300, 200), kOneMonitor, 0, TOpens::Stays},
    {"PastTheRightAndBottom", bsSizeable, poDesigned, Bounds(600, 350, 300, 200), kOneMonitor, 0,
     TOpens::AtRightBottom},
    {"PastTheLeftAndTop", bsSizeable, poDesigned, Bounds(-300, -50, 300, 200), kOneMonitor, 0,
     TOpens::AtLeftTop},
    {"UnderAPanel", bsSizeable, poDesigned, Bounds(0, 0, 300, 200), kUnderAPanel, 0, TOpens::AtLeftTop},
    {"PastTheSecondMonitorsEdge", bsSizeable, poDesigned, Bounds(1500, 450, 300, 200), kTwoMonitors, 1,
     TOpens::AtRightBottom},
    {"CentredOnItsOwnMonitor", bsSizeable, poScreenCenter, Bounds(900, 100, 300, 200), kTwoMonitors, 1,
     TOpens::Centred},
    {"CentredUnderAPanel", bsDialog, poScreenCenter, Bounds(0, 0, 300, 200), kUnderAPanel, 0,
     TOpens::Centred},
    {"LargerOnTheSecondMonitor", bsSizeable, poDefaultPosOnly, Bounds(850, 20, 1000, 700), kTwoMonitors, 1,
     TOpens::Fills},
};

class WorkAreaPlacement : public ::testing::TestWithParam<OpenCase> {
protected:
    // The monitor layout is installed before any form of the test is built.
    void SetUp() override {
        TApplication::QtApp();
        SetMonitorLayout(GetParam().Monitors);
    }
    // Hands SetMonitorLayout an empty list before draining events, so a case's layout is not left
    // in place for the next test.
    void TearDown() override {
        SetMonitorLayout({});
        Application->ProcessMessages();
    }
};

// Sets border, position and bounds, shows the form, and reads the outer frame rectangle once
// events have run. Every case must lie wholly inside its monitor's work area; Opens then adds the
// case's own check.
TEST_P(WorkAreaPlacement, AWindowOpensInsideTheWorkAreaFrameAndAll) {
    const OpenCase& c = GetParam();
    const TRect work = c.Monitors[size_t(c.Monitor)].WorkArea;
    TForm form(nullptr);
    form.SetBorderStyle(c.Border);
    form.SetPosition(c.Position);
    form.SetBoundsRect(c.Given);
    form.Show();
    // Lets the window system's answer to the show arrive before frameGeometry is read.
    Application->ProcessMessages();
    QWidget* w = HandleWidget(&form);
    const QRect outer = w->frameGeometry();
    // TRect takes left, top, right and bottom, so the outer width and height are added to the
    // corner.
    const TRect got(outer.left(), outer.top(), outer.left() + outer.width(), outer.top() + outer.height());
    // Adds the opened rectangle, the frame thickness (outer size minus client size) and the work
    // area to every failure below.
    SCOPED_TRACE("opened at " + Box(got) + ", frame " + std::to_string(outer.width() - w->width()) + "x" +
                 std::to_string(outer.height() - w->height()) + ", work area " + Box(work));
    EXPECT_TRUE(got.Left >= work.Left && got.Top >= work.Top && got.Right <= work.Right &&
                got.Bottom <= work.Bottom);
    // What a scale factor's rounding may take off the room.
    const int slack = 2;
    // Fills must reach the work area's size less the slack. Stays compares the form's own bounds
    // with those given. The two edge cases also check that the width was kept, so the window was
    // moved rather than shrunk. Centred allows the opposite gaps to differ by at most the slack.
    switch (c.Opens) {
    case TOpens::Fills:
        EXPECT_GE(got.Width(), work.Width() - slack);
        EXPECT_GE(got.Height(), work.Height() - slack);
        break;
    case TOpens::Stays: EXPECT_EQ(Box(form.BoundsRect()), Box(c.Given)); break;
    case TOpens::AtRightBottom:
        EXPECT_GE(got.Right, work.Right - slack);
        EXPECT_GE(got.Bottom, work.Bottom - slack);
        EXPECT_EQ(form.Width(), c.Given.Width());
        break;
    case TOpens::AtLeftTop:
        EXPECT_EQ(got.Left, work.Left);
        EXPECT_EQ(got.Top, work.Top);
        EXPECT_EQ(form.Width(), c.Given.Width());
        break;
    case TOpens::Centred:
        // For example, with work 0..800 and outer 250..550 the gaps are 250 and 250, a difference
        // of 0.
        EXPECT_LE(std::abs((got.Left - work.Left) - (work.Right - got.Right)), slack);
        EXPECT_LE(std::abs((got.Top - work.Top) - (work.Bottom - got.Bottom)), slack);
        break;
    }
    // The window manager is told a minimum the room holds from the first show on.
    EXPECT_LE(w->windowHandle()->minimumWidth() + outer.width() - w->width(), work.Width());
    EXPECT_LE(w->windowHandle()->minimumHeight() + outer.height() - w->height(), work.Height());
}

// Each case's Name becomes the test's name, for example
// Screens/WorkAreaPlacement.AWindowOpensInsideTheWorkAreaFrameAndAll/UnderAPanel.
INSTANTIATE_TEST_SUITE_P(Screens, WorkAreaPlacement, ::testing::ValuesIn(kOpenCases),
                         [](const ::testing::TestParamInfo<OpenCase>& i) {
                             return std::string(i.param.Name);
                         });

// SetBounds on a shown window keeps its place and its size, in the control and in Qt, once the
// window system has answered.
TEST_P(ShownBounds, SetBoundsKeepsPlaceAndSize) {
    const BoundsCase& c = GetParam();
    TForm form(nullptr);
    form.SetBorderStyle(c.Border);
    form.SetBoundsRect(c.From);
    auto* child = new TProbe(&form);
    child->SetParent(&form);
    // The child is placed and sized after its form's bounds, so it too moves and resizes at once.
    auto childBounds = [](const TRect& r) {
        return Bounds(r.Left / 10, r.Top / 10, r.Width() / 2, r.Height() / 2);
    };
    TRect childFrom = childBounds(c.From);
    child->SetBoundsRect(childFrom);
    form.Show();
    Application->ProcessMessages();
    // If the first show had already changed the bounds, the checks after the change would prove
    // nothing, so this asserts first.
    ASSERT_EQ(Box(form.BoundsRect()), Box(c.From));

    TRect childTo = childBounds(c.To);
    // Form and child are changed back to back with no events in between. They are read only after
    // ProcessMessages, so the window system's answer cannot undo them unseen.
    form.SetBoundsRect(c.To);
    child->SetBoundsRect(childTo);
    Application->ProcessMessages();
    QWidget* w = HandleWidget(&form);
    EXPECT_EQ(Box(form.BoundsRect()), Box(c.To));
    // On a top-level widget pos() is the frame's corner while size() excludes the frame, which
    // matches how the form reports Left/Top and Width/Height.
    EXPECT_EQ(Box(QRect(w->pos(), w->size())), Box(c.To));
    EXPECT_EQ(Box(child->BoundsRect()), Box(childTo));
    EXPECT_EQ(Box(HandleWidget(child)->geometry()), Box(childTo));
}

INSTANTIATE_TEST_SUITE_P(Changes, ShownBounds, ::testing::ValuesIn(kBoundsCases),
                         [](const ::testing::TestParamInfo<BoundsCase>& i) {
                             return std::string(i.param.Name);
                         });

// A move and a resize by the window system (the user dragging the frame) reach the form: Left and
// Top are the frame's place, Width and Height the window's size.
TEST_F(CoreForms, TheWindowSystemsMoveAndResizeReachAShownForm) {
    TForm form(nullptr);
    form.SetBounds(10, 20, 200, 100);
    form.Show();
    Application->ProcessMessages();
    int resized = 0;
    form.OnResize = [&](TObject*) { ++resized; };
    // The move goes through the QWindow by its frame position, as a window manager's move would.
    QWindow* window = HandleWidget(&form)->windowHandle();
    ASSERT_NE(window, nullptr);
    window->setFramePosition(QPoint(70, 80));
    // The test polls until the form has taken the change, instead of reading it at once.
    ASSERT_TRUE(WaitFor([&] { return form.Left() == 70; }));
    EXPECT_EQ(Box(form.BoundsRect()), "70,80 200x100");
    // A pure move must not fire OnResize.
    EXPECT_EQ(resized, 0);
    window->resize(250, 130);
    ASSERT_TRUE(WaitFor([&] { return form.Width() == 250; }));
    EXPECT_EQ(Box(form.BoundsRect()), "70,80 250x130");
    EXPECT_EQ(resized, 1);
}

TEST_F(CoreForms, MenuItemsClickCheckAndOpen) {
    TForm form(nullptr);
    auto* menu = new TMainMenu(&form);
    auto* file = new TMenuItem(&form);
    file->SetCaption("&Файл");
    menu->Items()->Add(file);
    auto* open = new TMenuItem(&form);
    open->SetCaption("&Открыть");
    // Ctrl+O is checked later, both through IsShortCut and on the QAction; Tag 5 identifies the
    // sender in the click log.
    open->SetShortCut(ShortCut('O', TShiftState{ssCtrl}));
    open->Tag = 5;
    file->Add(open);
    auto* line = new TMenuItem(&form);
    // A "-" caption makes the item a separator, which is checked on the Qt side below.
    line->SetCaption("-");
    file->Add(line);
    TMenuItem* radios[3];
    for (int i = 0; i < 3; ++i) {
        radios[i] = new TMenuItem(&form);
        radios[i]->SetCaption("Вид " + IntToStr(i));
        // Three radio items in group 1; checking one of them later must uncheck the others.
        radios[i]->SetRadioItem(true);
        radios[i]->SetGroupIndex(1);
        file->Add(radios[i]);
    }
    form.SetMenu(menu);
    form.Show();

    std::vector<int> clicked;
    open->OnClick = [&](TObject* s) { clicked.push_back(static_cast<TMenuItem*>(s)->Tag); };
    // Triggering the QAction must reach OnClick with the item as the sender, so Tag 5 is logged.
    open->Action()->trigger();
    EXPECT_EQ(clicked, std::vector<int>{5});
    // IsShortCut finds the enabled item by its key and clicks it, which grows the log to two. Once
    // the item is disabled, the same key is no longer handled.
    EXPECT_TRUE(menu->IsShortCut(ShortCut('O', TShiftState{ssCtrl})));
    EXPECT_EQ(clicked.size(), 2u);
    open->SetEnabled(false);
    EXPECT_FALSE(menu->IsShortCut(ShortCut('O', TShiftState{ssCtrl})));

    // Opening the submenu runs the parent's OnClick first.
    int opened = 0;
    file->OnClick = [&](TObject*) { ++opened; };
    // Emitted by hand so that no popup needs to be shown.
    emit file->SubMenu()->aboutToShow();
    EXPECT_EQ(opened, 1);

    // Radio items of one group exclude each other.
    radios[0]->SetChecked(true);
    // Checking radios[2] must uncheck radios[0], and the QAction must follow the new state.
    radios[2]->SetChecked(true);
    EXPECT_FALSE(radios[0]->Checked());
    EXPECT_TRUE(radios[2]->Checked());
    EXPECT_TRUE(radios[2]->Action()->isChecked());

    // The Qt side shows the captions, the separator and the shortcut.
    EXPECT_EQ(open->Action()->text(), QString::fromUtf16(u"&Открыть"));
    EXPECT_TRUE(line->Action()->isSeparator());
    EXPECT_EQ(open->Action()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_O));
    ASSERT_NE(menu->MenuBar(), nullptr);
    EXPECT_EQ(menu->MenuBar()->actions().size(), 1);
    // A lower-case name without the ampersand still finds "&Открыть".
    EXPECT_EQ(file->Find("открыть"), open);
    // The bar sits above the client area.
    EXPECT_EQ(form.ClientHeight(), form.Height() - menu->MenuBar()->sizeHint().height());

    // Deleting an item takes it out of its parent and the Qt menu.
    file->Delete(file->IndexOf(line));
    EXPECT_EQ(file->Count(), 4);
    EXPECT_EQ(file->SubMenu()->actions().size(), 4);
}

// A main menu wider than its window shows the style's overflow button, with the style's arrow, in
// the window as painted and in a picture of it taken before it was ever shown.
TEST_F(CoreForms, OverflowingMenuShowsTheStylesArrow) {
    // One run shows the form and waits for paint. The other never shows it, resizes the bar to
    // force overflow and grabs the window offscreen.
    for (bool shownFirst : {true, false}) {
        SCOPED_TRACE(shownFirst ? "shown" : "rendered while hidden");
        TForm form(nullptr);
        form.SetBounds(10, 10, 160, 120);
        auto* menu = new TMainMenu(&form);
        // Eight long captions in a 160-wide window cannot fit, so the bar needs its extension
        // button.
        for (int i = 0; i < 8; ++i) {
            auto* item = new TMenuItem(&form);
            item->SetCaption("Пункт меню " + IntToStr(i));
            menu->Items()->Add(item);
        }
        form.SetMenu(menu);
        QMenuBar* bar = menu->MenuBar(form.Handle());
        // The overflow button is found by the object name Qt gives it inside QMenuBar.
        auto* arrow = bar->findChild<QToolButton*>(QStringLiteral("qt_menubar_ext_button"));
        ASSERT_NE(arrow, nullptr);
        if (shownFirst) {
            form.Show();
            ASSERT_TRUE(WaitFor([&] { return arrow->isVisible(); }));
            // Painted once the window is exposed.
            ASSERT_TRUE(WaitFor([&] { return !arrow->icon().isNull(); }));
        } else {
            // With no show, nothing lays the bar out at the window's width, so the test sets a
            // width of 150 to make the items overflow.
            bar->resize(150, bar->sizeHint().height());
            ASSERT_TRUE(arrow->isVisibleTo(bar));
            // grab() renders the hidden window into a pixmap, and the arrow must have its icon
            // after this alone.
            form.Handle()->grab();
        }
        // The icons are compared as 16-pixel images because QIcon has no value equality.
        QIcon want = arrow->style()->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton, nullptr, bar);
        ASSERT_FALSE(arrow->icon().isNull());
        EXPECT_EQ(arrow->icon().pixmap(16).toImage(), want.pixmap(16).toImage());
    }
}

// An exception thrown from OnClick must not escape the QAction's trigger. It must be reported once
// through the dialog service, with a full stop added to its text.
TEST_F(CoreForms, AnExceptionInAMenuHandlerStopsAtTheBoundary) {
    TFakeDialogScope dialogs;
    TPopupMenu popup(nullptr);
    auto* item = new TMenuItem(&popup);
    popup.Items()->Add(item);
    item->OnClick = [](TObject*) { throw Exception("Сбой"); };
    EXPECT_NO_THROW(item->Action()->trigger());
    ASSERT_EQ(dialogs.Fake.Calls.size(), 1u);
    EXPECT_EQ(dialogs.Fake.Calls[0].Text, "Сбой.");
}

// The modifiers are written in the order Ctrl, Shift, Alt whatever order the set lists them in, so
// {ssAlt, ssCtrl} reads "Ctrl+Alt+1", and the text parses back to the same TShortCut.
TEST_F(CoreForms, ShortCutTextRoundTrips) {
    struct {
        TShortCut Sc;
        const char* Text;
    } cases[] = {
        {ShortCut('S', TShiftState{ssCtrl}), "Ctrl+S"},
        {ShortCut(VK_F10, TShiftState{ssShift}), "Shift+F10"},
        {ShortCut(VK_DELETE, TShiftState()), "Del"},
        {ShortCut('1', TShiftState{ssAlt, ssCtrl}), "Ctrl+Alt+1"},
    };
    for (auto& c : cases) {
        EXPECT_EQ(ShortCutToText(c.Sc), c.Text);
        EXPECT_EQ(TextToShortCut(c.Text), c.Sc) << c.Text;
    }
    // A single ampersand is dropped and a doubled one becomes a literal ampersand.
    EXPECT_EQ(StripHotkey("&Файл && Правка"), "Файл & Правка");
}

// MessageDlg, MessageBox, ShowMessage and the runtime hook must each be recorded once, in the
// order they were called, and return the answer the fake was given.
TEST_F(CoreForms, MessageFunctionsGoThroughTheDialogService) {
    TFakeDialogScope dialogs;
    auto& f = dialogs.Fake;
    f.DlgAnswer = mrNo;
    EXPECT_EQ(MessageDlg("Удалить объект?", mtConfirmation, TMsgDlgButtons{mbYes, mbNo}, 0), mrNo);
    f.BoxAnswer = IDRETRY;
    EXPECT_EQ(MessageBox(nullptr, "Порт занят", "Ошибка", MB_RETRYCANCEL | MB_ICONERROR), IDRETRY);
    ShowMessage("Готово");
    // The runtime's message-box hook (used below the GUI) reaches the same service once installed.
    Application->Initialize();
    f.BoxAnswer = IDYES;
    EXPECT_EQ(ShowMessageBoxText("База повреждена", "lorbase", MB_YESNO), IDYES);

    ASSERT_EQ(f.Calls.size(), 4u);
    EXPECT_EQ(f.Calls[0].Kind, "dlg");
    EXPECT_EQ(f.Calls[0].Text, "Удалить объект?");
    // A MessageDlg call packs the dialog type into the upper 16 bits and the button set's integer
    // into the lower bits.
    EXPECT_EQ(f.Calls[0].Flags, (UINT(mtConfirmation) << 16) | UINT(TMsgDlgButtons{mbYes, mbNo}.ToInt()));
    EXPECT_EQ(f.Calls[1].Caption, "Ошибка");
    EXPECT_EQ(f.Calls[1].Flags, UINT(MB_RETRYCANCEL | MB_ICONERROR));
    EXPECT_EQ(f.Calls[2].Text, "Готово");
    // ShowMessage supplies "Информация" as the caption.
    EXPECT_EQ(f.Calls[2].Caption, "Информация");
    EXPECT_EQ(f.Calls[3].Text, "База повреждена");
    // Clears the handler so it does not outlive this test's fake.
    SetMessageBoxHandler(nullptr);
}

TEST_F(CoreForms, FileDialogsFillTheirFieldsFromTheService) {
    TFakeDialogScope dialogs;
    auto& f = dialogs.Fake;
    TSaveDialog save(nullptr);
    save.SetFilter("База (*.cdb)|*.cdb|Все файлы|*.*");
    save.SetDefaultExt("cdb");
    save.SetFileName("old.cdb");
    save.SetOptions(TOpenOptions{ofOverwritePrompt});
    // The fake returns a name without an extension, so DefaultExt must be appended:
    // "/tmp/Новая.cdb".
    f.FileNames = {"/tmp/Новая"};
    ASSERT_TRUE(save.Execute());
    EXPECT_TRUE(f.LastFile.Save);
    // The dialog's current FileName is passed to the service as the starting name.
    EXPECT_EQ(f.LastFile.FileName, "old.cdb");
    EXPECT_TRUE(f.LastFile.Options.Contains(ofOverwritePrompt));
    EXPECT_EQ(save.FileName(), "/tmp/Новая.cdb");

    // A cancelled Execute returns false and keeps the previous FileName.
    f.FileAnswer = false;
    EXPECT_FALSE(save.Execute());
    EXPECT_EQ(save.FileName(), "/tmp/Новая.cdb");

    TOpenDialog open(nullptr);
    f.FileAnswer = true;
    f.FileNames = {"/a/x.act", "/a/y.act"};
    ASSERT_TRUE(open.Execute());
    EXPECT_FALSE(f.LastFile.Save);
    // With two picks, the first becomes FileName and both are in Files.
    EXPECT_EQ(open.FileName(), "/a/x.act");
    EXPECT_EQ(open.Files()->Count(), 2);

    // An existing extension is kept ("a.lor"), a leading dot in the default is not doubled, an
    // empty default leaves the name alone, and a dot in a directory name ("dir.d") does not count
    // as the file's extension.
    struct {
        const char* Name;
        const char* Ext;
        const char* Expect;
    } exts[] = {{"a", "cdb", "a.cdb"},
                {"a.lor", "cdb", "a.lor"},
                {"a", ".ini", "a.ini"},
                {"a", "", "a"},
                {"dir.d/a", "txt", "dir.d/a.txt"}};
    for (auto& e : exts)
        EXPECT_EQ(ApplyDefaultExt(e.Name, e.Ext), e.Expect);
    // Pipe-separated caption and mask pairs become Qt filter entries of the form "caption
    // (masks)", with ';' between masks turned into a space.
    EXPECT_EQ(FilterToQtFilters("Текст|*.txt;*.log|Все|*.*"),
              (std::vector<std::string>{"Текст (*.txt *.log)", "Все (*.*)"}));
}

// The real dialog: a name picked there that Windows-1251 cannot hold is refused by name, while a
// Cyrillic one arrives as Windows-1251.
TEST_F(CoreForms, TheRealFileDialogRefusesNamesOutsideWindows1251) {
    struct Case {
        const char8_t* Typed; // as the user types it
        bool Accepted;
    };
    for (Case c : {Case{u8"Подстанция-1.cdb", true}, Case{u8"схема\u2713.cdb", false}}) {
        std::string shown;
        // Runs once Execute's QFileDialog is the active modal widget: it enters the name and
        // accepts. The inner timer is queued before accept so that it runs while the refusal box
        // is up, records the box's text and closes it.
        QTimer::singleShot(0, [&] {
            auto* dlg = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dlg, nullptr);
            dlg->selectFile(QString::fromUtf8(reinterpret_cast<const char*>(c.Typed)));
            // The refusal arrives as a message box while the dialog's answer is handled.
            QTimer::singleShot(0, [&] {
                if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                    shown = box->text().toStdString();
                    box->accept();
                }
            });
            static_cast<QDialog*>(dlg)->accept();
        });
        TSaveDialog save(nullptr);
        save.SetInitialDir(QDir::tempPath().toStdString());
        EXPECT_EQ(save.Execute(), c.Accepted) << reinterpret_cast<const char*>(c.Typed);
        if (c.Accepted) {
            // The name arrives in the program's narrow encoding and is compared with the source
            // literal.
            EXPECT_EQ(ExtractFileName(save.FileName()), "Подстанция-1.cdb");
            EXPECT_TRUE(shown.empty());
        } else {
            // QString::toStdString yields UTF-8, so the refused name's stem is searched for as a
            // UTF-8 literal.
            EXPECT_NE(shown.find(reinterpret_cast<const char*>(u8"схема")), std::string::npos) << shown;
        }
    }
}

// The system's own parts speak Russian: the message box's buttons in order, each answering its ID.
TEST_F(CoreForms, MessageBoxButtonsReadAsOnARussianDesktop) {
    const struct {
        UINT Flags;
        std::vector<std::string> Captions;
        int Ids[3];
    } cases[] = {
        {MB_OK, {"ОК"}, {IDOK}},
        {MB_OKCANCEL, {"ОК", "Отмена"}, {IDOK, IDCANCEL}},
        {MB_ABORTRETRYIGNORE, {"Прервать", "Повторить", "Пропустить"}, {IDABORT, IDRETRY, IDIGNORE}},
        {MB_YESNOCANCEL, {"Да", "Нет", "Отмена"}, {IDYES, IDNO, IDCANCEL}},
        {MB_YESNO, {"Да", "Нет"}, {IDYES, IDNO}},
        {MB_RETRYCANCEL, {"Повторить", "Отмена"}, {IDRETRY, IDCANCEL}},
    };
    // For each button set and each button position, one MessageBox is run, and the timer clicks
    // the button at that position.
    for (const auto& c : cases)
        for (size_t pick = 0; pick < c.Captions.size(); ++pick) {
            std::vector<std::string> shown;
            QTimer::singleShot(0, [&] {
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                ASSERT_NE(box, nullptr);
                QPushButton* chosen = nullptr;
                // Buttons are matched in caption order, so shown equals Captions only when every
                // caption is present in that order. The match at index pick is the one that is
                // clicked.
                for (const std::string& want : c.Captions)
                    for (QAbstractButton* b : box->buttons())
                        if (b->text() == QString::fromStdString(Cp1251ToUtf8(want))) {
                            shown.push_back(want);
                            if (shown.size() == pick + 1)
                                chosen = qobject_cast<QPushButton*>(b);
                        }
                // A wrong button count or a missing target rejects the box instead of leaving the
                // modal loop hanging; the ID check then fails.
                if (box->buttons().size() != int(c.Captions.size()) || !chosen)
                    box->reject();
                else
                    chosen->click();
            });
            EXPECT_EQ(MessageBox(nullptr, "Сохранить изменения?", "qbxconf", c.Flags), c.Ids[pick])
                << c.Flags << " " << pick;
            EXPECT_EQ(shown, c.Captions) << c.Flags;
        }
}

// Qt's own dialogs take Qt's Russian translations and the Russian locale.
TEST_F(CoreForms, QtsOwnDialogsAndCalendarsSpeakRussian) {
    // The default QLocale must be Russian, with Monday as the first day of the week.
    EXPECT_EQ(QLocale().language(), QLocale::Russian);
    EXPECT_EQ(QLocale().firstDayOfWeek(), Qt::Monday);
    QString accept, cancel;
    QTimer::singleShot(0, [&] {
        auto* dlg = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        // The default button is taken as the accept button; Cancel is recognised by its Russian
        // caption.
        for (auto* b : dlg->findChildren<QPushButton*>()) {
            if (b->isDefault())
                accept = b->text();
            else if (b->text().contains(QString::fromUtf16(u"Отмена")))
                cancel = b->text();
        }
        static_cast<QDialog*>(dlg)->reject();
    });
    TOpenDialog open(nullptr);
    open.SetInitialDir(QDir::tempPath().toStdString());
    EXPECT_FALSE(open.Execute());
    // Ampersands are removed because a Qt caption may carry a mnemonic marker.
    EXPECT_EQ(accept.remove('&'), QString::fromUtf16(u"Открыть"));
    EXPECT_EQ(cancel, QString::fromUtf16(u"Отмена"));
}

TEST_F(CoreForms, ClipboardTextCrossesTheBoundaryAsUnicode) {
    // Text must reach Qt's clipboard unchanged, № included, and come back unchanged, ™ included.
    // CF_TEXT is then reported as present.
    Clipboard()->SetAsText("Канал №5");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf16(u"Канал №5"));
    QGuiApplication::clipboard()->setText(QString::fromUtf16(u"Объект ™"));
    EXPECT_EQ(Clipboard()->AsText(), "Объект ™");
    EXPECT_TRUE(Clipboard()->HasFormat(CF_TEXT));
}

TEST_F(CoreForms, TimerTicksWhileEnabledAndStopsAtZeroInterval) {
    TTimer timer(nullptr);
    int ticks = 0;
    timer.OnTimer = [&](TObject* s) {
        EXPECT_EQ(s, &timer);
        ++ticks;
    };
    // No SetEnabled call comes first, so a new timer must tick once it has an interval.
    timer.SetInterval(5);
    EXPECT_TRUE(WaitFor([&] { return ticks >= 3; }));
    timer.SetEnabled(false);
    int now = ticks;
    // A predicate that never holds makes WaitFor just run events until its timeout, giving the
    // timer room to tick.
    WaitFor([] { return false; }, 40);
    EXPECT_EQ(ticks, now);
    timer.SetEnabled(true);
    // An interval of 0 must stop ticking even while Enabled is true.
    timer.SetInterval(0);
    WaitFor([] { return false; }, 40);
    EXPECT_EQ(ticks, now);

    // An exception from OnTimer is shown, not thrown into Qt.
    TFakeDialogScope dialogs;
    timer.OnTimer = [](TObject*) { throw Exception("tick"); };
    timer.SetInterval(5);
    // The exception from OnTimer becomes a dialog with a full stop added to its text.
    EXPECT_TRUE(WaitFor([&] { return !dialogs.Fake.Calls.empty(); }));
    // Disabled before reading, so no further failures are shown.
    timer.SetEnabled(false);
    EXPECT_EQ(dialogs.Fake.Calls[0].Text, "tick.");
}

// A one-shot timer or a dialog may be freed from its own event; nothing touches it afterwards.
TEST_F(CoreForms, ATimerOrAModalFormFreedFromItsOwnEventGoesQuietly) {
    TFakeDialogScope dialogs;
    auto* timer = new TTimer(nullptr);
    int ticks = 0;
    timer->SetInterval(1);
    // The handler deletes the very timer that called it, through the sender.
    timer->OnTimer = [&](TObject* s) {
        ++ticks;
        delete static_cast<TTimer*>(s);
    };
    ASSERT_TRUE(WaitFor([&] { return ticks > 0; }));
    WaitFor([] { return false; }, 30); // time for more ticks, were the timer still there
    Application->ProcessMessages();
    // Exactly one tick: the deleted timer did not fire again.
    EXPECT_EQ(ticks, 1);

    auto* form = new TForm(nullptr);
    // The form is deleted from a zero-delay timer during its own modal loop. ShowModal must still
    // return mrCancel, and no error dialog may appear.
    form->OnShow = [&](TObject*) { QTimer::singleShot(0, [form] { delete form; }); };
    EXPECT_EQ(form->ShowModal(), mrCancel);
    EXPECT_TRUE(dialogs.Fake.Calls.empty());
}

TEST_F(CoreForms, ScreenKnowsFormsAndFonts) {
    // Screen counts a form from construction to destruction, and a shown form becomes ActiveForm.
    int before = Screen->FormCount();
    {
        TForm f(nullptr);
        EXPECT_EQ(Screen->FormCount(), before + 1);
        f.Show();
        EXPECT_EQ(Screen->ActiveForm(), &f);
    }
    EXPECT_EQ(Screen->FormCount(), before);
    EXPECT_GT(Screen->Width(), 0);
    EXPECT_GT(Screen->Fonts()->Count(), 0);
    EXPECT_FALSE(Application->ExeName().empty());
    // ExeName and ProgramPath() must give the same path.
    EXPECT_EQ(Application->ExeName(), ProgramPath()); // one rule for the program's path
}

// A released window stays released while the control is hidden and comes back, children and all,
// when it is shown; a control on the screen is never left without one.
TEST_F(CoreForms, DestroyHandleReleasesHiddenWindowsAndRemakesShownOnes) {
    TForm form(nullptr);
    auto* panel = new TCustomControl(&form);
    panel->SetParent(&form);
    auto* child = new TCustomControl(&form);
    child->SetParent(panel);
    form.Show();
    QWidget* old = panel->Handle();
    // DestroyHandle on a visible panel gives it a new widget at once; only the pointers are
    // compared, and the old one is never dereferenced.
    panel->DestroyHandle();
    EXPECT_TRUE(panel->HandleAllocated());
    EXPECT_TRUE(child->HandleAllocated());
    EXPECT_NE(panel->Handle(), old);
    EXPECT_TRUE(panel->Handle()->isVisible());
    panel->SetVisible(false);
    // On a hidden panel the handles of both the panel and its child are released, and
    // SetVisible(true) brings both back visible.
    panel->DestroyHandle();
    EXPECT_FALSE(panel->HandleAllocated());
    EXPECT_FALSE(child->HandleAllocated());
    panel->SetVisible(true);
    ASSERT_TRUE(panel->HandleAllocated());
    ASSERT_TRUE(child->HandleAllocated());
    EXPECT_TRUE(panel->Handle()->isVisible());
    EXPECT_TRUE(child->Handle()->isVisible());
}

// Once a form has begun to go, whether the program's end fired its OnDestroy first or it is just
// deleted, no handler of it or of its controls runs: taking the children down would re-lay the
// rest, and the handlers may belong to a form whose derived part is gone.
TEST_F(CoreForms, AGoingFormRaisesNoHandlerOfItsControls) {
    // Two runs: one calls BeforeDestruction before delete, as the program's end would; the other
    // deletes the form alone.
    for (bool announced : {true, false}) {
        SCOPED_TRACE(announced ? "OnDestroy first" : "deleted alone");
        std::vector<std::string> log;
        auto* form = new TForm(nullptr);
        form->SetBounds(0, 0, 400, 300);
        // Controls owned by no one: the window takes them down all the same.
        auto* panel = new TCustomControl(nullptr);
        panel->SetParent(form);
        panel->SetAlign(alClient);
        auto* rest = new TCustomControl(nullptr);
        rest->SetParent(panel);
        rest->SetAlign(alClient);
        // The tab stop lets SetFocus give rest the focus, so losing it during teardown would fire
        // OnExit.
        rest->SetTabStop(true);
        auto* side = new TCustomControl(nullptr);
        side->SetParent(panel);
        side->SetWidth(80);
        side->SetAlign(alLeft);
        rest->OnResize = [&](TObject*) { log.push_back("resize"); };
        rest->OnExit = [&](TObject*) { log.push_back("exit"); };
        form->OnHide = [&](TObject*) { log.push_back("hide"); };
        form->Show();
        rest->SetFocus();
        log.clear();
        // side is 80 wide on the left and rest fills what is left. Widening side to 100 shrinks
        // rest, which must give exactly one resize and proves the handlers are live.
        side->SetWidth(100);
        EXPECT_EQ(log, (std::vector<std::string>{"resize"})) << "a living form's layout raises it";

        log.clear();
        if (announced)
            form->BeforeDestruction();
        delete form;
        Application->ProcessMessages();
        // Nothing may be logged: no resize from re-layout, no exit on losing focus, and no hide.
        EXPECT_EQ(log, (std::vector<std::string>{}));
    }
}

} // namespace
