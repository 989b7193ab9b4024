// Colour maths: HSL conversions, shades, blends and the gradient colour sets.
#include <gtest/gtest.h>

#include "Gwcommon.h"
#include "gw_styles.h"
#include "gw_support.h"

namespace {

// Expected values are on the 0–240 scale used by every case.
struct THslCase {
    const char* Name;
    TColor Color;
    int H, S, L;
};

// Cases print as their names in test lists.
void PrintTo(const THslCase& c, std::ostream* os) { *os << c.Name; }

class ColorToHslTable : public ::testing::TestWithParam<THslCase> {};

TEST_P(ColorToHslTable, GivesTheScaleValues) {
    const THslCase& c = GetParam();
    std::uint8_t h, s, l;
    ColorToHSL(c.Color, h, s, l);
    EXPECT_EQ(h, c.H);
    EXPECT_EQ(s, c.S);
    EXPECT_EQ(l, c.L);
}

// The case name becomes the test name, so each must be unique and consist of letters, digits or
// underscores only.
INSTANTIATE_TEST_SUITE_P(Examples, ColorToHslTable,
                         ::testing::Values(THslCase{"White", clWhite, 0, 0, 240},
                                           THslCase{"Black", clBlack, 0, 0, 0},
                                           THslCase{"Red", clRed, 0, 240, 120},
                                           THslCase{"Blue", clBlue, 160, 240, 120},
                                           THslCase{"Lime", clLime, 80, 240, 120}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(GwColors, HslToColorExamples) {
    // Zero luminance must give black whatever the hue and saturation; full luminance with no
    // saturation gives white.
    EXPECT_EQ(HSLtoColor(0, 0, 240), clWhite);
    for (int h : {0, 80, 200})
        for (int s : {0, 120, 240})
            EXPECT_EQ(HSLtoColor(std::uint8_t(h), std::uint8_t(s), 0), clBlack);
    EXPECT_EQ(HSLtoColor(239, 240, 120), clRed) << "sextant 6 behaves as sextant 0";
}

TEST(GwColors, HslToColorClampsEveryChannelBeforePacking) {
    // Luminance above the scale used to push a channel past 255 into its neighbour's byte.
    const TColor c = HSLtoColor(0, 240, 250);
    EXPECT_EQ(GetRValue(COLORREF(c)), 255);
    // RGB packs blue into the third byte, so a blue channel past 255 would carry into the top
    // byte, which must stay clear.
    EXPECT_EQ(c & 0xFF000000, 0);
    EXPECT_EQ(HSLtoColor(80, 240, 255), clWhite);
}

TEST(GwColors, ShadesAndAdjustments) {
    EXPECT_EQ(LighterColor(clWhite, 10), clWhite);
    EXPECT_EQ(DarkerColor(0x3366CC, 255), clBlack);
    EXPECT_EQ(AdjustColor(clBtnFace, 0), clBtnFace) << "no amount keeps the system colour itself";
    // The sign of the amount chooses DarkerColor or LighterColor, with the magnitude as the
    // amount.
    EXPECT_EQ(AdjustColor(0x808080, -20), DarkerColor(0x808080, 20));
    EXPECT_EQ(AdjustColor(0x808080, 20), LighterColor(0x808080, 20));
    EXPECT_LT(ColorLuminance(DarkerColor(clBtnFace, 50)), ColorLuminance(clBtnFace));
}

TEST(GwColors, BlendEnds) {
    // Weight 255 yields the first colour and 0 the second, both as RGB with system colours
    // resolved. 128 of white over black gives a mid grey.
    EXPECT_EQ(BlendColors(clBtnFace, clRed, 255), ColorToRGB(clBtnFace));
    EXPECT_EQ(BlendColors(clRed, clBtnShadow, 0), ColorToRGB(clBtnShadow));
    EXPECT_EQ(BlendColors(clWhite, clBlack, 128), TColor(RGB(128, 128, 128)));
}

TEST(GwColors, TooCloseComparesHueThenLuminance) {
    // Hues 19 and 0 (both saturated), luminances 59 apart: close; hue 20 apart: not.
    EXPECT_TRUE(ColorsTooClose(HSLtoColor(0, 240, 120), HSLtoColor(0, 240, 61)));
    EXPECT_FALSE(ColorsTooClose(HSLtoColor(0, 240, 120), HSLtoColor(0, 240, 60)));
    std::uint8_t h1, h2, s, l;
    const TColor a = HSLtoColor(100, 240, 120), b = HSLtoColor(120, 240, 120);
    ColorToHSL(a, h1, s, l);
    ColorToHSL(b, h2, s, l);
    // The hues are taken after the round trip, so the false result below is known to rest on a
    // real gap of 20, not on rounding.
    ASSERT_GE(std::abs(h1 - h2), 20);
    EXPECT_FALSE(ColorsTooClose(a, b));
}

TEST(GwColors, ComplementaryTurnsTheHueHalfway) {
    // The asserts pin these two colours' hues, so the complement can be traced: 119 + 120 = 239,
    // and 120 + 120 = 240, which wraps to 0.
    const TColor hue119 = TColor(RGB(0, 255, 249)), hue120 = TColor(RGB(0, 255, 255));
    ASSERT_EQ(ColorHue(hue119), 119);
    ASSERT_EQ(ColorHue(hue120), 120);
    EXPECT_EQ(ComplementaryColor(hue119, 120), HSLtoColor(239, 240, 120));
    EXPECT_EQ(ComplementaryColor(hue120, 120), HSLtoColor(0, 240, 120));
    // Without a luminance argument, the colour's own luminance is kept.
    EXPECT_EQ(ComplementaryColor(hue120), HSLtoColor(0, 240, ColorLuminance(hue120)));
}

TEST(GwColors, WithoutThemesEveryStyleTakesTheSystemColours) {
    // No visual-styles table is installed here, so themes are off and every gradient style must
    // fall back to the same system-colour sets.
    EXPECT_FALSE(GwThemesEnabled());
    EXPECT_EQ(GetXPThemeColor(xptcEditBorder), clBtnFace);
    EXPECT_TRUE(FullColorSupported);
    for (TGwGradientColorStyle s : {gcsSystem, gcsMSOffice, gcsCustom}) {
        const TGwSelectionColors sel = GetGradientSelectionColors(s);
        EXPECT_EQ(sel.Frame, clHighlight);
        EXPECT_EQ(sel.Stop, BlendColors(clHighlight, clWindow, 77));
        EXPECT_EQ(sel.Start, LighterColor(sel.Stop, 20));
        TColor a, b;
        GetGradientPanelColors(s, a, b);
        EXPECT_EQ(a, clWindow);
        EXPECT_EQ(b, DarkerColor(clBtnFace, 10));
        EXPECT_EQ(GetGradientPanelFrameColor(s), LighterColor(clBtnShadow, 30));
        const TGwStatusBarColors st = GetGradientStatusBarColors(s);
        EXPECT_EQ(st.Third, DarkerColor(clBtnFace, 40));
        GetGradientGroupBarColors(s, a, b);
        EXPECT_EQ(a, BlendColors(clBlack, clBtnFace, 40));
        const TGwCategoryGroupColors special = GetGradientCategoryGroupColors(s, true);
        EXPECT_EQ(special.C[3], clHighlightText);
        EXPECT_EQ(special.C[9], TColor(0xFFFFFF));
        const TGwOutlookGroupColors o = GetGradientOutlookGroupColors(s);
        EXPECT_EQ(o.C[4], o.C[0]);
        EXPECT_EQ(o.C[2], DarkerColor(clHighlight, 30));
    }
}

TEST(GwColors, SilverSchemeFallbackUsesFixedGreys) {
    // The scheme is global. Only EXPECT checks follow, so the restore below always runs.
    const TGwXPColorScheme saved = CurrentXPColorScheme;
    CurrentXPColorScheme = xpcsSilver;
    TColor a, b;
    GetGradientGroupItemColors(gcsSystem, a, b);
    EXPECT_EQ(a, TColor(0x3D3D3F));
    EXPECT_EQ(b, TColor(0x7C7C7E));
    EXPECT_EQ(GetGradientCategoryGroupColors(gcsSystem, false).C[4], TColor(0x555556));
    CurrentXPColorScheme = saved;
}

// Under visual styles each theme colour is asked of its element's theme for its part, state and
// property; a theme without that colour gives the button face. Every colour answered here is
// 0x40 in blue, then the property's two last digits in green and the state in red.
HRESULT EncodedColour(HTHEME Theme, int Part, int State, int Property, COLORREF* Colour) {
    // The call is first passed to gwstyles::Color, whose record the tests read through styles.Of.
    // The answer is then overwritten, so the colour itself shows which state and property were
    // asked. State 1 with TMT_BORDERCOLOR (3801) gives RGB(1, 1, 0x40).
    gwstyles::Color(Theme, Part, State, Property, Colour);
    *Colour = RGB(State, Property % 100, 0x40);
    return S_OK;
}

struct TXPColourCase {
    const char* Name;
    TGwXPThemeColor Element;
    const wchar_t* Class;
    TThemedElementDetails Details;
    int Property;
};
void PrintTo(const TXPColourCase& c, std::ostream* os) { *os << c.Name; }
class XPThemeColour : public ::testing::TestWithParam<TXPColourCase> {};

TEST_P(XPThemeColour, IsTheThemesColourOfItsElement) {
    const TXPColourCase& c = GetParam();
    gwstyles::TRecordingStyles styles;
    // The table routes the theme calls to the recording stubs, with GetThemeColor going to
    // EncodedColour. FreeThemeServices then drops any services built earlier, so the next query
    // sees this table.
    SetVisualStylesTable({VisualStylesEntry("OpenThemeData", &gwstyles::Open),
                          VisualStylesEntry("CloseThemeData", &gwstyles::Close),
                          VisualStylesEntry("GetThemeColor", &EncodedColour),
                          VisualStylesEntry("IsThemeActive", &gwstyles::Yes),
                          VisualStylesEntry("IsAppThemed", &gwstyles::Yes),
                          VisualStylesEntry("GetThemeAppProperties", &gwstyles::AppProperties)});
    FreeThemeServices();
    ASSERT_TRUE(GwThemesEnabled());
    EXPECT_EQ(GetXPThemeColor(c.Element), TColor(RGB(c.Details.State, c.Property % 100, 0x40)));
    const std::vector<gwstyles::TCall> asked = styles.Of("GetThemeColor");
    // Exactly one colour query is expected per element; a second lookup or a retry fails here.
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_TRUE(asked[0].Class == c.Class);
    EXPECT_EQ(asked[0].Part, c.Details.Part);
    EXPECT_EQ(asked[0].State, c.Details.State);
    EXPECT_EQ(asked[0].Property, c.Property);
}

// Each case names the theme class, part/state details and property its element must query.
INSTANTIATE_TEST_SUITE_P(
    Elements, XPThemeColour,
    ::testing::Values(
        TXPColourCase{"EditBorder", xptcEditBorder, L"edit", TThemeServices::GetElementDetails(teEditRoot),
                      TMT_BORDERCOLOR},
        TXPColourCase{"NormalGroupFont", xptcNormalGroupFont, L"explorerbar",
                      TThemeServices::GetElementDetails(tebNormalGroupBackground), TMT_TEXTCOLOR},
        TXPColourCase{"SpecialGroupFont", xptcSpecialGroupFont, L"explorerbar",
                      TThemeServices::GetElementDetails(tebSpecialGroupBackground), TMT_TEXTCOLOR},
        TXPColourCase{"GroupBarFill", xptcGroupBarFill, L"explorerbar",
                      TThemeServices::GetElementDetails(tebNormalGroupBackground), TMT_FILLCOLOR},
        TXPColourCase{"ListGroupFill", xptcListGroupFill, L"explorerbar",
                      TThemeServices::GetElementDetails(tebExplorerBarRoot), TMT_GRADIENTCOLOR1},
        TXPColourCase{"ListGroupFont", xptcListGroupFont, L"explorerbar",
                      TThemeServices::GetElementDetails(tebSpecialGroupHead), TMT_FILLCOLOR},
        TXPColourCase{"GroupBoxFont", xptcGroupBoxFont, L"button",
                      TThemeServices::GetElementDetails(tbGroupBoxNormal), TMT_TEXTCOLOR}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(GwColors, AThemeWithoutTheColourGivesTheButtonFace) {
    // Only the recording styles answer here, so each element's colour depends on what they know.
    gwstyles::TRecordingStyles styles; // it knows the border colour only
    EXPECT_EQ(GetXPThemeColor(xptcEditBorder), TColor(gwstyles::BorderColor));
    EXPECT_EQ(GetXPThemeColor(xptcGroupBoxFont), clBtnFace);
    // An undefined element gets white, not the button face.
    EXPECT_EQ(GetXPThemeColor(TGwXPThemeColor(99)), TColor(0xFFFFFF)) << "no such element";
}

} // namespace
