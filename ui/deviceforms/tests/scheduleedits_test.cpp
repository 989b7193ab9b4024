// The schedule editor's fields ended as a user ends them: the time field refused and mended, a day
// emptied, the first day visited without a change.
#include <gtest/gtest.h>

#include <sstream>

#include "Gwbutton.h"
#include "Gwcmbobx.h"
#include "Gwedit.h"
#include "Uschedule.h"
#include "comctrls.h"
#include "elem.h"
#include "grids.h"
#include "inputkit.h"
#include "stdctrls.h"
#include "keyansweredboxes.h"

namespace {

using namespace inputkit;

const char* const kInvalidInput = "Invalid input value.  Use escape key to abandon changes.";

struct ScheduleEdits : testing::Test {
    testsupport::KeyAnsweredBoxes boxes;
    ELEMList channels;
    std::unique_ptr<TfrmSchedule> form;

    void SetUp() override {
        Application->Initialize();
        form = std::make_unique<TfrmSchedule>(nullptr);
        form->Channels = &channels;
    }
    // Shows the form on the first day given, 1 January 2007 by default.
    void Open(TDateTime first = EncodeDate(2007, 1, 1), TDateTime last = EncodeDate(2007, 1, 1)) {
        form->DateTimePicker1->SetDate(first);
        form->DateTimePicker2->SetDate(last);
        form->Show();
        ProcessEvents();
    }
    void TearDown() override {
        form.reset();
        while (ELEM* e = channels.Newest) {
            channels.Remove(e);
            delete e;
        }
    }
    void ClickMiddle(TControl* c) { boxes.Click(c, c->Width() / 2, c->Height() / 2); }
    // Types a time over the whole field.
    void TypeTime(const std::string& keys) {
        ClickMiddle(form->GwMaskEdit2);
        Press(form->GwMaskEdit2, 'A', Ctrl);
        Type(form->GwMaskEdit2, keys);
    }
    void AddRow(const std::string& keys) {
        TypeTime(keys);
        ClickMiddle(form->Button1);
    }
    void ClickCell(int col, int row) {
        TRect r = form->GwStringGrid1->CellRect(col, row);
        boxes.Click(form->GwStringGrid1, (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
    }
    // The picker's date as typed over it from its day, the entry ended with Tab.
    void TypeDate(TDateTimePicker* picker, const std::string& keys) {
        boxes.Click(picker, 3, 10);
        TypeToFocus(keys);
        PressToFocus(Key::Tab);
    }
};

// How many entries the schedule holds, whatever their day.
size_t EntryCount(const ELEMList& channels) {
    size_t n = 0;
    for (int month = 1; month <= 12; ++month)
        for (int day = 1; day <= 31; ++day)
            n += ReadDay(channels, DayCode(month, day)).size();
    return n;
}

// The report's steps: the box closed, the field mended, one click on "Записать" stores the day.
TEST_F(ScheduleEdits, OneClickStoresTheDayOnceTheRefusedTimeIsMended) {
    Open();
    boxes.Click(form->DateTimePicker1, 3, 10); // on the day
    TypeToFocus("13.03.2026");
    PressToFocus(Key::Tab);
    AddRow("0000");
    AddRow("2359");
    TypeTime("7:05");
    ASSERT_EQ(form->GwMaskEdit2->EditText(), "7_:05");
    ClickMiddle(form->btSetSchedule);
    ASSERT_EQ(boxes.Shown, std::vector<std::string>{kInvalidInput});
    EXPECT_TRUE(form->GwMaskEdit2->Focused());
    Press(form->GwMaskEdit2, 'A', Ctrl);
    Type(form->GwMaskEdit2, "0705");
    ASSERT_EQ(form->GwMaskEdit2->Text(), "07:05");
    ClickMiddle(form->btSetSchedule);
    EXPECT_EQ(ReadDay(channels, DayCode(3, 13)), (std::vector<TScheduleEntry>{{0, 0, 0}, {23, 59, 0}}));
    EXPECT_EQ(boxes.Shown, std::vector<std::string>{kInvalidInput});
}

// The box says Escape abandons the changes: the time the field had when it was entered comes back,
// and the field is then left without a word.
TEST_F(ScheduleEdits, EscapeAfterTheRefusalPutsBackTheTimeEntered) {
    Open();
    AddRow("0800");
    TypeTime("7:05");
    ASSERT_EQ(form->GwMaskEdit2->EditText(), "7_:05");
    ClickMiddle(form->btSetSchedule);
    ASSERT_EQ(boxes.Shown, std::vector<std::string>{kInvalidInput});
    Press(form->GwMaskEdit2, Key::Escape);
    EXPECT_EQ(form->GwMaskEdit2->EditText(), "08:00");
    ClickMiddle(form->btSetSchedule);
    EXPECT_EQ(ReadDay(channels, DayCode(1, 1)), (std::vector<TScheduleEntry>{{8, 0, 0}}));
    EXPECT_FALSE(form->GwMaskEdit2->Focused());
    EXPECT_EQ(boxes.Shown, std::vector<std::string>{kInvalidInput});
}

// A day emptied in the table, row by row with "Удалить", and stored: the day holds no entry, nothing
// is said, and no other day changes.
struct EmptyDayCase {
    const char* Name;
    int Rows;    // the entries of each day of the range
    int LastDay; // of January; the range is on from the 1st when past it
};
void PrintTo(const EmptyDayCase& c, std::ostream* os) { *os << c.Name; }

struct EmptyDay : ScheduleEdits, testing::WithParamInterface<EmptyDayCase> {};

TEST_P(EmptyDay, StoresTheDayEmptyWithoutAWord) {
    const EmptyDayCase& c = GetParam();
    const std::vector<TScheduleEntry> day = {{8, 0, 0x11}, {17, 30, 0x01}};
    for (int d = 1; d <= c.LastDay; ++d)
        StoreDay(channels, DayCode(1, d), {day.begin(), day.begin() + c.Rows});
    StoreDay(channels, DayCode(1, 10), day); // another day
    Open();
    if (c.LastDay > 1) {
        ClickMiddle(form->CheckBox1);
        TypeDate(form->DateTimePicker2, "0" + IntToStr(c.LastDay) + ".01.2007");
        ASSERT_EQ(form->DateTimePicker2->Date(), EncodeDate(2007, 1, c.LastDay));
    }
    ASSERT_EQ(form->GwStringGrid1->RowCount(), c.Rows);
    for (int r = 0; r < c.Rows; ++r) {
        ClickCell(1, 0);
        ClickMiddle(form->Button2);
    }
    ASSERT_EQ(form->GwStringGrid1->RowCount(), 1);
    ASSERT_EQ(form->GwStringGrid1->Cells(0, 0), "");
    ClickMiddle(form->btSetSchedule);
    for (int d = 1; d <= c.LastDay; ++d)
        EXPECT_TRUE(ReadDay(channels, DayCode(1, d)).empty()) << d;
    EXPECT_EQ(ReadDay(channels, DayCode(1, 10)), day);
    EXPECT_EQ(EntryCount(channels), day.size());
    EXPECT_EQ(boxes.Shown, std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Cases, EmptyDay,
                         testing::Values(EmptyDayCase{"TheOnlyRowDeleted", 1, 1},
                                         EmptyDayCase{"BothRowsDeleted", 2, 1},
                                         EmptyDayCase{"EveryDayOfTheRange", 2, 3}),
                         [](const auto& info) { return std::string(info.param.Name); });

// The range's last day before its first: a visit to the first day that changes nothing, however it
// ends, leaves the last day where it was, and "Записать" stores what it stored before: nothing.
enum class TVisitEnd { Tab, Enter, ClickElsewhere };
void PrintTo(TVisitEnd e, std::ostream* os) {
    *os << (e == TVisitEnd::Tab ? "Tab" : e == TVisitEnd::Enter ? "Enter" : "ClickElsewhere");
}

struct FirstDayVisit : ScheduleEdits, testing::WithParamInterface<TVisitEnd> {};

TEST_P(FirstDayVisit, LeavesTheLastDayAndTheScheduleAlone) {
    const TDateTime first = EncodeDate(2026, 3, 10), last = EncodeDate(2026, 3, 5);
    Open(first, last);
    ClickMiddle(form->CheckBox1);
    AddRow("0800");
    ClickMiddle(form->btSetSchedule);
    ASSERT_EQ(EntryCount(channels), 0u);
    boxes.Click(form->DateTimePicker1, 3, 10);
    switch (GetParam()) {
    case TVisitEnd::Tab: PressToFocus(Key::Tab); break;
    case TVisitEnd::Enter: PressToFocus(Key::Return); break;
    case TVisitEnd::ClickElsewhere: ClickCell(1, 0); break;
    }
    EXPECT_EQ(DateToStr(form->DateTimePicker1->Date()), DateToStr(first));
    EXPECT_EQ(DateToStr(form->DateTimePicker2->Date()), DateToStr(last));
    ClickMiddle(form->btSetSchedule);
    EXPECT_EQ(DateToStr(form->DateTimePicker2->Date()), DateToStr(last));
    EXPECT_EQ(EntryCount(channels), 0u);
    EXPECT_EQ(boxes.Shown, std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Ends, FirstDayVisit,
                         testing::Values(TVisitEnd::Tab, TVisitEnd::Enter, TVisitEnd::ClickElsewhere),
                         [](const auto& info) {
                             std::ostringstream os;
                             PrintTo(info.param, &os);
                             return os.str();
                         });

} // namespace
