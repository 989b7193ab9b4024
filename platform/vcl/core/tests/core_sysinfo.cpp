// The system answers: tick clock, beeps, metrics and parameters, monitors, key states, version,
// locale and named cursors.
#include <gtest/gtest.h>

// The named cursors' Qt side is the seam under test here (QtCursorOf): the one Qt include.
#include <QPixmap>

#include <chrono>
#include <cstring>

#include "core_support.h"
#include "handle.h"
#include "inputkit.h"
#include "sysinfo.h"
#include "sysinfo_qt.h"
#include "sysutils.h"
#include "winapi.h"

namespace {

namespace Key = inputkit::Key;

TEST(SystemClock, TickCountWrapsAt32BitsAndElapsedArithmeticSurvivesTheWrap) {
    std::uint64_t now = 0xFFFFFFF0ull;
    SetTickSource([&] { return now; });
    DWORD before = GetTickCount();
    EXPECT_EQ(before, 0xFFFFFFF0u);
    now += 0x30;
    DWORD after = GetTickCount();
    EXPECT_EQ(after, 0x20u);
    EXPECT_EQ(after - before, 0x30u);
    // An empty source goes back to the real clock; the sleep check below needs that, since the
    // frozen source would give b - a of 0.
    SetTickSource({});
    // Milliseconds: at least the sleep, at most what the steady clock saw (a busy machine may stretch
    // the sleep by any amount).
    const auto from = std::chrono::steady_clock::now();
    DWORD a = GetTickCount();
    Sleep(20);
    DWORD b = GetTickCount();
    const auto took = std::chrono::steady_clock::now() - from;
    EXPECT_GE(b - a, 20u);
    // The steady time is rounded up to whole milliseconds and one more is allowed, so a sleep the
    // clock saw as 20.3 ms may read up to 22.
    EXPECT_LE(b - a, DWORD(std::chrono::ceil<std::chrono::milliseconds>(took).count()) + 1);
}

TEST(SystemSound, BeepsReachTheHandler) {
    std::vector<UINT> beeps;
    SetBeepHandler([&](UINT t) { beeps.push_back(t); });
    MessageBeep(MB_ICONEXCLAMATION);
    Beep();
    Beep(440, 100);
    SetBeepHandler({});
    // MessageBeep passes its type through, the plain Beep arrives as MB_OK, and the tone form as
    // 0xFFFFFFFF.
    EXPECT_EQ(beeps, (std::vector<UINT>{MB_ICONEXCLAMATION, MB_OK, 0xFFFFFFFFu}));
}

class SystemAnswers : public ::testing::Test {
protected:
    void SetUp() override {
        TApplication::QtApp();
        // Two monitors: the primary 1280x1024 with a work area 30 pixels shorter, and a second
        // 800x600 at 1280,100 whose work area is its whole bounds.
        SetMonitorLayout({{TRect(0, 0, 1280, 1024), TRect(0, 0, 1280, 994)},
                          {TRect(1280, 100, 2080, 700), TRect(1280, 100, 2080, 700)}});
    }
    // An empty layout undoes the one set in SetUp, so later tests do not see two monitors.
    void TearDown() override { SetMonitorLayout({}); }
};

TEST_F(SystemAnswers, MetricsAreTheClassicTable) {
    const struct {
        int index, value;
    } cases[] = {
        {SM_CXSCREEN, 1280},
        {SM_CYSCREEN, 1024},
        {SM_CXVSCROLL, 16},
        {SM_CYHSCROLL, 16},
        {SM_CYCAPTION, 19},
        {SM_CXBORDER, 1},
        {SM_CXEDGE, 2},
        {SM_CXFRAME, 4},
        {SM_CXDLGFRAME, 3},
        {SM_CYMENU, 19},
        {SM_CXICON, 32},
        {SM_CXSMICON, 16},
        {SM_CXDOUBLECLK, 4},
        {SM_CXDRAG, 4},
        {SM_CXMENUCHECK, 13},
        {SM_MOUSEWHEELPRESENT, 1},
        {SM_SWAPBUTTON, 0},
        {SM_CMONITORS, 2},
        {SM_XVIRTUALSCREEN, 0},
        {SM_CXVIRTUALSCREEN, 2080},
        {SM_CYVIRTUALSCREEN, 1024},
        {SM_CXFULLSCREEN, 1280},
        {SM_CYFULLSCREEN, 975},
        {SM_CXMAXIMIZED, 1288},
        {SM_CYMAXIMIZED, 1002},
        {9999, 0},
    };
    // Several values follow from the layout. The virtual width 2080 is the second monitor's right
    // edge, and the height 1024 is the primary's, since the second ends at 700. SM_CYFULLSCREEN is
    // the work height 994 less the 19 of SM_CYCAPTION. The maximized sizes are 1280 and 994, each
    // plus twice the frame of 4. An unknown index gives 0.
    for (const auto& c : cases)
        EXPECT_EQ(GetSystemMetrics(c.index), c.value) << "SM " << c.index;
}

TEST_F(SystemAnswers, ParametersAreTheClassicTable) {
    const struct {
        UINT action;
        int value;
    } cases[] = {
        {SPI_GETWHEELSCROLLLINES, 3}, {SPI_GETKEYBOARDCUES, 1},  {SPI_GETFLATMENU, 0},
        {SPI_GETDRAGFULLWINDOWS, 1},  {SPI_GETMENUANIMATION, 0}, {SPI_GETMOUSEHOVERTIME, 400},
        {SPI_GETCARETWIDTH, 1},       {SPI_GETHOTTRACKING, 1},
    };
    for (const auto& c : cases) {
        // v starts at -1, so a call that reports success but writes nothing still fails the value
        // check.
        int v = -1;
        EXPECT_TRUE(SystemParametersInfo(c.action, 0, &v, 0)) << c.action;
        EXPECT_EQ(v, c.value) << c.action;
    }
    TRect work;
    ASSERT_TRUE(SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0));
    EXPECT_EQ(work, TRect(0, 0, 1280, 994));
    NONCLIENTMETRICS ncm;
    ASSERT_TRUE(SystemParametersInfo(SPI_GETNONCLIENTMETRICS, sizeof ncm, &ncm, 0));
    // The non-client block and the metrics agree on the scroll bar width.
    EXPECT_EQ(ncm.iScrollWidth, GetSystemMetrics(SM_CXVSCROLL));
    EXPECT_EQ(ncm.lfCaptionFont.lfWeight, FW_BOLD);
    int v = 0;
    // Setters are refused: the call returns false and the wheel lines stay at 3.
    EXPECT_FALSE(SystemParametersInfo(0x0069 /* SPI_SETWHEELSCROLLLINES */, 5, &v, 0));
    EXPECT_EQ(Mouse->WheelScrollLines(), 3);
}

