// The date-time edit and the colour edit: typed and stepped dates and times, the range, leaving
// with unreadable text, and the drop-downs run through their popup loop with posted input.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

#include "Gwborder.h"
#include "Gwdropedit.h"
#include "answeredboxes.h"
#include "forms.h"
#include "gw_support.h"
#include "dialogs.h"
#include "inputkit.h"
#include "sysinfo.h"

namespace {

// This is the clock the edits read for today: 15.07.2026 09:30. Stepping an empty edit therefore
// gives 16.07.2026, and a typed date without a year takes 2026.
TDateTime FixedNow() { return EncodeDate(2026, 7, 15) + EncodeTime(9, 30, 0, 0); }

// The edits with their key handler in reach, for modifier combinations no message can carry here.
class TProbeDateEdit : public TGwDateTimeEdit {
public:
    using TGwDateTimeEdit::KeyDown;
    using TGwDateTimeEdit::TGwDateTimeEdit;
};

// Owns a shown form with the edit under test and a second edit holding the focus. For the test's
// life it swaps in the fixed clock and a dotted day-month-year format.
template <class T> struct DropForm {
    DropForm() {
        TApplication::QtApp();
        SetClock(&FixedNow);
        // The global separator and format are kept here and restored in the destructor, so a test
        // that changes DateSeparator does not leak it into later tests.
        FSep = DateSeparator;
        FFormat = ShortDateFormat;
        DateSeparator = '.';
        ShortDateFormat = "dd.MM.yyyy";
        Form = new TForm(nullptr);
        Form->SetBounds(100, 100, 400, 300);
        Other = new TGwEdit(Form);
        Other->SetParent(Form);
        Other->SetBounds(10, 250, 100, 21);
        Edit = new T(Form);
        Edit->SetParent(Form);
        Edit->SetBounds(10, 10, 120, 21);
        Form->Show();
        // The focus starts on the other edit, so entering and leaving the tested edit runs its
        // checks.
        Other->SetFocus();
        Application->ProcessMessages();
    }
    ~DropForm() {
        // Deleting the form frees both edits. Processing messages afterwards lets what the
        // deletion posted run before the clock and format are restored.
        delete Form;
        Application->ProcessMessages();
        SetClock(nullptr);
        DateSeparator = FSep;
        ShortDateFormat = FFormat;
    }
    // Opens the drop-down with Alt+Down; Input runs once the popup's loop waits for events.
    void DropDown(std::function<void(TWinControl* Popup)> Input) {
        // Alt+Down runs the popup's own message loop inside Press, so the test cannot act after
        // the popup appears. Instead a WM_APP message posted beforehand is caught by this hook
        // while that loop runs, and returning true swallows it.
        int hook = Application->HookMessages([&](TMsg& m) {
            if (m.message != WM_APP)
                return false;
            // The key comes through the window after this message: until its popup shows, ask again.
            for (int i = 0; i < Form->ControlCount(); ++i)
                if (auto* p = dynamic_cast<TGwPopup*>(Form->Controls(i)); p && p->Visible()) {
                    // Input runs inside the popup's loop. The keys or click it sends close the
                    // popup, which lets Press return.
                    Input(p);
                    return true;
                }
            PostMessage(Form->Handle(), WM_APP, 0, 0);
            return true;
        });
        PostMessage(Form->Handle(), WM_APP, 0, 0);
        Edit->SetFocus();
        inputkit::Press(Edit, inputkit::Key::Down, inputkit::Alt);
        // The hook captures Input by reference, so it is removed before DropDown returns.
        Application->UnhookMessages(hook);
    }
    // The user clicks into the edit first, where the keys go, if it is not there yet.
    void Type(const std::string& Keys) {
        Edit->SetFocus();
        inputkit::Type(Edit, Keys);
    }
    TForm* Form;
    TGwEdit* Other;
    T* Edit;
    char FSep;
    std::string FFormat;
};

using DateForm = DropForm<TProbeDateEdit>;

// A fresh edit is blank, a set date shows in the test's dd.MM.yyyy, and Clear brings back an empty
// text with value 0.
TEST(GwDateTimeEdit, EmptyUntilSetThenTheShortDate) {
    DateForm f;
    EXPECT_EQ(f.Edit->Text(), "");
    EXPECT_TRUE(f.Edit->DropButtonVisible());
    f.Edit->SetDate(EncodeDate(2026, 3, 4));
    EXPECT_EQ(f.Edit->Text(), "04.03.2026");
    f.Edit->Clear();
    EXPECT_EQ(f.Edit->Text(), "");
    EXPECT_EQ(f.Edit->Value(), 0);
}

// One key step from 31.01.2026 23:50, a moment at which the day, month and hour steps each cross a
// boundary.
struct StepCase {
    const char* Name;
    TGwDTEditType Type;
    WORD Key;
    TShiftState Shift;
    int Y, Mo, D, H, Mi; // the value after one step from 31.01.2026 23:50
};

void PrintTo(const StepCase& c, std::ostream* os) { *os << c.Name; }

class StepKeys : public ::testing::TestWithParam<StepCase> {};

TEST_P(StepKeys, StepTheValue) {
    const StepCase& c = GetParam();
    DateForm f;
    const TDateTime start = EncodeDate(2026, 1, 31) + EncodeTime(23, 50, 0, 0);
    if (c.Type == etDate)
        f.Edit->SetDate(start);
    else
        f.Edit->SetTime(start);
    TDateTime reported = 0;
    f.Edit->OnDateTimeChange = [&](TObject*, TDateTime V) { reported = V; };
    WORD key = c.Key;
    // KeyDown is called directly, which TProbeDateEdit makes reachable, so the shift states need
    // no posted keys. A handled step clears the key.
    f.Edit->KeyDown(key, c.Shift);
    EXPECT_EQ(key, 0);
    // Value holds date and time together, so each case names the full moment. A day up from 31
    // January gives 1 February 23:50. A month up keeps the month's end, 28.02.2026. An hour up
    // from 23:50 goes to 00:50 on 1 February.
    const TDateTime want = EncodeDate(c.Y, c.Mo, c.D) + EncodeTime(c.H, c.Mi, 0, 0);
    EXPECT_NEAR(f.Edit->Value(), want, 1e-9);
    EXPECT_NEAR(reported, want, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    Gw, StepKeys,
    ::testing::Values(StepCase{"DayUp", etDate, VK_UP, {}, 2026, 2, 1, 23, 50},
                      StepCase{"DayDown", etDate, VK_DOWN, {}, 2026, 1, 30, 23, 50},
                      StepCase{"MonthUpKeepsTheMonthsEnd", etDate, VK_PRIOR, {}, 2026, 2, 28, 23, 50},
                      StepCase{"YearDown", etDate, VK_NEXT, {ssShift}, 2025, 1, 31, 23, 50},
                      StepCase{"HourUp", etTime, VK_PRIOR, {}, 2026, 2, 1, 0, 50},
                      StepCase{"MinuteDown", etTime, VK_DOWN, {}, 2026, 1, 31, 23, 49}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(GwDateTimeEdit, StepCharactersAndTheSeparator) {
    DateForm f;
    // On an empty edit, '+' steps from the fixed today, 15.07 to 16.07. The '=' and '_' typed next
    // leave 16.07.2026 again.
    f.Type("+");
    EXPECT_EQ(f.Edit->Text(), "16.07.2026") << "an empty edit steps from today";
    f.Type("=");
    f.Type("_");
    EXPECT_EQ(f.Edit->Text(), "16.07.2026");
    // With '-' as the date separator, that character is typed rather than stepping down.
    DateSeparator = '-';
    f.Type("-");
    EXPECT_EQ(f.Edit->Text(), "16.07.2026-") << "the separator is typed, not a step";
    f.Edit->SetReadOnly(true);
    EXPECT_FALSE(f.Edit->DropButtonVisible());
    f.Type("+");
    WORD up = VK_UP;
    f.Edit->KeyDown(up, {});
    EXPECT_EQ(f.Edit->Text(), "16.07.2026-") << "a read-only edit keeps its value";
    f.Edit->SetEditType(etTime);
    f.Edit->SetReadOnly(false);
    // In time mode '-' steps again, one hour down from 00:20 to 23:20, and 'x' gives the one beep.
    f.Edit->SetTime(EncodeTime(0, 20, 0, 0));
    int beeps = 0;
    SetBeepHandler([&](UINT) { ++beeps; });
    f.Type("x-");
    SetBeepHandler(nullptr);
    EXPECT_EQ(beeps, 1) << "letters other than A, M and P are refused";
    EXPECT_NEAR(f.Edit->Time(), EncodeTime(23, 20, 0, 0), 1e-9) << "a time below 0 wraps to the day before";
}

TEST(GwDateTimeEdit, RangeRules) {
    DateForm f;
    f.Edit->SetDate(EncodeDate(1900, 1, 1)); // no bounds: any date
    f.Edit->SetMaxDate(EncodeDate(2026, 12, 31));
    try {
        // A minimum above the set maximum throws, and the message shows the maximum in the test's
        // short date format.
        f.Edit->SetMinDate(EncodeDate(2027, 1, 1));
        FAIL() << "Min above Max accepted";
    } catch (const EGwCalendarError& e) {
        EXPECT_EQ(e.Message, "Date exceeds maximum of 31.12.2026");
    }
    // A valid minimum pulls the earlier 1900 date up to it. A later SetDate below the minimum
    // throws.
    f.Edit->SetMinDate(EncodeDate(2026, 1, 1));
    EXPECT_EQ(f.Edit->Date(), EncodeDate(2026, 1, 1)) << "the date moves into the range";
    EXPECT_THROW(f.Edit->SetDate(EncodeDate(2025, 5, 5)), EGwCalendarError);
}

TEST(GwDateTimeEdit, LeavingWithTextThatIsNoDate) {
    DateForm f;
    f.Edit->SetDate(EncodeDate(2026, 3, 4));
    f.Edit->SetFocus();
    // 31.02.2026 cannot be read as a date. Marking the edit modified makes leaving check the text.
    f.Edit->SetText("31.02.2026");
    f.Edit->SetModified(true);
    bool asked = false;
    f.Edit->OnInvalidDate = [&](TObject*, bool& KeepFocused, bool& KeepInvalidText, TDateTime& NewDate) {
        asked = true;
        EXPECT_FALSE(KeepFocused || KeepInvalidText);
        EXPECT_EQ(NewDate, 0);
        // Asking to keep the invalid text keeps the focus as well, so the focus change is aborted.
        KeepInvalidText = true;
    };
    EXPECT_THROW(f.Other->SetFocus(), EAbort) << "the focus stays";
    EXPECT_TRUE(asked);
    EXPECT_EQ(f.Edit->Text(), "31.02.2026");
    f.Edit->OnInvalidDate = nullptr;
    // Without a handler, leaving succeeds and the value is reset to 0, which shows as an empty
    // edit.
    f.Other->SetFocus();
    EXPECT_EQ(f.Edit->Text(), "") << "without a handler the value becomes 0";
    // A typed date beyond the range is shown as a message, and the focus stays.
    f.Edit->SetMaxDate(EncodeDate(2026, 12, 31));
    f.Edit->SetFocus();
    f.Edit->SetText("05.05.2027");
    f.Edit->SetModified(true);
    // boxes.Shown holds the texts of the message boxes raised while it lives, and the checks below
    // read it.
    TInstalledAnsweredBoxes boxes;
    EXPECT_THROW(f.Other->SetFocus(), EAbort);
    ASSERT_EQ(boxes.Shown.size(), 1u);
    EXPECT_EQ(boxes.Shown[0], "Date is beyond valid date range");
    EXPECT_TRUE(f.Edit->Focused());
}

TEST(GwDateTimeEdit, CalendarDropDownAcceptsWithEnterAndCancelsWithEscape) {
    DateForm f;
    int drops = 0;
    f.Edit->OnDropDown = [&](TObject*) { ++drops; };
    // Escape closes the calendar without taking a date, so the empty edit stays empty. OnDropDown
    // has still fired once.
    f.DropDown([&](TWinControl*) { inputkit::Press(f.Edit, inputkit::Key::Escape); });
    EXPECT_EQ(drops, 1);
    EXPECT_EQ(f.Edit->Text(), "") << "cancelled";
    f.DropDown([&](TWinControl*) {
        // The calendar opens on the fixed today, 15.07.2026. Right moves one day on, and Return
        // accepts 16.07.2026.
        inputkit::Press(f.Edit, inputkit::Key::Right);
        inputkit::Press(f.Edit, inputkit::Key::Return);
    });
    EXPECT_EQ(f.Edit->Text(), "16.07.2026") << "opened on today, one day on, accepted";
}

TEST(GwDateTimeEdit, ClockDropDownSetsTheTime) {
    DateForm f;
    f.Edit->SetEditType(etTime);
    f.Edit->SetTime(EncodeTime(10, 0, 0, 0));
    f.DropDown([&](TWinControl*) {
        // Up in the clock adds one minute to 10:00.
        inputkit::Press(f.Edit, inputkit::Key::Up);
        inputkit::Press(f.Edit, inputkit::Key::Return);
    });
    EXPECT_NEAR(f.Edit->Time(), EncodeTime(10, 1, 0, 0), 1e-9);
}

// Replaces the edit's text as a user does, key by key on the layout that types it, and leaves the
// edit with Tab.
void TypeAndLeave(DateForm& f, const std::string& text) {
    // Home and then Shift+End select all the text, so the typing replaces it.
    f.Edit->SetFocus();
    inputkit::Press(f.Edit, inputkit::Key::Home);
    inputkit::Press(f.Edit, inputkit::Key::End, inputkit::Shift);
    // Bytes at or above 0xC0 in the test text count as Cyrillic letters, which are typed on the
    // Russian layout.
    const bool cyrillic =
        std::any_of(text.begin(), text.end(), [](char c) { return (unsigned char)c >= 0xC0; });
    inputkit::Type(f.Edit, text, cyrillic ? inputkit::TLayout::Russian : inputkit::TLayout::Us);
    // Tab leaves the edit, which makes it read and check the typed text.
    inputkit::Press(f.Edit, inputkit::Key::Tab);
}

struct TypedDateCase {
    const char* Name;
    const char* Text;
    int Y, Mo, D; // 0 0 0: refused, the edit emptied
};

void PrintTo(const TypedDateCase& c, std::ostream* os) { *os << c.Name; }

class TypedDates : public ::testing::TestWithParam<TypedDateCase> {};

// A word that names no month is passed over where the digits give the month, and refused where it
// would leave today's month in its place.
TEST_P(TypedDates, AMonthNameThatIsNotReadIsNoOtherMonth) {
    const TypedDateCase& c = GetParam();
    DateForm f;
    // No case expects this starting date, so a refused text shows up as an emptied edit rather
    // than an old value kept.
    f.Edit->SetDate(EncodeDate(2000, 1, 1));
    int invalid = 0;
    f.Edit->OnInvalidDate = [&](TObject*, bool&, bool&, TDateTime&) { ++invalid; };
    TInstalledAnsweredBoxes boxes;
    TypeAndLeave(f, c.Text);
    // A refused case expects date 0, one OnInvalidDate call and no message box. A read case
    // expects no call.
    EXPECT_EQ(f.Edit->Date(), c.Y ? EncodeDate(c.Y, c.Mo, c.D) : 0.0);
    EXPECT_EQ(invalid, c.Y ? 0 : 1);
    if (!c.Y) {
        EXPECT_EQ(f.Edit->Text(), "");
    }
    EXPECT_TRUE(boxes.Shown.empty());
}

// Texts without a year take 2026 from the fixed clock. A word that names no month is refused even
// when digits give the day and the year.
INSTANTIATE_TEST_SUITE_P(GwDateTimeEdit, TypedDates,
                         ::testing::Values(TypedDateCase{"Genitive", "4 мая", 2026, 5, 4},
                                           TypedDateCase{"GenitiveFirst", "сентября 30 2025", 2025, 9, 30},
                                           TypedDateCase{"Nominative", "4 Май 2026", 2026, 5, 4},
                                           TypedDateCase{"Short", "4 дек", 2026, 12, 4},
                                           TypedDateCase{"YearWord", "04.03.2026 г.", 2026, 3, 4},
                                           TypedDateCase{"UnknownName", "4 мартобря", 0, 0, 0},
                                           TypedDateCase{"UnknownNameAndYear", "4 мартобря 2026", 0, 0, 0},
                                           TypedDateCase{"OnlyAWord", "завтра", 0, 0, 0}),
                         [](const ::testing::TestParamInfo<TypedDateCase>& i) {
                             return std::string(i.param.Name);
                         });

// ---- colour edit

using ColorForm = DropForm<TGwColorEdit>;

// Paints the control into an off-screen paper of its own size, so single pixels can be checked.
std::unique_ptr<TPaper> Shot(TWinControl* C) {
    auto p = std::make_unique<TPaper>(C->Width(), C->Height());
    C->PaintTo(p->Canvas(), 0, 0);
    return p;
}

TEST(GwColorEdit, SwatchOrHatchAndNoTyping) {
    ColorForm f;
    f.Edit->SetColor(clWhite);
    auto none = Shot(f.Edit);
    int hatched = 0;
    // Along row 10 the hatch mixes button-face pixels with others, so their count among the 55
    // sampled lies between a few and nearly all.
    for (int x = 5; x < 60; ++x)
        hatched += ColorToRGB(none->At(x, 10)) == ColorToRGB(clBtnFace);
    EXPECT_GT(hatched, 3) << "no colour: a hatched box";
    EXPECT_LT(hatched, 50);
    f.Edit->SetSelectedColor(clRed);
    // A chosen colour fills the box, so the pixel at 30,10 is pure red.
    EXPECT_EQ(TPaper::Hex(Shot(f.Edit)->At(30, 10)), TPaper::Hex(clRed));
    // The colour edit takes no typed characters.
    f.Type("abc");
    EXPECT_EQ(f.Edit->Text(), "");
    f.Edit->SetFocus();
    inputkit::Press(f.Edit, inputkit::Key::Tab);
    EXPECT_TRUE(f.Other->Focused()) << "Tab still leaves the swatch";
}

TEST(GwColorEdit, AltDownOpensThePickerAndAClickPicks) {
    ColorForm f;
    int changes = 0;
    f.Edit->OnChange = [&](TObject*) { ++changes; };
    TColor shown = clNone;
    f.DropDown([&](TWinControl* Popup) {
        // The popup's first control is the picker.
        auto* picker = dynamic_cast<TGwColorPicker*>(Popup->Controls(0));
        ASSERT_NE(picker, nullptr);
        const TRect cell = picker->GetCellRect(0);
        shown = picker->SelectedColor();
        // Clicking just inside the first cell picks its colour and closes the popup, firing one
        // OnChange.
        inputkit::Click(picker, cell.Left + 2, cell.Top + 2);
    });
    EXPECT_EQ(shown, clNone) << "the picker starts from the edit's colour";
    EXPECT_NE(f.Edit->SelectedColor(), clNone);
    EXPECT_EQ(changes, 1);
}

} // namespace
