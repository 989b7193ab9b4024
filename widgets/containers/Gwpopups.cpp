/*
 * Reads typed dates and times by splitting the text into runs of letters and digits and handing
 * those runs to fields in the order the locale's format names them. It also does the angle
 * arithmetic for hits on the clock face, the start of the month grid, the pace of a held arrow,
 * and where a drop-down goes on screen. TGwPopupPanel::Popup creates a TGwPopup, which moves the
 * panel's child controls onto a WS_POPUP window and shows it without activating it. It then runs a
 * local message loop with Filter hooked in, and the loop stops once Filter or WndProc sets FDone.
 * Close calls Accept, which clears FCancelled, and posts CM_GWPOPUPCLOSE. After the loop the
 * children go back to the panel, Popup frees the window, and focus returns to the form's earlier
 * active control.
 */
#include "Gwpopups.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "Gwthemesrv.h"
#include "Gwutils.h"
#include "forms.h"
#include "winapi.h"

namespace {

constexpr double Pi = std::numbers::pi;

bool IsLetter(unsigned char c) {
    // The parameter is unsigned, so bytes above 127 compare as 128..255; bytes at or above 0xC0
    // and the two single bytes listed count as letters along with ASCII.
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c >= 0xC0 || c == 0xA8 || c == 0xB8;
}

bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }

struct TToken {
    std::string Text;
    bool Letters;
};

// Maximal runs of letters or of digits; everything else only separates.
std::vector<TToken> Tokens(std::string_view Text) {
    // Example: "12.MAR 2020" gives "12" (digits), "MAR" (letters) and "2020" (digits).
    std::vector<TToken> r;
    size_t i = 0;
    while (i < Text.size()) {
        unsigned char c = Text[i];
        bool letter = IsLetter(c);
        if (!letter && !IsDigit(c)) {
            ++i;
            continue;
        }
        size_t j = i;
        while (j < Text.size() && (letter ? IsLetter(Text[j]) : IsDigit(Text[j])))
            ++j;
        r.push_back({std::string(Text.substr(i, j - i)), letter});
        i = j;
    }
    return r;
}

// The letters of Letters in the order of their first appearance in the upper-cased format.
std::string FieldOrder(const std::string& Format, std::string_view Letters) {
    // Example: "dd.MM.yyyy" upper-cases to "DD.MM.YYYY" and gives "DMY"; "M/d/yyyy" gives "MDY".
    // Repeated letters count only once.
    std::string order;
    for (char c : AnsiUpperCase(Format))
        if (Letters.find(c) != std::string_view::npos && order.find(c) == std::string::npos)
            order += c;
    return order;
}

void Remove(std::string& Order, char Letter) {
    // Only the first occurrence is erased; a letter that is absent leaves Order unchanged.
    if (auto p = Order.find(Letter); p != std::string::npos)
        Order.erase(p, 1);
}

// The month name a locale writes after the day ("марта" in Russian, "March" in US English).
std::string MonthAfterDay(LCID Locale, int Month) {
    // Takes the text after the first three characters, the two-digit day and its space, so "01
    // March" yields "March"; a result of three characters or fewer gives an empty string.
    const std::string written = GetDateFormatStr(Locale, EncodeDate(2000, Month, 1), "dd MMMM");
    return written.size() > 3 ? written.substr(3) : std::string();
}

// Month 1..12 a letter token names, or 0.
int MonthNamed(const std::string& Token) {
    // Tries short, long and after-day forms for the user locale and US English; the lowest month
    // that matches wins.
    for (int m = 1; m <= 12; ++m)
        if (AnsiSameText(Token, ShortMonthNames[m - 1]) || AnsiSameText(Token, LongMonthNames[m - 1]) ||
            AnsiSameText(Token, MonthAfterDay(LOCALE_USER_DEFAULT, m)) ||
            AnsiSameText(Token, MonthAfterDay(kLocaleUsEnglish, m)))
            return m;
    return 0;
}

// Each width takes the next slice, and the callers' widths add up to the run's length. Example:
// "0312" with {2, 2} gives {3, 12}.
std::vector<int> SplitDigits(const std::string& Digits, std::initializer_list<size_t> Widths) {
    std::vector<int> parts;
    size_t at = 0;
    for (size_t w : Widths) {
        parts.push_back(std::stoi(Digits.substr(at, w)));
        at += w;
    }
    return parts;
}

