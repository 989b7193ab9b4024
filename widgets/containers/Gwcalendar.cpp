// The month calendar of unit Gwpopups.
#include <cmath>

#include "Gwbutton.h"
#include "Gwpopups.h"
#include "Gwthemesrv.h"
#include "Gwutils.h"
#include "sysinfo.h"

namespace {
// Drops both the day and any time of day, keeping year and month.
TDateTime FirstOfMonth(TDateTime D) {
    unsigned short y, m, d;
    DecodeDate(D, y, m, d);
    return EncodeDate(y, m, 1);
}
} // namespace

// Copies all seven colours at once and repaints the owner. Sources of any other type go to the
// base Assign.
void TGwCalendarColors::Assign(TPersistent* Source) {
    if (auto* s = dynamic_cast<TGwCalendarColors*>(Source)) {
        for (int i = 0; i < 7; ++i)
            FColors[i] = s->FColors[i];
        if (FOwner)
            FOwner->Invalidate();
        return;
    }
    TPersistent::Assign(Source);
}

void TGwCalendarColors::Set(Index I, TColor Value) {
    FColors[I] = Value;
    if (FOwner)
        FOwner->Invalidate();
}

// The timer has no owner and is freed through its unique_ptr. The month menu is owned by this
// component.
TGwCalendar::TGwCalendar(TComponent* AOwner)
    : TGwCustomPanel(AOwner), FColors(std::make_unique<TGwCalendarColors>(this)),
      FTimer(std::make_unique<TTimer>(nullptr)), FMonthMenu(new TPopupMenu(this)) {
    // Every element except week numbers is on by default.
    FElements << ceYear << ceMonth << ceArrows << ceDaysOfWeek << ceFillDays << ceTodayButton
              << ceClearButton;
    SetBounds(Left(), Top(), 147, 159);
    SetBorderOuter(fsLowered);
    SetFlatColorAdjustment(0);
    SetColor(clWindow);
    SetTabStop(true);
    // The view is always kept at the first of a month; here, the current one.
    FViewDate = FirstOfMonth(::Date());
    FTimer->SetEnabled(false);
    // Arrow auto-repeat ticks every 50 ms; RepeatStep decides which ticks actually step.
    FTimer->SetInterval(50);
    FTimer->OnTimer = [this](TObject*) { RepeatStep(); };
    SetFirstDayOfWeek(fdowLocale);
    // Fills the font measures that the layout and CanAutoSize read; SetAutoSize comes last, after
    // they are set.
    CalcFontSize();
    FYearSpinner = new TGwYearSpinner(this);
    FYearSpinner->SetParent(this);
    // Keeps the viewed month and moves to the spinner's year. SetViewDate refuses a year outside
    // the min/max months.
    FYearSpinner->OnChange = [this](TObject*) {
        unsigned short y, m, d;
        DecodeDate(FViewDate, y, m, d);
        SetViewDate(EncodeDate(FYearSpinner->Value(), m, 1));
    };
    for (int m = 1; m <= 12; ++m) {
        auto* item = new TMenuItem(FMonthMenu);
        item->SetCaption(LongMonthNames[m - 1]);
        // Steps by the difference from the viewed month: from March (3), picking November (11)
        // steps +8. The month number m is captured by value.
        item->OnClick = [this, m](TObject*) {
            unsigned short y, vm, d;
            DecodeDate(FViewDate, y, vm, d);
            Step(m - vm);
        };
        FMonthMenu->Items()->Add(item);
    }
    SetAutoSize(true);
}

void TGwCalendar::DisplayMonthPopupMenu(int X, int Y) {
    unsigned short y, m, d;
    DecodeDate(FViewDate, y, m, d);
    // Item i was added for month i + 1 in the constructor, so only the viewed month's item ends up
    // checked.
    for (int i = 0; i < 12; ++i)
        FMonthMenu->Items()->Items(i)->SetChecked(i + 1 == m);
    FMonthMenu->SetPopupComponent(this);
    TPoint p = ClientToScreen(TPoint(X, Y));
    FMonthMenu->Popup(p.x, p.y);
}

