// The combo box, the single-line edit, the memo, the list box, the date-time picker, the buttons and
// the tree view make their Qt widget when their handle is first needed: what is set before (items, choice,
// text, value, format, flags, style, font, colour, bounds, enabled) comes out the same as on a control whose
// widget was made at once, a control never shown makes none, and once shown it takes the user's input.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

#include "comctrls.h"
#include "forms.h"
#include "gfx_support.h"
#include "handle.h"
#include "extctrls.h"
#include "inputkit.h"
#include "mask.h"
#include "stdctrls.h"
#include "sysutils.h"

namespace {

// A row of a case table: what a test does to the control made at once and to the one made late.
template <class Arg> struct TLazyCase {
    // Serves as both the label that PrintTo shows and the instance suffix that CaseName gives, so
    // within a table each name must differ from the others and keep to letters and digits. Every
    // table below follows both rules.
    const char* Name;
    // Runs once on each control before the form shows. The before-and-after tests run it once more
    // on each, now on live widgets, so a second run acts on what the first left behind. Both
    // controls get the same two runs and still have to compare alike.
    std::function<void(Arg)> Set;
};
// Google Test finds this overload when it prints a parameter in a failure message, so the case
// shows by its name rather than as the raw bytes of the struct.
template <class Arg> void PrintTo(const TLazyCase<Arg>& c, std::ostream* os) { *os << c.Name; }

// Names each instance after its case.
struct CaseName {
    // Arg is deduced from the TestParamInfo, so one CaseName object names the instances of every
    // case table, whatever control type the table holds.
    template <class Arg> std::string operator()(const ::testing::TestParamInfo<TLazyCase<Arg>>& i) const {
        // The name becomes the last part of the instance name, e.g.
        // Sets/LazyCombo.WhatIsSetBeforeTheWidgetComesOutAsOnABoxMadeAtOnce/ItemsThenAChoice.
        return i.param.Name;
    }
};

// Where a fixture puts its two controls, and what it watches on them.
struct TLazySetup {
    // Both controls get this size from Make. They stay zero for LazyButtons, whose own Make sizes
    // each control itself.
    int Width = 0, Height = 0;
    // The late control goes beside the early one (tall controls), not below it.
    bool Beside = false;
    // A button made first takes the focus when the form shows, so neither control is entered;
    // without it the first control made takes it, the late one unless EarlyFirst.
    std::optional<TPoint> FirstButton = std::nullopt;
    // With no FirstButton, the first control made takes the focus. The combo fixture sets this
    // flag so that the early box, whose widget already exists, is the one entered.
    bool EarlyFirst = false;
    // OnChange counted in Changes, for the fixtures whose answers tell the changes.
    bool CountChanges = false;
};

// A form with a control made late and one made at once, set by each case alike. The fixture Self
// gives Answers(Arg) and WidgetState(Arg), and may replace Make, Watch, AfterShow, WidgetMade or
// ExpectSameWidgets below by its own.
template <class Self, class Arg> class TLazyTest : public ::testing::TestWithParam<TLazyCase<Arg>> {
public:
    // Makes a control with Form as owner. For the early one, WidgetNeeded comes before Watch,
    // parenting and bounds, so every later step already runs against a live widget. For the late
    // one, the same steps only record state.
    Arg Make(bool early) {
        // Arg is a pointer here, so remove_pointer_t yields the class to construct, e.g. TComboBox
        // from TComboBox*. LazyButtons, whose Arg is a reference, declares its own Make, so this
        // body is never instantiated for it.
        auto* c = new std::remove_pointer_t<Arg>(Form);
        if (early)
            c->WidgetNeeded();
        // Goes through self(), so a fixture that declares Watch (LazyList) gets its own handlers
        // installed. This happens before SetParent and SetBounds, so nothing those steps report is
        // missed.
        self().Watch(c);
        c->SetParent(Form);
        // The early control sits at (10,10). The late one sits at (200,10) when Beside is set and
        // at (10,150) otherwise. For example, a 180-wide memo beside the early one ends at x 380,
        // inside the 400-wide form.
        TPoint at = early ? TPoint(10, 10) : Setup.Beside ? TPoint(200, 10) : TPoint(10, 150);
        c->SetBounds(at.x, at.y, Setup.Width, Setup.Height);
        return c;
    }
    void Watch(Arg c) {
        // The variadic lambda accepts whatever parameters the control's OnChange passes. The count
        // is kept per control in Changes, so the two controls' counts can be compared through
        // Answers.
        if (Setup.CountChanges)
            c->OnChange = [this, c](auto...) { ++Changes[c]; };
    }
    // The default has nothing to wait for. LazyList replaces it to let row measuring and layout
    // run before anything is read.
    void AfterShow() {}
    // LazyButtons replaces this to require the widgets of its button, check box and first radio
    // button.
    bool WidgetMade(Arg c) { return c->WidgetMade(); }
    void ExpectSameWidgets(Arg late, Arg early) {
        // The two WidgetState strings must match in full. A fixture whose string holds
        // position-dependent parts (the combo box) replaces this to drop them.
        EXPECT_EQ(Self::WidgetState(late), Self::WidgetState(early));
    }

protected:
    // Each fixture passes its layout as designated initializers. Fields left out keep the defaults
    // declared in TLazySetup.
    explicit TLazyTest(TLazySetup setup) : Setup(setup) {}
    void SetUp() override {
        // The application must exist before any form or control is constructed.
        EnsureApp();
        Form = new TForm(nullptr);
        Form->SetBounds(0, 0, 400, 300);
        // The button is made before either test control, so it is first in line for the focus when
        // the form shows.
        if (Setup.FirstButton) {
            auto* first = new TButton(Form);
            first->SetParent(Form);
            first->SetBounds(Setup.FirstButton->x, Setup.FirstButton->y, 80, 24);
        }
    }
    // TearDown deletes the form, which is the owner given to every control and panel the fixture
    // and its cases make.
    void TearDown() override {
        delete Form;
        // Pending messages are run here, before the next test builds its own form.
        Application->ProcessMessages();
    }

    // The case set on both: they answer alike before the form shows and after, once the late one
    // has made its widget, and the two widgets come out alike. Returns the two.
    auto ExpectTheLateAsTheEarly() {
        // MakeBoth decides which control is built first. Structured bindings name the pair as late
        // and early whatever that order is.
        auto [late, early] = MakeBoth();
        // The early control is set first, on its live widget. The late one follows with no widget
        // yet, so its own record of the state must produce the same answers.
        this->GetParam().Set(early);
        this->GetParam().Set(late);
        // This is compared before showing: the late control answers from what it recorded, and the
        // early one from its widget.
        EXPECT_EQ(self().Answers(late), self().Answers(early));
        // Showing the form is what should make the late control build its widget from the recorded
        // state. The next line checks that it did.
        Form->Show();
        self().AfterShow();
        EXPECT_TRUE(self().WidgetMade(late));
        // This is the same comparison after the widget is built. A state lost or changed while the
        // late widget was being filled shows up here.
        EXPECT_EQ(self().Answers(late), self().Answers(early));
        // Besides the control's answers, the Qt widgets themselves must match: fonts, colours,
        // enabled state, item data.
        self().ExpectSameWidgets(late, early);
        // The pair is returned so that ExpectTheLateAsTheEarlyBeforeAndAfter can apply the case
        // again to the same two controls.
        return std::pair{late, early};
    }

    // As above, then the case once more on both, now that both have their widgets: the edits the
    // widget mirrors come out as the edits made before it.
    void ExpectTheLateAsTheEarlyBeforeAndAfter() {
        auto [late, early] = ExpectTheLateAsTheEarly();
        // The second run now goes to two live widgets. Cases that begin with Items()->Clear()
        // start over, while the others pile onto the first run's items.
        this->GetParam().Set(early);
        this->GetParam().Set(late);
        // Lets any queued work from the second run settle (row measuring for lists) before the
        // third comparison.
        self().AfterShow();
        EXPECT_EQ(self().Answers(late), self().Answers(early));
        self().ExpectSameWidgets(late, early);
    }

    TLazySetup Setup;
    TForm* Form = nullptr;
    // Keyed by control, so the late and early counts sit side by side and show up in Answers.
    std::map<TControl*, int> Changes;

private:
    // CRTP: the static cast reaches the derived fixture's members, so Answers, Watch, Make and the
    // other hooks resolve at compile time without virtual calls.
    Self& self() { return static_cast<Self&>(*this); }
    auto MakeBoth() {
        // When EarlyFirst is set, the early control is made first and is first in line for the
        // focus. The returned pair is still ordered late, early.
        if (Setup.EarlyFirst) {
            auto early = self().Make(true);
            return std::pair{self().Make(false), early};
        }
        // Kept as its own statement so the late control is constructed before the early one.
        auto late = self().Make(false);
        return std::pair{late, self().Make(true)};
    }
};

// The ends of the widget printers.
std::string FontText(QWidget* q) {
    // pixelSize is the font's pixel size, or -1 when the font was given in points. A height set as
    // -17 on one control should show the same value on both.
    return " font " + q->font().family().toStdString() + " " + std::to_string(q->font().pixelSize());
}
// QColor::name gives the colour as #rrggbb, so two palettes compare as plain text.
std::string ColourText(QWidget* q, const char* name, QPalette::ColorRole role) {
    return std::string(" ") + name + " " + q->palette().color(role).name().toStdString();
}
// Reads the enabled flag from the control's handle widget, not from the inner Qt widget that the
// printer found.
std::string EnabledText(TWinControl* c) { return " enabled " + std::to_string(HandleWidget(c)->isEnabled()); }
std::string VisibleText(QWidget* q) { return " visible " + std::to_string(q->isVisible()); }
// Combines the font, the Base palette colour and the handle's enabled flag, for the printers of
// the picker, list, memo and tree.
std::string FontBaseEnabled(TWinControl* c, QWidget* q) {
    return FontText(q) + ColourText(q, "base", QPalette::Base) + EnabledText(c);
}

// ---- the combo box -------------------------------------------------------------------------------

struct LazyCombo : TLazyTest<LazyCombo, TComboBox*> {
    // No button before: the early box is made first and takes the focus.
    LazyCombo() : TLazyTest({.Width = 150, .Height = 24, .EarlyFirst = true}) {}