std::vector<int> DateParts(const std::string& Digits, bool Split) {
    // Example: "311220" gives {31, 12, 20} and "31122020" gives {31, 12, 2020}; a 7-digit run is
    // never split.
    if (Split)
        switch (Digits.size()) {
        case 3: return SplitDigits(Digits, {1, 2});
        case 4: return SplitDigits(Digits, {2, 2});
        case 5: return SplitDigits(Digits, {1, 2, 2});
        case 6: return SplitDigits(Digits, {2, 2, 2});
        case 8: return SplitDigits(Digits, {2, 2, 4});
        default: break;
        }
    // Long runs are no valid field; keep the conversion inside int.
    return {Digits.size() > 9 ? 1000000000 : std::stoi(Digits)};
}

// The base angle of (DX, DY): 0 at three o'clock, clockwise through 2 pi.
double BaseAngle(int DX, int DY) {
    // DX must not be 0, and both callers check this first. atan yields -pi/2..pi/2, and the
    // quadrant fixes place the angle. With y pointing down, (1, -1) gives -pi/4 + 2 pi = 7 pi/4,
    // up and to the right.
    double a = std::atan(double(DY) / DX);
    if (DX > 0 && DY < 0)
        a += 2 * Pi;
    else if (DX < 0)
        a += Pi;
    return a;
}

} // namespace

bool StrToDateEx(std::string_view Text, TDateTime& Value) {
    std::string text = AnsiUpperCase(Text);
    // Text holding only blanks also counts as empty.
    if (Trim(text).empty()) {
        Value = 0;
        return true;
    }
    // Holds the fields still unfilled; each assignment removes its letter, so later numbers go to
    // the next field left.
    std::string order = FieldOrder(ShortDateFormat, "DMY");
    unsigned short ty, tm, td;
    // Fields the text never fills keep today's values.
    DecodeDate(Date(), ty, tm, td);
    int day = td, month = tm, year = ty;
    bool daySet = false;
    int monthFromNumber = 0; // the number the month was taken from, while no name replaced it
    bool monthRead = false;
    bool unknownWord = false; // a word that names no month
    // With the separator present, each field is written on its own, so digit runs are not split.
    bool separated = text.find(DateSeparator) != std::string::npos;
    int numbers = 0;
    for (const TToken& t : Tokens(text)) {
        if (t.Letters) {
            int m = MonthNamed(t.Text);
            if (!m) {
                unknownWord = true;
                continue;
            }
            // A number read as the month before its name came is the day when no day was read.
            if (monthFromNumber && !daySet) {
                // Example in "MDY" order: for "5 MARCH", 5 first becomes the month, and the name
                // then makes it the day, giving March 5.
                day = monthFromNumber;
                daySet = true;
                Remove(order, 'D');
            }
            monthFromNumber = 0;
            month = m;
            monthRead = true;
            Remove(order, 'M');
            continue;
        }
        // At most three numbers count, and none once every field is filled.
        if (numbers == 3 || order.empty())
            continue;
        ++numbers;
        size_t n = t.Text.size();
        bool split = (n >= 3 && n <= 6) || n == 8;
        // Splitting is skipped when only the year remains, so "2020" after a day and a month stays
        // a year.
        for (int part : DateParts(t.Text, split && !separated && order != "Y")) {
            if (order.empty())
                break;
            char field = order[0];
            // Any value above 999 must be a year, and 13 or more cannot be a month. Example in
            // "MDY" order: in "25/12", 25 goes to the day, and 12 then takes M.
            if (part > 999)
                field = 'Y';
            else if (part >= 13 && field == 'M')
                field = 'D';
            if (field == 'D') {
                day = part;
                daySet = true;
            } else if (field == 'M') {
                month = part;
                monthFromNumber = part;
                monthRead = true;
            } else
                year = part;
            Remove(order, field);
        }
    }
    // A month name this reading does not know would otherwise leave today's month in its place.
    if (unknownWord && !monthRead) {
        Value = 0;
        return false;
    }
    if (month > 12) {
        if (day < 13)
            std::swap(day, month);
        else
            month = 1;
    }
    TDateTime d = 0;
    bool ok;
    // A year below 100 is written back as text in locale order, for example "31.12.20" with '.',
    // so TryStrToDate applies the library's own century handling.
    if (year >= 100)
        ok = TryEncodeDate(year, month, day, d);
    else {
        std::string s;
        for (char f : FieldOrder(ShortDateFormat, "DMY")) {
            if (!s.empty())
                s += DateSeparator;
            s += IntToStr(f == 'D' ? day : f == 'M' ? month : year);
        }
        ok = TryStrToDate(s, d);
    }
    Value = ok ? d : 0;
    return ok;
}

