// The spin button pair, the rapid-fire button and the spinner.
#include "Gwspnedt.h"

#include "Gwthemesrv.h"
#include "Gwtmschema.h"
#include "sysutils.h"
#include "winapi.h"

// Caption and child-control acceptance are dropped from the style. The buttons exist before
// SetBounds runs, so the override already splits the 16 by 25 area between them, and FLast starts
// on the up/right button.
TGwSpinButtons::TGwSpinButtons(TComponent* AOwner) : TWinControl(AOwner) {
    SetControlStyle(ControlStyle() - TControlStyle{csAcceptsControls, csSetCaption});
    FUpRight = MakeButton();
    FDownLeft = MakeButton();
    FLast = FUpRight;
    ResetArrows();
    SetColor(clBtnFace);
    SetBounds(Left(), Top(), 16, 25);
}

TGwSpinButtons::~TGwSpinButtons() = default;

TGwControlButton* TGwSpinButtons::MakeButton() {
    // Each button is owned and parented by the pair, repeats while held, and expects two frames in
    // a custom glyph (normal and disabled).
    auto* b = new TGwControlButton(this);
    b->SetParent(this);
    b->RepeatClicks = true;
    b->SetNumGlyphs(2);
    b->OnMouseDown = [this](TObject* s, TMouseButton Button, TShiftState, int, int) {
        BtnMouseDown(s, Button);
    };
    b->OnClick = [this](TObject* s) { BtnClick(s); };
    b->OnGlyphChange = [this](TObject* s) { BtnGlyphChange(s); };
    return b;
}

void TGwSpinButtons::ResetArrows() {
    // Sets both buttons at once: sdUpDown gives up and down arrows, sdLeftRight gives right and
    // left.
    FUpRight->SetStyle(FDirection == sdUpDown ? cbsUp : cbsRight);
    FDownLeft->SetStyle(FDirection == sdUpDown ? cbsDown : cbsLeft);
}

void TGwSpinButtons::BtnGlyphChange(TObject* Sender) {
    auto* b = static_cast<TGwControlButton*>(Sender);
    // The flag decides whether a form stores that side's glyph. A custom glyph switches the button
    // to the plain face that draws it, and an empty one brings the arrows back.
    const bool custom = !b->Glyph()->Empty();
    (b == FUpRight ? FCustomUpRight : FCustomDownLeft) = custom;
    if (custom)
        b->SetStyle(cbsNone);
    else
        ResetArrows();
}

void TGwSpinButtons::SetDirection(TSpinDirection Value) {
    FDirection = Value;
    // Changing direction discards both custom glyphs; each SetGlyph(nullptr) also goes through
    // BtnGlyphChange and clears that side's stored flag.
    FUpRight->SetGlyph(nullptr);
    FDownLeft->SetGlyph(nullptr);
    ResetArrows();
    Invalidate();
}

void TGwSpinButtons::SetOrientation(TOrientation Value) {
    if (FOrientation == Value)
        return;
    FOrientation = Value;
    // While loading, the stored width already fits the orientation. Otherwise going vertical
    // halves it and going horizontal doubles it (a vertical 16 becomes 32), and SetWidth lays the
    // buttons out again through SetBounds.
    if (!ComponentState().Contains(csLoading))
        SetWidth(Value == orVertical ? Width() / 2 : Width() * 2);
    Invalidate();
}

void TGwSpinButtons::SetFlat(bool Value) {
    FFlat = Value;
    FUpRight->SetFlat(Value);
    FDownLeft->SetFlat(Value);
}

void TGwSpinButtons::SetColor(TColor Value) {
    TWinControl::SetColor(Value);
    FUpRight->SetColor(Value);
    FDownLeft->SetColor(Value);
}

void TGwSpinButtons::SetEnabled(bool Value) {
    TWinControl::SetEnabled(Value);
    FUpRight->SetEnabled(Value);
    FDownLeft->SetEnabled(Value);
}

void TGwSpinButtons::SetFocusControl(TWinControl* Value) {
    FFocusControl = Value;
    // The focus control's destruction then reaches Notification, which drops the pointer.
    if (Value)
        Value->FreeNotification(this);
}

