// The Gw date-time edit: lenient typed dates and times, stepping keys, the date range, and the
// drop-down month calendar or clock.
#include <cmath>

#include "Gwdropedit.h"
#include "Gwutils.h"
#include "forms.h"

namespace {

// floor keeps whole days even before day zero: floor(-1.25) is -2, so DayPart(-1.25) is 0.75.
double WholeDays(TDateTime D) { return std::floor(D); }
double DayPart(TDateTime D) { return D - std::floor(D); }

} // namespace

// The calendar and clock-face colours are owned by the edit, built with no owner of their own.
TGwDateTimeEdit::TGwDateTimeEdit(TComponent* AOwner)
    : TGwCustomEdit(AOwner), FCalendarColors(std::make_unique<TGwCalendarColors>(nullptr)),
      FClockFaceColors(std::make_unique<TGwClockFaceColors>(nullptr)) {
    SetDropButtonVisible(true);
}

TGwDateTimeEdit::~TGwDateTimeEdit() = default;

TDateTime TGwDateTimeEdit::Date() const { return WholeDays(FValue); }
TDateTime TGwDateTimeEdit::Time() const { return DayPart(FValue); }

// A bound of zero means no bound on that side; the maximum is checked first.
void TGwDateTimeEdit::CheckRange(TDateTime D) const {
    if (FMaxDate != 0 && D > FMaxDate)
        throw EGwCalendarError(::Format("Date exceeds maximum of %s", DateToStr(FMaxDate)));
    if (FMinDate != 0 && D < FMinDate)
        throw EGwCalendarError(::Format("Date is less than minimum of %s", DateToStr(FMinDate)));
}

// The range is checked before anything changes, so a date out of range leaves value and text as
// they were.
void TGwDateTimeEdit::SetDate(TDateTime Value) {
    CheckRange(Value);
    FValue = Value;
    FDateSet = true;
    FEditType = etDate;
    CheckDateTimeChange();
    // FSetting makes UpdateText show the value even when it is zero.
    FSetting = true;
    UpdateText();
    FSetting = false;
}

// Times are not range-checked; only the date bounds exist.
void TGwDateTimeEdit::SetTime(TDateTime Value) {
    FValue = Value;
    FTimeSet = true;
    FEditType = etTime;
    CheckDateTimeChange();
    FSetting = true;
    UpdateText();
    FSetting = false;
}

// The minimum is cut to whole days; the current value is clamped to the new bounds before FMinDate
// is stored.
void TGwDateTimeEdit::SetMinDate(TDateTime Value) {
    Value = WholeDays(Value);
    if (FMaxDate != 0 && Value > FMaxDate)
        throw EGwCalendarError(::Format("Date exceeds maximum of %s", DateToStr(FMaxDate)));
    SetRange(Value, FMaxDate);
    FMinDate = Value;
}

void TGwDateTimeEdit::SetMaxDate(TDateTime Value) {
    Value = WholeDays(Value);
    // A new maximum of zero removes the bound and skips the check.
    if (FMinDate != 0 && Value != 0 && Value < FMinDate)
        throw EGwCalendarError(::Format("Date is less than minimum of %s", DateToStr(FMinDate)));
    SetRange(FMinDate, Value);
    FMaxDate = Value;
}

// Clamps only a date edit holding a nonzero value; below the minimum wins over above the maximum,
// so 100 with minimum 120 becomes 120.
void TGwDateTimeEdit::SetRange(TDateTime Min, TDateTime Max) {
    if (!IsDate() || FValue == 0)
        return;
    TDateTime v = FValue;
    if (Min != 0 && v < Min)
        v = Min;
    else if (Max != 0 && v > Max)
        v = Max;
    // An unchanged value fires no event and leaves the text alone.
    if (v == FValue)
        return;
    FValue = v;
    CheckDateTimeChange();
    UpdateText();
}

void TGwDateTimeEdit::SetEditType(TGwDTEditType Value) {
    if (Value == FEditType)
        return;
    FEditType = Value;
    // The text is reparsed under the new type, since SetDateTime asks IsDate again.
    ReformatDateTime();
}

void TGwDateTimeEdit::SetFormat(const std::string& Value) {
    if (Value == FFormat)
        return;
    // Text typed under the old format is committed before the format changes.
    SetDateTime();
    FFormat = Value;
    UpdateText();
}

