// The two editor forms driven through their controls: the schedule's table and zone views, its
// file commands, and the indicator's lists, limit and OK.
#include <gtest/gtest.h>

#include <fstream>

#include "Gwbutton.h"
#include "Gwcmbobx.h"
#include "Gwdlgbtn.h"
#include "Gwedit.h"
#include "Gwlstbox.h"
#include "Gwradchk.h"
#include "Gwsplit.h"
#include "Gwtabpages.h"
#include "Objectstore.h"
#include "Uind570mp3.h"
#include "Uschedule.h"
#include "answeredboxes.h"
#include "comctrls.h"
#include "dialogs.h"
#include "elem.h"
#include "grids.h"
#include "inputkit.h"
#include "messages.h"
#include "stdctrls.h"
#include "tempfolder.h"

namespace {

// Owns the channel list the editors work on: the destructor takes each item off the list and frees
// it, so every parameter a test adds is freed when the test ends.
struct ChannelList {
    ELEMList list;
    ~ChannelList() {
        // Each item is removed before it is deleted, so the list never holds a freed item; the
        // loop ends when Newest is null, that is, when the list is empty.
        while (ELEM* e = list.Newest) {
            list.Remove(e);
            delete e;
        }
    }
    // Appends a parameter at address (type, index) named "ch", with the given bit width, and
    // writes bytes into its first values in order. For example, Add(164, 1, 24, {9, 15, 0x11})
    // gives a 24-bit (three-byte) value that ReadDay reports as the entry 9:15 with state 0x11.
    TParamItem* Add(uint16_t type, uint8_t index, uint16_t bits, std::vector<uint8_t> bytes = {}) {
        auto* p = new TParamItem;
        p->SetAddress(type, index);
        p->Name = "ch";
        p->SetBitWidth(bits);
        for (size_t i = 0; i < bytes.size(); ++i)
            p->Value[int(i)] = bytes[i];
        list.Append(p);
        return p;
    }
};

// dialogs records every message box shown in Shown and answers file dialogs from Files. The
// channel list is set before FormShow because the form reads it each time it is shown, and the
// date is set first so that the day shown is the one the tests read back.
struct ScheduleForm : testing::Test {
    TInstalledAnsweredBoxes dialogs;
    ChannelList channels;
    std::unique_ptr<TfrmSchedule> form;
    void SetUp() override {
        Application->Initialize();
        form = std::make_unique<TfrmSchedule>(nullptr);
        form->Channels = &channels.list;
        form->DateTimePicker1->SetDate(EncodeDate(2007, 3, 1)); // day code 164
        form->FormShow(nullptr);
    }
    // Types a time and channel 1's state, then presses Add, as a user would. The table, not this
    // helper, puts the row in its place.
    void AddRow(const char* time, const char* ch1) {
        form->GwMaskEdit2->SetText(time);
        form->GwComboBox[0]->SetText(ch1);
        form->Button1->Click();
    }
    // A user's left click in the middle of a tab of the view switch.
    void ClickTab(int tab) {
        // The tab's rectangle comes from the control itself, so the click lands on the tab
        // wherever the layout puts it. For example, a rectangle from 0 to 80 across gives x = 40.
        TRect r = form->GwPageControl1->TabRect(tab);
        inputkit::Click(form->GwPageControl1, (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
    }
    // Reads every row, row 0 included: the grid has no header row, and an empty table reads as one
    // row holding "".
    std::vector<std::string> Column(int c) {
        std::vector<std::string> out;
        for (int r = 0; r < form->GwStringGrid1->RowCount(); ++r)
            out.push_back(form->GwStringGrid1->Cells(c, r));
        return out;
    }
};

// Rows are inserted in time order, and equal times keep the order they were added in, so the
// second 07:05 follows the first. The blank state is stored as 0 and read back as "НЕТ".
TEST_F(ScheduleForm, RowsGoInTimeOrderAndAreStoredAndRedrawn) {
    AddRow("07:05", "вкл.");
    AddRow("06:00", "");
    AddRow("07:05", "ОТКЛ.");
    EXPECT_EQ(Column(0), (std::vector<std::string>{"06:00", "07:05", "07:05"}));
    // Text typed straight into the grid in lower case is stored like the combo's upper-case
    // "ВКЛ.", as 0x11 below.
    form->GwStringGrid1->SetCells(1, 1, "вкл."); // typed into the grid in lower case
    form->btSetScheduleClick(nullptr);
    EXPECT_EQ(ReadDay(channels.list, 164),
              (std::vector<TScheduleEntry>{{6, 0, 0}, {7, 5, 0x11}, {7, 5, 0x01}}));
    // Reloads the day from the channel list into the table. Stored times come back without leading
    // zeros ("6:0"), so this checks the store and not the typed text.
    form->DateTimePicker1Change(nullptr);
    EXPECT_EQ(Column(0), (std::vector<std::string>{"6:0", "7:5", "7:5"}));
    EXPECT_EQ(Column(1), (std::vector<std::string>{"НЕТ", "ВКЛ.", "ОТКЛ."}));
    EXPECT_TRUE(dialogs.Shown.empty());
}

// A time with no digits is refused with one message, and the table stays at its single empty row.
// After kScheduleMaxEntries rows are added, one more is refused with a second message and the row
// count does not change.
TEST_F(ScheduleForm, ANotTimeIsRefusedAndA256thRowToo) {
    AddRow("  :  ", "ВКЛ.");
    EXPECT_EQ(dialogs.Shown.size(), 1u);
    EXPECT_EQ(Column(0), std::vector<std::string>{""});
    for (int i = 0; i < kScheduleMaxEntries; ++i)
        AddRow("01:00", "ВКЛ.");
    EXPECT_EQ(form->GwStringGrid1->RowCount(), kScheduleMaxEntries);
    AddRow("02:00", "ВКЛ.");
    EXPECT_EQ(form->GwStringGrid1->RowCount(), kScheduleMaxEntries);
    EXPECT_EQ(dialogs.Shown.size(), 2u);
}

// With the range on from 1 to 3 March, store writes the three consecutive day codes 164, 165 and
// 166 and leaves 167 alone. A range whose last day comes before its first writes nothing, not even
// the first day.
TEST_F(ScheduleForm, RangeStoresEveryDayAndABackwardRangeNothing) {
    AddRow("08:00", "ВКЛ.");
    form->CheckBox1->SetChecked(true);
    form->DateTimePicker2->SetDate(EncodeDate(2007, 3, 3));
    form->btSetScheduleClick(nullptr);
    for (int code : {164, 165, 166})
        EXPECT_EQ(ReadDay(channels.list, uint16_t(code)).size(), 1u) << code;
    EXPECT_TRUE(ReadDay(channels.list, 167).empty());
    form->DateTimePicker1->SetDate(EncodeDate(2007, 4, 1));
    form->DateTimePicker2->SetDate(EncodeDate(2007, 3, 31));
    form->btSetScheduleClick(nullptr);
    EXPECT_TRUE(ReadDay(channels.list, DayCode(4, 1)).empty());
}

// The user types a day February lacks into the range's last day, key by key, and stores: the day
// is February's last, never a day of another month, and nothing is said.
TEST_F(ScheduleForm, ADayTheMonthLacksTypedIntoTheRangeEndsItOnTheMonthsLastDay) {
    form->DateTimePicker1->SetDate(EncodeDate(2007, 2, 2));
    form->DateTimePicker2->SetDate(EncodeDate(2007, 2, 2));
    form->Show();
    AddRow("08:00", "ВКЛ.");
    // The click at (5, 8) lands on the box's check mark. Checking the box enables the last-day
    // picker, which the assert confirms before typing into it.
    inputkit::Click(form->CheckBox1, 5, 8);
    ASSERT_TRUE(form->DateTimePicker2->Enabled());
    // Clicking near the picker's left edge focuses its first field, the day, so each key typed
    // next edits the day of the month.
    inputkit::Click(form->DateTimePicker2, 3, 10);
    inputkit::TypeToFocus("3");
    EXPECT_EQ(form->DateTimePicker2->Date(), EncodeDate(2007, 2, 3));
    // With "1" the day field reads 31, which February lacks. After store, the picker shows 28
    // February, days 2 and 28 both hold the row, and 1 March holds nothing.
    inputkit::TypeToFocus("1");
    inputkit::Click(form->btSetSchedule, 10, 10);
    EXPECT_EQ(form->DateTimePicker2->Date(), EncodeDate(2007, 2, 28));
    for (int day : {2, 28})
        EXPECT_EQ(ReadDay(channels.list, DayCode(2, day)).size(), 1u) << day;
    EXPECT_TRUE(ReadDay(channels.list, DayCode(3, 1)).empty());
    EXPECT_EQ(dialogs.Shown, std::vector<std::string>{});
}

// The user types the day to edit as its picker shows it, key by key, and stores: the schedule is
// that day's, never another's, and nothing is said.
TEST_F(ScheduleForm, ADayTypedAsThePickerShowsItIsTheDayStored) {
    // Day and month differ (4 and 3), so reading them swapped would store at DayCode(1, 4)...
    // rather DayCode(4, 3)... the test instead checks that DayCode(1, 4), the day first shown,
    // stays empty. Day codes take only the month and day, so the year typed does not change where
    // the row goes.
    form->DateTimePicker1->SetDate(EncodeDate(2007, 1, 1));
    form->Show();
    inputkit::Click(form->DateTimePicker1, 3, 10);
    inputkit::TypeToFocus("04.03.2026");
    EXPECT_EQ(form->DateTimePicker1->Date(), EncodeDate(2026, 3, 4));
    AddRow("08:00", "ВКЛ.");
    inputkit::Click(form->btSetSchedule, 10, 10);
    EXPECT_EQ(ReadDay(channels.list, DayCode(3, 4)).size(), 1u);
    EXPECT_TRUE(ReadDay(channels.list, DayCode(1, 4)).empty());
    EXPECT_EQ(dialogs.Shown, std::vector<std::string>{});
}

// The user types the first day key by key and ends the entry as a user does. The range's last day
// follows only the first day entered, and only when it is later: no date met while typing (a year
// half typed, a day and month typed before the year) ever moves it, with the range on or off.
enum class TEntryEnd { Tab, Enter, ClickElsewhere, ClickStore };
// One way of typing the first day. Last is where the range's last day starts, LastAfter is where
// it must be once the entry ends, and Range says whether the range box is checked first.
struct FirstDayCase {
    const char* Name;
    TDateTime First, Last;
    bool Range;
    const char* Keys;
    TEntryEnd End;
    TDateTime LastAfter;
};
// Lets gtest print a failing case by its name instead of by its bytes.
void PrintTo(const FirstDayCase& c, std::ostream* os) { *os << c.Name; }

struct FirstDayTyping : ScheduleForm, testing::WithParamInterface<FirstDayCase> {};

TEST_P(FirstDayTyping, MovesTheLastDayOnlyWhenEnteredLater) {
    const FirstDayCase& c = GetParam();
    form->DateTimePicker1->SetDate(c.First);
    form->DateTimePicker2->SetDate(c.Last);
    form->Show();
    // LastAfter is the typed day in the only ClickStore case, so this entry lands on the day that
    // is typed and then stored.
    if (c.End == TEntryEnd::ClickStore) { // the day typed has a table to store
        WORD y, month, day;
        DecodeDate(c.LastAfter, y, month, day);
        channels.Add(DayCode(month, day), 1, 24, {8, 0, 0x11});
    }
    if (c.Range)
        inputkit::Click(form->CheckBox1, 5, 8);
    ASSERT_EQ(form->DateTimePicker2->Enabled(), c.Range);
    inputkit::Click(form->DateTimePicker1, 3, 10);
    // The check runs after every key, so a date reached halfway through typing that moved the last
    // day fails the test at that key. Dates are compared as strings, so a failure shows them
    // readably.
    for (const char* k = c.Keys; *k; ++k) {
        inputkit::TypeToFocus(std::string(1, *k));
        ASSERT_EQ(DateToStr(form->DateTimePicker2->Date()), DateToStr(c.Last)) << "after " << *k;
    }
    // Each way of ending the entry goes through the form's own events, so every path that ends the
    // first day's entry is tested against the same expected last day.
    switch (c.End) {
    case TEntryEnd::Tab: inputkit::PressToFocus(inputkit::Key::Tab); break;
    case TEntryEnd::Enter: inputkit::PressToFocus(inputkit::Key::Return); break;
    case TEntryEnd::ClickElsewhere: inputkit::Click(form->GwMaskEdit2, 5, 5); break;
    case TEntryEnd::ClickStore: inputkit::Click(form->btSetSchedule, 10, 10); break;
    }
    EXPECT_EQ(DateToStr(form->DateTimePicker2->Date()), DateToStr(c.LastAfter));
    EXPECT_EQ(form->CheckBox1->Checked(), c.Range);
    EXPECT_EQ(dialogs.Shown, std::vector<std::string>{});
}

const TDateTime kJan1st2026 = EncodeDate(2026, 1, 1), kMar10th2026 = EncodeDate(2026, 3, 10);

// The last argument turns each case's Name into its test name, so names must stay letters and
// digits only. "20.03.27" checks that a two-digit year is taken as 2027.
INSTANTIATE_TEST_SUITE_P(
    Cases, FirstDayTyping,
    testing::Values(FirstDayCase{"EarlierDayInTheRangeLeavesTheLastDay", kJan1st2026, kMar10th2026, true,
                                 "05.03.2026", TEntryEnd::Tab, kMar10th2026},
                    FirstDayCase{"EarlierYearPassingALaterDateLeavesTheLastDay", kJan1st2026, kMar10th2026,
                                 true, "15.03.2025", TEntryEnd::Tab, kMar10th2026},
                    FirstDayCase{"LaterDayMovesTheLastDayAfterTab", kJan1st2026, kMar10th2026, true,
                                 "20.03.2026", TEntryEnd::Tab, EncodeDate(2026, 3, 20)},
                    FirstDayCase{"LaterDayMovesTheLastDayAfterEnter", kJan1st2026, kMar10th2026, true,
                                 "20.03.2026", TEntryEnd::Enter, EncodeDate(2026, 3, 20)},
                    FirstDayCase{"LaterDayMovesTheLastDayAfterAClickElsewhere", kJan1st2026, kMar10th2026,
                                 true, "20.03.2026", TEntryEnd::ClickElsewhere, EncodeDate(2026, 3, 20)},
                    FirstDayCase{"LaterDayMovesTheLastDayBeforeItIsStored", kJan1st2026, kMar10th2026, true,
                                 "20.03.2026", TEntryEnd::ClickStore, EncodeDate(2026, 3, 20)},
                    FirstDayCase{"LaterYearTypedShortMovesTheLastDay", kJan1st2026, kMar10th2026, true,
                                 "20.03.27", TEntryEnd::ClickElsewhere, EncodeDate(2027, 3, 20)},
                    FirstDayCase{"WithoutTheRangeALaterDayMovesTheGreyedLastDay", EncodeDate(2007, 1, 1),
                                 EncodeDate(2007, 1, 1), false, "04.03.2026", TEntryEnd::Tab,
                                 EncodeDate(2026, 3, 4)},
                    FirstDayCase{"WithoutTheRangeAnEarlierDayLeavesIt", kJan1st2026, kMar10th2026, false,
                                 "05.03.2026", TEntryEnd::Tab, kMar10th2026}),
    [](const auto& info) { return std::string(info.param.Name); });

// The report's case: a range from the 5th to the 10th of March typed key by key and stored stores
// those six days, and no other day of the year is touched.
TEST_F(ScheduleForm, ATypedRangeStoresOnlyItsDays) {
    // Two days outside the range, one just before it and one months away, each hold an entry that
    // the store must leave untouched.
    channels.Add(DayCode(3, 4), 1, 24, {9, 0, 0x11});
    channels.Add(DayCode(7, 15), 1, 24, {10, 0, 0x11});
    form->DateTimePicker1->SetDate(EncodeDate(2026, 1, 1));
    form->DateTimePicker2->SetDate(EncodeDate(2026, 1, 1));
    form->Show();
    inputkit::Click(form->CheckBox1, 5, 8);
    // The last day is typed before the first, so when the first day is entered (5 March), it is
    // earlier than the last and must not move it off 10 March.
    inputkit::Click(form->DateTimePicker2, 3, 10);
    inputkit::TypeToFocus("10.03.2026");
    inputkit::Click(form->DateTimePicker1, 3, 10);
    inputkit::TypeToFocus("05.03.2026");
    inputkit::PressToFocus(inputkit::Key::Tab);
    EXPECT_EQ(DateToStr(form->DateTimePicker2->Date()), DateToStr(EncodeDate(2026, 3, 10)));
    AddRow("08:00", "ВКЛ.");
    inputkit::Click(form->btSetSchedule, 10, 10);
    // Each of the six days from 5 to 10 March holds exactly the one new row, in place of anything
    // it held before.
    for (int day = 5; day <= 10; ++day)
        EXPECT_EQ(ReadDay(channels.list, DayCode(3, day)), (std::vector<TScheduleEntry>{{8, 0, 0x11}}))
            << day;
    EXPECT_EQ(ReadDay(channels.list, DayCode(3, 4)), (std::vector<TScheduleEntry>{{9, 0, 0x11}}));
    EXPECT_EQ(ReadDay(channels.list, DayCode(7, 15)), (std::vector<TScheduleEntry>{{10, 0, 0x11}}));
    EXPECT_TRUE(ReadDay(channels.list, DayCode(3, 11)).empty());
    EXPECT_EQ(dialogs.Shown, std::vector<std::string>{});
}

// The bad line differs from the good one in its third field, 25, which the good line's 10 shows is
// read as an hour; no day has an hour 25. The whole import is refused, so the table keeps 9:15.
TEST_F(ScheduleForm, BadImportKeepsTheScheduleAndSaysSo) {
    channels.Add(164, 1, 24, {9, 15, 0x11});
    form->FormShow(nullptr);
    testsupport::TempFolder dir; // another run of the tests may write the same names at the same time
    const std::string bad = dir.File("form-bad.sdl");
    std::ofstream(bad) << "164;1;25;0;1;\n";
    // The open dialog is answered with this file name.
    dialogs.Files = {bad};
    form->btImportScheduleClick(nullptr);
    ASSERT_EQ(dialogs.Shown.size(), 1u);
    EXPECT_EQ(Column(0), std::vector<std::string>{"9:15"});

    const std::string good = dir.File("form-good.sdl");
    // The first name answers export's save dialog and the second answers import's open dialog. The
    // exported day plus one appended line for channel 2 imports as both rows, with no further
    // message.
    dialogs.Files = {good, good};
    form->btExportScheduleClick(nullptr);
    std::ofstream(good, std::ios::app) << "164;2;10;0;1;\n";
    form->btImportScheduleClick(nullptr);
    EXPECT_EQ(Column(0), (std::vector<std::string>{"9:15", "10:0"}));
    EXPECT_EQ(dialogs.Shown.size(), 1u);
}

// Before the box is checked, the page control holds only the table's tab. Clicking a tab, not
// setting the page, checks that switching through the control draws the strips from the stored
// day.
TEST_F(ScheduleForm, GraphicViewDrawsZonesAndStoresThemBack) {
    channels.Add(164, 1, 24, {8, 0, 0x33});
    channels.Add(164, 2, 24, {17, 0, 0x01});
    EXPECT_EQ(form->GwPageControl1->TabCount(), 1); // the graphic view's tab waits for the box
    form->GwCheckBox1->SetChecked(true);
    form->GwCheckBox1Click(nullptr);
    ASSERT_EQ(form->GwPageControl1->TabCount(), 2);
    ClickTab(form->tsViewGraphic->TabIndex());
    ASSERT_TRUE(form->GraphicPageActive());
    // The counts follow the stored day: three zones on the first strip and two on the second. The
    // third strip's enable box is off, so adding a zone there is disabled while deleting stays
    // enabled.
    EXPECT_EQ(form->Zones(0).Count, 3u);
    EXPECT_EQ(form->Zones(1).Count, 2u);
    EXPECT_TRUE(form->cbChEnabled[1]->Checked());
    EXPECT_FALSE(form->cbChEnabled[2]->Checked());
    EXPECT_FALSE(form->btAddZone[2]->Enabled());
    EXPECT_TRUE(form->btDeleteZone[2]->Enabled());

    // Deleting on a strip of two zones empties it, rather than leaving a single zone. Inverting
    // the first strip flips the states that are stored, giving 8:00 as 0x01 and 17:00 as 0x11.
    form->btDeleteZone[1]->Click(); // two zones go together
    EXPECT_EQ(form->Zones(1).Count, 0u);
    form->btInvertZone[0]->Click();
    form->btSetScheduleClick(nullptr);
    EXPECT_EQ(ReadDay(channels.list, 164), (std::vector<TScheduleEntry>{{8, 0, 0x01}, {17, 0, 0x11}}));
    // Switching back to the table shows the day as stored, in the stored form without leading
    // zeros.
    ClickTab(form->tsViewTable->TabIndex()); // back to the table, which shows the stored day
    EXPECT_FALSE(form->GraphicPageActive());
    EXPECT_EQ(Column(0), (std::vector<std::string>{"8:0", "17:0"}));
}

TEST_F(ScheduleForm, ADraggedZoneEdgeIsTheStoredTime) {
    // Setting the page directly, without a click, still lets the zone buttons work on the strips.
    form->GwPageControl1->SetActivePage(form->tsViewGraphic);
    form->btAddZone[0]->Click();
    ASSERT_EQ(form->Zones(0).Count, 2u);
    // The newest zone is the leftmost one, so its right edge is the first change of the day.
    auto* leftmost = static_cast<TScheduleItem*>(form->Zones(0).Newest);
    // Resizing the panel runs the same handler that ends a drag. A width of 100 gives an end of
    // 165 minutes after midnight, which is 2 h 45 min, shown as "2:45" and stored as hour 2,
    // minute 45.
    leftmost->Panel->SetWidth(100); // the size bar's drag ends in a resize
    EXPECT_EQ(leftmost->EndTime, 165);
    EXPECT_EQ(leftmost->Label->Caption(), "2:45");
    form->btSetScheduleClick(nullptr);
    ASSERT_EQ(ReadDay(channels.list, 164).size(), 1u);
    EXPECT_EQ(ReadDay(channels.list, 164)[0].Hour, 2);
    EXPECT_EQ(ReadDay(channels.list, 164)[0].Minute, 45);
}

// ---- indicator ----

struct IndicatorForm : testing::Test {
    TInstalledAnsweredBoxes dialogs;
    ChannelList channels;
    TParamItem *sources = nullptr, *formats = nullptr;
    std::unique_ptr<TfrmInd570mp3> form;
    void SetUp() override {
        Application->Initialize();
        form = std::make_unique<TfrmInd570mp3>(nullptr);
        form->Channels = &channels.list;
        form->ObjectNumber = 2512;
    }
    void Params() {
        // Both parameters are 384 bits, which is 48 bytes: three bytes for each of 16 lines. The
        // expected bytes later show 4, 0, 17 for the line "4:17".
        sources = channels.Add(1084, 1, 384);
        formats = channels.Add(1085, 1, 384);
    }
    void Pick(const std::string& text) {
        // Selects the available item by its shown text, "type:index-ch", and presses the button
        // that adds it to the chosen lines.
        form->GwListBox1->SetItemIndex(form->GwListBox1->Items()->IndexOf(text));
        form->GwButton4->Click();
    }
};

// There are 17 candidates but 16 lines at most. Once 16 are chosen, the add button is disabled,
// and a double click on a remaining item adds nothing either.
TEST_F(IndicatorForm, SixteenLinesAtMostThenAddIsOff) {
    Params();
    for (int i = 1; i <= 17; ++i)
        channels.Add(3, uint8_t(i), 8);
    form->FormShow(nullptr);
    EXPECT_EQ(form->GwListBox1->Items()->Count(), 17);
    for (int i = 1; i <= 16; ++i)
        Pick("3:" + IntToStr(i) + "-ch");
    EXPECT_EQ(form->GwListBox2->Items()->Count(), 16);
    EXPECT_FALSE(form->GwButton4->Enabled());
    form->GwListBox1->SetItemIndex(0);
    // The double click is sent only if the list has a handler, so the count check holds whichever
    // way the list is wired.
    form->GwListBox1->OnDblClick ? form->GwListBox1->OnDblClick(nullptr) : void();
    EXPECT_EQ(form->GwListBox2->Items()->Count(), 16);
}

TEST_F(IndicatorForm, OkWritesTheLinesAndTypedFormats) {
    Params();
    channels.Add(4, 17, 16);
    channels.Add(4, 18, 8);
    form->FormShow(nullptr);
    Pick("4:18-ch");
    Pick("4:17-ch");
    form->GwListBox2->SetItemIndex(1);
    form->GwListBox2Click(nullptr);
    form->Edit1->SetText("2");
    // The divisor is two bytes, stored low byte first. For example, 1000 is 0x03E8, stored as 0xE8
    // then 0x03, so 65537 cannot fit. The refusal resets ModalResult to mrNone and shows one
    // message.
    form->Edit2->SetText("1x");    // not a number yet: ignored while typed
    form->Edit2->SetText("65537"); // past the divisor's two bytes: OK refuses it
    form->SetModalResult(mrOk);
    form->GwDialogButtons1ClickOk(nullptr);
    EXPECT_EQ(form->ModalResult(), mrNone);
    EXPECT_EQ(dialogs.Shown.size(), 1u);
    form->Edit2->SetText("1");
    // GwButton1 moves the selected line, 4:17 at index 1, to the top. The result is that sources
    // hold 4:17 then 4:18, and formats hold that line's digits 2 with divisor 1, then digits 0
    // with divisor 1 for 4:18.
    form->GwButton1->Click(); // "4:17" moves up
    form->SetModalResult(mrOk);
    form->GwDialogButtons1ClickOk(nullptr);
    EXPECT_EQ(form->ModalResult(), mrOk);
    std::vector<uint8_t> src, fmt;
    for (int i = 0; i < 6; ++i) {
        src.push_back(sources->Value[i]);
        fmt.push_back(formats->Value[i]);
    }
    EXPECT_EQ(src, (std::vector<uint8_t>{4, 0, 17, 4, 0, 18}));
    EXPECT_EQ(fmt, (std::vector<uint8_t>{2, 1, 0, 0, 1, 0}));
}

// Digits that are not a number are caught on OK. The form stays open with one message, and sources
// keep their first byte 0, so no line was written.
TEST_F(IndicatorForm, TextThatIsNoNumberIsCheckedOnOk) {
    Params();
    channels.Add(4, 17, 16);
    form->FormShow(nullptr);
    Pick("4:17-ch");
    form->GwListBox2->SetItemIndex(0);
    form->GwListBox2Click(nullptr);
    form->Edit1->SetText("x");
    form->SetModalResult(mrOk);
    form->GwDialogButtons1ClickOk(nullptr);
    EXPECT_EQ(form->ModalResult(), mrNone);
    EXPECT_EQ(dialogs.Shown.size(), 1u);
    EXPECT_EQ(sources->Value[0], 0);
}

// A line's digits or divisor typed key by key, the edit ended as a user ends it: by clicking the
// other line and then OK, or by OK on the line itself.
struct TypedFormatCase {
    const char* Name;
    int Field;                   // 1 digits, 2 divisor
    std::string Keys;            // typed after the field's text is erased
    bool OkOnTheLine;            // else the other line is clicked first
    std::vector<uint8_t> Format; // format entry 0 afterwards
    std::string Said;            // the one message, or none
    TModalResult Result;
};

void PrintTo(const TypedFormatCase& c, std::ostream* os) { *os << c.Name; }

// The one sentence of a number refused, with the text typed (none when erased).
const char* const kDigits300 =
    "\"Кол-во цифр после запятой\": значение 300 не сохранено, допустимы значения от 0 до 255.";
const char* const kDigitsMinus1 =
    "\"Кол-во цифр после запятой\": значение -1 не сохранено, допустимы значения от 0 до 255.";
const char* const kDivisor65536 =
    "\"Делитель\": значение 65536 не сохранено, допустимы значения от 0 до 65535.";
const char* const kDivisorErased = "\"Делитель\": значение не сохранено, допустимы значения от 0 до 65535.";

struct IndicatorTyping : IndicatorForm, testing::WithParamInterface<TypedFormatCase> {
    void ClickLine(int line) {
        TRect r = form->GwListBox2->ItemRect(line);
        inputkit::Click(form->GwListBox2, (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
    }
    void ClickMiddle(TControl* c) { inputkit::Click(c, c->Width() / 2, c->Height() / 2); }
};

TEST_P(IndicatorTyping, ANumberThatDoesNotFitIsNeverStoredInPart) {
    const TypedFormatCase& c = GetParam();
    Params();
    channels.Add(4, 17, 16);
    channels.Add(4, 18, 8);
    const uint8_t lines[] = {4, 0, 17, 4, 0, 18}, settings[] = {2, 10, 0, 0, 1, 0};
    for (int i = 0; i < 6; ++i) {
        sources->Value[i] = lines[i];
        formats->Value[i] = settings[i];
    }
    form->Show();
    // Lets the shown form handle its pending events before its lines are counted.
    inputkit::ProcessEvents();
    ASSERT_EQ(form->GwListBox2->Items()->Count(), 2);
    ClickLine(0);
    TEdit* edit = c.Field == 1 ? form->Edit1 : form->Edit2;
    ASSERT_EQ(edit->Text(), c.Field == 1 ? "2" : "10");
    ClickMiddle(edit);
    // End and then one Backspace for each character erases the whole text, whatever its length,
    // before the case's keys are typed.
    inputkit::Press(edit, inputkit::Key::End);
    for (size_t n = edit->Text().size(); n > 0; --n)
        inputkit::Press(edit, inputkit::Key::Backspace);
    inputkit::Type(edit, c.Keys);
    ASSERT_EQ(edit->Text(), c.Keys);
    if (!c.OkOnTheLine)
        ClickLine(1);
    // ModalResult is reset first, so the result checked afterwards comes from the OK click alone.
    form->SetModalResult(mrNone);
    ClickMiddle(form->GwDialogButtons1->Button(1));
    EXPECT_EQ(form->ModalResult(), c.Result);
    EXPECT_EQ(dialogs.Shown, c.Said.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.Said});
    const std::vector<uint8_t> format0{formats->Value[0], formats->Value[1], formats->Value[2]};
    // Refused on OK: nothing is written, the entry is as it was.
    EXPECT_EQ(format0, c.Result == mrOk ? c.Format : (std::vector<uint8_t>{2, 10, 0}));
    form->Hide();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IndicatorTyping,
    testing::Values(
        TypedFormatCase{"DigitsPastTheByteThenOtherLine", 1, "300", false, {2, 10, 0}, kDigits300, mrOk},
        TypedFormatCase{
            "DivisorPastTwoBytesThenOtherLine", 2, "65536", false, {2, 10, 0}, kDivisor65536, mrOk},
        TypedFormatCase{"NegativeDigitsThenOtherLine", 1, "-1", false, {2, 10, 0}, kDigitsMinus1, mrOk},
        TypedFormatCase{"ErasedDivisorThenOtherLine", 2, "", false, {2, 10, 0}, kDivisorErased, mrOk},
        TypedFormatCase{"DigitsThatFitThenOtherLine", 1, "25", false, {25, 10, 0}, "", mrOk},
        TypedFormatCase{"DivisorThatFitsThenOtherLine", 2, "1000", false, {2, 0xE8, 0x03}, "", mrOk},
        TypedFormatCase{"DigitsPastTheByteThenOk", 1, "300", true, {}, kDigits300, mrNone},
        TypedFormatCase{"DivisorThatFitsThenOk", 2, "65535", true, {2, 0xFF, 0xFF}, "", mrOk}),
    [](const auto& info) { return std::string(info.param.Name); });

// Without the 1085 parameter, the label naming what is missing is shown and OK is disabled.
// Showing again after it is added hides the label and enables OK, because each showing reads the
// list afresh.
TEST_F(IndicatorForm, MissingParametersAreSaidAndOkIsOff) {
    channels.Add(1084, 1, 384);
    channels.Add(4, 17, 16);
    form->FormShow(nullptr);
    EXPECT_TRUE(form->lbMissing->Visible());
    EXPECT_FALSE(form->GwDialogButtons1->ButtonEnabled(1));
    channels.Add(1085, 1, 384);
    form->FormShow(nullptr);
    EXPECT_FALSE(form->lbMissing->Visible());
    EXPECT_TRUE(form->GwDialogButtons1->ButtonEnabled(1));
}

} // namespace
