// The two device editor forms: captions, the fields the device objects set, and a modal showing.
#include <gtest/gtest.h>

#include "Uind570mp3.h"
#include "Uschedule.h"
#include "elem.h"
#include "forms.h"
#include "screenkit.h"
#include "sysinfo.h"
#include "timers.h"

namespace {

// A modal showing that a timer ends once the modal loop runs.
template <class Form> int ShowAndClose(Form& form) {
    TTimer closer(nullptr);
    closer.SetInterval(10);
    closer.OnTimer = [&form](TObject*) { form.SetModalResult(mrOk); };
    return form.ShowModal();
}

TEST(DeviceForms, ScheduleEditorKeepsTheChannelListAndShowsModally) {
    Application->Initialize();
    TfrmSchedule form(nullptr);
    EXPECT_EQ(form.Caption(), "Изменить расписание:");
    EXPECT_EQ(form.Channels, nullptr);
    ELEMList channels;
    form.Channels = &channels;
    EXPECT_EQ(ShowAndClose(form), mrOk);
    EXPECT_EQ(form.Channels, &channels);
}

TEST(DeviceForms, IndicatorEditorKeepsListAndObjectNumberAndShowsModally) {
    Application->Initialize();
    TfrmInd570mp3 form(nullptr);
    EXPECT_EQ(form.Caption(), "Настройка параметров индикатора");
    ELEMList channels;
    form.Channels = &channels;
    form.ObjectNumber = 2512;
    EXPECT_EQ(ShowAndClose(form), mrOk);
    EXPECT_EQ(form.ObjectNumber, 2512);
}

// Where a modal showing puts the form, asked while it is on show: its bounds, and where it shows on
// the screen with the frame round it.
struct TShown {
    TRect Bounds, Framed;
};
template <class Form> TShown ShownBounds(Form& form) {
    TShown shown;
    TTimer closer(nullptr);
    closer.SetInterval(10);
    closer.OnTimer = [&](TObject*) {
        shown = {form.BoundsRect(), screenkit::FramedWindowRect(&form)};
        form.SetModalResult(mrOk);
    };
    form.ShowModal();
    return shown;
}

TEST(DeviceForms, ScheduleEditorOpensCentredOnTheScreen) {
    Application->Initialize();
    TfrmSchedule form(nullptr);
    ELEMList channels;
    form.Channels = &channels;
    const TRect area = Screen->WorkAreaRect();
    const TShown shown = ShownBounds(form);
    EXPECT_EQ(shown.Bounds.Width(), 567);
    EXPECT_EQ(shown.Bounds.Height(), 554);
    // The window with its frame.
    const TRect framed = shown.Framed;
    EXPECT_EQ(framed.Left, area.Left + (area.Width() - framed.Width()) / 2);
    EXPECT_EQ(framed.Top, area.Top + (area.Height() - framed.Height()) / 2);
    const TRect again = ShownBounds(form).Bounds;
    EXPECT_EQ(again.Left, shown.Bounds.Left) << "the next showing opens where the last one was";
    EXPECT_EQ(again.Top, shown.Bounds.Top);
}

// A screen of work area work, the toolkit's own screen again once the test ends.
struct TScreenLayout {
    explicit TScreenLayout(const TRect& work) { SetMonitorLayout({{work, work}}); }
    ~TScreenLayout() { SetMonitorLayout({}); }
};

struct TPlaceCase {
    const char* Name;
    TRect Work;
    bool Centred; // else only inside the work area, as large as it has room for
};
void PrintTo(const TPlaceCase& c, std::ostream* os) { *os << c.Name; }

class IndicatorPlace : public testing::TestWithParam<TPlaceCase> {};

// Centred on the main window at its designed size where the work area holds it there; inside the work
// area where the main window reaches past its edges, and no larger than it from the start (the size it
// has as it shows), its controls all on the screen.
TEST_P(IndicatorPlace, OpensCentredOnTheMainWindowInsideTheWorkArea) {
    Application->Initialize();
    TScreenLayout screen(GetParam().Work);
    TForm* main = nullptr;
    Application->CreateForm(main);
    main->SetBounds(100, 80, 1000, 700);
    main->Show();
    TfrmInd570mp3 form(nullptr);
    ELEMList channels;
    form.Channels = &channels;
    TRect showing;
    const TNotifyEvent load = form.OnShow;
    form.OnShow = [&](TObject* s) {
        showing = form.BoundsRect();
        load(s);
    };
    const TShown shown = ShownBounds(form);
    const TRect work = GetParam().Work;
    if (GetParam().Centred) {
        EXPECT_EQ(shown.Bounds.Left, 100 + (1000 - 690) / 2);
        EXPECT_EQ(shown.Bounds.Top, 80 + (700 - 360) / 2);
        EXPECT_EQ(shown.Bounds.Width(), 690);
        EXPECT_EQ(shown.Bounds.Height(), 360);
    }
    // The window with its frame.
    const TRect framed = shown.Framed;
    EXPECT_TRUE(framed.Left >= work.Left && framed.Top >= work.Top && framed.Right <= work.Right &&
                framed.Bottom <= work.Bottom);
    EXPECT_FALSE(showing.IsEmpty());
    EXPECT_LE(showing.Width(), work.Width());
    EXPECT_LE(showing.Height(), work.Height());
    // The main window took the activation back from the closed form; the window system's answer to
    // that comes before the window goes, as it does for a user (a late one would find it gone and
    // leave the next test's window inactive).
    Application->ProcessMessages();
    delete main;
}

INSTANTIATE_TEST_SUITE_P(
    DeviceForms, IndicatorPlace,
    testing::Values(TPlaceCase{"ScreenHoldsTheMainWindow", TRect(0, 0, 1280, 1024), true},
                    TPlaceCase{"MainWindowPastTheEdges", TRect(0, 0, 800, 600), false},
                    TPlaceCase{"ScreenNarrowerThanTheForm", TRect(0, 0, 600, 480), false}),
    [](const auto& info) { return std::string(info.param.Name); });

} // namespace