void TGwSpinButtons::Notification(TComponent* AComponent, TOperation Operation) {
    TWinControl::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FFocusControl)
        FFocusControl = nullptr;
}

// A press whose focus change was refused is called off before the button tracks it, so neither
// its release nor its repeat clicks.
void TGwSpinButtons::BtnMouseDown(TObject* Sender, TMouseButton Button) {
    if (Button != mbLeft)
        return;
    // Recorded before the focus check, so LastButton names the button even when the press is
    // called off.
    FLast = static_cast<TGwControlButton*>(Sender);
    TWinControl* target = nullptr;
    // The focus control is preferred; the pair itself takes focus only when no eligible focus
    // control exists. Nothing happens when the chosen control already has focus.
    if (FFocusControl && FFocusControl->TabStop() && FFocusControl->CanFocus() && !FFocusControl->Focused())
        target = FFocusControl;
    else if (TabStop() && CanFocus() && !Focused())
        target = this;
    if (!target)
        return;
    target->SetFocus();
    // Abort raises the silent exception, which unwinds out of the button's mouse-down handling.
    if (!target->Focused())
        Abort();
}

void TGwSpinButtons::BtnClick(TObject* Sender) {
    // Any sender other than the up/right button counts as down/left.
    if (Sender == FUpRight)
        UpRightClick();
    else
        DownLeftClick();
}

void TGwSpinButtons::UpRightClick() {
    if (OnUpRightClick)
        OnUpRightClick(this);
}

void TGwSpinButtons::DownLeftClick() {
    if (OnDownLeftClick)
        OnDownLeftClick(this);
}

void TGwSpinButtons::AdjustDimensions(int& W, int& H) {
    // Skipped while loading (Loaded does the layout afterwards) and before both buttons exist. W
    // and H are not changed here; callers re-apply bounds only if they differ.
    if (ComponentState().Contains(csLoading) || !FUpRight || !FDownLeft)
        return;
    if (FOrientation == orVertical) {
        // When vertical, a height of 25 gives the up/right button 12 rows and the down/left button
        // the remaining 13, so the odd pixel goes to the lower button.
        const int half = H / 2;
        FUpRight->SetBounds(0, 0, W, half);
        FDownLeft->SetBounds(0, half, W, H - half);
    } else {
        // When horizontal, down/left takes the left half and up/right the right, with the odd
        // pixel on the right.
        const int half = W / 2;
        FDownLeft->SetBounds(0, 0, half, H);
        FUpRight->SetBounds(half, 0, W - half, H);
    }
}

void TGwSpinButtons::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    // The buttons are laid out before the base class applies the new size.
    AdjustDimensions(AWidth, AHeight);
    TWinControl::SetBounds(ALeft, ATop, AWidth, AHeight);
}

void TGwSpinButtons::WMSize(TWMSize& Message) {
    TWinControl::WMSize(Message);
    int w = Width(), h = Height();
    AdjustDimensions(w, h);
    if (w != Width() || h != Height())
        SetBounds(Left(), Top(), w, h);
    // Marks the message as handled.
    Message.Result = 0;
}

void TGwSpinButtons::Loaded() {
    // Layout skipped during loading is done here, once all stored properties are in.
    TWinControl::Loaded();
    int w = Width(), h = Height();
    AdjustDimensions(w, h);
    if (w != Width() || h != Height())
        SetBounds(Left(), Top(), w, h);
}

// Asks dialog navigation to leave arrow keys to the control, so KeyDown receives them.
void TGwSpinButtons::WMGetDlgCode(TMessage& Message) { Message.Result = DLGC_WANTARROWS; }

void TGwSpinButtons::KeyDown(WORD& Key, TShiftState Shift) {
    // Only up and down are mapped, whatever the direction. Each goes through the button's Click
    // and so on to OnUpRightClick or OnDownLeftClick.
    if (Key == VK_UP)
        FUpRight->Click();
    else if (Key == VK_DOWN)
        FDownLeft->Click();
    TWinControl::KeyDown(Key, Shift);
}

