// Glyphs and bars: LED and percent bars, arrows, check boxes, radio buttons, group bars; the themed
// group bar and LED bar.
#include <gtest/gtest.h>

#include "Gwcommon.h"
#include "gw_styles.h"
#include "gw_support.h"
#include "wingdi.h"

namespace {

// These are the lit and unlit colours that the LED and percent bar tests pass as the bar and back
// colours.
const TColor Bar = clRed, Back = clBlue;

// Within a gradient step of the colour.
bool Near(TColor a, TColor b) {
    // Each channel may differ by up to 16. For example, red 255 against 240 counts as near, but
    // 255 against 230 does not.
    const COLORREF x = COLORREF(a), y = COLORREF(b);
    return std::abs(GetRValue(x) - GetRValue(y)) <= 16 && std::abs(GetGValue(x) - GetGValue(y)) <= 16 &&
           std::abs(GetBValue(x) - GetBValue(y)) <= 16;
}

// Counts the pixels in row y, from x 0 up to w, that match c exactly. The tests read this as a
// count of columns, because the bars they check look the same down their height.
int CountColumns(TPaper& p, int y, int w, TColor c) {
    int n = 0;
    for (int x = 0; x < w; ++x)
        n += p.At(x, y) == c;
    return n;
}

// Eighty pixels give ten segments of eight, and 50 percent lights five of them. Column 41 falls in
// the sixth segment, which covers columns 40 to 47.
TEST(GwGlyphs, LedBarOfEightyPixelsUsesTenSegmentsOfEight) {
    TPaper p(80, 6);
    DrawLEDBar(p.Canvas(), TRect(0, 0, 80, 6), {}, Bar, Back, 20, 50);
    // Five lit segments of 8 pixels, each framed by the back-coloured pen: 6 red columns each.
    EXPECT_EQ(CountColumns(p, 3, 80, Bar), 5 * 6);
    // The expected count is five segments times six red columns each.
    EXPECT_EQ(p.At(41, 3), Back) << "the sixth segment is unlit";
}

// At 0 percent, an opaque bar paints all 80 columns in the back colour and none in the bar colour.
TEST(GwGlyphs, LedBarAtZeroDrawsEverySegmentInBackColour) {
    TPaper p(80, 6);
    DrawLEDBar(p.Canvas(), TRect(0, 0, 80, 6), {}, Bar, Back, 10, 0);
    EXPECT_EQ(CountColumns(p, 3, 80, Bar), 0);
    EXPECT_EQ(CountColumns(p, 3, 80, Back), 80);
    TPaper t(80, 6);
    // The second flag asks for a transparent bar, so at 0 percent the untouched paper stays white
    // across the row.
    DrawLEDBar(t.Canvas(), TRect(0, 0, 80, 6), {orHorizontal, true}, Bar, Back, 10, 0);
    EXPECT_EQ(CountColumns(t, 3, 80, clWhite), 80) << "transparent: nothing at all";
}

// Thirty percent of ten segments lights three. Row 76 lies in the bottom segment, which is lit,
// and row 3 lies in the top one, which stays unlit.
TEST(GwGlyphs, VerticalLedBarFillsFromTheBottom) {
    TPaper p(6, 80);
    DrawLEDBar(p.Canvas(), TRect(0, 0, 6, 80), {orVertical, false}, Bar, Back, 10, 30);
    EXPECT_EQ(p.At(3, 76), Bar);
    EXPECT_EQ(p.At(3, 3), Back);
}

TEST(GwGlyphs, LedBarWithoutSegmentsOrWithTooMuchPercentStaysSound) {
    // No segments used to divide by zero; more than 100 percent lit segments past the bar's end.
    TPaper p(40, 6);
    // Passing zero as the segment count must still paint the whole 40-pixel row in the back
    // colour.
    DrawLEDBar(p.Canvas(), TRect(0, 0, 40, 6), {}, Bar, Back, 0, 50);
    EXPECT_EQ(CountColumns(p, 3, 40, Back), 40);
    TPaper q(40, 6);
    // A percent of 250 must keep the lit columns to the expected 32. Column 0 still shows the back
    // colour.
    DrawLEDBar(q.Canvas(), TRect(0, 0, 40, 6), {}, Bar, Back, 4, 250);
    EXPECT_EQ(CountColumns(q, 3, 40, Bar), 4 * 8);
    EXPECT_EQ(q.At(0, 3), Back);
}

// In a 100-pixel bar, 30 percent puts the split between column 29 (bar colour) and column 30 (back
// colour).
TEST(GwGlyphs, PercentBarSplitsAtThePercentage) {
    TPaper p(100, 12);
    DrawPercentBar(p.Canvas(), TRect(0, 0, 100, 12), {}, Bar, Back, 30, false);
    EXPECT_EQ(p.At(29, 6), Bar);
    EXPECT_EQ(p.At(30, 6), Back);
    TPaper full(100, 12);
    // At 150 percent, all 100 columns take the bar colour.
    DrawPercentBar(full.Canvas(), TRect(0, 0, 100, 12), {}, Bar, Back, 150, false);
    EXPECT_EQ(CountColumns(full, 6, 100, Bar), 100);
}

TEST(GwGlyphs, PercentTextIsCentredBetweenLeftAndRight) {
    // The text's centre used to be half the right edge, off the bar when it does not start at 0.
    TPaper p(200, 20);
    // At 0 percent the bar colour never shows, so every black pixel belongs to the text. The
    // bounds run from x 100 to 200, so the text should centre near x 150.
    DrawPercentBar(p.Canvas(), TRect(100, 0, 200, 20), {}, clBlack, clWhite, 0, true);
    // The leftmost mark starts past the right edge and the rightmost before the left edge. If no
    // black pixel is found, they stay crossed and the assertion below fails.
    int l = 200, r = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 200; ++x)
            if (p.At(x, y) == clBlack) {
                l = std::min(l, x);
                r = std::max(r, x);
            }
    ASSERT_LE(l, r) << "the text was drawn";
    EXPECT_GE(l, 100);
    EXPECT_NEAR((l + r) / 2.0, 150, 3);
}

