// The in-place editors of the main window's grids under the user's mouse: one click on a cell opens
// its editor, however the edit before it ended, and what the user then types is stored.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>

#include "Configmanager.h"
#include "Devicetypes.h"
#include "Umain.h"
#include "Uprogram.h"
#include "Userobject.h"
#include "actions.h"
#include "cp1251.h"
#include "inputkit.h"
#include "mainwindow_fixture.h"
#include "mainwindow_input.h"
#include "screenkit.h"

namespace {

using namespace inputkit;

using TGridOf = TGwStringGrid* TMainForm::*;

// A grid that edits in place: two rows with typed editors, and what the cases type into them.
struct TGridCase {
    const char* name;
    TGridOf grid;
    TGridOf partner; // the other grid of its page
    int typed;
    const char* before; // typed first, and ended as the case ends it
    const char* fits;   // typed after the click, and the row's text then
    const char* shown;
    int other;
    const char* fitsOther;
    const char* shownOther;
    int plain;           // a row without an editor; -1: none
    const char* refused; // typed first instead of `before`, refused with one message
};

// How the edit before the click ends, and where the click then goes.
enum class TEnd { Tab, Enter, Click, OtherGrid, RowWithoutEditor, RefusedBoxEnter, RefusedBoxOk };

struct TClickCase {
    const TGridCase* grid;
    TEnd end;
};

const char* EndName(TEnd e) {
    switch (e) {
    case TEnd::Tab: return "TabThenTheSameCell";
    case TEnd::Enter: return "EnterThenAnotherCell";
    case TEnd::Click: return "ClickOnAnotherCell";
    case TEnd::OtherGrid: return "ClickInTheOtherGrid";
    case TEnd::RowWithoutEditor: return "ClickOnARowWithoutEditorThenAnotherCell";
    case TEnd::RefusedBoxEnter: return "RefusedBoxClosedWithEnter";
    case TEnd::RefusedBoxOk: return "RefusedBoxClosedWithOk";
    }
    return "";
}

// The Radon channel's set points read in thousandths of a metre, 0.000 to 65.535. Its value takes no
// typing (a measured value): the row keeps showing it.
const TGridCase kGrids[] = {
    {"ObjectProperties", &TMainForm::gwsgObjectProperty, &TMainForm::gwsgObjectCommand, 4, "2", "3", "3", 2,
     "ABC", "ABC", 0, "300"},
    {"ObjectCommands", &TMainForm::gwsgObjectCommand, &TMainForm::gwsgObjectProperty, 2, "5", "7", "7", 3,
     "8", "8", 1, "70000"},
    {"ChannelMain", &TMainForm::gwsgMainParamProperties, &TMainForm::gwsgSpecParamProperties, 7, "3", "25",
     "25", 4, "7", "255", 0, "300"},
    {"ChannelSetpoints", &TMainForm::gwsgSpecParamProperties, &TMainForm::gwsgMainParamProperties, 0, "1",
     "25", "25.000 M", 1, "30", "30.000 M", -1, "70"},
    {"ExpressMain", &TMainForm::gwsgMainParamPropertiesExpress, &TMainForm::gwsgSpecParamPropertiesExpress, 7,
     "3", "25", "25", 4, "7", "255", 0, "300"},
    {"ExpressSetpoints", &TMainForm::gwsgSpecParamPropertiesExpress,
     &TMainForm::gwsgMainParamPropertiesExpress, 0, "1", "25", "25.000 M", 1, "30", "30.000 M", -1, "70"},
};

const TGridCase& CaseOf(TGridOf grid) {
    return *std::find_if(std::begin(kGrids), std::end(kGrids),
                         [grid](const TGridCase& c) { return c.grid == grid; });
}

std::vector<TClickCase> AllClickCases() {
    std::vector<TClickCase> out;
    for (const TGridCase& g : kGrids)
        for (TEnd e : {TEnd::Tab, TEnd::Enter, TEnd::Click, TEnd::OtherGrid, TEnd::RowWithoutEditor,
                       TEnd::RefusedBoxEnter, TEnd::RefusedBoxOk})
            if (e != TEnd::RowWithoutEditor || g.plain >= 0)
                out.push_back({&g, e});
    return out;
}

void PrintTo(const TClickCase& c, std::ostream* os) { *os << c.grid->name << "_" << EndName(c.end); }

constexpr int kUserObject = 1;
constexpr int kRadonRitz = 36; // its measured channel has two typed set points and a typed value

class EditorClicks : public TMainWindowTest<TStandInBoxes> {
protected:
    void SetUp() override {
        TMainWindowTest::SetUp();
        ShowAtDefaultSize();
        ProcessEvents();
        user = static_cast<TUserObjItem*>(m->Config->AddObject(kUserObject));
        user->ApplyCommandCount("1");
        user->ApplySelectedCommandItem(1);
        TObjectItem* radon = m->Config->AddObject(kRadonRitz);
        ELEMList signals;
        radon->ListSignalParams(&signals, true);
        ASSERT_NE(signals.Oldest, nullptr);
        channel = static_cast<TParamItemP*>(signals.Oldest)->Item;
        radon->BindParam(1, 1, channel);
        while (ELEM* e = signals.Newest) {
            signals.Remove(e);
            delete e;
        }
        m->RefreshAllViews(m);

        ShowPageOf(m->gwlbObjectList);
        int line = 0;
        for (ELEM* e = m->ObjectSnapshot.Oldest; e && static_cast<TObjectItemP*>(e)->Item != user;
             e = e->Newer)
            ++line;
        ClickLine(m->gwlbObjectList, line);
        ASSERT_EQ(m->SelectedObject(m->gwlbObjectList), user);
        ShowPageOf(m->gwsgParamList);
        ClickCell(m->gwsgParamList, 1, 1);
        ASSERT_EQ(m->gwsgMainParamProperties->Cells(1, 1), channel->Name);
        SelectChannelNode();
        // The plug-in folder holds none of the Radon object's subprograms; each said so.
        dialogs.Shown.clear();
    }

