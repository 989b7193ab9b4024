// The one kit of in-place editors: every editor of an object row, a set point, a poll command or a
// channel cell is described as data (a kind, its text and items, and the closure that applies a
// change) and built by the kit the program installs at start-up (ui/editorkit/Ueditorkit.h), hidden inside
// the host, not taking the host's font, three points smaller (a list's items three pixels lower). The host
// shows, places and removes it. This layer names no control: until a kit is installed no editor is built.
// Configuration model layer.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "classes.h"

class TWinControl;

enum class TEditorKind {
    Edit,     // edit box holding Text
    Choice,   // drop-down list of Items: item Index selected when Index ≥ 0, else the item equal to Text
              // (none when absent)
    Combo,    // list of Items whose text may also be typed, holding Text
    Button,   // button captioned Text; Apply runs on a click
    BitPanel, // Count 16×16 check boxes side by side, box k ticked when bit k of Bits is set; each
              // box's tag is its bit and Apply receives the box
};

struct TEditorDef {
    TEditorKind Kind = TEditorKind::Edit;
    std::string Text;
    std::vector<std::string> Items;
    int Count = 0;
    unsigned Bits = 0;
    // Stores the edit, then tells the host: for a typed edit (Edit, Combo) once, when the edit ends;
    // for the others at each change (click).
    TNotifyEvent Apply;
    int Index = -1; // Choice: the item selected by position
    // A typed edit (Edit, Combo) that ends on a refused change puts back what it opened on: through
    // Revert when set (a change with side effects the opening text does not undo), else by applying
    // its opening text again. After a store the editor starts from the stored text: a later refusal
    // applies that text again.
    TNotifyEvent Revert = {};
};

// What builds the editors and reads them back; the program installs the one over the GUI core.
struct TEditorKit {
    std::function<TWinControl*(TWinControl* host, TEditorDef editorDef, TNotifyEvent exitEvent)> Build;
    std::function<std::string(TObject* sender)> Text;
    std::function<int(TObject* sender)> Item;
    std::function<bool(TObject* sender, int& bit, bool& on)> Check;
    std::function<TNotifyEvent(TWinControl* host)> HostExit; // the host's own exit event
};

// Installs `kit` (an empty one: none) and returns the one it replaces.
TEditorKit SetEditorKit(TEditorKit kit);

// Null while no kit is installed.
TWinControl* BuildEditor(TWinControl* host, TEditorDef editorDef, TNotifyEvent exitEvent);

// Shorthands of BuildEditor, one per kind.
TWinControl* MakeEdit(TWinControl* host, const std::string& text, TNotifyEvent exitEvent, TNotifyEvent apply);
// The item equal to `selected` chosen (none when absent).
TWinControl* MakeChoice(TWinControl* host, std::vector<std::string> items, const std::string& selected,
                        TNotifyEvent exitEvent, TNotifyEvent apply);
// Item `selected` chosen by position (none when negative).
TWinControl* MakeChoice(TWinControl* host, std::vector<std::string> items, int selected,
                        TNotifyEvent exitEvent, TNotifyEvent apply);
TWinControl* MakeCombo(TWinControl* host, std::vector<std::string> items, const std::string& text,
                       TNotifyEvent exitEvent, TNotifyEvent apply);
TWinControl* MakeButton(TWinControl* host, const std::string& caption, TNotifyEvent exitEvent,
                        TNotifyEvent click);
TWinControl* MakeBitPanel(TWinControl* host, int count, unsigned bits, TNotifyEvent exitEvent,
                          TNotifyEvent click);

// A value the user entered that the model refuses is reported through CatchRefusal first: when a typed
// editor's edit ends, the kit runs its Apply with a catcher installed, puts the value last stored back
// on a refusal (see TEditorDef::Revert), then shows the first refusal once. Otherwise (no catcher) the
// reporter shows it at once.
using TRefusalCatcher = std::function<void(const std::string& text)>;
TRefusalCatcher SetRefusalCatcher(TRefusalCatcher catcher); // returns the one it replaces
bool CatchRefusal(const std::string& text);                 // false: none installed, show it

// A typed edit the user has not ended yet holds text that is no value: when the model frees what
// the edit would change, the text is dropped, so that the edit's end stores nothing. The kit holds
// each such edit here; the model drops them all before it frees an object.
void HoldOpenEdit(const void* edit, std::function<void()> drop); // empty drop: none held
void DropOpenEdits();

// What an editor holds, read from the sender of its change event.
std::string EditorText(TObject* sender);               // edit or combobox text; empty for others
int EditorItem(TObject* sender);                       // combobox item index; -1 for none or others
bool EditorCheck(TObject* sender, int& bit, bool& on); // a check box of a bit panel
TNotifyEvent EditorHostExit(TWinControl* host);        // the host's exit event, for an editor to share
