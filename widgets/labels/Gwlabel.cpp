/*
 * Labels with a framed border, 3-D caption styles, captions turned to an angle or laid along an
 * arc, condensed captions, blinking and a colour change under the mouse, plus a link label that
 * opens a target when clicked. Paint draws the borders, fills the rest unless transparent, then
 * hands off to DrawArcText or Draw3DText, and both pass their per-layer drawing to DrawLayers,
 * which sets the order and colours of the layers. FTextColor is the colour drawn; blinking and the
 * mouse overwrite it and restore it from FNormalColor and FSavedColor. AdjustBounds sizes an
 * autosized label from measured text plus AdjustForBorders, and every label joins the shared
 * BlinkingControlsList that holds the blink intervals.
 */
#include "Gwlabel.h"

#include <cmath>
#include <numbers>

#include "Gwframing.h"
#include "Gwutils.h"
#include "desktop.h"
#include "forms.h"
#include "wingdi.h"

namespace {

constexpr double Pi = std::numbers::pi;

// Width a border style takes from a framed side; the bold flat styles count only where the
// client area is shrunk (Bold true), not where the label is sized.
int BorderStyleWidth(TFrameStyleEx Style, int BevelWidth, bool Bold) {
    switch (Style) {
    case fsFlat: return 1;
    case fsStatus:
    // Status and popup styles are as wide as the bevel.
    case fsPopup: return BevelWidth;
    case fsGroove:
    case fsBump:
    case fsLowered:
    case fsButtonDown:
    case fsRaised:
    case fsButtonUp: return 2;
    case fsFlatBold:
    case fsFlatRounded: return Bold ? 2 : 0;
    default: return 0;
    }
}

} // namespace

int NormalizeAngle(int Degrees) {
    int a = Degrees % 360;
    // The % operator keeps the sign of Degrees, so a negative remainder gets 360 added: -30 gives
    // 330, and 725 gives 5.
    return a < 0 ? a + 360 : a;
}

TGwLabel::TGwLabel(TComponent* AOwner) : TLabel(AOwner) {
    SetControlStyle(ControlStyle() << csOpaque);
    SetColor(clBtnFace);
    SetParentColor(true);
    FNormalColor = FTextColor = Font()->Color();
    // The first label creates the shared list; the destructor removes each label and calls
    // FreeBlinkingControlsListIfEmpty.
    if (!BlinkingControlsList)
        BlinkingControlsList = new TGwBlinkingControlsList;
    BlinkingControlsList->Add(this);
}

TGwLabel::~TGwLabel() {
    if (BlinkingControlsList) {
        BlinkingControlsList->Remove(this);
        FreeBlinkingControlsListIfEmpty();
    }
}

void TGwLabel::CustomFramingChanged() {
    // Repaints only when PullBorderFraming returns true.
    if (PullBorderFraming(
            this, FrameController(), FrameControllerNotifications,
            {FBorderOuter, FBorderSides, FFlatColor, FFlatColorAdjustment, FBorderHighlight, FBorderShadow}))
        Invalidate();
}

void TGwLabel::Notification(TComponent* AComponent, TOperation Operation) {
    TLabel::Notification(AComponent, Operation);
    // Every opRemove is passed on to FFrameController.Removed.
    if (Operation == opRemove)
        FFrameController.Removed(AComponent);
}

// GDI turns only TrueType fonts, so a turned caption needs one; while loading this is left to
// Loaded.
void TGwLabel::UseTrueTypeFont() {
    if (!Loading() && !IsTrueTypeFont(Font()))
        Font()->SetName("Verdana");
}

void TGwLabel::SetAngle(int Value) {
    // Every angle lands in 0..359, also those below -360 (-450 is 270).
    Value = NormalizeAngle(Value);
    if (Value == FAngle)
        return;
    FAngle = Value;
    // A nonzero angle turns an unrotated label into a flat-rotated one, since FAngle alone draws
    // nothing turned while FRotation is roNone.
    if (FAngle != 0) {
        UseTrueTypeFont();
        if (FRotation == roNone)
            FRotation = roFlat;
    }
    AdjustBounds();
    Invalidate();
}