// ---- TGwRapidFireButton ----------------------------------------------------------------------------

TGwRapidFireButton::TGwRapidFireButton(TComponent* AOwner) : TSpeedButton(AOwner) {}

TGwRapidFireButton::~TGwRapidFireButton() = default;

void TGwRapidFireButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TSpeedButton::MouseDown(Button, Shift, X, Y);
    // With AutoRepeat off no timer is armed, and one left from earlier presses stays off.
    if (!AutoRepeat)
        return;
    if (!FRepeatTimer) {
        // Made on the first repeating press and owned by the button as its component.
        FRepeatTimer = new TTimer(this);
        FRepeatTimer->OnTimer = [this](TObject* Sender) { TimerExpired(Sender); };
    }
    FRepeatTimer->SetInterval(InitialDelay);
    FRepeatTimer->SetEnabled(true);
}

void TGwRapidFireButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TSpeedButton::MouseUp(Button, Shift, X, Y);
    // Any release stops the repeat.
    if (FRepeatTimer)
        FRepeatTimer->SetEnabled(false);
}

// Clicks only while the button is drawn down under the held mouse: dragged off, it waits.
void TGwRapidFireButton::TimerExpired(TObject*) {
    // After the first tick the shorter Delay applies.
    FRepeatTimer->SetInterval(Delay);
    if (State() != bsDown || !MouseCapture())
        return;
    try {
        Click();
    } catch (...) {
        // A failing click handler stops the timer before the exception goes on, so the click is
        // not retried every Delay.
        FRepeatTimer->SetEnabled(false);
        throw;
    }
}

void TGwRapidFireButton::Paint() {
    TSpeedButton::Paint();
    if (!FocusRect)
        return;
    // Drawn over the base paint, 3 pixels in from each edge, and shifted 1 down and right while
    // down.
    TRect r(3, 3, Width() - 3, Height() - 3);
    if (State() == bsDown)
        OffsetRect(r, 1, 1);
    Canvas()->DrawFocusRect(r);
}

void TGwRapidFireButton::SetScrollStyle(TGwScrollStyle Value) {
    if (Value == FScrollStyle)
        return;
    FScrollStyle = Value;
    // scsNone replaces the glyph with an empty bitmap instead of an arrow.
    if (Value == scsNone) {
        TBitmap none;
        SetGlyph(&none);
    } else
        AssignArrowGlyph();
}

// The system scroll arrow drawn on a scratch bitmap, cut down to the arrow itself.
void TGwRapidFireButton::AssignArrowGlyph() {
    // Both tables are indexed by TGwScrollStyle, and entry 0 belongs to scsNone, which
    // SetScrollStyle never sends here. Each cut crops the 17 by 17 drawing; scsUp's (4, 5, 13, 11)
    // gives a 9 by 6 glyph.
    static const unsigned Kinds[] = {0, DFCS_SCROLLLEFT, DFCS_SCROLLUP, DFCS_SCROLLRIGHT, DFCS_SCROLLDOWN};
    static const TRect Cuts[] = {TRect(), TRect(4, 4, 13, 13), TRect(4, 5, 13, 11), TRect(6, 4, 15, 13),
                                 TRect(4, 6, 13, 12)};
    TBitmap scratch;
    scratch.SetSize(17, 17);
    TRect all(0, 0, 17, 17);
    unsigned state = Kinds[FScrollStyle];
    // The pushed and inactive flags capture the button's state at the moment this runs.
    if (State() == bsDown)
        state |= DFCS_PUSHED;
    if (!Enabled())
        state |= DFCS_INACTIVE;
    DrawFrameControl(scratch.Canvas(), &all, DFC_SCROLL, state);
    const TRect cut = Cuts[FScrollStyle];
    TBitmap glyph;
    glyph.SetSize(cut.Width(), cut.Height());
    glyph.Canvas()->CopyRect(TRect(0, 0, cut.Width(), cut.Height()), scratch.Canvas(), cut);
    SetGlyph(&glyph);
}