TEST(GwGlyphs, DropDownArrowIsATriangleMovedWhenDown) {
    TPaper p(16, 16);
    // The rectangle runs from 0 to 15, which gives a centre of 7.
    DrawDropDownArrow(p.Canvas(), TRect(0, 0, 15, 15), uiWindows95, {});
    // Centre (7, 7), tip at y 9, rows 7 pixels wide at y 6.
    EXPECT_EQ(p.At(7, 9), clBlack);
    // Row shows the pixels from x 3 to 11: white at both ends and black in the seven columns from
    // x 4 to 10.
    EXPECT_EQ(p.Row(6, 3, 11), "FFFFFF 000000 000000 000000 000000 000000 000000 000000 FFFFFF");
    TPaper d(16, 16);
    // The first flag draws the disabled look. The triangle moves one pixel right and down in the
    // shadow colour, which leaves (7, 10) white.
    DrawDropDownArrow(d.Canvas(), TRect(0, 0, 15, 15), uiWindows95, {true, false});
    // clBtnShadow is resolved with ColorToRGB before it is compared with the pixel.
    EXPECT_EQ(d.At(8, 10), ColorToRGB(clBtnShadow)) << "disabled colour, one right and down";
    EXPECT_EQ(d.At(7, 10), clWhite);
}