TEST_F(SystemAnswers, MonitorsAndWorkAreas) {
    ASSERT_EQ(Screen->MonitorCount(), 2);
    EXPECT_TRUE(Screen->Monitors(0)->Primary());
    EXPECT_EQ(Screen->Monitors(1)->BoundsRect(), TRect(1280, 100, 2080, 700));
    EXPECT_EQ(Screen->WorkAreaRect(), TRect(0, 0, 1280, 994));
    const struct {
        TPoint p;
        DWORD flags;
        HMONITOR expect;
    } cases[] = {
        {{10, 10}, MONITOR_DEFAULTTONULL, 1},      {{1500, 200}, MONITOR_DEFAULTTONULL, 2},
        {{1500, 50}, MONITOR_DEFAULTTONULL, 0},    {{1500, 50}, MONITOR_DEFAULTTONEAREST, 2},
        {{1500, 50}, MONITOR_DEFAULTTOPRIMARY, 1}, {{-300, 500}, MONITOR_DEFAULTTONEAREST, 1},
    };
    // Handles are 1 for the primary, 2 for the second, and 0 for none. (1500,50) lies 50 pixels
    // above the second monitor's top of 100, so each flag picks a different answer there.
    // (-300,500) is nearest the primary.
    for (const auto& c : cases)
        EXPECT_EQ(MonitorFromPoint(c.p, c.flags), c.expect) << c.p.x << "," << c.p.y << " flags " << c.flags;
    MONITORINFO mi;
    ASSERT_TRUE(GetMonitorInfo(2, &mi));
    EXPECT_EQ(mi.rcWork, TRect(1280, 100, 2080, 700));
    EXPECT_EQ(mi.dwFlags, 0u);
    ASSERT_TRUE(GetMonitorInfo(1, &mi));
    EXPECT_EQ(mi.dwFlags, DWORD(MONITORINFOF_PRIMARY));
    EXPECT_FALSE(GetMonitorInfo(3, &mi));
    // A rectangle belongs to the monitor it overlaps most.
    TRect straddle(1200, 200, 1500, 300);
    // The straddle overlaps the primary by 80 pixels of width (1200..1280) and the second by 220
    // (1280..1500), so it belongs to monitor 2.
    EXPECT_EQ(MonitorFromRect(&straddle, MONITOR_DEFAULTTONULL), 2);
    // The default falls back to the nearest monitor, the second one: its MonitorNum is 1 while its
    // handle is 2.
    EXPECT_EQ(Screen->MonitorFromPoint(TPoint(1500, 50))->MonitorNum(), 1);
    EXPECT_EQ(Screen->MonitorFromPoint(TPoint(1500, 50), mdNull), nullptr);

    TForm form(nullptr);
    form.SetBounds(20, 30, 200, 100);
    form.Show();
    // The form at 20,30 lies on the primary, handle 1.
    EXPECT_EQ(MonitorFromWindow(form.Handle(), MONITOR_DEFAULTTONEAREST), 1);
    EXPECT_EQ(Screen->MonitorFromWindow(form.Handle())->Handle(), 1);
}