TDateTime StrToTimeEx(std::string_view Text) {
    // Example: "hh:nn:ss" gives "HNS"; M and N both mean minutes, Z milliseconds.
    std::string order = FieldOrder(LongTimeFormat, "HMNSZ");
    int hour = 0, minute = 0, second = 0, msec = 0;
    int half = 0; // 1 morning, 2 afternoon, 0 no marker yet
    int numbers = 0;
    for (const TToken& t : Tokens(AnsiUpperCase(Text))) {
        if (t.Letters) {
            // Only the first word that is recognised as a marker counts; later words are ignored.
            if (half)
                continue;
            if (AnsiSameText(t.Text, TimeAMString) || t.Text == "AM" || t.Text == "A")
                half = 1;
            else if (AnsiSameText(t.Text, TimePMString) || t.Text == "PM" || t.Text == "P")
                half = 2;
            continue;
        }
        if (numbers == 4)
            continue;
        ++numbers;
        std::vector<int> parts;
        // Example: "930" gives {9, 30} and "1245" gives {12, 45}, filling the next two fields.
        if ((t.Text.size() == 3 || t.Text.size() == 4) && !order.empty())
            parts = SplitDigits(t.Text, {t.Text.size() - 2, 2});
        else
            parts = {t.Text.size() > 9 ? 1000000000 : std::stoi(t.Text)};
        for (int part : parts) {
            if (order.empty())
                break;
            char f = order[0];
            // Fields are used strictly in order; unlike dates, no value is moved to another field.
            order.erase(0, 1);
            if (f == 'H')
                hour = part;
            else if (f == 'M' || f == 'N')
                minute = part;
            else if (f == 'S')
                second = part;
            else
                msec = part;
        }
    }
    // "1 PM" becomes 13, "12 AM" becomes 0, and "12 PM" stays 12.
    if (half == 2 && hour < 12)
        hour += 12;
    if (half == 1 && hour == 12)
        hour = 0;
    // 25 hours becomes 1; minutes or seconds of 60 or more become 0; 1234 ms becomes 123.
    while (hour >= 24)
        hour -= 24;
    if (minute >= 60)
        minute = 0;
    if (second >= 60)
        second = 0;
    while (msec > 999)
        msec /= 10;
    TDateTime r = 0;
    return TryEncodeTime(hour, minute, second, msec, r) ? r : 0;
}

TDateTime CalendarFirstShownDate(TDateTime ViewDate, int FirstDay) {
    TDateTime p = std::floor(ViewDate) - 1;
    // k is p's 0-based place in a week that starts at FirstDay, using DayOfWeek's 1 = Sunday
    // numbering, so the grid opens on the week that holds the previous month's last day. Example:
    // FirstDay 0 and p a Sunday give k = (1+5-0)%7 = 6, six days back to Monday.
    int k = ((DayOfWeek(p) + 5 - FirstDay) % 7 + 7) % 7;
    return p - k;
}

bool CalendarRepeatStepActs(int Counter) {
    // Counters 0, 5, 10 and 15 act, then every even counter up to 198, then every counter.
    if (Counter < 20)
        return Counter % 5 == 0;
    if (Counter < 200)
        return Counter % 2 == 0;
    return true;
}

int ClockHourAt(int DX, int DY) {
    if (DX == 0)
        return DY < 1 ? 12 : 6;
    // Wrapped where twelve's sector ends (a quarter of an hour past twelve), not at a full turn,
    // so the first half of one o'clock's sector reads 1 rather than 12.
    double a = BaseAngle(DX, DY) + Pi / 3;
    if (a >= 2 * Pi - Pi / 12)
        a -= 2 * Pi;
    // Hour h spans a sector one twelfth of a turn wide, centred at a = (h-1) pi/6. Example: three
    // o'clock has base 0 and a = pi/3, and the first bound it falls under is h = 3, at 5 pi/12.
    for (int h = 1; h <= 12; ++h)
        if (a < h * Pi / 6 - Pi / 12)
            return h;
    return 12;
}

