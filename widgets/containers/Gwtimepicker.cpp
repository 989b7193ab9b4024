// The time picker and the popup button painter of unit Gwpopups.
#include <cmath>
#include <numbers>

#include "Gwbutton.h"
#include "Gwpopups.h"
#include "Gwthemesrv.h"
#include "Gwutils.h"
#include "forms.h"
#include "winapi.h"

namespace {

// Returns the point at distance R from Centre at angle A in radians, with both coordinates rounded
// to the nearest pixel. Screen y grows downward, so a growing A turns clockwise and A = -pi/2
// points straight up, at twelve o'clock.
TPoint OnFace(TPoint Centre, double R, double A) {
    return TPoint(Centre.x + int(std::lround(R * std::cos(A))), Centre.y + int(std::lround(R * std::sin(A))));
}

// A hand as a filled three-point polygon from the centre out to Length at angle A.
void DrawHand(TCanvas* C, TPoint Centre, double Length, double A, int HalfWidth) {
    TPoint tip = OnFace(Centre, Length, A);
    // The two base corners lie HalfWidth to either side of the centre, a quarter turn off the
    // hand's angle. The hand is therefore 2 * HalfWidth wide at the centre and narrows to a point
    // at the tip.
    TPoint l = OnFace(Centre, HalfWidth, A - std::numbers::pi / 2),
           r = OnFace(Centre, HalfWidth, A + std::numbers::pi / 2);
    C->Polygon(std::vector<TPoint>{l, tip, r});
}
} // namespace

