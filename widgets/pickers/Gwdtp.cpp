// The Gw date-time picker: framing, flat button, state colours and the dropped month calendar.
#include "Gwdtp.h"

#include "Gwthemesrv.h"
#include "sysinfo.h"
#include "winapi.h"

// ---- month-calendar colours ----------------------------------------------------------------------

void TGwMonthCalColors::Assign(TPersistent* Source) {
    // Assign copies the six stored colours straight into FColors without going through SetColor,
    // so a calendar that already has a window is not recoloured here; a source of any other type
    // falls to the base class.
    if (auto* s = dynamic_cast<TGwMonthCalColors*>(Source)) {
        for (int i = 0; i < 6; ++i)
            FColors[i] = s->FColors[i];
        return;
    }
    TPersistent::Assign(Source);
}

void TGwMonthCalColors::SetColor(int Index, TColor Value) {
    // Only indexes 0 to MCSC_TRAILINGTEXT are taken; any other index is dropped silently.
    if (Index < 0 || Index > MCSC_TRAILINGTEXT)
        return;
    FColors[Index] = Value;
    // The value is stored even without a window, so SetAllColors can push it later; a live owner
    // gets it as RGB so that system colours are resolved first.
    if (FOwner && FOwner->HandleAllocated())
        FOwner->UpdateCalColors(Index, ColorToRGB(Value));
}

void TGwMonthCalColors::SetAllColors() {
    // Replays each stored colour through SetColor; CreateWnd calls this once the window exists,
    // because SetColor sends nothing before then.
    for (int i = 0; i < 6; ++i)
        SetColor(i, FColors[i]);
}

// ---- the dropped calendar ------------------------------------------------------------------------

TGwDropCalendar GwDropCalendar(TCalDayOfWeek FirstDayOfWeek, char LocaleFirstDay, bool ShowToday,
                               bool ShowTodayCircle, bool ShowWeekNumbers, int DropColumns, int DropRows,
                               int WeekNumberWidth, int CalWidth, int CalHeight) {
    // Each style flag lands in exactly one of the two masks, e.g. ShowToday true clears
    // MCS_NOTODAY and false sets it. A locale-default first day takes the locale's digit
    // character, so '6' gives 6.
    TGwDropCalendar d;
    d.FirstDay = FirstDayOfWeek == dowLocaleDefault ? LocaleFirstDay - '0' : int(FirstDayOfWeek);
    (ShowToday ? d.ClearStyles : d.SetStyles) |= MCS_NOTODAY;
    (ShowTodayCircle ? d.ClearStyles : d.SetStyles) |= MCS_NOTODAYCIRCLE;
    (ShowWeekNumbers ? d.SetStyles : d.ClearStyles) |= MCS_WEEKNUMBERS;
    // Worked example: CalWidth 180, WeekNumberWidth 25, week numbers shown and two columns give 2
    // * (180 + 4 + 25) = 418; the height is DropRows times CalHeight.
    int month = CalWidth + 4 + (ShowWeekNumbers ? WeekNumberWidth : 0);
    d.Width = DropColumns * month;
    d.Height = DropRows * CalHeight;
    return d;
}

// ---- life ----------------------------------------------------------------------------------------

TGwDateTimePicker::TGwDateTimePicker(TComponent* AOwner)
    : TGwFramedBase(AOwner), FCalColors(std::make_unique<TGwMonthCalColors>(this)) {}

// FCalColors is a unique_ptr, so the colour set goes with the picker.
TGwDateTimePicker::~TGwDateTimePicker() = default;

void TGwDateTimePicker::CreateWnd() {
    // The base makes the window first, since both the colour push and the format restore need a
    // handle.
    TDateTimePicker::CreateWnd();
    FCalColors->SetAllColors();
    // Restores the format that DestroyWnd read, so a recreated window keeps it.
    if (FFormatSaved)
        SetFormat(FSavedFormat);
}

void TGwDateTimePicker::DestroyWnd() {
    // Reads the format before the base destroys the window, while the window can still answer.
    FSavedFormat = Format();
    FFormatSaved = true;
    TDateTimePicker::DestroyWnd();
}

void TGwDateTimePicker::Loaded() {
    // After streaming, the colours and the frame are set to the unfocused, not-hovered state.
    TDateTimePicker::Loaded();
    UpdateColors();
    UpdateFrame(false, false);
}

void TGwDateTimePicker::Notification(TComponent* AComponent, TOperation Operation) {
    TDateTimePicker::Notification(AComponent, Operation);
    // A frame controller being freed is dropped from the framing so it is not used afterwards.
    if (Operation == opRemove)
        FFraming.ControllerRemoved(AComponent);
}

void TGwDateTimePicker::SetFormat(const std::string& Value) {
    // The string is handed to the window as a pointer; nothing is stored here, so DestroyWnd reads
    // it back from the window.
    Perform(DTM_SETFORMAT, 0, reinterpret_cast<LPARAM>(Value.c_str()));
}

