// Radio and check groups: columns, the layout down the columns, ItemIndex clamping, the veto and
// where it leaves the focus, the custom strip rule, check states kept across loading, keys the items
// hand to the group, the mouse gated by CanModify, the item font, the frame controller's colours,
// the caption styles of the items.
#include <gtest/gtest.h>

#include "Gwradgrp.h"
#include "forms.h"
#include "gw_support.h"
#include "inputkit.h"
#include "messages.h"
#include "screenkit.h"
#include "stdctrls.h"

namespace {

// Each test gets a fresh, shown 500-by-300 form; every group and edit is created with the form as
// owner, so deleting the form in TearDown frees them all.
class GwGroups : public ::testing::Test {
protected:
    void SetUp() override {
        TApplication::QtApp();
        Form = new TForm(nullptr);
        Form->SetBounds(0, 0, 500, 300);
        Form->Show();
    }
    void TearDown() override {
        delete Form;
        // Handles whatever the form's destruction left queued before the next test builds its own
        // form.
        Application->ProcessMessages();
    }
    // Parents the group and gives it a 400-by-200 box before adding lines "Item 0", "Item 1", ...,
    // so the items are made for a group that already has a window parent.
    template <class G> G* Make(int Lines) {
        auto* g = new G(Form);
        g->SetParent(Form);
        g->SetBounds(0, 0, 400, 200);
        for (int i = 0; i < Lines; ++i)
            g->Items()->Add("Item " + std::to_string(i));
        return g;
    }
    // Clicks at the same point, (3, 5) in the item's client area, for every item.
    static void Click(TControl* c) { inputkit::Click(c, 3, 5); }
    TForm* Form = nullptr;
};

// Seven lines in three columns fill down first: three rows per column gives items 0-2 in column 0,
// 3-5 in column 1 and 6 alone in column 2. Rows are 17 + 3 = 20 apart, so item 2 sits 40 below
// item 0 while items 3 and 6 start at the top again, each column further right.
TEST_F(GwGroups, ColumnsAreKeptBetweenOneAndSixteenAndFillDownFirst) {
    auto* g = Make<TGwRadioGroup>(7);
    g->SetColumns(0);
    EXPECT_EQ(g->Columns(), 1);
    g->SetColumns(20);
    EXPECT_EQ(g->Columns(), 16);
    g->SetColumns(3);
    const int top = g->Item(0)->Top();
    EXPECT_EQ(g->Item(2)->Top(), top + 2 * 20);
    EXPECT_EQ(g->Item(3)->Top(), top);
    EXPECT_EQ(g->Item(6)->Top(), top);
    EXPECT_LT(g->Item(0)->Left(), g->Item(3)->Left());
    EXPECT_LT(g->Item(3)->Left(), g->Item(6)->Left());
    EXPECT_EQ(g->Item(1)->Left(), g->Item(0)->Left());
}

TEST_F(GwGroups, ItemIndexIsClampedAndFollowsDeletedLines) {
    auto* g = Make<TGwRadioGroup>(4);
    g->SetItemIndex(99);
    EXPECT_EQ(g->ItemIndex(), 3);
    EXPECT_TRUE(g->Buttons(3)->Checked());
    g->SetItemIndex(-5);
    EXPECT_EQ(g->ItemIndex(), -1);
    EXPECT_FALSE(g->Buttons(3)->Checked());
    g->SetItemIndex(3);
    g->Items()->Delete(3);
    g->Items()->Delete(2);
    EXPECT_EQ(g->ItemIndex(), 1);
    EXPECT_TRUE(g->Buttons(1)->Checked());
}

// The handler allows every index but 2: the click on item 1 goes through and fires OnClick once,
// and the click on item 2 is refused, leaving item 1 checked and item 2 unchecked.
TEST_F(GwGroups, VetoedClickKeepsThePreviousChoice) {
    auto* g = Make<TGwRadioGroup>(3);
    g->SetItemIndex(0);
    int clicks = 0;
    g->OnClick = [&](TObject*) { ++clicks; };
    g->OnChanging = [](TObject*, int NewIndex, bool& Allow) { Allow = NewIndex != 2; };
    Click(g->Buttons(1));
    EXPECT_EQ(g->ItemIndex(), 1);
    EXPECT_EQ(clicks, 1);
    Click(g->Buttons(2));
    EXPECT_EQ(g->ItemIndex(), 1);
    EXPECT_TRUE(g->Buttons(1)->Checked());
    EXPECT_FALSE(g->Buttons(2)->Checked());
}

TEST_F(GwGroups, CustomStripFollowsTheCheckBoxRule) {
    // An empty strip must not switch custom glyphs on (that would leave the items without a glyph).
    auto* g = Make<TGwCheckGroup>(2);
    // A 90-by-10 strip: the group and its items report 10-by-10 glyphs; clearing it with nullptr
    // brings back the 13-by-13 defaults on the group and on the items.
    TBitmap strip;
    strip.SetSize(90, 10);
    g->SetCustomGlyphs(&strip);
    EXPECT_TRUE(g->UseCustomGlyphs());
    EXPECT_EQ(g->GlyphWidth(), 10);
    EXPECT_EQ(g->GlyphHeight(), 10);
    EXPECT_EQ(g->Checks(0)->GlyphWidth(), 10);
    g->SetCustomGlyphs(nullptr);
    EXPECT_FALSE(g->UseCustomGlyphs());
    EXPECT_EQ(g->GlyphWidth(), 13);
    EXPECT_FALSE(g->Checks(1)->UseCustomGlyphs());
    EXPECT_EQ(g->Checks(1)->GlyphWidth(), 13);
}

// AllowGrayed is switched on first so item 0 can take cbGrayed. The stored list holds the
// TCheckBoxState ordinals in item order (grayed 2, unchecked 0, checked 1), and a second group
// gets those states back only through ReadCheckStates followed by Loaded.
TEST_F(GwGroups, CheckStatesSurviveStoringAndLoading) {
    auto* g = Make<TGwCheckGroup>(3);
    g->SetAllowGrayed(true);
    g->SetItemState(0, cbGrayed);
    g->SetItemState(2, cbChecked);
    const std::vector<int> stored = g->WriteCheckStates();
    EXPECT_EQ(stored, (std::vector<int>{2, 0, 1}));
    auto* loaded = Make<TGwCheckGroup>(3);
    loaded->ReadCheckStates(stored);
    loaded->Loaded();
    EXPECT_EQ(loaded->ItemState(0), cbGrayed);
    EXPECT_TRUE(loaded->ItemChecked(2));
}

// One click on the unchecked item 1 gives exactly one OnChange, with index 1 and the new state
// cbChecked.
TEST_F(GwGroups, CheckClicksReportTheItemAndItsState) {
    auto* g = Make<TGwCheckGroup>(3);
    std::vector<std::pair<int, TCheckBoxState>> seen;
    g->OnChange = [&](TObject*, int i, TCheckBoxState s) { seen.emplace_back(i, s); };
    Click(g->Checks(1));
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].first, 1);
    EXPECT_EQ(seen[0].second, cbChecked);
}