// Two looks share this painter. The themed look draws the theme's push button over the whole of
// Bounds and centres the caption on it, with no fill and no offset. The classic look draws a
// border, fills what lies inside it with ButtonColor, and moves the caption 2 pixels right and
// down while the button is down.
void DrawPopupButton(TCanvas* Canvas, const TRect& Bounds, const std::string& Caption, bool Themed, bool Down,
                     bool Flat, TColor FontColor, TColor ButtonColor) {
    TRect r = Bounds;
    if (Themed) {
        ThemeServices()->DrawElement(
            Canvas->Handle(),
            TThemeServices::GetElementDetails(Down ? tbPushButtonPressed : tbPushButtonNormal), r);
        Canvas->Brush()->SetStyle(bsClear);
        Canvas->Font()->SetColor(FontColor);
        Canvas->DrawText(Caption, r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        return;
    }
    TGwButtonLook look = Down ? TGwButtonLook::Down : TGwButtonLook::Up;
    // Each border helper returns the rectangle inside the border it drew, and only that part gets
    // filled. The coloured helpers are used only when ButtonColor differs from clBtnFace. A flat
    // border ignores Down.
    if (ButtonColor != clBtnFace)
        r = Flat ? DrawColorBorderSides(Canvas, r, ButtonColor, fsFlat)
                 : DrawColorButtonBorderSides(Canvas, r, ButtonColor, look);
    else
        r = Flat ? DrawBorderSides(Canvas, r, fsFlat) : DrawButtonBorderSides(Canvas, r, look);
    Canvas->Brush()->SetColor(ButtonColor);
    Canvas->Brush()->SetStyle(bsSolid);
    Canvas->FillRect(r);
    if (Down)
        OffsetRect(r, 2, 2);
    Canvas->Brush()->SetStyle(bsClear);
    Canvas->Font()->SetColor(FontColor);
    Canvas->DrawText(Caption, r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

// When Source is another set of clock colours, all five entries are copied and the owner repaints.
// Any other source goes to the base class.
void TGwClockFaceColors::Assign(TPersistent* Source) {
    if (auto* s = dynamic_cast<TGwClockFaceColors*>(Source)) {
        for (int i = 0; i < 5; ++i)
            FColors[i] = s->FColors[i];
        if (FOwner)
            FOwner->Invalidate();
        return;
    }
    TPersistent::Assign(Source);
}

// Stores one colour by index and repaints the owner so the clock shows it at once.
void TGwClockFaceColors::Set(Index I, TColor Value) {
    FColors[I] = Value;
    if (FOwner)
        FOwner->Invalidate();
}

TGwTimePicker::TGwTimePicker(TComponent* AOwner)
    : TGwCustomPanel(AOwner), FClockFaceColors(std::make_unique<TGwClockFaceColors>(this)),
      FHintTimer(new TTimer(this)) {
    // With AutoSize turned on below, CanAutoSize replaces this 160 x 190 size with one measured
    // from the font.
    SetBounds(Left(), Top(), 160, 190);
    SetBorderOuter(fsLowered);
    SetColor(clWindow);
    SetTabStop(true);
    // The hint timer stays off until a hint is shown. After that each one-second tick runs
    // HintCheck.
    FHintTimer->SetEnabled(false);
    FHintTimer->SetInterval(1000);
    FHintTimer->OnTimer = [this](TObject*) { HintCheck(); };
    // CanAutoSize reads FW0 and FH0, so the font must be measured before AutoSize is switched on.
    CalcFontSize();
    SetAutoSize(true);
    CalcRects();
}

TGwTimePicker::~TGwTimePicker() = default;

// Measures the digit "0" in the control's font on a scratch bitmap. Its width FW0 and height FH0
// are the units used for auto size and for placing the dial's numbers.
void TGwTimePicker::CalcFontSize() {
    TBitmap b;
    b.Canvas()->SetFont(Font());
    TSize s = b.Canvas()->TextExtent("0");
    FW0 = s.cx;
    FH0 = s.cy;
}

// The width leaves room for a Set caption of the user's, whether the Set button shows or not.
bool TGwTimePicker::CanAutoSize(int& NewWidth, int& NewHeight) {
    // The height is ten digit heights plus four rows of FH0 + 2. For example, FH0 = 13 gives 130 +
    // 60 = 190. The width is the larger of 13 cells of FW0 + 6 and the Set width. With FW0 = 7 and
    // no Set caption that is max(169, 168) = 169. With a Set caption of five characters the Set
    // width becomes 7 * 2 * 7 + 84 = 182.
    NewHeight = 10 * FH0 + 4 * (FH0 + 2);
    int setWidth = !FCaptionSet.empty() ? (int(FCaptionSet.size()) + 2) * 2 * FW0 + 12 * FW0 : 24 * FW0;
    NewWidth = std::max(13 * (FW0 + 6), setWidth);
    return true;
}

// The order matters. The font is measured first, then the size is taken from it, and only then are
// the areas laid out, because CalcRects reads the new Width and Height.
void TGwTimePicker::AdjustForFont() {
    CalcFontSize();
    AdjustSize();
    CalcRects();
    Invalidate();
}

// Lays the control out from top to bottom: the time strip (zero height when FShowTime is off), the
// clock, and a row of buttons ending 5 pixels above the bottom edge. Each button is its caption's
// width plus 14. The Set button starts a third of the way into the space right of PM and ends 5
// pixels from the right edge.
void TGwTimePicker::CalcRects() {
    TRect r(0, 0, Width(), Height());
    FixClientRect(r, true);
    TBitmap b;
    b.Canvas()->SetFont(Font());
    int bh = GetMinFontHeight(Font()) + 4;
    FTimeRect = r;
    FTimeRect.Bottom = FShowTime ? r.Top + bh : r.Top;
    int top = Height() - 5 - bh;
    FAMRect = Bounds(5, top, b.Canvas()->TextWidth(CaptionAM()) + 14, bh);
    FPMRect = Bounds(FAMRect.Right + 5, top, b.Canvas()->TextWidth(CaptionPM()) + 14, bh);
    FSetRect = TRect(FPMRect.Right + (Width() - 5 - FPMRect.Right) / 3, top, Width() - 5, top + bh);
    // a is the gap between the time strip and the buttons. The clock is centred in that gap and in
    // Width - 10, and its radius is the smaller of the two halves, never below 0. For example,
    // Width 160, a strip bottom of 20 and buttons at 165 give a = 140, a centre at (80, 93) and a
    // radius of min(75, 70) = 70.
    int a = FAMRect.Top - 5 - FTimeRect.Bottom - 5;
    FCenter = TPoint((Width() - 10) / 2 + 5, FTimeRect.Bottom + 3 + a / 2);
    FRadius = std::max(0, std::min((Width() - 10) / 2, a / 2));
    FClockRect = TRect(FCenter.x - FRadius, FCenter.y - FRadius, FCenter.x + FRadius, FCenter.y + FRadius);
}

// Seconds and milliseconds are dropped. A time equal to the current one returns early, so OnChange
// and the repaint happen only on a real change. FPM always follows the new hour.
void TGwTimePicker::SetTime(TDateTime Value) {
    unsigned short h, m, s, ms;
    DecodeTime(Value, h, m, s, ms);
    TDateTime t = EncodeTime(h, m, 0, 0);
    if (t == FTime)
        return;
    FTime = t;
    FPM = h >= 12;
    if (OnChange)
        OnChange(this);
    Invalidate();
}

// H is a dial hour from 1 to 12 and is put into the current half of the day; the minute is kept.
// When PM, 3 becomes 15 and 12 stays 12. When AM, 12 becomes 0.
void TGwTimePicker::SetHour(int H) {
    if (FPM && H < 12)
        H += 12;
    if (!FPM && H == 12)
        H = 0;
    unsigned short h, m, s, ms;
    DecodeTime(FTime, h, m, s, ms);
    SetTime(EncodeTime(H % 24, m, 0, 0));
}

void TGwTimePicker::SetMinute(int M) {
    unsigned short h, m, s, ms;
    DecodeTime(FTime, h, m, s, ms);
    SetTime(EncodeTime(h, M, 0, 0));
}

void TGwTimePicker::ChangeToAM() {
    unsigned short h, m, s, ms;
    DecodeTime(FTime, h, m, s, ms);
    if (!FPM)
        return;
    // FPM has to be cleared before SetHour, which reads it. For example, 15:20 becomes SetHour(3),
    // which gives 03:20, and 12:05 becomes SetHour(0), which gives 00:05.
    FPM = false;
    SetHour(h - 12);
    Invalidate();
}

void TGwTimePicker::ChangeToPM() {
    unsigned short h, m, s, ms;
    DecodeTime(FTime, h, m, s, ms);
    if (FPM)
        return;
    FPM = true;
    // Midnight is passed as 12 so that SetHour, now reading PM, keeps it as 12 o'clock noon. Any
    // other hour gains 12.
    SetHour(h == 0 ? 12 : h);
    Invalidate();
}

void TGwTimePicker::AdjustHour(int Delta) {
    // The step is taken on today's date plus the time so that IncHour can cross midnight. Taking
    // away the whole days then wraps the result, so 23:30 plus one hour gives 00:30.
    TDateTime d = IncHour(Date() + FTime, Delta);
    SetTime(d - std::floor(d));
}

void TGwTimePicker::AdjustMinute(int Delta) {
    TDateTime d = IncMinute(Date() + FTime, Delta);
    SetTime(d - std::floor(d));
}

// The three caption setters share this. A changed caption changes the button widths and the auto
// size, so the whole layout is redone. An equal caption does nothing.
void TGwTimePicker::SetCaption(std::string& Field, const std::string& Value) {
    if (Field == Value)
        return;
    Field = Value;
    AdjustForFont();
}

void TGwTimePicker::SetCaptionAM(const std::string& Value) { SetCaption(FCaptionAM, Value); }

void TGwTimePicker::SetCaptionPM(const std::string& Value) { SetCaption(FCaptionPM, Value); }

void TGwTimePicker::SetCaptionSet(const std::string& Value) { SetCaption(FCaptionSet, Value); }

// A non-empty HowToUseMsg replaces the built-in text. The built-in text names the current
// RestrictMinutesBy step.
std::string TGwTimePicker::HowToUseText() const {
    if (!HowToUseMsg.empty())
        return HowToUseMsg;
    return ::Format("Left-click to set Hour\rRight-click to set Minute\r    Ctrl key restricts to %d minutes",
                    RestrictMinutesBy);
}

// The hint stands under the pointer, as the application's hints do, as wide as its text needs up
// to the screen's width. It stays until a tick of the timer finds the pointer off the clock.
void TGwTimePicker::ShowHowToUse() {
    // An enabled timer means the hint is already up. Returning here keeps repeated mouse moves
    // from placing it again.
    if (FHintTimer->Enabled())
        return;
    if (!FHintWindow)
        FHintWindow = new THintWindow(this);
    const std::string text = HowToUseText();
    // CalcHintRect returns a rectangle at the origin, no wider than the screen. It is then moved
    // to 20 pixels below the pointer.
    TRect r = FHintWindow->CalcHintRect(Screen->Width(), text, nullptr);
    TPoint cursor;
    GetCursorPos(&cursor);
    OffsetRect(r, cursor.x, cursor.y + 20);
    FHintWindow->ActivateHint(r, text);
    FHintTimer->SetEnabled(true);
}

// Runs on each timer tick. The pointer's screen position is taken into client coordinates and
// tested against the square around the clock, not the circle. Outside it, the timer stops and the
// hint window's handle is released, while the window object is kept for the next hint.
void TGwTimePicker::HintCheck() {
    TPoint cursor;
    GetCursorPos(&cursor);
    if (PtInRect(FClockRect, ScreenToClient(cursor)))
        return;
    FHintTimer->SetEnabled(false);
    if (FHintWindow)
        FHintWindow->ReleaseHandle();
    Invalidate();
}

bool TGwTimePicker::DialogChar(char Key) {
    // The captions are tried in the order AM, PM, Set, and the first match acts. The function
    // returns false when no caption matches.
    if (IsAccel(WORD(static_cast<unsigned char>(Key)), CaptionAM()))
        ChangeToAM();
    else if (IsAccel(WORD(static_cast<unsigned char>(Key)), CaptionPM()))
        ChangeToPM();
    else if (IsAccel(WORD(static_cast<unsigned char>(Key)), CaptionSet()))
        SetBtnClick();
    else
        return false;
    return true;
}

// The test is inside or on the circle, using squared distances so no square root is needed. With a
// radius of 0, only the centre counts.
bool TGwTimePicker::InClock(int X, int Y) const {
    int dx = X - FCenter.x, dy = Y - FCenter.y;
    return dx * dx + dy * dy <= FRadius * FRadius;
}

int TGwTimePicker::MinuteAt(int X, int Y, bool Restrict) const {
    // The restriction step is RestrictMinutesBy when either RestrictMinutes or the Ctrl key asks
    // for it; otherwise 0 is passed.
    return ClockMinuteAt(X - FCenter.x, Y - FCenter.y, RestrictMinutes || Restrict ? RestrictMinutesBy : 0);
}

void TGwTimePicker::DragMinute(int X, int Y, bool Restrict) {
    int m = MinuteAt(X, Y, Restrict);
    // The minute hand passing twelve carries into the hour.
    if (m == 0 && FLastMinute > 30)
        AdjustHour(1);
    else if (m > 30 && FLastMinute < 30)
        AdjustHour(-1);
    SetMinute(m);
    FLastMinute = m;
}

void TGwTimePicker::SetBtnClick() {
    if (OnSetBtnClick)
        OnSetBtnClick(this);
}

void TGwTimePicker::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    // The control takes the focus only at run time, not in the designer.
    if (!ComponentState().Contains(csDesigning) && CanFocus())
        SetFocus();
    TPoint p(X, Y);
    // Button hits are tested before the clock and only for the left button. The Set button counts
    // only while it is shown. A press just records FPressed; the action waits for MouseUp.
    if (Button == mbLeft && PtInRect(FAMRect, p))
        FPressed = pbAM;
    else if (Button == mbLeft && PtInRect(FPMRect, p))
        FPressed = pbPM;
    else if (Button == mbLeft && FShowSetButton && PtInRect(FSetRect, p))
        FPressed = pbSet;
    else if (InClock(X, Y)) {
        if (Button == mbLeft) {
            SetHour(ClockHourAt(X - FCenter.x, Y - FCenter.y));
            FHourDrag = true;
        } else if (Button == mbRight) {
            // FLastMinute is seeded here so that the first DragMinute compares against the minute
            // the press chose.
            FLastMinute = MinuteAt(X, Y, Shift.Contains(ssCtrl));
            SetMinute(FLastMinute);
            FMinuteDrag = true;
        }
    }
    TGwCustomPanel::MouseDown(Button, Shift, X, Y);
}

void TGwTimePicker::MouseMove(TShiftState Shift, int X, int Y) {
    // The hint shows whenever the pointer is over the clock's square, since ShowHowToUse ignores
    // calls while the hint is up.
    if (ShowHowToUseHint && PtInRect(FClockRect, TPoint(X, Y)))
        ShowHowToUse();
    // An hour drag changes the time only inside the circle. A minute drag follows the pointer
    // anywhere, because only its angle counts.
    if (FHourDrag && InClock(X, Y))
        SetHour(ClockHourAt(X - FCenter.x, Y - FCenter.y));
    else if (FMinuteDrag)
        DragMinute(X, Y, Shift.Contains(ssCtrl));
    TGwCustomPanel::MouseMove(Shift, X, Y);
}

void TGwTimePicker::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TPoint p(X, Y);
    // FPressed is cleared before anything acts. A button acts only if the pointer is released over
    // the same button it was pressed on.
    TPressed pressed = FPressed;
    FPressed = pbNone;
    if (pressed == pbAM && PtInRect(FAMRect, p))
        ChangeToAM();
    else if (pressed == pbPM && PtInRect(FPMRect, p))
        ChangeToPM();
    else if (pressed == pbSet && PtInRect(FSetRect, p))
        SetBtnClick();
    // Ending either kind of drag fires OnSetTime once, after the final position has been applied.
    if (FHourDrag) {
        FHourDrag = false;
        if (InClock(X, Y))
            SetHour(ClockHourAt(X - FCenter.x, Y - FCenter.y));
        if (OnSetTime)
            OnSetTime(this);
    } else if (FMinuteDrag) {
        FMinuteDrag = false;
        DragMinute(X, Y, Shift.Contains(ssCtrl));
        if (OnSetTime)
            OnSetTime(this);
    }
    Invalidate();
    TGwCustomPanel::MouseUp(Button, Shift, X, Y);
}

void TGwTimePicker::KeyDown(WORD& Key, TShiftState Shift) {
    // The base runs first. Key is not reset here, and every step passes through the wrapping
    // AdjustHour or AdjustMinute.
    TGwCustomPanel::KeyDown(Key, Shift);
    switch (Key) {
    case VK_PRIOR: AdjustHour(1); break;
    case VK_NEXT: AdjustHour(-1); break;
    case VK_UP: AdjustMinute(1); break;
    case VK_DOWN: AdjustMinute(-1); break;
    case VK_RETURN:
        // Enter clicks Set only while the Set button is shown.
        if (FShowSetButton)
            SetBtnClick();
        break;
    default: break;
    }
}

void TGwTimePicker::DoEnter() {
    TGwCustomPanel::DoEnter();
    Invalidate();
}

void TGwTimePicker::DoExit() {
    TGwCustomPanel::DoExit();
    Invalidate();
}

void TGwTimePicker::WndProc(TMessage& Message) {
    if (Message.Msg == WM_GETDLGCODE) {
        // A result of 1, DLGC_WANTARROWS, keeps the arrow keys coming to KeyDown instead of moving
        // the focus.
        Message.Result = 1;
        return;
    }
    // The accelerator is used up, so no other control of the form acts on it as well.
    if (Message.Msg == CM_DIALOGCHAR && DialogChar(char(Message.WParam))) {
        Message.Result = 1;
        return;
    }
    TGwCustomPanel::WndProc(Message);
    // The layout is redone after the base has handled the font or size change.
    if (Message.Msg == CM_FONTCHANGED)
        AdjustForFont();
    else if (Message.Msg == WM_SIZE || Message.Msg == WM_WINDOWPOSCHANGED)
        CalcRects();
}

void TGwTimePicker::DrawClock(TCanvas* C) {
    TGwClockFaceColors& colors = *FClockFaceColors;
    C->Pen()->SetColor(colors.Get(TGwClockFaceColors::Hands));
    C->Brush()->SetColor(colors.Get(TGwClockFaceColors::Face));
    C->Brush()->SetStyle(bsSolid);
    C->Ellipse(FClockRect);
    double R = FRadius;
    // Minute m lies at m * 6 degrees clockwise from twelve. Every fifth tick is an hour tick: it
    // starts at 0.86 R instead of 0.92 R and uses its own colour. All ticks end at 0.97 R.
    for (int m = 0; m < 60; ++m) {
        double a = m * std::numbers::pi / 30 - std::numbers::pi / 2;
        bool hour = m % 5 == 0;
        C->Pen()->SetColor(
            colors.Get(hour ? TGwClockFaceColors::HourTicks : TGwClockFaceColors::MinuteTicks));
        TPoint from = OnFace(FCenter, R * (hour ? 0.86 : 0.92), a), to = OnFace(FCenter, R * 0.97, a);
        C->MoveTo(from.x, from.y);
        C->LineTo(to.x, to.y);
    }
    C->Brush()->SetStyle(bsClear);
    C->Font()->SetColor(colors.Get(TGwClockFaceColors::Numbers));
    C->SetTextAlign(TA_CENTER | TA_BASELINE);
    for (int n = 0; n < 12; ++n) {
        TPoint p = OnFace(FCenter, R * 0.7, n * std::numbers::pi / 6 - std::numbers::pi / 2);
        // The numbers stand at 0.7 R. Their baseline is lowered by a third of the digit height so
        // the centred text sits roughly on that point.
        C->TextOut(p.x, p.y + FH0 / 3, IntToStr(n == 0 ? 12 : n));
    }
    // The text alignment is put back because Paint draws more text on the same canvas.
    C->SetTextAlign(TA_LEFT | TA_TOP);
    unsigned short h, m, s, ms;
    DecodeTime(FTime, h, m, s, ms);
    C->Pen()->SetColor(colors.Get(TGwClockFaceColors::Hands));
    C->Brush()->SetColor(colors.Get(TGwClockFaceColors::Hands));
    C->Brush()->SetStyle(bsSolid);
    // The hour hand moves 30 degrees per hour plus half a degree per minute, so at 3:30 it points
    // 105 degrees from twelve. It is 0.5 R long, while the minute hand is 0.8 R long and narrower.
    DrawHand(C, FCenter, R * 0.5,
             (h % 12) * std::numbers::pi / 6 + m * std::numbers::pi / 360 - std::numbers::pi / 2, 3);
    DrawHand(C, FCenter, R * 0.8, m * std::numbers::pi / 30 - std::numbers::pi / 2, 2);
}

void TGwTimePicker::Paint() {
    TGwCustomPanel::Paint();
    // The areas are recalculated on every paint so the layout follows the current size and
    // captions.
    CalcRects();
    TCanvas* C = Canvas();
    C->SetFont(Font());
    if (FShowTime) {
        TRect r = FTimeRect;
        C->Brush()->SetStyle(bsClear);
        C->Font()->SetColor(Font()->Color());
        C->DrawText(FormatDateTime(FFormat.empty() ? LongTimeFormat : FFormat, FTime), r,
                    DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
    // A radius of 0 means there is no room for the clock, so no clock is drawn.
    if (FRadius > 0)
        DrawClock(C);
    // The font is set again because DrawClock changed its colour.
    C->SetFont(Font());
    const bool themed = FThemeAware && ThemeServices()->ThemesEnabled();
    // The button for the current half of the day is drawn held down, and so is a button being
    // pressed. The buttons are never flat.
    DrawPopupButton(C, FAMRect, CaptionAM(), themed, !FPM || FPressed == pbAM, false, FButtonFontColor,
                    FButtonColor);
    DrawPopupButton(C, FPMRect, CaptionPM(), themed, FPM || FPressed == pbPM, false, FButtonFontColor,
                    FButtonColor);
    if (FShowSetButton)
        DrawPopupButton(C, FSetRect, CaptionSet(), themed, FPressed == pbSet, false, FButtonFontColor,
                        FButtonColor);
}
