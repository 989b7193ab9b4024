// The main window's menu bar from the keyboard: F10 or a lone Alt selects "Файл" while the
// subprogram editor keeps the focus; the arrows reach a "Вид" item, Enter runs it, and the keys go
// back to the editor. The walk through "Объекты" adds an object.
#include <gtest/gtest.h>

#include "Configmanager.h"
#include "Umain.h"
#include "UnitSyntaxMemo.h"
#include "Uprogram.h"
#include "inputkit.h"
#include "mainwindow_fixture.h"
#include "screenkit.h"
#include "subprogram_editor.h"

namespace {

using namespace inputkit;

struct TWayIn {
    const char* Name;
    int Key; // pressed and released alone
};
void PrintTo(const TWayIn& w, std::ostream* os) { *os << w.Name; }

class MainMenuTest : public TMainWindowTest<TAnsweredBoxes> {
protected:
    void SetUp() override {
        TMainWindowTest::SetUp();
        ShowAtDefaultSize();
        ShowNewSubprogram(m);
    }
    TMPSyntaxMemo* Memo() { return m->MPSyntaxMemo1; }
    std::string Text() { return EditorText(m); }
    void Press(int key, int times = 1) {
        for (int i = 0; i < times; ++i)
            PressToFocus(key);
        ProcessEvents();
    }
    std::string Shows() { return screenkit::MenuBarShows(m); }
};

class MainMenuKeys : public MainMenuTest, public ::testing::WithParamInterface<TWayIn> {};

// The keys' code of "Ф", whose key stands where the US layout's A does.
constexpr int kKeyEf = 0x0424;

// An object added from the keyboard alone: Alt+Ф opens "Файл"; Right drops "Объекты" at "Добавить
// Объект" with its submenu closed; a second Right opens it at its first type; Down reaches
// "УО (QBX-520)", past the lines between the groups, and Enter adds one.
TEST_F(MainMenuTest, AltEfRightRightDownAndEnterAddAnObject) {
    const size_t objects = m->Config->Objects.Count;
    KeyDownToFocus(Key::Alt);
    PressToFocus(kKeyEf, Alt);
    KeyUpToFocus(Key::Alt, Alt);
    EXPECT_EQ(Shows(), "&Файл > Новая База");
    Press(Key::Right);
    EXPECT_EQ(Shows(), "Объекты > Добавить Объект");
    Press(Key::Right);
    EXPECT_EQ(Shows(), "Объекты > Добавить Объект > ОБЪЕКТ ПОЛЬЗОВАТЕЛЯ");
    Press(Key::Down, 3);
    EXPECT_EQ(Shows(), "Объекты > Добавить Объект > УО (QBX-520)");
    Press(Key::Return);
    EXPECT_EQ(Shows(), "");
    ASSERT_EQ(m->Config->Objects.Count, objects + 1);
    EXPECT_EQ(static_cast<TObjectItem*>(m->Config->Objects.Newest)->DisplayType, "УО (QBX-520)");
    EXPECT_TRUE(Memo()->Focused());
}

TEST_P(MainMenuKeys, SelectsFileThenTheArrowsReachAViewItemThatEnterRuns) {
    ASSERT_TRUE(Memo()->Focused());
    ASSERT_TRUE(m->mmSave->Enabled());
    ASSERT_FALSE(m->mmView4->Checked());
    const std::string text = Text();

    Press(GetParam().Key);
    EXPECT_EQ(Shows(), "&Файл");
    // The bar has the keys: none reaches the editor.
    TypeToFocus("x");
    EXPECT_EQ(Text(), text);

    // Opened from the keyboard, the menu runs its title's handler first, as a click does: with no
    // file yet, "Сохранить" is disabled.
    Press(Key::Down);
    EXPECT_EQ(Shows(), "&Файл > Новая База");
    EXPECT_FALSE(m->mmSave->Enabled());
    Press(Key::Escape);
    EXPECT_EQ(Shows(), "&Файл");

    Press(Key::Right, 4);
    EXPECT_EQ(Shows(), "Вид");
    Press(Key::Down);
    EXPECT_EQ(Shows(), "Вид > Управление объектами");
    Press(Key::Down, 4);
    EXPECT_EQ(Shows(), "Вид > Управление загрузкой");
    Press(Key::Return);
    EXPECT_EQ(Shows(), "");
    EXPECT_TRUE(m->mmView4->Checked());
    EXPECT_EQ(m->pcMain->ActivePage(), m->tsProgramm);
    EXPECT_TRUE(dialogs.Shown.empty());

    // The keys are the editor's again.
    EXPECT_TRUE(Memo()->Focused());
    EXPECT_EQ(m->ActiveControl(), Memo());
    TypeToFocus("x");
    EXPECT_NE(Text(), text);
}

TEST_P(MainMenuKeys, EscapeLeavesTheBarAndTheEditorTypesAgain) {
    const std::string text = Text();
    Press(GetParam().Key);
    Press(Key::Down);
    Press(Key::Escape, 2);
    EXPECT_EQ(Shows(), "");
    EXPECT_TRUE(Memo()->Focused());
    TypeToFocus("x");
    EXPECT_NE(Text(), text);
    EXPECT_TRUE(dialogs.Shown.empty());
}

const TWayIn kWaysIn[] = {{"F10", Key::F(10)}, {"LoneAlt", Key::Alt}};
INSTANTIATE_TEST_SUITE_P(WaysIn, MainMenuKeys, ::testing::ValuesIn(kWaysIn),
                         [](const ::testing::TestParamInfo<TWayIn>& i) { return std::string(i.param.Name); });

} // namespace