// Tab reaches a group's item as it reaches a lone button, and the item shows the focus by a dotted
// rectangle around its caption, gone once the focus leaves.
TEST_F(GwGroups, TabShowsTheFocusOnTheItemItReaches) {
    // Radios on top, checks below, and an edit first in the tab order that holds the focus when
    // the tabbing starts.
    auto* radios = Make<TGwRadioGroup>(3);
    radios->SetBounds(0, 0, 200, 100);
    radios->SetItemIndex(1);
    auto* checks = Make<TGwCheckGroup>(3);
    checks->SetBounds(0, 110, 200, 100);
    auto* edit = new TEdit(Form);
    edit->SetParent(Form);
    edit->SetBounds(250, 10, 100, 21);
    edit->SetTabOrder(0);
    inputkit::Click(edit, 5, 5);
    ASSERT_TRUE(edit->Focused());
    // The items Tab should reach in turn: the radio group's checked item 1, then the check group's
    // first item.
    TWinControl* const items[] = {radios->Item(1), checks->Item(0)};
    TBitmap without[2];
    for (int i = 0; i < 2; ++i) {
        inputkit::ProcessEvents();
        // Captured before the item has the focus, so the focus mark shows up as the difference
        // from the later capture.
        screenkit::Window(items[i], without[i]);
        inputkit::PressToFocus(inputkit::Key::Tab);
        ASSERT_TRUE(items[i]->Focused()) << items[i]->Caption();
        inputkit::ProcessEvents();
        TBitmap with;
        screenkit::Window(items[i], with);
        const TRect mark = screenkit::DottedRect(with, without[i]);
        EXPECT_FALSE(mark.IsEmpty()) << items[i]->Caption();
        // 13 is the default glyph width, so the mark starts right of the glyph.
        EXPECT_GT(mark.Left, 13) << "around the caption, right of the glyph";
    }
    // One more Tab takes the focus off both groups; each item must then paint exactly as it did
    // before it was focused.
    inputkit::PressToFocus(inputkit::Key::Tab);
    inputkit::ProcessEvents();
    for (int i = 0; i < 2; ++i) {
        TBitmap after;
        screenkit::Window(items[i], after);
        EXPECT_TRUE(screenkit::SamePixels(after, without[i])) << items[i]->Caption();
    }
}

} // namespace

