// The main window's pages after the configuration changes under them (a new base, an open of a
// good, damaged or text file, an object or subprogram deleted): each page shows only what the
// configuration now holds. Every act is the user's: menu clicks, list and tab clicks, typing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "Configmanager.h"
#include "Dockform.h"
#include "Gwbars.h"
#include "Objectstore.h"
#include "Uprogram.h"
#include "Umain.h"
#include "UnitSyntaxMemo.h"
#include "actions.h"
#include "inputkit.h"
#include "mainwindow_fixture.h"
#include "sysutils.h"

namespace {

using namespace inputkit;

// The device code that FillAndShowEveryPage adds. That method then asserts the object lists at
// least two signal channels, and the channel and Express checks depend on them.
constexpr int kQbx530 = 7; // seven signal inputs; its plug-in subprograms are missing here

// What a page must no longer show after the act.
enum TCheck : unsigned {
    // Each check is its own bit, so a case's checks field can OR several together and the test
    // tests each one with &.
    kScript = 1,
    kObject = 2,
    kChannel = 4,
    kExpress = 8,
    kHandler = 16,
    // This flag also makes the test run the configuration check before the act, so the message
    // memo holds lines that the act must then clear.
    kMessages = 32
};

// Act carries out each of these through the menu bar. The four file acts first load the answer
// that the file dialog will take.
enum class TAct { New, OpenGood, OpenDamaged, OpenText, DeleteObject, DeleteSubprogram };

struct TStaleCase {
    const char* name;
    TAct act;
    // The act runs with the object page shown and its poll-period editor open. The in-place editor
    // is what the kObject check expects to be gone.
    bool fromProgramPage; // else the act is chosen while the object page is shown
    // An OR of TCheck bits naming what ShowsNothingOfWhatIsGone inspects after the act; bits left
    // out are not looked at.
    unsigned checks;
};
// Lets gtest print a case by its name in failure messages.
void PrintTo(const TStaleCase& c, std::ostream* os) { *os << c.name; }

class PageRefresh : public TMainWindowTest<TAnsweredBoxes>, public ::testing::WithParamInterface<TStaleCase> {
protected:
    // The window is shown at its size and events are processed first, because every later click is
    // aimed at on-screen rectangles.
    void SetUp() override {
        TMainWindowTest::SetUp();
        ShowAtDefaultSize();
        ProcessEvents();
    }

