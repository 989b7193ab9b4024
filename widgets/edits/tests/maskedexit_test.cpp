// Every kind of masked edit that refuses its exit, under the user's hands: a click on a button while
// a required place is blank is refused with one message and keeps the focus in the edit; once the
// text is mended, or put back with Escape, one click on the button does its work.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>

#include "Gwbutton.h"
#include "Gwedit.h"
#include "forms.h"
#include "grids.h"
#include "inputkit.h"
#include "mask.h"
#include "stdctrls.h"
#include "keyansweredboxes.h"

namespace {

using namespace inputkit;

const char* const kInvalidInput = "Invalid input value.  Use escape key to abandon changes.";

// A string grid whose cells take a time through their editor's mask.
class TMaskedGrid : public TStringGrid {
public:
    using TStringGrid::TStringGrid;

protected:
    std::string GetEditMask(int, int) override { return "!90:00;1;_"; }
};

enum class TEditKind { MaskEdit, GwMaskEdit, GwEditWithMask, GridCellEditor };
enum class TButtonKind { GwButton, Button };
enum class TMend { TypedOver, Escape };

// The edit as it was entered, what the user types over it, and what it shows then.
struct TEditRow {
    TEditKind Kind;
    const char* Name;
    const char* Mask;
    const char* Entered; // the text before the edit is entered
    const char* Partial; // typed over it, leaving a required place blank
    const char* PartialShown;
    const char* Valid; // typed over it afterwards
    const char* ValidText;
};

const TEditRow kEdits[] = {
    {TEditKind::MaskEdit, "MaskEdit", "!90:00;1;_", "08:00", "7:05", "7_:05", "0705", "07:05"},
    {TEditKind::GwMaskEdit, "GwMaskEdit", "!90:00;1;_", "08:00", "7:05", "7_:05", "0705", "07:05"},
    {TEditKind::GwEditWithMask, "GwEditWithMask", "00.00.0000;1;_", "01.02.2007", "13.03", "13.03.____",
     "13032026", "13.03.2026"},
    {TEditKind::GridCellEditor, "GridCellEditor", "!90:00;1;_", "08:00", "7:05", "7_:05", "0705", "07:05"},
};

struct TCase {
    const TEditRow* Edit;
    TButtonKind Button;
    TMend Mend;
};

void PrintTo(const TCase& c, std::ostream* os) {
    *os << c.Edit->Name << (c.Button == TButtonKind::GwButton ? "_GwButton" : "_Button")
        << (c.Mend == TMend::TypedOver ? "_TypedOver" : "_Escape");
}

std::vector<TCase> AllCases() {
    std::vector<TCase> out;
    for (const TEditRow& e : kEdits)
        for (TButtonKind b : {TButtonKind::GwButton, TButtonKind::Button})
            for (TMend m : {TMend::TypedOver, TMend::Escape})
                out.push_back({&e, b, m});
    return out;
}

class MaskedExit : public testing::TestWithParam<TCase> {
protected:
    void SetUp() override {
        Application->Initialize();
        const TEditRow& row = *GetParam().Edit;
        form = std::make_unique<TForm>(nullptr);
        form->SetBounds(100, 100, 400, 200);
        if (row.Kind == TEditKind::GridCellEditor) {
            grid = new TMaskedGrid(form.get());
            grid->SetParent(form.get());
            grid->SetBounds(10, 10, 200, 100);
            grid->SetFixedCols(0);
            grid->SetFixedRows(0);
            grid->SetColCount(1);
            grid->SetRowCount(2);
            grid->SetOptions(grid->Options() + TGridOptions{goEditing});
            grid->SetCells(0, 0, row.Entered);
        } else {
            TCustomMaskEdit* e = nullptr;
            switch (row.Kind) {
            case TEditKind::MaskEdit: e = new TMaskEdit(form.get()); break;
            case TEditKind::GwMaskEdit: e = new TGwMaskEdit(form.get()); break;
            default: e = new TGwEdit(form.get()); break;
            }
            e->SetParent(form.get());
            e->SetBounds(10, 10, 120, 21);
            e->SetEditMask(row.Mask);
            e->SetText(row.Entered);
            edit = e;
        }
        if (GetParam().Button == TButtonKind::GwButton) {
            auto* b = new TGwButton(form.get());
            b->OnClick = [this](TObject*) { ++clicks; };
            button = b;
        } else {
            auto* b = new ::TButton(form.get());
            b->SetCaption("OK");
            b->OnClick = [this](TObject*) { ++clicks; };
            button = b;
        }
        button->SetParent(form.get());
        button->SetBounds(250, 130, 100, 25);
        form->Show();
        ProcessEvents();
    }

    void ClickButton() { boxes.Click(button, button->Width() / 2, button->Height() / 2); }
    // The edit the user types into: the grid's opens on its cell.
    TCustomMaskEdit* Editor() const { return grid ? grid->InplaceEditor() : edit; }
    // Enters the edit with a click (the grid's cell, then F2) and types the keys over its text.
    void EnterAndType(const std::string& keys) {
        if (grid) {
            TRect r = grid->CellRect(0, 0);
            boxes.Click(grid, (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
            PressToFocus(Key::F(2));
        } else {
            boxes.Click(edit, 5, 5);
        }
        TypeOver(keys);
    }
    static void TypeOver(const std::string& keys) {
        PressToFocus('A', Ctrl);
        TypeToFocus(keys);
    }

    testsupport::KeyAnsweredBoxes boxes;
    std::unique_ptr<TForm> form;
    TCustomMaskEdit* edit = nullptr;
    TMaskedGrid* grid = nullptr;
    TWinControl* button = nullptr;
    int clicks = 0;
};

TEST_P(MaskedExit, RefusedThenMendedOneClickDoesItsWork) {
    const TEditRow& row = *GetParam().Edit;
    EnterAndType(row.Partial);
    ASSERT_NE(Editor(), nullptr);
    ASSERT_EQ(Editor()->EditText(), row.PartialShown);
    ClickButton();
    ASSERT_EQ(boxes.Shown, std::vector<std::string>{kInvalidInput});
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(Editor()->Focused()) << "the refused edit keeps the focus";

    std::string text = row.ValidText;
    if (GetParam().Mend == TMend::TypedOver) {
        TypeOver(row.Valid);
    } else {
        PressToFocus(Key::Escape);
        text = row.Entered;
    }
    if (grid && GetParam().Mend == TMend::Escape)
        EXPECT_FALSE(grid->EditorMode()) << "Escape ends the cell's edit";
    else
        EXPECT_EQ(Editor()->Text(), text);
    ClickButton();
    EXPECT_EQ(clicks, 1) << "one click after the box";
    EXPECT_EQ(boxes.Shown, std::vector<std::string>{kInvalidInput});
    if (grid)
        EXPECT_EQ(grid->Cells(0, 0), text);
    else
        EXPECT_EQ(edit->Text(), text);
}

INSTANTIATE_TEST_SUITE_P(Edits, MaskedExit, testing::ValuesIn(AllCases()), [](const auto& info) {
    std::ostringstream os;
    PrintTo(info.param, &os);
    return os.str();
});

} // namespace