void TGwLabel::SetRotation(TRotation Value) {
    if (Value == FRotation)
        return;
    if (Value != roNone)
        UseTrueTypeFont();
    FRotation = Value;
    // Only roCurve keeps the angle, where it sets where the arc text starts; roFlat also recentres
    // the turned text.
    if (Value == roNone || Value == roFlat)
        FAngle = 0;
    if (Value == roFlat)
        FCenterPoint = cpCenter;
    Invalidate();
}

void TGwLabel::SetCondenseCaption(TGwCondenseCaption Value) {
    if (Value == FCondenseCaption)
        return;
    FCondenseCaption = Value;
    // The ellipsis flags shorten the caption to the width the label already has, which autosizing
    // would change.
    if (Value != ccNone)
        SetAutoSize(false);
    Invalidate();
}

void TGwLabel::SetAutoSize(bool Value) {
    // AdjustBounds runs after the base call so borders, shadow and rotation count in the size.
    TLabel::SetAutoSize(Value);
    AdjustBounds();
}

void TGwLabel::Loaded() {
    TLabel::Loaded();
    // Applies the rules that SetAngle, SetRotation and UseTrueTypeFont skip while loading, then
    // takes both colours from the loaded font.
    if (FAngle != 0 && FRotation == roNone)
        FRotation = roFlat;
    if (FRotation != roNone && !IsTrueTypeFont(Font()))
        Font()->SetName("Verdana");
    FNormalColor = FTextColor = Font()->Color();
    AdjustBounds();
}

void TGwLabel::SetBlinking(bool Value) {
    if (Value == FBlinking)
        return;
    FBlinking = Value;
    // Switching off puts back the normal colour, in case a blink left the blink colour showing.
    if (!Value) {
        FTextColor = FNormalColor;
        Invalidate();
    }
}

std::uint16_t TGwLabel::BlinkIntervalOff() const {
    // 500 while no list exists.
    return BlinkingControlsList ? BlinkingControlsList->IntervalOff : 500;
}
std::uint16_t TGwLabel::BlinkIntervalOn() const {
    return BlinkingControlsList ? BlinkingControlsList->IntervalOn : 500;
}
void TGwLabel::SetBlinkIntervalOff(std::uint16_t Value) {
    if (BlinkingControlsList)
        BlinkingControlsList->IntervalOff = Value;
}
void TGwLabel::SetBlinkIntervalOn(std::uint16_t Value) {
    if (BlinkingControlsList)
        BlinkingControlsList->IntervalOn = Value;
}

void TGwLabel::Blink(TBlinkState State) {
    // bsOff shows the blink colour; any other state shows the normal colour.
    FTextColor = State == bsOff ? FBlinkColor : FNormalColor;
    Invalidate();
}

void TGwLabel::SetFlyByEnabled(bool Value) {
    if (Value == FFlyByEnabled)
        return;
    FFlyByEnabled = Value;
    // Switching off while the mouse is over puts back the colour saved on entry.
    if (!Value && FMouseOver) {
        FTextColor = FSavedColor;
        FMouseOver = false;
    }
    Invalidate();
}

// Blink queries and blink ticks are answered here and never reach the base handler; mouse enter
// and leave change the colour and still reach it. Font and text changes are handled after the base
// handler, so it has applied them first.
void TGwLabel::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case CM_GETBLINKING: Message.Result = FBlinking ? 1 : 0; return;
    case CM_BLINK:
        if (FBlinking)
            Blink(TBlinkState(Message.WParam));
        return;
    case CM_MOUSEENTER:
        if (FFlyByEnabled && !FMouseOver) {
            // Saves whatever was drawing, which may be the blink colour.
            FSavedColor = FTextColor;
            FTextColor = FFlyByColor;
            FMouseOver = true;
            Invalidate();
        }
        break;
    case CM_MOUSELEAVE:
        if (FFlyByEnabled && FMouseOver) {
            FTextColor = FSavedColor;
            FMouseOver = false;
            Invalidate();
        }
        break;
    default: break;
    }
    TLabel::Dispatch(Message);
    switch (Message.Msg) {
    case CM_FONTCHANGED:
        // While blinking, FTextColor belongs to the blinker, so the font colour is not copied in.
        if (!FBlinking)
            FNormalColor = FTextColor = Font()->Color();
        // A font that cannot be turned drops the angle to 0; FRotation is left as it is.
        if (FAngle != 0 && !IsTrueTypeFont(Font()))
            FAngle = 0;
        AdjustBounds();
        break;
    case CM_TEXTCHANGED:
        AdjustBounds();
        Invalidate();
        break;
    default: break;
    }
}

