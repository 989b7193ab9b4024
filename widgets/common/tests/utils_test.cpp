// Common utilities: strings, names, centring, version tests, calendar steps.
#include <gtest/gtest.h>

#include "Gwutils.h"
#include "gw_support.h"
#include "wingdi.h"

namespace {

TEST(GwUtils, LastCharOfEmptyTextIsNul) {
    // An empty string gives NUL instead of reading before its start.
    EXPECT_EQ(LastChar(""), '\0');
    EXPECT_EQ(LastChar("ab"), 'b');
}

TEST(GwUtils, StringRoutines) {
    // Counts every occurrence. An empty string gives 0.
    EXPECT_EQ(CountChar('\\', "C:\\a\\b\\c"), 3);
    EXPECT_EQ(CountChar('x', ""), 0);
    // Copies from the 1-based start up to and including the count-th separator. A count past the
    // last separator copies to the end, and a start past the end returns the whole string, as the
    // "abc" case shows.
    EXPECT_EQ(CopyEx("C:\\a\\b\\c", 1, '\\', 2), "C:\\a\\");
    EXPECT_EQ(CopyEx("C:\\a\\b\\c", 1, '\\', 4), "C:\\a\\b\\c");
    // Start 4 is 'a', so the copy runs to the first backslash after it.
    EXPECT_EQ(CopyEx("C:\\a\\b\\c", 4, '\\', 1), "a\\");
    EXPECT_EQ(CopyEx("abc", 9, 'b', 1), "abc");
    std::string s = "a-b-c";
    // Removes only the first occurrence and reports whether one was found; a missing character
    // leaves the string as it is.
    EXPECT_TRUE(RemoveChar(s, '-'));
    EXPECT_EQ(s, "ab-c");
    EXPECT_FALSE(RemoveChar(s, '+'));
    // A single & is dropped, && becomes one &, and a trailing lone & stays.
    EXPECT_EQ(RemovePrefixChars("&Файл"), "Файл");
    EXPECT_EQ(RemovePrefixChars("A&&B"), "A&B");
    EXPECT_EQ(RemovePrefixChars("Save&"), "Save&");
}

TEST(GwUtils, IdentifiersAndNames) {
    // A leading digit and the space are dropped from "1st item". A text with nothing valid, or an
    // empty one, falls back to the default, and underscores and inner digits are kept.
    EXPECT_EQ(CreateValidIdent("1st item", "X"), "stitem");
    EXPECT_EQ(CreateValidIdent("!?.,", "Default"), "Default");
    EXPECT_EQ(CreateValidIdent("", "D"), "D");
    EXPECT_EQ(CreateValidIdent("_ok9", "D"), "_ok9");
    TComponent owner(nullptr);
    auto* a = new TComponent(&owner);
    a->SetName("Panel");
    auto* b = new TComponent(&owner);
    b->SetName("Panel1");
    // With true, the bare name is used when it is free; otherwise the first free number is
    // appended. Panel and Panel1 are taken, so Panel2. With false, numbering starts at 1 even when
    // the bare name is free.
    EXPECT_EQ(GetNewComponentName(&owner, "Panel", true), "Panel2");
    EXPECT_EQ(GetNewComponentName(&owner, "Edit", true), "Edit");
    EXPECT_EQ(GetNewComponentName(&owner, "Edit", false), "Edit1");
}

TEST(GwUtils, CenterRectRoundsTowardZero) {
    // The centre is (left + right) / 2 and the start is centre minus half the size, both divided
    // toward zero. For the second rect, (-10 + 0) / 2 = -5 and 3 / 2 = 1, giving -6 to -3.
    EXPECT_EQ(CenterRect(TRect(0, 0, 11, 11), 4, 4), TRect(3, 3, 7, 7));
    EXPECT_EQ(CenterRect(TRect(-10, -10, 0, 0), 3, 3), TRect(-6, -6, -3, -3));
}

struct TVersionCase {
    const char* Name;
    DWORD Platform, Major, Minor;
    TGwWindowsVersion V;
    bool AtLeast;
};

// Cases print as their names in test lists.
void PrintTo(const TVersionCase& c, std::ostream* os) { *os << c.Name; }

class RunningAtLeastTable : public ::testing::TestWithParam<TVersionCase> {};

TEST_P(RunningAtLeastTable, ComparesMajorAndMinorAsAPair) {
    const TVersionCase& c = GetParam();
    // Only platform, major and minor vary between cases; the remaining fields are fixed.
    const TPlatformVersion v{c.Platform, c.Major, c.Minor, 0, "", 6, 0};
    // Major and minor are compared as a pair. Version 6.0 is at least XP even though its minor 0
    // is below XP's 1, while 5.0 is below XP. The platform-1 rows are false.
    EXPECT_EQ(RunningAtLeast(c.V, v), c.AtLeast);
}

INSTANTIATE_TEST_SUITE_P(Versions, RunningAtLeastTable,
                         ::testing::Values(TVersionCase{"Vista_XP", 2, 6, 0, WinXP, true},
                                           TVersionCase{"Seven_XP", 2, 6, 1, WinXP, true},
                                           TVersionCase{"W2000_98", 2, 5, 0, Win98, true},
                                           TVersionCase{"W2000_XP", 2, 5, 0, WinXP, false},
                                           TVersionCase{"XP_2003", 2, 5, 1, WinServer2003, false},
                                           TVersionCase{"Seven_Vista", 2, 6, 1, WinVista, true},
                                           TVersionCase{"Ninety8_NT", 1, 4, 10, WinNT, false},
                                           TVersionCase{"Ninety5_98", 1, 4, 0, Win98, false}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(GwUtils, ThePlatformIsWindowsSevenOnly) {
    // Without a version argument, the running platform is used; it passes these two at-least
    // checks.
    EXPECT_TRUE(RunningAtLeast(WinVista));
    EXPECT_TRUE(RunningAtLeast(WinXP));
    // RunningUnder is false for each listed version on the running platform, but true for XP when
    // given 5.1 explicitly.
    for (TGwWindowsVersion v : {Win95, WinNT, Win98, WinMe, Win2000, WinXP, WinServer2003, WinVista})
        EXPECT_FALSE(RunningUnder(v)) << int(v);
    EXPECT_TRUE(RunningUnder(WinXP, TPlatformVersion{2, 5, 1, 0, "", 6, 0}));
}

TEST(GwUtils, IsoWeeks) {
    // ISO weeks: 1 January 2005 falls in the last week of 2004, and 31 December 2008 in week 1 of
    // 2009. 4 January is in week 1 in every year tested.
    EXPECT_EQ(WeekOf(EncodeDate(2005, 1, 1)), 53);
    EXPECT_EQ(WeekOf(EncodeDate(2008, 12, 31)), 1);
    for (int y = 1999; y <= 2030; ++y)
        EXPECT_EQ(WeekOf(EncodeDate(y, 1, 4)), 1) << y;
    EXPECT_EQ(WeekOf(EncodeDate(2026, 12, 10)), 50);
}

TEST(GwUtils, CalendarSteps) {
    // 00:30 on 1 March minus an hour crosses into 28 February at 23:30, since 2026 has no 29
    // February.
    const TDateTime d = EncodeDate(2026, 3, 1) + EncodeTime(0, 30, 0, 0);
    const TDateTime back = IncHour(d, -1);
    unsigned short y, m, dd, h, mi, s, ms;
    DecodeDate(back, y, m, dd);
    DecodeTime(back, h, mi, s, ms);
    EXPECT_EQ(dd, 28);
    EXPECT_EQ(m, 2);
    EXPECT_EQ(h, 23);
    EXPECT_EQ(mi, 30);
    EXPECT_DOUBLE_EQ(IncDay(d, 2), d + 2);
    // 90 minutes is 1.5 hours, or 1.5 / 24 of a day. The comparison allows a small floating-point
    // error.
    EXPECT_NEAR(IncMinute(d, 90), d + 1.5 / 24, 1e-9);
    // A year from 29 February lands on 28 February when the target year is not a leap year.
    EXPECT_DOUBLE_EQ(IncYear(EncodeDate(2024, 2, 29), 1), EncodeDate(2025, 2, 28));
}

TEST(GwUtils, EnvironmentReferences) {
    // Overwrites any existing value, so the expansion below is known.
    setenv("GW_TEST_VAR", "value", 1);
    EXPECT_EQ(ExpandEnvironmentVariables("a %GW_TEST_VAR% b"), "a value b");
    // An unknown name and a lone % are kept literally.
    EXPECT_EQ(ExpandEnvironmentVariables("%GW_NO_SUCH_VAR%"), "%GW_NO_SUCH_VAR%");
    EXPECT_EQ(ExpandEnvironmentVariables("100%"), "100%");
}

} // namespace

namespace {

TEST(GwUtils, MonitorsAndCentring) {
    TApplication::QtApp();
    // The primary monitor is 800 by 600 with a work area 40 pixels shorter; a second monitor sits
    // to its right.
    SetMonitorLayout({{TRect(0, 0, 800, 600), TRect(0, 0, 800, 560)},
                      {TRect(800, 0, 1824, 768), TRect(800, 0, 1824, 768)}});
    EXPECT_EQ(GetMonitorContainingPoint(TPoint(900, 10))->MonitorNum(), 1);
    // A point on no monitor gives null rather than the nearest one.
    EXPECT_EQ(GetMonitorContainingPoint(TPoint(-5, 10)), nullptr);
    // Desktop client rect is the primary monitor's bounds, not its work area.
    EXPECT_EQ(GetDesktopClientRect(), TRect(0, 0, 800, 600));
    EXPECT_EQ(GetMonitorWorkArea(Screen->Monitors(0)), TRect(0, 0, 800, 560));
    TForm owner(nullptr);
    owner.SetBounds(100, 400, 200, 150);
    TForm dialog(nullptr);
    dialog.SetBounds(0, 0, 300, 200);
    int x = 0, y = 0;
    // x = 100 + (200 - 300) / 2 = 50. y would be 400 + (150 - 200) / 2 = 375, whose bottom 575
    // passes the work area's 560, so it moves up to 360.
    CenterToForm(&dialog, &owner, x, y);
    EXPECT_EQ(x, 100 + (200 - 300) / 2);
    EXPECT_EQ(y, 560 - 200) << "kept inside the work area";
    SetMonitorLayout({});
}

// A form centred over a reference keeps its left at 0 at the least, then its right edge inside the
// clip; a form wider than the clip ends with its right edge on the clip's right.
struct TCentringCase {
    const char* Name;
    TRect Owner;
    int Width, Height;
    int X, Y;
};
void PrintTo(const TCentringCase& c, std::ostream* os) { *os << c.Name; }

class Centring : public ::testing::TestWithParam<TCentringCase> {};

TEST_P(Centring, OverTheOwnerInsideItsWorkArea) {
    const TCentringCase& c = GetParam();
    TApplication::QtApp();
    SetMonitorLayout({{TRect(0, 0, 800, 600), TRect(0, 0, 800, 560)}});
    TForm owner(nullptr);
    owner.SetBoundsRect(c.Owner);
    TForm dialog(nullptr);
    dialog.SetBounds(0, 0, c.Width, c.Height);
    // Starting at -1 makes an unwritten output fail the checks.
    int x = -1, y = -1;
    CenterToForm(&dialog, &owner, x, y);
    EXPECT_EQ(x, c.X);
    EXPECT_EQ(y, c.Y);
    SetMonitorLayout({});
}

// Each result is owner start + (owner size - form size) / 2, then clamped. For
// WiderThanTheWorkArea: 100 + (200 - 900) / 2 = -250, raised to 0, then its right edge 900 passes
// 800, so 800 - 900 = -100. For Taller, y: 100 - 300 = -200, raised to 0, then 560 - 700 = -140.
INSTANTIATE_TEST_SUITE_P(
    GwUtils, Centring,
    ::testing::Values(
        TCentringCase{"Inside", TRect(200, 100, 600, 400), 200, 100, 300, 200},
        TCentringCase{"PastTheLeftStopsAtZero", TRect(0, 0, 100, 100), 300, 50, 0, 25},
        TCentringCase{"PastTheRightMeetsTheRight", TRect(700, 0, 800, 100), 300, 50, 500, 25},
        TCentringCase{"PastTheBottomMeetsTheBottom", TRect(0, 500, 800, 600), 100, 200, 350, 360},
        TCentringCase{"WiderThanTheWorkAreaMeetsTheRight", TRect(100, 0, 300, 100), 900, 50, -100, 25},
        TCentringCase{"TallerThanTheWorkAreaMeetsTheBottom", TRect(0, 100, 100, 200), 50, 700, 25, -140}),
    [](const auto& info) { return std::string(info.param.Name); });

// No MDI client here: an MDI child is a top-level form whose bounds are already on the screen. The
// clip is the desktop less the task bar (the primary monitor's bounds), not the work area.
TEST(GwUtils, CentringToAnMdiChildKeepsInsideTheDesktop) {
    TApplication::QtApp();
    SetMonitorLayout({{TRect(0, 0, 800, 600), TRect(0, 0, 800, 560)}});
    TForm child(nullptr);
    child.SetBounds(500, 300, 200, 100);
    TForm dialog(nullptr);
    dialog.SetBounds(0, 0, 100, 50);
    int x = -1, y = -1;
    CenterToMDIChild(&dialog, &child, x, y);
    // Centred over the child: 500 + (200 - 100) / 2 = 550 and 300 + (100 - 50) / 2 = 325.
    EXPECT_EQ(x, 550);
    EXPECT_EQ(y, 325);
    child.SetBounds(700, 550, 100, 50);
    dialog.SetBounds(0, 0, 300, 200);
    // x = 700 - 100 = 600 puts the right edge at 900, so it becomes 500. y = 550 - 75 = 475 puts
    // the bottom at 675, past 600, so it becomes 400.
    CenterToMDIChild(&dialog, &child, x, y);
    EXPECT_EQ(x, 500);
    EXPECT_EQ(y, 400) << "the desktop's bottom, below the work area's";
    SetMonitorLayout({});
}

} // namespace

TEST(GwUtils, RotatedFontKeepsTheLookAndTurns) {
    TApplication::QtApp();
    TFont font;
    font.SetName("Arial");
    font.SetHeight(-13);
    font.SetStyle(TFontStyles{fsBold, fsUnderline});
    font.SetPitch(fpVariable);
    // Escapement is in tenths of a degree, so 90 gives 900, with orientation left at 0. Bold shows
    // as weight 700, and underline, pitch and face carry over.
    HFONT h = RotateFont(&font, 90);
    LOGFONT lf;
    ASSERT_EQ(GetObject(h, sizeof lf, &lf), int(sizeof lf));
    EXPECT_EQ(lf.lfEscapement, 900);
    EXPECT_EQ(lf.lfOrientation, 0);
    EXPECT_EQ(lf.lfHeight, -13);
    EXPECT_EQ(lf.lfWeight, 700);
    EXPECT_EQ(lf.lfItalic, 0);
    EXPECT_EQ(lf.lfUnderline, 1);
    EXPECT_EQ(lf.lfPitchAndFamily, VARIABLE_PITCH);
    EXPECT_STREQ(lf.lfFaceName, "Arial");
    font.SetHandle(h); // the font owns it now
}

struct TGlyphCase {
    const char* Name;
    int Width;
    TGwGlyphCells Cells;
    int Count, Image, Disabled;
};
void PrintTo(const TGlyphCase& c, std::ostream* os) { *os << c.Name; }

class GlyphToImageList : public ::testing::TestWithParam<TGlyphCase> {};

// The glyph is lime with one red pixel at (3, 3); lime must not be drawn while red is.
TEST_P(GlyphToImageList, AddsTheCellsAndMasksByTheCornerPixel) {
    const TGlyphCase& c = GetParam();
    TPaper glyph(c.Width, 16);
    glyph.Fill(clLime);
    glyph.Canvas()->SetPixel(3, 3, clRed);
    TImageList list(nullptr);
    // Both outputs start at 7, so the checks see each one overwritten; -1 means no disabled image.
    int image = 7, disabled = 7;
    AddImageToImageList(&list, glyph.Bitmap(), c.Cells, image, disabled);
    EXPECT_EQ(list.Count(), c.Count);
    EXPECT_EQ(image, c.Image);
    EXPECT_EQ(disabled, c.Disabled);
    TPaper out(16, 16);
    list.Draw(out.Canvas(), 0, 0, image);
    EXPECT_EQ(out.Row(3, 2, 3), "FFFFFF 0000FF") << "the corner pixel's colour is see-through";
}

// Cells are 16 wide. A 32-wide strip with a disabled cell adds two images, with the disabled one
// at index 1. NormalOnly adds only the first cell even from a 48-wide strip.
INSTANTIATE_TEST_SUITE_P(
    Glyphs, GlyphToImageList,
    ::testing::Values(TGlyphCase{"Square", 16, TGwGlyphCells::NormalOnly, 1, 0, -1},
                      TGlyphCase{"StripWithDisabledCell", 32, TGwGlyphCells::NormalAndDisabled, 2, 0, 1},
                      TGlyphCase{"FirstCellOfAStrip", 48, TGwGlyphCells::NormalOnly, 1, 0, -1}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(GwUtils, NoListOrNoGlyphAddsNothing) {
    TPaper glyph(16, 16);
    TImageList list(nullptr);
    int image = 7, disabled = 7;
    // With no list, both indices are set to -1.
    AddImageToImageList(nullptr, glyph.Bitmap(), TGwGlyphCells::NormalOnly, image, disabled);
    EXPECT_EQ(image, -1);
    EXPECT_EQ(disabled, -1);
    // With no glyph, the list stays empty.
    AddImageToImageList(&list, nullptr, TGwGlyphCells::NormalOnly, image, disabled);
    EXPECT_EQ(list.Count(), 0);
}