bool TGwDateTimePicker::UpdateCalColors(int Index, TColor RGB) {
    // Without a window this reports success; the colour waits in the colour set for CreateWnd.
    // With a window, -1 from the message means failure.
    if (!HandleAllocated())
        return true;
    return Perform(DTM_SETMCCOLOR, WPARAM(Index), LPARAM(RGB)) != -1;
}

bool TGwDateTimePicker::FramingStored(TGwFrameControllerProperty Property) const {
    // The framing preference is always stored; every other property only when no frame controller
    // is set. The colour is also skipped while disabled, and the focus colour is skipped when it
    // resolves to the same RGB as Color.
    switch (Property) {
    case fcpFramingPreference: return true;
    case fcpColor: return !FrameController() && Enabled();
    case fcpFocusColor: return !FrameController() && ColorToRGB(FocusColor()) != ColorToRGB(Color());
    default: return !FrameController();
    }
}

// ---- framing -------------------------------------------------------------------------------------

void TGwDateTimePicker::SetFrameHotTrack(bool Value) {
    // Skipping an unchanged value saves a repaint.
    if (Value == FFraming.FrameHotTrack())
        return;
    FFraming.SetFrameHotTrack(Value);
    Invalidate();
}

void TGwDateTimePicker::SetFrameVisible(bool Value) {
    // Switching the frame on from off also turns Ctl3D on; switching it off leaves Ctl3D as it is.
    if (Value && Value != FFraming.FrameVisible())
        SetCtl3D(true);
    FFraming.SetFrameVisible(Value);
}