namespace {

// ---------------------------------------------------------------- the veto

struct TVetoCase {
    const char* Name;
    bool ByKey;
};
void PrintTo(const TVetoCase& c, std::ostream* os) { *os << c.Name; }
class GwGroupVeto : public GwGroups, public ::testing::WithParamInterface<TVetoCase> {};

// Whether the user clicks item 2 or presses Down on the focused item 1, the handler is asked
// exactly once and refuses; the check and the focus stay on item 1, items 0 and 2 stay unchecked,
// and OnClick never fires.
TEST_P(GwGroupVeto, LeavesTheCheckAndTheFocusOnTheSelectedItem) {
    auto* g = Make<TGwRadioGroup>(3);
    g->SetItemIndex(1);
    g->Buttons(1)->SetFocus();
    int clicks = 0, asked = 0;
    g->OnClick = [&](TObject*) { ++clicks; };
    g->OnChanging = [&](TObject*, int, bool& Allow) {
        ++asked;
        Allow = false;
    };
    // Down on item 1 asks for item 2, the same index the click case asks for.
    if (GetParam().ByKey)
        inputkit::Press(g->Buttons(1), inputkit::Key::Down);
    else
        Click(g->Buttons(2));
    inputkit::ProcessEvents();
    EXPECT_EQ(g->ItemIndex(), 1);
    EXPECT_TRUE(g->Buttons(1)->Checked());
    EXPECT_TRUE(g->Buttons(1)->Focused());
    EXPECT_FALSE(g->Buttons(2)->Checked());
    EXPECT_FALSE(g->Buttons(2)->Focused());
    EXPECT_FALSE(g->Buttons(0)->Checked());
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(clicks, 0);
}

INSTANTIATE_TEST_SUITE_P(Ways, GwGroupVeto,
                         ::testing::Values(TVetoCase{"Click", false}, TVetoCase{"DownArrow", true}),
                         [](const auto& info) { return std::string(info.param.Name); });

// ---------------------------------------------------------------- keys on the items

struct TEnterCase {
    const char* Name;
    bool Radio;
    bool TabOnEnter;
    int Focused; // the item Enter is pressed on
};
void PrintTo(const TEnterCase& c, std::ostream* os) { *os << c.Name; }
class GwGroupEnter : public GwGroups, public ::testing::WithParamInterface<TEnterCase> {};

// Enter on a focused item moves the focus to the edit only with TabOnEnter; without it the item
// keeps the focus. In both cases no check changes and OnClick never fires.
TEST_P(GwGroupEnter, EnterOnAnItemMovesTheFocusOnlyWithTabOnEnter) {
    const TEnterCase& c = GetParam();
    TGwCustomItemGroup* g = c.Radio ? static_cast<TGwCustomItemGroup*>(Make<TGwRadioGroup>(3))
                                    : static_cast<TGwCustomItemGroup*>(Make<TGwCheckGroup>(3));
    // Only the radio group gets a checked item beforehand, so the loop below expects exactly that
    // item checked in a radio group and none in a check group.
    if (c.Radio)
        static_cast<TGwRadioGroup*>(g)->SetItemIndex(c.Focused);
    auto* edit = new TEdit(Form);
    edit->SetParent(Form);
    // Outside the group's 400-pixel width; the control the focus should move to with TabOnEnter.
    edit->SetBounds(410, 10, 80, 21);
    int clicks = 0;
    g->OnClick = [&](TObject*) { ++clicks; };
    g->TabOnEnter = c.TabOnEnter;
    g->Item(c.Focused)->SetFocus();
    ASSERT_TRUE(g->Item(c.Focused)->Focused());
    inputkit::Press(g->Item(c.Focused), inputkit::Key::Return);
    inputkit::ProcessEvents();
    EXPECT_EQ(edit->Focused(), c.TabOnEnter);
    EXPECT_EQ(g->Item(c.Focused)->Focused(), !c.TabOnEnter);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(g->Item(i)->Checked(), c.Radio && i == c.Focused) << i;
    EXPECT_EQ(clicks, 0);
}

// The radio cases press Enter on item 1, the check cases on item 2.
INSTANTIATE_TEST_SUITE_P(Groups, GwGroupEnter,
                         ::testing::Values(TEnterCase{"RadioTabOnEnter", true, true, 1},
                                           TEnterCase{"RadioWithout", true, false, 1},
                                           TEnterCase{"CheckTabOnEnter", false, true, 2},
                                           TEnterCase{"CheckWithout", false, false, 2}),
                         [](const auto& info) { return std::string(info.param.Name); });

// Keys on an item must reach the group's OnKeyDown and OnKeyPress exactly once each: 'A' arrives
// as key 65 and char 'a', Down as key 40, Space as key 32 and char ' '. A key passed on twice
// would show up twice in seen.
TEST_F(GwGroups, KeysOnAnItemReachTheGroupOnce) {
    auto* radios = Make<TGwRadioGroup>(3);
    radios->SetBounds(0, 0, 200, 100);
    radios->SetItemIndex(0);
    auto* checks = Make<TGwCheckGroup>(3);
    checks->SetBounds(0, 110, 200, 100);
    std::vector<std::string> seen;
    for (TGwCustomItemGroup* g :
         {static_cast<TGwCustomItemGroup*>(radios), static_cast<TGwCustomItemGroup*>(checks)}) {
        const std::string name = g == radios ? "radio" : "check";
        // name is copied into each handler because the loop variable changes; seen is shared by
        // reference.
        g->OnKeyDown = [&seen, name](TObject*, WORD& Key, TShiftState) {
            seen.push_back(name + " down " + std::to_string(Key));
        };
        g->OnKeyPress = [&seen, name](TObject*, char& Key) {
            seen.push_back(name + " char " + std::string(1, Key));
        };
    }
    radios->Buttons(0)->SetFocus();
    inputkit::Press(radios->Buttons(0), 'A');
    inputkit::Press(radios->Buttons(0), inputkit::Key::Down);
    inputkit::ProcessEvents();
    EXPECT_TRUE(radios->Buttons(1)->Focused());
    EXPECT_EQ(radios->ItemIndex(), 1) << "the arrow still moves the choice";
    checks->Checks(1)->SetFocus();
    inputkit::Press(checks->Checks(1), inputkit::Key::Space);
    inputkit::ProcessEvents();
    EXPECT_EQ(checks->ItemState(1), cbChecked);
    EXPECT_EQ(seen, (std::vector<std::string>{"radio down 65", "radio char a", "radio down 40",
                                              "check down 32", "check char  "}));
}

// ---------------------------------------------------------------- CanModify

template <class G> class TLocked : public G {
public:
    using G::G;
    bool CanModify() override { return false; }
};

// Clicks on locked groups change nothing, fire none of the three counted events and do not move
// the focus onto the clicked item.
TEST_F(GwGroups, ItemsIgnoreTheMouseWhileTheGroupCannotBeModified) {
    auto* radios = Make<TLocked<TGwRadioGroup>>(3);
    radios->SetBounds(0, 0, 200, 100);
    radios->SetItemIndex(0);
    auto* checks = Make<TLocked<TGwCheckGroup>>(3);
    checks->SetBounds(0, 110, 200, 100);
    int events = 0;
    radios->OnClick = [&](TObject*) { ++events; };
    radios->OnChanging = [&](TObject*, int, bool&) { ++events; };
    checks->OnChange = [&](TObject*, int, TCheckBoxState) { ++events; };
    Click(radios->Buttons(2));
    Click(checks->Checks(1));
    inputkit::ProcessEvents();
    EXPECT_EQ(radios->ItemIndex(), 0);
    EXPECT_TRUE(radios->Buttons(0)->Checked());
    EXPECT_FALSE(radios->Buttons(2)->Checked());
    EXPECT_EQ(checks->ItemState(1), cbUnchecked);
    EXPECT_EQ(events, 0);
    EXPECT_FALSE(radios->Buttons(2)->Focused());
    EXPECT_FALSE(checks->Checks(1)->Focused());
}

// Space on the focused item of a locked check group leaves it unchecked and fires no OnChange.
TEST_F(GwGroups, ItemsIgnoreSpaceWhileTheGroupCannotBeModified) {
    auto* checks = Make<TLocked<TGwCheckGroup>>(3);
    int events = 0;
    checks->OnChange = [&](TObject*, int, TCheckBoxState) { ++events; };
    checks->Checks(1)->SetFocus();
    inputkit::ProcessEvents();
    ASSERT_TRUE(checks->Checks(1)->Focused());
    inputkit::Press(checks->Checks(1), inputkit::Key::Space);
    inputkit::ProcessEvents();
    EXPECT_EQ(checks->ItemState(1), cbUnchecked);
    EXPECT_EQ(events, 0);
}

// ---------------------------------------------------------------- fonts

TEST_F(GwGroups, ItemFontFollowsTheFontUntilItIsSetOnItsOwn) {
    // While ItemFont is not set on its own, changes to Font (size 14, then 12, colour maroon)
    // reach ItemFont and the items. Once ItemFont's size is set to 9 it counts as stored, and
    // later Font changes (20, navy) no longer reach it: it keeps 9 and maroon.
    auto* g = Make<TGwCheckGroup>(2);
    g->Font()->SetSize(14);
    g->Font()->SetColor(clMaroon);
    EXPECT_EQ(g->ItemFont()->Size(), 14);
    EXPECT_EQ(g->ItemFont()->Color(), clMaroon);
    EXPECT_EQ(g->Checks(1)->Font()->Size(), 14);
    EXPECT_FALSE(g->IsItemFontStored());
    g->Font()->SetSize(12);
    EXPECT_EQ(g->Checks(0)->Font()->Size(), 12) << "still following";
    g->ItemFont()->SetSize(9);
    EXPECT_TRUE(g->IsItemFontStored());
    g->Font()->SetSize(20);
    g->Font()->SetColor(clNavy);
    EXPECT_EQ(g->ItemFont()->Size(), 9);
    EXPECT_EQ(g->ItemFont()->Color(), clMaroon);
    EXPECT_EQ(g->Checks(0)->Font()->Size(), 9);
}

// ---------------------------------------------------------------- the frame controller

struct TFramingCase {
    const char* Name;
    bool Radio;
    // Differs for the two kinds because the test expects the frame colour at a different spot in
    // each glyph.
    TPoint FramePixel; // in the glyph
};
void PrintTo(const TFramingCase& c, std::ostream* os) { *os << c.Name; }
class GwGroupFraming : public GwGroups, public ::testing::WithParamInterface<TFramingCase> {};

// While the controller's frames are hidden, the items keep the default frame colour clBtnShadow
// and disabled colour clBtnFace; once shown, all three items take its red frame and yellow
// disabled colour.
TEST_P(GwGroupFraming, ControllerGivesTheItemsItsFrameAndDisabledColours) {
    TGwCustomItemGroup* g = GetParam().Radio ? static_cast<TGwCustomItemGroup*>(Make<TGwRadioGroup>(3))
                                             : static_cast<TGwCustomItemGroup*>(Make<TGwCheckGroup>(3));
    g->SetItemHotTrack(true);
    auto* fc = new TGwFrameController(Form);
    fc->SetFrameColor(clRed);
    fc->SetDisabledColor(clYellow);
    fc->SetFrameStyle(fsLowered);
    // Kept to show that the controller's fsLowered style leaves the group's own outer border
    // alone.
    const TFrameStyleEx outer = g->BorderOuter();
    g->SetFrameController(fc);
    EXPECT_EQ(g->ItemFrameColor(), clBtnShadow) << "controller frames are off";
    EXPECT_EQ(g->Item(0)->DisabledColor(), clBtnFace);
    fc->SetFrameVisible(true);
    EXPECT_EQ(g->ItemFrameColor(), clRed);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(g->Item(i)->FrameColor(), clRed) << i;
        EXPECT_EQ(g->Item(i)->DisabledColor(), clYellow) << i;
    }
    EXPECT_EQ(g->BorderOuter(), outer) << "the group's own frame only in the custom style";
    // The flat glyph of a disabled item: its frame and its interior in the controller's colours.
    g->SetEnabled(false);
    // 17 is the default item height, so the paper holds one whole item.
    TPaper p(120, 17);
    g->Item(1)->Perform(WM_PAINT, WPARAM(p.Canvas()));
    const TRect glyph = g->Item(1)->GlyphRect();
    // (6, 6) from the glyph's corner lies in its interior, which must carry the disabled colour.
    EXPECT_EQ(TPaper::Hex(p.At(glyph.Left + 6, glyph.Top + 6)), TPaper::Hex(clYellow));
    const TPoint frame = GetParam().FramePixel;
    EXPECT_EQ(TPaper::Hex(p.At(glyph.Left + frame.x, glyph.Top + frame.y)), TPaper::Hex(clRed));
}

