// The LED display: its font, dot sizes, cell placement and the scroll timer.
#include <gtest/gtest.h>

#include <vector>

#include "Gwborder.h"
#include "forms.h"
#include "gw_support.h"

namespace {

// One font case: a character code and the five column bytes GwLEDGlyph must return for it.
struct TGlyphCase {
    int Code;
    std::vector<int> Bytes;
};
// Lets gtest print a failing case by its code alone instead of dumping the whole struct.
void PrintTo(const TGlyphCase& c, std::ostream* os) { *os << "code " << c.Code; }

class GwLEDFont : public ::testing::TestWithParam<TGlyphCase> {};

TEST_P(GwLEDFont, ColumnBytesTopRowInTheHighBit) {
    // The returned pointer is read as five consecutive column bytes, so every glyph must hold at
    // least five.
    const std::uint8_t* g = GwLEDGlyph(std::uint8_t(GetParam().Code));
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(g[k], GetParam().Bytes[k]) << "column " << k;
}

// The last lambda names each test from its parameter, so code 48 runs as
// Rows/GwLEDFont.ColumnBytesTopRowInTheHighBit/Code48.
INSTANTIATE_TEST_SUITE_P(Rows, GwLEDFont,
                         ::testing::Values(TGlyphCase{48, {0x7C, 0x8A, 0x92, 0xA2, 0x7C}},
                                           TGlyphCase{49, {0x00, 0x42, 0xFE, 0x02, 0x00}},
                                           TGlyphCase{65, {0x7E, 0x90, 0x90, 0x90, 0x7E}},
                                           TGlyphCase{97, {0x04, 0x2A, 0x2A, 0x2A, 0x1E}},
                                           TGlyphCase{45, {0x10, 0x10, 0x10, 0x10, 0x10}},
                                           TGlyphCase{46, {0x00, 0x00, 0x02, 0x00, 0x00}},
                                           TGlyphCase{33, {0x00, 0x00, 0xFA, 0x00, 0x00}},
                                           TGlyphCase{127, {0x00, 0x7C, 0x7C, 0x7C, 0x00}},
                                           TGlyphCase{192, {0x1E, 0xA8, 0x68, 0x28, 0x1E}}),
                         [](const auto& info) { return "Code" + std::to_string(info.param.Code); });

// Every entry, the control codes' too; the no-break space (160) has dots like its neighbours.
TEST(GwLEDFont, BlankCodesHaveNoDotsAndTheRestHave) {
    // The codes expected to light no dot at all; every other code from 0 to 255 must light at
    // least one.
    const std::vector<int> blank{6, 13, 20, 23, 32, 128, 133, 134, 145, 146, 153};
    for (int c = 0; c < 256; ++c) {
        const std::uint8_t* g = GwLEDGlyph(std::uint8_t(c));
        // ORing the five columns turns any set bit in any column into a lit glyph.
        const bool lit = g[0] | g[1] | g[2] | g[3] | g[4];
        const bool isBlank = std::find(blank.begin(), blank.end(), c) != blank.end();
        EXPECT_EQ(lit, !isBlank) << "code " << c;
        // Row r of a column is bit 0x80 >> r, so the seven rows use 0x80 down to 0x02 and bit 0x01
        // must stay clear in every column of every code.
        for (int k = 0; k < 5; ++k)
            EXPECT_EQ(g[k] & 1, 0) << "code " << c << " uses the unused bit";
    }
}

// A 100 x 30 display on a 300 x 200 form, and a paper of the display's own size, so a paint
// through WM_PAINT lands pixel for pixel on it.
struct TLedFixture {
    TForm Form{nullptr};
    TGwLEDDisplay Led{&Form};
    TPaper Paper{100, 30};
    TLedFixture() {
        Form.SetBounds(0, 0, 300, 200);
        Led.SetParent(&Form);
        Led.SetBounds(0, 0, 100, 30);
    }
    void Paint() { Led.Perform(WM_PAINT, WPARAM(Paper.Canvas())); }
    // Whether dot (column K, row R) of the cell whose left edge is X (client coordinates) is lit.
    bool Lit(int X, int K, int R) {
        // Vertical offset that centres the 21-pixel-high cell (7 rows of 3 pixels) in the 28-pixel
        // client height: (28 - 21) / 2 = 3.
        const int top = (28 - 21) / 2;
        // The leading 1 steps over the one-pixel frame, K * 3 and R * 3 walk the 3-pixel pitch,
        // and the last 1 samples inside the dot rather than on its edge; for X = 18, K = 1, R = 1
        // this reads pixel (23, 8).
        return Paper.At(1 + X + K * 3 + 1, 1 + top + R * 3 + 1) == clLime;
    }
};

// A 30-pixel height leaves 28 client pixels, giving 3-pixel dots with no spacing; a cell is then 6
// columns x 3 = 18 wide and 7 rows x 3 = 21 high.
TEST(GwLEDDisplay, ThirtyPixelsHighGivesThreePixelDotsAndCellsOf18By21) {
    TLedFixture f;
    EXPECT_EQ(f.Led.ClientRect().Height(), 28);
    EXPECT_EQ(f.Led.DotSize(), 3);
    EXPECT_EQ(f.Led.DotSpacing(), 0);
    f.Led.SetCaption("ab");
    // A pass covers every caption cell plus the display width: 2 x 18 + 100 = 136 steps for "ab".
    EXPECT_EQ(f.Led.ScrollSteps(), 2 * 18 + 100);
}

TEST(GwLEDDisplay, ControlCharactersShowTheBlockAndAlignmentPlacesTheText) {
    TLedFixture f;
    // 6 is one of the control codes whose own entry is empty.
    f.Led.SetCaption(std::string("\x01\x06", 2));
    f.Paint();
    // Both cells, at 0 and 18, must show the same block: dot (1, 1) lit, its left and upper
    // neighbours dark.
    for (int x : {0, 18}) {
        EXPECT_TRUE(f.Lit(x, 1, 1)) << "cell at " << x;
        EXPECT_FALSE(f.Lit(x, 0, 1)) << "cell at " << x;
        EXPECT_FALSE(f.Lit(x, 1, 0)) << "cell at " << x;
    }
    f.Led.SetCaption("!");
    // Right justification puts the single cell's left edge at 98 - 18 = 80 of the 98-pixel client
    // width, so the dot appears there and not in the leftmost cell.
    f.Led.SetAlignment(taRightJustify);
    f.Paint();
    EXPECT_TRUE(f.Lit(98 - 18, 2, 0));
    EXPECT_FALSE(f.Lit(0, 2, 0));
}

// The picture a display of 98 x 28 client pixels, three-pixel dots, shows for a left-aligned
// caption: the background, then each cell's 7 x 6 dots drawn one by one.
void DrawDotByDot(TPaper& paper, const std::string& caption, TColor on) {
    TCanvas* c = paper.Canvas();
    c->Brush()->SetColor(clBlack);
    // (1, 1) to (99, 29) is exactly the 98 x 28 client area inside the frame.
    c->FillRect(TRect(1, 1, 99, 29));
    // A black pen gives every dot rectangle a black outline.
    c->Pen()->SetColor(clBlack);
    // Cells are drawn while their left edge is inside the 98 pixels: at 0, 18, ..., 90, six in
    // all, the last one partly outside.
    for (int cell = 0; cell * 18 < 98; ++cell) {
        // Cells past the end of the caption show the space code.
        const auto code = std::uint8_t(cell < int(caption.size()) ? caption[size_t(cell)] : ' ');
        const std::uint8_t* g = GwLEDGlyph(code);
        for (int r = 0; r < 7; ++r)
            for (int k = 0; k < 6; ++k) {
                // The sixth column (k = 5) is always the off colour, the gap between cells; a lit
                // dot tests bit 0x80 >> r of its column.
                c->Brush()->SetColor(k < 5 && (g[k] & (0x80 >> r)) ? on : TColor(0x00003300));
                // The extra 3 in y is the centring offset worked out in Lit.
                const int x = 1 + cell * 18 + k * 3, y = 1 + 3 + r * 3;
                // Each rectangle is 4 pixels wide at a 3-pixel pitch, so neighbouring outlines
                // overlap by one pixel.
                c->Rectangle(x, y, x + 4, y + 4);
            }
    }
}

TEST(GwLEDDisplay, CellsShowTheirDotsAsDrawnOneByOneAfterAColourChange) {
    TLedFixture f;
    // With scrolling off the caption stays still at the left, so the picture can be compared with
    // the reference directly.
    f.Led.SetScrolling(false);
    f.Led.SetCaption("QBX-510");
    for (TColor on : {TColor(clLime), TColor(clRed)}) {
        f.Led.SetSegOnColor(on);
        f.Paint();
        TPaper want(100, 30);
        DrawDotByDot(want, "QBX-510", on);
        // Only rows 1 to 28 and columns 1 to 98, the client area, are compared; the frame is left
        // out.
        for (int y = 1; y < 29; ++y)
            EXPECT_EQ(f.Paper.Row(y, 1, 98), want.Row(y, 1, 98)) << "row " << y;
    }
}

TEST(GwLEDDisplay, AnInteriorOfSevenPixelsPaintsOnlyTheFrame) {
    TLedFixture f;
    // A 9-pixel height leaves a 7-pixel interior inside the frame.
    f.Led.SetBounds(0, 0, 100, 9);
    f.Led.SetCaption("!");
    f.Paint();
    // The middle of the interior stays white: neither the black background nor any dot is drawn.
    EXPECT_EQ(TPaper::Hex(f.Paper.At(50, 4)), TPaper::Hex(clWhite));
}

TEST(GwLEDDisplay, TimerTicksAdvanceOnePitchAndEndThePass) {
    TLedFixture f;
    int completed = 0;
    f.Led.OnScrollComplete = [&](TObject*) { ++completed; };
    f.Led.SetCaption("a");
    // The display starts with scrolling off, so a tick arriving anyway must not move the text.
    f.Led.Timer()->OnTimer(nullptr);
    EXPECT_EQ(f.Led.ScrollPos(), 0) << "a disabled timer's tick is ignored";
    f.Led.SetScrolling(true);
    f.Led.Timer()->OnTimer(nullptr);
    // One tick moves one pitch, dot size 3 plus spacing 0.
    EXPECT_EQ(f.Led.ScrollPos(), 3);
    f.Led.SetScrolling(false);
    // Turning scrolling off puts the position back to 0 and stops the timer.
    EXPECT_EQ(f.Led.ScrollPos(), 0);
    EXPECT_FALSE(f.Led.Timer()->Enabled());
    // A moving type with scrolling off still runs the timer and completes passes.
    f.Led.SetScrollType(stNone);
    f.Led.SetScrollType(stLeftToRight);
    EXPECT_TRUE(f.Led.Timer()->Enabled());
    // Ceiling of ScrollSteps / 3: for "a" that is 18 + 100 = 118 steps, (118 + 2) / 3 = 40 ticks,
    // and 40 x 3 = 120 reaches the end of the pass.
    const int ticks = (f.Led.ScrollSteps() + 2) / 3;
    for (int i = 0; i < ticks; ++i)
        f.Led.Timer()->OnTimer(nullptr);
    EXPECT_EQ(completed, 1);
    // Ending the pass fires OnScrollComplete once and returns the position to 0.
    EXPECT_EQ(f.Led.ScrollPos(), 0);
}

TEST(GwLEDDisplay, RightToLeftScrollingStartsJustRightOfTheDisplay) {
    TLedFixture f;
    f.Led.SetCaption("!");
    f.Led.SetAlignment(taCenter);
    f.Led.SetScrolling(true);
    // Once scrolling starts, the centre alignment no longer places the text; it begins off the
    // right edge.
    f.Paint();
    // Checks the full cells at 0, 18, 36, 54 and 72; none may show the glyph's dot yet.
    for (int x = 0; x + 18 <= 98; x += 18)
        EXPECT_FALSE(f.Lit(x, 2, 0)) << x;
    const int ticks = 98 / 3 - 8; // the text's left edge moves from 96 to 24
    for (int i = 0; i < ticks; ++i)
        f.Led.Timer()->OnTimer(nullptr);
    f.Paint();
    // After 24 ticks of 3 pixels the cell's left edge is at 96 - 72 = 24, where the dot must now
    // be lit.
    EXPECT_TRUE(f.Lit(96 - ticks * 3, 2, 0));
}

// The display keeps its picture and moves it from tick to tick; after every tick it must show what
// a display painted afresh at the same scroll position shows: both directions, dots without and
// with spacing, a pass and into the next, and a colour changed on the way.
TEST(GwLEDDisplay, EachScrollStepShowsWhatAFreshPaintShows) {
    // Paints a control onto a paper of its size and flattens it row by row into one vector, so two
    // displays compare in a single equality.
    auto pixels = [](TGwLEDDisplay& led) {
        TPaper paper(led.Width(), led.Height());
        led.Perform(WM_PAINT, WPARAM(paper.Canvas()));
        std::vector<TColor> out;
        for (int y = 0; y < led.Height(); ++y)
            for (int x = 0; x < led.Width(); ++x)
                out.push_back(paper.At(x, y));
        return out;
    };
    // The three heights give different dot sizes and spacings, the larger ones with spacing
    // between dots.
    for (int height : {30, 100, 170})
        for (TGwScrollType type : {stRightToLeft, stLeftToRight}) {
            SCOPED_TRACE("height " + std::to_string(height) +
                         (type == stRightToLeft ? ", right to left" : ""));
            TForm form(nullptr);
            form.SetBounds(0, 0, 300, 200);
            // Builds a display set up like the kept one, so replaying the same ticks must give the
            // same picture.
            auto make = [&] {
                auto* led = new TGwLEDDisplay(&form);
                led->SetParent(&form);
                led->SetBounds(0, 0, 130, height);
                led->SetCaption("A1-\xC0!");
                led->SetScrollType(type);
                led->SetScrolling(true);
                return led;
            };
            TGwLEDDisplay* kept = make();
            // The number of pitches in one pass plus five, so the loop runs past the end of a pass
            // into the next one.
            const int ticks = kept->ScrollSteps() / (kept->DotSize() + kept->DotSpacing()) + 5;
            for (int tick = 1; tick <= ticks; ++tick) {
                kept->Timer()->OnTimer(nullptr);
                // The colour changes at the same tick on both displays, halfway through, so a kept
                // picture must follow the change.
                if (tick == ticks / 2)
                    kept->SetSegOnColor(clYellow);
                TGwLEDDisplay* fresh = make();
                // The fresh display replays every tick from 1 to the current one from scratch.
                for (int i = 1; i <= tick; ++i) {
                    fresh->Timer()->OnTimer(nullptr);
                    if (i == ticks / 2)
                        fresh->SetSegOnColor(clYellow);
                }
                // The positions must agree first; otherwise a pixel difference would only reflect
                // a different step.
                ASSERT_EQ(fresh->ScrollPos(), kept->ScrollPos());
                ASSERT_TRUE(pixels(*kept) == pixels(*fresh))
                    << "tick " << tick << ", position " << kept->ScrollPos();
                // Each fresh display is deleted after its comparison, so only kept carries state
                // from tick to tick.
                delete fresh;
            }
        }
}

} // namespace
