// The GDI additions: every ternary raster operation, pattern brushes, BrushCopy, tabbed text, font
// handles and enumeration, named images.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "gfx_support.h"
#include "resources.h"
#include "sysutils.h"
#include "wingdi.h"

namespace {

// ---------------------------------------------------------------- raster operations

// Bit b of the result is the code's bit at index (p_b << 2 | s_b << 1 | d_b).
int ExpectedChannel(unsigned code, int p, int s, int d) {
    // Each of the eight bit positions is handled on its own: the pattern, source and destination
    // bits at that position form a 0–7 index into the code, and that bit of the code becomes the
    // result bit. For example, with code 0x88 and p 0, s 1, d 1 at some bit, the index is 3 and
    // bit 3 of 0x88 is 1.
    int r = 0;
    for (int b = 0; b < 8; ++b) {
        // The index always lies in 0..7 because each operand contributes one bit; the pattern bit
        // is the most significant.
        unsigned idx = unsigned(((p >> b) & 1) << 2 | ((s >> b) & 1) << 1 | ((d >> b) & 1));
        r |= int((code >> idx) & 1) << b;
    }
    return r;
}

// Maps each one-byte code that has a named constant to that constant and its name; both RopValue
// and RopName search it linearly.
const struct {
    unsigned code;
    std::uint32_t rop;
    const char* name;
} kNamedRops[] = {
    {0x00, BLACKNESS, "BLACKNESS"}, {0x11, NOTSRCERASE, "NOTSRCERASE"}, {0x33, NOTSRCCOPY, "NOTSRCCOPY"},
    {0x44, SRCERASE, "SRCERASE"},   {0x55, DSTINVERT, "DSTINVERT"},     {0x5A, PATINVERT, "PATINVERT"},
    {0x66, SRCINVERT, "SRCINVERT"}, {0x88, SRCAND, "SRCAND"},           {0xBB, MERGEPAINT, "MERGEPAINT"},
    {0xC0, MERGECOPY, "MERGECOPY"}, {0xCC, SRCCOPY, "SRCCOPY"},         {0xEE, SRCPAINT, "SRCPAINT"},
    {0xF0, PATCOPY, "PATCOPY"},     {0xFB, PATPAINT, "PATPAINT"},       {0xFF, WHITENESS, "WHITENESS"},
};

// The full value Windows gives a named code (its fast path here); others carry the code alone.
std::uint32_t RopValue(unsigned code) {
    // A code in the table gets its named constant. Any other code gets only the code shifted into
    // bits 16–23, so 0x0A becomes 0x000A0000 with a zero low word.
    for (const auto& n : kNamedRops)
        if (n.code == code)
            return n.rop;
    return std::uint32_t(code) << 16;
}

// Parameterised by the one-byte raster code; AllCodes feeds every value from 0 to 255.
class RopTable : public ::testing::TestWithParam<unsigned> {};

// Red channel: P 0xF0, S 0xCC, D 0xAA make the result the code itself; green and blue mix otherwise.
TEST_P(RopTable, BitBltAppliesTheCodeToPatternSourceAndDestination) {
    const unsigned code = GetParam();
    // The red values are 0xF0, 0xCC and 0xAA, so at bit b the red index of ExpectedChannel is
    // exactly b. The red result therefore equals the code. The green and blue triples mix the bits
    // so that each code is also checked on less regular inputs.
    const int P[3] = {0xF0, 0x3C, 0x0F}, S[3] = {0xCC, 0x5A, 0x33}, D[3] = {0xAA, 0x96, 0x55};
    TBitmap dst, src;
    WhiteBitmap(dst, 4, 3);
    WhiteBitmap(src, 4, 3);
    dst.Canvas()->Brush()->SetColor(TColor(RGB(D[0], D[1], D[2])));
    dst.Canvas()->FillRect(Rect(0, 0, 4, 3));
    src.Canvas()->Brush()->SetColor(TColor(RGB(S[0], S[1], S[2])));
    src.Canvas()->FillRect(Rect(0, 0, 4, 3));
    // The brush is switched to the pattern colour only after both fills. The fills have already
    // painted D and S, and BitBlt reads the selected brush as P.
    dst.Canvas()->Brush()->SetColor(TColor(RGB(P[0], P[1], P[2])));
    // Only the two pixels (1,1) and (2,1) are written, from source pixel (0,0) onward; the checks
    // below cover both of them and neighbours on each side.
    ASSERT_TRUE(BitBlt(dst.Canvas()->Handle(), 1, 1, 2, 1, src.Canvas()->Handle(), 0, 0, RopValue(code)));
    const TColor expect =
        TColor(RGB(ExpectedChannel(code, P[0], S[0], D[0]), ExpectedChannel(code, P[1], S[1], D[1]),
                   ExpectedChannel(code, P[2], S[2], D[2])));
    QImage img = dst.Image();
    // A direct check on the red value catches a mistake in ExpectedChannel and in the blit alike,
    // since it does not depend on the helper.
    EXPECT_EQ(GetRValue(COLORREF(PixelAt(img, 1, 1))), int(code));
    EXPECT_EQ(PixelAt(img, 1, 1), expect);
    EXPECT_EQ(PixelAt(img, 2, 1), expect);
    // Outside the box the destination stays.
    EXPECT_EQ(PixelAt(img, 0, 1), TColor(RGB(D[0], D[1], D[2])));
    EXPECT_EQ(PixelAt(img, 3, 1), TColor(RGB(D[0], D[1], D[2])));
    EXPECT_EQ(PixelAt(img, 1, 0), TColor(RGB(D[0], D[1], D[2])));
}

// Produces names such as "xCC_SRCCOPY" for named codes and "x0A" for unnamed ones. The buffer of 8
// holds the "x", two hex digits and the terminator.
std::string RopName(const ::testing::TestParamInfo<unsigned>& info) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "x%02X", info.param);
    std::string name = buf;
    for (const auto& n : kNamedRops)
        if (n.code == info.param)
            name += std::string("_") + n.name;
    return name;
}

