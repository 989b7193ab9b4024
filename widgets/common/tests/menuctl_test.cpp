// The menu controller: which items it hooks and gives back, item sizes, the painted look, old
// form properties, and the desktop's hidden-prefix preference read from the registry.
#include <gtest/gtest.h>

#include <cstdlib>

#include "Gwmenuctl.h"
#include "forms.h"
#include "gw_support.h"
#include "registry.h"
#include "tempfolder.h"

namespace {

// A form with a main menu: "File" on the bar holding "Open" and a separator.
struct TMenuFixture {
    // The fixture's menu and items are created with the form as their owner.
    TForm Form{(TApplication::QtApp(), nullptr)};
    TMainMenu* Menu = new TMainMenu(&Form);
    TMenuItem* File = new TMenuItem(&Form);
    TMenuItem* Open = new TMenuItem(&Form);
    TMenuItem* Line = new TMenuItem(&Form);
    // Captions use & to mark the access key, and the caption "-" makes Line a separator.
    TMenuFixture() {
        File->SetCaption("&File");
        Open->SetCaption("&Open");
        Line->SetCaption("-");
        Menu->Items()->Add(File);
        File->Add(Open);
        File->Add(Line);
    }
};

TEST(GwMenuController, HooksItemsWithoutHandlersAndGivesThemBack) {
    TMenuFixture f;
    // Because Open already has a draw handler, the controller leaves it alone.
    f.Open->OnAdvancedDrawItem = [](TObject*, TCanvas*, TRect, TOwnerDrawState) {};
    auto* mc = new TGwMenuController(&f.Form);
    mc->Loaded();
    // The count is two: File and Line.
    EXPECT_EQ(mc->HookedCount(), 2) << "File and the separator; Open draws itself";
    EXPECT_TRUE(f.File->OnMeasureItem);
    // A component announces itself to its owner while it is not yet a menu item, so an item made
    // later is hooked when it is inserted.
    auto* later = new TMenuItem(nullptr);
    f.Form.InsertComponent(later);
    EXPECT_EQ(mc->HookedCount(), 3) << "an item inserted afterwards is hooked";
    f.Form.RemoveComponent(later);
    EXPECT_EQ(mc->HookedCount(), 2);
    EXPECT_FALSE(later->OnAdvancedDrawItem) << "an item taken away is given back";
    f.Form.InsertComponent(later);
    // The item is inserted again and then freed, which tests release on destruction and not just
    // removal.
    delete later;
    EXPECT_EQ(mc->HookedCount(), 2) << "a freed item is let go";
    // Cleaning up an item the controller never hooked must not clear that item's handler.
    mc->CleanupMenuItem(f.Open);
    EXPECT_TRUE(f.Open->OnAdvancedDrawItem) << "an item it never hooked keeps its handler";
    // Freeing the controller gives back every item it still holds, so File and Line lose their
    // handlers.
    delete mc;
    EXPECT_FALSE(f.File->OnAdvancedDrawItem);
    EXPECT_FALSE(f.Line->OnMeasureItem);
}

struct TSizeCase {
    const char* Name;
    bool Bar, Separator, Images;
    // These are the sizes expected after MeasureMenuItem starts from a width of 100 and a height
    // of 0.
    int Width, Height; // from 100 x 0
};
void PrintTo(const TSizeCase& c, std::ostream* os) { *os << c.Name; }

class MenuItemSize : public ::testing::TestWithParam<TSizeCase> {};

TEST_P(MenuItemSize, ByKindAndImages) {
    const TSizeCase& c = GetParam();
    TMenuFixture f;
    TImageList images(nullptr);
    images.SetHeight(20);
    if (c.Images)
        f.Menu->SetImages(&images);
    // The controller has no owner, so it hooks nothing. Only measuring is tested here.
    TGwMenuController mc(nullptr);
    TMenuItem* item = c.Bar ? f.File : c.Separator ? f.Line : f.Open;
    int w = 100, h = 0;
    mc.MeasureMenuItem(item, nullptr, w, h);
    EXPECT_EQ(w, c.Width);
    EXPECT_EQ(h, c.Height);
    // images is declared after f, so it is destroyed first. The menu must drop its pointer to
    // images before that happens.
    f.Menu->SetImages(nullptr);
}

// A drop-down item comes out at 131 by 22 without images. With 20-pixel images, the width stays
// 100 and the height becomes 26. A separator is 3 high, and a bar item keeps a width of 100.
INSTANTIATE_TEST_SUITE_P(Kinds, MenuItemSize,
                         ::testing::Values(TSizeCase{"DropDown", false, false, false, 131, 22},
                                           TSizeCase{"DropDownWithImages", false, false, true, 100, 26},
                                           TSizeCase{"Separator", false, true, false, 131, 3},
                                           TSizeCase{"OnTheBar", true, false, false, 100, 22}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(GwMenuController, PaintsIconBarTextAreaSelectionAndSeparator) {
    TMenuFixture f;
    TGwMenuController mc(nullptr);
    mc.GradientColorStyle = gcsCustom;
    mc.IconBarColorStart = mc.IconBarColorStop = clYellow;
    mc.SelectionColorStart = mc.SelectionColorStop = clLime;
    mc.SelectionFrameColor = clRed;
    mc.MenuColor = clAqua;
    const TRect r(0, 0, 120, 22);
    TPaper plain(120, 22);
    // Row 21 shows columns 22 to 25.
    mc.PaintMenuItem(f.Open, plain.Canvas(), r, TOwnerDrawState{});
    EXPECT_EQ(plain.Row(21, 22, 25), "00FFFF 00FFFF FFFF00 FFFF00")
        << "24-pixel icon bar, then the menu colour";
    TPaper selected(120, 22);
    mc.PaintMenuItem(f.Open, selected.Canvas(), r, TOwnerDrawState{odSelected});
    EXPECT_EQ(selected.Row(21, 0, 1), "0000FF 0000FF") << "the frame's bottom";
    // In row 1, column 0 is the red frame, and the lime selection starts at column 1.
    EXPECT_EQ(selected.Row(1, 0, 2), "0000FF 00FF00 00FF00") << "the frame, then the selection";
    TPaper line(120, 3);
    mc.PaintMenuItem(f.Line, line.Canvas(), TRect(0, 0, 120, 3), TOwnerDrawState{});
    // The line starts 6 pixels past the 24-pixel icon bar, at x 30. Column 29 still shows the menu
    // colour.
    EXPECT_EQ(line.Row(1, 29, 31), "FFFF00 808080 808080") << "the line starts 6 pixels into the text area";
}

// The box of a checked item: filled in the selection's stop colour darkened when the item is
// selected; otherwise a gradient from that colour to the selection's start, or, on a display of
// 256 colours or fewer, the selection's stop colour alone.
struct TCheckCase {
    const char* Name;
    bool Selected, FullColor;
    TColor Left, Right; // the box's inner columns beside the check mark
};
void PrintTo(const TCheckCase& c, std::ostream* os) { *os << c.Name; }

class MenuCheckBox : public ::testing::TestWithParam<TCheckCase> {};

// Lime is the selection's start colour and red is its stop colour.
const TColor kSelStart = clLime, kSelStop = clRed;

void SelectionRunsFromStartToStop(TGwMenuController& mc) {
    mc.GradientColorStyle = gcsCustom;
    mc.SelectionColorStart = kSelStart;
    mc.SelectionColorStop = kSelStop;
}

TEST_P(MenuCheckBox, FillsBySelectionAndColourDepth) {
    const TCheckCase& c = GetParam();
    TMenuFixture f;
    f.Open->SetChecked(true);
    TGwMenuController mc(nullptr);
    SelectionRunsFromStartToStop(mc);
    mc.SelectionFrameColor = clBlue;
    // FullColorSupported is a global. It is restored right after painting, before any check, so
    // later tests see the earlier value.
    const bool saved = FullColorSupported;
    FullColorSupported = c.FullColor;
    TPaper p(120, 22);
    mc.PaintMenuItem(f.Open, p.Canvas(), TRect(0, 0, 120, 22),
                     c.Selected ? TOwnerDrawState{odSelected} : TOwnerDrawState{});
    FullColorSupported = saved;
    // The icon bar (0..24) less 1 and 2 more on the right, less the frame: 2..19; the mark's 16
    // pixels are centred at 3..18.
    EXPECT_EQ(p.At(1, 10), clBlue) << "the box's frame";
    // The colours are compared as Hex strings.
    EXPECT_EQ(TPaper::Hex(p.At(2, 10)), TPaper::Hex(c.Left));
    EXPECT_EQ(TPaper::Hex(p.At(19, 10)), TPaper::Hex(c.Right));
}

// A selected item gets the darkened stop colour at both depths. At 256 colours or fewer, an
// unselected item gets the plain stop colour.
INSTANTIATE_TEST_SUITE_P(GwMenuController, MenuCheckBox,
                         ::testing::Values(TCheckCase{"Selected", true, true, DarkerColor(kSelStop, 40),
                                                      DarkerColor(kSelStop, 40)},
                                           TCheckCase{"SelectedFewColours", true, false,
                                                      DarkerColor(kSelStop, 40), DarkerColor(kSelStop, 40)},
                                           TCheckCase{"PlainFewColoursTakesTheStop", false, false, kSelStop,
                                                      kSelStop}),
                         [](const auto& info) { return std::string(info.param.Name); });

// At the default colour depth, an unselected box runs as a gradient from top to bottom.
TEST(GwMenuController, PlainCheckBoxRunsDownFromTheDarkenedStopToTheStart) {
    TMenuFixture f;
    f.Open->SetChecked(true);
    TGwMenuController mc(nullptr);
    SelectionRunsFromStartToStop(mc);
    TPaper p(120, 22);
    mc.PaintMenuItem(f.Open, p.Canvas(), TRect(0, 0, 120, 22), TOwnerDrawState{});
    // Top to bottom, beside the mark.
    const COLORREF top = COLORREF(ColorToRGB(p.At(2, 2)));
    const COLORREF darker = COLORREF(ColorToRGB(DarkerColor(kSelStop, 40)));
    EXPECT_NEAR(GetRValue(top), GetRValue(darker), 16) << "near the darkened stop colour";
    EXPECT_NEAR(GetGValue(top), GetGValue(darker), 16);
    const COLORREF bottom = COLORREF(ColorToRGB(p.At(2, 19)));
    // The start colour is lime, so the bottom pixels should show high green and low red.
    EXPECT_GT(GetGValue(bottom), 200) << "near the start colour";
    EXPECT_LT(GetRValue(bottom), 60);
}

TEST(GwMenuController, OldFormPropertiesMapToTheSelectionColours) {
    TGwMenuController mc(nullptr);
    // The old names map onto the selection colours. GradientColorStart sets SelectionColorStart,
    // and FrameColor set to 65280 reads back as clLime. ThemeAware is accepted, while an unknown
    // name returns false.
    EXPECT_TRUE(mc.ReadOldProperty("GradientColorStart", "clRed"));
    EXPECT_TRUE(mc.ReadOldProperty("FrameColor", "65280"));
    EXPECT_TRUE(mc.ReadOldProperty("ThemeAware", "True"));
    EXPECT_FALSE(mc.ReadOldProperty("Colour", "clRed"));
    EXPECT_EQ(mc.SelectionColorStart, clRed);
    EXPECT_EQ(mc.SelectionFrameColor, clLime);
    // None of these reads sets SelectionColorStop; the test expects it to be clBtnShadow.
    EXPECT_EQ(mc.SelectionColorStop, clBtnShadow);
}

struct TPrefixCase {
    const char* Name;
    // Bytes is the length of the value to write. First is its first byte, and Hidden is the result
    // expected.
    int Bytes; // 0: no value
    unsigned char First;
    bool Hidden;
};
void PrintTo(const TPrefixCase& c, std::ostream* os) { *os << c.Name; }

class MenuPrefix : public ::testing::TestWithParam<TPrefixCase> {};

TEST_P(MenuPrefix, FollowsTheDesktopPreference) {
    const TPrefixCase& c = GetParam();
    // A fresh folder becomes XDG_CONFIG_HOME, so this test's registry value is written to an empty
    // location.
    testsupport::TempFolder home("gw-menuprefix-");
    const char* old = std::getenv("XDG_CONFIG_HOME");
    const std::string saved = old ? old : "";
    setenv("XDG_CONFIG_HOME", home.Path().c_str(), 1);
    if (c.Bytes > 0) {
        TRegistry reg;
        reg.SetRootKey(HKEY_CURRENT_USER);
        ASSERT_TRUE(reg.OpenKey("\\Control Panel\\Desktop", true));
        // The first byte is set and the rest are zero. Bytes picks how many of these nine bytes
        // are written.
        unsigned char mask[9] = {c.First};
        reg.WriteBinaryData("UserPreferencesMask", mask, c.Bytes);
    }
    EXPECT_EQ(HideMenuPrefix(), c.Hidden);
    // The caller's XDG_CONFIG_HOME is put back, or removed if it had none.
    if (old)
        setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");
}

// The platform reports Windows 7, so the mask is eight bytes long.
INSTANTIATE_TEST_SUITE_P(Masks, MenuPrefix,
                         ::testing::Values(TPrefixCase{"CuesHidden", 8, 0x9E, true},
                                           TPrefixCase{"CuesShown", 8, 0xBE, false},
                                           TPrefixCase{"ShortValue", 4, 0x00, false},
                                           TPrefixCase{"LongValue", 9, 0x00, false},
                                           TPrefixCase{"NoValue", 0, 0x00, false}),
                         [](const auto& info) { return std::string(info.param.Name); });

} // namespace