    // The channel's node in the Express tree, clicked; the page shown again rebuilds the tree.
    void SelectChannelNode() {
        ShowPageOf(m->gwctObjectList);
        ClickNodeOf(m->gwctObjectList, channel);
        ASSERT_EQ(m->gwsgMainParamPropertiesExpress->Cells(1, 1), channel->Name);
    }
    static void TypeOver(const std::string& text) {
        PressToFocus('A', Ctrl);
        TypeToFocus(text);
    }

    TUserObjItem* user = nullptr;
    TParamItem* channel = nullptr;
};

// The cases above cover every grid of the window in which a click on a value cell opens an editor.
TEST_F(EditorClicks, EveryGridThatEditsInPlaceHasItsCases) {
    int editing = 0;
    for (int i = 0; i < m->ComponentCount(); ++i) {
        auto* g = dynamic_cast<TGwStringGrid*>(m->Components(i));
        if (!g)
            continue;
        SelectChannelNode();
        ShowPageOf(g);
        bool edits = false;
        for (int r = g->FixedRows(); r < g->RowCount() && !edits; ++r) {
            ClickCell(g, 1, r);
            for (int k = 0; k < g->ControlCount(); ++k)
                if (auto* host = dynamic_cast<TPanel*>(g->Controls(k)))
                    edits = edits || (host->Visible() && host->ControlCount() == 1);
        }
        const bool listed = std::any_of(std::begin(kGrids), std::end(kGrids),
                                        [&](const TGridCase& c) { return m->*c.grid == g; });
        EXPECT_EQ(edits, listed) << "grid " << i << " " << g->Name();
        editing += edits;
    }
    EXPECT_EQ(editing, int(std::size(kGrids)));
}

class EditorClick : public EditorClicks, public ::testing::WithParamInterface<TClickCase> {};

// After the edit ends, one click on a value cell opens that cell's editor with the focus, and what
// the user types there and ends with Enter is stored; a refused edit shows its one message and puts
// its row back.
TEST_P(EditorClick, OneClickOpensTheCellsEditor) {
    const TGridCase& c = *GetParam().grid;
    const TEnd end = GetParam().end;
    TGwStringGrid* g = m->*c.grid;
    ShowPageOf(g);
    const std::string opening = g->Cells(1, c.typed);
    ClickCell(g, 1, c.typed);
    ASSERT_NE(FocusedEditorAt(g, c.typed), nullptr) << "the first click";

    const bool refused = end == TEnd::RefusedBoxEnter || end == TEnd::RefusedBoxOk;
    dialogs.Close = end == TEnd::RefusedBoxEnter ? TBoxClose::Enter : TBoxClose::Ok;
    TypeOver(refused ? c.refused : c.before);
    TGwStringGrid* target = g;
    const TGridCase* into = &c;
    int row = c.other;
    switch (end) {
    case TEnd::Tab:
        PressToFocus(Key::Tab);
        row = c.typed;
        break;
    case TEnd::Enter: PressToFocus(Key::Return); break;
    case TEnd::OtherGrid:
        into = &CaseOf(c.partner);
        target = m->*c.partner;
        row = into->typed;
        break;
    case TEnd::RowWithoutEditor:
        PressToFocus(Key::Tab);
        ProcessEvents();
        ClickCell(g, 1, c.plain);
        EXPECT_EQ(g->ControlCount(), 0) << "a host left behind by the row without an editor";
        break;
    default: break;
    }
    ClickCell(target, 1, row);
    EXPECT_EQ(dialogs.Shown.size(), refused ? 1u : 0u);
    if (refused) {
        EXPECT_EQ(g->Cells(1, c.typed), opening) << "the refused row";
    }
    ASSERT_NE(FocusedEditorAt(target, row), nullptr) << "the click after the edit";

    const bool same = row == into->typed;
    TypeOver(same ? into->fits : into->fitsOther);
    PressToFocus(Key::Return);
    PressToFocus(Key::Tab); // the row shows what is stored once its editor closes
    ProcessEvents();
    EXPECT_EQ(target->Cells(1, row), same ? into->shown : into->shownOther);
    EXPECT_EQ(dialogs.Shown.size(), refused ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(MainWindow, EditorClick, ::testing::ValuesIn(AllClickCases()),
                         [](const ::testing::TestParamInfo<TClickCase>& i) {
                             return std::string(i.param.grid->name) + "_" + EndName(i.param.end);
                         });

// The subprogram list of a channel's handler cell, opened, shows its longest name whole, in every
// grid that shows channels.
TEST_F(EditorClicks, TheHandlerListShowsItsLongestNameWhole) {
    const std::string longest = "log_handleStateChangeOfEveryBoundChannel";
    ASSERT_NE(m->Config->Actions->CreateAction(longest), nullptr);
    for (TGwStringGrid* g : {m->gwsgMainParamProperties, m->gwsgMainParamPropertiesExpress}) {
        if (g == m->gwsgMainParamPropertiesExpress)
            SelectChannelNode();
        ShowPageOf(g);
        constexpr int kWriteHandlerRow = 5;
        ClickCell(g, 1, kWriteHandlerRow);
        auto* list = dynamic_cast<TComboBox*>(FocusedEditorAt(g, kWriteHandlerRow));
        ASSERT_NE(list, nullptr);
        ASSERT_GE(list->Items()->IndexOf(longest), 0);
        Click(list, list->Width() - 4, list->Height() / 2);
        ProcessEvents();
        TBitmap open, measure;
        ASSERT_TRUE(screenkit::DropDown(list, open));
        measure.Canvas()->Font()->Assign(list->Font());
        EXPECT_GT(list->Width(), 0);
        EXPECT_GE(open.Width(), measure.Canvas()->TextWidth(longest)) << g->Name();
        PressToFocus(Key::Escape);
        ClickCell(g, 1, 1);
    }
    EXPECT_TRUE(dialogs.Shown.empty());
}

// The configuration's bytes as a save writes them.
std::string SavedBytes(configmanager* config, const std::string& path) {
    EXPECT_TRUE(config->SaveDatabase(path));
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void PrintTo(const TGridCase* c, std::ostream* os) { *os << c->name; }

class EditorTyping : public EditorClicks, public ::testing::WithParamInterface<const TGridCase*> {};

// A value typed key by key into a cell changes nothing until the edit ends: no key stores a half-typed
// value. "Файл > Сохранить" chosen while the editor still holds the focus ends the edit first, so the
// file holds what was typed.
TEST_P(EditorTyping, NothingIsStoredBeforeTheEditEndsAndSaveEndsIt) {
    const TGridCase& c = *GetParam();
    TGwStringGrid* g = m->*c.grid;
    ShowPageOf(g);
    ClickCell(g, 1, c.typed);
    ASSERT_NE(FocusedEditorAt(g, c.typed), nullptr);
    const std::string probe = dir.File("probe.cdb");
    const std::string before = SavedBytes(m->Config, probe);
    ASSERT_EQ(SavedBytes(m->Config, probe), before) << "a save is not the same twice";
    PressToFocus('A', Ctrl);
    for (char k : std::string(c.fits)) {
        TypeToFocus(std::string(1, k));
        EXPECT_EQ(SavedBytes(m->Config, probe), before) << "stored while typing, after " << k;
    }
    ASSERT_NE(FocusedEditorAt(g, c.typed), nullptr);

    m->DatabaseFileName = dir.File("saved.cdb");
    dialogs.DlgAnswer = mrYes;
    ChooseInNextMenu("Сохранить");
    ClickMenuBar(m, "&Файл");
    ProcessEvents();
    EXPECT_EQ(g->Cells(1, c.typed), c.shown);
    std::ifstream in(m->DatabaseFileName, std::ios::binary);
    const std::string saved(std::istreambuf_iterator<char>(in), {});
    EXPECT_NE(saved, before);
    EXPECT_EQ(saved, SavedBytes(m->Config, probe));
    // A set point names the bounds handler, which no plug-in file filled: the save asked about it.
    const bool leftOut = !m->Config->SubprogramsLeftOut().empty();
    EXPECT_EQ(leftOut, c.grid == &TMainForm::gwsgSpecParamProperties ||
                           c.grid == &TMainForm::gwsgSpecParamPropertiesExpress);
    EXPECT_EQ(dialogs.Shown.size(), leftOut ? 1u : 0u);
}

std::vector<const TGridCase*> AllGrids() {
    std::vector<const TGridCase*> grids;
    for (const TGridCase& g : kGrids)
        grids.push_back(&g);
    return grids;
}

std::string GridName(const ::testing::TestParamInfo<const TGridCase*>& i) { return i.param->name; }

INSTANTIATE_TEST_SUITE_P(MainWindow, EditorTyping, ::testing::ValuesIn(AllGrids()), GridName);

class EditorUndo : public EditorClicks, public ::testing::WithParamInterface<const TGridCase*> {};

// Escape drops what was typed: the editor shows the stored text again, and the click that then
// leaves stores nothing.
TEST_P(EditorUndo, EscapeDropsWhatWasTyped) {
    const TGridCase& c = *GetParam();
    TGwStringGrid* g = m->*c.grid;
    ShowPageOf(g);
    const std::string opening = g->Cells(1, c.typed);
    ClickCell(g, 1, c.typed);
    TWinControl* editor = FocusedEditorAt(g, c.typed);
    ASSERT_NE(editor, nullptr);
    const std::string shown = editor->Text();
    const std::string probe = dir.File("probe.cdb");
    const std::string before = SavedBytes(m->Config, probe);
    TypeOver(c.fits);
    PressToFocus(Key::Escape);
    EXPECT_EQ(editor->Text(), shown);
    ClickCell(g, 1, c.other);
    EXPECT_EQ(g->Cells(1, c.typed), opening);
    EXPECT_EQ(SavedBytes(m->Config, probe), before);
    EXPECT_TRUE(dialogs.Shown.empty());
}

// A value stored with Enter stays when the same editor's next text is refused: the refusal puts
// back what Enter stored, not what the editor opened with.
TEST_P(EditorUndo, ARefusalAfterEnterKeepsWhatEnterStored) {
    const TGridCase& c = *GetParam();
    TGwStringGrid* g = m->*c.grid;
    ShowPageOf(g);
    ClickCell(g, 1, c.typed);
    ASSERT_NE(FocusedEditorAt(g, c.typed), nullptr);
    TypeOver(c.fits);
    PressToFocus(Key::Return);
    TypeOver(c.refused);
    ClickCell(g, 1, c.other);
    EXPECT_EQ(dialogs.Shown.size(), 1u);
    EXPECT_EQ(g->Cells(1, c.typed), c.shown);
}

INSTANTIATE_TEST_SUITE_P(MainWindow, EditorUndo, ::testing::ValuesIn(AllGrids()), GridName);

} // namespace

namespace {

constexpr int kQbx510 = 3;
constexpr char kTicked = '\xFE'; // a ticked box, as the row draws it in Wingdings

// How the user leaves a row of check boxes after ticking one.
enum class TBitsLeave {
    ClickAnotherRowsName,
    ClickAnotherRowsValue,
    TabTwiceThenAnotherRow,
    ClickTheObjectList
};

void PrintTo(TBitsLeave l, std::ostream* os) {
    switch (l) {
    case TBitsLeave::ClickAnotherRowsName: *os << "ClickAnotherRowsName"; break;
    case TBitsLeave::ClickAnotherRowsValue: *os << "ClickAnotherRowsValue"; break;
    case TBitsLeave::TabTwiceThenAnotherRow: *os << "TabTwiceThenAnotherRow"; break;
    case TBitsLeave::ClickTheObjectList: *os << "ClickTheObjectList"; break;
    }
}

class BitBoxes : public TMainWindowTest<TStandInBoxes> {};

class BitBoxLeft : public TMainWindowTest<TStandInBoxes>, public ::testing::WithParamInterface<TBitsLeave> {
protected:
    static int RowNamed(TGwStringGrid* g, const std::string& name) {
        for (int r = 0; r < g->RowCount(); ++r)
            if (g->Cells(0, r) == name)
                return r;
        return -1;
    }
};

// A box ticked in the row of an object's inputs and the row left: the editor closes, the bit stays
// set, and the program goes on (a click then opens the next cell's editor).
TEST_P(BitBoxLeft, TheBitStaysSetAndTheProgramGoesOn) {
    ShowAtDefaultSize();
    ProcessEvents();
    TObjectItem* qbx = m->Config->AddObject(kQbx510);
    m->RefreshAllViews(m);
    // The plug-in folder holds none of its subprograms; each said so.
    dialogs.Shown.clear();
    ShowPageOf(m->gwlbObjectList);
    ClickLine(m->gwlbObjectList, 0);
    TGwStringGrid* g = m->gwsgObjectProperty;
    const int bits = RowNamed(g, "Инверсия ТC/ДТКЗ"), mode = RowNamed(g, "Режим ТУ-4");
    ASSERT_GE(bits, 0);
    ASSERT_GE(mode, 0);
    const std::string before = g->Cells(1, bits);
    ClickCell(g, 1, bits);
    TWinControl* panel = FocusedEditorAt(g, bits);
    ASSERT_NE(panel, nullptr);
    ASSERT_GT(panel->ControlCount(), 0);
    TControl* box = panel->Controls(0);
    Click(box, box->Width() / 2, box->Height() / 2);
    switch (GetParam()) {
    case TBitsLeave::ClickAnotherRowsName: ClickCell(g, 0, mode); break;
    case TBitsLeave::ClickAnotherRowsValue: ClickCell(g, 1, mode); break;
    case TBitsLeave::TabTwiceThenAnotherRow:
        PressToFocus(Key::Tab);
        PressToFocus(Key::Tab);
        ClickCell(g, 1, mode);
        break;
    case TBitsLeave::ClickTheObjectList: ClickLine(m->gwlbObjectList, 0); break;
    }
    ProcessEvents();
    std::string stored;
    qbx->GetPropertyText(bits, stored);
    EXPECT_NE(stored, before);
    EXPECT_EQ(stored[0], kTicked);
    EXPECT_EQ(stored.substr(1), before.substr(1));
    EXPECT_EQ(g->Cells(1, bits), stored);
    if (GetParam() != TBitsLeave::ClickTheObjectList) {
        EXPECT_NE(FocusedEditorAt(g, mode), nullptr) << "the click that left opened no editor";
    }
    ClickCell(g, 1, bits);
    EXPECT_NE(FocusedEditorAt(g, bits), nullptr);
    EXPECT_TRUE(dialogs.Shown.empty());
}

// Every row of boxes any device type of the add-object menu offers: each box whole inside the grid,
// at the window's first size, and a click on it ticks its own bit.
TEST_F(BitBoxes, EveryBoxIsWholeAndTicksItsOwnBit) {
    ShowAtDefaultSize();
    ProcessEvents();
    int rows = 0;
    for (const TObjectMenuEntry& entry : ObjectMenu()) {
        const TDeviceType* type = entry.Code ? FindDeviceTypeByCode(entry.Code) : nullptr;
        if (!type || !type->Creatable)
            continue;
        TObjectItem* object = m->Config->AddObject(entry.Code);
        m->RefreshAllViews(m);
        ShowPageOf(m->gwlbObjectList);
        ClickLine(m->gwlbObjectList, 0);
        for (TGwStringGrid* g : {m->gwsgObjectProperty, m->gwsgObjectCommand})
            for (int r = 0; r < g->RowCount(); ++r) {
                ClickCell(g, 1, r);
                auto* panel = dynamic_cast<TPanel*>(FocusedEditorAt(g, r));
                if (!panel)
                    continue;
                ++rows;
                const std::string what = std::string(type->Tag) + " " + Cp1251ToUtf8(g->Cells(0, r));
                const TRect grid = ScreenClient(g);
                for (int k = 0; k < panel->ControlCount(); ++k) {
                    TControl* box = panel->Controls(k);
                    const TRect at = ScreenBounds(box);
                    EXPECT_TRUE(at.Left >= grid.Left && at.Top >= grid.Top && at.Right <= grid.Right &&
                                at.Bottom <= grid.Bottom)
                        << what << ": box " << k << " is cut by the grid";
                    std::string before;
                    object->GetPropertyText(r, before);
                    Click(box, box->Width() / 2, box->Height() / 2);
                    std::string after;
                    object->GetPropertyText(r, after);
                    for (size_t i = 0; i < before.size() && i < after.size(); ++i)
                        EXPECT_EQ(before[i] != after[i], int(i) == k)
                            << what << ": box " << k << ", bit " << i;
                }
                ClickLine(m->gwlbObjectList, 0);
            }
        m->Config->DeleteObject(object);
        m->RefreshAllViews(m);
    }
    EXPECT_GT(rows, 0);
}

INSTANTIATE_TEST_SUITE_P(MainWindow, BitBoxLeft,
                         ::testing::Values(TBitsLeave::ClickAnotherRowsName,
                                           TBitsLeave::ClickAnotherRowsValue,
                                           TBitsLeave::TabTwiceThenAnotherRow,
                                           TBitsLeave::ClickTheObjectList),
                         [](const ::testing::TestParamInfo<TBitsLeave>& i) {
                             std::ostringstream os;
                             PrintTo(i.param, &os);
                             return os.str();
                         });

} // namespace
