// Walks of the subprogram store for the model, and the loader of default subprograms (the journal's
// and every device's). Configuration model layer.
#include "Storewalk.h"

#include <cstring>

#include "actions.h"
#include "msgbox.h"
#include "sysutils.h"

// A null store gives an empty vector; Count() only sizes the reservation.
std::vector<T_Action*> AllSubprograms(actionManager* store) {
    std::vector<T_Action*> v;
    if (!store)
        return v;
    v.reserve(store->Count());
    for (const auto& [id, a] : store->Actions())
        v.push_back(a);
    return v;
}

T_Action* SubprogramById(actionManager* store, uint16_t id) { return store ? store->ById(id) : nullptr; }

T_Action* SubprogramByName(actionManager* store, const std::string& name) {
    if (!store)
        return nullptr;
    // Name and caption are tested together per subprogram in iteration order, so an earlier
    // caption match wins over a later name match.
    for (const auto& [id, a] : store->Actions())
        if (a->Name() == name || a->Caption == name)
            return a;
    return nullptr;
}

// `action` is dereferenced unchecked, so it must not be null; the same holds for the helpers that
// follow.
std::string SubprogramItemText(T_Action* action) {
    return action->Name().empty() ? "Подпрограмма " + IntToStr(action->Id()) : action->Name();
}

int InstructionCount(T_Action* action) { return static_cast<int>(action->Instructions.size()); }
int VariableCount(T_Action* action) { return action->Variables.Count(); }

std::vector<std::string> VariableNames(T_Action* action) {
    std::vector<std::string> v;
    for (int i = 0; i < action->Variables.Count(); ++i)
        v.push_back(action->Variables.Strings(i));
    return v;
}

// The pointer handed to f points into the stored line, so f must not keep it past a change to
// Instructions.
void ForEachInstruction(T_Action* action, const std::function<void(uint8_t, const uint8_t*)>& f) {
    for (const TActionLine& line : action->Instructions)
        f(line.Opcode, line.Operands);
}

// Copies sizeof line.Operands bytes from `operands`, so the caller's array must hold at least that
// many.
void AppendInstruction(T_Action* action, uint8_t opcode, const uint8_t operands[5]) {
    TActionLine line;
    line.Opcode = opcode;
    std::memcpy(line.Operands, operands, sizeof line.Operands);
    action->Instructions.push_back(line);
}

// A linear scan with exact, case-sensitive comparison: "A" and "a" become two variables.
void AddVariable(T_Action* action, const std::string& name) {
    for (int i = 0; i < action->Variables.Count(); ++i)
        if (action->Variables.Strings(i) == name)
            return;
    action->Variables.Add(name);
}

std::string PluginFileFailure(const std::string& file, const std::string& reason) {
    if (!FileExists(file))
        return "Файл не найден: " + ExtractFileName(file);
    return "Не удалось открыть файл " + ExtractFileName(file) + ": " + reason;
}

bool LoadDefaultText(actionManager* store, T_Action* a, const std::string& folder, const std::string& name,
                     const std::string& caption, bool created) {
    const std::string path = PluginFile(folder, name);
    // A subprogram that already has instructions is not reloaded, only captioned and given the
    // path; a nonzero LoadActFile result is a failure and `reason` then carries its cause.
    if (std::string reason; a->Instructions.empty() && a->LoadActFile(path, &reason) != 0) {
        const std::string text = PluginFileFailure(path, reason);
        ShowMessageBoxText(text.c_str(), "Ошибка", MB_OK | MB_ICONERROR);
        // One that existed before may be named by other items; it stays.
        if (created)
            store->DeleteAction(a);
        // When `created` was set, `a` is freed by now; LoadDefaultSubprogram relies on this false
        // to skip a->Id().
        return false;
    }
    a->Caption = caption;
    a->FilePath = path;
    return true;
}

uint16_t LoadDefaultSubprogram(actionManager* store, const std::string& folder, const std::string& name,
                               const std::string& caption, uint16_t reservedId) {
    if (!store)
        return 0;
    ActionFilter byName;
    byName.Flags = ActionFilter::ByName;
    byName.Name = name;
    T_Action* a = store->Contains(store->FindFirst(byName));
    if (!a && reservedId != 0) {
        T_Action* held = store->ById(reservedId);
        // Only a reserved subprogram still carrying its generated name, such as "action40" for id
        // 40, is taken over; a renamed one is left as it is and a new one is made.
        if (held && held->Name() == "action" + IntToStr(reservedId)) {
            held->SetName(name);
            a = held;
        }
    }
    // Decided before CreateAction, so a failed load deletes only a subprogram made in this call.
    const bool created = !a;
    if (!a)
        a = store->CreateAction(name);
    return a && LoadDefaultText(store, a, folder, name, caption, created) ? a->Id() : 0;
}