    // Everything the box and its widget answer, as text, so two boxes compare in one line.
    static std::string Answers(TComboBox* c) {
        // Reads through the control's own accessors. The late box answers from these before its
        // widget exists.
        std::string s = "index " + IntToStr(c->ItemIndex()) + " text '" + c->Text() + "' items";
        for (int i = 0; i < c->Items()->Count(); ++i)
            s += " " + c->Items()->Strings(i) + "/" + IntToStr(int(intptr_t(c->Items()->Objects(i))));
        // Also reported, so a list left open on one box and closed on the other shows as a
        // difference.
        s += " dropped " + IntToStr(c->DroppedDown());
        return s;
    }

    static std::string WidgetState(TComboBox* c) {
        // Looks for the QComboBox under the control's client widget. When there is none, the
        // string "no widget" is compared instead, so a missing widget fails the comparison rather
        // than crashing.
        QComboBox* q = ClientWidget(c)->findChild<QComboBox*>();
        if (!q)
            return "no widget";
        std::string s = "count " + std::to_string(q->count()) + " current " +
                        std::to_string(q->currentIndex()) + " text '" + q->currentText().toStdString() +
                        "' editable " + std::to_string(q->isEditable());
        for (int i = 0; i < q->count(); ++i)
            s += " " + q->itemText(i).toStdString() + "/" + std::to_string(q->itemData(i).value<quintptr>());
        s += " rows " + std::to_string(q->maxVisibleItems()) + " minwidth " +
             std::to_string(q->view()->minimumWidth());
        // A box in csDropDownList style has no line edit, so -1 stands in its place and the two
        // boxes still compare.
        s += " maxlength " + std::to_string(q->lineEdit() ? q->lineEdit()->maxLength() : -1);
        s += FontText(q) + " " + std::to_string(q->font().bold());
        s += ColourText(q, "base", QPalette::Base) + ColourText(q, "text", QPalette::Text);
        QStyleOptionViewItem opt;
        // A default view option and the model's first row give the delegate's height for a row.
        // This is where SetItemHeight(12) must show. With no items, the index is invalid on both
        // boxes alike.
        s += " row height " +
             std::to_string(q->itemDelegate()->sizeHint(opt, q->model()->index(0, 0)).height());
        QWidget* h = HandleWidget(c);
        // The handle widget's place and size come last, after " at ", because ExpectSameWidgets
        // cuts off everything from that marker.
        s += EnabledText(c) + VisibleText(h) + " at " + std::to_string(h->x()) + "," +
             std::to_string(h->y()) + " " + std::to_string(h->width()) + "x" + std::to_string(h->height());
        return s;
    }