int ClockMinuteAt(int DX, int DY, int RestrictBy) {
    if (DX == 0)
        return DY < 1 ? 0 : 30;
    // The shift puts twelve o'clock at 0 or 2 pi. Example: three o'clock gives a = pi/2, which
    // falls in minute 15's sector.
    double a = BaseAngle(DX, DY) + Pi / 2;
    if (a > 2 * Pi)
        a -= 2 * Pi;
    // Angles less than half a minute before the top pass every bound and keep 0.
    int minute = 0;
    for (int n = 1; n <= 60; ++n)
        if (a < n * Pi / 30 - Pi / 60) {
            minute = n - 1;
            break;
        }
    if (RestrictBy > 0) {
        // 60 / RestrictBy slots, with integer division. With 5, minute 58 gives 11.6, rounded to
        // 12, so 60 and then 0. Halves round to even in the default mode: minute 5 with RestrictBy
        // 10 gives 0.5, which rounds to 0.
        double n = std::nearbyint(minute / 60.0 * (60 / RestrictBy));
        minute = RestrictBy * int(n);
        if (minute >= 60)
            minute = 0;
    }
    return minute;
}

TPoint PlacePopup(const TRect& R, TAlignment Alignment, int X, int Y, int W, int H, const TRect& WorkArea) {
    int left, top;
    if (X == -1 && Y == -1) {
        top = R.Bottom;
        left = Alignment == taLeftJustify    ? R.Left
               : Alignment == taRightJustify ? R.Right - W
                                             : (R.Left + R.Right - W) / 2;
    } else {
        left = R.Left + X;
        top = R.Top + Y;
    }
    // Example: if R.Bottom is 700, H is 200 and WorkArea.Bottom is 800, the popup would end at
    // 900, so it opens at R.Top - 200. The later clamps win, so a popup too tall for either side
    // starts at WorkArea.Top.
    if (left + W > WorkArea.Right)
        left = WorkArea.Right - W;
    if (top + H > WorkArea.Bottom)
        top = R.Top - H;
    if (left < WorkArea.Left)
        left = WorkArea.Left;
    if (top < WorkArea.Top)
        top = WorkArea.Top;
    return TPoint(left, top);
}

// ---- TGwCustomPopup ------------------------------------------------------------------------------

TGwCustomPopup::TGwCustomPopup(TComponent* AOwner) : TGwCustomPanel(AOwner) {
    SetBorderWidth(2);
    SetBorderOuter(fsPopup);
    SetFlatColorAdjustment(0);
    // Stays hidden until a popup shows it.
    SetVisible(false);
}

// Themed: the edit enumeration's member 5 over the client; otherwise the panel's look.
void TGwCustomPopup::Paint() {
    if (ThemeServices()->ThemesEnabled()) {
        ThemeServices()->DrawElement(Canvas()->Handle(),
                                     TThemeServices::GetElementDetails(teEditTextDisabled), ClientRect());
        return;
    }
    TGwCustomPanel::Paint();
}

void TGwCustomPopup::AdjustClientRect(TRect& Rect) {
    TGwCustomPanel::AdjustClientRect(Rect);
    FixClientRect(Rect, false);
}

// ---- TGwPopupPanel -------------------------------------------------------------------------------

TGwPopupPanel::TGwPopupPanel(TComponent* AOwner) : TGwCustomPopup(AOwner) {
    SetAlignment(taRightJustify);
    SetBounds(Left(), Top(), 100, 100);
    SetColor(clBtnFace);
    SetParentColor(false);
    SetAutoSize(true);
    // Lets the panel hold child controls; these are the controls moved onto the popup window.
    SetControlStyle(ControlStyle() << csAcceptsControls);
}

TGwPopupPanel::~TGwPopupPanel() {
    // Frees a popup that is still alive when the panel goes.
    delete FPopup;
    FPopup = nullptr;
}

void TGwPopupPanel::DoPopup() {
    if (OnPopup)
        OnPopup(this);
}

