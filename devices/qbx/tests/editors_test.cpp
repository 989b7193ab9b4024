// The in-place editors the device objects build: hidden in the host, smaller font, the items and
// selection they offer, and what their change events store.
#include <map>

#include "Qbx510object.h"
#include "Qbx530object.h"
#include "Qbx540object.h"
#include "Qbx570object.h"
#include "editorhost.h"
#include "extctrls.h"
#include "fixture.h"
#include "forms.h"
#include "stdctrls.h"

using namespace qbx;
using namespace qbxtest;

namespace {

// Fixture for the editor tests: each test gets a fresh form to parent the editors it builds, and
// it is released again before the base fixture tears down.
class EditorTest : public QbxTest {
protected:
    void SetUp() override {
        QbxTest::SetUp();
        // The application is initialized before the host form is created.
        Application->Initialize();
        host = std::make_unique<TForm>(nullptr);
    }
    void TearDown() override {
        // The host form is released first, in the reverse order of SetUp.
        host.reset();
        QbxTest::TearDown();
    }
    // Picks an item the way the user does: the list's selection, then its change event.
    static void Choose(TWinControl* editor, int item) {
        auto* combo = dynamic_cast<TComboBox*>(editor);
        // An ASSERT failing inside this void helper returns only from Choose, so the calling test
        // carries on after it.
        ASSERT_NE(combo, nullptr);
        combo->SetItemIndex(item);
        combo->OnChange(combo);
    }
    std::unique_ptr<TForm> host;
};

TEST_F(EditorTest, ConcentratorSpeedListAndBitPanel) {
    auto* obj = Add<TQbx510Item>(3);
    int done = 0;
    // Counts every call of the after-change event, so each stored choice can be checked to fire it
    // exactly once.
    TNotifyEvent after = [&done](TObject*) { ++done; };
    // On code 3, row 5 is the speed list; its first selection reads "4800", as in the table of the
    // next test.
    auto* combo = dynamic_cast<TComboBox*>(obj->CreatePropertyEditor(5, host.get(), nullptr, after));
    ASSERT_NE(combo, nullptr);
    EXPECT_FALSE(combo->Visible());
    EXPECT_FALSE(combo->ParentFont());
    // With ParentFont off the editor keeps its own font, three points below the host's size.
    EXPECT_EQ(combo->Font()->Size(), host->Font()->Size() - 3);
    EXPECT_EQ(combo->Parent(), host.get());
    ASSERT_EQ(combo->Items()->Count(), 9); // 115200 does not fit the 16-bit speed
    // Index 8 is the last of the nine items, so the list ends at "57600".
    EXPECT_EQ(combo->Items()->Strings(8), "57600");
    EXPECT_EQ(combo->Items()->Strings(combo->ItemIndex()), "4800");
    // Item 5 of this list reads back from the object as "9600", and the event has then fired
    // exactly once.
    Choose(combo, 5);
    std::string text;
    obj->GetPropertyText(5, text);
    EXPECT_EQ(text, "9600");
    EXPECT_EQ(done, 1);

    // Row 7 is a panel of 16 check boxes; checking box 15 gives 0x8000 = 1 << 15, so box i stands
    // for bit i of the first 16-bit word.
    TWinControl* panel = obj->CreatePropertyEditor(7, host.get(), nullptr, after);
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(panel->ControlCount(), 16);
    auto* box15 = dynamic_cast<TCheckBox*>(panel->Controls(15));
    ASSERT_NE(box15, nullptr);
    // Side by side where the panel holds them all; a narrower panel wraps them onto more lines.
    panel->SetWidth(300);
    EXPECT_EQ(box15->Left(), 240);
    EXPECT_EQ(box15->Top(), 1);
    panel->SetWidth(8 * 16 + panel->Width() - panel->ClientWidth());
    EXPECT_EQ(box15->Left(), 7 * 16);
    EXPECT_EQ(box15->Top(), 16 + 1);
    // The panel's client height grows to hold the second line of boxes.
    EXPECT_GE(panel->ClientHeight(), box15->Top() + box15->Height());
    box15->SetChecked(true);
    EXPECT_EQ(GetU16(obj->Param(kQbx510TsInversion), 0), 0x8000);

    // Row 2 is a text box holding the three-part address "1,2,3"; no after-change event is given
    // here.
    auto* edit = dynamic_cast<TEdit*>(obj->CreatePropertyEditor(2, host.get(), nullptr, nullptr));
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->Text(), "1,2,3");
    // This first editor is deleted before a second one for the same row is built in its own typing
    // host.
    delete edit;
    testsupport::EditorHost typing;
    // TypeAndEnd types into the editor and ends the edit; the row then reads back the typed
    // address.
    ASSERT_TRUE(typing.TypeAndEnd(obj->CreatePropertyEditor(2, typing.Host(), nullptr, nullptr), "9,8,7"));
    obj->GetPropertyText(2, text);
    EXPECT_EQ(text, "9,8,7");
    // Row 0 has no editor, matching the "-" entry for code 3 row 0 in the next test.
    EXPECT_EQ(obj->CreatePropertyEditor(0, host.get(), nullptr, nullptr), nullptr);
}

