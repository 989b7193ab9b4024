// A user's mouse and keys on a list box, answered as a Windows list box answers them: OnClick at the
// end of every click on an item, the selected one included, and once however far the mouse moved
// while held; nothing for a click below the last item, for a right or middle click, nor for a key that
// moves no selection. With nothing selected, a key that moves the caret selects the item it leaves the
// caret on, the caret's own included. In each of the three selection styles.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms.h"
#include "inputkit.h"
#include "stdctrls.h"

namespace {

using namespace inputkit;

enum class TStyle { Single, Multiple, Extended };
using enum TStyle;

// The empty part of the box, below its last item.
constexpr int kBelow = -1;

// One act of the user: a click (of a button, with modifiers), a double click, a drag from one item
// to another, a key pressed on the focused box, or Tab from the edit beside it into the box.
struct TStep {
    enum { Click, DoubleClick, Drag, Key, TabIn } Act;
    int Item = 0;
    int To = 0; // a drag's last item
    int KeyCode = 0;
    TMods Mods = None;
    inputkit::TButton Button = Left;
};

TStep ClickOn(int item, TMods mods = None, inputkit::TButton button = Left) {
    return {TStep::Click, item, 0, 0, mods, button};
}
TStep DoubleClickOn(int item) { return {TStep::DoubleClick, item}; }
TStep DragOver(int from, int to) { return {TStep::Drag, from, to}; }
TStep KeyOf(int key, TMods mods = None) { return {TStep::Key, 0, 0, key, mods}; }
const TStep kTabIn = {TStep::TabIn};

struct TListCase {
    const char* Name;
    TStyle Style;
    std::vector<TStep> Before; // the state the user made first; its clicks are not counted
    std::vector<TStep> Steps;
    int Clicks;                // OnClick raised by Steps
    std::vector<int> Selected; // the items selected afterwards
    int ItemIndex;             // for a multiple selection, the item with the focus rectangle
    int DblClicks = 0;
    int Items = 4;
};

void PrintTo(const TListCase& c, std::ostream* os) { *os << c.Name; }

const TListCase kListCases[] = {
    // The mouse.
    {"SingleClickOnAnotherItem", Single, {ClickOn(1)}, {ClickOn(2)}, 1, {2}, 2},
    {"SingleClickOnTheSelectedItem", Single, {ClickOn(1)}, {ClickOn(1)}, 1, {1}, 1},
    {"SingleCtrlClickOnTheSelectedItem", Single, {ClickOn(1)}, {ClickOn(1, Ctrl)}, 1, {1}, 1},
    {"SingleClickBelowTheItems", Single, {ClickOn(1)}, {ClickOn(kBelow)}, 0, {1}, 1},
    {"SingleClickBelowWithNothingSelected", Single, {}, {ClickOn(kBelow)}, 0, {}, -1},
    {"SingleDoubleClickBelowTheItems", Single, {ClickOn(1)}, {DoubleClickOn(kBelow)}, 0, {1}, 1},
    {"SingleDoubleClickOnAnItem", Single, {}, {DoubleClickOn(2)}, 1, {2}, 2, 1},
    {"SingleDragOverThreeItems", Single, {ClickOn(1)}, {DragOver(0, 3)}, 1, {3}, 3},
    {"SingleDragFromBelowOntoAnItem", Single, {ClickOn(2)}, {DragOver(kBelow, 0)}, 0, {2}, 2},
    {"SingleRightClickOnAnotherItem", Single, {ClickOn(1)}, {ClickOn(3, None, Right)}, 0, {1}, 1},
    {"SingleMiddleClickOnAnotherItem", Single, {ClickOn(1)}, {ClickOn(3, None, Middle)}, 0, {1}, 1},
    {"MultipleClickSelectsOneMore", Multiple, {ClickOn(1)}, {ClickOn(2)}, 1, {1, 2}, 2},
    {"MultipleClickOnASelectedItemDeselectsIt", Multiple, {ClickOn(1)}, {ClickOn(1)}, 1, {}, 1},
    {"MultipleClickBelowTheItems", Multiple, {ClickOn(1), ClickOn(2)}, {ClickOn(kBelow)}, 0, {1, 2}, 2},
    {"ExtendedClickSelectsOnlyIt", Extended, {ClickOn(0), ClickOn(1, Ctrl)}, {ClickOn(2)}, 1, {2}, 2},
    {"ExtendedClickOnOneOfTheSelected", Extended, {ClickOn(1), ClickOn(2, Ctrl)}, {ClickOn(1)}, 1, {1}, 1},
    {"ExtendedCtrlClickDeselects", Extended, {ClickOn(1), ClickOn(2, Ctrl)}, {ClickOn(2, Ctrl)}, 1, {1}, 2},
    {"ExtendedShiftClickSelectsTheRange", Extended, {ClickOn(1)}, {ClickOn(3, Shift)}, 1, {1, 2, 3}, 3},
    {"ExtendedClickBelowTheItems", Extended, {ClickOn(1), ClickOn(2, Ctrl)}, {ClickOn(kBelow)}, 0, {1, 2}, 2},
    // The keys.
    {"SingleDownMovesTheSelection", Single, {ClickOn(1)}, {KeyOf(Key::Down)}, 1, {2}, 2},
    {"SingleEndMovesTheSelection", Single, {ClickOn(1)}, {KeyOf(Key::End)}, 1, {3}, 3},
    {"SingleDownOnTheLastItem", Single, {ClickOn(3)}, {KeyOf(Key::Down)}, 0, {3}, 3},
    {"SingleUpOnTheFirstItem", Single, {ClickOn(0)}, {KeyOf(Key::Up)}, 0, {0}, 0},
    {"SingleHomeOnTheFirstItem", Single, {ClickOn(0)}, {KeyOf(Key::Home)}, 0, {0}, 0},
    {"SingleCtrlSpaceOnTheSelectedItem", Single, {ClickOn(1)}, {KeyOf(Key::Space, Ctrl)}, 0, {1}, 1},
    // The focus rectangle on the first item, none selected: the space only searches.
    {"SingleSpaceOnTheFocusedItem", Single, {kTabIn}, {KeyOf(Key::Space)}, 0, {}, -1},
    {"MultipleSpaceTogglesTheFocusedItem", Multiple, {ClickOn(1)}, {KeyOf(Key::Space)}, 1, {}, 1},
    {"MultipleDownMovesOnlyTheFocus", Multiple, {ClickOn(1)}, {KeyOf(Key::Down)}, 0, {1}, 2},
    {"ExtendedDownMovesTheSelection", Extended, {ClickOn(1)}, {KeyOf(Key::Down)}, 1, {2}, 2},
    {"ExtendedShiftDownExtendsIt", Extended, {ClickOn(1)}, {KeyOf(Key::Down, Shift)}, 1, {1, 2}, 2},
    {"ExtendedCtrlDownMovesOnlyTheFocus", Extended, {ClickOn(1)}, {KeyOf(Key::Down, Ctrl)}, 0, {1}, 2},
    {"ExtendedDownOnTheLastItem", Extended, {ClickOn(3)}, {KeyOf(Key::Down)}, 0, {3}, 3},
    // One column: Left and Right go as Up and Down.
    {"SingleRightMovesTheSelection", Single, {ClickOn(1)}, {KeyOf(Key::Right)}, 1, {2}, 2},
    {"SingleLeftMovesTheSelection", Single, {ClickOn(1)}, {KeyOf(Key::Left)}, 1, {0}, 0},
    {"ExtendedShiftRightExtendsIt", Extended, {ClickOn(1)}, {KeyOf(Key::Right, Shift)}, 1, {1, 2}, 2},
    // Nothing selected, the focus rectangle on the first item: the key selects where it leaves it.
    {"SingleHomeWithNothingSelected", Single, {kTabIn}, {KeyOf(Key::Home)}, 1, {0}, 0},
    {"SingleUpWithNothingSelected", Single, {kTabIn}, {KeyOf(Key::Up)}, 1, {0}, 0},
    {"SinglePageUpWithNothingSelected", Single, {kTabIn}, {KeyOf(Key::PageUp)}, 1, {0}, 0},
    {"SingleDownWithNothingSelected", Single, {kTabIn}, {KeyOf(Key::Down)}, 1, {1}, 1},
    {"SingleRightWithNothingSelected", Single, {kTabIn}, {KeyOf(Key::Right)}, 1, {1}, 1},
    {"SingleEndWithNothingSelected", Single, {kTabIn}, {KeyOf(Key::End)}, 1, {3}, 3},
    {"SinglePageDownWithNothingSelected", Single, {kTabIn}, {KeyOf(Key::PageDown)}, 1, {3}, 3},
    {"ExtendedHomeWithNothingSelected", Extended, {kTabIn}, {KeyOf(Key::Home)}, 1, {0}, 0},
    {"ExtendedCtrlHomeWithNothingSelected", Extended, {kTabIn}, {KeyOf(Key::Home, Ctrl)}, 0, {}, 0},
    {"MultipleHomeWithNothingSelected", Multiple, {kTabIn}, {KeyOf(Key::Home)}, 0, {}, 0},
    // A lone item: every key that moves the caret leaves it there.
    {"SingleDownOnALoneItem", Single, {kTabIn}, {KeyOf(Key::Down)}, 1, {0}, 0, 0, 1},
    {"SingleUpOnALoneItem", Single, {kTabIn}, {KeyOf(Key::Up)}, 1, {0}, 0, 0, 1},
    {"SingleHomeOnALoneItem", Single, {kTabIn}, {KeyOf(Key::Home)}, 1, {0}, 0, 0, 1},
    {"SingleEndOnALoneItem", Single, {kTabIn}, {KeyOf(Key::End)}, 1, {0}, 0, 0, 1},
    {"SinglePageDownOnALoneItem", Single, {kTabIn}, {KeyOf(Key::PageDown)}, 1, {0}, 0, 0, 1},
    {"SinglePageUpOnALoneItem", Single, {kTabIn}, {KeyOf(Key::PageUp)}, 1, {0}, 0, 0, 1},
    {"SingleLeftOnALoneItem", Single, {kTabIn}, {KeyOf(Key::Left)}, 1, {0}, 0, 0, 1},
    {"SingleSpaceOnALoneItem", Single, {kTabIn}, {KeyOf(Key::Space)}, 0, {}, -1, 0, 1},
    {"SingleDownTwiceOnALoneItem", Single, {kTabIn}, {KeyOf(Key::Down), KeyOf(Key::Down)}, 1, {0}, 0, 0, 1},
    {"ExtendedDownOnALoneItem", Extended, {kTabIn}, {KeyOf(Key::Down)}, 1, {0}, 0, 0, 1},
    {"MultipleDownOnALoneItem", Multiple, {kTabIn}, {KeyOf(Key::Down)}, 0, {}, 0, 0, 1},
};

class ListBoxUser : public ::testing::Test {
protected:
    void Make(TStyle style, int items = 4) {
        Application->Initialize();
        Form = new TForm(nullptr);
        Form->SetBounds(0, 0, 300, 240);
        List = new TListBox(Form);
        List->SetParent(Form);
        // Four items of 16 pixels: the lower half of the box holds none.
        List->SetBounds(10, 10, 150, 140);
        const char* const names[] = {"alpha", "beta", "gamma", "delta"};
        for (int i = 0; i < items; ++i)
            List->Items()->Add(names[i]);
        List->SetMultiSelect(style != Single);
        List->SetExtendedSelect(style == Extended);
        List->OnClick = [this](TObject*) {
            ++Clicks;
            SeenAtClick.push_back(SelectedItems());
        };
        List->OnDblClick = [this](TObject*) { ++DblClicks; };
        Field = new TEdit(Form);
        Field->SetParent(Form);
        Field->SetBounds(10, 200, 150, 21);
        Form->Show();
        ProcessEvents();
    }
    void TearDown() override {
        delete Form;
        Application->ProcessMessages();
    }