void TGwPopupPanel::DoClose() {
    if (OnClose)
        OnClose(this);
}

void TGwPopupPanel::DestroyWnd() {
    // Ends a popup that is still showing before the panel's window goes.
    Close(this);
    TGwCustomPopup::DestroyWnd();
}

void TGwPopupPanel::Close(TObject*) {
    if (!FPopup)
        return;
    // Clears FCancelled, so Execute returns true. The posted message ends the loop, but only when
    // the handle exists.
    FPopup->Accept();
    if (FPopup->HandleAllocated())
        PostMessage(FPopup->Handle(), CM_GWPOPUPCLOSE, 0, 0);
}

bool TGwPopupPanel::Popup(TControl* Control, int X, int Y) {
    // A second call while a popup is showing returns false at once.
    if (FPopup)
        return false;
    FControl = Control;
    TCustomForm* form = GetParentForm(this);
    // Taken before showing, so focus can be given back afterwards.
    TWinControl* active = form ? form->ActiveControl() : nullptr;
    // The popup's own close message would free it; it goes with its window here, and the message
    // still queued for it is refused by the closed handle. The form gets its control back however
    // the popup ended, a failing handler included.
    const auto finish = [&] {
        delete FPopup;
        FPopup = nullptr;
        FControl = nullptr;
        if (Application->Active() && active && active->CanFocus())
            active->SetFocus();
    };
    bool result = false;
    try {
        DoPopup();
        HandleNeeded();
        RecreateWnd();
        HandleNeeded();
        FPopup = new TGwPopup(this);
        FPopup->SetBorderOuter(BorderOuter());
        FPopup->SetFlatColor(FlatColor());
        // Blocks in the popup's local loop until it ends.
        result = FPopup->Execute(Control, Alignment(), X, Y);
        DoClose();
    } catch (...) {
        finish();
        throw;
    }
    finish();
    return result;
}

// ---- TGwPopup ------------------------------------------------------------------------------------

TGwPopup::TGwPopup(TGwPopupPanel* Panel) : TGwCustomPopup(Panel), FPanel(Panel) {
    SetVisible(false);
    // Lives on the panel's form while it shows; Execute clears the parent at the end.
    SetParent(GetParentForm(Panel));
    SetColor(Panel->Color());
    Font()->Assign(Panel->Font());
    SetHint(Panel->Hint());
    SetShowHint(Panel->ShowHint());
    SetCtl3D(false);
}

void TGwPopup::CreateParams(TCreateParams& Params) {
    TGwCustomPopup::CreateParams(Params);
    // Replaces the inherited style outright, leaving a bare top-level window with no extended
    // style.
    Params.Style = WS_POPUP;
    Params.ExStyle = 0;
}

void TGwPopup::MoveChildren(TWinControl* From, TWinControl* To) {
    // Goes backwards because SetParent takes each control out of From's list; walking forwards
    // would skip the control after each one moved.
    for (int i = From->ControlCount() - 1; i >= 0; --i)
        From->Controls(i)->SetParent(To);
}

bool TGwPopup::OwnsWindow(HWND Wnd) {
    HWND own = Handle();
    // Walks up the parent chain, so clicks on the popup's child controls count as inside it.
    for (HWND w = Wnd; w; w = GetParent(w))
        if (w == own)
            return true;
    return false;
}

// The local loop's look at each queued message; true eats it.
bool TGwPopup::Filter(TMsg& Msg) {
    // Once the popup is done, every message passes through.
    if (FDone)
        return false;
    switch (Msg.message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK:
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK:
    case WM_NCRBUTTONDOWN:
    case WM_NCRBUTTONDBLCLK:
    case WM_NCMBUTTONDOWN:
    case WM_NCMBUTTONDBLCLK:
        if (OwnsWindow(Msg.hwnd))
            return false;
        // A click outside ends the popup and is eaten, so it does not reach the window that was
        // clicked.
        FDone = true;
        return true;
    case WM_ACTIVATEAPP:
    case CM_DEACTIVATE: FDone = true; return false;
    case WM_KILLFOCUS:
    case CM_GWPOPUPCLOSE:
        FDone = true;
        // Records that a close was already seen, so Execute does not post another.
        FClosePosted = true;
        return false;
    default:
        if (Msg.message >= WM_KEYFIRST && Msg.message <= WM_KEYLAST) {
            if (Msg.hwnd != Handle()) {
                // Key messages sent to other windows go to the popup, and WndProc passes them on
                // to FActiveChild.
                SendMessage(Handle(), Msg.message, Msg.wParam, Msg.lParam);
                return true;
            }
        }
        return false;
    }
}