std::vector<unsigned> AllCodes() {
    std::vector<unsigned> v;
    for (unsigned c = 0; c < 256; ++c)
        v.push_back(c);
    return v;
}

// Creates one test per code, 256 in all, each named by RopName.
INSTANTIATE_TEST_SUITE_P(AllCodes, RopTable, ::testing::ValuesIn(AllCodes()), RopName);

TEST(RopPatterns, PatternBrushesAreAlignedToTheDeviceOrigin) {
    TBitmap pattern;
    WhiteBitmap(pattern, 2, 2);
    // With black at (0,0) and (1,1), the 2×2 pattern is a checkerboard. Aligned to the device
    // origin, pixel (x,y) is black when x+y is even: (1,1) is black and (2,1) is white, even
    // though the blit starts at (1,1).
    pattern.Canvas()->Pixels[0][0] = clBlack;
    pattern.Canvas()->Pixels[1][1] = clBlack;
    auto checker = [](int x, int y) { return ((x + y) & 1) ? clWhite : clBlack; };

    // PATCOPY through PatBlt, and PATPAINT (P | ~S | D) over black with a white source: the pattern.
    for (std::uint32_t rop : {PATCOPY, PATPAINT}) {
        TBitmap dst, src;
        WhiteBitmap(dst, 8, 6);
        WhiteBitmap(src, 8, 6);
        // The black background is what makes the untouched pixels at (0,0) and (6,1)
        // distinguishable from the pattern's white cells.
        dst.Canvas()->Brush()->SetColor(clBlack);
        dst.Canvas()->FillRect(Rect(0, 0, 8, 6));
        dst.Canvas()->Brush()->SetBitmap(&pattern);
        if (rop == PATCOPY)
            ASSERT_TRUE(PatBlt(dst.Canvas()->Handle(), 1, 1, 5, 3, rop));
        else
            ASSERT_TRUE(BitBlt(dst.Canvas()->Handle(), 1, 1, 5, 3, src.Canvas()->Handle(), 0, 0, rop));
        QImage img = dst.Image();
        for (int y = 1; y < 4; ++y)
            for (int x = 1; x < 6; ++x)
                EXPECT_EQ(PixelAt(img, x, y), checker(x, y)) << std::hex << rop << " at " << x << "," << y;
        EXPECT_EQ(PixelAt(img, 0, 0), clBlack);
        EXPECT_EQ(PixelAt(img, 6, 1), clBlack);
    }

    // PatBlt refuses a code that reads a source.
    TBitmap b;
    WhiteBitmap(b, 4, 4);
    // SRCCOPY reads a source, which PatBlt does not have, so the call is expected to fail rather
    // than draw.
    EXPECT_FALSE(PatBlt(b.Canvas()->Handle(), 0, 0, 4, 4, SRCCOPY));
}