    std::vector<int> SelectedItems() const {
        std::vector<int> items;
        for (int i = 0; i < List->Items()->Count(); ++i)
            if (List->MultiSelect() ? List->Selected(i) : List->ItemIndex() == i)
                items.push_back(i);
        return items;
    }

    // The middle of the item, or a point of the empty part below the last one.
    void PointOf(int item, int& x, int& y) const {
        if (item == kBelow) {
            x = List->ClientWidth() / 2;
            y = List->ClientHeight() - 10;
            ASSERT_EQ(List->ItemAtPos(TPoint(x, y), true), -1) << "no item reaches the bottom of the box";
            return;
        }
        TRect r = List->ItemRect(item);
        x = (r.Left + r.Right) / 2;
        y = (r.Top + r.Bottom) / 2;
    }

    void Do(const TStep& s) {
        int x = 0, y = 0, toX = 0, toY = 0;
        PointOf(s.Item, x, y);
        switch (s.Act) {
        case TStep::Click: inputkit::Click(List, x, y, s.Button, s.Mods); break;
        case TStep::DoubleClick: inputkit::DoubleClick(List, x, y); break;
        case TStep::Drag:
            PointOf(s.To, toX, toY);
            inputkit::Drag(List, x, y, toX, toY);
            break;
        case TStep::Key: Press(List, s.KeyCode, s.Mods); break;
        case TStep::TabIn:
            Field->SetFocus();
            Press(Field, Key::Tab);
            break;
        }
        ProcessEvents();
    }

