// Every list box of the library under a user's real clicks (the input kit): whatever a box adds to
// the mouse (check boxes, dragging, an editor on a second click, a font preview), a click on an item
// raises OnClick, the selected item included, and a click below the last item changes nothing.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "Gwchklst.h"
#include "Gwlstbox.h"
#include "extctrls.h"
#include "forms.h"
#include "inputkit.h"

namespace {

using namespace inputkit;

struct TGwListKind {
    const char* Name;
    std::function<TGwCustomListBox*(TForm*)> Make;
};

void PrintTo(const TGwListKind& k, std::ostream* os) { *os << k.Name; }

const TGwListKind kGwLists[] = {
    {"ListBox", [](TForm* f) -> TGwCustomListBox* { return new TGwListBox(f); }},
    {"TabbedListBox", [](TForm* f) -> TGwCustomListBox* { return new TGwTabbedListBox(f); }},
    {"CheckList", [](TForm* f) -> TGwCustomListBox* { return new TGwCheckList(f); }},
    {"EditListBox", [](TForm* f) -> TGwCustomListBox* { return new TGwEditListBox(f); }},
    {"RankListBox", [](TForm* f) -> TGwCustomListBox* { return new TGwRankListBox(f); }},
    {"FontListBox", [](TForm* f) -> TGwCustomListBox* { return new TGwFontListBox(f); }},
};

class GwListBoxClicks : public ::testing::TestWithParam<TGwListKind> {
protected:
    void SetUp() override {
        Application->Initialize();
        Form = new TForm(nullptr);
        Form->SetBounds(0, 0, 300, 260);
        List = GetParam().Make(Form);
        List->SetParent(Form);
        List->SetBounds(10, 10, 200, 200);
        Form->Show();
        ProcessEvents();
        // The font list box lists the screen's faces when it is shown: four of them are enough.
        List->Items()->Clear();
        for (const char* s : {"alpha", "beta", "gamma", "delta"})
            List->Items()->Add(s);
        List->OnClick = [this](TObject*) { ++Clicks; };
    }
    void TearDown() override {
        delete Form;
        Application->ProcessMessages();
    }
    void ClickItem(int index) {
        const TRect r = List->ItemRect(index);
        Click(List, (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
        ProcessEvents();
    }
    TForm* Form = nullptr;
    TGwCustomListBox* List = nullptr;
    int Clicks = 0;
};

TEST_P(GwListBoxClicks, EveryClickOnAnItemRaisesOnClickAndOneBelowTheLastNothing) {
    ClickItem(1);
    ClickItem(1);
    EXPECT_EQ(Clicks, 2);
    EXPECT_EQ(List->ItemIndex(), 1);
    const int below = List->ItemRect(3).Bottom + 20;
    ASSERT_LT(below, List->ClientHeight());
    Click(List, List->ClientWidth() / 2, below);
    ProcessEvents();
    EXPECT_EQ(Clicks, 2);
    EXPECT_EQ(List->ItemIndex(), 1);
}

INSTANTIATE_TEST_SUITE_P(Library, GwListBoxClicks, ::testing::ValuesIn(kGwLists),
                         [](const ::testing::TestParamInfo<TGwListKind>& i) {
                             return std::string(i.param.Name);
                         });

class GwListBoxMadeLate : public ::testing::TestWithParam<TGwListKind> {};

// A box made on a form already shown, under the pointer, takes the mouse as one made before the
// form showed: the pointer is in it from its making, crosses its items, and leaves it for the strip
// below. The box fills the rest of the form, so the pointer is in it wherever on the form it rests.
TEST_P(GwListBoxMadeLate, TheMouseEntersCrossesAndLeavesABoxMadeUnderThePointer) {
    Application->Initialize();
    auto form = std::make_unique<TForm>(nullptr);
    form->SetBounds(0, 0, 300, 260);
    auto* strip = new TPanel(form.get());
    strip->SetParent(form.get());
    strip->SetAlign(alBottom);
    strip->SetHeight(40);
    form->Show();
    ProcessEvents();
    MouseMove(form.get(), 20, 20);
    TGwCustomListBox* list = GetParam().Make(form.get());
    int entered = 0, left = 0;
    list->OnMouseEnter = [&](TObject*) { ++entered; };
    list->OnMouseLeave = [&](TObject*) { ++left; };
    list->SetAlign(alClient);
    list->SetParent(form.get());
    list->Items()->Clear();
    for (const char* s : {"alpha", "beta", "gamma"})
        list->Items()->Add(s);
    ProcessEvents();
    for (int index : {0, 1, 2}) {
        const TRect r = list->ItemRect(index);
        MouseMove(list, (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
        ProcessEvents();
    }
    MouseMove(strip, 20, 20);
    ProcessEvents();
    EXPECT_EQ(entered, 1);
    EXPECT_EQ(left, 1);
    EXPECT_EQ(list->Count(), 3);
}

INSTANTIATE_TEST_SUITE_P(Library, GwListBoxMadeLate, ::testing::ValuesIn(kGwLists),
                         [](const ::testing::TestParamInfo<TGwListKind>& i) {
                             return std::string(i.param.Name);
                         });

} // namespace