    // The widget itself, but for the place the boxes were put at.
    static void ExpectSameWidgets(TComboBox* late, TComboBox* early) {
        std::string a = WidgetState(late), b = WidgetState(early);
        // rfind finds the last " at ", which is the placement suffix, even if an item's text held
        // the same marker earlier. "no widget" has no marker, so npos keeps the whole string.
        a = a.substr(0, a.rfind(" at "));
        b = b.substr(0, b.rfind(" at "));
        EXPECT_EQ(a, b);
    }
};

// Both boxes are set once before showing, then compared as controls and as widgets.
TEST_P(LazyCombo, WhatIsSetBeforeTheWidgetComesOutAsOnABoxMadeAtOnce) { ExpectTheLateAsTheEarly(); }
// Adds a second run of the case on the now-live widgets. Because every case is run twice on the
// same boxes, the item counts double unless the case clears first.
TEST_P(LazyCombo, WhatIsSetAgainOnceTheWidgetExistsComesOutAlike) { ExpectTheLateAsTheEarlyBeforeAndAfter(); }

const TLazyCase<TComboBox*> kCases[] = {
    {"ItemsThenAChoice",
     [](TComboBox* c) {
         for (const char* s : {"alpha", "beta", "gamma"})
             c->Items()->Add(s);
         // Choosing index 1 should also put "beta" into the edit text on both boxes.
         c->SetItemIndex(1);
     }},
    {"InsertBeforeTheChosenItem",
     [](TComboBox* c) {
         c->Items()->Add("a");
         c->Items()->Add("b");
         c->SetItemIndex(1);
         // Inserting at 0 shifts the chosen "b" from index 1 to 2. Inserting "end" at index 3,
         // which then equals the count, appends it, giving z, a, b, end.
         c->Items()->Insert(0, "z");
         c->Items()->Insert(3, "end");
     }},
    {"TypedTextThenItems",
     [](TComboBox* c) {
         // The text is set before any items exist and matches none of the items that follow.
         c->SetText("typed");
         c->Items()->Add("one");
         // Only "two" carries an object (7), while "one" keeps none. Answers prints them as one/0
         // and two/7.
         c->Items()->AddObject("two", reinterpret_cast<TObject*>(intptr_t(7)));
     }},
    {"ListStyleTextSelectsTheItem",
     [](TComboBox* c) {
         // The list style is set first, so the later SetText has to pick a matching item rather
         // than keep free text.
         c->SetStyle(csDropDownList);
         c->Items()->Add("x");
         c->Items()->Add("y");
         c->SetText("y");
     }},
    {"ListStyleUnknownTextSelectsNothing",
     [](TComboBox* c) {
         c->SetStyle(csDropDownList);
         c->Items()->Add("x");
         c->SetItemIndex(0);
         // "none" matches no item, so the choice made by SetItemIndex(0) has to go on both boxes
         // alike.
         c->SetText("none");
     }},
    {"ClearKeepsTheEditText",
     [](TComboBox* c) {
         c->Items()->Add("kept");
         c->SetItemIndex(0);
         // Clearing the items after a choice: by the case's name, the edit text "kept" stays.
         c->Items()->Clear();
     }},
    {"StyleChangeAfterAChoice",
     [](TComboBox* c) {
         c->Items()->Add("a");
         c->SetItemIndex(0);
         // The style changes after a choice is made, so the box has to keep or drop that choice
         // the same way with or without a widget.
         c->SetStyle(csDropDownList);
     }},
    {"SortedAndObjects",
     [](TComboBox* c) {
         for (const char* s : {"pear", "apple", "fig"})
             c->Items()->AddObject(s, reinterpret_cast<TObject*>(intptr_t(s[0])));
         // Index 1 is still "apple" here, since sorting comes later, so apple's object becomes 42
         // before the items are sorted and "banana" is added.
         c->Items()->PutObject(1, reinterpret_cast<TObject*>(intptr_t(42)));
         c->SetSorted(true);
         c->Items()->Add("banana");
     }},
    {"DeleteAndReplace",
     [](TComboBox* c) {
         for (const char* s : {"a", "b", "c"})
             c->Items()->Add(s);
         c->SetItemIndex(2);
         // Items a, b, c with "c" chosen at index 2. Deleting index 0 leaves b, c with "c" at
         // index 1. The following Put replaces "b" with "B".
         c->Items()->Delete(0);
         c->Items()->Put(0, "B");
     }},
    {"ReplaceTheChosenItem",
     [](TComboBox* c) {
         // Clearing first makes each run start from empty, so the second run rebuilds the same two
         // items instead of adding two more.
         c->Items()->Clear();
         for (const char* s : {"a", "b"})
             c->Items()->AddObject(s, reinterpret_cast<TObject*>(intptr_t(s[0])));
         c->SetItemIndex(1);
         // Replaces the chosen item's text with a non-ASCII string. Its object (98, from 'b') was
         // set before.
         c->Items()->Put(1, "Бэ");
     }},
    {"DeleteTheChosenItemChoosesTheNext",
     [](TComboBox* c) {
         c->Items()->Clear();
         for (const char* s : {"a", "b", "c"})
             c->Items()->AddObject(s, reinterpret_cast<TObject*>(intptr_t(s[0])));
         c->SetItemIndex(1);
         // Deleting the chosen "b" of a, b, c: by the case's name, "c", now at index 1, becomes
         // the choice.
         c->Items()->Delete(1);
     }},
    {"DeleteTheLastChosenItemChoosesTheOneBefore",
     [](TComboBox* c) {
         c->Items()->Clear();
         for (const char* s : {"a", "b", "c"})
             c->Items()->Add(s);
         c->SetItemIndex(2);
         // The chosen item is the last one, so no item follows it. By the case's name, the choice
         // moves to "b".
         c->Items()->Delete(2);
     }},
    {"DeleteEveryItemEmptiesTheEdit",
     [](TComboBox* c) {
         c->Items()->Clear();
         c->Items()->Add("only");
         c->SetItemIndex(0);
         c->Items()->Delete(0);
     }},
    {"ListStyleDeleteBeforeAndObjects",
     [](TComboBox* c) {
         // The style comes before the items, so SetText("c") selects index 2. Then the object 9
         // goes onto "c", and a deletion and an insertion at 0 move it.
         c->SetStyle(csDropDownList);
         c->Items()->Clear();
         for (const char* s : {"a", "b", "c"})
             c->Items()->Add(s);
         c->SetText("c");
         c->Items()->PutObject(2, reinterpret_cast<TObject*>(intptr_t(9)));
         c->Items()->Delete(0);
         c->Items()->Insert(0, "first");
     }},
    {"TypedTextKeptThroughClearAndInsert",
     [](TComboBox* c) {
         c->Items()->Clear();
         c->SetText("typed");
         c->Items()->Insert(0, "x");
         // The choice is set to -1 explicitly, then the text is set again. The typed text has to
         // survive both the Clear and the Insert.
         c->SetItemIndex(-1);
         c->SetText("again");
     }},
    {"FontColourLimitsAndState",
     [](TComboBox* c) {
         c->Font()->SetName("Courier New");
         // A negative height gives the font's size in pixels. It reaches the widget's font and is
         // printed by FontText.
         c->Font()->SetHeight(-17);
         c->Font()->SetColor(clNavy);
         c->Font()->SetStyle(TFontStyles{fsBold});
         c->SetColor(clYellow);
         c->SetMaxLength(5);
         c->SetDropDownCount(3);
         // The dropped width is set by message rather than by a property. WidgetState reads it
         // back as the minimum width of the list view.
         c->Perform(CB_SETDROPPEDWIDTH, 220, 0);
         c->SetItemHeight(12);
         // The box is disabled before its only item and choice are set, so those edits must still
         // land on a disabled control.
         c->SetEnabled(false);
         c->Items()->Add("Кириллица");
         c->SetItemIndex(0);
     }},
};

// gtest makes one instance per row of kCases for each TEST_P of LazyCombo, named through CaseName.
INSTANTIATE_TEST_SUITE_P(Sets, LazyCombo, ::testing::ValuesIn(kCases), CaseName());

// How many Qt widgets of a class exist.
template <class Q> int Made() {
    // Counts every live widget of class Q or a subclass. The tests compare counts before and
    // after, so widgets left by other tests do not matter.
    int n = 0;
    for (QWidget* w : QApplication::allWidgets())
        n += qobject_cast<Q*>(w) != nullptr;
    return n;
}

// A form with a control on a hidden panel, and a control on a form never shown (the application
// must exist first).
template <class TCtl> struct TNeverShown {
    // The members below are built in declaration order before this body runs: the two forms, then
    // the control owned by HiddenForm, the panel and Control. The panel is hidden before Control
    // is put on it.
    TNeverShown() {
        Form->SetBounds(0, 0, 300, 200);
        OnHiddenForm->SetParent(HiddenForm);
        Panel->SetParent(Form);
        Panel->SetVisible(false);
        Control->SetParent(Panel);
    }
    // Deleting the two forms takes with them the controls made with them as owners. Pending
    // messages are then run before the next test.
    ~TNeverShown() {
        delete HiddenForm;
        delete Form;
        Application->ProcessMessages();
    }
    TForm* Form = new TForm(nullptr);
    TForm* HiddenForm = new TForm(nullptr);
    // Its parent is set to HiddenForm, a form that is never shown.
    TCtl* OnHiddenForm = new TCtl(HiddenForm);
    TPanel* Panel = new TPanel(Form);
    // Owned by Form but parented to Panel, so it is hidden until the panel is made visible.
    TCtl* Control = new TCtl(Form);
};

// Boxes on a panel that is not shown, and on a form never shown, make no QComboBox; the first
// showing makes it with the items and the choice set before.
TEST(LazyComboShown, ABoxNeverShownMakesNoWidget) {
    EnsureApp();
    // Taken before the setup, because QComboBox widgets from other tests may still be alive.
    int before = Made<QComboBox>();
    TNeverShown<TComboBox> s;
    s.OnHiddenForm->Items()->Add("never");
    TComboBox* box = s.Control;
    box->Items()->Add("first");
    box->Items()->Add("second");
    box->SetItemIndex(1);
    s.Form->Show();
    // Lets the form's showing complete before checking that the hidden panel's box made nothing.
    Application->ProcessMessages();
    EXPECT_FALSE(box->WidgetMade());
    EXPECT_FALSE(s.OnHiddenForm->WidgetMade());
    EXPECT_EQ(Made<QComboBox>(), before);
    // Without a widget, the box still answers the chosen item's text from what it recorded.
    EXPECT_EQ(box->Text(), "second");
    // Showing the panel is the first time the box is visible, so its widget has to appear here
    // with both items and the choice.
    s.Panel->SetVisible(true);
    ASSERT_TRUE(box->WidgetMade());
    QComboBox* q = ClientWidget(box)->findChild<QComboBox*>();
    ASSERT_NE(q, nullptr);
    EXPECT_TRUE(q->isVisible());
    EXPECT_EQ(q->count(), 2);
    EXPECT_EQ(q->currentText().toStdString(), "second");
    // Exactly one QComboBox was added: the panel's box. The box on the never-shown form still has
    // none.
    EXPECT_EQ(Made<QComboBox>(), before + 1);
}

// Whatever is set on a box never shown, edits of its items, choice and text included, makes no
// QComboBox, and the box answers as one whose widget was made at once.
struct LazyComboHidden : ::testing::TestWithParam<TLazyCase<TComboBox*>> {};

TEST_P(LazyComboHidden, WhatIsSetOnABoxNeverShownMakesNoWidget) {
    EnsureApp();
    int before = Made<QComboBox>();
    TNeverShown<TComboBox> s;
    s.Form->Show();
    // This box gets a widget through WidgetNeeded even though it has no parent. It is the one
    // QComboBox that the count below allows.
    auto* early = new TComboBox(s.Form);
    early->WidgetNeeded();
    // The same case runs on three boxes. Only the first has a widget; the other two are on a
    // hidden panel and on a form never shown.
    GetParam().Set(early);
    GetParam().Set(s.Control);
    GetParam().Set(s.OnHiddenForm);
    Application->ProcessMessages();
    EXPECT_FALSE(s.Control->WidgetMade());
    EXPECT_FALSE(s.OnHiddenForm->WidgetMade());
    // Whatever the case set, only the early box's widget was added.
    EXPECT_EQ(Made<QComboBox>(), before + 1);
    // The hidden box answers exactly as the one with a live widget, with no widget to rely on.
    EXPECT_EQ(LazyCombo::Answers(s.Control), LazyCombo::Answers(early));
}

INSTANTIATE_TEST_SUITE_P(Sets, LazyComboHidden, ::testing::ValuesIn(kCases), CaseName());

// ---- the single-line edit ------------------------------------------------------------------------

struct LazyEdit : TLazyTest<LazyEdit, TEdit*> {
    // The button takes the focus when the form shows; an edit entered would select its text.
    LazyEdit()
        : TLazyTest({.Width = 150, .Height = 24, .FirstButton = TPoint(200, 10), .CountChanges = true}) {}

    // What the edit answers, with the changes it reported.
    std::string Answers(TEdit* e) {
        // Answers include the change count and the focus. The focus must stay on the FirstButton
        // for both edits, because an entered edit would change SelStart and SelLength.
        return "text '" + e->Text() + "' modified " + IntToStr(e->Modified()) + " readonly " +
               IntToStr(e->ReadOnly()) + " max " + IntToStr(e->MaxLength()) + " sel " +
               IntToStr(e->SelStart()) + "+" + IntToStr(e->SelLength()) + " undo " + IntToStr(e->CanUndo()) +
               " password " + IntToStr(e->PasswordChar()) + " changes " + IntToStr(Changes[e]) + " focus " +
               IntToStr(e->Focused());
    }

