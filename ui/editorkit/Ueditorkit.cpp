// The in-place editors over the GUI core. Program layer.
#include "Ueditorkit.h"

#include "Editorkit.h"

#include <algorithm>
#include <utility>

#include "extctrls.h"
#include "messages.h"
#include "msgbox.h"
#include "stdctrls.h"

namespace {

constexpr int kSmaller = 3; // points (and pixels of item height) below the host's
constexpr int kBoxSize = 16;

// Hidden inside the host, with a font of its own three points smaller than the host's.
void Place(TControl* c, TWinControl* host) {
    c->SetVisible(false);
    c->SetParentFont(false);
    c->Font()->SetSize(host->Font()->Size() - kSmaller);
    c->SetParent(host);
}

// A typed editor (an edit box, a combobox one may type into) stores nothing while the user types: a
// half-typed text is no value (a prefix of a byte list would overwrite bytes the whole text leaves).
// When the edit ends (Enter, the focus leaving) the TEditorDef's Apply stores the text once; a change
// the model refuses puts back the text last stored (at first the one the editor opened with) and is
// shown once; Escape drops what was typed. An editor freed before the user ends its edit, or whose
// object the model frees first, stores nothing.
template <class TEditor> class TTypedEditor : public TEditor {
public:
    explicit TTypedEditor(TWinControl* host) : TEditor(host) {}
    // Freed before its end (the focus then leaves it): stores nothing.
    ~TTypedEditor() override {
        HoldOpenEdit(this, nullptr);
        fPending = false;
    }
    TTypedEditor(const TTypedEditor&) = delete;
    TTypedEditor& operator=(const TTypedEditor&) = delete;

    // Takes the editor's opening text and handlers; `exitEvent` runs after the edit ends.
    void Bind(TEditorDef& editorDef, TNotifyEvent exitEvent) {
        fOpened = editorDef.Text;
        fApply = std::move(editorDef.Apply);
        fRevert = std::move(editorDef.Revert);
        this->OnChange = [this](TObject*) { Changed(); };
        this->OnKeyDown = [this](TObject*, WORD& key, TShiftState) {
            if (key == VK_RETURN)
                End();
            else if (key == VK_ESCAPE)
                Abandon();
        };
        this->OnExit = [this, exitEvent = std::move(exitEvent)](TObject* sender) {
            End();
            if (exitEvent)
                exitEvent(sender);
        };
    }

private:
    // Runs store (the editor's Apply or Revert) with refusals held; returns the first.
    std::string Run(const TNotifyEvent& store) {
        std::string refusal;
        TRefusalCatcher previous = SetRefusalCatcher([&refusal](const std::string& text) {
            if (refusal.empty())
                refusal = text;
        });
        struct Restore {
            TRefusalCatcher& previous;
            ~Restore() { SetRefusalCatcher(std::move(previous)); }
        } restore{previous};
        if (store)
            store(this);
        return refusal;
    }

    void Changed() {
        // A combobox tells of the put-back text only later, when it matches an item: that text is
        // what the model already holds again, exactly (a Revert may hold more than the text says).
        if (std::exchange(fPutBack, false) && this->Text() == fOpened)
            return;
        fPending = true;
        HoldOpenEdit(this, [this] { fPending = false; });
    }

    // The text typed is applied once and becomes what a later edit of this editor starts from; a
    // refused one puts that text back (with the change event off), through Revert or by applying
    // it, and is shown. The text put back is the model's own: a refusal of it again is not shown.
    void End() {
        HoldOpenEdit(this, nullptr);
        if (!std::exchange(fPending, false))
            return;
        const std::string refusal = Run(fApply);
        if (refusal.empty()) {
            // Applying the stored text again gives back what this store made; the opening Revert
            // would undo it too.
            fOpened = this->Text();
            fRevert = nullptr;
            return;
        }
        PutBack();
        Run(fRevert ? fRevert : fApply);
        ShowMessageBoxText(refusal.c_str(), "Ошибка", MB_OK | MB_ICONERROR);
    }

    // Escape: what was typed since the last store is dropped unstored.
    void Abandon() {
        HoldOpenEdit(this, nullptr);
        if (std::exchange(fPending, false))
            PutBack();
    }

    void PutBack() {
        TNotifyEvent change = std::exchange(this->OnChange, nullptr);
        this->SetText(fOpened);
        this->OnChange = std::move(change);
        fPutBack = true;
    }

    std::string fOpened;
    TNotifyEvent fApply;
    TNotifyEvent fRevert;
    bool fPending = false; // typed since the edit opened or last ended
    bool fPutBack = false; // the stored text was put back, and nothing typed since
};

TWinControl* MakeCombo(TWinControl* host, TEditorDef& editorDef, TNotifyEvent& exitEvent) {
    const bool typed = editorDef.Kind == TEditorKind::Combo;
    TComboBox* combo = typed ? new TTypedEditor<TComboBox>(host) : new TComboBox(host);
    Place(combo, host);
    combo->SetItemHeight(combo->ItemHeight() - kSmaller);
    if (editorDef.Kind == TEditorKind::Choice)
        combo->SetStyle(csDropDownList);
    int chosen = -1;
    for (size_t i = 0; i < editorDef.Items.size(); ++i) {
        combo->Items()->Add(editorDef.Items[i]);
        if (chosen < 0 && editorDef.Items[i] == editorDef.Text)
            chosen = static_cast<int>(i);
    }
    if (editorDef.Kind == TEditorKind::Choice) {
        // A choice is complete at once: a refusal shows as it comes.
        combo->SetItemIndex(editorDef.Index >= 0 ? editorDef.Index : chosen);
        combo->OnChange = std::move(editorDef.Apply);
        combo->OnExit = std::move(exitEvent);
    } else {
        combo->SetText(editorDef.Text);
        static_cast<TTypedEditor<TComboBox>*>(combo)->Bind(editorDef, std::move(exitEvent));
    }
    return combo;
}

// The boxes side by side, as many to a line as the panel's width holds, the lines below each other:
// a panel narrower than its boxes grows in height until every box is whole.
void LayOutBoxes(TPanel* panel) {
    const int count = panel->ControlCount();
    const int perLine = std::max(1, panel->ClientWidth() / kBoxSize);
    for (int k = 0; k < count; ++k)
        panel->Controls(k)->SetBounds(k % perLine * kBoxSize, k / perLine * kBoxSize + 1, kBoxSize, kBoxSize);
    const int needed = (count + perLine - 1) / perLine * kBoxSize + 2;
    if (panel->Height() < needed)
        panel->SetHeight(needed);
}

TWinControl* MakePanel(TWinControl* host, TEditorDef& editorDef) {
    auto* panel = new TPanel(host);
    Place(panel, host);
    for (int k = 0; k < editorDef.Count; ++k) {
        auto* box = new TCheckBox(panel);
        box->SetCaption("");
        box->Tag = k;
        box->SetChecked((editorDef.Bits >> k & 1) != 0);
        box->SetParent(panel);
        box->OnClick = editorDef.Apply;
    }
    LayOutBoxes(panel);
    panel->OnResize = [panel](TObject*) { LayOutBoxes(panel); };
    return panel;
}

TWinControl* Build(TWinControl* host, TEditorDef editorDef, TNotifyEvent exitEvent) {
    TWinControl* editor = nullptr;
    switch (editorDef.Kind) {
    case TEditorKind::Edit: {
        auto* edit = new TTypedEditor<TEdit>(host);
        Place(edit, host);
        edit->SetText(editorDef.Text);
        edit->Bind(editorDef, std::move(exitEvent));
        return edit;
    }
    case TEditorKind::Choice:
    case TEditorKind::Combo: return MakeCombo(host, editorDef, exitEvent);
    case TEditorKind::Button: {
        auto* button = new TButton(host);
        Place(button, host);
        button->SetCaption(editorDef.Text);
        button->OnClick = std::move(editorDef.Apply);
        editor = button;
        break;
    }
    case TEditorKind::BitPanel: editor = MakePanel(host, editorDef); break;
    }
    editor->OnExit = std::move(exitEvent);
    return editor;
}

std::string Text(TObject* sender) {
    if (auto* combo = dynamic_cast<TComboBox*>(sender))
        return combo->Text();
    if (auto* edit = dynamic_cast<TEdit*>(sender))
        return edit->Text();
    return "";
}

int Item(TObject* sender) {
    auto* combo = dynamic_cast<TComboBox*>(sender);
    return combo ? combo->ItemIndex() : -1;
}

bool Check(TObject* sender, int& bit, bool& on) {
    auto* box = dynamic_cast<TCheckBox*>(sender);
    if (!box)
        return false;
    bit = box->Tag;
    on = box->Checked();
    return true;
}

} // namespace

void InstallEditorKit() {
    SetEditorKit({Build, Text, Item, Check, [](TWinControl* host) { return host->OnExit; }});
}