TEST(RopPatterns, EvaluatedCodesKeepToTheClipAndTheSelectedBrushHandle) {
    TBitmap b;
    WhiteBitmap(b, 10, 4);
    HDC dc = b.Canvas()->Handle();
    // The clip covers columns 2, 3 and 4; the right edge 5 is excluded, which is why x=5 is
    // checked as unchanged.
    IntersectClipRect(dc, 2, 0, 5, 4);
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    HBRUSH old = SelectObject(dc, red);
    // DPna (0x0A, no named constant): destination AND NOT pattern.
    ASSERT_TRUE(PatBlt(dc, 0, 0, 10, 4, 0x000A0329));
    // The old brush is put back first, so the red brush is no longer selected when it is deleted
    // and DeleteObject can succeed.
    SelectObject(dc, old);
    EXPECT_TRUE(DeleteObject(red));
    QImage img = b.Image();
    // D AND NOT P: white AND NOT red = cyan inside the clip; outside it stays white.
    EXPECT_EQ(PixelAt(img, 2, 1), clAqua);
    EXPECT_EQ(PixelAt(img, 4, 3), clAqua);
    EXPECT_EQ(PixelAt(img, 1, 1), clWhite);
    EXPECT_EQ(PixelAt(img, 5, 1), clWhite);
}

// The destination rectangle and the source rectangle are both 4×4, so mark pixel (x,y) lands on
// (x+2,y+2). Rows 0–1 of mark are olive, rows 2–3 are white, and (3,3) is navy.
TEST(RopPatterns, BrushCopyPaintsTheKeyColourWithTheBrush) {
    TBitmap mark;
    WhiteBitmap(mark, 4, 4);
    mark.Canvas()->Brush()->SetColor(clOlive);
    mark.Canvas()->FillRect(Rect(0, 0, 4, 2));
    mark.Canvas()->Pixels[3][3] = clNavy;
    TBitmap dst;
    WhiteBitmap(dst, 10, 10);
    dst.Canvas()->Brush()->SetColor(clYellow);
    dst.Canvas()->BrushCopy(Rect(2, 2, 6, 6), &mark, Rect(0, 0, 4, 4), clOlive);
    QImage img = dst.Image();
    // Destination (2,2) comes from mark (0,0) and (5,3) from mark (3,1), both olive. (2,4) comes
    // from white mark (0,2), and (5,5) from the navy pixel.
    EXPECT_EQ(PixelAt(img, 2, 2), clYellow); // olive became the brush
    EXPECT_EQ(PixelAt(img, 5, 3), clYellow);
    EXPECT_EQ(PixelAt(img, 2, 4), clWhite); // other colours are copied
    EXPECT_EQ(PixelAt(img, 5, 5), clNavy);
    EXPECT_EQ(PixelAt(img, 1, 1), clWhite); // outside untouched
    EXPECT_EQ(PixelAt(img, 6, 6), clWhite);
}

// ---------------------------------------------------------------- tabbed text

std::vector<std::string> SplitTabs(const std::string& s) {
    // A string with n tabs always yields n+1 segments, including empty ones for leading, trailing
    // or adjacent tabs. An empty string yields one empty segment.
    std::vector<std::string> out(1);
    for (char ch : s) {
        if (ch == '\t')
            out.emplace_back();
        else
            out.back() += ch;
    }
    return out;
}

struct TabCase {
    const char* name;
    std::string text;
    std::vector<int> stops;
    // The x from which the tab stops are measured; it is passed as the last argument of
    // TabbedTextOut.
    int origin;
    // The left edge of each segment, from the segment widths w and the average width a.
    std::function<std::vector<int>(const std::vector<int>& w, int a)> lefts;
};

