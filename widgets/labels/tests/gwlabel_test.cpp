// The Gw label: angles, rotation switching, sizes by border and angle, 3-D layers and turned text
// in pixels.
#include <gtest/gtest.h>

#include "Gwlabel.h"
#include "Gwsettings.h"
#include "forms.h"
#include "gw_support.h"

namespace {

struct TApp {
    TApp() { TApplication::QtApp(); }
};

struct TFixture {
    // Declared before Form so that it is constructed first: C++ builds members in declaration
    // order, so TApplication::QtApp() has already run when the form is created.
    TApp App;
    TForm Form{nullptr};
    TGwLabel* Label;
    TFixture() {
        Form.SetBounds(0, 0, 300, 300);
        // The label is not deleted here; it is created with the form as its owner. The Arial 12
        // font gives every test the same text metrics.
        Label = new TGwLabel(&Form);
        Label->SetParent(&Form);
        Label->Font()->SetName("Arial");
        Label->Font()->SetSize(12);
    }
};

// Each pair is an input and its normalised angle. For example, -450 leaves -90 after whole turns,
// and adding 360 gives 270. Likewise 450 gives 90 and 360 gives 0.
TEST(GwLabel, AnglesNormaliseIntoOneTurn) {
    TFixture f;
    for (auto [in, out] : std::initializer_list<std::pair<int, int>>{
             {-90, 270}, {450, 90}, {-450, 270}, {-720, 0}, {359, 359}, {360, 0}, {-1, 359}}) {
        f.Label->SetAngle(in);
        EXPECT_EQ(f.Label->Angle(), out) << in;
    }
}

// Setting an angle on an unrotated label switches it to roFlat. Going from roCurve back to roFlat
// drops the curve's angle to 0 and its centre point to cpCenter.
TEST(GwLabel, AnAngleTurnsTheTextAndFlatRotationResetsIt) {
    TFixture f;
    f.Label->SetAngle(45);
    EXPECT_EQ(f.Label->Rotation(), roFlat);
    f.Label->SetRotation(roCurve);
    f.Label->SetAngle(30);
    f.Label->SetCenterPoint(cpUpperLeft);
    f.Label->SetRotation(roFlat);
    EXPECT_EQ(f.Label->Angle(), 0);
    EXPECT_EQ(f.Label->CenterPoint(), cpCenter);
}

struct SizeCase {
    int Angle;
    TFrameStyleEx Outer;
    TTextStyle Style;
    TRect Expected; // AdjustForBorders of a 40 x 10 text box
};

void PrintTo(const SizeCase& c, std::ostream* os) {
    *os << c.Angle << " degrees, outer " << int(c.Outer) << ", style " << int(c.Style);
}

class LabelSizes : public ::testing::TestWithParam<SizeCase> {};

// AutoSize is switched off so that the setters' AdjustBounds calls leave the label's bounds alone.
// BorderWidth 1 is common to every case, so only the outer style, the text style and the angle
// vary.
TEST_P(LabelSizes, BordersShadowAndAngle) {
    const SizeCase& c = GetParam();
    TFixture f;
    f.Label->SetAutoSize(false);
    f.Label->SetBorderOuter(c.Outer);
    f.Label->SetBorderWidth(1);
    f.Label->SetTextStyle(c.Style);
    if (c.Angle)
        f.Label->SetAngle(c.Angle);
    TRect r(0, 0, 40, 10);
    f.Label->AdjustForBorders(r);
    EXPECT_EQ(r, c.Expected);
}

// Border width 1 turns the 40 x 10 box into 42 x 12. fsLowered adds 4 more each way. The turned
// cases match the bounding box of 42 x 12: at 30 degrees, 42·cos30 + 12·sin30 ≈ 42.4 and 42·sin30
// + 12·cos30 ≈ 31.4, giving 42 x 31. At 45 and 135 degrees, (42 + 12)·0.707 ≈ 38.2 gives 38 x 38.
INSTANTIATE_TEST_SUITE_P(Gw, LabelSizes,
                         ::testing::Values(SizeCase{0, fsNone, tsNormal, TRect(0, 0, 42, 12)},
                                           SizeCase{0, fsLowered, tsNormal, TRect(0, 0, 46, 16)},
                                           SizeCase{0, fsFlatBold, tsNormal,
                                                    TRect(0, 0, 42, 12)}, // counts nothing when sizing
                                           SizeCase{0, fsFlat, tsShadow, TRect(0, 0, 46, 16)},
                                           SizeCase{90, fsNone, tsNormal, TRect(0, 0, 12, 42)},
                                           SizeCase{270, fsFlat, tsShadow,
                                                    TRect(0, 0, 15, 45)}, // shadow depth div 2 before turning
                                           SizeCase{180, fsNone, tsNormal, TRect(0, 0, 42, 12)},
                                           SizeCase{45, fsNone, tsNormal, TRect(0, 0, 38, 38)},
                                           SizeCase{30, fsNone, tsNormal, TRect(0, 0, 42, 31)},
                                           SizeCase{135, fsNone, tsNormal, TRect(0, 0, 38, 38)}));

// AutoSize is left at its default here. Turning by 90 degrees must swap the label's width and
// height exactly.
TEST(GwLabel, AutoSizeTakesTheTurnedSize) {
    TFixture f;
    f.Label->SetCaption("Turned");
    int w = f.Label->Width(), h = f.Label->Height();
    ASSERT_GT(w, h);
    f.Label->SetAngle(90);
    EXPECT_EQ(f.Label->Width(), h);
    EXPECT_EQ(f.Label->Height(), w);
}

// Columns and rows of the paper that hold any dark pixel.
TRect InkBox(TPaper& p, int W, int H) {
    // The box starts inverted so that Right stays -1 when no pixel is dark. Callers test that
    // sentinel for "nothing drawn".
    TRect box(W, H, -1, -1);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            if (std::uint32_t c = ColorToRGB(p.At(x, y));
                (c & 0xFF) < 0x60 && ((c >> 8) & 0xFF) < 0x60 && ((c >> 16) & 0xFF) < 0x60) {
                box.Left = std::min(box.Left, x);
                box.Top = std::min(box.Top, y);
                box.Right = std::max(box.Right, x + 1);
                box.Bottom = std::max(box.Bottom, y + 1);
            }
    return box;
}

// The paper's canvas travels as WParam of a WM_PAINT sent through Perform, for the label to paint
// on.
void PaintTo(TGwLabel* Label, TPaper& P) {
    TMessage m{WM_PAINT, WPARAM(P.Canvas()), 0};
    Label->Perform(m.Msg, m.WParam, m.LParam);
}

TEST(GwLabel, TextTurnedNinetyDegreesRunsUpwards) {
    TFixture f;
    f.Label->Font()->SetColor(clBlack);
    f.Label->SetCaption("WWWWWWWW");
    // The width is taken before turning, so the check below compares the turned ink with the
    // unturned text length.
    int w = f.Label->Width();
    f.Label->SetAngle(90);
    TPaper p(f.Label->Width(), f.Label->Height());
    PaintTo(f.Label, p);
    TRect ink = InkBox(p, f.Label->Width(), f.Label->Height());
    ASSERT_GE(ink.Right, 0) << "nothing drawn in " << f.Label->Width() << "x" << f.Label->Height();
    // Ink more than three times taller than wide shows the text runs vertically rather than
    // across.
    EXPECT_GT(ink.Height(), ink.Width() * 3);
    EXPECT_GT(ink.Height(), w / 2);
}

// Black font, raised style and red colour are all set. Disabled painting must still leave no dark
// face and draw both button shadow and button highlight pixels.
TEST(GwLabel, DisabledTextIsEmbossedWhateverTheStyle) {
    TFixture f;
    f.Label->Font()->SetColor(clBlack);
    f.Label->SetCaption("WWW");
    f.Label->SetTextStyle(tsRaised);
    f.Label->SetColor(clRed);
    f.Label->SetEnabled(false);
    TPaper p(f.Label->Width(), f.Label->Height());
    PaintTo(f.Label, p);
    EXPECT_EQ(InkBox(p, f.Label->Width(), f.Label->Height()).Right, -1); // no black face
    bool shadow = false, light = false;
    for (int y = 0; y < f.Label->Height(); ++y)
        for (int x = 0; x < f.Label->Width(); ++x) {
            shadow |= ColorToRGB(p.At(x, y)) == ColorToRGB(clBtnShadow);
            light |= ColorToRGB(p.At(x, y)) == ColorToRGB(clBtnHighlight);
        }
    EXPECT_TRUE(shadow);
    EXPECT_TRUE(light);
}

TEST(GwLabel, LightRaisedTextLeavesOutTheShadowLayer) {
    TFixture f;
    f.Label->Font()->SetColor(clBlack);
    f.Label->SetShadowColor(clBlue);
    f.Label->SetHighlightColor(clLime);
    f.Label->SetCaption("WWW");
    f.Label->SetTextStyle(tsRaised);
    // Each call paints afresh onto new paper and counts pixels exactly matching the colour.
    auto count = [&](TColor c) {
        TPaper p(f.Label->Width(), f.Label->Height());
        PaintTo(f.Label, p);
        int n = 0;
        for (int y = 0; y < f.Label->Height(); ++y)
            for (int x = 0; x < f.Label->Width(); ++x)
                n += ColorToRGB(p.At(x, y)) == ColorToRGB(c);
        return n;
    };
    EXPECT_GT(count(clBlue), 0);
    f.Label->SetLightTextStyle(true);
    // Blue is the shadow colour and lime the highlight. With LightTextStyle only the blue layer
    // disappears.
    EXPECT_EQ(count(clBlue), 0);
    EXPECT_GT(count(clLime), 0);
}

// A frame controller's settings become the label's outer border, its sides and flat colour, its
// colour and the bevel colours that follow it; only what the notifications let through, and only
// while the controller draws frames. A controller freed is forgotten.
TEST(GwLabel, AFrameControllerSetsTheBorders) {
    const struct {
        const char* Name;
        bool FrameVisible;
        TGwFrameControllerNotifications Notifications;
        TFrameStyleEx Outer;
        TSides Sides;
        TColor FlatColor, Color;
    } cases[] = {
        {"all settings", true, AllFrameNotifications(), fsFlat, TSides{sdLeft, sdTop}, clRed, clYellow},
        {"style and sides only", true, TGwFrameControllerNotifications{fcpFrameStyle, fcpFrameSides}, fsFlat,
         TSides{sdLeft, sdTop}, clBtnShadow, clBtnFace},
        {"frames not drawn", false, AllFrameNotifications(), fsNone, AllSides, clBtnShadow, clBtnFace}};
    // A new fixture per case keeps the label's earlier settings from leaking between cases.
    for (const auto& c : cases) {
        TFixture f;
        // Notifications are set before the controller is attached, since the asserts below follow
        // the attach directly.
        f.Label->FrameControllerNotifications = c.Notifications;
        auto* fc = new TGwFrameController(&f.Form);
        fc->SetFrameStyle(fsFlat);
        fc->SetFrameSides(TSides{sdLeft, sdTop});
        fc->SetFrameColor(clRed);
        fc->SetColor(clYellow);
        fc->SetFrameVisible(c.FrameVisible);
        f.Label->SetFrameController(fc);
        EXPECT_EQ(f.Label->BorderOuter(), c.Outer) << c.Name;
        EXPECT_EQ(f.Label->BorderSides(), c.Sides) << c.Name;
        EXPECT_EQ(f.Label->FlatColor(), c.FlatColor) << c.Name;
        EXPECT_EQ(f.Label->Color(), c.Color) << c.Name;
        // Bevel colours are derived from the controller colour only when colour notifications pass
        // and frames are drawn. In that case yellow gives LighterColor(yellow, 100) and
        // DarkerColor(yellow, 50); otherwise the defaults stay.
        const bool recoloured = c.Notifications.Contains(fcpColor) && c.FrameVisible;
        EXPECT_EQ(f.Label->BorderHighlight(), recoloured ? LighterColor(clYellow, 100) : clBtnHighlight)
            << c.Name;
        EXPECT_EQ(f.Label->BorderShadow(), recoloured ? DarkerColor(clYellow, 50) : clBtnShadow) << c.Name;
        EXPECT_EQ(f.Label->BorderInner(), fsNone) << c.Name;
        delete fc;
        EXPECT_EQ(f.Label->FrameController(), nullptr) << c.Name;
    }
}

// A later change of the controller reaches the label and shows in its pixels.
TEST(GwLabel, AFrameControllerChangeRedrawsTheBorder) {
    TFixture f;
    f.Label->SetAutoSize(false);
    f.Label->SetBounds(0, 0, 40, 20);
    // The controller has no owner and lives on the stack. The label is detached before both go out
    // of scope.
    TGwFrameController fc(nullptr);
    fc.SetFrameVisible(true);
    f.Label->SetFrameController(&fc);
    // The colour changes after attaching, so the red must reach the label through
    // CustomFramingChanged, not the initial attach.
    fc.SetFrameColor(clRed);
    TPaper p(40, 20);
    PaintTo(f.Label, p);
    // Points (0,10) and (39,10) are the middle of the left and right edges of the 40 x 20 label.
    EXPECT_EQ(ColorToRGB(p.At(0, 10)), ColorToRGB(clRed));
    EXPECT_EQ(ColorToRGB(p.At(39, 10)), ColorToRGB(clRed));
    f.Label->SetFrameController(nullptr);
    // Detaching must also remove the label from the controller's list.
    EXPECT_EQ(fc.ControlCount(), 0);
}

} // namespace