TEST_F(SystemAnswers, KeyStatesFollowTheKeysForEveryKey) {
    TForm form(nullptr);
    auto* p = new TProbe(&form);
    p->SetParent(&form);
    p->SetBounds(0, 0, 50, 50);
    form.Show();
    p->SetFocus();
    const struct {
        int key;
        int vk;
    } keys[] = {{'A', 'A'}, {Key::F(7), VK_F7}, {Key::Space, VK_SPACE}, {Key::Insert, VK_INSERT}};
    // A negative state is a key held down. Each Key code must map to the VK code next to it, or
    // the down state is never seen.
    for (const auto& k : keys) {
        EXPECT_GE(GetKeyState(k.vk), 0) << k.vk;
        inputkit::KeyDown(p, k.key);
        EXPECT_LT(GetKeyState(k.vk), 0) << k.vk;
        EXPECT_LT(GetAsyncKeyState(k.vk), 0) << k.vk;
        inputkit::KeyUp(p, k.key);
        EXPECT_GE(GetKeyState(k.vk), 0) << k.vk;
    }
    // Toggle keys keep their state in the low bit.
    int before = GetKeyState(VK_CAPITAL) & 1;
    // Press sends both down and up, so the low bit flips while the state is left non-negative.
    inputkit::Press(p, Key::CapsLock);
    EXPECT_EQ(GetKeyState(VK_CAPITAL) & 1, before ^ 1);
    EXPECT_GE(GetKeyState(VK_CAPITAL), 0);
}