TEST(TabbedText, SegmentsStartAtTheStopsAndTheExtentEndsAfterTheLast) {
    const TabCase cases[] = {
        {"two stops",
         "A\tBB\tC",
         {40, 100},
         0,
         [](auto&, int) {
             return std::vector<int>{0, 40, 100};
         }},
        {"a stop already passed",
         "WWWWWWWW\tB",
         {10, 200},
         0,
         [](auto&, int) {
             // Eight W's end beyond the stop at 10, so the tab skips it and the second segment
             // goes to the next stop, 200.
             return std::vector<int>{0, 200};
         }},
        {"each segment to the next stop",
         "A\tB\tC",
         {30, 45},
         0,
         [](auto&, int) {
             return std::vector<int>{0, 30, 45};
         }},
        {"past the last stop, multiples of the first",
         "A\tB\tC\tD",
         {30, 45},
         0,
         [](auto&, int) {
             // After the last stop, 45, the next tab goes to the next multiple of the first stop
             // past it, which is 60.
             return std::vector<int>{0, 30, 45, 60};
         }},
        {"one stop: every n pixels",
         "A\tB\tC",
         {25},
         0,
         [](auto&, int) {
             return std::vector<int>{0, 25, 50};
         }},
        {"no stops: eight average widths",
         "A\tB",
         {},
         0,
         [](auto&, int a) {
             return std::vector<int>{0, 8 * a};
         }},
        {"stops from the tab origin",
         "A\tB",
         {40},
         7,
         [](auto&, int) {
             // With origin 7, the stop at 40 falls at x 47.
             return std::vector<int>{0, 47};
         }},
    };
    for (const TabCase& k : cases) {
        TBitmap tabbed, plain;
        WhiteBitmap(tabbed, 300, 20);
        WhiteBitmap(plain, 300, 20);
        HDC dc = tabbed.Canvas()->Handle();
        // Both canvases draw with a transparent background, so the two images can match pixel for
        // pixel. An opaque mode would also paint the tab gaps on one canvas but not the other.
        SetBkMode(dc, TRANSPARENT);
        SetBkMode(plain.Canvas()->Handle(), TRANSPARENT);
        std::vector<std::string> segs = SplitTabs(k.text);
        std::vector<int> w;
        for (const std::string& s : segs)
            w.push_back(plain.Canvas()->TextWidth(s));
        TEXTMETRIC tm;
        GetTextMetrics(dc, &tm);
        // The expected lefts come from the case; only the "no stops" case uses the average width,
        // giving 8 × tmAveCharWidth.
        std::vector<int> lefts = k.lefts(w, tm.tmAveCharWidth);
        ASSERT_EQ(lefts.size(), segs.size()) << k.name;
        for (size_t i = 0; i < segs.size(); ++i)
            plain.Canvas()->TextOut(lefts[i], 0, segs[i]);
        // An empty stop list is passed as a null pointer with a count of 0, which the "no stops"
        // case relies on.
        const int* stops = k.stops.empty() ? nullptr : k.stops.data();
        std::int32_t r =
            TabbedTextOut(dc, 0, 0, k.text.c_str(), int(k.text.size()), int(k.stops.size()), stops, k.origin);
        EXPECT_EQ(tabbed.Image(), plain.Image()) << k.name;
        // The packed result carries the width in the low 16 bits, ending at the right edge of the
        // last segment, and the height in the high 16 bits.
        EXPECT_EQ(int(std::uint32_t(r) & 0xFFFF), lefts.back() + w.back()) << k.name;
        EXPECT_EQ(int(std::uint32_t(r) >> 16), tabbed.Canvas()->TextHeight("Xy")) << k.name;
        // GetTabbedTextExtent takes no origin, so its result is compared only in the cases where
        // the origin is 0. It is called with a length of -1 and is expected to match the
        // explicit-length call.
        if (k.origin == 0) {
            EXPECT_EQ(GetTabbedTextExtent(dc, k.text.c_str(), -1, int(k.stops.size()), stops),
                      std::uint32_t(r))
                << k.name;
        }
    }
}