TEST(GwGlyphs, SpinArrowPointsItsWay) {
    TPaper up(16, 16);
    // The up arrow has its tip at row 5 and its base at row 8. Column 4 is in the base but lies
    // outside the triangle at the tip's row.
    DrawSpinArrow(up.Canvas(), TRect(0, 0, 15, 15), uiWindows95, dirUp, {});
    EXPECT_EQ(up.At(7, 5), clBlack) << "tip on top";
    EXPECT_EQ(up.At(4, 8), clBlack);
    EXPECT_EQ(up.At(4, 5), clWhite);
    TPaper right(16, 16);
    // The right arrow has its tip at column 8 and its base at column 5. Row 4 is in the base but
    // lies outside the triangle at the tip's column.
    DrawSpinArrow(right.Canvas(), TRect(0, 0, 15, 15), uiWindows95, dirRight, {});
    EXPECT_EQ(right.At(8, 7), clBlack) << "tip on the right";
    EXPECT_EQ(right.At(5, 4), clBlack);
    EXPECT_EQ(right.At(8, 4), clWhite);
}

TEST(GwGlyphs, CheckBoxStates) {
    TGwGlyphColors k;
    k.FrameColor = clBlack;
    k.FillColor = clWhite;
    k.HighlightColor = clRed;
    TPaper grayed(13, 13);
    // For a grayed box, column 0 is frame and column 2 is fill. A highlight square covers 3 to 9
    // in each direction, and (10, 10) is fill again.
    DrawCheckBox(grayed.Canvas(), TRect(0, 0, 13, 13), cbGrayed, k);
    EXPECT_EQ(grayed.At(0, 6), clBlack);
    EXPECT_EQ(grayed.At(2, 6), clWhite);
    EXPECT_EQ(grayed.At(3, 3), clRed) << "a square two inside the box";
    EXPECT_EQ(grayed.At(9, 9), clRed);
    EXPECT_EQ(grayed.At(10, 10), clWhite);
    TPaper checked(13, 13);
    // The check mark passes through (3, 5) and (9, 3), while (6, 5) is a fill pixel beside the
    // mark.
    DrawCheckBox(checked.Canvas(), TRect(0, 0, 13, 13), cbChecked, k);
    EXPECT_EQ(checked.At(3, 5), clRed);
    EXPECT_EQ(checked.At(9, 3), clRed);
    EXPECT_EQ(checked.At(6, 5), clWhite);
    k.DisplayState = bdsDisabled;
    k.DisabledColor = clSilver;
    TPaper disabled(13, 13);
    // When disabled, the fill takes DisabledColor and the mark takes the button shadow colour.
    DrawCheckBox(disabled.Canvas(), TRect(0, 0, 13, 13), cbChecked, k);
    EXPECT_EQ(disabled.At(6, 5), clSilver);
    EXPECT_EQ(disabled.At(3, 5), ColorToRGB(clBtnShadow));
}

TEST(GwGlyphs, RadioButtonIsACircleWithADot) {
    TGwGlyphColors k;
    k.FrameColor = clBlack;
    k.FillColor = clWhite;
    k.HighlightColor = clRed;
    TPaper p(13, 13);
    // Lime is the colour painted outside the circle. Inside, the centre is the highlight dot, and
    // (6, 3) is fill between the ring and the dot.
    DrawRadioButton(p.Canvas(), TRect(0, 0, 13, 13), true, k, clLime, false, clNone);
    EXPECT_EQ(p.At(0, 0), clLime) << "outside the circle";
    EXPECT_EQ(p.At(4, 1), clBlack) << "end of a straight run";
    EXPECT_EQ(p.At(6, 6), clRed);
    EXPECT_EQ(p.At(6, 3), clWhite);
}

