// The main window's script editor as the window's tests open it.
#pragma once

#include <string>

#include "Configmanager.h"
#include "Umain.h"
#include "UnitSyntaxMemo.h"
#include "inputkit.h"

// A new subprogram "poll" shown in the script editor of a shown main window; the editor takes the
// focus.
inline T_Action* ShowNewSubprogram(TMainForm* m) {
    T_Action* action = m->Config->CreateSubprogram("poll");
    m->RefreshAllViews(m);
    m->pcMain->SetActivePage(m->tsProgramm);
    m->tcProgramm->SetTabIndex(0);
    inputkit::ProcessEvents();
    m->MPSyntaxMemo1->SetFocus();
    inputkit::ProcessEvents();
    return action;
}

// The script editor's lines, joined by "|".
inline std::string EditorText(TMainForm* m) {
    TStrings* lines = m->MPSyntaxMemo1->Lines();
    std::string out;
    for (int i = 0; i < lines->Count(); ++i)
        out += (i ? "|" : "") + lines->Get(i);
    return out;
}