TEST(TabbedText, AnOpaqueBackgroundFillsTheTabGap) {
    TBitmap b;
    WhiteBitmap(b, 120, 20);
    HDC dc = b.Canvas()->Handle();
    SetBkMode(dc, OPAQUE);
    SetBkColor(dc, RGB(0, 255, 0));
    const int stops[] = {60};
    TabbedTextOut(dc, 0, 0, "i\tj", 3, 1, stops, 0);
    QImage img = b.Image();
    // "i" is narrow, so x 50 lies in the gap before the stop at 60. An opaque background must
    // paint that gap in the background colour, lime.
    EXPECT_EQ(PixelAt(img, 50, 2), clLime);
    // "j" starts at 60, so x 62 + width lies past its ink, and the background fill must not extend
    // beyond the text.
    EXPECT_EQ(PixelAt(img, 62 + b.Canvas()->TextWidth("j"), 2), clWhite);
}

// ---------------------------------------------------------------- font handles

LOGFONT MakeLogFont(const char* face, int height, int weight, int escapement) {
    // Apart from the arguments, every font made here is italic, fixed pitch and Russian charset.
    // The face name must fit in lfFaceName.
    LOGFONT lf;
    lf.lfHeight = height;
    lf.lfWeight = weight;
    lf.lfEscapement = escapement;
    lf.lfItalic = 1;
    lf.lfCharSet = RUSSIAN_CHARSET;
    lf.lfPitchAndFamily = FIXED_PITCH;
    std::strcpy(lf.lfFaceName, face);
    return lf;
}

TEST(FontHandles, LogFontRoundTripsThroughHandlesAndTFont) {
    EnsureApp();
    LOGFONT lf = MakeLogFont("Courier New", -15, FW_BOLD, 900);
    HFONT h = CreateFontIndirect(&lf);
    LOGFONT back;
    // GetObject with a null buffer reports the size it would write.
    EXPECT_EQ(GetObject(h, 0, nullptr), int(sizeof(LOGFONT)));
    ASSERT_EQ(GetObject(h, sizeof back, &back), int(sizeof(LOGFONT)));
    // All bytes must come back unchanged, not only the fields that TFont later reads.
    EXPECT_EQ(std::memcmp(&back, &lf, sizeof lf), 0);

    TFont f;
    f.SetHandle(h);
    EXPECT_EQ(f.Name(), "Courier New");
    EXPECT_EQ(f.Height(), -15);
    // FW_BOLD gives fsBold and lfItalic gives fsItalic, while escapement 900 shows up as
    // Orientation.
    EXPECT_EQ(f.Style(), (TFontStyles{fsBold, fsItalic}));
    EXPECT_EQ(f.Orientation(), 900);
    EXPECT_EQ(f.Pitch(), fpFixed);
    EXPECT_EQ(f.Charset(), RUSSIAN_CHARSET);
    EXPECT_EQ(f.Handle(), h);      // the font owns the handle now
    EXPECT_FALSE(DeleteObject(h)); // so it is not deleted under it

    // A change makes a new handle describing the font.
    f.SetSize(12);
    HFONT h2 = f.Handle();
    ASSERT_EQ(GetObject(h2, sizeof back, &back), int(sizeof(LOGFONT)));
    EXPECT_EQ(back.lfHeight, -16);
    EXPECT_EQ(back.lfWeight, FW_BOLD);
    EXPECT_EQ(back.lfEscapement, 900);
    EXPECT_STREQ(back.lfFaceName, "Courier New");
}

