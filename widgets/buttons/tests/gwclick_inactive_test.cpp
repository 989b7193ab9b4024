// A click on a button of a window that another window holds the activation from: the window is
// activated before the press, as Windows does, so the button takes the focus and the one click does
// its work.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>

#include "Gwbutton.h"
#include "Gwradchk.h"
#include "forms.h"
#include "inputkit.h"

namespace {

struct TClickCase {
    const char* Name;
    std::function<TGwCustomButton*(TForm*)> Make;
    // What the one click did.
    std::function<bool(TGwCustomButton*, int clicks)> Done;
};
void PrintTo(const TClickCase& c, std::ostream* os) { *os << c.Name; }

template <class T> T* PlaceClickable(TForm* f) {
    auto* c = new T(f);
    c->SetParent(f);
    c->SetBounds(10, 40, 120, 25);
    c->SetCaption("Записать");
    return c;
}

const TClickCase kClickCases[] = {
    {"Button", [](TForm* f) { return PlaceClickable<TGwButton>(f); },
     [](TGwCustomButton*, int n) { return n == 1; }},
    {"BitButton", [](TForm* f) { return PlaceClickable<TGwBitBtn>(f); },
     [](TGwCustomButton*, int n) { return n == 1; }},
    {"CheckBox", [](TForm* f) { return PlaceClickable<TGwCheckBox>(f); },
     [](TGwCustomButton* b, int n) { return n == 1 && static_cast<TGwCheckBox*>(b)->Checked(); }},
    {"RadioButton", [](TForm* f) { return PlaceClickable<TGwRadioButton>(f); },
     [](TGwCustomButton* b, int n) { return n == 1 && static_cast<TGwRadioButton*>(b)->Checked(); }},
};

class ClickOnInactiveWindow : public testing::TestWithParam<TClickCase> {};

TEST_P(ClickOnInactiveWindow, DoesItsWorkAtOnce) {
    Application->Initialize();
    auto form = std::make_unique<TForm>(nullptr);
    form->SetBounds(100, 100, 300, 200);
    TGwCustomButton* b = GetParam().Make(form.get());
    int clicks = 0;
    b->OnClick = [&](TObject*) { ++clicks; };
    form->Show();
    auto other = std::make_unique<TForm>(nullptr);
    other->SetBounds(500, 100, 200, 150);
    other->Show();
    inputkit::ProcessEvents();
    ASSERT_TRUE(other->Active());
    ASSERT_FALSE(form->Active());
    inputkit::Click(b, b->Width() / 2, b->Height() / 2);
    EXPECT_TRUE(GetParam().Done(b, clicks)) << clicks << " clicks";
    EXPECT_TRUE(form->Active());
    EXPECT_TRUE(b->Focused());
}

INSTANTIATE_TEST_SUITE_P(Kinds, ClickOnInactiveWindow, testing::ValuesIn(kClickCases),
                         [](const auto& info) { return std::string(info.param.Name); });

} // namespace