bool TGwPopup::Execute(TControl* Control, TAlignment Alignment, int X, int Y) {
    TRect r;
    // Windowed controls give their window rectangle. Other controls are converted from their
    // Parent's client coordinates, so such a control must have a Parent.
    if (auto* w = dynamic_cast<TWinControl*>(Control))
        GetWindowRect(w->Handle(), &r);
    else {
        TPoint tl = Control->Parent()->ClientToScreen(TPoint(Control->Left(), Control->Top()));
        r = Bounds(tl.x, tl.y, Control->Width(), Control->Height());
    }
    MoveChildren(FPanel, this);
    // The window never activates, so the first enabled, visible windowed child receives the keys.
    for (int i = 0; i < ControlCount(); ++i)
        if (auto* w = dynamic_cast<TWinControl*>(Controls(i)); w && w->Enabled() && w->Visible()) {
            FActiveChild = w;
            break;
        }
    int W = FPanel->Width(), H = FPanel->Height();
    // The monitor is chosen at the point where the popup would start before clamping; without one,
    // the whole screen's work area is used.
    TPoint at(X == -1 && Y == -1 ? r.Left : r.Left + X, X == -1 && Y == -1 ? r.Bottom : r.Top + Y);
    TMonitor* monitor = Screen->MonitorFromPoint(at);
    TRect work = monitor ? monitor->WorkareaRect() : Screen->WorkAreaRect();
    TPoint p = PlacePopup(r, Alignment, X, Y, W, H, work);
    SetBounds(p.x, p.y, W, H);
    // SWP_NOACTIVATE keeps the form active while the popup shows.
    SetWindowPos(Handle(), HWND_TOP, p.x, p.y, W, H, SWP_SHOWWINDOW | SWP_NOACTIVATE);
    SetVisible(true);
    // Only Accept, called from Close, clears this during the loop.
    FCancelled = true;
    FDone = false;
    // Removed on both the normal path and the exception path.
    int hook = Application->HookMessages([this](TMsg& m) { return Filter(m); });
    try {
        Application->RunLoop([this] { return FDone; });
    } catch (...) {
        Application->UnhookMessages(hook);
        throw;
    }
    Application->UnhookMessages(hook);
    SetWindowPos(Handle(), nullptr, 0, 0, 0, 0,
                 SWP_HIDEWINDOW | SWP_NOACTIVATE | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER);
    SetVisible(false);
    MoveChildren(this, FPanel);
    FActiveChild = nullptr;
    if (!FClosePosted)
        PostMessage(Handle(), CM_GWPOPUPCLOSE, 0, 0);
    SetParent(nullptr);
    // True only when Accept ran before the loop ended.
    return !FCancelled;
}

void TGwPopup::WndProc(TMessage& Message) {
    switch (Message.Msg) {
    // Clicks on the popup do not activate it.
    case WM_MOUSEACTIVATE: Message.Result = MA_NOACTIVATE; return;
    case WM_NCACTIVATE: Message.Result = 0; return;
    // The system menu's commands end the popup instead of being carried out.
    case WM_SYSCOMMAND: PostMessage(Handle(), CM_GWPOPUPCLOSE, 0, 0); return;
    case CM_GWPOPUPCLOSE: FDone = true; return;
    default: break;
    }
    if (Message.Msg >= WM_KEYFIRST && Message.Msg <= WM_KEYLAST) {
        // Escape ends the popup without Accept, so Execute returns false.
        if (Message.Msg == WM_KEYDOWN && Message.WParam == VK_ESCAPE)
            PostMessage(Handle(), CM_GWPOPUPCLOSE, 0, 0);
        if (FActiveChild && FActiveChild->HandleAllocated()) {
            // The child's answer becomes the popup's answer; without a child, keys get the
            // inherited handling.
            Message.Result = SendMessage(FActiveChild->Handle(), Message.Msg, Message.WParam, Message.LParam);
            return;
        }
    }
    TGwCustomPopup::WndProc(Message);
}
