// The control button: glyph, spin-arrow and drop-down faces with repeated clicks.
#include "Gwbutton.h"

#include "Gwgrafx.h"
#include "Gwthemesrv.h"
#include "Gwutils.h"
#include "sysinfo.h"
#include "timers.h"

// The button owns its glyph bitmap, and its style set is replaced by csCaptureMouse alone. The
// capture keeps mouse-up reaching the button after the cursor leaves, which the inside test in
// MouseUp relies on.
TGwControlButton::TGwControlButton(TComponent* AOwner)
    : TGraphicControl(AOwner), FGlyph(std::make_unique<TBitmap>()) {
    SetControlStyle(TControlStyle{csCaptureMouse});
    SetBounds(Left(), Top(), 17, 21);
    SetColor(clBtnFace);
    SetDragMode(dmManual);
    // Any change made to the bitmap itself, not only through SetGlyph, recounts frames and raises
    // OnGlyphChange.
    FGlyph->OnChange = [this](TObject*) { GlyphChanged(); };
}

// The handler is cleared before the owned bitmap is released after this body, so the bitmap's
// change callback no longer points into this button.
TGwControlButton::~TGwControlButton() { FGlyph->OnChange = nullptr; }

void TGwControlButton::SetFlat(bool Value) {
    if (FFlat == Value)
        return;
    FFlat = Value;
    // Repaint draws at once, unlike the Invalidate used by the other setters.
    Repaint();
}

void TGwControlButton::SetGlyph(TBitmap* Value) {
    if (Value)
        FGlyph->Assign(Value);
    else
        FGlyph->SetSize(0, 0);
    GlyphChanged();
}

void TGwControlButton::SetNumGlyphs(int Value) {
    // Stored as given. A later glyph change may recount it, and GetImageSize treats anything below
    // 1 as 1.
    FNumGlyphs = Value;
    Invalidate();
}

void TGwControlButton::SetStyle(TGwControlButtonStyle Value) {
    FStyle = Value;
    Invalidate();
}

void TGwControlButton::GlyphChanged() {
    const int h = FGlyph->Height(), w = FGlyph->Width();
    // Frames are counted only for strips of square cells. For example, 48 by 16 gives 3, and 80 by
    // 16 gives 5, which falls back to 1. A 50 by 16 strip or an empty bitmap leaves the count as
    // it was.
    if (h != 0 && w % h == 0) {
        FNumGlyphs = w / h;
        if (FNumGlyphs > 4)
            FNumGlyphs = 1;
    }
    Invalidate();
    if (OnGlyphChange)
        OnGlyphChange(this);
}

TPoint TGwControlButton::GetImageSize() const {
    if (FGlyph->Empty())
        return TPoint(0, 0);
    // Each frame is one cell of the strip, so 48 by 16 with 3 frames gives 16 by 16.
    return TPoint(FGlyph->Width() / std::max(1, FNumGlyphs), FGlyph->Height());
}

bool TGwControlButton::Active() const {
    // Hot means pressed, hovered while enabled, or any time at design time, so flat buttons show
    // their frame in the designer.
    return FPressed || (FMouseInControl && Enabled()) || ComponentState().Contains(csDesigning);
}

void TGwControlButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    // The base call raises OnMouseDown first; an exception from that handler skips the pressed
    // state and the timer set below.
    TGraphicControl::MouseDown(Button, Shift, X, Y);
    if (Button != mbLeft || !Enabled())
        return;
    if (!FPressed) {
        FPressed = true;
        Invalidate();
    }
    // Marks a press that MouseUp must finish; only left presses on an enabled button get here.
    FDragging = true;
    if (RepeatClicks) {
        if (!FRepeatTimer) {
            FRepeatTimer = new TTimer(this);
            FRepeatTimer->OnTimer = [this](TObject*) { TimerExpired(); };
        }
        // The first repeat waits InitialDelay, and TimerExpired then switches to Delay for each
        // later tick.
        FRepeatTimer->SetInterval(InitialDelay);
        FRepeatTimer->SetEnabled(true);
    }
}

void TGwControlButton::TimerExpired() {
    FRepeatTimer->SetInterval(Delay);
    if (FPressed && MouseCapture())
        Click();
}

void TGwControlButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TGraphicControl::MouseUp(Button, Shift, X, Y);
    if (FDragging) {
        FDragging = false;
        // Coordinates are client-relative and may lie outside under capture, so a release at X =
        // -3 or X = ClientWidth gives no click.
        const bool inside = X >= 0 && X < ClientWidth() && Y >= 0 && Y < ClientHeight();
        FPressed = false;
        FMouseInControl = false;
        // The up look is drawn before Click runs its handlers.
        Repaint();
        if (inside)
            Click();
        // Hover was cleared above, so it is worked out again from the real cursor position.
        UpdateTracking();
    }
    // The timer stops on any button release, whether or not a press was tracked.
    if (FRepeatTimer)
        FRepeatTimer->SetEnabled(false);
}

void TGwControlButton::UpdateTracking() {
    // Only flat or themed buttons draw a hover look, so only they track it.
    if (!(FFlat || GwThemesEnabled()) || !Enabled() || !Parent())
        return;
    const TPoint p = Parent()->ScreenToClient(Mouse->CursorPos());
    // Asks the parent which of its controls lies under the cursor and sends the matching enter or
    // leave message to itself.
    if (Parent()->ControlAtPos(p, false, true) == this)
        Perform(CM_MOUSEENTER);
    else
        Perform(CM_MOUSELEAVE);
}

void TGwControlButton::CMMouseEnter(TMessage& Message) {
    // The flag is set before the handlers run, so Active() already reports hot inside them.
    FMouseInControl = true;
    TGraphicControl::CMMouseEnter(Message);
    if (OnMouseEnter)
        OnMouseEnter(this);
    if (FFlat || GwThemesEnabled())
        Refresh();
}

void TGwControlButton::CMMouseLeave(TMessage& Message) {
    FMouseInControl = false;
    TGraphicControl::CMMouseLeave(Message);
    if (OnMouseLeave)
        OnMouseLeave(this);
    if (FFlat || GwThemesEnabled())
        Refresh();
}

void TGwControlButton::DrawClassicFrame(TRect& R, TFrameStyleEx UpStyle) {
    TCanvas* c = Canvas();
    // R is narrowed to the inside of what is drawn. A flat button that is not hot gets no frame
    // and keeps R.
    if (!FFlat) {
        R = FPressed ? DrawBox(c, R, clBtnShadow) : DrawBorderSides(c, R, UpStyle);
    } else if (Active()) {
        R = DrawBorderSides(c, R, FPressed ? fsStatus : fsPopup);
    }
}

// Index into the themed looks: normal, disabled, hot, pressed.
int TGwControlButton::ThemedState() const {
    // Pressed beats hot, and hot (including design time) beats disabled.
    if (FPressed)
        return 3;
    if (Active())
        return 2;
    return Enabled() ? 0 : 1;
}

void TGwControlButton::DrawBtnFace(TRect& R) {
    if (GwThemesEnabled()) {
        static const TThemedScrollBar Looks[] = {tsThumbBtnHorzNormal, tsThumbBtnHorzDisabled,
                                                 tsThumbBtnHorzHot, tsThumbBtnHorzPressed};
        if (FFlat && !Active()) {
            Canvas()->Brush()->SetColor(Color());
            Canvas()->FillRect(R);
        } else {
            // The thumb is drawn larger than the button so that its own edges stay outside.
            TRect big = R;
            // With R = (0, 0, 17, 21), big is (-1, -2, 19, 23), a 20 by 25 thumb. Under becomes
            // (1, 2, 18, 23), the part of the thumb copied onto R.
            InflateRect(big, 2, 2);
            ++big.Left;
            TBitmap tmp;
            tmp.SetSize(big.Width(), big.Height());
            ThemeServices()->DrawElement(tmp.Canvas(),
                                         TThemeServices::GetElementDetails(Looks[ThemedState()]),
                                         TRect(0, 0, big.Width(), big.Height()));
            TRect under = R;
            OffsetRect(under, -big.Left, -big.Top);
            Canvas()->CopyRect(R, tmp.Canvas(), under);
        }
        // Both themed looks leave a 2-pixel inset for what is drawn on top.
        InflateRect(R, -2, -2);
        return;
    }
    DrawClassicFrame(R, fsRaised);
    Canvas()->Brush()->SetColor(FFlat ? Color() : clBtnFace);
    Canvas()->FillRect(R);
}