TEST(SystemVersion, OneFixedVersionAndLocale) {
    OSVERSIONINFO v;
    ASSERT_TRUE(GetVersionEx(&v));
    EXPECT_EQ(v.dwPlatformId, DWORD(VER_PLATFORM_WIN32_NT));
    EXPECT_EQ(v.dwMajorVersion, 6u);
    EXPECT_EQ(v.dwMinorVersion, 1u);
    // The low word packs the major version in its low byte and the minor in its high byte: 6 and 1
    // give 0x0106.
    EXPECT_EQ(LOWORD(GetVersion()), 0x0106);
    EXPECT_EQ(Win32MajorVersion, 6);
    EXPECT_EQ(Win32MinorVersion, 1);
    EXPECT_EQ(Win32Platform, 2);
    EXPECT_EQ(GetComCtlVersion(), DWORD(ComCtlVersionIE6));
    // The common controls version is major times 65536 plus minor, so 6.0 gives 393216.
    EXPECT_EQ(GetComCtlVersion(), 6u * 65536 + 0);

    const struct {
        UINT type;
        std::string value;
    } cases[] = {
        {LOCALE_IFIRSTDAYOFWEEK, "0"},
        {LOCALE_SMONTHNAME1, LongMonthNames[0]},
        {LOCALE_SMONTHNAME1 + 11, LongMonthNames[11]},
        {LOCALE_SABBREVMONTHNAME1 + 4, ShortMonthNames[4]},
        {LOCALE_SDAYNAME1, LongDayNames[1]},
        {LOCALE_SDAYNAME1 + 6, LongDayNames[0]},
        {LOCALE_SABBREVDAYNAME1, ShortDayNames[1]},
        {LOCALE_SDECIMAL, std::string(1, DecimalSeparator)},
        {LOCALE_IDEFAULTANSICODEPAGE, "1251"},
    };
    // The locale's day 1 is LongDayNames[1] and its day 7 wraps to LongDayNames[0], so the locale
    // counts its days from index 1 of the arrays.
    for (const auto& c : cases) {
        char buf[64];
        // The count includes the terminating null, so "0" gives 2.
        int n = GetLocaleInfo(LOCALE_USER_DEFAULT, c.type, buf, sizeof buf);
        EXPECT_EQ(n, int(c.value.size()) + 1) << c.type;
        EXPECT_EQ(std::string(buf), c.value) << c.type;
        // A null buffer of size 0 asks for the size the answer needs.
        EXPECT_EQ(GetLocaleInfo(LOCALE_USER_DEFAULT, c.type, nullptr, 0), n) << c.type;
    }
    char tiny[2];
    // A buffer too small for the month name gives 0 rather than a cut string.
    EXPECT_EQ(GetLocaleInfo(LOCALE_USER_DEFAULT, LOCALE_SMONTHNAME1, tiny, sizeof tiny), 0);
    // An unknown type falls back to the given default.
    EXPECT_EQ(GetLocaleStr(LOCALE_USER_DEFAULT, 0x7777, "none"), "none");
}

// The answers a Russian desktop gives, word for word.
TEST(SystemVersion, LocaleAnswersAreARussianDesktops) {
    const struct {
        UINT type;
        const char* value;
    } cases[] = {
        {LOCALE_SSHORTDATE, "dd.MM.yyyy"},
        {LOCALE_SDATE, "."},
        {LOCALE_STIMEFORMAT, "H:mm:ss"},
        {LOCALE_STIME, ":"},
        {LOCALE_SDECIMAL, "."},
        {LOCALE_SMONTHNAME1, "Январь"},
        {LOCALE_SMONTHNAME1 + 2, "Март"},
        {LOCALE_SDAYNAME1, "понедельник"},
        {LOCALE_SABBREVDAYNAME1 + 6, "Вс"},
        {LOCALE_ILANGUAGE, "0419"},
        {LOCALE_IFIRSTDAYOFWEEK, "0"},
    };
    // Month names come in the nominative here; the genitive shows only inside date pictures.
    for (const auto& c : cases)
        EXPECT_EQ(GetLocaleStr(LOCALE_USER_DEFAULT, c.type, "?"), c.value) << c.type;
}