INSTANTIATE_TEST_SUITE_P(Groups, GwGroupFraming,
                         ::testing::Values(TFramingCase{"Radio", true, TPoint(4, 1)},
                                           TFramingCase{"Check", false, TPoint(4, 0)}),
                         [](const auto& info) { return std::string(info.param.Name); });

} // namespace

namespace {

// ---------------------------------------------------------------- caption styles

// The box around the pixels of colour C right of the glyph; empty when there are none.
TRect InkBox(TPaper& P, TColor C, int W, int H) {
    // Starts inverted, Left and Top past the paper, Right and Bottom at -1, so the first matching
    // pixel sets all four edges.
    TRect box(W, H, -1, -1);
    for (int y = 0; y < H; ++y)
        for (int x = 17; x < W; ++x)
            if (ColorToRGB(P.At(x, y)) == ColorToRGB(C)) {
                box.Left = std::min(box.Left, x);
                box.Top = std::min(box.Top, y);
                // Right and Bottom are exclusive, one past the last matching pixel.
                box.Right = std::max(box.Right, x + 1);
                box.Bottom = std::max(box.Bottom, y + 1);
            }
    // Right still -1 means no pixel matched.
    return box.Right < 0 ? TRect() : box;
}

// An offset of 0 would put a layer under the face itself, so 0 is free to mean "no layer".
constexpr int None = 0; // no layer of that colour
struct TCaptionStyleCase {
    const char* Name;
    TTextStyle Style;
    bool Light;
    int Depth;
    // Negative offsets lie up and left.
    int HighlightOffset; // where the highlight layer lies from the face, down and right
    int ShadowOffset;
};
void PrintTo(const TCaptionStyleCase& c, std::ostream* os) { *os << c.Name; }
class GwGroupCaptionStyle : public GwGroups, public ::testing::WithParamInterface<TCaptionStyleCase> {};

// A layer offset by D from the face shows past the face on the side it moves to.
void ExpectLayer(const TRect& Layer, const TRect& Face, int D, const char* What) {
    if (D == None) {
        EXPECT_TRUE(Layer.IsEmpty()) << What;
        return;
    }
    ASSERT_FALSE(Layer.IsEmpty()) << What;
    // A layer moved down-right shows past the face at its right and bottom edges, one moved
    // up-left at its left and top. For Raised, a highlight offset of -1 expects Layer.Left ==
    // Face.Left - 1.
    if (D > 0) {
        EXPECT_EQ(Layer.Right, Face.Right + D) << What;
        EXPECT_EQ(Layer.Bottom, Face.Bottom + D) << What;
    } else {
        EXPECT_EQ(Layer.Left, Face.Left + D) << What;
        EXPECT_EQ(Layer.Top, Face.Top + D) << What;
    }
}

// For each style, both kinds of group take the colours and style, must hand them to their items,
// and item 1 is painted and searched for black face, lime highlight and blue shadow ink.
TEST_P(GwGroupCaptionStyle, ItemCaptionsAreDrawnInTheGroupsStyleAndColours) {
    const TCaptionStyleCase& c = GetParam();
    for (bool radio : {true, false}) {
        TGwCustomItemGroup* g = radio ? static_cast<TGwCustomItemGroup*>(Make<TGwRadioGroup>(2))
                                      : static_cast<TGwCustomItemGroup*>(Make<TGwCheckGroup>(2));
        // A wide caption leaves enough ink to find each layer's box.
        g->Items()->Put(1, "WWW");
        g->ItemFont()->SetColor(clBlack);
        g->SetTextHighlightColor(clLime);
        g->SetTextShadowColor(clBlue);
        g->SetTextShadowDepth(c.Depth);
        g->SetLightTextStyle(c.Light);
        g->SetTextStyle(c.Style);
        TGwCustomGlyphButton* item = g->Item(1);
        EXPECT_EQ(item->TextStyle(), c.Style);
        EXPECT_EQ(item->LightTextStyle(), c.Light);
        EXPECT_EQ(item->TextShadowDepth(), c.Depth);
        EXPECT_EQ(item->TextHighlightColor(), clLime);
        EXPECT_EQ(item->TextShadowColor(), clBlue);
        const int w = item->Width(), h = item->Height();
        TPaper p(w, h);
        item->Perform(WM_PAINT, WPARAM(p.Canvas()));
        const TRect face = InkBox(p, clBlack, w, h);
        ASSERT_FALSE(face.IsEmpty()) << (radio ? "radio" : "check");
        ExpectLayer(InkBox(p, clLime, w, h), face, c.HighlightOffset,
                    radio ? "radio highlight" : "check highlight");
        ExpectLayer(InkBox(p, clBlue, w, h), face, c.ShadowOffset, radio ? "radio shadow" : "check shadow");
        // Freed within the loop, so the second group does not paint over the first.
        delete g;
    }
}

// Raised puts the highlight up-left and the shadow down-right, and Recessed swaps them; the Light
// variants drop the shadow layer. Shadow at depth 3 draws only the shadow, three pixels
// down-right; Normal draws neither.
INSTANTIATE_TEST_SUITE_P(Styles, GwGroupCaptionStyle,
                         ::testing::Values(TCaptionStyleCase{"Normal", tsNormal, false, 2, None, None},
                                           TCaptionStyleCase{"Raised", tsRaised, false, 2, -1, 1},
                                           TCaptionStyleCase{"RaisedLight", tsRaised, true, 2, -1, None},
                                           TCaptionStyleCase{"Recessed", tsRecessed, false, 2, 1, -1},
                                           TCaptionStyleCase{"RecessedLight", tsRecessed, true, 2, 1, None},
                                           TCaptionStyleCase{"ShadowDepthThree", tsShadow, false, 3, None,
                                                             3}),
                         [](const auto& info) { return std::string(info.param.Name); });

} // namespace