// Day d sets bit d - 1; days outside 1 to 31 are ignored and duplicates are harmless. For example,
// {1, 3} gives 0x5.
unsigned TGwCalendar::DaysToBitmask(std::initializer_list<int> Days) {
    unsigned mask = 0;
    for (int d : Days)
        if (d >= 1 && d <= 31)
            mask |= 1u << (d - 1);
    return mask;
}

// With no handler, Bitmask is left as given; Paint passes zeros.
void TGwCalendar::GetBoldDays(int Year, int Month, unsigned& Bitmask) {
    if (OnGetBoldDays)
        OnGetBoldDays(this, Year, Month, Bitmask);
}

void TGwCalendar::GetDayFormat(TDateTime Date, int Year, int Month, int Day, TColor& FillColor,
                               TColor& FontColor, TFontStyles& FontStyle) {
    if (OnGetDayFormat)
        OnGetDayFormat(this, Date, Year, Month, Day, FillColor, FontColor, FontStyle);
}

TGwCalendar::~TGwCalendar() = default;

// Measures "0" and both captions on a scratch bitmap in the control's font; CanAutoSize and
// CalcAreas build on these numbers.
void TGwCalendar::CalcFontSize() {
    TBitmap b;
    b.Canvas()->SetFont(Font());
    TSize s = b.Canvas()->TextExtent("0");
    FW0 = s.cx;
    FH0 = s.cy;
    FTodayWidth = b.Canvas()->TextWidth(TodayCaption());
    FClearWidth = b.Canvas()->TextWidth(ClearCaption());
}

// With FH0 = 13 and FW0 = 7 and the default elements, h = 4 + 18 + 91 + 16 + 30 = 159, and w =
// 133, or the button row if wider, plus 28.
bool TGwCalendar::CanAutoSize(int& NewWidth, int& NewHeight) {
    int h = 4;
    if (FElements.Contains(ceYear) || FElements.Contains(ceMonth))
        h += FH0 + 5;
    int w = NewWidth;
    if (FShowDays) {
        h += 6 * (FH0 + 2) + 1;
        if (FElements.Contains(ceDaysOfWeek))
            h += FH0 + 3;
        // Overrides the incoming width only when days are shown. Without them, the width given is
        // kept unless the button row needs more.
        w = 7 * (2 * FW0 + 5);
        if (FElements.Contains(ceWeekNumbers))
            w += 2 * FW0 + 5;
    }
    bool today = FElements.Contains(ceTodayButton), clear = FElements.Contains(ceClearButton);
    if (today || clear) {
        h += FH0 + 17;
        int row = today && clear ? FTodayWidth + 39 + FClearWidth : 34 + (today ? FTodayWidth : FClearWidth);
        w = std::max(w, row);
    }
    // Matches the 2 * FW0 - 1 and 2 * FW0 + 1 margins that CalcAreas takes off each side.
    if (FShowDays)
        w += 4 * FW0;
    NewWidth = w;
    NewHeight = h;
    return true;
}

void TGwCalendar::SetFirstDayOfWeek(TGwFirstDayOfWeek Value) {
    FFirstDayOfWeek = Value;
    if (Value == fdowLocale) {
        char buf[4] = {};
        GetLocaleInfo(LOCALE_USER_DEFAULT, LOCALE_IFIRSTDAYOFWEEK, buf, sizeof buf);
        // Only a single digit from 0 to 6 is taken; anything else, including an empty answer,
        // gives 0. Paint offsets the day names by this value.
        FFirstDay = buf[0] >= '0' && buf[0] <= '6' ? buf[0] - '0' : 0;
    } else
        FFirstDay = Value;
    Invalidate();
}

void TGwCalendar::AdjustForFont() {
    CalcFontSize();
    AdjustSize();
    Invalidate();
}

void TGwCalendar::SetElements(TGwCalendarElements Value) {
    if (Value == FElements)
        return;
    FElements = Value;
    AdjustForFont();
}

void TGwCalendar::SetShowDays(bool Value) {
    if (Value == FShowDays)
        return;
    FShowDays = Value;
    AdjustForFont();
}