// Dates as a Russian desktop and US English write them with a date picture: a Russian month name
// after the day in the genitive.
TEST(SystemVersion, DatesWrittenWithAPicture) {
    const struct {
        LCID locale;
        const char* picture;
        const char* text;
    } cases[] = {
        {LOCALE_USER_DEFAULT, "dd MMMM", "04 марта"},
        {LOCALE_SYSTEM_DEFAULT, "d MMMM yyyy", "4 марта 2026"},
        {kLocaleRussian, "dd MMMM", "04 марта"},
        {LOCALE_USER_DEFAULT, "dd.MM.yy", "04.03.26"},
        {LOCALE_USER_DEFAULT, "'день' d", "день 4"},
        {kLocaleUsEnglish, "dd MMMM", "04 March"},
        {kLocaleUsEnglish, "MMM d, yyyy", "Mar 4, 2026"},
    };
    // The date is 4 March 2026. MMMM after a day gives the genitive "марта", and quoted text is
    // copied as it stands.
    for (const auto& c : cases)
        EXPECT_EQ(GetDateFormatStr(c.locale, EncodeDate(2026, 3, 4), c.picture), c.text) << c.picture;
    // A locale outside the supported ones, or a serial far outside the calendar, gives an empty
    // string.
    EXPECT_EQ(GetDateFormatStr(0x0407, EncodeDate(2026, 3, 4), "dd MMMM"), "") << "another locale";
    EXPECT_EQ(GetDateFormatStr(LOCALE_USER_DEFAULT, 1e9, "dd MMMM"), "") << "no date";
}

TEST(NamedCursors, LoadFromTheRegistryWithTheirHotSpot) {
    TApplication::QtApp();
    static const char kXpm[] = "/* XPM */\n"
                               "static const char* c[] = {\n"
                               "\"4 4 2 1\",\n"
                               "\"x c #000000\",\n"
                               "\". c None\",\n"
                               "\"x...\",\n"
                               "\".x..\",\n"
                               "\"..x.\",\n"
                               "\"...x\"};\n";
    // Registers the 4x4 image under an upper-case name with hot spot (2,1); sizeof less one leaves
    // out the literal's terminating null.
    RegisterResourceImage("GWTEST_SPLIT", kXpm, sizeof kXpm - 1, TPoint(2, 1));
    // The lower-case name still finds it.
    HCURSOR h = LoadCursor(HInstance, "gwtest_split");
    ASSERT_NE(h, 0);
    QCursor q = QtCursorOf(h);
    EXPECT_EQ(q.shape(), Qt::BitmapCursor);
    EXPECT_EQ(q.hotSpot(), QPoint(2, 1));
    EXPECT_EQ(q.pixmap().size(), QSize(4, 4));
    EXPECT_EQ(LoadCursor(HInstance, "GWTEST_MISSING"), 0);

    // A screen cursor index can name it; a standard index keeps its shape.
    const TCursor crSplit = 5;
    // Index 5 now maps to the loaded handle, while a standard index such as crIBeam answers with
    // its own value as the handle.
    Screen->SetCursors(crSplit, h);
    EXPECT_EQ(Screen->Cursors(crSplit), h);
    EXPECT_EQ(Screen->Cursors(crIBeam), HCURSOR(crIBeam));
    EXPECT_EQ(QtCursorOf(Screen->Cursors(crIBeam)).shape(), Qt::IBeamCursor);
    EXPECT_EQ(LoadCursor(0, IDC_SIZEWE), HCURSOR(crSizeWE));
    // The index is unmapped before the handle is destroyed. A second destroy fails, and the dead
    // handle maps to the arrow shape.
    Screen->SetCursors(crSplit, 0);
    EXPECT_TRUE(DestroyCursor(h));
    EXPECT_FALSE(DestroyCursor(h));
    EXPECT_EQ(QtCursorOf(h).shape(), Qt::ArrowCursor);
}

} // namespace