    static std::string WidgetState(TEdit* e) {
        QLineEdit* q = ClientWidget(e)->findChild<QLineEdit*>();
        if (!q)
            return "no widget";
        // The text, modified flag, echo mode, alignment, caret, selection and undo come straight
        // from QLineEdit. They show whether the recorded state was carried into the late widget.
        return "text '" + q->text().toStdString() + "' modified " + std::to_string(q->isModified()) +
               " readonly " + std::to_string(q->isReadOnly()) + " echo " +
               std::to_string(int(q->echoMode())) + " align " + std::to_string(int(q->alignment())) +
               " caret " + std::to_string(q->cursorPosition()) + " sel " +
               std::to_string(q->selectionStart()) + " '" + q->selectedText().toStdString() + "' undo " +
               std::to_string(q->isUndoAvailable()) + " frame " + std::to_string(q->hasFrame()) +
               FontText(q) + " " + std::to_string(q->font().bold()) + ColourText(q, "base", QPalette::Base) +
               ColourText(q, "text", QPalette::Text) + EnabledText(e) + VisibleText(q);
    }
};

// Edits run only the single before-show comparison, not the second run on live widgets.
TEST_P(LazyEdit, WhatIsSetBeforeTheWidgetComesOutAsOnAnEditMadeAtOnce) { ExpectTheLateAsTheEarly(); }

const TLazyCase<TEdit*> kEditCases[] = {
    {"NothingSet", [](TEdit*) {}},
    {"TextThenModified",
     [](TEdit* e) {
         e->SetText("abc");
         // The modified flag is set after the text, so it must still read 1 when the widget is
         // built.
         e->SetModified(true);
     }},
    {"TextClearsModified",
     [](TEdit* e) {
         e->SetModified(true);
         // The order is the reverse of the previous case. By its name, setting text clears the
         // flag again.
         e->SetText("Кириллица");
     }},
    {"SameTextTwiceIsOneChange",
     [](TEdit* e) {
         e->SetText("a");
         e->SetText("a");
         // The second identical SetText should report no change, and Clear reports one. Both edits
         // must show the same count in Answers.
         e->Clear();
     }},
    {"LongerThanTheLimitReadOnlyPassword",
     [](TEdit* e) {
         e->SetMaxLength(2);
         // The limit is set before a longer text. Read-only and the password character then come
         // after the text.
         e->SetText("longer");
         e->SetReadOnly(true);
         e->SetPasswordChar('*');
     }},
    {"UpperCase",
     [](TEdit* e) {
         e->SetText("Mixed Кир");
         // Changing the case after the text was set. The text includes non-ASCII letters, whose
         // upper-casing must match on both edits.
         e->SetCharCase(ecUpperCase);
     }},
    {"SelectionAfterText",
     [](TEdit* e) {
         e->SetText("hello");
         e->SetSelStart(1);
         // The selection starts at 1 and is 2 long, so "el" of "hello" is selected.
         e->SetSelLength(2);
     }},
    {"CaretPlacedThenANewText",
     [](TEdit* e) {
         e->SetText("hello");
         e->SetSelStart(2);
         // A new text after a placed caret: the caret left at 2 must be handled the same with or
         // without a widget.
         e->SetText("world!");
     }},
    {"SelectionRemovedLeavesTheCaretAtItsEnd",
     [](TEdit* e) {
         e->SetText("hello");
         e->SetSelStart(1);
         e->SetSelLength(3);
         // EM_SETSEL with a start of -1 drops the selection. By the case's name, the caret stays
         // at the selection's end, which is 1 + 3 = 4.
         e->Perform(EM_SETSEL, WPARAM(-1), 0);
     }},
    {"SelectionBackwardsThenPastTheEnd",
     [](TEdit* e) {
         e->SetText("hello");
         // The start is past the end, so this selection runs backwards. The next message gives an
         // end well past the five characters of "hello".
         e->Perform(EM_SETSEL, 4, 1);
         e->Perform(EM_SETSEL, 2, 99);
     }},
    {"ReplaceTheSelection",
     [](TEdit* e) {
         e->SetText("hello");
         e->SelectAll();
         // The whole text is selected and replaced, so the result is "X". The change count also
         // includes this replacement.
         e->SetSelText("X");
     }},
    {"FontColourAndDisabled",
     [](TEdit* e) {
         e->Font()->SetName("Courier New");
         e->Font()->SetHeight(-17);
         e->Font()->SetColor(clNavy);
         e->Font()->SetStyle(TFontStyles{fsBold});
         e->SetColor(clYellow);
         e->SetEnabled(false);
         // Text is set on a disabled edit whose font and colours were already changed. The widget
         // printer reads all of them back.
         e->SetText("x");
     }},
};

// One instance per row of kEditCases.
INSTANTIATE_TEST_SUITE_P(Sets, LazyEdit, ::testing::ValuesIn(kEditCases), CaseName());

// Edits on a hidden panel and on a form never shown make no QLineEdit; showing the panel makes it
// with the text set before.
TEST(LazyEditShown, AnEditNeverShownMakesNoWidget) {
    EnsureApp();
    // Counted before the setup, because QLineEdit widgets from other tests may exist. QLineEdit
    // subclasses are counted too.
    int before = Made<QLineEdit>();
    TNeverShown<TEdit> s;
    s.OnHiddenForm->SetText("never");
    TEdit* edit = s.Control;
    edit->SetText("kept");
    // Read-only is set with no widget and must reach the QLineEdit when the panel shows.
    edit->SetReadOnly(true);
    s.Form->Show();
    Application->ProcessMessages();
    EXPECT_FALSE(edit->WidgetMade());
    EXPECT_FALSE(s.OnHiddenForm->WidgetMade());
    EXPECT_EQ(Made<QLineEdit>(), before);
    EXPECT_EQ(edit->Text(), "kept");
    s.Panel->SetVisible(true);
    ASSERT_TRUE(edit->WidgetMade());
    QLineEdit* q = ClientWidget(edit)->findChild<QLineEdit*>();
    ASSERT_NE(q, nullptr);
    EXPECT_TRUE(q->isVisible());
    EXPECT_EQ(q->text().toStdString(), "kept");
    // The recorded read-only state was applied when the widget was built.
    EXPECT_TRUE(q->isReadOnly());
    EXPECT_EQ(Made<QLineEdit>(), before + 1);
}

// ---- the date-time picker ------------------------------------------------------------------------

struct LazyPicker : TLazyTest<LazyPicker, TDateTimePicker*> {
    LazyPicker() : TLazyTest({.Width = 200, .Height = 21, .CountChanges = true}) {}

    // The value is printed to the millisecond, so a dropped or kept time of day shows as a
    // difference.
    std::string Answers(TDateTimePicker* p) {
        return "value " + FormatDateTime("yyyy-mm-dd hh:nn:ss.zzz", p->DateTime()) + " checked " +
               IntToStr(p->Checked()) + " box " + IntToStr(p->ShowCheckbox()) + " changes " +
               IntToStr(Changes[p]);
    }

