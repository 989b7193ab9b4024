// A form's main menu from the keyboard: F10 and a lone Alt select the bar, the arrows walk the titles
// and menus, Enter and the titles' letters open and run, Escape steps back; the focused control
// keeps the focus and hears none of it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenuBar>
#include <QString>

#include <sstream>

#include "core_qt.h"
#include "core_support.h"
#include "cp1251.h"
#include "handle.h"
#include "inputkit.h"
#include "menus.h"
#include "screenkit.h"

namespace {

using namespace inputkit;

// A form with a main menu and a focused control that logs what reaches it. The bar: "&Файл" (a
// line, a submenu), "&Вид" (a submenu first), a hidden title, the grayed "&Справка", and
// "&Обновить", a command with no menu. Every OnClick that runs is logged by caption.
class MenuKeys : public ::testing::Test {
protected:
    void SetUp() override {
        TApplication::QtApp();
        form.SetBounds(10, 10, 400, 200);
        menu = new TMainMenu(&form);
        TMenuItem* file = Add(menu->Items(), "&Файл");
        Add(file, "&Новый")->SetShortCut(ShortCut('N', TShiftState{ssCtrl}));
        Add(file, "-");
        TMenuItem* recent = Add(file, "&Последние");
        Add(recent, "&Первый");
        Add(recent, "&Второй");
        Add(file, "&Выход");
        TMenuItem* view = Add(menu->Items(), "&Вид");
        TMenuItem* scale = Add(view, "&Масштаб");
        Add(scale, "&Крупно");
        Add(scale, "&Мелко");
        Add(view, "&Панель");
        Add(view, "&Строка");
        TMenuItem* hidden = Add(menu->Items(), "Скрытый");
        Add(hidden, "Пункт");
        hidden->SetVisible(false);
        TMenuItem* help = Add(menu->Items(), "&Справка");
        Add(help, "&О программе");
        help->SetEnabled(false);
        Add(menu->Items(), "&Обновить");
        form.SetMenu(menu);
        probe = new TProbe(&form);
        probe->SetParent(&form);
        probe->SetBounds(10, 10, 60, 40);
        form.Show();
        ASSERT_TRUE(WaitFor([&] { return HandleWidget(&form)->isActiveWindow(); }));
        probe->SetFocus();
        ProcessEvents();
        ASSERT_TRUE(probe->Focused());
        probe->Log.clear();
    }
    void TearDown() override {
        LeaveTheBar();
        Application->ProcessMessages();
    }

    // Escape until the bar shows nothing selected, as a user leaves it.
    void LeaveTheBar() {
        for (int i = 0; i < 4 && !screenkit::MenuBarShows(&form).empty(); ++i)
            PressToFocus(Key::Escape);
        ProcessEvents();
    }

    TMenuItem* Add(TMenuItem* parent, const std::string& caption) {
        auto* item = new TMenuItem(&form);
        item->SetCaption(caption);
        parent->Add(item);
        item->OnClick = [this](TObject* s) {
            runs += (runs.empty() ? "" : " ") + StripHotkey(static_cast<TMenuItem*>(s)->Caption());
        };
        return item;
    }

    // The user's keys, by name, each to whatever takes the keys at that moment: "F10", "Alt" (alone),
    // "Alt+Up", "Alt+Ф" (held with the key), "Alt+click" (held over a click on the control), the
    // arrows, "Enter", "Esc", or a character typed.
    void Keys(const std::string& names) {
        std::istringstream in(names);
        for (std::string k; in >> k;) {
            if (k == "F10")
                PressToFocus(Key::F(10));
            else if (k == "Alt")
                PressToFocus(Key::Alt);
            else if (k == "Alt+click") {
                KeyDownToFocus(Key::Alt);
                Click(probe, 5, 5, Left, Alt);
                KeyUpToFocus(Key::Alt, Alt);
            } else if (k.rfind("Alt+", 0) == 0) {
                const std::string rest = k.substr(4);
                const int key = rest == "Up"
                                    ? Key::Up
                                    : int(QString::fromStdString(Cp1251ToUtf8(rest))[0].toUpper().unicode());
                KeyDownToFocus(Key::Alt);
                PressToFocus(key, Alt);
                KeyUpToFocus(Key::Alt, Alt);
            } else if (k == "Left" || k == "Right" || k == "Up" || k == "Down" || k == "Enter" || k == "Esc")
                PressToFocus(k == "Left"    ? Key::Left
                             : k == "Right" ? Key::Right
                             : k == "Up"    ? Key::Up
                             : k == "Down"  ? Key::Down
                             : k == "Enter" ? Key::Return
                                            : Key::Escape);
            else
                TypeToFocus(k);
            ProcessEvents();
        }
    }