// ---- TGwSpinner ------------------------------------------------------------------------------------

TGwSpinner::TGwSpinner(TComponent* AOwner)
    : TCustomControl(AOwner), FImageLink(std::make_unique<TChangeLink>()),
      FGlyph(std::make_unique<TBitmap>()) {
    // The spinner starts at 85 by 21, takes focus by Tab and uses its own window colour.
    SetBounds(Left(), Top(), 85, 21);
    SetTabStop(true);
    SetColor(clWindow);
    SetParentColor(false);
    // Any change in the linked image list may widen the buttons or raise the height, then
    // repaints.
    FImageLink->OnChange = [this](TObject*) {
        AdjustToImages();
        Invalidate();
    };
}

TGwSpinner::~TGwSpinner() {
    // Unregisters so the list no longer signals a link that is being freed.
    if (FImages)
        FImages->UnRegisterChanges(FImageLink.get());
}

// With Min = Max and no CheckRange there are no limits; with CheckRange every value is Min.
int TGwSpinner::CheckValue(int V) const {
    // With Min 0 and Max 100, 150 becomes 100 and -5 becomes 0. With Min = Max = 5 and no
    // CheckRange, 42 stays 42.
    if (FMin != FMax || FCheckRange) {
        if (V < FMin)
            return FMin;
        if (V > FMax)
            return FMax;
    }
    return V;
}

bool TGwSpinner::CanChange(int NewValue) {
    bool allow = true;
    // The handler sees the clamped value and vetoes by clearing the flag; without a handler every
    // change is allowed.
    if (OnChanging)
        OnChanging(this, NewValue, allow);
    return allow;
}

void TGwSpinner::Change() {
    if (OnChange)
        OnChange(this);
}

void TGwSpinner::SetValue(int V) {
    const int nv = CheckValue(V);
    // A clamped value equal to the current one raises nothing, so OnChanging runs only for real
    // changes.
    if (nv == FValue || !CanChange(nv))
        return;
    FValue = nv;
    Invalidate();
    Change();
}

void TGwSpinner::IncValue(int Amount) {
    const int old = FValue;
    SetValue(FValue + Amount);
    // Fires only when the value really moved, and reports the requested step. At value 95 with Max
    // 100, a step of 10 lands on 100 and reports 10; at 100 nothing fires.
    if (FValue != old && OnIncrement)
        OnIncrement(this, Amount);
}

void TGwSpinner::DecValue(int Amount) {
    const int old = FValue;
    SetValue(FValue - Amount);
    if (FValue != old && OnDecrement)
        OnDecrement(this, Amount);
}

// A range pushed shut by the other limit still holds the value: it becomes that one value at once
// (later values follow the range rule, where Min = Max means no limits).
void TGwSpinner::SetMin(int V) {
    FMin = V;
    // For example, with Min 0 and Max 100, SetMin(150) makes Max and the value 150. Since Min now
    // equals Max, later values are unlimited unless CheckRange is set.
    const bool pushed = FMin > FMax;
    if (pushed)
        FMax = FMin;
    SetValue(pushed ? FMin : FValue);
    Invalidate();
}

void TGwSpinner::SetMax(int V) {
    FMax = V;
    // SetMax(-10) with Min 0 makes both limits and the value -10.
    const bool pushed = FMax < FMin;
    if (pushed)
        FMin = FMax;
    SetValue(pushed ? FMax : FValue);
    Invalidate();
}

void TGwSpinner::SetCheckRange(bool V) {
    FCheckRange = V;
    // Re-applies the range rule to the current value, so turning CheckRange on with Min = Max
    // snaps the value to Min.
    SetValue(FValue);
}

void TGwSpinner::SetButtonColor(TColor V) {
    FButtonColor = V;
    Invalidate();
}

void TGwSpinner::SetButtonWidth(int V) {
    // Used by hit testing and every drawing step; AdjustToImages may raise it.
    FButtonWidth = V;
    Invalidate();
}

void TGwSpinner::SetFrameColor(TColor V) {
    FFrameColor = V;
    Invalidate();
}