// Shrink first takes FBorderWidth off every side; then the outer and inner styles each take their
// bold widths from the framed sides. Outer fsRaised, inner fsLowered, all sides and width 1 turn
// (0,0,100,20) into (1,1,99,19), then (3,3,97,17), then (5,5,95,15).
void TGwLabel::FixClientRect(TRect& Rect, bool Shrink) {
    if (Shrink)
        InflateRect(Rect, -FBorderWidth, -FBorderWidth);
    for (TFrameStyleEx style : {FBorderOuter, FBorderInner}) {
        int w = BorderStyleWidth(style, FBevelWidth, true);
        if (FBorderSides.Contains(sdLeft))
            Rect.Left += w;
        if (FBorderSides.Contains(sdTop))
            Rect.Top += w;
        if (FBorderSides.Contains(sdRight))
            Rect.Right -= w;
        if (FBorderSides.Contains(sdBottom))
            Rect.Bottom -= w;
    }
}

// Grows a text rectangle at the origin by the inner style, border width and outer style on each
// framed side, using the widths that leave out the bold flat styles.
void TGwLabel::AdjustForBorders(TRect& Rect) {
    int widths[] = {BorderStyleWidth(FBorderInner, FBevelWidth, false), FBorderWidth,
                    BorderStyleWidth(FBorderOuter, FBevelWidth, false)};
    for (int w : widths) {
        Rect.Right +=
            w * ((FBorderSides.Contains(sdLeft) ? 1 : 0) + (FBorderSides.Contains(sdRight) ? 1 : 0));
        Rect.Bottom +=
            w * ((FBorderSides.Contains(sdTop) ? 1 : 0) + (FBorderSides.Contains(sdBottom) ? 1 : 0));
    }
    if (FRotation == roNone && FTextStyle == tsShadow) {
        Rect.Right += FShadowDepth;
        Rect.Bottom += FShadowDepth;
    }
    // For a flat turn other than 0 or 180 the size becomes the box of the turned rectangle. At 30
    // degrees, W 100 and H 20: cos 30 x 100 + sin 30 x 20 = 96.6 gives 97 wide, sin 30 x 100 + cos
    // 30 x 20 = 67.3 gives 67 high. At 90 or 270 the angle becomes 90 degrees, which swaps width
    // and height.
    if (FRotation == roFlat && FAngle != 0 && FAngle != 180) {
        if (FTextStyle == tsShadow) {
            Rect.Right += FShadowDepth / 2;
            Rect.Bottom += FShadowDepth / 2;
        }
        double W = Rect.Right, H = Rect.Bottom;
        double a = (FAngle % 90) * Pi / 180;
        if (FAngle == 90 || FAngle == 270)
            a += Pi / 2;
        Rect.Right = int(std::lround(std::cos(a) * W + std::sin(a) * H));
        Rect.Bottom = int(std::lround(std::sin(a) * W + std::cos(a) * H));
    }
}