// The field is passed by reference so both caption setters share one compare-and-relayout.
void TGwCalendar::SetCaption(std::string& Field, const std::string& Value) {
    if (Field == Value)
        return;
    Field = Value;
    AdjustForFont();
}

void TGwCalendar::SetCaptionTodayBtn(const std::string& Value) { SetCaption(FCaptionTodayBtn, Value); }

void TGwCalendar::SetCaptionClearBtn(const std::string& Value) { SetCaption(FCaptionClearBtn, Value); }

bool TGwCalendar::DialogChar(char Key) {
    // Clear's caption is tried first, so if both captions share an accelerator, Clear wins. False
    // leaves the key to other controls.
    if (IsAccel(WORD(static_cast<unsigned char>(Key)), ClearCaption()))
        Clear();
    else if (IsAccel(WORD(static_cast<unsigned char>(Key)), TodayCaption()))
        Today();
    else
        return false;
    return true;
}

// A zero bound means no bound. The result is 1 above the maximum, -1 below the minimum, and 0 in
// range.
int TGwCalendar::DateInRange(TDateTime D) const {
    if (FMaxDate != 0 && D > FMaxDate)
        return 1;
    if (FMinDate != 0 && D < FMinDate)
        return -1;
    return 0;
}

// Unlike SetDateInternal, which silently ignores an out-of-range date, this throws.
void TGwCalendar::SetDate(TDateTime Value) {
    switch (DateInRange(Value)) {
    case 1: throw EGwCalendarError(::Format("Date exceeds maximum of %s", DateToStr(FMaxDate)));
    case -1: throw EGwCalendarError(::Format("Date is less than minimum of %s", DateToStr(FMinDate)));
    default: SetDateInternal(Value, false);
    }
}

void TGwCalendar::SetDateInternal(TDateTime Value, bool Force) {
    Value = std::floor(Value);
    // Force lets Clear set 0, which DateInRange would report below any non-zero minimum. Date 0
    // means no date, and the view then goes to today's month.
    if (!Force && (Value == FDate || DateInRange(Value) != 0))
        return;
    FDate = Value;
    SetViewDate(Value == 0 ? ::Date() : Value);
    if (OnChange)
        OnChange(this);
    Invalidate();
}

void TGwCalendar::SetMinDate(TDateTime Value) {
    Value = std::floor(Value);
    // Checked against the maximum before the equality test. A selected date below the new minimum
    // is raised to it without OnChange.
    if (Value != 0 && FMaxDate != 0 && Value > FMaxDate)
        throw EGwCalendarError(::Format("Date exceeds maximum of %s", DateToStr(FMaxDate)));
    if (Value == FMinDate)
        return;
    if (FDate != 0 && Value != 0 && FDate < Value)
        FDate = Value;
    FMinDate = Value;
    Invalidate();
}

void TGwCalendar::SetMaxDate(TDateTime Value) {
    Value = std::floor(Value);
    if (Value != 0 && FMinDate != 0 && Value < FMinDate)
        throw EGwCalendarError(::Format("Date is less than minimum of %s", DateToStr(FMinDate)));
    if (Value == FMaxDate)
        return;
    // A selected date above the new maximum is lowered to it without OnChange.
    if (FDate != 0 && Value != 0 && FDate > Value)
        FDate = Value;
    FMaxDate = Value;
    Invalidate();
}

void TGwCalendar::SetViewDate(TDateTime Value) {
    TDateTime v = FirstOfMonth(Value);
    // Compared by month: a month outside the min/max months, or the same month, is refused without
    // an event.
    if ((FMinDate != 0 && v < FirstOfMonth(FMinDate)) || (FMaxDate != 0 && v > FirstOfMonth(FMaxDate)) ||
        v == FViewDate)
        return;
    FViewDate = v;
    if (OnViewDateChange)
        OnViewDateChange(this, v);
    Invalidate();
}

void TGwCalendar::Step(int Months) { SetViewDate(IncMonth(FViewDate, Months)); }

void TGwCalendar::Today() {
    bool allow = true;
    // The handler can veto by setting allow false; Clear below works the same way.
    if (OnToday)
        OnToday(this, allow);
    if (allow)
        SetDateInternal(::Date(), false);
}

