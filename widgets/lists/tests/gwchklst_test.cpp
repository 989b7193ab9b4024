// The check list: toggling by mouse and keys with its rules, the veto, group operations, the "&"
// text format both ways (malformed lines refused), items kept across moves and a new window, and
// the glyph strip as drawn.
#include <gtest/gtest.h>

#include "Gwchklst.h"
#include "Gwthemesrv.h"
#include "Gwtmschema.h"
#include "gw_recorders.h"
#include "gw_support.h"
#include "inputkit.h"
#include "messages.h"

using namespace gwtests;

namespace {

class GwCheckListTest : public ::testing::Test {
protected:
    void SetUp() override {
        TApplication::QtApp();
        Form = new TForm(nullptr);
        Form->SetBounds(0, 0, 300, 240);
        List = new TGwCheckList(Form);
        List->SetParent(Form);
        List->SetBounds(10, 10, 200, 150);
        List->BeepOnInvalidKey = false;
        List->OnChange = [this](TObject*, int Index, TCheckBoxState State) {
            Changes.push_back({Index, State});
        };
    }
    void TearDown() override {
        delete Form;
        Application->ProcessMessages();
    }
    // A click at X on item Index, made the current item first as the list box's own press would.
    void Click(int Index, int X) {
        List->SetItemIndex(Index);
        const TRect r = List->ItemRect(Index);
        // The vertical middle of the item's row, so the click lands inside that item whatever the
        // item height is.
        const int y = (r.Top + r.Bottom) / 2;
        inputkit::Click(List, X, y);
    }
    // An X 6 pixels into the row, inside the glyph box at its left edge, where a click toggles the
    // item whatever ToggleOnItemClick says.
    int BoxX() const { return List->ItemRect(0).Left + 6; }
    // An X 20 pixels past the glyph, on the item's text; with a 10-pixel custom glyph and a row
    // starting at 0 this is X = 30.
    int TextX() const { return List->ItemRect(0).Left + List->GlyphWidth() + 20; }
    TForm* Form = nullptr;
    TGwCheckList* List = nullptr;
    std::vector<std::pair<int, TCheckBoxState>> Changes;
};

// Without AllowGrayed, clicks alternate between checked and unchecked. With it, the cycle from
// unchecked runs grayed, checked, unchecked. Each of the six clicks fires exactly one OnChange,
// hence the count of 6.
TEST_F(GwCheckListTest, ClicksOnTheBoxCycleTheStates) {
    List->Items()->Add("a");
    std::vector<TCheckBoxState> seen;
    for (int i = 0; i < 3; ++i) {
        Click(0, BoxX());
        seen.push_back(List->ItemState(0));
    }
    EXPECT_EQ(seen, (std::vector<TCheckBoxState>{cbChecked, cbUnchecked, cbChecked}));
    // The first loop left the item checked; resetting it makes the grayed cycle start from
    // unchecked.
    List->SetItemState(0, cbUnchecked);
    List->SetAllowGrayed(true);
    seen.clear();
    for (int i = 0; i < 3; ++i) {
        Click(0, BoxX());
        seen.push_back(List->ItemState(0));
    }
    EXPECT_EQ(seen, (std::vector<TCheckBoxState>{cbGrayed, cbChecked, cbUnchecked}));
    EXPECT_EQ(Changes.size(), 6u);
}

// One row of the click table: where the click lands, whether item clicks toggle, whether the item
// is enabled, whether a "//" text makes it a group header, and the checked result expected.
struct TCheckClickCase {
    const char* Name;
    bool OnText, ToggleOnItemClick, ItemEnabled, Header;
    bool Toggles;
};
// Lets gtest print a failing case by its Name instead of as raw bytes.
void PrintTo(const TCheckClickCase& c, std::ostream* os) { *os << c.Name; }
class GwCheckListClick : public GwCheckListTest, public ::testing::WithParamInterface<TCheckClickCase> {};

TEST_P(GwCheckListClick, OnlyAToggleableItemToggles) {
    const TCheckClickCase& c = GetParam();
    List->Items()->Add(c.Header ? "//head" : "item");
    List->SetItemEnabled(0, c.ItemEnabled);
    List->ToggleOnItemClick = c.ToggleOnItemClick;
    Click(0, c.OnText ? TextX() : BoxX());
    EXPECT_EQ(List->ItemChecked(0), c.Toggles);
}

// Only OnTheBox and OnTheTextWhenItemClicksToggle expect a toggle. A disabled item and a "//"
// header stay unchecked even when the click is on the box. The lambda names each instance after
// the case's Name.
INSTANTIATE_TEST_SUITE_P(Cases, GwCheckListClick,
                         ::testing::Values(TCheckClickCase{"OnTheBox", false, false, true, false, true},
                                           TCheckClickCase{"OnTheText", true, false, true, false, false},
                                           TCheckClickCase{"OnTheTextWhenItemClicksToggle", true, true, true,
                                                           false, true},
                                           TCheckClickCase{"DisabledItem", false, false, false, false, false},
                                           TCheckClickCase{"GroupHeader", false, false, true, true, false}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(GwCheckListTest, AVetoLeavesTheStateAndFiresNoChange) {
    List->Items()->Add("a");
    // The handler denies every change, so the click must leave the item unchecked and Changes
    // empty.
    List->OnChanging = [](TObject*, int, TCheckBoxState, bool& Allow) { Allow = false; };
    Click(0, BoxX());
    EXPECT_FALSE(List->ItemChecked(0));
    EXPECT_TRUE(Changes.empty());
}

TEST_F(GwCheckListTest, SpaceTogglesOnItsKeyUpAndIsNoSearchCharacter) {
    List->Items()->Add("a b");
    List->SetItemIndex(0);
    // The form is shown and the list focused so that the key messages below reach the list.
    Form->Show();
    List->SetFocus();
    inputkit::KeyDown(List, inputkit::Key::Space);
    EXPECT_FALSE(List->ItemChecked(0));
    inputkit::KeyUp(List, inputkit::Key::Space);
    EXPECT_TRUE(List->ItemChecked(0));
    EXPECT_EQ(List->SearchText(), "");
    inputkit::KeyUp(List, inputkit::Key::Space);
    EXPECT_TRUE(List->ItemChecked(0)) << "a key up without its key down does nothing";
}

// "lone" comes before any header. "//G0" (index 1) heads group 0, which holds a and b at 2 and 3.
// "//G1" (index 4) heads group 1, which holds c at 5.
TEST_F(GwCheckListTest, GroupOperationsAndCounts) {
    for (const char* s : {"lone", "//G0", "a", "b", "//G1", "c"})
        List->Items()->Add(s);
    // Checks only a and b, so ItemsChecked is 2; "lone" and c stay unchecked.
    List->CheckGroup(0);
    EXPECT_EQ(List->ItemsChecked(), 2);
    EXPECT_TRUE(List->ItemChecked(2) && List->ItemChecked(3) && !List->ItemChecked(5));
    // Disables only c, the one member of group 1; group 0's items stay enabled.
    List->DisableGroup(1);
    EXPECT_FALSE(List->ItemEnabled(5));
    EXPECT_TRUE(List->ItemEnabled(3));
    List->UncheckGroup(7); // no such group: the items before the first header
    // Group 7 resolves to the items before the first header, so only "lone" at index 0 gets
    // checked.
    List->CheckGroup(7);
    EXPECT_TRUE(List->ItemChecked(0));
    // CheckAll also checks the headers at 1 and 4, but ItemsChecked counts only lone, a, b and c,
    // which makes 4.
    List->CheckAll();
    EXPECT_TRUE(List->ItemChecked(1)) << "headers are checked too";
    EXPECT_EQ(List->ItemsChecked(), 4) << "but not counted";
    // AddEx(text, checked, enabled) appends the item and returns its index: 6, after the six items
    // above.
    EXPECT_EQ(List->AddEx("new", true, false), 6);
    EXPECT_TRUE(List->ItemChecked(6));
    EXPECT_FALSE(List->ItemEnabled(6));
}

// One line of the "&" format and the text, enabled flag and state it must decode to.
struct TLineCase {
    const char* Name;
    const char* Line;
    const char* Text;
    bool Enabled;
    TCheckBoxState State;
};
void PrintTo(const TLineCase& c, std::ostream* os) { *os << c.Name; }
// A plain parameterised test with no fixture, because decoding a line needs no window.
class GwCheckListLine : public ::testing::TestWithParam<TLineCase> {};

TEST_P(GwCheckListLine, DecodesAsTheFormatSays) {
    const TLineCase& c = GetParam();
    const TGwCheckListLine line = DecodeCheckListLine(c.Line);
    EXPECT_EQ(line.Text, c.Text);
    EXPECT_EQ(line.Packet.Enabled, c.Enabled);
    EXPECT_EQ(line.Packet.State, c.State);
}

// A coded line is "&", an enabled digit, a space, a state digit (0 unchecked, 1 checked, 2
// grayed), a space, then the text. "&1 1" lacks the space before the text, so it stays as plain
// text, like a lone "&". Any plain text comes in enabled and unchecked.
INSTANTIATE_TEST_SUITE_P(
    Lines, GwCheckListLine,
    ::testing::Values(TLineCase{"CheckedEnabled", "&1 1 A", "A", true, cbChecked},
                      TLineCase{"UncheckedDisabled", "&0 0 B", "B", false, cbUnchecked},
                      TLineCase{"GrayedEmptyText", "&1 2 ", "", true, cbGrayed},
                      TLineCase{"PlainLine", "plain & text", "plain & text", true, cbUnchecked},
                      TLineCase{"ShortAmpersandLineIsText", "&1 1", "&1 1", true, cbUnchecked},
                      TLineCase{"LoneAmpersand", "&", "&", true, cbUnchecked}),
    [](const auto& info) { return std::string(info.param.Name); });

// Saving writes every item as "&<enabled> <state> <text>" followed by CRLF. Loading replaces the
// items and takes coded and plain lines mixed together.
TEST_F(GwCheckListTest, TextFormatRoundTrip) {
    List->AddEx("A", true, true);
    List->AddEx("B", false, false);
    List->SetItemState(1, cbUnchecked);
    TStringStream out;
    List->SaveToStream(&out);
    EXPECT_EQ(out.DataString(), "&1 1 A\r\n&0 0 B\r\n");
    // The text is everything after the second space, so "first\tfield" keeps its tab.
    TStringStream in("&0 2 first\tfield\r\nplain line\r\n&1 1 last\r\n");
    List->LoadFromStream(&in);
    ASSERT_EQ(List->Count(), 3);
    EXPECT_EQ(List->Items()->Get(0), "first\tfield");
    EXPECT_EQ(List->ItemState(0), cbGrayed);
    EXPECT_FALSE(List->ItemEnabled(0));
    EXPECT_EQ(List->Items()->Get(1), "plain line");
    EXPECT_EQ(List->ItemState(1), cbUnchecked);
    EXPECT_TRUE(List->ItemEnabled(1));
    EXPECT_TRUE(List->ItemChecked(2));
}

// A state that is not a digit, or a digit past 2, throws EConvertError. The good line before it
// stays loaded with its check, and the line after it is never added.
TEST_F(GwCheckListTest, AMalformedStateStopsTheLoadKeepingTheLinesBefore) {
    for (const char* bad : {"&1 x oops", "&1 7 oops"}) {
        SCOPED_TRACE(bad);
        // Each pass loads afresh, so a count of 1 also shows that the first pass's item was
        // replaced.
        TStringStream in(std::string("&1 1 good\r\n") + bad + "\r\n&1 1 never\r\n");
        EXPECT_THROW(List->LoadFromStream(&in), EConvertError);
        ASSERT_EQ(List->Count(), 1);
        EXPECT_EQ(List->Items()->Get(0), "good");
        EXPECT_TRUE(List->ItemChecked(0));
    }
}

TEST_F(GwCheckListTest, StatesTravelWithTheirItems) {
    List->AddEx("a", true, true);
    List->AddEx("b", false, false);
    List->AddEx("c", false, true);
    List->SetItemState(2, cbGrayed);
    // After the exchange the order is c (grayed), b, a (checked); the states move with their
    // texts.
    List->Items()->Exchange(0, 2);
    EXPECT_EQ(List->Items()->Get(0), "c");
    EXPECT_EQ(List->ItemState(0), cbGrayed);
    EXPECT_TRUE(List->ItemChecked(2));
    // The order becomes b, c, a, and the disabled flag follows b to the top.
    List->Items()->Move(1, 0);
    EXPECT_EQ(List->Items()->Get(0), "b");
    EXPECT_FALSE(List->ItemEnabled(0));
    // Put changes only the text; the renamed item keeps b's disabled flag.
    List->Items()->Put(0, "renamed");
    EXPECT_FALSE(List->ItemEnabled(0));
    // Another check list takes the states with the texts; a new window keeps everything.
    TGwCheckList copy(Form);
    copy.SetParent(Form);
    // The list now reads renamed, c, a. Assigning it copies the states too, so the copy's item 1
    // (c) is grayed.
    copy.Items()->Assign(List->Items());
    EXPECT_EQ(copy.ItemState(1), cbGrayed);
    TPacketStringList detached;
    // A detached TPacketStringList also picks up the packets: item 0 ("renamed") is disabled.
    detached.AddStrings(List->Items());
    EXPECT_FALSE(detached.Packet(0)->Enabled);
    Form->Show();
    List->SetItemIndex(2);
    // Recreating the window handle must keep the item index, the check of item 2 and the disabled
    // item 0.
    List->RecreateWnd();
    List->HandleNeeded();
    EXPECT_EQ(List->ItemIndex(), 2);
    EXPECT_TRUE(List->ItemChecked(2));
    EXPECT_FALSE(List->ItemEnabled(0));
}

// An insert the list box window refuses (an index past the end) raises the out-of-resources error
// with the runtime's insert-line message; the items and their states stay as they were, and the
// items still draw (the drawing held back for the insert is let go).
TEST_F(GwCheckListTest, AnInsertTheWindowRefusesIsOutOfResourcesAndChangesNothing) {
    TBitmap strip; // unchecked, checked, grayed; then the same disabled: each 10 x 10 in a colour
    strip.SetSize(60, 10);
    const TColor frames[] = {clRed, clLime, clBlue, clYellow, clFuchsia, clAqua};
    for (int i = 0; i < 6; ++i) {
        strip.Canvas()->Brush()->SetColor(frames[i]);
        strip.Canvas()->FillRect(TRect(i * 10, 0, i * 10 + 10, 10));
    }
    // A strip of known colours, so the paint check after the failed inserts can read the checked
    // frame.
    List->SetCustomGlyphs(&strip);
    List->AddEx("a", true, true);
    List->AddEx("b", false, false);
    // Both indexes lie past the end of the two-item list, and each must be refused in the same
    // way.
    for (int index : {3, 9}) {
        SCOPED_TRACE(index);
        // Any other exception type escapes the catch and fails the test; an insert that raises
        // nothing is reported by ADD_FAILURE.
        try {
            List->Items()->Insert(index, "x");
            ADD_FAILURE() << "the insert was taken";
        } catch (const EOutOfResources& e) {
            EXPECT_EQ(e.Message, "Unable to insert a line");
        }
        ASSERT_EQ(List->Count(), 2);
        EXPECT_EQ(List->Items()->Get(0), "a");
        EXPECT_EQ(List->Items()->Get(1), "b");
        EXPECT_TRUE(List->ItemChecked(0));
        EXPECT_FALSE(List->ItemEnabled(1));
    }
    Form->Show();
    TPaper p(List->Width(), List->Height());
    List->PaintTo(p.Canvas(), 0, 0);
    const TPoint window = Form->ClientToScreen(TPoint(List->Left(), List->Top()));
    // PaintTo draws the whole window, so dx and dy shift client coordinates by the offset between
    // the window's corner and its client origin.
    const int dx = List->ClientOrigin().x - window.x, dy = List->ClientOrigin().y - window.y;
    const TRect r = List->ItemRect(0);
    // Y is the middle of a 10-pixel glyph centred in the row, and X = r.Left + 9 is inside that
    // glyph. clLime is frame 1 (checked), so item 0 still draws its checked box after the refused
    // inserts.
    EXPECT_EQ(p.At(dx + r.Left + 9, dy + r.Top + (List->ItemHeight() - 10) / 2 + 5), clLime)
        << "the first item's checked box is drawn";
    // Index 2 equals the count, so this insert appends and is accepted.
    List->Items()->Insert(2, "c");
    EXPECT_EQ(List->ItemState(2), cbUnchecked) << "a new item at the end gets its own state";
    EXPECT_TRUE(List->ItemEnabled(2));
    EXPECT_FALSE(List->ItemEnabled(1));
}

TEST_F(GwCheckListTest, ACustomStripGivesTheGlyphsAndTheirLook) {
    // Six 10 x 10 frames in six colours: unchecked, checked, grayed, then disabled.
    const TColor frames[] = {clRed, clLime, clBlue, clYellow, clFuchsia, clAqua};
    TBitmap strip;
    strip.SetSize(60, 10);
    for (int i = 0; i < 6; ++i) {
        strip.Canvas()->Brush()->SetColor(frames[i]);
        strip.Canvas()->FillRect(TRect(i * 10, 0, i * 10 + 10, 10));
    }
    List->SetCustomGlyphs(&strip);
    EXPECT_TRUE(List->UseCustomGlyphs());
    // The glyph width follows the strip: 10 for this 60 x 10 strip, and 13 for the 78 x 13 one
    // below.
    EXPECT_EQ(List->GlyphWidth(), 10);
    List->AddEx("on", true, true);
    List->AddEx("off", false, false);
    Form->Show();
    TPaper p(List->Width(), List->Height());
    List->PaintTo(p.Canvas(), 0, 0);
    const TPoint window = Form->ClientToScreen(TPoint(List->Left(), List->Top()));
    const int dx = List->ClientOrigin().x - window.x, dy = List->ClientOrigin().y - window.y;
    for (int i = 0; i < 2; ++i) {
        const TRect r = List->ItemRect(i);
        // The glyph sits 4 pixels left of the text, which starts glyph width + 8 into the row.
        const int x = r.Left + List->GlyphWidth() + 8 - 4 - List->GlyphWidth() + 5;
        const int y = r.Top + (List->ItemHeight() - 10) / 2 + 5;
        // Item 0 is checked and enabled, so it shows clLime (frame 1). Item 1 is unchecked and
        // disabled, so it shows clYellow (frame 3, the first disabled frame).
        EXPECT_EQ(p.At(dx + x, dy + y), i == 0 ? clLime : clYellow) << i;
    }
    TBitmap big;
    big.SetSize(78, 13);
    List->SetCustomGlyphs(&big);
    EXPECT_EQ(List->GlyphWidth(), 13);
    TBitmap empty;
    // An empty bitmap turns custom glyphs off, yet the glyph height is still expected to read 13.
    List->SetCustomGlyphs(&empty);
    EXPECT_FALSE(List->UseCustomGlyphs());
    EXPECT_EQ(List->GlyphHeight(), 13);
}

// Exposes the protected SelectGlyph and inherits the constructors, so the test can pick glyphs
// without painting.
class TProbeCheckList : public TGwCheckList {
public:
    using TGwCheckList::SelectGlyph;
    using TGwCheckList::TGwCheckList;
};

TEST_F(GwCheckListTest, UnderVisualStylesTheBoxIsTheThemedCheckBoxOfItsState) {
    RecordThemes();
    TProbeCheckList list(Form);
    list.SetParent(Form);
    list.AddEx("plain", false, true);
    list.AddEx("checked off", true, false);
    list.AddEx("grayed", false, true);
    list.SetItemState(2, cbGrayed);
    TBitmap glyph;
    // Drops the theme calls made while building the list, so only the three SelectGlyph draws are
    // compared.
    gDrawn.clear();
    for (int i = 0; i < 3; ++i)
        list.SelectGlyph(i, &glyph);
    StopRecordingThemes();
    // Each item gives one BP_CHECKBOX draw, in item order: unchecked enabled, checked disabled,
    // then grayed enabled, with the part states as listed.
    EXPECT_EQ(gDrawn, (std::vector<TThemeCall>{{BP_CHECKBOX, CBS_UNCHECKEDNORMAL},
                                               {BP_CHECKBOX, CBS_CHECKEDNORMAL + 3},
                                               {BP_CHECKBOX, CBS_CHECKEDNORMAL + 4}}));
}

} // namespace