    static std::string WidgetState(TDateTimePicker* p) {
        QDateTimeEdit* e = ClientWidget(p)->findChild<QDateTimeEdit*>();
        QCheckBox* b = ClientWidget(p)->findChild<QCheckBox*>();
        // The widget counts only when both the date editor and the check box exist. Otherwise the
        // two pickers compare as "no widget".
        if (!e || !b)
            return "no widget";
        // The value and range are printed in ISO form with milliseconds, along with the shown text
        // and the display format. A format or range set late therefore has to match exactly.
        return "value " + e->dateTime().toString(Qt::ISODateWithMs).toStdString() + " text '" +
               e->text().toStdString() + "' format " + e->displayFormat().toStdString() + " popup " +
               std::to_string(e->calendarPopup()) + " range " +
               e->minimumDateTime().toString(Qt::ISODateWithMs).toStdString() + " " +
               e->maximumDateTime().toString(Qt::ISODateWithMs).toStdString() + " editor enabled " +
               std::to_string(e->isEnabled()) + " box " + std::to_string(b->isVisible()) + " " +
               std::to_string(b->isChecked()) + FontBaseEnabled(p, e);
    }
};

// One before-show comparison per case, with change counts included.
TEST_P(LazyPicker, WhatIsSetBeforeTheWidgetComesOutAsOnAPickerMadeAtOnce) { ExpectTheLateAsTheEarly(); }

const TLazyCase<TDateTimePicker*> kPickerCases[] = {
    // The start value is today (a date-only format drops the time).
    {"NothingSet", [](TDateTimePicker*) {}},
    {"DateKeepsTheTimeOfDay", [](TDateTimePicker* p) { p->SetDate(EncodeDate(2007, 1, 1)); }},
    {"TimeSetUnderADateFormatIsKept",
     [](TDateTimePicker* p) {
         p->SetDate(EncodeDate(2020, 5, 6));
         // The time is set under a date-only format. By the case's name, it is kept in the value.
         p->SetTime(EncodeTime(13, 45, 12, 345));
     }},
    {"AnotherDateFormatDropsTheTime",
     [](TDateTimePicker* p) {
         p->SetDateTime(EncodeDate(2020, 5, 6) + EncodeTime(13, 45, 0, 0));
         // The long date format comes after a value with a time. By the case's name, the time
         // goes.
         p->SetDateFormat(dfLong);
     }},
    {"OutOfTheRangeIsHeldAtItsEdges",
     [](TDateTimePicker* p) {
         p->SetDateTime(EncodeDate(1700, 1, 1));
         // 1700 is outside the range, so the value is held at its edge. Subtracting three days
         // then tries to go further below it.
         p->SetDate(p->Date() - 3);
     }},
    {"TimeKindShowsTheTime",
     [](TDateTimePicker* p) {
         p->SetDateTime(EncodeDate(2021, 2, 3) + EncodeTime(4, 5, 6, 0));
         p->SetKind(dtkTime);
         // The picker switches to time kind and gets a new time, so the date part from the line
         // above must survive.
         p->SetTime(EncodeTime(7, 8, 9, 0));
     }},
    {"CustomFormatAndUpDown",
     [](TDateTimePicker* p) {
         p->SetFormat("dd.MM.yyyy HH:mm");
         p->SetDateTime(EncodeDate(2021, 2, 3) + EncodeTime(4, 5, 0, 0));
         // The custom format and value are set first, then the picker switches to up-down mode,
         // which the widget printer shows as the popup flag.
         p->SetDateMode(dmUpDown);
     }},
    {"RangeOfItsOwn",
     [](TDateTimePicker* p) {
         p->SetMinDate(EncodeDate(2010, 1, 1));
         p->SetMaxDate(EncodeDate(2012, 12, 31));
         // The new date 2015-06-01 lies past the picker's own maximum of 2012-12-31.
         p->SetDate(EncodeDate(2015, 6, 1));
     }},
    {"UncheckedBoxShown",
     [](TDateTimePicker* p) {
         p->SetShowCheckbox(true);
         // The box is shown and unchecked before a date is set. The printer reads the box's
         // visibility and check state from the QCheckBox.
         p->SetChecked(false);
         p->SetDate(EncodeDate(2001, 9, 9));
     }},
    {"FontColourAndDisabled",
     [](TDateTimePicker* p) {
         p->Font()->SetName("Courier New");
         p->Font()->SetHeight(-17);
         p->SetColor(clYellow);
         // Only the font, colour and enabled state are set. The value stays at the start value,
         // which is today, on both pickers.
         p->SetEnabled(false);
     }},
};

// One instance per row of kPickerCases.
INSTANTIATE_TEST_SUITE_P(Sets, LazyPicker, ::testing::ValuesIn(kPickerCases), CaseName());

// Pickers on a hidden panel and on a form never shown make no QDateTimeEdit; showing the panel
// makes it with the date set before, and it takes the user's click and keys.
TEST(LazyPickerShown, APickerNeverShownMakesNoWidgetAndOnceShownTakesTheUsersInput) {
    EnsureApp();
    int before = Made<QDateTimeEdit>();
    TNeverShown<TDateTimePicker> s;
    s.OnHiddenForm->SetDate(EncodeDate(2000, 1, 1));
    TDateTimePicker* picker = s.Control;
    picker->SetBounds(10, 10, 200, 21);
    picker->SetDate(EncodeDate(2007, 1, 1));
    // Counters for the handlers attached below, before the form shows.
    int changes = 0, drops = 0;
    picker->OnChange = [&](TObject*) { ++changes; };
    picker->OnDropDown = [&](TObject*) { ++drops; };
    s.Form->Show();
    Application->ProcessMessages();
    EXPECT_FALSE(picker->WidgetMade());
    EXPECT_FALSE(s.OnHiddenForm->WidgetMade());
    EXPECT_EQ(Made<QDateTimeEdit>(), before);
    // The panel gets a size that holds the picker at 10,10 with its 200 by 21 bounds before it
    // becomes visible.
    s.Panel->SetBounds(0, 0, 300, 100);
    s.Panel->SetVisible(true);
    ASSERT_TRUE(picker->WidgetMade());
    EXPECT_EQ(Made<QDateTimeEdit>(), before + 1);
    // A click on the arrow drops the calendar; a key steers it to the next day and Enter picks it.
    inputkit::Click(picker, picker->ClientWidth() - 6, picker->ClientHeight() / 2);
    EXPECT_EQ(drops, 1);
    ASSERT_TRUE(picker->DroppedDown());
    // Sent to whatever holds the focus while the calendar is down, rather than to the picker.
    inputkit::PressToFocus(inputkit::Key::Right);
    inputkit::PressToFocus(inputkit::Key::Return);
    EXPECT_FALSE(picker->DroppedDown());
    // One change, for the picked day only. Dropping the calendar and moving inside it are not
    // counted.
    EXPECT_EQ(changes, 1);
    // 2007-01-01 moved one day to the right gives 2007-01-02.
    EXPECT_EQ(picker->Date(), EncodeDate(2007, 1, 2));
}

// ---- the list box --------------------------------------------------------------------------------

TObject* Tag(intptr_t n) { return reinterpret_cast<TObject*>(n); }

struct LazyList : TLazyTest<LazyList, TListBox*> {
    // The button takes the focus when the form shows; a list entered gets a current row.
    LazyList() : TLazyTest({.Width = 150, .Height = 120, .Beside = true, .FirstButton = TPoint(10, 200)}) {}

    void Watch(TListBox* l) {
        // Clicks are counted per list and printed by Answers. A click fired by a choice from code
        // on one list but not the other shows there.
        l->OnClick = [this, l](TObject*) { ++Clicks[l]; };
        l->OnMeasureItem = [this, l](TWinControl*, int i, int& h) {
            ++Measured[l];
            // Each row is measured as 14 plus its index: row 0 is 14 high, row 2 is 16.
            // WidgetState prints each row's height, so the measured heights have to reach the
            // widget.
            h = 14 + i;
        };
    }
    // The rows are measured and placed once the showing's messages are through.
    void AfterShow() { Application->ProcessMessages(); }

    std::string Answers(TListBox* l) {
        std::string s = "index " + IntToStr(l->ItemIndex()) + " selcount " + IntToStr(l->SelCount()) +
                        " caret " + IntToStr(int(l->Perform(LB_GETCARETINDEX, 0, 0))) + " items";
        for (int i = 0; i < l->Items()->Count(); ++i)
            s += " " + l->Items()->Strings(i) + "/" + IntToStr(int(intptr_t(l->Items()->Objects(i)))) +
                 (l->Selected(i) ? "*" : "");
        // The click and measure counts are included, so two lists answer alike only if the same
        // handlers fired the same number of times.
        return s + " clicks " + IntToStr(Clicks[l]) + " measured " + IntToStr(Measured[l]);
    }

    static std::string WidgetState(TListBox* l) {
        QListWidget* q = ClientWidget(l)->findChild<QListWidget*>();
        if (!q)
            return "no widget";
        std::string s = "count " + std::to_string(q->count()) + " current " +
                        std::to_string(q->currentRow()) + " mode " + std::to_string(int(q->selectionMode())) +
                        " uniform " + std::to_string(q->uniformItemSizes());
        for (int i = 0; i < q->count(); ++i)
            s += " " + q->item(i)->text().toStdString() + "/" +
                 std::to_string(q->item(i)->data(Qt::UserRole).value<quintptr>()) +
                 (q->item(i)->isSelected() ? "*" : "") + " h" +
                 std::to_string(q->visualItemRect(q->item(i)).height());
        return s + FontBaseEnabled(l, q) + VisibleText(q);
    }

    static void ExpectSameWidgets(TListBox* late, TListBox* early) {
        // The top index is compared too, so both lists must be scrolled alike.
        EXPECT_EQ(late->TopIndex(), early->TopIndex());
        EXPECT_EQ(WidgetState(late), WidgetState(early));
    }