void TGwCalendar::Clear() {
    bool allow = true;
    if (OnClear)
        OnClear(this, allow);
    if (allow)
        SetDateInternal(0, true);
}

std::string TGwCalendar::Caption(bool WithYear) const {
    return FormatDateTime(WithYear ? "mmmm yyyy" : "mmmm", FViewDate);
}

// Lays out top-down, trimming R after each section: header, side margins, button row from the
// bottom, week-number column, day names, and finally days.
void TGwCalendar::CalcAreas() {
    for (TRect& a : FAreas)
        a = TRect();
    TRect R(0, 0, Width(), Height());
    FixClientRect(R, true);
    TBitmap b;
    b.Canvas()->SetFont(Font());
    if (FElements.Contains(ceYear) || FElements.Contains(ceMonth)) {
        TRect cap = R;
        cap.Bottom = R.Top + FH0 + 5;
        FAreas[caYear] = cap;
        FAreas[caMonth] = cap;
        if (FElements.Contains(ceYear)) {
            int capWidth = b.Canvas()->TextWidth(Caption(true));
            int yearWidth = b.Canvas()->TextWidth(FormatDateTime(" yyyy", FViewDate));
            int centre = (cap.Left + cap.Right) / 2;
            // The month area ends where the year text begins. With cap 0 to 140, caption 60 and
            // year 25: 70 - 30 + 60 - 25 = 75.
            FAreas[caMonth].Right = centre - capWidth / 2 + capWidth - yearWidth;
        }
        if (FElements.Contains(ceArrows)) {
            FAreas[caLeftArrow] = cap;
            FAreas[caLeftArrow].Right = cap.Left + FH0 + 5;
            FAreas[caRightArrow] = cap;
            FAreas[caRightArrow].Left = cap.Right - FH0 - 5;
        }
        R.Top = cap.Bottom;
    }
    if (FShowDays) {
        R.Left += 2 * FW0 - 1;
        R.Right -= 2 * FW0 + 1;
    }
    bool today = FElements.Contains(ceTodayButton), clear = FElements.Contains(ceClearButton);
    if (today || clear) {
        TRect row = R;
        row.Top = R.Bottom - (FH0 + 18);
        auto button = [&](TRect part, int captionWidth) {
            // A button is its caption plus 17 wide and FH0 + 7 high, centred in its part.
            int w = captionWidth + 17, h = FH0 + 7;
            int x = (part.Left + part.Right - w) / 2, y = (part.Top + part.Bottom - h) / 2;
            return Bounds(x, y, w, h);
        };
        if (today && clear) {
            // The pair is centred with a 5-pixel gap. For row 0 to 140 and both widths 30: (140 -
            // 65) / 2 + 30 = 67, so Today is centred in 0 to 67 and Clear in 72 to 140.
            int split = (row.Left + row.Right - FTodayWidth - FClearWidth - 5) / 2 + FTodayWidth;
            FAreas[caTodayButton] = button(TRect(row.Left, row.Top, split, row.Bottom), FTodayWidth);
            FAreas[caClearButton] = button(TRect(split + 5, row.Top, row.Right, row.Bottom), FClearWidth);
        } else if (today)
            FAreas[caTodayButton] = button(row, FTodayWidth);
        else
            FAreas[caClearButton] = button(row, FClearWidth);
        // The days stop one pixel into the button row.
        R.Bottom = row.Top + 1;
    }
    if (FElements.Contains(ceWeekNumbers)) {
        FAreas[caWeekNumbers] = R;
        FAreas[caWeekNumbers].Right = R.Left + 2 * FW0 + 10;
        R.Left = FAreas[caWeekNumbers].Right;
    }
    bool names = FElements.Contains(ceDaysOfWeek);
    int rows = names ? 7 : 6;
    FCellWidth = R.Width() / 7;
    // One or two pixels are reserved for the dividing lines, with 7 rows including the names.
    // Height 100 with names gives (100 - 2) / 7 = 14. The max keeps a tiny control at 0.
    FCellHeight = std::max(0, (R.Height() - (names ? 2 : 1)) / rows);
    if (names) {
        FAreas[caDaysOfWeek] = R;
        FAreas[caDaysOfWeek].Bottom = R.Top + FCellHeight;
        if (FElements.Contains(ceWeekNumbers))
            FAreas[caWeekNumbers].Top = FAreas[caDaysOfWeek].Bottom;
        // The 2 pixels leave room for the line Paint draws under the day names.
        R.Top = FAreas[caDaysOfWeek].Bottom + 2;
    }
    FAreas[caDays] = R;
}