void TGwDateTimeEdit::Clear() {
    // FUpdating keeps Change from parsing the emptied text.
    FUpdating = true;
    SetText("");
    FUpdating = false;
    FValue = 0;
    CheckDateTimeChange();
    // With both flags clear and the value zero, UpdateText leaves the text empty.
    FDateSet = FTimeSet = false;
    UpdateText();
}

void TGwDateTimeEdit::UpdateText() {
    // An empty FFormat falls back to "ddddd" for a date edit and "t" for a time edit.
    const std::string format = !FFormat.empty() ? FFormat : IsDate() ? "ddddd" : "t";
    const bool set = IsDate() ? FDateSet : FTimeSet;
    FUpdating = true;
    try {
        // A zero value that was never set shows as empty text, unless a setter is running.
        SetText(FValue == 0 && !set && !FSetting ? std::string() : FormatDateTime(format, FValue));
    } catch (...) {
        // FUpdating is reset before the error goes on, so later typing is still parsed.
        FUpdating = false;
        throw;
    }
    FUpdating = false;
    // Text set here is not user input, so it is marked unmodified and SetDateTime will not parse
    // it again.
    SetModified(false);
}

void TGwDateTimeEdit::SetDateTime() {
    // Only text the user changed is parsed; the flag is cleared first so a failed parse is not
    // retried on every call.
    if (!Modified())
        return;
    SetModified(false);
    if (IsDate()) {
        TDateTime v = 0;
        if (!StrToDateEx(Text(), v))
            return; // the typed text stays until the edit is left
        FValue = v;
        FDateSet = true;
    } else {
        // A time edit takes the parse result as it comes, with no failure path here.
        FValue = StrToTimeEx(Text());
        FTimeSet = true;
    }
    CheckDateTimeChange();
}

void TGwDateTimeEdit::CheckDateTimeChange() {
    // A time edit compares only the time of day, a date edit only whole days, so 45000.25 to
    // 45000.75 in a date edit fires nothing.
    const bool changed =
        IsTime() ? DayPart(FValue) != DayPart(FLastValue) : WholeDays(FValue) != WholeDays(FLastValue);
    if (!changed)
        return;
    // FLastValue moves only when the event fires.
    FLastValue = FValue;
    DateTimeChange();
}

void TGwDateTimeEdit::DateTimeChange() {
    if (OnDateTimeChange)
        OnDateTimeChange(this, FValue);
}

void TGwDateTimeEdit::InvalidDate(bool& KeepFocused, bool& KeepInvalidText, TDateTime& NewDate) {
    if (OnInvalidDate)
        OnInvalidDate(this, KeepFocused, KeepInvalidText, NewDate);
}

// The typed text is kept before SetDateTime so it can be put back if the handler asks.
void TGwDateTimeEdit::ReformatDateTime() {
    const std::string typed = Text();
    SetDateTime();
    bool keepFocused = false, keepText = false;
    if (IsDate()) {
        TDateTime v = 0;
        // The typed text is parsed again on its own to find out whether it is a date at all.
        if (!StrToDateEx(typed, v)) {
            TDateTime newDate = 0;
            // The handler may set the focus flag, the keep-text flag and a replacement date; they
            // start as false, false and 0.
            InvalidDate(keepFocused, keepText, newDate);
            FValue = newDate;
            // A replacement of zero leaves the date unset, so the text shows empty.
            FDateSet = newDate != 0;
            CheckDateTimeChange();
            if (keepFocused || keepText) {
                SetFocus();
                if (keepText || FValue == 0) {
                    FUpdating = true;
                    SetText(keepText ? typed : std::string());
                    FUpdating = false;
                }
                // Calls off the focus change under way so the edit keeps the focus.
                Abort();
            }
        }
        // A nonzero date out of range throws here, before UpdateText.
        if (FValue != 0)
            CheckRange(FValue);
    }
    UpdateText();
}

void TGwDateTimeEdit::Change() {
    // Text set by the edit itself (FUpdating) is not reparsed.
    if (!FUpdating)
        SetDateTime();
    TGwCustomEdit::Change();
}

void TGwDateTimeEdit::Step(TStep Kind, int Count) {
    // An empty edit steps from now for hours and minutes, from today for days, months and years.
    if (FValue == 0)
        FValue = Kind == stHour || Kind == stMinute ? Now() : ::Date();
    switch (Kind) {
    case stDay: FValue = IncDay(FValue, Count); break;
    case stMonth: FValue = IncMonth(FValue, Count); break;
    case stYear: FValue = IncYear(FValue, Count); break;
    case stHour: FValue = IncHour(FValue, Count); break;
    case stMinute: FValue = IncMinute(FValue, Count); break;
    }
    // A time edit stepped below zero is moved forward one whole day.
    if (FValue < 0 && IsTime())
        FValue += 1;
    (IsDate() ? FDateSet : FTimeSet) = true;
    CheckDateTimeChange();
    // The stepped part is marked set, so even a zero result is shown.
    UpdateText();
}