TEST(FontHandles, SelectObjectDrawsInTheHandlesFontUntilTheOldOneReturns) {
    TBitmap b;
    WhiteBitmap(b, 60, 60);
    HDC dc = b.Canvas()->Handle();
    TEXTMETRIC plain, bold;
    GetTextMetrics(dc, &plain);
    LOGFONT lf = MakeLogFont("Arial", -20, FW_BOLD, 0);
    HFONT h = CreateFontIndirect(&lf);
    HFONT old = SelectObject(dc, h);
    GetTextMetrics(dc, &bold);
    EXPECT_EQ(bold.tmWeight, FW_BOLD);
    // A negative lfHeight asks for the character height, which is the cell height minus internal
    // leading.
    EXPECT_EQ(bold.tmHeight - bold.tmInternalLeading, 20);
    EXPECT_FALSE(DeleteObject(h)); // selected
    // Selecting the old font back returns h, which deselects it, so the later DeleteObject
    // succeeds.
    EXPECT_EQ(SelectObject(dc, old), h);
    TEXTMETRIC again;
    GetTextMetrics(dc, &again);
    EXPECT_EQ(again.tmHeight, plain.tmHeight);
    EXPECT_EQ(again.tmWeight, plain.tmWeight);
    EXPECT_TRUE(DeleteObject(h));

    // A change of the canvas's Font ends the selection.
    HFONT h3 = CreateFontIndirect(&lf);
    SelectObject(dc, h3);
    // Changing the canvas font replaces the selected h3. The metrics then show the 9-pixel font,
    // and h3 can be deleted.
    b.Canvas()->Font()->SetHeight(-9);
    GetTextMetrics(dc, &again);
    EXPECT_EQ(again.tmHeight - again.tmInternalLeading, 9);
    EXPECT_TRUE(DeleteObject(h3));

    // A font that changes while a canvas has its handle selected lets go of the handle; the canvas
    // keeps drawing in it, and frees it once it is deselected.
    TFont owner;
    owner.SetHeight(-12);
    HFONT owned = owner.Handle();
    HFONT prev = SelectObject(dc, owned);
    // The change gives owner a new handle, while owned stays selected in dc and still measures 12.
    // Once it is deselected, the canvas's own 9-pixel font returns.
    owner.SetHeight(-20);
    EXPECT_NE(owner.Handle(), owned);
    GetTextMetrics(dc, &again);
    EXPECT_EQ(again.tmHeight - again.tmInternalLeading, 12);
    SelectObject(dc, prev);
    GetTextMetrics(dc, &again);
    EXPECT_EQ(again.tmHeight - again.tmInternalLeading, 9);
}

TEST(FontHandles, EscapementTurnsTheText) {
    TBitmap b;
    WhiteBitmap(b, 80, 80);
    TCanvas* c = b.Canvas();
    c->Font()->SetHeight(-14);
    LOGFONT lf;
    // The LOGFONT of the current 14-pixel font is copied, so that only the escapement differs in
    // the new handle.
    GetObject(c->Font()->Handle(), sizeof lf, &lf);
    lf.lfEscapement = 900;
    c->Font()->SetHandle(CreateFontIndirect(&lf));
    // With a clear brush no background box is drawn, so InkBox measures only the glyphs.
    c->Brush()->SetStyle(bsClear);
    c->TextOut(30, 70, "WWWW");
    TRect ink = InkBox(b.Image(), clWhite);
    // At escapement 900 the text runs upward from (30,70). Its ink box is therefore tall and
    // narrow, and it does not reach below the start point.
    EXPECT_GT(ink.Height(), 2 * ink.Width());
    EXPECT_LE(ink.Bottom, 71);
}

// ---------------------------------------------------------------- enumeration