    // A configuration whose object, bound channel and subprogram the pages then show.
    void FillAndShowEveryPage() {
        m->Config->AddObject(kQbx530);
        auto* object = static_cast<TObjectItem*>(m->Config->Objects.Oldest);
        ELEMList signals;
        // The list holds wrappers around the object's channels; the loop below removes and deletes
        // each wrapper once the two channels are taken out.
        object->ListSignalParams(&signals, true);
        ASSERT_GE(signals.Count, 2u);
        TParamItem* first = static_cast<TParamItemP*>(signals.Oldest)->Item;
        shownChannel = static_cast<TParamItemP*>(signals.Oldest->Newer)->Item;
        // Both channels get a binding, so the channel page lists them; its row 2 is later asserted
        // to show shownChannel.
        object->BindParam(1, 1, first);
        object->BindParam(1, 2, shownChannel);
        while (ELEM* e = signals.Newest) {
            signals.Remove(e);
            delete e;
        }
        // The name "stale" is what the tab search, the Express write-handler row and the editor
        // checks look for.
        T_Action* script = m->Config->CreateSubprogram("stale");
        TStringList text;
        text.Add("push 7");
        ASSERT_TRUE(script->Assemble(text));
        // Linking the subprogram by its Id makes the Express grid name it in the write-handler
        // row.
        first->WriteHandler = script->Id();
        // The object, bindings and subprogram went straight into the model, so the views must be
        // refilled before any page can show them.
        m->RefreshAllViews(m);

        ClickPage(m->tsObjectControl);
        // A click near the list's top-left corner lands on its only line, which fills the property
        // grid asserted next.
        Click(m->gwlbObjectList, 10, 9);
        ASSERT_FALSE(m->gwsgObjectProperty->Cells(0, 0).empty());

        ClickPage(m->tsChannelControlExpress);
        TTreeNode* root = m->gwctObjectList->Items()->GetFirstNode();
        ASSERT_NE(root, nullptr);
        TRect r = root->DisplayRect(true);
        Click(m->gwctObjectList, (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
        Press(m->gwctObjectList, Key::Right); // opens the object's node
        // Down moves to the object's first child node, the channel named first, whose name is
        // asserted in row 1.
        Press(m->gwctObjectList, Key::Down);
        ASSERT_EQ(m->gwsgMainParamPropertiesExpress->Cells(1, 1), first->Name);
        ASSERT_EQ(m->gwsgMainParamPropertiesExpress->Cells(1, kWriteHandlerRow), "stale");
        // The id is kept so that, after a delete, the kHandler check can compare the row with
        // whatever name the configuration now gives that id.
        handler = first->WriteHandler;

        ClickPage(m->tsParamControl);
        TRect cell = m->gwsgParamList->CellRect(1, 2);
        Click(m->gwsgParamList, (cell.Left + cell.Right) / 2, (cell.Top + cell.Bottom) / 2);
        ASSERT_EQ(m->gwsgMainParamProperties->Cells(1, 1), shownChannel->Name);

        ClickPage(m->tsProgramm);
        int stale = 0;
        // Finds the tab captioned with the subprogram's name; that tab is clicked to open it in
        // the editor.
        while (stale < m->tcProgramm->TabCount() && m->tcProgramm->Tab(stale).Caption != "stale")
            ++stale;
        TRect tab = m->tcProgramm->TabRect(stale);
        Click(m->tcProgramm, (tab.Left + tab.Right) / 2, (tab.Top + tab.Bottom) / 2);
        ASSERT_EQ(EditorText(), "push 7");
        // A caption shows while a subprogram is open; the kScript check expects it to be empty
        // after the act.
        ASSERT_FALSE(m->GwStatusBar1->SimpleCaption().empty());
    }

    void ClickPage(TGwTabSheet* sheet) {
        // The page's own tab in pcMain is clicked at its middle, as a user would, and the page
        // must become active.
        TRect r = m->pcMain->TabRect(sheet->TabIndex());
        Click(m->pcMain, (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
        ASSERT_EQ(m->pcMain->ActivePage(), sheet);
    }
    void ChooseInMenu(const std::string& title, const std::string& item) {
        // The item to pick is set before the title is clicked, so the pick is ready when that menu
        // opens.
        ChooseInNextMenu(item);
        ClickMenuBar(m, title);
        ProcessEvents();
    }
    std::string EditorText() {
        std::string out;
        for (int i = 0; i < m->MPSyntaxMemo1->Lines()->Count(); ++i)
            out += (i ? "|" : "") + m->MPSyntaxMemo1->Lines()->Get(i);
        return out;
    }
    // A configuration saved apart: another object and subprogram than the window's.
    std::string SavedBase() {
        std::string path = dir.File("other.cdb");
        // A separate configuration with a different object and subprogram, so after a good open
        // nothing the window showed before belongs to the new base.
        configmanager other;
        other.AddObject(1);
        other.CreateSubprogram("other");
        EXPECT_TRUE(other.SaveDatabase(path));
        return path;
    }
    void Act(TAct act) {
        switch (act) {
        case TAct::New:
            dialogs.Files = {dir.File("new.cdb")};
            ChooseInMenu("&Файл", "Новая База");
            break;
        case TAct::OpenGood:
            dialogs.Files = {SavedBase()};
            ChooseInMenu("&Файл", "&Открыть");
            break;
        case TAct::OpenDamaged: {
            std::string path = SavedBase();
            std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
            // Writes 2000 bytes of one fixed value from byte 600 on. The file opens without
            // truncation, so it keeps the first 600 bytes of a real base and damages the rest.
            f.seekp(600);
            f << std::string(2000, '\xA5');
            f.close();
            dialogs.Files = {path};
            ChooseInMenu("&Файл", "&Открыть");
            break;
        }
        case TAct::OpenText: {
            std::string path = dir.File("notes.cdb");
            // A plain text file with a base's extension, to be opened as if it were a base.
            std::ofstream(path) << "not a base\n";
            dialogs.Files = {path};
            ChooseInMenu("&Файл", "&Открыть");
            break;
        }
        // The two delete acts use no file dialog; they act on what the window has selected.
        case TAct::DeleteObject: ChooseInMenu("Объекты", "Удалить Объект"); break;
        case TAct::DeleteSubprogram: ChooseInMenu("Подпрограммы", "Удалить"); break;
        }
    }

    // The row of the Express main grid that names a channel's write handler.
    static constexpr int kWriteHandlerRow = 5;
    TParamItem* shownChannel = nullptr;
    uint16_t handler = 0;
};

// Each page after the act: the script editor empty and deaf to typing, the object grids empty,
// the channel grid's properties those of the row it shows selected, the Express grids empty.
TEST_P(PageRefresh, ShowsNothingOfWhatIsGone) {
    const TStaleCase& c = GetParam();
    FillAndShowEveryPage();
    // The ASSERTs inside FillAndShowEveryPage return only from that method, so this stops the test
    // after a failed setup.
    if (HasFatalFailure())
        return;
    if (!c.fromProgramPage) {
        // The object's poll period in its in-place editor, open when the act comes.
        ClickPage(m->tsObjectControl);
        ASSERT_EQ(m->gwsgObjectProperty->Cells(0, 1), "Период опроса");
        TRect cell = m->gwsgObjectProperty->CellRect(1, 1);
        Click(m->gwsgObjectProperty, (cell.Left + cell.Right) / 2, (cell.Top + cell.Bottom) / 2);
        // One child control means the in-place editor is open in the grid when the act comes.
        ASSERT_EQ(m->gwsgObjectProperty->ControlCount(), 1);
    }
    if (c.checks & kMessages) {
        ChooseInMenu("&Файл", "Проверка Конфигурации");
        ASSERT_GT(DockableForm->MessageMemo->Lines()->Count(), 0) << "the check found nothing to report";
    }
    Act(c.act);
    // An empty list means the file dialog took the answer queued by Act.
    ASSERT_TRUE(dialogs.Files.empty()) << "the act's dialog did not open";

    if (c.checks & kScript) {
        EXPECT_EQ(m->Config->Current, nullptr);
        EXPECT_EQ(EditorText(), "");
        EXPECT_EQ(m->GwStatusBar1->SimpleCaption(), "");
        EXPECT_FALSE(m->SpeedButton1->Enabled());
        // Typing is tried only from the program page, where the editor is on screen to receive the
        // click.
        if (c.fromProgramPage) {
            Click(m->MPSyntaxMemo1, 60, 10);
            Type(m->MPSyntaxMemo1, "ret");
            EXPECT_EQ(EditorText(), "") << "typing with no subprogram to take it";
            EXPECT_FALSE(m->SpeedButton1->Enabled());
        }
    }
    if (c.checks & kObject) {
        for (TGwStringGrid* g : {m->gwsgObjectProperty, m->gwsgObjectCommand}) {
            EXPECT_EQ(g->ControlCount(), 0) << "an editor left open";
            for (int r = 0; r < g->RowCount(); ++r)
                EXPECT_EQ(g->Cells(0, r) + g->Cells(1, r), "") << "row " << r;
        }
    }
    if (c.checks & kChannel) {
        // The channel shown must be the one in the grid's selected top row, or none. For channel
        // type 3, index 1 named "первый" the expected text is "3:1|первый"; with no channel listed
        // it is "|", two blank cells.
        TGridRect sel = m->gwsgParamList->Selection();
        TParamItem* listed = m->ChannelOfRow(sel.Top);
        EXPECT_NE(listed, shownChannel);
        std::string want =
            listed ? IntToStr(listed->ChannelType) + ":" + IntToStr(listed->ChannelIndex) + "|" + listed->Name
                   : "|";
        EXPECT_EQ(m->gwsgMainParamProperties->Cells(1, 0) + "|" + m->gwsgMainParamProperties->Cells(1, 1),
                  want);
    }
    if (c.checks & kExpress) {
        for (int r = 0; r < m->gwsgMainParamPropertiesExpress->RowCount(); ++r)
            EXPECT_EQ(m->gwsgMainParamPropertiesExpress->Cells(1, r), "") << "row " << r;
        EXPECT_EQ(m->gwsgSpecParamPropertiesExpress->Cells(1, 0), "");
    }
    if (c.checks & kHandler) {
        // After a subprogram delete, the old id must no longer read "stale"; the row must show
        // whatever name the configuration now gives that id.
        EXPECT_NE(m->gwsgMainParamPropertiesExpress->Cells(1, kWriteHandlerRow), "stale");
        EXPECT_EQ(m->gwsgMainParamPropertiesExpress->Cells(1, kWriteHandlerRow),
                  m->Config->GetSubprogramName(handler));
    }
    if (c.checks & kMessages) {
        EXPECT_EQ(DockableForm->MessageMemo->Lines()->Count(), 0) << "messages of the configuration dropped";
    }
}

// kHandler and kMessages are left out here and added case by case below.
constexpr unsigned kEverything = kScript | kObject | kChannel | kExpress;
constexpr unsigned kSubprogramGone = kScript | kHandler;

// The object-page cases open the poll-period editor before the act. DeleteObject leaves the script
// editor untouched, so it skips kScript.
INSTANTIATE_TEST_SUITE_P(
    MainWindow, PageRefresh,
    ::testing::Values(TStaleCase{"New", TAct::New, true, kEverything | kMessages},
                      TStaleCase{"OpenGood", TAct::OpenGood, true, kEverything},
                      TStaleCase{"OpenDamaged", TAct::OpenDamaged, true, kEverything},
                      TStaleCase{"OpenText", TAct::OpenText, true, kEverything},
                      TStaleCase{"NewFromObjectPage", TAct::New, false, kEverything | kMessages},
                      TStaleCase{"DeleteObject", TAct::DeleteObject, false, kObject | kChannel | kExpress},
                      TStaleCase{"DeleteSubprogram", TAct::DeleteSubprogram, true, kSubprogramGone},
                      // The menu opening ends the object's edit, which refills the Express tree: its
                      // grids show no channel, so none names the subprogram gone.
                      TStaleCase{"DeleteSubprogramFromObjectPage", TAct::DeleteSubprogram, false,
                                 kScript | kExpress}),
    [](const ::testing::TestParamInfo<TStaleCase>& i) { return std::string(i.param.name); });

class ChannelPage : public TMainWindowTest<TAnsweredBoxes> {};

// The grid keeps a row selected whenever it lists channels; that row's properties are shown
// without a click, when the page opens and after the list is refilled.
TEST_F(ChannelPage, ShowsThePropertiesOfTheRowItSelects) {
    ShowAtDefaultSize();
    // Two channels of type 3, indices 1 and 2. Only the first, in the top row, is expected to be
    // shown.
    TParamItem* first = m->Config->NewChannel(3, 1);
    first->Name = "первый";
    m->Config->NewChannel(3, 2)->Name = "второй";
    TRect tab = m->pcMain->TabRect(m->tsParamControl->TabIndex());
    Click(m->pcMain, (tab.Left + tab.Right) / 2, (tab.Top + tab.Bottom) / 2);
    ASSERT_EQ(m->pcMain->ActivePage(), m->tsParamControl);

    struct Step {
        const char* type;
        const char* shown; // register and name
    } steps[] = {{"1", "|"}, {"3", "3:1|первый"}, {"7", "|"}, {"3", "3:1|первый"}};
    for (const Step& s : steps) {
        TRect box = m->gwneParamType->ClientRect();
        Click(m->gwneParamType, box.Right / 3, box.Bottom / 2);
        Press(m->gwneParamType, Key::End);
        // Each step types one digit, so after the first step a single Backspace removes the digit
        // the step before typed.
        Press(m->gwneParamType, Key::Backspace);
        Type(m->gwneParamType, s.type);
        EXPECT_EQ(m->gwsgMainParamProperties->Cells(1, 0) + "|" + m->gwsgMainParamProperties->Cells(1, 1),
                  s.shown)
            << "type " << s.type;
    }
}

} // namespace