    std::map<TListBox*, int> Clicks, Measured;
};

TEST_P(LazyList, WhatIsSetBeforeTheWidgetComesOutAsOnAListMadeAtOnce) { ExpectTheLateAsTheEarly(); }
// A second run on live widgets. Cases without a Clear double their items, on both lists alike.
TEST_P(LazyList, WhatIsSetAgainOnceTheWidgetExistsComesOutAlike) { ExpectTheLateAsTheEarlyBeforeAndAfter(); }

const TLazyCase<TListBox*> kListCases[] = {
    {"NothingSet", [](TListBox*) {}},
    {"ItemsWithObjectsEditedInPlace",
     [](TListBox* l) {
         for (const char* s : {"alpha", "beta", "gamma", "delta"})
             l->Items()->AddObject(s, Tag(s[0]));
         // Objects start as 97, 98, 103, 100. The one on "beta" becomes 42. Delete(0) and
         // Insert(1) then give beta, inserted, Гамма, delta.
         l->Items()->PutObject(1, Tag(42));
         l->Items()->Put(2, "Гамма");
         l->Items()->Delete(0);
         l->Items()->Insert(1, "inserted");
         l->SetItemIndex(-1);
     }},
    {"ItemsThenAChoice",
     [](TListBox* l) {
         for (const char* s : {"a", "b", "c"})
             l->Items()->Add(s);
         l->SetItemIndex(1);
         // An item is added after the choice, at the end, so the choice of "b" at index 1 must not
         // move.
         l->Items()->Add("d");
     }},
    {"EditsAroundTheChoice",
     [](TListBox* l) {
         l->Items()->Clear();
         for (const char* s : {"a", "b", "c", "d"})
             l->Items()->AddObject(s, Tag(s[0]));
         l->SetItemIndex(2);
         // "c" at index 2 is chosen and renamed. Deleting index 0 moves it to 1, inserting "z" at
         // 0 moves it back to 2, and then "z" gets object 5.
         l->Items()->Put(2, "Цэ");
         l->Items()->Delete(0);
         l->Items()->Insert(0, "z");
         l->Items()->PutObject(0, Tag(5));
     }},
    {"ChoiceOutOfRangeChoosesNothing",
     [](TListBox* l) {
         l->Items()->Add("only");
         // Index 5 is past the only item. By the case's name, nothing is chosen.
         l->SetItemIndex(5);
     }},
    {"SortedThenAdded",
     [](TListBox* l) {
         for (const char* s : {"pear", "apple", "fig"})
             l->Items()->Add(s);
         // Sorting is switched on after three unsorted items, then "banana" is added into the
         // sorted order.
         l->SetSorted(true);
         l->Items()->Add("banana");
     }},
    {"ClearedAfterItems",
     [](TListBox* l) {
         l->Items()->Add("x");
         l->Items()->Clear();
         // The Clear between the two Adds must leave only "y", with no trace of "x".
         l->Items()->Add("y");
     }},
    {"MultiSelectWithTwoChosen",
     [](TListBox* l) {
         l->SetMultiSelect(true);
         for (const char* s : {"a", "b", "c"})
             l->Items()->Add(s);
         // Deselecting an item that was never selected changes nothing. Then index 2 is selected
         // from code and index 1 by LB_SETSEL, so "b" and "c" are marked.
         l->SetSelected(0, false);
         l->SetSelected(2, true);
         l->Perform(LB_SETSEL, 1, 1);
     }},
    {"OwnerDrawFixedRowsAndMessages",
     [](TListBox* l) {
         l->SetStyle(lbOwnerDrawFixed);
         l->SetItemHeight(18);
         // Static storage, because the message passes the text by address in LPARAM.
         static const char text[] = "by message";
         l->Perform(LB_ADDSTRING, 0, LPARAM(text));
         // Item data 77 set by message on row 0 must read back through Objects and the widget's
         // UserRole data alike.
         l->Perform(LB_SETITEMDATA, 0, 77);
         static const int stops[] = {40};
         // One tab stop at 40 is given by address in LPARAM, so the array is static like the text
         // above.
         l->Perform(LB_SETTABSTOPS, 1, LPARAM(stops));
         l->Perform(LB_SETHORIZONTALEXTENT, 300, 0);
     }},
    {"VariableRowsMeasuredAsAdded",
     [](TListBox* l) {
         l->Items()->Add("before");
         // The style changes between two Adds, so by the case's name only "after" is added under
         // variable rows, and the Measured counts must match on both lists.
         l->SetStyle(lbOwnerDrawVariable);
         l->Items()->Add("after");
     }},
    {"FontColourAndDisabled",
     [](TListBox* l) {
         l->Font()->SetName("Courier New");
         l->Font()->SetHeight(-17);
         l->SetColor(clYellow);
         l->SetEnabled(false);
         // The item is added to a disabled list after its font and colour were changed.
         l->Items()->Add("x");
     }},
};

// One instance per row of kListCases for both list tests.
INSTANTIATE_TEST_SUITE_P(Sets, LazyList, ::testing::ValuesIn(kListCases), CaseName());

// Lists on a hidden panel and on a form never shown make no QListWidget; showing the panel makes it
// with the items added before, and it takes the user's click.
TEST(LazyListShown, AListNeverShownMakesNoWidgetAndOnceShownTakesAClick) {
    EnsureApp();
    int before = Made<QListWidget>();
    TNeverShown<TListBox> s;
    s.OnHiddenForm->Items()->Add("never");
    TListBox* list = s.Control;
    // Bounds are given before the showing, so they are held without a widget.
    list->SetBounds(10, 10, 150, 100);
    for (const char* t : {"first", "second", "third"})
        list->Items()->Add(t);
    int clicks = 0;
    list->OnClick = [&](TObject*) { ++clicks; };
    s.Form->Show();
    Application->ProcessMessages();
    EXPECT_FALSE(list->WidgetMade());
    EXPECT_FALSE(s.OnHiddenForm->WidgetMade());
    EXPECT_EQ(Made<QListWidget>(), before);
    // The items are still there, read back from a list that has no widget.
    EXPECT_EQ(list->Items()->Strings(1), "second");
    s.Panel->SetBounds(0, 0, 300, 150);
    s.Panel->SetVisible(true);
    ASSERT_TRUE(list->WidgetMade());
    EXPECT_EQ(Made<QListWidget>(), before + 1);
    // ItemRect(1) is the row of "second". The click lands 10 pixels in, at the row's middle
    // height.
    TRect row = list->ItemRect(1);
    inputkit::Click(list, row.Left + 10, row.Top + row.Height() / 2);
    EXPECT_EQ(clicks, 1);
    // The click both fires OnClick once and chooses the row.
    EXPECT_EQ(list->ItemIndex(), 1);
}

// ---- buttons, check boxes, radio buttons --------------------------------------------------------

// One control of each kind, set up the same way on a late and an early control.
struct TButtons {
    TButton* Button;
    TCheckBox* Check;
    TRadioButton* Radio;
    // A second radio button on the same panel, so checking one unchecks the other.
    TRadioButton* Other;
};

// Arg is a reference to a set of four controls, so this fixture supplies its own Make, WidgetMade
// and ExpectSameWidgets rather than the pointer-based defaults.
struct LazyButtons : TLazyTest<LazyButtons, TButtons&> {
    // Make places every control itself, so the setup has no size, no FirstButton and no change
    // counting.
    LazyButtons() : TLazyTest({}) {}

    TButtons Make(bool early) {
        // Each set in a panel of its own, as radio buttons go off by their parent.
        auto* panel = new TPanel(Form);
        panel->SetParent(Form);
        // The early set's panel is at x 0 and the late set's at x 200, each 200 by 200.
        panel->SetBounds(early ? 0 : 200, 0, 200, 200);
        // All four are owned by the form but parented to the panel in the loop below.
        TButtons b{new TButton(Form), new TCheckBox(Form), new TRadioButton(Form), new TRadioButton(Form)};
        int top = 10;
        // The initializer list views the four different types as TNativeControl*, so one loop
        // handles them all.
        for (TNativeControl* c :
             std::initializer_list<TNativeControl*>{b.Button, b.Check, b.Radio, b.Other}) {
            // For the early set, each widget is made before its OnClick, parent and bounds are
            // set, as in the default Make.
            if (early)
                c->WidgetNeeded();
            // A click is counted per control. Checking a box or radio button from code may fire
            // OnClick, and then both sets must fire it alike.
            c->OnClick = [this, c](TObject*) { ++Clicks[c]; };
            c->SetParent(panel);
            c->SetBounds(10, top, 150, 24);
            // The controls stack at y 10, 40, 70 and 100, each 24 high.
            top += 30;
        }
        return b;
    }
    static bool WidgetMade(const TButtons& b) {
        return b.Button->WidgetMade() && b.Check->WidgetMade() && b.Radio->WidgetMade();
    }

    std::string Answers(const TButtons& b) {
        // The check state is printed as an integer and both radios' checked flags are printed, so
        // one radio left checked on one set shows as a difference.
        return "default " + IntToStr(b.Button->Default()) + " state " + IntToStr(int(b.Check->State())) +
               " radios " + IntToStr(b.Radio->Checked()) + IntToStr(b.Other->Checked()) + " clicks " +
               IntToStr(Clicks[b.Button]) + IntToStr(Clicks[b.Check]) + IntToStr(Clicks[b.Radio]) +
               IntToStr(Clicks[b.Other]) + " tabstops " + IntToStr(b.Radio->TabStop()) +
               IntToStr(b.Other->TabStop());
    }

    static std::string WidgetState(TNativeControl* c) {
        auto* q = ClientWidget(c)->findChild<QAbstractButton*>();
        if (!q)
            return "no widget";
        // The Qt class name comes first, so a control built as the wrong kind of button fails the
        // comparison.
        std::string s = std::string(q->metaObject()->className()) + " '" + q->text().toStdString() +
                        "' checked " + std::to_string(q->isChecked()) + " direction " +
                        std::to_string(int(q->layoutDirection())) + " size " +
                        std::to_string(q->sizeHint().width()) + FontText(q) +
                        ColourText(q, "button", QPalette::Button) + EnabledText(c) + VisibleText(q);
        // The fields that only a push button, a check box or a radio button has are appended by
        // kind through qobject_cast.
        if (auto* p = qobject_cast<QPushButton*>(q))
            s += " default " + std::to_string(p->isDefault()) + " auto " + std::to_string(p->autoDefault());
        if (auto* b = qobject_cast<QCheckBox*>(q))
            s += " tristate " + std::to_string(b->isTristate()) + " check " +
                 std::to_string(int(b->checkState()));
        if (auto* r = qobject_cast<QRadioButton*>(q))
            s += " exclusive " + std::to_string(r->autoExclusive());
        return s;
    }

    static void ExpectSameWidgets(const TButtons& late, const TButtons& early) {
        // Each of the four controls is compared with its counterpart in the other set.
        EXPECT_EQ(WidgetState(late.Button), WidgetState(early.Button));
        EXPECT_EQ(WidgetState(late.Check), WidgetState(early.Check));
        EXPECT_EQ(WidgetState(late.Radio), WidgetState(early.Radio));
        EXPECT_EQ(WidgetState(late.Other), WidgetState(early.Other));
    }

