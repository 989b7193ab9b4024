// The object lists under the user's clicks. For every device type of the add-object menu whose object
// page shows a value one of its channels holds: the value typed into the channel on the channel page
// renames what names it in every list, and a click on the object's line, already selected, shows the
// page the object now answers. A click
// below the last line keeps the selection and the object's rows, which still open their editors. The
// channel page's object list, clicked on its selected line, offers what the object offers now. And
// every list box of the main window raises OnClick at a click on its selected line. A lone object,
// added by keys, is chosen by the list's keys.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Configmanager.h"
#include "Devicetypes.h"
#include "Objectstore.h"
#include "Umain.h"
#include "Uprogram.h"
#include "cp1251.h"
#include "deviceengine.h"
#include "inputkit.h"
#include "mainwindow_fixture.h"
#include "mainwindow_input.h"
#include "menu_types.h"
#include "sysutils.h"

namespace {

using namespace inputkit;

// The "Значение" row of the channel's grid.
constexpr int kValueRow = 4;

// A grid's rows as "name = value".
std::vector<std::string> Column(TGwStringGrid* g) {
    std::vector<std::string> cells;
    for (int r = 0; r < g->RowCount(); ++r)
        cells.push_back(g->Cells(0, r) + " = " + g->Cells(1, r));
    return cells;
}

// The object's rows and poll commands as it answers them now, as the page lists them: a grid of no
// rows keeps one, blank.
std::vector<std::string> AsListed(std::vector<std::string> rows) {
    if (rows.empty())
        rows.push_back(" = ");
    return rows;
}
// An object's rows of one grid, "name = text", from its names and texts.
std::vector<std::string> RowsOf(TObjectItem* o, void (TObjectItem::*names)(TStrings*),
                                void (TObjectItem::*textOf)(int, std::string&)) {
    TStringList list;
    (o->*names)(&list);
    std::vector<std::string> rows;
    for (int r = 0; r < list.Count(); ++r) {
        std::string text;
        (o->*textOf)(r, text);
        rows.push_back(list[r] + " = " + text);
    }
    return rows;
}
std::vector<std::string> PropertiesOf(TObjectItem* o) {
    return RowsOf(o, &TObjectItem::GetPropertyNames, &TObjectItem::GetPropertyText);
}
std::vector<std::string> CommandsOf(TObjectItem* o) {
    return RowsOf(o, &TObjectItem::GetPollCommandNames, &TObjectItem::GetCommandModeText);
}

std::vector<std::string> Lines(TCustomListBox* list) {
    std::vector<std::string> lines;
    for (int i = 0; i < list->Items()->Count(); ++i)
        lines.push_back(list->Items()->Get(i));
    return lines;
}

// A click on the list's line, and one on its empty part, below its last line.
void ClickLineOf(TCustomListBox* list, int line) {
    TRect r = list->ItemRect(line);
    Click(list, (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
    ProcessEvents();
}
void ClickBelowTheLastLine(TCustomListBox* list) {
    const int y = list->ItemRect(list->Items()->Count() - 1).Bottom + 10;
    ASSERT_LT(y, list->ClientHeight()) << "the lines fill the list";
    Click(list, list->ClientWidth() / 2, y);
    ProcessEvents();
}

class ObjectListTest : public TMainWindowTest<TAnsweredBoxes> {
protected:
    // The object of the type, added by its item of the add-object menu, its line clicked.
    void AddAndShow(int code) {
        ShowAtDefaultSize();
        ProcessEvents();
        for (int i = 0; i < m->mmAddObj->Count(); ++i)
            if (m->mmAddObj->Items(i)->Tag == code)
                m->mmAddObj->Items(i)->Click();
        ShowPageOf(m->gwlbObjectList);
        ClickLine(m->gwlbObjectList, 0);
        object = m->SelectedObject(m->gwlbObjectList);
        ASSERT_NE(object, nullptr);
        dialogs.Shown.clear();
    }

    TObjectItem* object = nullptr;
};

class ObjectList : public ObjectListTest, public ::testing::WithParamInterface<TMenuType> {
protected:
    void SetUp() override {
        ObjectListTest::SetUp();
        AddAndShow(GetParam().code);
    }

    // The object's channels the channel page lists, whose value its page shows: a value text the
    // object takes there changes one of its rows (asked of the object, each value put back after).
    // The asking shows the user nothing: a value text that is no number, put back, is refused.
    std::vector<TParamItem*> ChannelsShownOnThePage() {
        TProblemSink userSink = SetConfigurationProblemSink([](const std::string&) {});
        std::vector<TParamItem*> shown;
        for (ELEM* e = m->Config->Channels.Oldest; e; e = e->Newer) {
            auto* p = static_cast<TParamItem*>(e);
            if (p->Owner != object || p->ChannelType == 0 || p->ChannelIndex == 0 || !p->ValueEditable)
                continue;
            std::string opening;
            object->GetParamValueText(p, opening);
            std::vector<uint8_t> bytes;
            for (int b = 0; b < p->ValueBytes(); ++b)
                bytes.push_back(p->Value[b]);
            const std::vector<std::string> before = PropertiesOf(object);
            object->SetParamValueText(p, NewValue(opening));
            if (PropertiesOf(object) != before)
                shown.push_back(p);
            object->SetParamValueText(p, opening);
            p->Value.Assign(bytes.data(), static_cast<int>(bytes.size()));
            EXPECT_EQ(PropertiesOf(object), before) << Cp1251ToUtf8(p->Name) << " put back";
        }
        SetConfigurationProblemSink(std::move(userSink));
        return shown;
    }

    static std::string NewValue(const std::string& opening) { return opening == "11" ? "12" : "11"; }

    // On the channel page: the channel's type typed into the type box, its row clicked, a new value
    // typed into its "Значение" and Enter.
    void TypeValueOf(TParamItem* p) {
        ShowPageOf(m->gwsgParamList);
        TRect box = m->gwneParamType->ClientRect();
        Click(m->gwneParamType, box.Right / 3, box.Bottom / 2);
        Press(m->gwneParamType, Key::End);
        for (size_t i = m->gwneParamType->Text().size(); i > 0; --i)
            Press(m->gwneParamType, Key::Backspace);
        Type(m->gwneParamType, IntToStr(p->ChannelType));
        int row = -1;
        for (int r = 1; r < m->gwsgParamList->RowCount(); ++r)
            if (m->ChannelOfRow(r) == p)
                row = r;
        ASSERT_GE(row, 1) << "the channel page lists no row of " << Cp1251ToUtf8(p->Name);
        ClickCell(m->gwsgParamList, 1, row);
        ClickCell(m->gwsgMainParamProperties, 1, kValueRow);
        ASSERT_NE(FocusedEditorAt(m->gwsgMainParamProperties, kValueRow), nullptr);
        std::string opening, stored;
        object->GetParamValueText(p, opening);
        PressToFocus('A', Ctrl);
        TypeToFocus(NewValue(opening));
        PressToFocus(Key::Return);
        ProcessEvents();
        object->GetParamValueText(p, stored);
        ASSERT_NE(stored, opening) << "the channel took no value";
    }

    // The first property row the object makes an editor for; -1 for none.
    int FirstRowWithAnEditor() {
        TStringList names;
        object->GetPropertyNames(&names);
        for (int r = 0; r < names.Count(); ++r) {
            TPanel scratch(m);
            scratch.SetParent(m);
            scratch.SetVisible(false);
            TWinControl* editor = object->CreatePropertyEditor(r, &scratch, nullptr, nullptr);
            delete editor;
            if (editor)
                return r;
        }
        return -1;
    }
};

// What every list of the window names against what the objects and channels are named now: the object
// lines of the objects page, the channel page and the Express tree; the channel rows, the offered
// channels and the tree's channels.
void ExpectNamesAsNow(TMainForm* m) {
    std::vector<std::string> objects;
    for (ELEM* e = m->Config->Objects.Oldest; e; e = e->Newer)
        objects.push_back(m->ObjectLineText(static_cast<TObjectItem*>(e)));
    EXPECT_EQ(Lines(m->gwlbObjectList), objects);
    EXPECT_EQ(Lines(m->GwListBox1), objects);
    for (int r = 1; r < m->gwsgParamList->RowCount(); ++r)
        if (TParamItem* p = m->ChannelOfRow(r)) {
            EXPECT_EQ(m->gwsgParamList->Cells(1, r), p->Name) << "channel row " << r;
        }
    int n = 0;
    for (ELEM* e = m->SignalParamList.Oldest; e; e = e->Newer, ++n)
        EXPECT_EQ(m->GwListBox2->Items()->Get(n), static_cast<TParamItemP*>(e)->Item->Name)
            << "offered " << n;
    TTreeNodes* nodes = m->gwctObjectList->Items();
    for (int i = 0; i < nodes->Count(); ++i) {
        TTreeNode* node = nodes->Item(i);
        EXPECT_EQ(node->Text(), node->Parent() ? static_cast<TParamItem*>(node->Data)->Name
                                               : m->ObjectLineText(static_cast<TObjectItem*>(node->Data)))
            << "tree node " << i;
    }
}

// The steps, for each channel whose value the object page shows.
TEST_P(ObjectList, AClickOnTheSelectedLineShowsTheValueTypedIntoItsChannel) {
    const std::vector<TParamItem*> channels = ChannelsShownOnThePage();
    if (channels.empty())
        GTEST_SKIP() << "the object page shows no value of a channel the channel page lists";
    for (TParamItem* p : channels) {
        SCOPED_TRACE(Cp1251ToUtf8(p->Name));
        const std::vector<std::string> shownBefore = Column(m->gwsgObjectProperty);
        ASSERT_NO_FATAL_FAILURE(TypeValueOf(p));
        ShowPageOf(m->gwlbObjectList);
        // The page left ends the edit: the lines that name the address name the new one.
        ExpectNamesAsNow(m);
        ASSERT_EQ(m->gwlbObjectList->ItemIndex(), 0);
        ClickLine(m->gwlbObjectList, 0);
        EXPECT_NE(Column(m->gwsgObjectProperty), shownBefore);
        EXPECT_EQ(Column(m->gwsgObjectProperty), AsListed(PropertiesOf(object)));
        EXPECT_EQ(Column(m->gwsgObjectCommand), AsListed(CommandsOf(object)));
    }
    EXPECT_TRUE(dialogs.Shown.empty());
}

TEST_P(ObjectList, AClickBelowTheLastLineKeepsTheObjectAndItsEditors) {
    const int row = FirstRowWithAnEditor();
    if (row < 0)
        GTEST_SKIP() << "the object makes no editor for its rows";
    const std::vector<std::string> shown = Column(m->gwsgObjectProperty);
    ClickBelowTheLastLine(m->gwlbObjectList);
    EXPECT_EQ(m->gwlbObjectList->ItemIndex(), 0);
    EXPECT_EQ(Column(m->gwsgObjectProperty), shown);
    ClickCell(m->gwsgObjectProperty, 1, row);
    EXPECT_NE(FocusedEditorAt(m->gwsgObjectProperty, row), nullptr) << "row " << row << " opened no editor";
    EXPECT_TRUE(dialogs.Shown.empty());
}

INSTANTIATE_TEST_SUITE_P(Menu, ObjectList, ::testing::ValuesIn(MenuTypes()),
                         [](const ::testing::TestParamInfo<TMenuType>& info) {
                             return std::string(info.param.tag);
                         });

// The channels the object offers for binding, as the model answers now.
std::vector<TParamItem*> Offered(TObjectItem* o) {
    ELEMList offered;
    o->ListSignalParams(&offered, false);
    std::vector<TParamItem*> channels;
    while (ELEM* e = offered.Oldest) {
        channels.push_back(static_cast<TParamItemP*>(e)->Item);
        offered.Remove(e);
        delete e;
    }
    return channels;
}

// The first device type of the add-object menu whose object offers channels to bind.
int FirstTypeOfferingChannels() {
    for (const TMenuType& t : MenuTypes()) {
        configmanager probe;
        if (!Offered(probe.AddObject(t.code)).empty())
            return t.code;
    }
    return 0;
}

// The channel page, shown again after a channel of the object was bound on the Express page, and its
// object list clicked on its selected line: the channels offered are what the object offers now.
TEST_F(ObjectListTest, AClickOnTheChannelPagesSelectedLineListsWhatTheObjectOffersNow) {
    AddAndShow(FirstTypeOfferingChannels());
    ShowPageOf(m->GwListBox2);
    ClickLineOf(m->GwListBox1, 0);
    TParamItem* bound = Offered(object).front();
    ShowPageOf(m->gwctObjectList);
    ASSERT_TRUE(ClickNodeOf(m->gwctObjectList, bound));
    Press(m->gwctObjectList, Key::Space);
    ASSERT_NE(bound->ChannelType, 0) << "the Express page bound nothing";
    ShowPageOf(m->GwListBox2);
    std::vector<std::string> names;
    for (TParamItem* p : Offered(object))
        names.push_back(p->Name);
    // The page shown lists them at once, and a click on the line lists them again.
    EXPECT_EQ(Lines(m->GwListBox2), names);
    ASSERT_EQ(m->GwListBox1->ItemIndex(), 0);
    ClickLineOf(m->GwListBox1, 0);
    EXPECT_EQ(Lines(m->GwListBox2), names);
    EXPECT_TRUE(dialogs.Shown.empty());
}

// An edit's end names every line anew by the object or channel it shows, in a list out of step with
// what it was filled from too: with each list's first line gone, the lines after it name their own
// object and channel, not the one before theirs.
TEST_F(ObjectListTest, EveryLineIsNamedByItsOwnObjectInAListOutOfStep) {
    const TDeviceType* type = FindDeviceTypeByTag("SIR2V");
    ASSERT_NE(type, nullptr);
    AddAndShow(type->Code);
    auto* first = dynamic_cast<TDeviceEngine*>(object);
    AddAndShow(type->Code);
    auto* second = dynamic_cast<TDeviceEngine*>(m->Config->Objects.Newest);
    ASSERT_TRUE(first && second && first != second);
    ShowPageOf(m->GwListBox2);
    ClickLineOf(m->GwListBox1, 1);
    const std::vector<TParamItem*> offered = Offered(second);
    ASSERT_GE(offered.size(), 3u);
    ASSERT_EQ(Lines(m->GwListBox2).size(), offered.size());
    for (TCustomListBox* list : {m->GwListBox1, m->gwlbObjectList, m->GwListBox2})
        list->Items()->Delete(0);
    first->ApplyPropertyValue(2, "5");
    second->ApplyPropertyValue(2, "7");
    std::vector<std::string> names;
    for (size_t i = 0; i < offered.size(); ++i) {
        offered[i]->Name = "канал " + std::to_string(i);
        if (i > 0)
            names.push_back(offered[i]->Name);
    }
    m->ShowNames();
    const std::vector<std::string> objects{m->ObjectLineText(second)};
    EXPECT_EQ(Lines(m->GwListBox1), objects);
    EXPECT_EQ(Lines(m->gwlbObjectList), objects);
    EXPECT_EQ(Lines(m->GwListBox2), names);
    EXPECT_TRUE(dialogs.Shown.empty());
}

// Every list box of the window, on whatever page: a click on its selected line raises OnClick, one
// below its last line nothing.
TEST_F(ObjectListTest, EveryListBoxOfTheWindowRaisesOnClickAtItsSelectedLine) {
    // An object that offers channels to bind, so that the channel page's second list has lines too.
    AddAndShow(FirstTypeOfferingChannels());
    ShowPageOf(m->GwListBox1);
    ClickLineOf(m->GwListBox1, 0);
    int lists = 0;
    for (int i = 0; i < m->ComponentCount(); ++i) {
        auto* list = dynamic_cast<TCustomListBox*>(m->Components(i));
        if (!list)
            continue;
        ++lists;
        SCOPED_TRACE("list box " + std::to_string(lists));
        ASSERT_GT(list->Items()->Count(), 0);
        ShowPageOf(list);
        int clicks = 0;
        const TNotifyEvent handler = list->OnClick;
        list->OnClick = [&clicks, handler](TObject* sender) {
            ++clicks;
            if (handler)
                handler(sender);
        };
        ClickLineOf(list, 0);
        ClickLineOf(list, 0);
        EXPECT_EQ(clicks, 2);
        ClickBelowTheLastLine(list);
        EXPECT_EQ(clicks, 2);
        EXPECT_EQ(list->ItemIndex(), 0);
        list->OnClick = handler;
    }
    // The object page's list and the channel page's two.
    EXPECT_EQ(lists, 3);
    EXPECT_TRUE(dialogs.Shown.empty());
}

// A key of the object list, pressed with nothing selected.
struct TListKey {
    const char* Name;
    int Key;
};
void PrintTo(const TListKey& k, std::ostream* os) { *os << k.Name; }

class LoneObjectByKeys : public ObjectListTest, public ::testing::WithParamInterface<TListKey> {};

// One object added from the menu bar by keys (Alt+Ф, Right to "Объекты", Right into its cascade, Up,
// Enter) with the object list keeping the focus; a key that moves the list's caret chooses the object
// and shows its rows.
TEST_P(LoneObjectByKeys, ChoosesItAndShowsItsRows) {
    // The key Ф of the Russian layout.
    constexpr int kCyrillicEf = 0x0424;
    ShowAtDefaultSize();
    ProcessEvents();
    ASSERT_TRUE(m->gwlbObjectList->Focused());
    Press(m->gwlbObjectList, kCyrillicEf, Alt, "ф");
    ProcessEvents();
    for (int key : {Key::Right, Key::Right, Key::Up, Key::Return}) {
        PressToFocus(key);
        ProcessEvents();
    }
    ASSERT_EQ(m->Config->Objects.Count, 1u);
    ASSERT_EQ(Lines(m->gwlbObjectList).size(), 1u);
    // The window system gives the list the focus back when the menu lets the keyboard go; here the
    // user's Tab away and back does, and the line is drawn focused.
    PressToFocus(Key::Tab);
    ProcessEvents();
    PressToFocus(Key::Tab, Shift);
    ProcessEvents();
    ASSERT_TRUE(m->gwlbObjectList->Focused());
    ASSERT_EQ(m->gwlbObjectList->Perform(LB_GETCARETINDEX, 0, 0), 0);
    ASSERT_EQ(m->gwlbObjectList->ItemIndex(), -1);
    const std::vector<std::string> before = Column(m->gwsgObjectProperty);
    // Adding said what plug-in file it missed.
    dialogs.Shown.clear();

    PressToFocus(GetParam().Key);
    ProcessEvents();
    EXPECT_EQ(m->gwlbObjectList->ItemIndex(), 0);
    auto* object = static_cast<TObjectItem*>(m->Config->Objects.Oldest);
    EXPECT_EQ(m->SelectedObject(m->gwlbObjectList), object);
    EXPECT_NE(Column(m->gwsgObjectProperty), before);
    EXPECT_EQ(Column(m->gwsgObjectProperty), AsListed(PropertiesOf(object)));
    EXPECT_EQ(Column(m->gwsgObjectCommand), AsListed(CommandsOf(object)));
    EXPECT_EQ(m->Config->Objects.Count, 1u);
    EXPECT_TRUE(dialogs.Shown.empty());
}

const TListKey kListKeys[] = {{"Down", Key::Down},         {"Up", Key::Up},
                              {"Home", Key::Home},         {"End", Key::End},
                              {"PageDown", Key::PageDown}, {"PageUp", Key::PageUp}};
INSTANTIATE_TEST_SUITE_P(Keys, LoneObjectByKeys, ::testing::ValuesIn(kListKeys),
                         [](const ::testing::TestParamInfo<TListKey>& i) {
                             return std::string(i.param.Name);
                         });

} // namespace