TGwCalendarArea TGwCalendar::AreaAt(TPoint P) {
    // Layout is recalculated first so hits are right even before a paint. Areas are scanned from
    // caClearButton back to caYear and the first hit wins; caFillDays means nothing was hit.
    CalcAreas();
    for (int a = caClearButton; a >= caYear; --a)
        if (a != caFillDays && !IsRectEmpty(FAreas[a]) && PtInRect(FAreas[a], P))
            return TGwCalendarArea(a);
    return caFillDays;
}

TRect TGwCalendar::CellRect(TDateTime D) const {
    // Indexes from the first shown date over 6 rows of 7; outside those 42 cells the rect is
    // empty. It uses the FAreas from the last CalcAreas.
    int i = int(std::floor(D) - FirstShownDate());
    if (i < 0 || i >= 42)
        return TRect();
    const TRect& days = FAreas[caDays];
    return Bounds(days.Left + (i % 7) * FCellWidth, days.Top + (i / 7) * FCellHeight, FCellWidth,
                  FCellHeight);
}

void TGwCalendar::RepeatStep() {
    // Steps only on ticks that CalendarRepeatStepActs accepts for the count, and only while FOver
    // equals the pressed arrow. Right-to-left swaps the arrows' directions. The count always
    // advances.
    if (CalendarRepeatStepActs(FRepeat) && FOver == FPressed) {
        bool back = FPressed == caLeftArrow;
        if (BiDiMode() == bdRightToLeft)
            back = !back;
        Step(back ? -1 : 1);
    }
    ++FRepeat;
}

void TGwCalendar::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    // A click while the year spinner is showing only hides it.
    if (YearSpinnerShowing()) {
        HideYearSpinner();
        return;
    }
    if (Visible() && !ComponentState().Contains(csDesigning) && CanFocus())
        SetFocus();
    if (Button == mbLeft) {
        FOver = FPressed = AreaAt(TPoint(X, Y));
        FPicked = false;
        if (FPressed == caLeftArrow || FPressed == caRightArrow) {
            FRepeat = 0;
            RepeatStep();
            FTimer->SetEnabled(true);
        } else if (FPressed == caMonth) {
            DisplayMonthPopupMenu(X, Y);
        } else if (FPressed == caDays) {
            // Row is (Y - top) / cell height; column is capped at 6. The max(1, ...) guards a zero
            // cell size. With cell 19 by 15 and offset (50, 32), column 2 and row 2 give first +
            // 16.
            TDateTime d = FirstShownDate() + ((Y - FAreas[caDays].Top) / std::max(1, FCellHeight)) * 7 +
                          std::min(6, (X - FAreas[caDays].Left) / std::max(1, FCellWidth));
            TDateTime before = FDate;
            if (DateInRange(d) == 0 && d != FDate) {
                FDate = d; // the view follows on the click
                if (OnChange)
                    OnChange(this);
                Invalidate();
            }
            // Remembers a change so that MouseUp over the same area moves the view to the picked
            // date.
            FPicked = FDate != before;
        } else if (FPressed == caYear)
            ShowYearSpinner();
    }
    TGwCustomPanel::MouseDown(Button, Shift, X, Y);
}

void TGwCalendar::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    // The timer stops and FPressed is reset before acting, so a button's action runs only when
    // released over the area it was pressed on.
    FTimer->SetEnabled(false);
    TGwCalendarArea pressed = FPressed;
    FPressed = caFillDays;
    if (Button == mbLeft && pressed == AreaAt(TPoint(X, Y))) {
        if (pressed == caClearButton)
            Clear();
        else if (pressed == caTodayButton)
            Today();
        else if (FPicked) {
            SetViewDate(FDate);
            FPicked = false;
        }
    }
    TGwCustomPanel::MouseUp(Button, Shift, X, Y);
}