unsigned TGwLabel::TextFlags() {
    TAlignment align = Alignment();
    if (BiDiMode() == bdRightToLeft)
        align = align == taLeftJustify ? taRightJustify : align == taRightJustify ? taLeftJustify : align;
    unsigned flags = DrawTextAlignments[align] | DT_EXPANDTABS;
    if (BiDiMode() == bdRightToLeft)
        flags |= DT_RTLREADING;
    if (WordWrap())
        flags |= DT_WORDBREAK;
    if (!ShowAccelChar())
        flags |= DT_NOPREFIX;
    if (FCondenseCaption == ccAtEnd)
        flags |= DT_END_ELLIPSIS;
    else if (FCondenseCaption == ccWithinPath)
        flags |= DT_PATH_ELLIPSIS;
    return flags;
}

void TGwLabel::AdjustBounds() {
    // Nothing is sized before loading ends; Loaded calls this once the properties are in.
    if (!AutoSize() || Loading())
        return;
    TRect r(0, 0, Width(), Height());
    FixClientRect(r, true);
    // Moved to the origin so Right and Bottom read as width and height after DT_CALCRECT.
    OffsetRect(r, -r.Left, -r.Top);
    // An empty caption is measured as a space, so the label keeps one line's height.
    std::string text = Caption().empty() ? std::string(" ") : Caption();
    TCanvas* c = Canvas();
    c->SetFont(Font());
    unsigned flags = DT_CALCRECT | DT_EXPANDTABS | (WordWrap() ? unsigned(DT_WORDBREAK) : 0u) |
                     (ShowAccelChar() ? 0u : unsigned(DT_NOPREFIX));
    c->DrawText(text, r, flags);
    AdjustForBorders(r);
    int x = Left();
    TAlignment align = Alignment();
    if (BiDiMode() == bdRightToLeft && align != taCenter)
        align = align == taLeftJustify ? taRightJustify : taLeftJustify;
    // A right-justified label keeps its right edge: Left 50, width 100 and a new width 60 give x =
    // 90, still ending at 150.
    if (align == taRightJustify)
        x += Width() - r.Right;
    SetBounds(x, Top(), r.Right, r.Bottom);
}

// Writes the 3-D layers through Layer (offset and colour), the face last; ShadowOffset is the
// drop shadow's offset.
void TGwLabel::DrawLayers(const std::function<void(int, int, TColor)>& Layer, int ShadowOffset) {
    // A disabled label is drawn engraved, highlight one pixel down-right and shadow on top,
    // whatever the style; FTextColor is not drawn.
    if (!Enabled()) {
        Layer(1, 1, clBtnHighlight);
        Layer(0, 0, clBtnShadow);
        return;
    }
    switch (FTextStyle) {
    case tsRaised:
        if (!FLightTextStyle)
            Layer(1, 1, FShadowColor);
        Layer(-1, -1, FHighlightColor);
        break;
    case tsRecessed:
        Layer(1, 1, FHighlightColor);
        if (!FLightTextStyle)
            Layer(-1, -1, FShadowColor);
        break;
    case tsShadow: Layer(ShadowOffset, ShadowOffset, FShadowColor); break;
    case tsNormal: break;
    }
    // The face comes last so it lies on top of every other layer.
    Layer(0, 0, FTextColor);
}

