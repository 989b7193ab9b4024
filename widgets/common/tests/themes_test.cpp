// Theme services over the visual-styles table: classic look in the program, a recording table
// that reports styles active, the element/part/state numbering, theme changes, the binding count,
// the themed border of a window with a client edge.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Gwthemesrv.h"
#include "Gwtmschema.h"
#include "forms.h"
#include "screenkit.h"
#include "winapi.h"

namespace {

// One recorded call into the visual-styles table. Class is filled only for OpenThemeData, and Part
// and State only for DrawThemeBackground.
struct TCall {
    std::string Name;
    std::wstring Class;
    int Part = 0, State = 0;
};
// Shared by every test. TearDown empties it, and tests clear it just before the step they measure
// so that earlier opens are not counted.
std::vector<TCall> gCalls;
// Answers both IsThemeActive and IsAppThemed, so setting it false switches both off at once.
bool gActive = true;
// Starts with both flags allowed. Tests narrow it to find out which flag ThemesEnabled depends on.
DWORD gAppProperties = STAP_ALLOW_NONCLIENT | STAP_ALLOW_CONTROLS;
int gOpen = 0;

// Counts opens and returns the count as the handle: the first open gives 1, the second 2. Handles
// are never null and each differs from the last.
HTHEME RecOpen(HWND, const wchar_t* cls) {
    ++gOpen;
    gCalls.push_back({"OpenThemeData", cls});
    return reinterpret_cast<HTHEME>(intptr_t(gOpen));
}
HRESULT RecClose(HTHEME) {
    gCalls.push_back({"CloseThemeData", {}, 0, 0});
    return S_OK;
}
HRESULT RecBackground(HTHEME, HDC, int part, int state, const TRect*, const TRect*) {
    gCalls.push_back({"DrawThemeBackground", {}, part, state});
    return S_OK;
}
// Offsets the index by 0x010000 so a test can tell that a colour came through the theme. For
// example, index 5 gives 0x010005, which is what clWindow maps to below.
COLORREF RecSysColor(HTHEME, int index) { return COLORREF(0x010000 + index); }
BOOL RecActive() { return gActive; }
DWORD RecAppProperties() { return gAppProperties; }

// Entries are looked up by name. Any function left out of the list, such as
// GetThemeBackgroundExtent, stays unbound.
void InstallRecordingTable() {
    SetVisualStylesTable(
        {VisualStylesEntry("OpenThemeData", &RecOpen), VisualStylesEntry("CloseThemeData", &RecClose),
         VisualStylesEntry("DrawThemeBackground", &RecBackground),
         VisualStylesEntry("GetThemeSysColor", &RecSysColor), VisualStylesEntry("IsThemeActive", &RecActive),
         VisualStylesEntry("IsAppThemed", &RecActive),
         VisualStylesEntry("GetThemeAppProperties", &RecAppProperties)});
}

class Themes : public ::testing::Test {
protected:
    // Services are freed before the table is emptied, and the globals are reset, so every test
    // starts with no table and the classic look.
    void TearDown() override {
        FreeThemeServices();
        SetVisualStylesTable({});
        gCalls.clear();
        gActive = true;
        gAppProperties = STAP_ALLOW_NONCLIENT | STAP_ALLOW_CONTROLS;
    }
};

TEST_F(Themes, TheProgramDrawsTheClassicLook) {
    // There is no uxtheme library in the program, yet the services still answer. Themes are
    // reported unavailable, no theme handle is given, and a colour without a theme passes through
    // unchanged.
    EXPECT_EQ(LoadLibrary("uxtheme.dll"), nullptr);
    TThemeServices* t = ThemeServices();
    EXPECT_FALSE(t->ThemesAvailable());
    EXPECT_FALSE(t->ThemesEnabled());
    EXPECT_EQ(t->GetTheme(teButton), nullptr);
    EXPECT_EQ(t->ColorToRGB(clBtnFace), clBtnFace);
}

TEST_F(Themes, ARecordingTableIsAskedForTheElementPartAndState) {
    InstallRecordingTable();
    TThemeServices* t = ThemeServices();
    ASSERT_TRUE(t->ThemesEnabled());
    TBitmap b;
    b.SetWidth(10);
    b.SetHeight(10);
    t->DrawElement(b.Canvas(), t->GetElementDetails(tbCheckBoxCheckedNormal), Rect(0, 0, 10, 10));
    t->DrawElement(b.Canvas(), t->GetElementDetails(tbCheckBoxMixedDisabled), Rect(0, 0, 10, 10));
    // Both draws use the one button theme, so there is one OpenThemeData followed by two
    // DrawThemeBackground calls.
    ASSERT_EQ(gCalls.size(), 3u);
    EXPECT_EQ(gCalls[0].Name, "OpenThemeData");
    EXPECT_EQ(gCalls[0].Class, L"button");
    EXPECT_EQ(gCalls[1].Part, BP_CHECKBOX);
    EXPECT_EQ(gCalls[1].State, CBS_CHECKEDNORMAL);
    // The mixed-disabled check box is state 12 of part 3, matching the numbering table at the end
    // of this file.
    EXPECT_EQ(gCalls[2].State, 12);
    // A system colour goes through the element's theme; a plain one and one without details stay.
    TThemedElementDetails edit = t->GetElementDetails(teEditTextNormal);
    EXPECT_EQ(t->ColorToRGB(clWindow, &edit), TColor(0x010000 + 5));
    EXPECT_EQ(t->ColorToRGB(clRed, &edit), clRed);
    EXPECT_EQ(t->ColorToRGB(clWindow), clWindow);
}

TEST_F(Themes, ThemesNeedTheActiveThemeAndControlsAllowed) {
    InstallRecordingTable();
    // With only the non-client flag, controls are not themed, but UseThemes still holds because
    // the theme itself is active.
    gAppProperties = STAP_ALLOW_NONCLIENT;
    EXPECT_FALSE(ThemeServices()->ThemesEnabled());
    EXPECT_TRUE(ThemeServices()->UseThemes());
    // Drops the services, so the next ThemeServices() call builds a fresh object for the second
    // set of flags.
    FreeThemeServices();
    gAppProperties = STAP_ALLOW_CONTROLS;
    gActive = false;
    EXPECT_FALSE(ThemeServices()->ThemesEnabled());
    // An inactive theme turns themes off, but the table is installed, so they remain available.
    EXPECT_TRUE(ThemeServices()->ThemesAvailable());
}

TEST_F(Themes, AThemeChangeClosesTheDataAndTellsAfterwards) {
    TApplication::QtApp();
    InstallRecordingTable();
    TForm form(nullptr);
    // Services bound to the form's handle receive the WM_THEMECHANGED sent to that form.
    TThemeServices t(form.Handle());
    bool enabledWhenTold = true;
    // Captures ThemesEnabled at the moment of notification. The test then shows the new state is
    // already in place before OnThemeChange runs.
    t.OnThemeChange = [&](TObject*) { enabledWhenTold = t.ThemesEnabled(); };
    // Opens one theme so the change has data to close.
    t.GetTheme(teEdit);
    gCalls.clear();
    gActive = false;
    form.Perform(WM_THEMECHANGED);
    // Exactly one close, for the single theme opened above.
    ASSERT_EQ(gCalls.size(), 1u);
    EXPECT_EQ(gCalls[0].Name, "CloseThemeData");
    EXPECT_FALSE(enabledWhenTold);
    EXPECT_EQ(t.GetTheme(teEdit), nullptr);
}

TEST_F(Themes, TheBindingCountsItsLoads) {
    InstallRecordingTable();
    // Each InitThemeLibrary adds a load. After two loads and one free the binding is still there;
    // the second free unloads it and clears every bound function, including the global
    // OpenThemeData.
    EXPECT_TRUE(InitThemeLibrary());
    EXPECT_TRUE(InitThemeLibrary());
    FreeThemeLibrary();
    EXPECT_NE(ThemeLibrary(), nullptr);
    EXPECT_NE(ThemeFunction(0), nullptr); // OpenThemeData
    EXPECT_EQ(ThemeFunction(5), nullptr); // GetThemeBackgroundExtent: not in the table
    FreeThemeLibrary();
    EXPECT_EQ(ThemeLibrary(), nullptr);
    EXPECT_EQ(ThemeFunction(0), nullptr);
    EXPECT_EQ(OpenThemeData, nullptr);
}

// Every themed background also fills its rectangle in yellow.
HRESULT YellowBackground(HTHEME t, HDC dc, int part, int state, const TRect* r, const TRect* clip) {
    // Records first, so the test's list of draws still sees this call.
    RecBackground(t, dc, part, state, r, clip);
    dc->Brush()->SetColor(clYellow);
    dc->FillRect(*r);
    return S_OK;
}

// A control whose frame is red all over, then takes the themed border.
class TBordered : public TCustomControl {
public:
    using TCustomControl::TCustomControl;
    // OR'ed into the create params. They are set before SetParent and Show so they are in place
    // whenever CreateParams runs.
    DWORD Style = 0, ExStyle = 0;
    bool EraseCorner = false;

protected:
    void CreateParams(TCreateParams& p) override {
        TCustomControl::CreateParams(p);
        p.Style |= Style;
        p.ExStyle |= ExStyle;
    }
    // Fills the whole window red first, so any pixel PaintBorder leaves alone stays red; the
    // kept-corner case reads this red.
    void WMNCPaint(TWMNCPaint&) override {
        HDC dc = GetWindowDC(Handle());
        dc->Brush()->SetColor(clRed);
        dc->FillRect(TRect(0, 0, Width(), Height()));
        ReleaseDC(Handle(), dc);
        ThemeServices()->PaintBorder(this, EraseCorner);
    }
};

// One border case. Style and ExStyle go to the control, and Themed and Corner are the expected
// outcomes.
struct TBorderCase {
    const char* Name;
    DWORD Style, ExStyle;
    bool EraseCorner;
    bool Themed;   // the edit's normal text part drawn over the window
    TColor Corner; // between the scroll bars, 3 pixels in from the bottom-right (clNone: none)
};
void PrintTo(const TBorderCase& c, std::ostream* os) { *os << c.Name; }

class PaintBorder : public Themes, public ::testing::WithParamInterface<TBorderCase> {};

// Only a window with a client edge gets a border: the themed edit over its whole window, clipped
// to the 2 outer pixels; the square where both scroll bars meet is erased in the button face.
TEST_P(PaintBorder, TwoThemedPixelsRoundAWindowWithAClientEdge) {
    const TBorderCase& c = GetParam();
    TApplication::QtApp();
    // This table has no GetThemeSysColor, and draws fill yellow so the screenshot shows where the
    // theme painted.
    SetVisualStylesTable(
        {VisualStylesEntry("OpenThemeData", &RecOpen), VisualStylesEntry("CloseThemeData", &RecClose),
         VisualStylesEntry("DrawThemeBackground", &YellowBackground),
         VisualStylesEntry("IsThemeActive", &RecActive), VisualStylesEntry("IsAppThemed", &RecActive),
         VisualStylesEntry("GetThemeAppProperties", &RecAppProperties)});
    TForm form(nullptr);
    form.SetBounds(0, 0, 300, 200);
    auto* b = new TBordered(&form);
    b->Style = c.Style;
    b->ExStyle = c.ExStyle;
    b->EraseCorner = c.EraseCorner;
    b->SetParent(&form);
    // The control is 100 by 80. Pixel (96, 76) is 3 in from its right and bottom edges, and x = 1
    // and x = 2 sit on either side of the 2-pixel border.
    b->SetBounds(10, 10, 100, 80);
    form.Show();
    // Drops the draws made while the form was shown, so only the screenshot's painting is checked.
    gCalls.clear();
    TBitmap shot;
    screenkit::Window(b, shot);
    std::vector<TCall> drawn;
    for (const TCall& call : gCalls)
        if (call.Name == "DrawThemeBackground")
            drawn.push_back(call);
    const TColor edge = shot.Canvas()->GetPixel(1, 40), inside = shot.Canvas()->GetPixel(2, 40);
    const TColor corner = shot.Canvas()->GetPixel(96, 76);
    if (!c.Themed) {
        EXPECT_TRUE(drawn.empty());
    } else {
        ASSERT_FALSE(drawn.empty());
        // The last draw is the one PaintBorder makes, so earlier draws do not affect this check.
        EXPECT_EQ(drawn.back().Part, EP_EDITTEXT);
        EXPECT_EQ(drawn.back().State, ETS_NORMAL);
        EXPECT_EQ(ColorToRGB(edge), ColorToRGB(clYellow));
        EXPECT_NE(ColorToRGB(inside), ColorToRGB(clYellow)) << "the inside is clipped away";
    }
    if (c.Corner != clNone) {
        EXPECT_EQ(ColorToRGB(corner), ColorToRGB(c.Corner));
    }
}

// Four cases: a client edge alone; both scroll bars with the corner erased; both with it kept; and
// both scroll bars with no client edge, which gets no border.
INSTANTIATE_TEST_SUITE_P(
    Themes, PaintBorder,
    ::testing::Values(
        TBorderCase{"ClientEdge", 0, WS_EX_CLIENTEDGE, true, true, clNone},
        TBorderCase{"BothBarsCornerErased", WS_VSCROLL | WS_HSCROLL, WS_EX_CLIENTEDGE, true, true, clBtnFace},
        TBorderCase{"BothBarsCornerKept", WS_VSCROLL | WS_HSCROLL, WS_EX_CLIENTEDGE, false, true, clRed},
        TBorderCase{"NoClientEdge", WS_VSCROLL | WS_HSCROLL, 0, true, false, clNone}),
    [](const ::testing::TestParamInfo<TBorderCase>& i) { return std::string(i.param.Name); });

// Got holds the details computed at instantiation; Element, Part and State are what they must
// equal.
struct TNumbering {
    const char* Name;
    TThemedElementDetails Got;
    TThemedElement Element;
    int Part, State;
};

void PrintTo(const TNumbering& n, std::ostream* os) { *os << n.Name; }

class ElementNumbering : public ::testing::TestWithParam<TNumbering> {};

// Consecutive constants of one element run through the states of a part and then move to the next
// part. For example, tbButtonDontCare is part 0, state 1, tbButtonRoot is part 0, state 2, and
// tbPushButtonNormal is part 1, state 1.
TEST_P(ElementNumbering, RunsArePartsAndPlacesAreStates) {
    const TNumbering& n = GetParam();
    EXPECT_EQ(n.Got.Element, n.Element);
    EXPECT_EQ(n.Got.Part, n.Part);
    EXPECT_EQ(n.Got.State, n.State);
}

// Stringises the constant so it becomes the case's printed name, and computes its details
// statically without any services.
#define NUM(x, e, p, s)                                                                                      \
    TNumbering { #x, TThemeServices::GetElementDetails(x), e, p, s }
INSTANTIATE_TEST_SUITE_P(
    Themes, ElementNumbering,
    ::testing::Values(NUM(tbButtonDontCare, teButton, 0, 1), NUM(tbButtonRoot, teButton, 0, 2),
                      NUM(tbPushButtonNormal, teButton, 1, 1), NUM(tbPushButtonDefaulted, teButton, 1, 5),
                      NUM(tbRadioButtonUncheckedNormal, teButton, 2, 1),
                      NUM(tbCheckBoxUncheckedNormal, teButton, 3, 1),
                      NUM(tbCheckBoxMixedDisabled, teButton, 3, 12), NUM(tbGroupBoxDisabled, teButton, 4, 2),
                      NUM(tbUserButton, teButton, 5, 1), NUM(teEditTextNormal, teEdit, 1, 1),
                      NUM(teEditTextDisabled, teEdit, 1, 4), NUM(teEditCaret, teEdit, 2, 1),
                      NUM(tcDropDownButtonPressed, teComboBox, 1, 3), NUM(thHeaderItemHot, teHeader, 1, 2),
                      NUM(tsUpHorzDisabled, teSpin, 3, 4), NUM(ttbButtonChecked, teToolBar, 1, 5),
                      NUM(tpChunkVert, teProgress, 4, 1), NUM(tsGripperVertHot, teScrollBar, 9, 2),
                      NUM(ttTopTabItemSelected, teTab, 5, 3), NUM(twVertThumbDisabled, teWindow, 28, 4)),
    [](const ::testing::TestParamInfo<TNumbering>& i) { return std::string(i.param.Name); });

} // namespace