    std::map<TControl*, int> Clicks;
};

TEST_P(LazyButtons, WhatIsSetBeforeTheWidgetsComeOutAsOnButtonsMadeAtOnce) { ExpectTheLateAsTheEarly(); }

const TLazyCase<TButtons&> kButtonCases[] = {
    {"NothingSet", [](TButtons&) {}},
    {"CaptionsAndChecks",
     [](TButtons& b) {
         b.Button->SetCaption("Открыть");
         b.Check->SetCaption("Использовать QBX-адрес");
         // Checking is done before the form shows, along with non-ASCII captions on each control.
         b.Check->SetChecked(true);
         b.Radio->SetCaption("СОМ-порт");
         b.Radio->SetChecked(true);
         b.Other->SetCaption("TCP/IP");
     }},
    {"CheckingTheOtherRadioUnchecksTheFirst",
     [](TButtons& b) {
         b.Radio->SetChecked(true);
         b.Other->SetChecked(true);
         // Checking "Other" a second time repeats a state it already has, so the click counts of
         // the two sets must still match.
         b.Other->SetChecked(true);
     }},
    {"GrayedThenCheckedAndLeftAligned",
     [](TButtons& b) {
         // Grayed must be allowed before the grayed state is set. The check box then goes to
         // checked and left alignment.
         b.Check->AllowGrayed = true;
         b.Check->SetState(cbGrayed);
         b.Check->SetState(cbChecked);
         b.Check->SetAlignment(taLeftJustify);
         b.Radio->SetAlignment(taLeftJustify);
     }},
    {"DefaultButtonByMessage",
     [](TButtons& b) {
         b.Button->SetDefault(true);
         // BM_SETCHECK checks the box by message. BM_CLICK then clicks the radio button as if
         // pressed, which may fire its OnClick.
         b.Check->Perform(BM_SETCHECK, BST_CHECKED, 0);
         b.Radio->Perform(BM_CLICK, 0, 0);
     }},
    {"FontColourAndDisabled",
     [](TButtons& b) {
         // The loop sets font, colour and caption on three of the four controls. "Other" keeps its
         // defaults.
         for (TNativeControl* c : std::initializer_list<TNativeControl*>{b.Button, b.Check, b.Radio}) {
             c->Font()->SetName("Courier New");
             c->Font()->SetHeight(-17);
             c->SetColor(clYellow);
             c->SetCaption("x");
         }
         b.Check->SetEnabled(false);
     }},
};

// One instance per row of kButtonCases.
INSTANTIATE_TEST_SUITE_P(Sets, LazyButtons, ::testing::ValuesIn(kButtonCases), CaseName());

// Buttons and check boxes on a hidden panel and on a form never shown make no Qt button; showing
// the panel makes them, and they take the user's click and Space.
TEST(LazyButtonsShown, ButtonsNeverShownMakeNoWidgetAndOnceShownTakeTheUsersInput) {
    EnsureApp();
    // Both counts are taken before the setup, because other tests' buttons and check boxes may
    // still exist.
    int buttons = Made<QPushButton>(), checks = Made<QCheckBox>();
    TNeverShown<TButton> s;
    s.OnHiddenForm->SetCaption("never");
    TButton* button = s.Control;
    button->SetBounds(10, 10, 100, 25);
    button->SetCaption("Читать базу");
    // The check box is added to the same hidden panel, so it also waits for the panel to show.
    auto* check = new TCheckBox(s.Form);
    check->SetParent(s.Panel);
    check->SetBounds(10, 50, 150, 20);
    check->SetCaption("Автозапуск");
    int pressed = 0, toggled = 0;
    button->OnClick = [&](TObject*) { ++pressed; };
    check->OnClick = [&](TObject*) { ++toggled; };
    s.Form->Show();
    Application->ProcessMessages();
    EXPECT_FALSE(button->WidgetMade());
    EXPECT_FALSE(check->WidgetMade());
    EXPECT_FALSE(s.OnHiddenForm->WidgetMade());
    EXPECT_EQ(Made<QPushButton>(), buttons);
    EXPECT_EQ(Made<QCheckBox>(), checks);
    s.Panel->SetBounds(0, 0, 300, 150);
    s.Panel->SetVisible(true);
    ASSERT_TRUE(button->WidgetMade() && check->WidgetMade());
    EXPECT_EQ(Made<QPushButton>(), buttons + 1);
    // Clicks inside the 100 by 25 button. It must fire OnClick once.
    inputkit::Click(button, 50, 12);
    EXPECT_EQ(pressed, 1);
    // Clicks near the left end of the 150 by 20 check box. The click toggles it to checked and
    // fires OnClick.
    inputkit::Click(check, 6, 10);
    EXPECT_EQ(toggled, 1);
    EXPECT_TRUE(check->Checked());
    check->SetFocus();
    // The check box is given the focus first, because Space toggles only the focused box. It
    // unchecks it and counts as a second click.
    inputkit::Press(check, inputkit::Key::Space);
    EXPECT_EQ(toggled, 2);
    EXPECT_FALSE(check->Checked());
}

// ---- the memo ------------------------------------------------------------------------------------

struct LazyMemo : TLazyTest<LazyMemo, TMemo*> {
    LazyMemo()
        : TLazyTest({.Width = 180,
                     .Height = 120,
                     .Beside = true,
                     .FirstButton = TPoint(10, 250),
                     .CountChanges = true}) {}

    std::string Answers(TMemo* m) {
        // The text, line count, selection, flags and change count all come from the memo's own
        // accessors, so the late memo answers these before it has a widget.
        std::string s = "text '" + m->Text() + "' lines " + IntToStr(m->Lines()->Count()) + " sel " +
                        IntToStr(m->SelStart()) + "+" + IntToStr(m->SelLength()) + " modified " +
                        IntToStr(m->Modified()) + " readonly " + IntToStr(m->ReadOnly()) + " undo " +
                        IntToStr(m->CanUndo()) + " changes " + IntToStr(Changes[m]);
        return s;
    }