namespace {

// OpenTarget is replaced by a recorder whose return value decides whether the click counts as a
// visit.
TEST(GwURLLabel, ABlankAddressOpensTheCaptionAndMarksItVisited) {
    TApplication::QtApp();
    TForm form(nullptr);
    auto* url = new TGwURLLabel(&form);
    url->SetParent(&form);
    std::vector<std::string> opened;
    bool answer = false;
    url->OpenTarget = [&](std::string_view t) {
        opened.emplace_back(t);
        return answer;
    };
    url->SetCaption("www.example.org");
    // Whitespace-only URLs count as blank, so the caption is opened instead.
    url->URL = "   ";
    url->Click();
    EXPECT_FALSE(url->Visited()); // nothing took it
    answer = true;
    // The same caption is opened a second time, now accepted, before a real URL takes over.
    url->Click();
    url->URL = "https://example.org/a";
    url->Click();
    EXPECT_EQ(opened,
              (std::vector<std::string>{"www.example.org", "www.example.org", "https://example.org/a"}));
    EXPECT_TRUE(url->Visited());
    // Once visited, the font takes the visited colour.
    EXPECT_EQ(url->Font()->Color(), url->VisitedColor());
    // With both caption and URL blank, nothing is handed to OpenTarget.
    url->SetCaption(" ");
    url->URL = "";
    url->Click();
    EXPECT_EQ(opened.size(), 3u); // a blank target does nothing
    EXPECT_EQ(url->Cursor(), crGwHand);
}

} // namespace