void TGwSpinner::SetShowHexValue(bool V) {
    FShowHexValue = V;
    Invalidate();
}

void TGwSpinner::SetHexValuePrefix(const std::string& V) {
    FHexValuePrefix = V;
    Invalidate();
}

void TGwSpinner::SetThemeAware(bool V) {
    FThemeAware = V;
    Invalidate();
}

int TGwSpinner::GetImageIndex(TGwSpinnerArea Area) const {
    // -1 means no image, and the value area never has one.
    return Area == saMinusButton ? FImageIndexMinus : Area == saPlusButton ? FImageIndexPlus : -1;
}

void TGwSpinner::SetImageIndex(TGwSpinnerArea Area, int Index) {
    if (Area == saMinusButton)
        FImageIndexMinus = Index;
    else if (Area == saPlusButton)
        FImageIndexPlus = Index;
    Invalidate();
}

void TGwSpinner::SetImages(TCustomImageList* V) {
    // The old list is released first, so only one list signals this control.
    if (FImages)
        FImages->UnRegisterChanges(FImageLink.get());
    FImages = V;
    if (V) {
        V->RegisterChanges(FImageLink.get());
        // Lets Notification clear FImages when the list is destroyed.
        V->FreeNotification(this);
        AdjustToImages();
    }
    Invalidate();
}

// Buttons and height grow to hold the images.
void TGwSpinner::AdjustToImages() {
    if (!FImages)
        return;
    // Sizes only grow, to the image size plus 4: a 20-wide list widens 18-wide buttons to 24,
    // while a 16-wide one leaves them as they are.
    if (FImages->Width() > FButtonWidth)
        FButtonWidth = FImages->Width() + 4;
    if (FImages->Height() > Height())
        SetHeight(FImages->Height() + 4);
}

void TGwSpinner::CustomFramingChanged() {
    TGwFrameController* fc = FrameController();
    if (!fc || !fc->FrameVisible())
        return;
    // Only the properties named in FrameControllerNotifications are copied. Nothing happens
    // without a controller or when its frame is hidden.
    const TGwFrameControllerNotifications n = FrameControllerNotifications;
    if (n.Contains(fcpFrameColor))
        FFrameColor = fc->FrameColor();
    if (n.Contains(fcpFlatButtonColor))
        FButtonColor = fc->FlatButtonColor();
    if (n.Contains(fcpColor))
        SetColor(fc->Color());
    if (n.Contains(fcpParentColor))
        SetParentColor(fc->ParentColor());
    Invalidate();
}

void TGwSpinner::Notification(TComponent* AComponent, TOperation Operation) {
    TCustomControl::Notification(AComponent, Operation);
    if (Operation != opRemove)
        return;
    if (AComponent == FImages)
        FImages = nullptr;
    // The frame controller link is told of every removed component.
    FFrameController.Removed(AComponent);
}

std::string TGwSpinner::ValueText() const {
    if (!FShowHexValue)
        return IntToStr(FValue);
    // The value is shown as its unsigned bit pattern with at least one digit: 255 gives "$FF" and
    // -1 gives "$FFFFFFFF" with the default prefix.
    return FHexValuePrefix + IntToHex(unsigned(FValue), 1);
}

TGwSpinnerArea TGwSpinner::HitTest(int X, int Y) const {
    if (Y >= 0 && Y < Height()) {
        // The left strip is tested first. With width 85 and buttons 18 wide, X 0 to 17 is minus
        // and 67 to 84 is plus, and on a control too narrow for both the overlap goes to minus.
        // Anything between the strips or outside is the value.
        if (X >= 0 && X < FButtonWidth)
            return saMinusButton;
        if (X >= Width() - FButtonWidth && X < Width())
            return saPlusButton;
    }
    return saValue;
}

bool TGwSpinner::Pressed(TGwSpinnerArea Area) const {
    // The value area is never pressed or hot.
    return Area == saMinusButton ? FMinusPressed : Area == saPlusButton && FPlusPressed;
}