void TGwCalendar::KeyDown(WORD& Key, TShiftState Shift) {
    TGwCustomPanel::KeyDown(Key, Shift);
    // Any Shift, Ctrl or Alt key leaves the date alone.
    if (Shift.Contains(ssShift) || Shift.Contains(ssCtrl) || Shift.Contains(ssAlt))
        return;
    // Moves from the selected date, or from today when none is set. Each move goes through
    // SetDateInternal, which ignores out-of-range dates; Page Up and Page Down act only when the
    // month element is shown.
    TDateTime base = FDate != 0 ? FDate : std::floor(::Date());
    unsigned short y, m, d;
    DecodeDate(base, y, m, d);
    switch (Key) {
    case VK_LEFT: SetDateInternal(base - 1, false); break;
    case VK_RIGHT: SetDateInternal(base + 1, false); break;
    case VK_UP: SetDateInternal(base - 7, false); break;
    case VK_DOWN: SetDateInternal(base + 7, false); break;
    case VK_HOME: SetDateInternal(EncodeDate(y, m, 1), false); break;
    case VK_END: SetDateInternal(EncodeDate(y, m, DaysInMonth(y, m)), false); break;
    case VK_PRIOR:
        if (FElements.Contains(ceMonth))
            SetDateInternal(IncMonth(base, -1), false);
        break;
    case VK_NEXT:
        if (FElements.Contains(ceMonth))
            SetDateInternal(IncMonth(base, 1), false);
        break;
    case VK_RETURN: Click(); break;
    default: break;
    }
}

void TGwCalendar::WndProc(TMessage& Message) {
    switch (Message.Msg) {
    case WM_GETDLGCODE:
    // For WM_GETDLGCODE, 1 is DLGC_WANTARROWS, so arrow keys reach KeyDown. For WM_ERASEBKGND, 1
    // skips the erase, and Paint draws the background itself.
    case WM_ERASEBKGND: Message.Result = 1; return;
    // The accelerator is used up, so no other control of the form acts on it as well.
    case CM_DIALOGCHAR:
        if (DialogChar(char(Message.WParam))) {
            Message.Result = 1;
            return;
        }
        break;
    default: break;
    }
    TGwCustomPanel::WndProc(Message);
    // Re-measures after the base has applied the new font.
    if (Message.Msg == CM_FONTCHANGED)
        AdjustForFont();
}