    static std::string WidgetState(TMemo* m) {
        QPlainTextEdit* q = ClientWidget(m)->findChild<QPlainTextEdit*>();
        if (!q)
            return "no widget";
        // The wrap mode and both scroll-bar policies are read from QPlainTextEdit as integers, so
        // SetScrollBars and SetWordWrap must reach the late widget.
        return "text '" + q->toPlainText().toStdString() + "' readonly " + std::to_string(q->isReadOnly()) +
               " wrap " + std::to_string(int(q->lineWrapMode())) + " bars " +
               std::to_string(int(q->horizontalScrollBarPolicy())) +
               std::to_string(int(q->verticalScrollBarPolicy())) + " tabs " +
               std::to_string(q->tabChangesFocus()) + " frame " + std::to_string(int(q->frameShape())) +
               " caret " + std::to_string(q->textCursor().position()) + " undo " +
               std::to_string(q->document()->isUndoAvailable()) + " align " +
               std::to_string(int(q->document()->defaultTextOption().alignment())) + FontBaseEnabled(m, q) +
               VisibleText(q);
    }
};

// One before-show comparison per row of kMemoCases.
TEST_P(LazyMemo, WhatIsSetBeforeTheWidgetComesOutAsOnAMemoMadeAtOnce) { ExpectTheLateAsTheEarly(); }

const TLazyCase<TMemo*> kMemoCases[] = {
    {"NothingSet", [](TMemo*) {}},
    {"ReadOnlyLogSettings",
     [](TMemo* m) {
         m->SetReadOnly(true);
         m->SetScrollBars(ssVertical);
         m->SetWordWrap(false);
         // The colour is a system colour, so both memos' Base colour is whatever that system
         // colour resolves to.
         m->SetColor(clInfoBk);
     }},
    {"EmptyClearedTwiceReportsTwoChanges",
     [](TMemo* m) {
         m->Lines()->Clear();
         // An empty memo cleared twice. By the case's name, this reports two changes. Undo then
         // runs with nothing modified.
         m->Lines()->Clear();
         m->SetModified(false);
         m->Undo();
     }},
    {"LinesAdded",
     [](TMemo* m) {
         m->Lines()->Add("первая");
         m->Lines()->Add("second");
         // Inserting at 0 puts "zero" before the two added lines, giving three lines in all.
         m->Lines()->Insert(0, "zero");
     }},
    {"TextThenSelection",
     [](TMemo* m) {
         m->SetText("one\r\ntwo");
         m->SetSelStart(2);
         // A selection from position 2, three characters long, that reaches across the line break.
         m->SetSelLength(3);
         m->SetModified(true);
     }},
    {"ModifiedAndCentred",
     [](TMemo* m) {
         m->SetModified(true);
         m->SetAlignment(taCenter);
         // Modified is set before any text. The centred alignment shows in the widget as the
         // document's default text option.
         m->SetScrollBars(ssBoth);
     }},
    {"FontAndDisabled",
     [](TMemo* m) {
         m->Font()->SetName("Courier New");
         m->Font()->SetHeight(-17);
         m->SetEnabled(false);
     }},
};

// One instance per row of kMemoCases.
INSTANTIATE_TEST_SUITE_P(Sets, LazyMemo, ::testing::ValuesIn(kMemoCases), CaseName());

// Memos on a hidden panel and on a form never shown make no QPlainTextEdit; showing the panel makes
// the editor, and it takes the user's typing.
TEST(LazyMemoShown, AMemoNeverShownMakesNoWidgetAndOnceShownTakesTyping) {
    EnsureApp();
    int before = Made<QPlainTextEdit>();
    TNeverShown<TMemo> s;
    s.OnHiddenForm->SetReadOnly(true);
    TMemo* memo = s.Control;
    memo->SetBounds(10, 10, 200, 100);
    // The scroll bars are set on a memo that has no widget. Once the panel shows, the widget has
    // to take them up.
    memo->SetScrollBars(ssVertical);
    int changes = 0;
    memo->OnChange = [&](TObject*) { ++changes; };
    s.Form->Show();
    Application->ProcessMessages();
    EXPECT_FALSE(memo->WidgetMade());
    EXPECT_FALSE(s.OnHiddenForm->WidgetMade());
    EXPECT_EQ(Made<QPlainTextEdit>(), before);
    // A memo never shown reports no lines at all.
    EXPECT_EQ(memo->Lines()->Count(), 0);
    s.Panel->SetBounds(0, 0, 300, 150);
    s.Panel->SetVisible(true);
    ASSERT_TRUE(memo->WidgetMade());
    EXPECT_EQ(Made<QPlainTextEdit>(), before + 1);
    // The click gives the memo the focus, so the typing below goes to it.
    inputkit::Click(memo, 20, 20);
    inputkit::Type(memo, "ab");
    inputkit::Press(memo, inputkit::Key::Return);
    inputkit::Type(memo, "Ж");
    EXPECT_EQ(memo->Lines()->Count(), 2);
    EXPECT_EQ(memo->Lines()->Strings(1), "Ж");
    // Four changes, one per keystroke: a, b, Return and Ж.
    EXPECT_EQ(changes, 4);
    EXPECT_TRUE(memo->Modified());
}

// A mask edit places its caret when its mask is set; on a panel never shown that makes no
// QLineEdit, and once shown it takes typing through the mask from where the caret was put.
TEST(LazyEditShown, AMaskEditNeverShownMakesNoWidgetAndOnceShownTakesTyping) {
    EnsureApp();
    int before = Made<QLineEdit>();
    TNeverShown<TMaskEdit> s;
    TMaskEdit* edit = s.Control;
    edit->SetBounds(10, 10, 80, 21);
    // The mask is set with no widget. EditText then shows its blank form, "__:__", as checked
    // below.
    edit->SetEditMask("!90:00;1;_");
    edit->SetMaxLength(5);
    // Showing the form leaves the panel and the mask edit hidden, so no QLineEdit is made yet.
    s.Form->Show();
    Application->ProcessMessages();
    EXPECT_FALSE(edit->WidgetMade());
    EXPECT_EQ(Made<QLineEdit>(), before);
    EXPECT_EQ(edit->EditText(), "__:__");
    s.Panel->SetBounds(0, 0, 300, 150);
    s.Panel->SetVisible(true);
    ASSERT_TRUE(edit->WidgetMade());
    EXPECT_EQ(Made<QLineEdit>(), before + 1);
    edit->SetFocus();
    // Home puts the caret before the first digit. The four digits then fill the mask around the
    // fixed colon: "1234" becomes "12:34".
    inputkit::Press(edit, inputkit::Key::Home);
    inputkit::Type(edit, "1234");
    EXPECT_EQ(edit->EditText(), "12:34");
}

// ---- the tree view -------------------------------------------------------------------------------

struct LazyTree : TLazyTest<LazyTree, TTreeView*> {
    LazyTree()
        : TLazyTest({.Width = 180,
                     .Height = 200,
                     .Beside = true,
                     .FirstButton = TPoint(10, 250),
                     .CountChanges = true}) {}

    std::string Answers(TTreeView* t) {
        std::string s = "indent " + IntToStr(t->Indent()) + " count " + IntToStr(t->Items()->Count()) +
                        " selected " + (t->Selected() ? t->Selected()->Text() : std::string("-"));
        // GetNext walks the nodes depth first, so children follow their parent. A "+" marks an
        // expanded node.
        for (TTreeNode* n = t->Items()->GetFirstNode(); n; n = n->GetNext())
            s += " " + n->Text() + (n->Expanded() ? "+" : "");
        return s + " changes " + IntToStr(Changes[t]);
    }

    static std::string WidgetState(TTreeView* t) {
        QTreeWidget* q = ClientWidget(t)->findChild<QTreeWidget*>();
        if (!q)
            return "no widget";
        // The widget's indentation, root decoration, expandability and update flag are compared,
        // along with the count of top-level items and the current item's text.
        std::string s = "indent " + std::to_string(q->indentation()) + " decorated " +
                        std::to_string(q->rootIsDecorated()) + " expandable " +
                        std::to_string(q->itemsExpandable()) + " updates " +
                        std::to_string(q->updatesEnabled()) + " top " +
                        std::to_string(q->topLevelItemCount()) + " current " +
                        (q->currentItem() ? q->currentItem()->text(0).toStdString() : std::string("-"));
        return s + FontBaseEnabled(t, q) + VisibleText(q);
    }
};

// One before-show comparison per row of kTreeCases.
TEST_P(LazyTree, WhatIsSetBeforeTheWidgetComesOutAsOnATreeMadeAtOnce) { ExpectTheLateAsTheEarly(); }

const TLazyCase<TTreeView*> kTreeCases[] = {
    {"NothingSet", [](TTreeView*) {}},
    {"IndentSortAndNoButtons",
     [](TTreeView* t) {
         t->SetIndent(19);
         t->SetSortType(stText);
         // The indent, the sorting and the hidden buttons are set before the items are cleared on
         // an empty tree.
         t->SetShowButtons(false);
         t->Items()->Clear();
     }},
    {"NodesInAnUpdateSortedAndChosen",
     [](TTreeView* t) {
         t->SetSortType(stText);
         // Nodes are added inside an update, after sorting by text is set. The child goes under
         // "beta".
         t->Items()->BeginUpdate();
         TTreeNode* b = t->Items()->Add(nullptr, "beta");
         t->Items()->AddChild(b, "child");
         t->Items()->Add(nullptr, "alpha");
         t->Items()->EndUpdate();
         b->Expand(false);
         // "beta" is expanded without its children (Expand(false)) and selected. Both must show in
         // Answers and as the widget's current item.
         t->SetSelected(b);
     }},
    {"UpdateLeftOpen",
     [](TTreeView* t) {
         t->SetShowRoot(false);
         // BeginUpdate with no matching EndUpdate. The widget printer's updates flag shows how
         // each tree carries the open update into its widget.
         t->Items()->BeginUpdate();
     }},
    {"FontColourAndDisabled",
     [](TTreeView* t) {
         t->Font()->SetName("Courier New");
         t->Font()->SetHeight(-17);
         t->SetColor(clYellow);
         // Font, colour and enabled state set on an empty tree.
         t->SetEnabled(false);
     }},
};

// One instance per row of kTreeCases.
INSTANTIATE_TEST_SUITE_P(Sets, LazyTree, ::testing::ValuesIn(kTreeCases), CaseName());

// An empty tree on a hidden panel and on a form never shown makes no QTreeWidget; shown and
// filled, it takes the user's click on a node.
TEST(LazyTreeShown, AnEmptyTreeNeverShownMakesNoWidgetAndOnceShownTakesAClick) {
    EnsureApp();
    int before = Made<QTreeWidget>();
    TNeverShown<TTreeView> s;
    s.OnHiddenForm->SetIndent(19);
    TTreeView* tree = s.Control;
    tree->SetBounds(10, 10, 200, 120);
    // The same indent as the tree on the hidden form. Here it is kept with no widget and read back
    // below.
    tree->SetIndent(19);
    int changes = 0;
    tree->OnChange = [&](TObject*, TTreeNode*) { ++changes; };
    s.Form->Show();
    Application->ProcessMessages();
    EXPECT_FALSE(tree->WidgetMade());
    EXPECT_FALSE(s.OnHiddenForm->WidgetMade());
    EXPECT_EQ(Made<QTreeWidget>(), before);
    EXPECT_EQ(tree->Indent(), 19);
    s.Panel->SetBounds(0, 0, 300, 150);
    s.Panel->SetVisible(true);
    ASSERT_TRUE(tree->WidgetMade());
    EXPECT_EQ(Made<QTreeWidget>(), before + 1);
    // The nodes are added only after the widget exists, on a tree that is already shown.
    tree->Items()->Add(nullptr, "first");
    TTreeNode* second = tree->Items()->Add(nullptr, "second");
    // Lets the new nodes be laid out before their place on screen is read.
    Application->ProcessMessages();
    // With true, DisplayRect gives the rectangle of the node's text, so the click below lands on
    // the text.
    TRect r = second->DisplayRect(true);
    // Clicks 3 pixels into the text at half its height.
    inputkit::Click(tree, r.Left + 3, (r.Top + r.Bottom) / 2);
    EXPECT_EQ(tree->Selected(), second);
    // Choosing "second" by the click reports one change. Adding the nodes reported none.
    EXPECT_EQ(changes, 1);
}

} // namespace