bool TGwSpinner::Hot(TGwSpinnerArea Area) const {
    return Area == saMinusButton ? FMinusHot : Area == saPlusButton && FPlusHot;
}

// ---- painting ----

void TGwSpinner::Paint() {
    DrawFrame();
    DrawValue();
    // The buttons sit 1 pixel inside the frame, and the focus rectangle runs between them.
    DrawButton(saMinusButton, FMinusPressed, TRect(1, 1, FButtonWidth - 1, Height() - 1));
    DrawButton(saPlusButton, FPlusPressed, TRect(Width() - FButtonWidth + 1, 1, Width() - 1, Height() - 1));
    if (Focused() && ShowFocusRect) {
        Canvas()->Brush()->SetColor(Color());
        Canvas()->DrawFocusRect(TRect(FButtonWidth + 1, 2, Width() - FButtonWidth - 1, Height() - 2));
    }
}

// Themed drawing needs both this property and the system's visual styles.
bool TGwSpinner::UsesThemes() const { return FThemeAware && ThemeServices()->ThemesEnabled(); }

// Under visual styles the frame is the edit's, and the separators take the border colour of the
// edit part just drawn (the frame colour where the theme has none).
void TGwSpinner::DrawFrame() {
    TCanvas* C = Canvas();
    if (UsesThemes()) {
        const TThemedElementDetails edit =
            TThemeServices::GetElementDetails(Enabled() ? teEditTextNormal : teEditTextDisabled);
        ThemeServices()->DrawElement(C->Handle(), edit, ClientRect());
        COLORREF border = 0;
        // When GetThemeColor is unavailable or fails, the frame colour is used instead.
        const bool known = GetThemeColor && GetThemeColor(ThemeServices()->GetTheme(edit.Element), edit.Part,
                                                          edit.State, TMT_BORDERCOLOR, &border) == S_OK;
        C->Pen()->SetColor(known ? TColor(border) : FFrameColor);
    } else {
        C->Brush()->SetColor(Enabled() ? Color() : clBtnFace);
        C->Pen()->SetColor(Enabled() ? FFrameColor : clBtnShadow);
        C->Rectangle(0, 0, Width(), Height());
    }
    // With width 85 and buttons 18 wide, the separators fall at x 17 and 67.
    for (int x : {FButtonWidth - 1, Width() - FButtonWidth}) {
        C->MoveTo(x, 1);
        C->LineTo(x, Height() - 1);
    }
}

// Centred on the middle of the control, clipped to the room between the buttons.
void TGwSpinner::DrawValue() {
    TCanvas* C = Canvas();
    C->Font()->Assign(Font());
    if (!Enabled())
        C->Font()->SetColor(clBtnShadow);
    TRect r(FButtonWidth, 1, Width() - FButtonWidth, Height() - 1);
    const std::string text = ValueText();
    // Vertical centring uses the text height; horizontal centring uses TA_CENTER at the control's
    // middle. The previous alignment and brush style are put back afterwards.
    const int y = r.Top + (r.Height() - C->TextHeight(text)) / 2;
    C->Brush()->SetStyle(bsClear);
    const unsigned align = C->SetTextAlign(TA_CENTER);
    C->TextRect(r, Width() / 2, y, text);
    C->SetTextAlign(align);
    C->Brush()->SetStyle(bsSolid);
}

// Under visual styles the plus button is the spin element's horizontal up part and the minus its
// horizontal down part, with a window-coloured line along the edge that faces the value.
void TGwSpinner::DrawButton(TGwSpinnerArea Area, bool Down, const TRect& R) {
    TCanvas* C = Canvas();
    if (UsesThemes()) {
        const bool plus = Area == saPlusButton;
        TThemedSpin look = plus ? tsUpHorzNormal : tsDownHorzNormal;
        // Pressed beats disabled, which beats hot.
        if (Down)
            look = plus ? tsUpHorzPressed : tsDownHorzPressed;
        else if (!Enabled())
            look = plus ? tsUpHorzDisabled : tsDownHorzDisabled;
        else if (Hot(Area))
            look = plus ? tsUpHorzHot : tsDownHorzHot;
        ThemeServices()->DrawElement(C->Handle(), TThemeServices::GetElementDetails(look), R);
        C->Pen()->SetColor(clWindow);
        const int x = plus ? R.Left : R.Right - 1;
        C->MoveTo(x, R.Top);
        C->LineTo(x, R.Bottom);
    } else
        DrawClassicButton(Area, Down, R);
    // Pen and brush go back to window colours for whatever draws next.
    C->Pen()->SetColor(clWindowText);
    C->Brush()->SetColor(clWindow);
}

