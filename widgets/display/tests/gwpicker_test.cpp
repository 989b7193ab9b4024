// The colour picker: automatic size, colour lookup, selection by the mouse through the message
// path, the grid where it is drawn, the selected and hot looks under visual styles.
#include <gtest/gtest.h>

#include "Gwborder.h"
#include "forms.h"
#include "gw_styles.h"
#include "gw_support.h"
#include "dialogs.h"
#include "inputkit.h"
#include "messages.h"

namespace {

// A picker on a 400 x 400 form that counts its OnChange and OnClick calls.
struct TPickerFixture {
    TForm Form{nullptr};
    TGwColorPicker Picker{&Form};
    int Changes = 0, Clicks = 0;
    TPickerFixture() {
        Form.SetBounds(0, 0, 400, 400);
        Picker.SetParent(&Form);
        Picker.OnChange = [this](TObject*) { ++Changes; };
        Picker.OnClick = [this](TObject*) { ++Clicks; };
    }
    // Clicks at control coordinates, the same space GetCellRect and ClientRect are given in.
    void Press(int X, int Y) { inputkit::Click(&Picker, X, Y); }
};

TEST(GwColorPicker, AutomaticSizeIsTheGridPlusTheFrame) {
    TPickerFixture f;
    // The frame inset, read from the client rectangle's left edge.
    const int inset = f.Picker.ClientRect().Left;
    EXPECT_EQ(inset, 4);
    EXPECT_EQ(f.Picker.Width(), 144 + 2 * inset);
    EXPECT_EQ(f.Picker.Height(), 90 + 2 * inset);
    f.Picker.SetShowSystemColors(true);
    f.Picker.SetShowCustomColor(true);
    // Showing the system colours and the custom colour row makes the picker 80 pixels plus one
    // Margin taller.
    EXPECT_EQ(f.Picker.Height(), 90 + 2 * inset + 80 + f.Picker.Margin());
}

// One lookup case: a name, the colour to select, whether system colours are shown, and the index
// the selection must land on.
struct TLookupCase {
    const char* Name;
    TColor Value;
    bool System;
    int Index;
};
void PrintTo(const TLookupCase& c, std::ostream* os) { *os << c.Name; }
class GwColorPickerLookup : public ::testing::TestWithParam<TLookupCase> {};

TEST_P(GwColorPickerLookup, SelectedColorFindsItsCell) {
    TPickerFixture f;
    // System colours are shown first because where a colour is found depends on them.
    f.Picker.SetShowSystemColors(GetParam().System);
    f.Picker.SetSelectedColor(GetParam().Value);
    EXPECT_EQ(f.Picker.SelColorIndex(), GetParam().Index);
}

// clNone goes to the no-colour button, 0x0000FF to cell 16, clBtnFace to cell 55 when system
// colours show, clWindow to cell 39 by its RGB when they do not, and an unlisted colour to the
// custom swatch.
INSTANTIATE_TEST_SUITE_P(Cases, GwColorPickerLookup,
                         ::testing::Values(TLookupCase{"NoneIsTheNoColorButton", clNone, false, cpiNoColor},
                                           TLookupCase{"BasicRed", 0x0000FF, false, 16},
                                           TLookupCase{"SystemEntryWithSystemColors", clBtnFace, true, 55},
                                           TLookupCase{"SystemColourByItsRgbWithout", clWindow, false, 39},
                                           TLookupCase{"UnknownBecomesCustom", 0x123456, false,
                                                       cpiCustomSwatch}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(GwColorPicker, UnknownColourBecomesTheCustomColourAndReselectingFiresAgain) {
    TPickerFixture f;
    f.Picker.SetSelectedColor(0x123456);
    EXPECT_EQ(f.Picker.CustomColor(), 0x123456);
    EXPECT_EQ(f.Picker.SelectedColor(), 0x123456);
    f.Picker.SetShowCustomColor(true);
    const TRect cr = f.Picker.ClientRect();
    f.Changes = f.Clicks = 0;
    // The bottom-right corner of the client area is the custom swatch; pressing it twice fires
    // OnChange both times though the colour is the same.
    f.Press(cr.Right - 3, cr.Bottom - 3);
    f.Press(cr.Right - 3, cr.Bottom - 3);
    EXPECT_EQ(f.Changes, 2);
    // Each press: the swatch's own click, then the platform's click on release.
    EXPECT_EQ(f.Clicks, 4);
    // Cell 3 pressed twice adds one change (2 to 3) and two clicks (4 to 6): a cell gives one
    // click per press and reselecting it is no change.
    const TRect cell = f.Picker.GetCellRect(3);
    f.Press(cell.Left + 2, cell.Top + 2);
    f.Press(cell.Left + 2, cell.Top + 2);
    EXPECT_EQ(f.Changes, 3);
    EXPECT_EQ(f.Clicks, 6);
}

TEST(GwColorPicker, ClicksHitTheCellDrawnUnderThePointer) {
    // The grid is drawn inside the frame; a hit test from the control's corner would take the
    // cell four pixels to the right.
    TPickerFixture f;
    const TRect cell0 = f.Picker.GetCellRect(0);
    // Cell 0 begins at the inset, 4 pixels in, not at the control's edge.
    EXPECT_EQ(cell0.Left, 4);
    // Two pixels from the cell's right edge: a hit test without the inset would already be in the
    // next cell.
    f.Press(cell0.Right - 2, cell0.Top + 2);
    EXPECT_EQ(f.Picker.SelectedColor(), TColor(0x000000));
    EXPECT_EQ(f.Picker.SelColorIndex(), 0);
    const TRect cell9 = f.Picker.GetCellRect(9);
    f.Press(cell9.Left + 1, cell9.Bottom - 2);
    EXPECT_EQ(f.Picker.SelColorIndex(), 9);
    // Both presses changed the selection, so each counted as one change.
    EXPECT_EQ(f.Changes, 2);
}

TEST(GwColorPicker, SeparatorSelectsNothingOnPressButDraggingOverItClears) {
    TPickerFixture f;
    f.Picker.SetShowSystemColors(true);
    f.Picker.SetSelectedColor(0x0000FF);
    const TRect below = f.Picker.GetCellRect(39);
    // Three pixels below cell 39, with system colours shown, is the gap between the two groups of
    // cells.
    f.Press(below.Left + 2, below.Bottom + 3);
    EXPECT_EQ(f.Picker.SelColorIndex(), 16);
    // Moving with the left button held over the same gap clears the selection to clNone.
    inputkit::MouseMove(&f.Picker, below.Left + 2, below.Bottom + 3, inputkit::Left);
    EXPECT_EQ(f.Picker.SelectedColor(), clNone);
}

TEST(GwColorPicker, PaintsSwatchesAndTheSelection) {
    TPickerFixture f;
    f.Picker.SetSelectedColor(0x0000FF);
    TPaper p(f.Picker.Width(), f.Picker.Height());
    f.Picker.Perform(WM_PAINT, WPARAM(p.Canvas()));
    const TRect red = f.Picker.GetCellRect(16), blue = f.Picker.GetCellRect(13);
    // The centres of cell 16 and cell 13 show their own colours.
    EXPECT_EQ(TPaper::Hex(p.At((red.Left + red.Right) / 2, (red.Top + red.Bottom) / 2)),
              TPaper::Hex(0x0000FF));
    EXPECT_EQ(TPaper::Hex(p.At((blue.Left + blue.Right) / 2, (blue.Top + blue.Bottom) / 2)),
              TPaper::Hex(0xFF0000));
    // Five pixels down the left edge of the selected cell is clHighlight, of an unselected cell
    // clWindow, so the selection is drawn around the cell.
    EXPECT_EQ(TPaper::Hex(p.At(red.Left, red.Top + 5)), TPaper::Hex(clHighlight));
    EXPECT_EQ(TPaper::Hex(p.At(blue.Left, blue.Top + 5)), TPaper::Hex(clWindow));
}

// ---- under visual styles ----

// Where a case puts the pointer or the selection, and the look it expects there.
enum class TPickerPlace { Cell16, Cell9, NoColorButton, DefaultButton, CustomButton };
// One themed case: its name, the place under test, whether it is selected or only under the
// pointer, and the toolbar look expected there.
struct TPickerLookCase {
    const char* Name;
    TPickerPlace Place;
    bool Selected; // else the pointer is over it
    TThemedToolBar Look;
};
void PrintTo(const TPickerLookCase& c, std::ostream* os) { *os << c.Name; }
class GwColorPickerThemed : public ::testing::TestWithParam<TPickerLookCase> {};

// The selected place shows the latched toolbar button, the place under the pointer the hot one:
// over the cell, or over the box of a button row (its swatch left out); no classic box.
TEST_P(GwColorPickerThemed, SelectedAndHotPlacesShowTheToolbarButtonLooks) {
    // The recording styles are set up before the picker, and only the button row under test is
    // made visible.
    const TPickerLookCase& c = GetParam();
    gwstyles::TRecordingStyles styles;
    TPickerFixture f;
    f.Picker.SetShowDefaultColor(c.Place == TPickerPlace::DefaultButton);
    f.Picker.SetShowCustomColor(c.Place == TPickerPlace::CustomButton);
    f.Picker.SetShowNoColor(c.Place == TPickerPlace::NoColorButton);
    // Nothing shown selected: the custom colour, or no colour where the custom row shows.
    f.Picker.SetSelectedColor(c.Place == TPickerPlace::CustomButton ? clNone : TColor(0x123456));
    // The expected box: a cell, the full-width top band for the no-colour button, the top band
    // less Margin on the right for the default button, or the bottom band less Margin for the
    // custom button.
    const TRect cr = f.Picker.ClientRect();
    const int m = f.Picker.Margin();
    TRect box;
    switch (c.Place) {
    case TPickerPlace::Cell16: box = f.Picker.GetCellRect(16); break;
    case TPickerPlace::Cell9: box = f.Picker.GetCellRect(9); break;
    case TPickerPlace::NoColorButton: box = TRect(cr.Left, cr.Top, cr.Right, cr.Top + m); break;
    case TPickerPlace::DefaultButton: box = TRect(cr.Left, cr.Top, cr.Right - m, cr.Top + m); break;
    case TPickerPlace::CustomButton: box = TRect(cr.Left, cr.Bottom - m, cr.Right - m, cr.Bottom); break;
    }
    // Selection comes from a press, the hot look from a move with no button held.
    if (c.Selected)
        f.Press(box.Left + 2, box.Top + 2);
    else
        inputkit::MouseMove(&f.Picker, box.Left + 2, box.Top + 2);
    // Clears what was recorded while setting up, so only this paint's calls are checked.
    gwstyles::Calls().clear();
    TPaper p(f.Picker.Width(), f.Picker.Height());
    f.Picker.Perform(WM_PAINT, WPARAM(p.Canvas()));
    // Part and state the theme services give for the expected look.
    const TThemedElementDetails d = TThemeServices::GetElementDetails(c.Look);
    std::string drawn;
    // Writes each DrawThemeBackground call as class, part/state and rectangle, one after another;
    // the string must then hold exactly one toolbar call and nothing else.
    for (const gwstyles::TCall& call : styles.Of("DrawThemeBackground"))
        drawn += std::string(call.Class.begin(), call.Class.end()) + " " + IntToStr(call.Part) + "/" +
                 IntToStr(call.State) + " (" + IntToStr(call.Rect.Left) + "," + IntToStr(call.Rect.Top) +
                 "," + IntToStr(call.Rect.Right) + "," + IntToStr(call.Rect.Bottom) + ")";
    EXPECT_EQ(drawn, "toolbar " + IntToStr(d.Part) + "/" + IntToStr(d.State) + " (" + IntToStr(box.Left) +
                         "," + IntToStr(box.Top) + "," + IntToStr(box.Right) + "," + IntToStr(box.Bottom) +
                         ")");
    // Inside the element's box only the fill shows: a window-coloured one under a selection or a cell,
    // the button colour under a hot button.
    const bool button = c.Place != TPickerPlace::Cell16 && c.Place != TPickerPlace::Cell9;
    const std::string fill = TPaper::Hex(c.Selected || !button ? clWindow : clBtnFace);
    // Probes just inside the box at two opposite corners.
    EXPECT_EQ(TPaper::Hex(p.At(box.Left, box.Top + 1)), fill);
    EXPECT_EQ(TPaper::Hex(p.At(box.Right - 1, box.Bottom - 2)), fill);
}

// Six cases: selected and hot cells, both looks of the no-colour button, a selected default button
// and a hot custom button.
INSTANTIATE_TEST_SUITE_P(
    Cases, GwColorPickerThemed,
    ::testing::Values(
        TPickerLookCase{"SelectedCell", TPickerPlace::Cell16, true, ttbButtonChecked},
        TPickerLookCase{"HotCell", TPickerPlace::Cell9, false, ttbButtonHot},
        TPickerLookCase{"SelectedNoColorButton", TPickerPlace::NoColorButton, true, ttbButtonChecked},
        TPickerLookCase{"HotNoColorButton", TPickerPlace::NoColorButton, false, ttbButtonHot},
        TPickerLookCase{"SelectedDefaultButton", TPickerPlace::DefaultButton, true, ttbButtonChecked},
        TPickerLookCase{"HotCustomButton", TPickerPlace::CustomButton, false, ttbButtonHot}),
    [](const auto& info) { return std::string(info.param.Name); });

} // namespace

namespace {

// Answers the colour dialog with a fixed colour and puts one custom colour in slot A.
class TColorAnswer : public TDialogService {
public:
    // The other dialogs answer with nothing, as no test here opens them.
    int MessageBox(const std::string&, const std::string&, UINT) override { return 0; }
    int MessageDlg(const std::string&, TMsgDlgType, TMsgDlgButtons) override { return 0; }
    bool FileDialog(TFileDialogRequest&, std::vector<std::string>&) override { return false; }
    // Records the colour the picker offers, answers with 0x123456 and custom colour 0x00ABCDEF in
    // slot 0, and accepts or cancels according to Accept.
    bool ColorDialog(TColorDialogRequest& Request) override {
        Asked = Request.Color;
        Request.Color = 0x123456;
        Request.CustomColors[0] = 0x00ABCDEF;
        return Accept;
    }
    bool Accept = true;
    TColor Asked = clNone;
};

TEST(GwColorPickerDialog, CustomCaptionOpensTheDialogAndKeepsItsColours) {
    TColorAnswer answer;
    // The test's service replaces the current one and is put back at the end.
    TDialogService* old = SetDialogService(&answer);
    TPickerFixture f;
    // The custom colours are created with the form as owner and handed to the picker.
    auto* custom = new TGwCustomColors(&f.Form);
    f.Picker.SetCustomColors(custom);
    f.Picker.SetShowCustomColor(true);
    f.Picker.SetSelectedColor(0x0000FF);
    const TRect cr = f.Picker.ClientRect();
    answer.Accept = false;
    // The bottom-left of the client area is the custom colour's caption, which opens the dialog.
    f.Press(cr.Left + 3, cr.Bottom - 3);
    EXPECT_EQ(f.Picker.SelectedColor(), TColor(0x0000FF)) << "a cancelled dialog changes nothing";
    answer.Accept = true;
    f.Press(cr.Left + 3, cr.Bottom - 3);
    // The dialog starts from the current selection.
    EXPECT_EQ(answer.Asked, TColor(0x0000FF));
    EXPECT_EQ(f.Picker.SelColorIndex(), cpiCustomSwatch);
    EXPECT_EQ(f.Picker.SelectedColor(), TColor(0x123456));
    // Slot 0 is stored as "ColorA" with the colour in hex: 0x00ABCDEF gives "ColorA=ABCDEF".
    EXPECT_EQ(custom->Colors()->Strings(0), "ColorA=ABCDEF");
    SetDialogService(old);
}

} // namespace