void TGwCalendar::Paint() {
    TGwCustomPanel::Paint();
    // Layout is recomputed on each paint from the current size, font and elements.
    CalcAreas();
    TCanvas* C = Canvas();
    const bool themed = FThemeAware && ThemeServices()->ThemesEnabled();
    C->SetFont(Font());
    C->Brush()->SetStyle(bsClear);
    if (!IsRectEmpty(FAreas[caYear])) {
        TRect cap = FAreas[caYear];
        C->Font()->SetColor(Font()->Color());
        C->DrawText(Caption(FElements.Contains(ceYear)), cap, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        if (themed) {
            // The separator of a vertical tool bar: a line across.
            ThemeServices()->DrawElement(C->Handle(),
                                         TThemeServices::GetElementDetails(ttbSeparatorVertNormal),
                                         TRect(cap.Left, cap.Bottom - 3, cap.Right, cap.Bottom));
        } else {
            C->Pen()->SetColor(FColors->Get(TGwCalendarColors::Lines));
            C->MoveTo(cap.Left, cap.Bottom - 1);
            C->LineTo(cap.Right, cap.Bottom - 1);
        }
        if (FElements.Contains(ceArrows)) {
            // The font is saved and restored so the arrows' Marlett face does not leak into later
            // text.
            TFont saved;
            saved.Assign(*C->Font());
            C->Font()->SetName("Marlett");
            TRect l = FAreas[caLeftArrow], r = FAreas[caRightArrow];
            C->DrawText("3", l, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
            C->DrawText("4", r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
            C->SetFont(&saved);
        }
    }
    if (FShowDays) {
        if (!IsRectEmpty(FAreas[caDaysOfWeek])) {
            C->Font()->SetColor(FColors->Get(TGwCalendarColors::DaysOfWeek));
            for (int i = 0; i < 7; ++i) {
                TRect cell = Bounds(FAreas[caDaysOfWeek].Left + i * FCellWidth, FAreas[caDaysOfWeek].Top,
                                    FCellWidth, FCellHeight);
                // The names start FFirstDay + 1 places into ShortDayNames and wrap modulo 7.
                C->DrawText(ShortDayNames[(FFirstDay + 1 + i) % 7], cell,
                            DT_CENTER | DT_VCENTER | DT_SINGLELINE);
            }
            C->Pen()->SetColor(FColors->Get(TGwCalendarColors::Lines));
            C->MoveTo(FAreas[caDaysOfWeek].Left, FAreas[caDaysOfWeek].Bottom);
            C->LineTo(FAreas[caDaysOfWeek].Right, FAreas[caDaysOfWeek].Bottom);
        }
        unsigned short vy, vm, vd;
        DecodeDate(FViewDate, vy, vm, vd);
        TDateTime first = FirstShownDate(), today = std::floor(::Date());
        // One question per month shown: the previous, the view's and the next.
        unsigned bold[3] = {};
        for (int k = 0; k < 3; ++k) {
            unsigned short y, m, d;
            DecodeDate(IncMonth(FViewDate, k - 1), y, m, d);
            GetBoldDays(y, m, bold[k]);
        }
        for (int i = 0; i < 42; ++i) {
            TDateTime d = first + i;
            unsigned short y, m, day;
            DecodeDate(d, y, m, day);
            bool inMonth = m == vm;
            if (!inMonth && !FElements.Contains(ceFillDays))
                continue;
            TRect cell = CellRect(d);
            // k picks the bold mask: 0 for the previous month, 1 for the viewed one, and 2 for the
            // next.
            int k = inMonth ? 1 : d < FViewDate ? 0 : 2;
            TColor fill = Color();
            TColor fore = FColors->Get(inMonth ? TGwCalendarColors::Days : TGwCalendarColors::FillDays);
            TFontStyles style = Font()->Style();
            // Bit day - 1, as in DaysToBitmask.
            if (bold[k] & (1u << (day - 1)))
                style << fsBold;
            // The handler sees bold already applied and may change fill, font colour and style.
            GetDayFormat(d, y, m, day, fill, fore, style);
            if (fill != Color()) {
                C->Brush()->SetStyle(bsSolid);
                C->Brush()->SetColor(fill);
                C->FillRect(cell);
            }
            // The selected date's colours override any fill or font colour the handler gave.
            if (d == FDate) {
                C->Brush()->SetStyle(bsSolid);
                C->Brush()->SetColor(FColors->Get(TGwCalendarColors::SelectedDateBack));
                C->FillRect(cell);
                fore = FColors->Get(TGwCalendarColors::SelectedDateFore);
                if (Focused())
                    C->DrawFocusRect(cell);
            }
            if (d == today) {
                C->Brush()->SetStyle(bsSolid);
                C->Brush()->SetColor(FColors->Get(TGwCalendarColors::TodaysDateFrame));
                C->FrameRect(cell);
            }
            C->Brush()->SetStyle(bsClear);
            C->Font()->SetColor(fore);
            C->Font()->SetStyle(style);
            C->DrawText(IntToStr(day), cell, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        }
        C->Font()->SetStyle(Font()->Style());
        if (!IsRectEmpty(FAreas[caWeekNumbers])) {
            C->Font()->SetColor(FColors->Get(TGwCalendarColors::DaysOfWeek));
            for (int row = 0; row < 6; ++row) {
                TRect cell(FAreas[caWeekNumbers].Left, FAreas[caDays].Top + row * FCellHeight,
                           FAreas[caWeekNumbers].Right, FAreas[caDays].Top + (row + 1) * FCellHeight);
                // Each row is numbered with the week of its first shown day.
                C->DrawText(IntToStr(WeekOf(first + row * 7)), cell, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
            }
        }
    }
    C->SetFont(Font());
    if (!IsRectEmpty(FAreas[caTodayButton]))
        DrawPopupButton(C, FAreas[caTodayButton], TodayCaption(), themed, FPressed == caTodayButton, false,
                        FButtonFontColor, FButtonColor);
    if (!IsRectEmpty(FAreas[caClearButton]))
        DrawPopupButton(C, FAreas[caClearButton], ClearCaption(), themed, FPressed == caClearButton, false,
                        FButtonFontColor, FButtonColor);
}

// ---- year spinner ----------------------------------------------------------------------------------

void TGwCalendar::ShowYearSpinner() {
    CalcAreas();
    unsigned short year, month, day;
    DecodeDate(FViewDate, year, month, day);
    auto yearOf = [](TDateTime D) {
        unsigned short y, m, d;
        DecodeDate(D, y, m, d);
        return int(y);
    };
    // The maximum is widened before the minimum is set and narrowed after, so the minimum is never
    // set above a narrower maximum.
    FYearSpinner->SetMax(9999);
    FYearSpinner->SetMin(FMinDate != 0 ? yearOf(FMinDate) : 1);
    FYearSpinner->SetMax(FMaxDate != 0 ? yearOf(FMaxDate) : 9999);
    FYearSpinner->SetValue(year);
    // Over the year text: the caption right of the month name.
    const TRect cap = FAreas[caYear];
    const int yearLeft = FAreas[caMonth].Right, yearWidth = cap.Right - yearLeft;
    const int w = 2 * FYearSpinner->ButtonWidth() + 4 * FW0 + 8;
    // Centred over the year text, then kept inside the client width, and never left of 0.
    int left = std::max(0, std::min(yearLeft + (yearWidth - w) / 2, ClientWidth() - w));
    FYearSpinner->SetBounds(left, cap.Top, w, cap.Height());
    FYearSpinner->SetVisible(true);
    if (FYearSpinner->CanFocus())
        FYearSpinner->SetFocus();
}

void TGwCalendar::HideYearSpinner() {
    if (!FYearSpinner->Visible())
        return;
    FYearSpinner->SetVisible(false);
    if (Visible() && CanFocus())
        SetFocus();
}

TGwYearSpinner::TGwYearSpinner(TGwCalendar* Calendar) : TGwSpinner(Calendar), FCalendar(Calendar) {
    // Starts hidden and out of the tab order, with the full year range 1 to 9999.
    SetMax(9999);
    SetMin(1);
    SetTabStop(false);
    SetVisible(false);
}

void TGwYearSpinner::CreateParams(TCreateParams& Params) {
    TGwSpinner::CreateParams(Params);
    // Assigns rather than adds the class style, so CS_SAVEBITS is the only one.
    Params.WindowClass.style = CS_SAVEBITS;
}

void TGwYearSpinner::KeyPress(char& Key) {
    // Tab is swallowed so focus cannot leave the spinner; Enter and Escape close it.
    if (Key == '\t') {
        Key = 0;
        return;
    }
    if (Key == '\r' || Key == 0x1B) {
        Key = 0;
        FCalendar->HideYearSpinner();
        return;
    }
    TGwSpinner::KeyPress(Key);
}

void TGwYearSpinner::KeyDown(WORD& Key, TShiftState Shift) {
    if (Key == VK_ESCAPE) {
        Key = 0;
        FCalendar->HideYearSpinner();
        return;
    }
    // Down is swallowed instead of passing to the spinner.
    if (Key == VK_DOWN) {
        Key = 0;
        return;
    }
    TGwSpinner::KeyDown(Key, Shift);
}

void TGwYearSpinner::WMKillFocus(TWMKillFocus& Message) {
    TGwSpinner::WMKillFocus(Message);
    // Losing focus closes the spinner.
    FCalendar->HideYearSpinner();
}

void TGwYearSpinner::Dispatch(TMessage& Message) {
    // Cancel-mode from any other control closes the spinner; the message still reaches the base.
    if (Message.Msg == CM_CANCELMODE && reinterpret_cast<TControl*>(Message.LParam) != this)
        FCalendar->HideYearSpinner();
    TGwSpinner::Dispatch(Message);
}