void TGwLabel::Draw3DText(const TRect& Client) {
    TCanvas* c = Canvas();
    TRect r = Client;
    InflateRect(r, -FTextMargin, -FTextMargin);
    std::string text = Caption();
    c->SetFont(Font());
    c->Brush()->SetStyle(bsClear);
    if (FRotation == roFlat && FAngle != 0) {
        // Orientation is in tenths of a degree: 30 degrees becomes 300.
        c->Font()->SetOrientation(FAngle * 10);
        TSize size = c->TextExtent(text.empty() ? std::string(" ") : text);
        double a = FAngle * Pi / 180, ca = std::cos(a), sa = std::sin(a);
        // The width and height of the box the turned text fills.
        double bw = std::fabs(size.cx * ca) + std::fabs(size.cy * sa);
        double bh = std::fabs(size.cx * sa) + std::fabs(size.cy * ca);
        // FCenterPoint's ordinal is read as a 3-by-3 grid, column ordinal % 3 and row ordinal / 3:
        // ordinal 5 is column 2, row 1, so the box is centred against the right edge and halfway
        // down.
        int col = FCenterPoint % 3, row = FCenterPoint / 3;
        double cx = col == 0 ? r.Left + bw / 2 : col == 1 ? (r.Left + r.Right) / 2.0 : r.Right - bw / 2;
        double cy = row == 0 ? r.Top + bh / 2 : row == 1 ? (r.Top + r.Bottom) / 2.0 : r.Bottom - bh / 2;
        // The text's own centre, turned counter-clockwise with the font, lands on (cx, cy).
        int x = int(std::lround(cx - (size.cx / 2.0 * ca + size.cy / 2.0 * sa)));
        int y = int(std::lround(cy - (-size.cx / 2.0 * sa + size.cy / 2.0 * ca)));
        c->SetTextAlign(TA_LEFT | TA_TOP);
        int half = FShadowDepth / 2;
        bool shadow = Enabled() && FTextStyle == tsShadow;
        DrawLayers(
            [&](int dx, int dy, TColor color) {
                c->Font()->SetColor(color);
                // With a shadow, the face moves back by half the depth and the shadow forward by
                // half, so the pair straddles the anchor: depth 4 gives the shadow +2 and the face
                // -2. Integer halves make depth 3 draw them 2 apart.
                int back = shadow && dx == 0 && dy == 0 ? -half : 0;
                c->TextOut(x + dx + back, y + dy + back, text);
            },
            half);
        return;
    }
    unsigned flags = TextFlags();
    // The text is measured with DT_CALCRECT and moved down by the spare height, half for tlCenter,
    // all of it for tlBottom: 40 high with 16 of text moves it 12 or 24.
    if (Layout() != tlTop) {
        TRect calc = r;
        c->DrawText(text.empty() ? std::string(" ") : text, calc, flags | DT_CALCRECT);
        int diff = r.Height() - calc.Height();
        OffsetRect(r, 0, Layout() == tlCenter ? diff / 2 : diff);
        // Right-aligned text moves left and bottom-aligned text up by the shadow depth, so the
        // down-right shadow stays inside the client area.
        if (FTextStyle == tsShadow) {
            if (flags & DT_RIGHT)
                OffsetRect(r, -FShadowDepth, 0);
            if (Layout() == tlBottom)
                OffsetRect(r, 0, -FShadowDepth);
        }
    }
    DrawLayers(
        [&](int dx, int dy, TColor color) {
            TRect layer = r;
            OffsetRect(layer, dx, dy);
            c->Font()->SetColor(color);
            c->DrawText(text, layer, flags);
        },
        FShadowDepth);
}

TPoint TGwLabel::ArcCenter() const {
    int B = FBorderWidth, W = Width(), H = Height();
    // Flat rotation centres on the label; otherwise the grid point is inset by the border width.
    if (FRotation == roFlat)
        return TPoint(W / 2, H / 2);
    int col = FCenterPoint % 3, row = FCenterPoint / 3;
    return TPoint(col == 0 ? B : col == 1 ? W / 2 : W - B, row == 0 ? B : row == 1 ? H / 2 : H - B);
}

TPoint TGwLabel::ArcRadius() const {
    int B = FBorderWidth, W = Width(), H = Height();
    int col = FCenterPoint % 3, row = FCenterPoint / 3;
    // A middle column or row takes half the size less two borders, an edge one the whole size less
    // two: width 200 and border 2 give 96 or 196.
    return TPoint(col == 1 ? W / 2 - 2 * B : W - 2 * B, row == 1 ? H / 2 - 2 * B : H - 2 * B);
}