    TForm* Form = nullptr;
    TListBox* List = nullptr;
    TEdit* Field = nullptr;
    int Clicks = 0, DblClicks = 0;
    std::vector<std::vector<int>> SeenAtClick;
};

// As the class library's control on Windows: the box's own handling of the release sends the
// notification, before the release's OnMouseUp.
TEST_F(ListBoxUser, OnClickComesBetweenTheButtonGoingDownAndUp) {
    Make(Single);
    std::vector<std::string> log;
    List->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) { log.push_back("down"); };
    List->OnMouseUp = [&](TObject*, TMouseButton, TShiftState, int, int) { log.push_back("up"); };
    List->OnClick = [&](TObject*) { log.push_back("click"); };
    Do(ClickOn(2));
    EXPECT_EQ(log, (std::vector<std::string>{"down", "click", "up"}));
}

class ListBoxInput : public ListBoxUser, public ::testing::WithParamInterface<TListCase> {
protected:
    void SetUp() override { Make(GetParam().Style, GetParam().Items); }
};

TEST_P(ListBoxInput, RaisesOnClickAsAWindowsListBox) {
    const TListCase& c = GetParam();
    for (const TStep& s : c.Before)
        Do(s);
    ASSERT_TRUE(List->Focused() || c.Before.empty());
    Clicks = DblClicks = 0;
    SeenAtClick.clear();
    for (const TStep& s : c.Steps)
        Do(s);
    EXPECT_EQ(Clicks, c.Clicks);
    EXPECT_EQ(DblClicks, c.DblClicks);
    EXPECT_EQ(SelectedItems(), c.Selected);
    EXPECT_EQ(List->ItemIndex(), c.ItemIndex);
    // OnClick sees the selection the click made, not one on its way.
    for (const std::vector<int>& seen : SeenAtClick)
        EXPECT_EQ(seen, c.Selected);
}

INSTANTIATE_TEST_SUITE_P(ListBox, ListBoxInput, ::testing::ValuesIn(kListCases),
                         [](const ::testing::TestParamInfo<TListCase>& i) {
                             return std::string(i.param.Name);
                         });

} // namespace