    // The key messages (down and character) that reached the control.
    int KeysHeard() const {
        return int(std::count_if(probe->Log.begin(), probe->Log.end(), [](UINT m) {
            return m == WM_KEYDOWN || m == WM_SYSKEYDOWN || m == WM_CHAR || m == WM_SYSCHAR;
        }));
    }

    TForm form{nullptr};
    TMainMenu* menu = nullptr;
    TProbe* probe = nullptr;
    std::string runs;
};

struct TCase {
    const char* Name;
    const char* Keys;
    const char* Shows; // screenkit::MenuBarShows after the keys
    const char* Runs;  // the OnClick handlers that ran, in order
};

void PrintTo(const TCase& c, std::ostream* os) { *os << c.Name; }

class MenuKeySequences : public MenuKeys, public ::testing::WithParamInterface<TCase> {};

const TCase kSequences[] = {
    {"F10SelectsTheFirstTitle", "F10", "&Файл", ""},
    {"ALoneAltSelectsTheFirstTitle", "Alt", "&Файл", ""},
    {"AltWithAKeySelectsNothing", "Alt+Up", "", ""},
    {"AltWithAClickSelectsNothing", "Alt+click", "", ""},
    {"RightPassesTheHiddenTitleAndStopsOnTheGrayed", "F10 Right Right", "&Справка", ""},
    {"LeftGoesRoundTheStart", "F10 Left", "&Обновить", ""},
    {"RightGoesRoundTheEnd", "F10 Left Right", "&Файл", ""},
    {"DownOpensAtTheFirstItem", "F10 Down", "&Файл > &Новый", "Файл"},
    {"EnterOpensAtTheFirstItem", "F10 Enter", "&Файл > &Новый", "Файл"},
    {"UpOpensAtTheLastItem", "F10 Up", "&Файл > &Выход", "Файл"},
    {"DownPassesTheLine", "F10 Down Down", "&Файл > &Последние", "Файл"},
    {"DownGoesRoundTheMenu", "F10 Down Down Down Down", "&Файл > &Новый", "Файл"},
    {"UpGoesRoundTheMenu", "F10 Down Up", "&Файл > &Выход", "Файл"},
    {"RightOpensASubmenu", "F10 Down Down Right", "&Файл > &Последние > &Первый", "Файл Последние"},
    {"RightFromAnItemOpensTheNextMenuWithNoSubmenuOpen", "F10 Down Right", "&Вид > &Масштаб", "Файл Вид"},
    {"ASecondRightOpensTheSubmenu", "F10 Down Right Right", "&Вид > &Масштаб > &Крупно", "Файл Вид Масштаб"},
    {"RightFromASubmenuItemOpensTheNextMenu", "F10 Down Down Right Right", "&Вид > &Масштаб",
     "Файл Последние Вид"},
    {"DownOpensWithNoSubmenuOpen", "F10 Right Down", "&Вид > &Масштаб", "Вид"},
    {"LeftInASubmenuClosesItOnly", "F10 Down Down Right Left", "&Файл > &Последние", "Файл Последние"},
    {"EscapeInASubmenuClosesItOnly", "F10 Down Down Right Esc", "&Файл > &Последние", "Файл Последние"},
    {"LeftFromAMenuSelectsTheCommandTitle", "F10 Down Left", "&Обновить", "Файл"},
    {"TheWalkOnOpensTheNextMenuPastGrayedAndCommandTitles", "F10 Right Down Down Right Right Right",
     "&Файл > &Новый", "Вид Файл"},
    {"TheWalkBackOpensTheMenuBeforeThem", "F10 Down Left Left Left", "&Вид > &Масштаб", "Файл Вид"},
    {"AGrayedTitleDoesNotOpen", "F10 Right Right Down", "&Справка", ""},
    {"EscapeClosesAMenuBackToItsTitle", "F10 Down Esc", "&Файл", "Файл"},
    {"AfterEscapeTheArrowsOpenNothing", "F10 Down Esc Right", "&Вид", "Файл"},
    {"ASecondEscapeLeaves", "F10 Down Esc Esc", "", "Файл"},
    {"EscapeLeavesTheBar", "F10 Esc", "", ""},
    {"F10AgainLeavesTheBar", "F10 F10", "", ""},
    {"AltAgainLeavesTheBar", "Alt Alt", "", ""},
    {"F10InAMenuLeavesAll", "F10 Down Down Right F10", "", "Файл Последние"},
    {"AltInAMenuLeavesAll", "F10 Down Alt", "", "Файл"},
    {"EnterRunsTheItem", "F10 Down Enter", "", "Файл Новый"},
    {"EnterRunsASubmenuItem", "F10 Down Down Right Down Enter", "", "Файл Последние Второй"},
    {"EnterRunsACommandTitle", "F10 Left Enter", "", "Обновить"},
    {"ATitlesLetterOpensIt", "F10 в", "&Вид > &Масштаб", "Вид"},
    {"ACommandTitlesLetterRunsIt", "F10 о", "", "Обновить"},
    {"ALetterOfNoTitleChangesNothing", "F10 ж", "&Файл", ""},
    {"AltWithATitlesLetterOpensIt", "Alt+ф", "&Файл > &Новый", "Файл"},
    {"AltWithALetterOpensWithNoSubmenuOpen", "Alt+в", "&Вид > &Масштаб", "Вид"},
    {"EscapeAfterAltWithALetterKeepsTheTitle", "Alt+ф Esc", "&Файл", "Файл"},
    {"AltWithALetterWhileSelectedOpensIt", "F10 Alt+в", "&Вид > &Масштаб", "Вид"},
};

TEST_P(MenuKeySequences, ShowAndRun) {
    const TCase& c = GetParam();
    Keys(c.Keys);
    EXPECT_EQ(Cp1251ToUtf8(screenkit::MenuBarShows(&form)), Cp1251ToUtf8(c.Shows));
    EXPECT_EQ(Cp1251ToUtf8(runs), Cp1251ToUtf8(c.Runs));
    // However the bar was walked, the control has the focus once it is left.
    LeaveTheBar();
    EXPECT_TRUE(probe->Focused());
    EXPECT_EQ(form.ActiveControl(), probe);
}

INSTANTIATE_TEST_SUITE_P(Keys, MenuKeySequences, ::testing::ValuesIn(kSequences),
                         [](const ::testing::TestParamInfo<TCase>& i) { return std::string(i.param.Name); });

TEST_F(MenuKeys, TheControlHearsNoKeyWhileTheBarIsSelectedAndKeepsTheFocus) {
    Keys("F10");
    // F10 itself reaches the control, as in Windows; what follows is the bar's.
    EXPECT_EQ(KeysHeard(), 1);
    probe->Log.clear();
    Keys("Right ж Left");
    PressToFocus(Key::Tab);
    PressToFocus(Key::Space);
    // Nor a shortcut.
    PressToFocus('N', Ctrl);
    EXPECT_EQ(screenkit::MenuBarShows(&form), "&Файл");
    EXPECT_EQ(KeysHeard(), 0);
    EXPECT_EQ(std::count(probe->Log.begin(), probe->Log.end(), UINT(WM_KILLFOCUS)), 0);
    Keys("Esc");
    EXPECT_EQ(KeysHeard(), 0);
    EXPECT_EQ(runs, "");
    // Left, the keys are the control's again, and the shortcuts the menu's.
    Keys("ж");
    EXPECT_EQ(KeysHeard(), 2);
    PressToFocus('N', Ctrl);
    EXPECT_EQ(runs, "Новый");
    EXPECT_TRUE(probe->Focused());
    EXPECT_EQ(QApplication::focusWidget(), FocusWidget(probe));
}

TEST_F(MenuKeys, AClickLeavesTheBar) {
    Keys("F10");
    probe->Log.clear();
    Click(probe, 5, 5);
    EXPECT_EQ(screenkit::MenuBarShows(&form), "");
    Keys("ж");
    EXPECT_EQ(KeysHeard(), 2);
}

// The selected title shows as a title whose menu is open; left, as before.
TEST_F(MenuKeys, TheSelectedTitleLooksOpen) {
    QMenuBar* bar = menu->MenuBar();
    QAction* file = menu->Items()->Items(0)->Action();
    const QRect r = bar->actionGeometry(file);
    auto title = [&] { return bar->grab(r).toImage(); };
    const QImage idle = title();
    Keys("F10");
    const QImage selected = title();
    EXPECT_NE(selected, idle);
    Keys("Down");
    EXPECT_EQ(screenkit::MenuBarShows(&form), "&Файл > &Новый");
    EXPECT_EQ(title(), selected);
    Keys("Esc Esc");
    EXPECT_EQ(title(), idle);
}

} // namespace