void TGwLabel::DrawArcText() {
    TCanvas* c = Canvas();
    TPoint centre = ArcCenter(), radius = ArcRadius();
    c->SetFont(Font());
    c->Brush()->SetStyle(bsClear);
    c->SetTextAlign(TA_CENTER | TA_BASELINE);
    int h = c->TextHeight("Yy");
    // The angle step in radians for one character: the width of "w" plus 2 pixels, divided by the
    // horizontal radius.
    double step = radius.x > 0 ? (c->TextWidth("w") + 2) / double(radius.x) : 0;
    double theta = FAngle * Pi / 180;
    for (char ch : Caption()) {
        // Each character sits on the ellipse at theta, one text height inside it; at theta 0 it is
        // straight above the centre.
        int x = centre.x - int(std::lround(std::sin(theta) * (radius.x - h)));
        int y = centre.y - int(std::lround(std::cos(theta) * (radius.y - h)));
        // theta in radians times 1800 / pi gives tenths of a degree, so each character leans with
        // its place on the arc.
        c->Font()->SetOrientation(int(std::lround(theta * 1800 / Pi)));
        std::string s(1, ch);
        DrawLayers(
            [&](int dx, int dy, TColor color) {
                c->Font()->SetColor(color);
                c->TextOut(x + dx, y + dy, s);
            },
            FShadowDepth);
        // theta falls with each character, so the caption runs clockwise.
        theta -= step;
    }
    // Puts back the alignment that Draw3DText's normal path relies on.
    c->SetTextAlign(TA_LEFT | TA_TOP);
}

void TGwLabel::Paint() {
    TCanvas* c = Canvas();
    TGwInnerOuterFrame frame;
    frame.OuterStyle = FBorderOuter;
    frame.InnerStyle = FBorderInner;
    frame.BorderWidth = FBorderWidth;
    frame.Sides = FBorderSides;
    frame.BevelWidth = FBevelWidth;
    frame.BorderColor = FBorderColor;
    frame.BorderHighlight = FBorderHighlight;
    frame.BorderShadow = FBorderShadow;
    frame.FlatColor = FFlatColor;
    frame.FlatColorAdjustment = FFlatColorAdjustment;
    frame.Color = Color();
    // Without a parent the label's own colour stands in for the parent's.
    frame.ParentColor = Parent() ? Parent()->Color() : Color();
    frame.Transparent = Transparent();
    TRect inner = DrawInnerOuterBorders(c, TRect(0, 0, Width(), Height()), frame);
    c->Brush()->SetColor(Color());
    c->Brush()->SetStyle(bsSolid);
    if (!Transparent())
        c->FillRect(inner);
    c->Brush()->SetStyle(bsClear);
    if (FRotation == roCurve) {
        DrawArcText();
        return;
    }
    // The text area comes from FixClientRect, not from the rectangle DrawInnerOuterBorders
    // returned.
    TRect client(0, 0, Width(), Height());
    FixClientRect(client, true);
    Draw3DText(client);
}

TGwURLLabel::TGwURLLabel(TComponent* AOwner) : TGwLabel(AOwner), OpenTarget(ShellOpen) {
    // Points crGwHand at the hand-point cursor only while its slot still holds the default cursor,
    // so a hand cursor set there before is kept.
    if (Screen && Screen->Cursors(crGwHand) == Screen->Cursors(crDefault))
        Screen->SetCursors(crGwHand, Screen->Cursors(crHandPoint));
    SetCursor(crGwHand);
    Font()->SetStyle(Font()->Style() << fsUnderline);
    Font()->SetColor(FUnvisitedColor);
}

void TGwURLLabel::SetVisited(bool Value) {
    FVisited = Value;
    Font()->SetColor(Value ? FVisitedColor : FUnvisitedColor);
}

void TGwURLLabel::SetVisitedColor(TColor Value) {
    FVisitedColor = Value;
    if (FVisited)
        Font()->SetColor(Value);
}

void TGwURLLabel::SetUnvisitedColor(TColor Value) {
    FUnvisitedColor = Value;
    if (!FVisited)
        Font()->SetColor(Value);
}

void TGwURLLabel::Click() {
    TGwLabel::Click();
    // A URL that trims to nothing falls back to the caption; OnClick has already run through the
    // base Click.
    std::string target = Trim(URL).empty() ? Caption() : URL;
    if (Trim(target).empty() || !OpenTarget)
        return;
    // Only a target that OpenTarget reports as opened marks the label visited and recolours it.
    if (OpenTarget(target))
        SetVisited(true);
}