// The editor every property row of every device gets on a new object, and what it shows first:
// "-" no editor, "edit", "list" (drop-down), "button", "panel" (check boxes).
TEST_F(EditorTest, PropertyRowEditorsOfEveryDevice) {
    // Each case gives a device code, a property row, the expected editor kind and the text it
    // first shows.
    const struct {
        int code;
        int row;
        const char* kind;
        const char* text;
    } cases[] = {
        {3, 0, "-", ""},
        {3, 1, "list", "Да"},
        {3, 2, "edit", "1,2,3"},
        {3, 3, "edit", "0,0,0"},
        {3, 4, "edit", "13"},
        {3, 5, "list", "4800"},
        {3, 6, "list", "4800"},
        {3, 7, "panel", ""},
        {3, 8, "panel", ""},
        {3, 9, "list", "Потенциальный"},
        {3, 12, "list", "Потенциальный"},
        {3, 17, "-", ""},
        {4, 0, "-", ""},
        {4, 1, "button", "редактировать"},
        {4, 2, "list", "Нет"},
        {4, 3, "-", ""},
        {7, 0, "-", ""},
        {7, 1, "list", "нет опроса"},
        {7, 2, "list", "Да"},
        {7, 3, "edit", "0"},
        {7, 4, "-", ""},
        {8, 2, "list", "Да"},
        {8, 3, "edit", "0"},
        {8, 4, "-", ""},
        {5, 1, "list", "нет опроса"},
        {5, 2, "list", "Нет"},
        {5, 3, "edit", "4.4.4"},
        {5, 4, "edit", "0"},
        {5, 5, "edit", "0"},
        {5, 6, "-", ""},
        {9, 1, "list", "нет опроса"},
        {9, 2, "edit", "0.0.0"},
        {9, 3, "edit", "0"},
        {9, 4, "-", ""},
        {43, 1, "list", "нет опроса"},
        {43, 2, "edit", "4.0.0"},
        {43, 3, "edit", "1"},
        {43, 4, "edit", "0:0"},
        {43, 5, "button", "настроить"},
        {43, 6, "-", ""},
        {44, 2, "edit", "4.0.0"},
        {44, 3, "edit", "1"},
        {44, 4, "edit", "0:0"},
        {44, 5, "-", ""},
    };
    // One object per device code, created when the code first appears, so all the rows of a code
    // are checked on the same object.
    std::map<int, TObjectItem*> objects;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.code) + " row " + std::to_string(c.row));
        if (!objects.count(c.code))
            objects[c.code] = cm->AddObject(c.code);
        TObjectItem* obj = objects[c.code];
        ASSERT_NE(obj, nullptr);
        TWinControl* editor = obj->CreatePropertyEditor(c.row, host.get(), nullptr, nullptr);
        // A null editor, or a control of none of the four types, keeps kind "-" and an empty text.
        // Panels show no text either.
        std::string kind = "-", text;
        if (auto* edit = dynamic_cast<TEdit*>(editor)) {
            kind = "edit";
            text = edit->Text();
        } else if (auto* combo = dynamic_cast<TComboBox*>(editor)) {
            kind = "list";
            text = combo->Text();
        } else if (auto* button = dynamic_cast<TButton*>(editor)) {
            kind = "button";
            text = button->Caption();
        } else if (dynamic_cast<TPanel*>(editor)) {
            kind = "panel";
        }
        EXPECT_EQ(kind, c.kind);
        EXPECT_EQ(text, c.text);
        // Visibility and parent are checked only when the row has an editor; deleting a null
        // pointer does nothing.
        if (editor) {
            EXPECT_FALSE(editor->Visible());
            EXPECT_EQ(editor->Parent(), host.get());
        }
        delete editor;
    }
}