void TGwDateTimePicker::RepaintFrame() {
    // RDW_FRAME makes the non-client area repaint, which is where WMNCPaint draws the frame.
    if (HandleAllocated())
        RedrawWindow(Handle(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
}

// The frame and the button keep their look while the calendar is down.
void TGwDateTimePicker::UpdateFrame(bool ViaMouse, bool InFocus) {
    if (DroppedDown())
        return;
    // Focus and hover change only hot tracking or flat buttons. Without hot tracking, only the
    // button strip is invalidated: ClientWidth 120 and a scroll bar width of 17 give r.Left 101.
    if (HandleAllocated() && (FlatButtons() || FrameHotTrack())) {
        TRect r(0, 0, ClientWidth(), ClientHeight());
        if (!FrameHotTrack())
            r.Left = r.Right - GetSystemMetrics(SM_CXVSCROLL) - 2;
        RedrawWindow(Handle(), &r, nullptr, RDW_INVALIDATE | RDW_NOERASE | RDW_FRAME);
    }
    FFraming.UpdateFrame(ViaMouse, InFocus);
}

void TGwDateTimePicker::WMNCPaint(TWMNCPaint& Message) {
    TDateTimePicker::WMNCPaint(Message);
    // Base painting runs first; without a DC there is nothing to draw on.
    if (!Message.DC)
        return;
    // A copy (PaintTo) shows the frame in its normal look, focused or under the mouse alike.
    if (ControlState().Contains(csPaintCopy)) {
        if (FFraming.DrawsFrame()) {
            DrawFrame(Message.DC, Width(), Height(), FrameStyle(), Color(), FrameColor(), FrameSides(),
                      TGwFrameRing::NoColorRing);
            Message.Result = 0;
        }
        return;
    }
    // Result 0 is set only when the framing reports that it drew.
    if (FFraming.PaintFrame(Message.DC, Width(), Height(), TGwFrameRing::NoColorRing))
        Message.Result = 0;
}

void TGwDateTimePicker::PaintFlatButton(TCanvas* C, bool Copy) {
    // The flat button is drawn only when the framing draws, in combo-box mode, with flat buttons
    // on.
    if (!FFraming.DrawsFrame() || DateMode() != dmComboBox || !FlatButtons())
        return;
    const int sb = GetSystemMetrics(SM_CXVSCROLL);
    // A strip one scroll bar wide at the right, inset 2 pixels on screen or 4 in a copy: Width 120
    // and sb 17 give Left 99 and Right 118, or 116 in a copy.
    TRect r(Width() - sb - 4, 0, Width() - (Copy ? 4 : 2), Height() - (Copy ? 4 : 2));
    const bool down = DroppedDown();
    // Draws a downward triangle 10 wide and 5 high whose tip sits at the control's vertical
    // middle; a pressed button shifts it one pixel right and down.
    auto arrow = [&](TColor Pen, int cx) {
        int cy = r.Top + Height() / 2;
        if (down) {
            ++cx;
            ++cy;
        }
        C->Pen()->SetColor(Pen);
        C->Brush()->SetColor(Enabled() ? clBlack : clBtnShadow);
        C->Polygon({TPoint(cx, cy), TPoint(cx - 5, cy - 5), TPoint(cx + 5, cy - 5)});
    };
    // A button that is not hot blends into the box and its arrow sits one pixel further left.
    if (!FFraming.Hot()) {
        C->Brush()->SetColor(Color());
        C->FillRect(r);
        arrow(Color(), r.Left + sb / 2 - 1);
        return;
    }
    if (ThemeServices()->GetThemesEnabled()) {
        ThemeServices()->DrawElement(
            C, TThemeServices::GetElementDetails(down ? ttbButtonPressed : ttbButtonHot), r);
    } else {
        // A button-face colour gets a bevel that inverts while pressed; any other colour gets
        // coloured border sides. Either way the returned interior is filled.
        TRect inside =
            FlatButtonColor() == clBtnFace
                ? DrawBevel(C, r, down ? clBtnShadow : clBtnHighlight, down ? clBtnHighlight : clBtnShadow, 1)
                : DrawColorBorderSides(C, r, FlatButtonColor(), down ? fsStatus : fsPopup);
        C->Brush()->SetColor(FlatButtonColor());
        C->FillRect(inside);
    }
    arrow(FlatButtonColor(), r.Left + sb / 2);
}

// ---- the dropped calendar ------------------------------------------------------------------------

void TGwDateTimePicker::CalendarDropping() {
    HWND cal = reinterpret_cast<HWND>(Perform(DTM_GETMONTHCAL, 0, 0));
    if (!cal)
        return;
    // locale[0] starts as '0', which gives day 0 if the call leaves the buffer unwritten.
    char locale[4] = {'0'};
    GetLocaleInfo(LOCALE_USER_DEFAULT, LOCALE_IFIRSTDAYOFWEEK, locale, sizeof locale);
    TRect r;
    GetWindowRect(cal, &r);
    HDC dc = GetDC(nullptr);
    dc->SetFont(Font());
    // The week-number column is measured in the control's font from a sample string.
    int weekNumbers = dc->TextWidth(" 33   ");
    ReleaseDC(nullptr, dc);
    TGwDropCalendar d = GwDropCalendar(FirstDayOfWeek, locale[0], ShowToday, ShowTodayCircle, ShowWeekNumbers,
                                       FDropColumns, FDropRows, weekNumbers, r.Width(), r.Height());
    SendMessage(cal, MCM_SETFIRSTDAYOFWEEK, 0, d.FirstDay);
    // The set mask is applied before the clear mask; the resize keeps the calendar's position and
    // z-order.
    SetWindowLong(cal, GWL_STYLE, (GetWindowLong(cal, GWL_STYLE) | d.SetStyles) & ~d.ClearStyles);
    SetWindowPos(cal, nullptr, 0, 0, d.Width, d.Height, SWP_NOMOVE | SWP_NOZORDER);
}

// ---- messages ------------------------------------------------------------------------------------

void TGwDateTimePicker::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case CN_NOTIFY: {
        auto* hdr = reinterpret_cast<TNMHdr*>(Message.LParam);
        // The calendar is adjusted before the base handles the drop-down notification.
        if (hdr && hdr->code == DTN_DROPDOWN)
            CalendarDropping();
        TDateTimePicker::Dispatch(Message);
        return;
    }
    case WM_PAINT:
        TDateTimePicker::Dispatch(Message);
        // WParam carries a canvas; the flat button is painted over the base's output.
        if (Message.WParam)
            PaintFlatButton(reinterpret_cast<TCanvas*>(Message.WParam), ControlState().Contains(csPaintCopy));
        return;
    case WM_SIZE:
    case CM_COLORCHANGED:
        TDateTimePicker::Dispatch(Message);
        // The framing learns of a colour change before the frame repaints, so the repaint uses the
        // new colour.
        if (Message.Msg == CM_COLORCHANGED)
            FFraming.ColorChanged();
        if (FFraming.DrawsFrame())
            RepaintFrame();
        return;
    case CM_PARENTCOLORCHANGED:
        TDateTimePicker::Dispatch(Message);
        if (FFraming.FrameVisible())
            RepaintFrame();
        return;
    case CM_ENABLEDCHANGED:
        TDateTimePicker::Dispatch(Message);
        UpdateColors();
        return;
    case CM_ENTER:
        // On entering, the focus flag and the frame update before the base sees the message; on
        // leaving, after it.
        FFocused = true;
        UpdateFrame(false, true);
        TDateTimePicker::Dispatch(Message);
        return;
    case CM_EXIT:
        TDateTimePicker::Dispatch(Message);
        FFocused = false;
        UpdateFrame(false, false);
        return;
    case CM_MOUSEENTER:
        TDateTimePicker::Dispatch(Message);
        // The user's handler runs before the frame redraws for the mouse.
        if (OnMouseEnter)
            OnMouseEnter(this);
        UpdateFrame(true, true);
        return;
    case CM_MOUSELEAVE:
        TDateTimePicker::Dispatch(Message);
        if (OnMouseLeave)
            OnMouseLeave(this);
        UpdateFrame(true, false);
        return;
    default: TDateTimePicker::Dispatch(Message);
    }
}
