// The installed kit of in-place editors and its shorthands. Configuration model layer.
#include "Editorkit.h"

#include <map>
#include <utility>

namespace {

// A function-local static is built on first use, so it is ready even when called during another
// static's initialisation. It stays empty until SetEditorKit installs a kit.
TEditorKit& Installed() {
    static TEditorKit kit;
    return kit;
}

TRefusalCatcher& Catcher() {
    static TRefusalCatcher catcher;
    return catcher;
}

// Open edits are keyed by the edit's address, one drop callback each. Holding the same address
// again replaces the earlier callback.
std::map<const void*, std::function<void()>>& Held() {
    static std::map<const void*, std::function<void()>> held;
    return held;
}

} // namespace

// An empty drop callback unregisters the edit instead of storing an empty function.
void HoldOpenEdit(const void* edit, std::function<void()> drop) {
    if (drop)
        Held()[edit] = std::move(drop);
    else
        Held().erase(edit);
}

// Each callback is moved out and erased before it runs. A drop that holds or drops edits itself
// therefore never touches an iterator in use, and the loop re-reads the map until edits added by a
// drop are gone too.
void DropOpenEdits() {
    while (!Held().empty()) {
        std::function<void()> drop = std::move(Held().begin()->second);
        Held().erase(Held().begin());
        drop();
    }
}

// Returns the previous catcher so the caller can put it back later.
TRefusalCatcher SetRefusalCatcher(TRefusalCatcher catcher) {
    return std::exchange(Catcher(), std::move(catcher));
}

// Returns false when no catcher is installed, and true once the installed one has received the
// text.
bool CatchRefusal(const std::string& text) {
    if (!Catcher())
        return false;
    Catcher()(text);
    return true;
}

// Swaps in the new kit and returns the old one, for restoring.
TEditorKit SetEditorKit(TEditorKit kit) { return std::exchange(Installed(), std::move(kit)); }

// These lookups fall back to a neutral value when the kit lacks that function: a null editor,
// empty text, item -1, false, or an empty event.
TWinControl* BuildEditor(TWinControl* host, TEditorDef editorDef, TNotifyEvent exitEvent) {
    const TEditorKit& kit = Installed();
    return kit.Build ? kit.Build(host, std::move(editorDef), std::move(exitEvent)) : nullptr;
}

std::string EditorText(TObject* sender) {
    const TEditorKit& kit = Installed();
    return kit.Text ? kit.Text(sender) : std::string();
}

int EditorItem(TObject* sender) {
    const TEditorKit& kit = Installed();
    return kit.Item ? kit.Item(sender) : -1;
}

bool EditorCheck(TObject* sender, int& bit, bool& on) {
    const TEditorKit& kit = Installed();
    return kit.Check && kit.Check(sender, bit, on);
}

TNotifyEvent EditorHostExit(TWinControl* host) {
    const TEditorKit& kit = Installed();
    return kit.HostExit ? kit.HostExit(host) : TNotifyEvent();
}

TWinControl* MakeEdit(TWinControl* host, const std::string& text, TNotifyEvent exitEvent,
                      TNotifyEvent apply) {
    // The shorthands fill TEditorDef in field order: kind, text, items, count, bits, action. The
    // int overload of MakeChoice leaves the text empty and passes the selected index as a seventh
    // field.
    return BuildEditor(host, {TEditorKind::Edit, text, {}, 0, 0, std::move(apply)}, std::move(exitEvent));
}

TWinControl* MakeChoice(TWinControl* host, std::vector<std::string> items, const std::string& selected,
                        TNotifyEvent exitEvent, TNotifyEvent apply) {
    return BuildEditor(host, {TEditorKind::Choice, selected, std::move(items), 0, 0, std::move(apply)},
                       std::move(exitEvent));
}

TWinControl* MakeChoice(TWinControl* host, std::vector<std::string> items, int selected,
                        TNotifyEvent exitEvent, TNotifyEvent apply) {
    return BuildEditor(host, {TEditorKind::Choice, "", std::move(items), 0, 0, std::move(apply), selected},
                       std::move(exitEvent));
}

TWinControl* MakeCombo(TWinControl* host, std::vector<std::string> items, const std::string& text,
                       TNotifyEvent exitEvent, TNotifyEvent apply) {
    return BuildEditor(host, {TEditorKind::Combo, text, std::move(items), 0, 0, std::move(apply)},
                       std::move(exitEvent));
}

TWinControl* MakeButton(TWinControl* host, const std::string& caption, TNotifyEvent exitEvent,
                        TNotifyEvent click) {
    return BuildEditor(host, {TEditorKind::Button, caption, {}, 0, 0, std::move(click)},
                       std::move(exitEvent));
}

TWinControl* MakeBitPanel(TWinControl* host, int count, unsigned bits, TNotifyEvent exitEvent,
                          TNotifyEvent click) {
    // Count and bits matter only to the bit panel, so the other kinds pass 0 for both.
    return BuildEditor(host, {TEditorKind::BitPanel, "", {}, count, bits, std::move(click)},
                       std::move(exitEvent));
}
