// A combo box's list dropped by the user's click on its arrow: as wide as its longest item, so that
// no item is cut, yet inside the work area of the box's monitor; a list of short items stays as
// wide as the box.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms.h"
#include "inputkit.h"
#include "screenkit.h"
#include "stdctrls.h"
#include "sysinfo.h"

namespace {

const std::string kLong = "log_hardbounds_of_the_second_feeder_in_the_north_substation";

struct DropCase {
    const char* Name;
    std::vector<std::string> Items;
    int FormLeft; // the box's form on the screen; the box sits 10 pixels in
    TRect Work;   // the work area of the only monitor
    bool Widens;  // the list is wider than the box
};

void PrintTo(const DropCase& c, std::ostream* os) { *os << c.Name; }

// Smaller than the offscreen platform's own screen, so that the list's place is ours to keep inside.
const TRect kScreen(0, 0, 640, 480);

const DropCase kDrops[] = {
    {"LongItemShowsWhole", {"log_start", kLong, "log_stop"}, 100, kScreen, true},
    {"NearTheRightEdgeMovesLeft", {"log_start", kLong, "log_stop"}, 500, kScreen, true},
    // A task bar along the left edge.
    {"NeverWiderThanTheWorkArea",
     {"log_start", kLong + kLong + kLong, "log_stop"},
     140,
     TRect(100, 0, 500, 300),
     true},
    {"ShortItemsKeepTheBoxWidth", {"on", "off", "auto"}, 100, kScreen, false},
};

// The leftmost and rightmost columns of r in picture that hold dark pixels (text on the list's
// light face); Left > Right when none does.
TRect Ink(TBitmap& picture, const TRect& r) {
    TRect ink(r.Right, r.Top, r.Left - 1, r.Bottom);
    for (int y = r.Top; y < r.Bottom; ++y)
        for (int x = r.Left; x < r.Right; ++x) {
            const TColor p = picture.Canvas()->GetPixel(x, y);
            if ((p & 0xFF) < 80 && (p >> 8 & 0xFF) < 80 && (p >> 16 & 0xFF) < 80) {
                ink.Left = std::min(ink.Left, x);
                ink.Right = std::max(ink.Right, x);
            }
        }
    return ink;
}

class DroppedList : public ::testing::TestWithParam<DropCase> {
protected:
    void SetUp() override {
        Application->Initialize();
        SetMonitorLayout({{kScreen, GetParam().Work}});
    }
    void TearDown() override { SetMonitorLayout({}); }
};

TEST_P(DroppedList, IsAsWideAsItsLongestItemInsideTheWorkArea) {
    const DropCase& c = GetParam();
    TForm form(nullptr);
    form.SetBounds(c.FormLeft, 40, 160, 120);
    auto* combo = new TComboBox(&form);
    combo->SetParent(&form);
    combo->SetBounds(10, 10, 90, 21);
    combo->SetStyle(csDropDownList);
    for (const std::string& item : c.Items)
        combo->Items()->Add(item);
    combo->SetItemIndex(0);
    form.Show();
    inputkit::Click(combo, combo->Width() - 6, combo->Height() / 2);
    inputkit::ProcessEvents();

    TBitmap list, measure;
    ASSERT_TRUE(screenkit::DropDown(combo, list));
    const TRect at = screenkit::DropDownBounds(combo);
    EXPECT_GE(at.Left, c.Work.Left);
    EXPECT_LE(at.Right, c.Work.Right);
    if (!c.Widens) {
        // The list inside its frame.
        EXPECT_LE(list.Width(), combo->Width());
        EXPECT_GE(list.Width(), combo->Width() - 4);
        return;
    }
    // The longest item that fits the work area shows whole: its ink spans its whole text.
    measure.Canvas()->Font()->Assign(combo->Font());
    int longest = 1;
    for (int i = 0; i < int(c.Items.size()); ++i)
        if (measure.Canvas()->TextWidth(c.Items[i]) > measure.Canvas()->TextWidth(c.Items[longest]))
            longest = i;
    const int text = measure.Canvas()->TextWidth(c.Items[longest]);
    if (text < c.Work.Width() - 40) {
        const TRect ink = Ink(list, screenkit::DropDownRow(combo, longest));
        EXPECT_GE(ink.Right - ink.Left + 1, text - 3) << "the item is cut";
    } else {
        EXPECT_EQ(at.Width(), c.Work.Width()) << "as wide as the work area lets it be";
    }
    inputkit::Press(combo, inputkit::Key::Escape);
    inputkit::ProcessEvents();
}

INSTANTIATE_TEST_SUITE_P(Drops, DroppedList, ::testing::ValuesIn(kDrops),
                         [](const auto& info) { return std::string(info.param.Name); });

} // namespace