void TGwControlButton::DrawSpinButton(TRect& R) {
    // Directions and the themed Looks rows are both indexed by the style value, so a new spin
    // style needs an entry in each at the same position.
    static const TDirection Directions[] = {dirUp, dirLeft, dirUp, dirRight, dirDown, dirDown};
    const TGwArrowState arrow{FPressed, Enabled()};
    if (GwThemesEnabled()) {
        // By style, as Directions; the face and drop-down styles never come here.
        static const TThemedSpin Looks[][4] = {
            {tsUpNormal, tsUpDisabled, tsUpHot, tsUpPressed},
            {tsDownHorzNormal, tsDownHorzDisabled, tsDownHorzHot, tsDownHorzPressed},
            {tsUpNormal, tsUpDisabled, tsUpHot, tsUpPressed},
            {tsUpHorzNormal, tsUpHorzDisabled, tsUpHorzHot, tsUpHorzPressed},
            {tsDownNormal, tsDownDisabled, tsDownHot, tsDownPressed},
            {tsDownNormal, tsDownDisabled, tsDownHot, tsDownPressed}};
        if (FFlat && !Active()) {
            Canvas()->Brush()->SetColor(Color());
            Canvas()->FillRect(R);
            DrawSpinArrow(Canvas(), R, uiWindows95, Directions[FStyle], arrow);
        } else {
            ThemeServices()->DrawElement(Canvas(),
                                         TThemeServices::GetElementDetails(Looks[FStyle][ThemedState()]), R);
        }
        InflateRect(R, -2, -2);
        return;
    }
    DrawClassicFrame(R, fsButtonUp);
    TColor fill = Color();
    // Classic non-flat buttons take clBtnFace when the owner of their owner reports the class name
    // TGwSpinEdit; otherwise they use the button's own colour.
    if (!FFlat && Owner() && Owner()->Owner() && Owner()->Owner()->ClassName() == "TGwSpinEdit")
        fill = clBtnFace;
    Canvas()->Brush()->SetColor(fill);
    Canvas()->FillRect(R);
    DrawSpinArrow(Canvas(), R, uiWindows95, Directions[FStyle], arrow);
}

void TGwControlButton::DrawDropDownButton(TRect& R) {
    const TGwArrowState arrow{FPressed, Enabled()};
    if (GwThemesEnabled()) {
        static const TThemedComboBox Looks[] = {tcDropDownButtonNormal, tcDropDownButtonDisabled,
                                                tcDropDownButtonHot, tcDropDownButtonPressed};
        // The combo element first grows by 1 on each side, so the net inset left for the arrow is
        // 1 pixel.
        InflateRect(R, 1, 1);
        if (FFlat && !Active()) {
            Canvas()->Brush()->SetColor(Color());
            Canvas()->FillRect(R);
            DrawDropDownArrow(Canvas(), R, uiWindows95, arrow);
        } else {
            ThemeServices()->DrawElement(Canvas(), TThemeServices::GetElementDetails(Looks[ThemedState()]),
                                         R);
        }
        InflateRect(R, -2, -2);
        return;
    }
    DrawBtnFace(R);
    DrawDropDownArrow(Canvas(), R, uiWindows95, arrow);
}

void TGwControlButton::DrawGlyph(const TRect& R) {
    int frame = 0;
    // Frame 2 is the pressed look and needs 3 frames; frame 1 is the disabled look and needs 2;
    // otherwise frame 0 is used. With 3 frames 16 wide, a pressed button draws source x 32 to 48.
    if (FNumGlyphs >= 3 && FPressed)
        frame = 2;
    else if (FNumGlyphs >= 2 && !Enabled())
        frame = 1;
    const TPoint size = GetImageSize();
    TBitmap tmp;
    tmp.SetSize(R.Width(), R.Height());
    const TRect all(0, 0, R.Width(), R.Height());
    // The face already painted under R is copied into tmp so the glyph's transparent pixels show
    // it, and tmp goes back in one draw.
    tmp.Canvas()->CopyRect(all, Canvas(), R);
    DrawFullTransparentBitmap(tmp.Canvas(), FGlyph.get(), all, Bounds(frame * size.x, 0, size.x, size.y),
                              FGlyph->TransparentColor());
    Canvas()->Draw(R.Left, R.Top, &tmp);
}

void TGwControlButton::Paint() {
    TRect r = ClientRect();
    switch (FStyle) {
    case cbsNone:
        DrawBtnFace(r);
        if (!FGlyph->Empty()) {
            InflateRect(r, -1, -1);
            const TPoint size = GetImageSize();
            TRect g = CenterRect(r, size.x, size.y);
            // The pressed glyph shifts right by 1, and down by 1 only in the classic look.
            if (FPressed)
                OffsetRect(g, 1, GwThemesEnabled() ? 0 : 1);
            DrawGlyph(g);
        }
        break;
    case cbsDropDown: DrawDropDownButton(r); break;
    default: DrawSpinButton(r); break;
    }
}