void TGwSpinner::DrawClassicButton(TGwSpinnerArea Area, bool Down, const TRect& R) {
    TCanvas* C = Canvas();
    // The box in window colour leaves a 1-pixel border, and inner is what remains.
    TRect inner = DrawBox(C, R, clWindow);
    const bool hot = Hot(Area);
    // The order matches the themed look: pressed, disabled, then hot, which also gets a darker
    // inner box and a lighter fill.
    if (Down)
        C->Brush()->SetColor(DarkerColor(FButtonColor, 20));
    else if (!Enabled())
        C->Brush()->SetColor(clBtnFace);
    else if (hot) {
        inner = DrawBox(C, inner, DarkerColor(FButtonColor, 20));
        C->Brush()->SetColor(LighterColor(FButtonColor, 10));
    } else
        C->Brush()->SetColor(FButtonColor);
    C->FillRect(inner);
    const int index = GetImageIndex(Area);
    // An image is centred in the fill area when a list and an index are set. Otherwise an arrow is
    // drawn over the whole button rectangle, left for minus and right for plus.
    if (FImages && index != -1) {
        const int cx = (inner.Left + inner.Right) / 2, cy = (inner.Top + inner.Bottom) / 2;
        FImages->Draw(C, cx - FImages->Width() / 2, cy - FImages->Height() / 2, index, Enabled());
    } else
        DrawSpinArrow(C, R, uiWindows95, Area == saPlusButton ? dirRight : dirLeft,
                      TGwArrowState{Down, Enabled()});
}

// ---- input ----

TPoint TGwSpinner::CursorInClient() {
    // Gives client coordinates where no mouse position comes with the event, as on timer ticks and
    // mouse entry.
    TPoint p;
    GetCursorPos(&p);
    return ScreenToClient(p);
}

void TGwSpinner::StepAt(TGwSpinnerArea Area) {
    // The value area steps nothing.
    if (Area == saPlusButton)
        IncValue(Increment);
    else if (Area == saMinusButton)
        DecValue(Increment);
}

void TGwSpinner::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TCustomControl::MouseDown(Button, Shift, X, Y);
    // Any mouse button takes focus outside design time.
    if (!ComponentState().Contains(csDesigning) && CanFocus())
        SetFocus();
    if (Button != mbLeft)
        return;
    const TGwSpinnerArea area = HitTest(X, Y);
    // A press on the value neither marks a button nor starts repeating.
    if (area == saValue)
        return;
    FMinusPressed = area == saMinusButton;
    FPlusPressed = area == saPlusButton;
    if (!FRepeatTimer) {
        FRepeatTimer = new TTimer(this);
        FRepeatTimer->OnTimer = [this](TObject* Sender) { TimerExpired(Sender); };
    }
    // The first repeat comes after FInitialRepeatDelay, then TimerExpired switches to
    // FRepeatDelay.
    FRepeatTimer->SetInterval(FInitialRepeatDelay);
    FRepeatTimer->SetEnabled(true);
    Invalidate();
}

void TGwSpinner::TimerExpired(TObject*) {
    FRepeatTimer->SetInterval(FRepeatDelay);
    try {
        // Steps wherever the cursor is now, not at the pressed button. Dragged from minus onto
        // plus it repeats plus, and over the value it steps nothing while the timer runs on.
        StepAt(HitTest(CursorInClient()));
    } catch (...) {
        // A failing handler stops the repeat before the exception goes on.
        FRepeatTimer->SetEnabled(false);
        throw;
    }
}

