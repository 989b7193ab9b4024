// The main window under the user's mouse, for the window's tests that drive it: pages shown by clicks
// on their tabs, cells and list lines clicked, the in-place editor a click opened, and message boxes
// as modal windows that the user closes.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Umain.h"
#include "dialogs.h"
#include "inputkit.h"
#include "stdctrls.h"
#include "timers.h"

enum class TBoxClose { Enter, Ok };

// Message boxes as the user meets them: a stand-in modal window with one default button "ОК", which the
// user closes with Enter or a click on the button once it shows. It stands in for the program's real box
// because the input kit's click cannot reach that box's button; testsupport/keyansweredboxes.h answers
// the real box, by key.
struct TStandInBoxes : TDialogService {
    TBoxClose Close = TBoxClose::Ok;
    std::vector<std::string> Shown;
    int MessageBox(const std::string& Text, const std::string&, UINT) override {
        Shown.push_back(Text);
        TForm box(nullptr);
        box.SetBounds(200, 200, 240, 100);
        auto* ok = new ::TButton(&box);
        ok->SetParent(&box);
        ok->SetBounds(80, 40, 80, 24);
        ok->SetCaption("ОК");
        ok->SetDefault(true);
        ok->ModalResult = mrOk;
        box.SetActiveControl(ok);
        TTimer user(&box);
        user.SetInterval(1);
        // The user acts once the box shows with the focus.
        user.OnTimer = [&](TObject*) {
            if (!inputkit::ModalWindowHasFocus())
                return;
            user.SetEnabled(false);
            if (Close == TBoxClose::Enter)
                inputkit::PressToFocus(inputkit::Key::Return);
            else
                inputkit::Click(ok, ok->Width() / 2, ok->Height() / 2);
        };
        box.ShowModal();
        return IDOK;
    }
    int MessageDlg(const std::string& Msg, TMsgDlgType, TMsgDlgButtons) override {
        Shown.push_back(Msg);
        return DlgAnswer;
    }
    int DlgAnswer = mrOk;
    bool FileDialog(TFileDialogRequest&, std::vector<std::string>&) override { return false; }
};

// Shows the pages that hold c, the outermost first, by clicks on their tabs.
inline void ShowPageOf(TControl* c) {
    std::vector<TGwTabSheet*> sheets;
    for (TWinControl* p = c->Parent(); p; p = p->Parent())
        if (auto* s = dynamic_cast<TGwTabSheet*>(p))
            sheets.insert(sheets.begin(), s);
    for (TGwTabSheet* s : sheets) {
        TGwPageControl* pages = s->PageControl();
        TRect r = pages->TabRect(s->TabIndex());
        inputkit::Click(pages, (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
        ASSERT_EQ(pages->ActivePage(), s);
    }
}

// A click on a cell, the grid first scrolled to it as its scroll bar does when the row is out of view.
inline void ClickCell(TGwStringGrid* g, int col, int row) {
    if (row >= g->FixedRows() && (row < g->TopRow() || row >= g->TopRow() + g->VisibleRowCount()))
        g->SetTopRow(row);
    TRect r = g->CellRect(col, row);
    inputkit::Click(g, (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
}

// The editor shown over the value cell of `row` (and beyond it in height, where it needs more), when
// it has the focus (a part of it, for a box per bit).
inline TWinControl* FocusedEditorAt(TGwStringGrid* g, int row) {
    const TRect cell = g->CellRect(1, row);
    for (int i = 0; i < g->ControlCount(); ++i) {
        auto* host = dynamic_cast<TPanel*>(g->Controls(i));
        if (!host || !host->Visible() || host->Left() != cell.Left || host->Width() != cell.Width() ||
            host->Top() > cell.Top || host->Top() + host->Height() < cell.Bottom || host->ControlCount() != 1)
            continue;
        auto* editor = dynamic_cast<TWinControl*>(host->Controls(0));
        if (editor && editor->Visible() &&
            (editor->Focused() || editor->ContainsControl(Screen->ActiveControl())))
            return editor;
    }
    return nullptr;
}

inline void ClickLine(TGwListBox* list, int line) {
    TRect r = list->ItemRect(line);
    inputkit::Click(list, (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
}

// A click on the tree's node that holds `data`, its parent expanded first; false for none.
inline bool ClickNodeOf(TGwCheckTree* tree, const void* data) {
    for (TTreeNode* n = tree->Items()->GetFirstNode(); n; n = n->GetNext())
        if (n->Data == data) {
            if (n->Parent())
                n->Parent()->Expand(false);
            // Out of view, scrolled in as its scroll bar does.
            n->MakeVisible();
            TRect r = n->DisplayRect(true);
            inputkit::Click(tree, (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
            return true;
        }
    return false;
}