// The base class runs first and may already consume the key by setting it to 0.
void TGwDateTimeEdit::KeyDown(WORD& Key, TShiftState Shift) {
    TGwCustomEdit::KeyDown(Key, Shift);
    // A read-only edit keeps its value: stepping would change it.
    if (Key == 0 || ReadOnly())
        return;
    // Up and Page Up step forward, every other key backward; keys that step nothing return before
    // Key is cleared.
    const int sign = Key == VK_UP || Key == VK_PRIOR ? 1 : -1;
    if (IsTime()) {
        if (Key == VK_PRIOR || Key == VK_NEXT)
            Step(stHour, sign);
        else if (Key == VK_UP || Key == VK_DOWN)
            Step(stMinute, sign);
        else
            return;
    } else if (Key == VK_UP || Key == VK_DOWN)
        Step(stDay, sign);
    else if (Key == VK_PRIOR || Key == VK_NEXT)
        Step(Shift.Contains(ssShift) ? stYear : stMonth, sign);
    else
        return;
    // Clearing Key marks it handled.
    Key = 0;
}

void TGwDateTimeEdit::KeyPress(char& Key) {
    const bool plus = Key == '+' || Key == '=';
    const bool minus = Key == '-' || Key == '_';
    // A read-only edit swallows the stepping characters.
    if (ReadOnly() && (plus || minus)) {
        Key = 0;
        return;
    }
    if (IsTime()) {
        const auto u = static_cast<unsigned char>(Key);
        // Codes from 0xC0 up and the codes 0xA8 and 0xB8 also count as letters here.
        const bool letter =
            (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || u >= 0xC0 || u == 0xA8 || u == 0xB8;
        const char upper = char(u >= 'a' && u <= 'z' ? u - 32 : u);
        // Only A, M and P in either case pass, the letters of the AM/PM markers; other letters are
        // rejected.
        if (letter && upper != 'A' && upper != 'M' && upper != 'P') {
            Key = 0;
            InvalidKeyPressed();
            return;
        }
        // If the separator itself is one of these characters, it is typed as the separator rather
        // than stepping.
        if (Key != TimeSeparator && (plus || minus)) {
            Step(stHour, plus ? 1 : -1);
            Key = 0;
            return;
        }
    } else if (Key != DateSeparator && (plus || minus)) {
        Step(stDay, plus ? 1 : -1);
        Key = 0;
        return;
    }
    TGwCustomEdit::KeyPress(Key);
}

void TGwDateTimeEdit::DoEnter() {
    TGwCustomEdit::DoEnter();
    // Shows the value formatted again on entry.
    UpdateText();
}

void TGwDateTimeEdit::DoExit() {
    TGwCustomEdit::DoExit();
    // FExiting stops a second exit from running while the first shows its message or refocuses;
    // nothing is done during destruction.
    if (FExiting || ComponentState().Contains(csDestroying))
        return;
    FExiting = true;
    try {
        ReformatDateTime();
    } catch (const EAbort&) {
        FExiting = false;
        throw;
    } catch (const Exception&) {
        FExiting = false;
        Application->MessageBox("Date is beyond valid date range", Application->Title(),
                                MB_OK | MB_ICONERROR);
        SetFocus();
        Abort();
    }
    FExiting = false;
}

void TGwDateTimeEdit::Dispatch(TMessage& Message) {
    if (Message.Msg == WM_GETDLGCODE) {
        // Wanting the arrows keeps the dialog from using them to move focus, so KeyDown can step
        // with them.
        Message.Result = DLGC_WANTARROWS | DLGC_HASSETSEL;
        return;
    }
    TGwCustomEdit::Dispatch(Message);
}

// OnEnter, OnExit and the form's KeyPreview are switched off while the popup shows, so moving
// focus into it fires no handlers and the form does not take its keys.
template <class F> void TGwDateTimeEdit::WithPopup(F&& Show) {
    TNotifyEvent enter = OnEnter, exit = OnExit;
    OnEnter = nullptr;
    OnExit = nullptr;
    TCustomForm* form = GetParentForm(this);
    const bool preview = form && form->KeyPreview();
    if (form)
        form->SetKeyPreview(false);
    TControlGuard alive(this);
    try {
        Show();
    } catch (const std::exception&) {
        // A popup that fails leaves the edit as it was.
    }
    // If the edit was destroyed while the popup showed, none of its members are touched again.
    if (!alive.Alive())
        return;
    if (form)
        form->SetKeyPreview(preview);
    OnEnter = enter;
    OnExit = exit;
}

void TGwDateTimeEdit::DropDown() {
    // A read-only edit opens no popup.
    if (ReadOnly())
        return;
    TGwCustomEdit::DropDown();
    WithPopup([this] {
        if (IsDate())
            DisplayCalendar();
        else
            DisplayTimePicker();
    });
}

void TGwDateTimeEdit::DisplayCalendar() {
    // The panel lives only for this call; the calendar is created with the panel as its owner.
    auto panel = std::make_unique<TGwPopupPanel>(nullptr);
    panel->SetVisible(false);
    panel->SetParent(GetParentForm(this));
    auto* calendar = new TGwCalendar(panel.get());
    calendar->SetParent(panel.get());
    calendar->Font()->SetName(Font()->Name());
    calendar->Font()->SetColor(Font()->Color());
    calendar->SetColor(Color());
    calendar->SetButtonColor(PopupButtonColor);
    calendar->SetButtonFontColor(PopupButtonFontColor);
    calendar->SetElements(CalendarElements);
    calendar->SetFirstDayOfWeek(FirstDayOfWeek);
    calendar->SetCaptionClearBtn(CaptionClearBtn);
    calendar->SetCaptionTodayBtn(CaptionTodayBtn);
    calendar->OnViewDateChange = OnViewDateChange;
    calendar->SetMinDate(FMinDate);
    calendar->SetMaxDate(FMaxDate);
    calendar->SetCalendarColors(FCalendarColors.get());
    if (FrameVisible()) {
        panel->SetFlatColor(FrameColor());
        panel->SetBorderOuter(FrameStyle());
    }
    // Opens on the current date or, if none, today, then clamped into the range.
    TDateTime start = Date() != 0 ? Date() : WholeDays(::Date());
    if (FMinDate != 0 && start < FMinDate)
        start = FMinDate;
    if (FMaxDate != 0 && start > FMaxDate)
        start = FMaxDate;
    calendar->SetDate(start);
    // A day, today or clear picked (or Enter) accepts; the arrows and the month only browse.
    bool picked = false;
    calendar->OnChange = [&](TObject*) { picked = true; };
    calendar->OnKeyDown = [&](TObject*, WORD& Key, TShiftState) { picked = picked || Key == VK_RETURN; };
    calendar->OnClick = [&](TObject* Sender) {
        if (picked)
            panel->Close(Sender);
    };
    panel->SetAutoSize(true);
    // A popup that returns false leaves the edit unchanged.
    if (!panel->Popup(this))
        return;
    // A zero date from the calendar clears the edit; any other date goes through SetDate and its
    // range check.
    if (calendar->Date() == 0)
        Clear();
    else
        SetDate(calendar->Date());
}

void TGwDateTimeEdit::DisplayTimePicker() {
    auto panel = std::make_unique<TGwPopupPanel>(nullptr);
    panel->SetVisible(false);
    panel->SetParent(GetParentForm(this));
    // The picker is created with the panel as owner and closed by its Set button.
    auto* picker = new TGwTimePicker(panel.get());
    picker->SetParent(panel.get());
    picker->Font()->SetName(Font()->Name());
    picker->SetColor(Color());
    picker->SetButtonColor(PopupButtonColor);
    picker->SetButtonFontColor(PopupButtonFontColor);
    picker->SetCaptionAM(CaptionAM);
    picker->SetCaptionPM(CaptionPM);
    picker->SetCaptionSet(CaptionSet);
    picker->SetClockFaceColors(FClockFaceColors.get());
    picker->RestrictMinutes = RestrictMinutes;
    picker->ShowHowToUseHint = ShowHowToUseHint;
    picker->HowToUseMsg = HowToUseMsg;
    picker->SetShowSetButton(true);
    // A time that was set stays even at midnight; otherwise the picker opens on the current time
    // of day.
    picker->SetTime(Time() != 0 || FTimeSet ? Time() : DayPart(Now()));
    picker->OnSetBtnClick = [&](TObject* Sender) { panel->Close(Sender); };
    if (panel->Popup(this))
        SetTime(picker->Time());
}