// The set-point editors of the concentrator's inputs and of the QBX-540's analog values: kind, items,
// first selection or text, and what a choice stores.
TEST_F(EditorTest, SetpointEditors) {
    auto* q510 = Add<TQbx510Item>(3);
    auto* q540 = Add<TQbx540Item>(5);
    Unhook();
    // Row 5 of the QBX-540 is its analog count; setting it to 1 gives the object an Analog(0) to
    // edit.
    q540->ApplyPropertyValue(5, "1");
    TParamItem* input = q510->Param(1);
    TParamItem* analog = q540->Analog(0);
    const struct {
        TObjectItem* obj;
        TParamItem* p;
        int row;
        int items; // -1: an edit box, 0: no editor
        const char* shown;
    } cases[] = {
        {q510, input, 0, 2, "ТС"},         {q510, input, 1, 6, "Нет"}, {q510, input, 2, 0, ""},
        {q510, q510->Param(21), 0, 0, ""}, {q540, analog, 0, -1, "1"}, {q540, analog, 3, -1, "0"},
        {q540, analog, 4, 2, "0..5мА"},    {q540, analog, 5, 4, ""},   {q540, analog, 6, 0, ""},
    };
    // Zero items expects no editor, a negative count expects a text box and its text, and a
    // positive count expects a list with that many items and its shown text.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.obj->Tag + " row " + std::to_string(c.row));
        TWinControl* editor = c.obj->CreateSetpointEditor(c.p, c.row, host.get(), nullptr, nullptr);
        if (c.items == 0) {
            EXPECT_EQ(editor, nullptr);
        } else if (c.items < 0) {
            auto* edit = dynamic_cast<TEdit*>(editor);
            ASSERT_NE(edit, nullptr);
            EXPECT_EQ(edit->Text(), c.shown);
        } else {
            auto* combo = dynamic_cast<TComboBox*>(editor);
            ASSERT_NE(combo, nullptr);
            EXPECT_EQ(combo->Items()->Count(), c.items);
            EXPECT_EQ(combo->Text(), c.shown);
        }
        delete editor;
    }

    int done = 0;
    TNotifyEvent after = [&done](TObject*) { ++done; };
    // Choosing item 2 of input row 1 reads back as "Канал 2".
    Choose(q510->CreateSetpointEditor(input, 1, host.get(), nullptr, after), 2);
    std::string text;
    q510->GetSetpointText(1, input, text);
    EXPECT_EQ(text, "Канал 2");
    // Choosing item 3 of the analog's row 5 stores type 18, both in the channel and in byte 12 of
    // setting 5. It is the second choice, so the event count reaches 2.
    Choose(q540->CreateSetpointEditor(analog, 5, host.get(), nullptr, after), 3);
    EXPECT_EQ(analog->ParamType, 18); // "Давление"
    EXPECT_EQ(q540->Settings(5)->Value[12], 18);
    EXPECT_EQ(done, 2);
}

TEST_F(EditorTest, CellControlList) {
    auto* obj = Add<TQbx530Item>(7);
    Unhook();
    // Parameter 0 is bound before its editor is requested; the list then offers four items with
    // the first one selected.
    obj->BindParam(3, 9, obj->Param(0));
    TWinControl* editor = obj->CreateSetpointEditor(obj->Param(0), 0, host.get(), nullptr, nullptr);
    auto* combo = dynamic_cast<TComboBox*>(editor);
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->Items()->Count(), 4);
    EXPECT_EQ(combo->ItemIndex(), 0);
    Choose(editor, 3);
    std::string text;
    obj->GetSetpointText(0, obj->Param(0), text);
    EXPECT_EQ(text, "ВКЛ. ТУ1, ОТКЛ. ТУ2");
    // Row 1 of this parameter has no set-point editor.
    EXPECT_EQ(obj->CreateSetpointEditor(obj->Param(0), 1, host.get(), nullptr, nullptr), nullptr);
}

TEST_F(EditorTest, IndicatorButtonOpensTheIndicatorEditor) {
    // Code 43 is the QBX-570 variant whose row 5 is the "настроить" button, as in the table above.
    auto* obj = Add<TQbx570mp3Item>(43);
    auto* button = dynamic_cast<TButton*>(obj->CreatePropertyEditor(5, host.get(), nullptr, nullptr));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->Caption(), "настроить");
    // Building the button opens nothing; only the click records one call to the indicator editor
    // with the channel list.
    EXPECT_TRUE(opened.empty());
    button->Click();
    EXPECT_EQ(opened, (std::vector<EditorCall>{{dev::DeviceEditor::Indicator, &cm->Channels, 2512}}));
}

} // namespace