TEST(GwGlyphs, GroupBarBackgroundOnlyInGradientStyle) {
    TPaper classic(20, 20);
    // The classic style paints nothing, so the paper stays white.
    DrawGroupBarBackground(classic.Canvas(), TRect(0, 0, 20, 20), vsClassic, gcsCustom, gpTopToBottom, clRed,
                           clBlue);
    EXPECT_EQ(classic.At(10, 10), clWhite);
    TPaper gradient(20, 20);
    // The gradient runs from the start colour at the top to the stop colour at the bottom. Near
    // allows for the step size.
    DrawGroupBarBackground(gradient.Canvas(), TRect(0, 0, 20, 20), vsGradient, gcsCustom, gpTopToBottom,
                           clRed, clBlue);
    EXPECT_TRUE(Near(gradient.At(10, 0), clRed));
    EXPECT_TRUE(Near(gradient.At(10, 19), clBlue));
    TPaper up(20, 20);
    // Bottom to top reverses the gradient, so the stop colour ends up in row 0.
    DrawGroupBarBackground(up.Canvas(), TRect(0, 0, 20, 20), vsGradient, gcsCustom, gpBottomToTop, clRed,
                           clBlue);
    EXPECT_TRUE(Near(up.At(10, 0), clBlue));
}

TEST(GwGlyphs, GroupBarBackgroundTakesTheExplorerBarWhenThemed) {
    // While styles is alive, themed calls are recorded and not painted.
    gwstyles::TRecordingStyles styles;
    TPaper xp(20, 20);
    // The XP look asks the theme for the explorer bar's root part over the exact rectangle it was
    // given. Because the recording table paints nothing, (10, 10) stays white.
    DrawGroupBarBackground(xp.Canvas(), TRect(2, 3, 18, 17), vsWinXP, gcsCustom, gpTopToBottom, clRed,
                           clBlue);
    const auto drawn = styles.Of("DrawThemeBackground");
    ASSERT_EQ(drawn.size(), 1u);
    const TThemedElementDetails root = TThemeServices::GetElementDetails(tebExplorerBarRoot);
    EXPECT_EQ(drawn[0].Class, L"explorerbar");
    EXPECT_EQ(drawn[0].Part, root.Part);
    EXPECT_EQ(drawn[0].State, root.State);
    EXPECT_EQ(drawn[0].Rect, TRect(2, 3, 18, 17));
    EXPECT_EQ(xp.At(10, 10), clWhite) << "no gradient beside the theme's";
    TPaper gradient(20, 20);
    DrawGroupBarBackground(gradient.Canvas(), TRect(0, 0, 20, 20), vsGradient, gcsCustom, gpTopToBottom,
                           clRed, clBlue);
    // The count is still one, the call from the XP drawing above.
    EXPECT_EQ(styles.Of("DrawThemeBackground").size(), 1u) << "the gradient look asks no theme";
    EXPECT_TRUE(Near(gradient.At(10, 0), clRed));
}

// A themed chunk fills its rectangle in yellow with a red first row, so a picture turned upside
// down shows the red row at its bottom.
HRESULT PaintChunk(HTHEME Theme, HDC DC, int Part, int State, const TRect* R, const TRect* Clip) {
    // Recording the call first lets styles.Of see it, just as with the plain recording table.
    gwstyles::Background(Theme, DC, Part, State, R, Clip);
    HBRUSH yellow = CreateSolidBrush(COLORREF(ColorToRGB(clYellow)));
    HBRUSH red = CreateSolidBrush(COLORREF(ColorToRGB(clRed)));
    FillRect(DC, R, yellow);
    // This is the top row of the chunk, painted red over the yellow.
    const TRect first(R->Left, R->Top, R->Right, R->Top + 1);
    FillRect(DC, &first, red);
    // The brushes are freed once both fills are done.
    DeleteObject(yellow);
    DeleteObject(red);
    return S_OK;
}

// The base constructor installs the recording table and clears the recorded calls. This
// constructor then replaces the table, so that DrawThemeBackground really paints through
// PaintChunk. The base destructor still clears the table afterwards.
class TChunkStyles : public gwstyles::TRecordingStyles {
public:
    TChunkStyles() {
        SetVisualStylesTable({VisualStylesEntry("OpenThemeData", &gwstyles::Open),
                              VisualStylesEntry("CloseThemeData", &gwstyles::Close),
                              VisualStylesEntry("DrawThemeBackground", &PaintChunk),
                              VisualStylesEntry("IsThemeActive", &gwstyles::Yes),
                              VisualStylesEntry("IsAppThemed", &gwstyles::Yes),
                              VisualStylesEntry("GetThemeAppProperties", &gwstyles::AppProperties)});
        // Theme services are freed after the table is switched, so that they are set up again from
        // this table.
        FreeThemeServices();
    }
};