namespace {

// ---------------------------------------------------------------- scaling

struct TScaleCase {
    const char* Name;
    int OwnItemFontSize; // 0: the item font follows the font
    int ScaledItemFontSize;
};
void PrintTo(const TScaleCase& c, std::ostream* os) { *os << c.Name; }
class GwGroupScale : public GwGroups, public ::testing::WithParamInterface<TScaleCase> {};

// ScaleBy(3, 2) multiplies by 1.5 and rounds: item height 17 gives 26, spacing 3 gives 5 and
// StartYPos 2 gives 3, so rows are 26 + 5 = 31 apart, while StartXPos stays 8. An ItemFont set to
// 10 on its own scales to 15.
TEST_P(GwGroupScale, ScalingScalesTheRowsAndAnItemFontSetOnItsOwn) {
    auto* g = Make<TGwRadioGroup>(3);
    if (GetParam().OwnItemFontSize)
        g->ItemFont()->SetSize(GetParam().OwnItemFontSize);
    g->ScaleBy(3, 2);
    EXPECT_EQ(g->ItemHeight(), 26) << "17 x 3 / 2, rounded";
    EXPECT_EQ(g->VerticalSpacing(), 5);
    EXPECT_EQ(g->StartYPos(), 3);
    EXPECT_EQ(g->StartXPos(), 8) << "never scaled";
    EXPECT_EQ(g->ItemFont()->Size(), GetParam().ScaledItemFontSize);
    EXPECT_EQ(g->Item(2)->Font()->Size(), GetParam().ScaledItemFontSize);
    EXPECT_EQ(g->Item(0)->Height(), 26);
    EXPECT_EQ(g->Item(1)->Top() - g->Item(0)->Top(), 26 + 5);
    EXPECT_EQ(g->Item(0)->Left(), 8);
}

INSTANTIATE_TEST_SUITE_P(ItemFonts, GwGroupScale,
                         ::testing::Values(TScaleCase{"FollowingTheFont", 0, 8},
                                           TScaleCase{"SetOnItsOwn", 10, 15}),
                         [](const auto& info) { return std::string(info.param.Name); });

} // namespace