TEST(FontEnumeration, FamiliesCarryTrueTypePitchAndCharsetFlags) {
    EnsureApp();
    struct Seen {
        std::string name;
        unsigned char pitchAndFamily, charset;
        std::uint32_t type;
    };
    std::vector<Seen> seen;
    // Each call records one family through the vector passed as data; returning 1 asks for the
    // enumeration to continue.
    auto collect = [](const LOGFONT* lf, const TEXTMETRIC* tm, std::uint32_t type, std::intptr_t data) {
        auto* out = reinterpret_cast<std::vector<Seen>*>(data);
        out->push_back({lf->lfFaceName, tm->tmPitchAndFamily, lf->lfCharSet, type});
        return 1;
    };
    // A null family enumerates one entry per family. The result equals the callback's last answer,
    // which is 1 here and 0 in the stop case below.
    EXPECT_EQ(EnumFontFamilies(nullptr, nullptr, collect, std::intptr_t(&seen)), 1);
    auto find = [&](const std::string& n) -> const Seen* {
        for (const Seen& s : seen)
            if (s.name == n)
                return &s;
        return nullptr;
    };
    const struct {
        const char* face;
        bool fixed;
        int charset;
        bool trueType;
    } expect[] = {
        {"Arial", false, RUSSIAN_CHARSET, true},           {"Courier New", true, RUSSIAN_CHARSET, true},
        {"Courier", true, RUSSIAN_CHARSET, false},         {"MS Sans Serif", false, RUSSIAN_CHARSET, false},
        {"Times New Roman", false, RUSSIAN_CHARSET, true}, {"Wingdings", false, SYMBOL_CHARSET, true}};
    for (const auto& e : expect) {
        const Seen* s = find(e.face);
        ASSERT_NE(s, nullptr) << e.face;
        EXPECT_EQ(s->type, e.trueType ? TRUETYPE_FONTTYPE : RASTER_FONTTYPE) << e.face;
        EXPECT_EQ((s->pitchAndFamily & TMPF_TRUETYPE) != 0, e.trueType) << e.face;
        // The "fixed pitch" bit marks variable pitch.
        EXPECT_EQ((s->pitchAndFamily & TMPF_FIXED_PITCH) == 0, e.fixed) << e.face;
        EXPECT_EQ(s->charset, e.charset) << e.face;
    }
    // Names must be in strictly ascending CompareText order, which also rules out any family being
    // listed twice.
    for (size_t i = 1; i < seen.size(); ++i)
        EXPECT_LT(CompareText(seen[i - 1].name, seen[i].name), 0);

    // A named family lists its styles; a callback answering 0 stops the enumeration.
    seen.clear();
    // The lowercase name still matches "Arial", and its four style entries are expected.
    EnumFontFamilies(nullptr, "arial", collect, std::intptr_t(&seen));
    EXPECT_EQ(seen.size(), 4u);
    int calls = 0;
    auto stop = [](const LOGFONT*, const TEXTMETRIC*, std::uint32_t, std::intptr_t data) {
        ++*reinterpret_cast<int*>(data);
        return 0;
    };
    // The first callback returns 0, so it is called only once and its 0 comes back as the result.
    EXPECT_EQ(EnumFontFamilies(nullptr, nullptr, stop, std::intptr_t(&calls)), 0);
    EXPECT_EQ(calls, 1);
}

TEST(Palettes, AreAcceptedAndChangeNothing) {
    TBitmap b;
    WhiteBitmap(b, 2, 2);
    LOGPALETTE lp;
    HPALETTE p = CreatePalette(&lp);
    HPALETTE old = SelectPalette(b.Canvas()->Handle(), p, false);
    // The bitmap's DC already has a palette selected, which comes back as old. That palette cannot
    // be deleted, as the check below shows.
    EXPECT_NE(old, nullptr);
    EXPECT_EQ(RealizePalette(b.Canvas()->Handle()), 0u);
    SelectPalette(b.Canvas()->Handle(), old, true);
    EXPECT_TRUE(DeleteObject(p));
    EXPECT_FALSE(DeleteObject(old));
    // Selecting and realising palettes leaves the bitmap without a palette of its own.
    EXPECT_EQ(b.Palette(), nullptr);
}

// ---------------------------------------------------------------- named images

TEST(NamedResources, BitmapsLoadByNameIgnoringCase) {
    EnsureApp();
    // An XPM image 3 pixels wide and 2 high, with 2 colours at 1 character per pixel: r is red and
    // b is blue.
    static const char kXpm[] = "/* XPM */\n"
                               "static const char* mark[] = {\n"
                               "\"3 2 2 1\",\n"
                               "\"r c #FF0000\",\n"
                               "\"b c #0000FF\",\n"
                               "\"rbr\",\n"
                               "\"bbr\"};\n";
    // The length leaves out the array's terminating NUL.
    RegisterResourceImage("GWTEST_MARK", kXpm, sizeof kXpm - 1);
    EXPECT_TRUE(ResourceImageExists("gwtest_mark"));
    TBitmap b;
    b.LoadFromResourceName(HInstance, "GwTest_Mark");
    ASSERT_EQ(b.Width(), 3);
    ASSERT_EQ(b.Height(), 2);
    QImage img = b.Image();
    EXPECT_EQ(PixelAt(img, 0, 0), clRed);
    EXPECT_EQ(PixelAt(img, 1, 0), clBlue);
    EXPECT_EQ(PixelAt(img, 0, 1), clBlue);
    EXPECT_EQ(PixelAt(img, 2, 1), clRed);
    // A name that is not registered throws EResNotFound, and the bitmap keeps its previous 3×2
    // image.
    EXPECT_THROW(b.LoadFromResourceName(HInstance, "GWTEST_NONE"), EResNotFound);
    EXPECT_EQ(b.Width(), 3);
}

} // namespace