// This is one case for the themed LED bar: the orientation, the percent, the progress part
// expected, and where the chunk should be drawn and seen.
struct TLedThemeCase {
    const char* Name;
    TOrientation Orientation;
    int Percent;
    int Part;           // of the progress class
    TRect Drawn;        // where the chunk was asked for (on the canvas, or on the picture turned over)
    TPoint Red, Inside; // on the canvas: the chunk's red row and a yellow pixel
};
// Gives gtest the case's name when it prints a parameter.
void PrintTo(const TLedThemeCase& c, std::ostream* os) { *os << c.Name; }

class ThemedLedBar : public ::testing::TestWithParam<TLedThemeCase> {};

TEST_P(ThemedLedBar, DrawsTheProgressChunkOverThePercentOnly) {
    const TLedThemeCase& c = GetParam();
    TChunkStyles styles;
    const bool horizontal = c.Orientation == orHorizontal;
    // The paper is 80 by 10 for a horizontal bar, or 10 by 80 for a vertical one.
    TPaper p(horizontal ? 80 : 10, horizontal ? 10 : 80);
    const TRect bounds(0, 0, horizontal ? 80 : 10, horizontal ? 10 : 80);
    // The third flag makes the bar follow the theme, so a single progress chunk replaces the
    // segments.
    DrawLEDBar(p.Canvas(), bounds, {c.Orientation, false, true}, Bar, Back, 10, c.Percent);
    const auto drawn = styles.Of("DrawThemeBackground");
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].Class, L"progress");
    EXPECT_EQ(drawn[0].Part, c.Part);
    EXPECT_EQ(drawn[0].Rect, c.Drawn);
    EXPECT_EQ(p.At(c.Red.x, c.Red.y), clRed);
    EXPECT_EQ(p.At(c.Inside.x, c.Inside.y), clYellow);
    // Opposite corners stay white, so neither a background nor any segments were painted.
    EXPECT_EQ(p.At(0, 0), clWhite) << "no background, no segments";
    EXPECT_EQ(p.At(bounds.Right - 1, bounds.Bottom - 1), clWhite);
}

// Bounds less one pixel: 78 long, half of it 39.
INSTANTIATE_TEST_SUITE_P(GwGlyphs, ThemedLedBar,
                         ::testing::Values(TLedThemeCase{"Horizontal", orHorizontal, 50, PP_CHUNK,
                                                         TRect(1, 1, 40, 9), TPoint(5, 1), TPoint(39, 5)},
                                           TLedThemeCase{"VerticalTurnedOverAtTheBottom", orVertical, 50,
                                                         PP_CHUNKVERT, TRect(0, 0, 8, 39), TPoint(5, 78),
                                                         TPoint(5, 40)}),
                         [](const auto& info) { return std::string(info.param.Name); });

// Without the theme flag, the bar draws its five lit segments, six red columns each, even while a
// theme is active. It asks the theme nothing.
TEST(GwGlyphs, LedBarWithoutThemeAwarenessKeepsItsSegmentsUnderATheme) {
    gwstyles::TRecordingStyles styles;
    TPaper p(80, 6);
    DrawLEDBar(p.Canvas(), TRect(0, 0, 80, 6), {}, Bar, Back, 10, 50);
    EXPECT_TRUE(styles.Of("DrawThemeBackground").empty());
    EXPECT_EQ(CountColumns(p, 3, 80, Bar), 5 * 6);
}

} // namespace