// The button under the mouse at release steps once, whatever the press was on (the value too).
void TGwSpinner::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TCustomControl::MouseUp(Button, Shift, X, Y);
    if (Button != mbLeft)
        return;
    // Stopped before the final step so no tick lands after the release.
    if (FRepeatTimer)
        FRepeatTimer->SetEnabled(false);
    FMinusPressed = FPlusPressed = false;
    Invalidate();
    StepAt(HitTest(X, Y));
}

void TGwSpinner::SetHot(TGwSpinnerArea Area) {
    // Repaints only when the hot area actually changes.
    if (Area == FLastHot)
        return;
    FLastHot = Area;
    FMinusHot = Area == saMinusButton;
    FPlusHot = Area == saPlusButton;
    Invalidate();
}

void TGwSpinner::MouseMove(TShiftState Shift, int X, int Y) {
    TCustomControl::MouseMove(Shift, X, Y);
    SetHot(HitTest(X, Y));
}

void TGwSpinner::CMMouseEnter(TMessage& Message) {
    TCustomControl::CMMouseEnter(Message);
    // The enter message carries no position, so the cursor is read directly.
    SetHot(HitTest(CursorInClient()));
}

void TGwSpinner::CMMouseLeave(TMessage& Message) {
    TCustomControl::CMMouseLeave(Message);
    // Leaving clears both hot flags.
    SetHot(saValue);
}

void TGwSpinner::CMEnabledChanged(TMessage& Message) {
    TCustomControl::CMEnabledChanged(Message);
    Invalidate();
}

void TGwSpinner::DoEnter() {
    TCustomControl::DoEnter();
    Invalidate();
}

void TGwSpinner::DoExit() {
    TCustomControl::DoExit();
    Invalidate();
}

void TGwSpinner::WMGetDlgCode(TMessage& Message) { Message.Result = DLGC_WANTARROWS; }

void TGwSpinner::KeyDown(WORD& Key, TShiftState Shift) {
    // The base call runs OnKeyDown first, and the key is not cleared after stepping. Right and the
    // keypad plus step up like Up; Left and the keypad minus step down.
    TCustomControl::KeyDown(Key, Shift);
    switch (Key) {
    case VK_UP:
    case VK_RIGHT:
    case VK_ADD: IncValue(Increment); break;
    case VK_DOWN:
    case VK_LEFT:
    case VK_SUBTRACT: DecValue(Increment); break;
    case VK_PRIOR: IncValue(PageSize); break;
    case VK_NEXT: DecValue(PageSize); break;
    }
}

void TGwSpinner::KeyPress(char& Key) {
    TCustomControl::KeyPress(Key);
    if (TabOnEnter && Key == '\r') {
        // Enter is swallowed and a Tab key-down is posted in its place; without a window handle it
        // is only swallowed.
        Key = 0;
        if (HandleAllocated())
            PostMessage(Handle(), WM_KEYDOWN, VK_TAB, 0);
    }
}

bool TGwSpinner::DoMouseWheelDown(TShiftState Shift, TPoint MousePos) {
    TCustomControl::DoMouseWheelDown(Shift, MousePos);
    // Ctrl takes a page step, and the wheel is reported handled whatever the base returned.
    DecValue(Shift.Contains(ssCtrl) ? PageSize : Increment);
    return true;
}

bool TGwSpinner::DoMouseWheelUp(TShiftState Shift, TPoint MousePos) {
    TCustomControl::DoMouseWheelUp(Shift, MousePos);
    IncValue(Shift.Contains(ssCtrl) ? PageSize : Increment);
    return true;
}

// At design time a click on a button goes to the control unless Shift and Ctrl are both held.
void TGwSpinner::CMDesignHitTest(TWMMouse& Message) {
    // Shift and Ctrl are read from the message's key flags.
    const TShiftState shift = KeysToShiftState(WORD(Message.Keys));
    const bool both = shift.Contains(ssShift) && shift.Contains(ssCtrl);
    Message.Result = HitTest(Message.XPos, Message.YPos) != saValue && !both ? 1 : 0;
}
