// The whole configuration as lines, for the window's tests that check what an edit changed: every
// object's fields, rows and poll commands, every channel, every subprogram.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "Configmanager.h"
#include "Storewalk.h"
#include "actions.h"
#include "cp1251.h"
#include "sysutils.h"

// The whole configuration as lines: every object's fields, rows and poll commands, every
// channel's address, name, width, value bytes, handlers and depth, and every subprogram.
inline std::vector<std::string> ConfigurationState(configmanager& cm) {
    std::vector<std::string> state;
    for (ELEM* e = cm.Objects.Oldest; e; e = e->Newer) {
        auto* o = static_cast<TObjectItem*>(e);
        state.push_back("object " + o->Tag + " " + IntToStr(o->Number) + " " + o->DisplayType + " \"" +
                        o->GetDisplayName() + "\" period " + IntToStr(o->Period) + " messages " +
                        IntToStr(o->MessageHandler));
        TStringList names;
        o->GetPropertyNames(&names);
        for (int r = 0; r < names.Count(); ++r) {
            std::string text;
            o->GetPropertyText(r, text);
            state.push_back("  row " + names[r] + ": " + text);
        }
        for (ELEM* c = o->Commands.Oldest; c; c = c->Newer) {
            auto* k = static_cast<TCommandItem*>(c);
            state.push_back("  command " + IntToStr(k->Number) + " " + k->Name + " execute " +
                            IntToStr(k->Execute) + " period " + IntToStr(k->Period) + " subprograms " +
                            IntToStr(k->Prepare) + "," + IntToStr(k->Parse) + "," + IntToStr(k->NoAnswer));
        }
    }
    for (ELEM* e = cm.Channels.Oldest; e; e = e->Newer) {
        auto* p = static_cast<TParamItem*>(e);
        std::string line = "channel " + IntToStr(p->ChannelType) + ":" + IntToStr(p->ChannelIndex) + " " +
                           p->Name + " width " + IntToStr(p->BitWidth()) + " value";
        for (int b = 0; b < p->ValueBytes(); ++b)
            line += " " + IntToStr(p->Value[b]);
        line += " handlers " + IntToStr(p->WriteHandler) + "," + IntToStr(p->ChangeHandler) + " depth " +
                IntToStr(p->RamDepth) + " kind " + IntToStr(p->Kind) + " type " + IntToStr(p->ParamType) +
                " owner " + (p->Owner ? IntToStr(p->Owner->Number) : std::string("-"));
        state.push_back(line);
    }
    for (T_Action* a : AllSubprograms(cm.Actions))
        state.push_back("subprogram " + IntToStr(a->Id()) + " " + a->Name());
    return state;
}

// The first lines that differ between two states, for a report.
inline std::string Difference(const std::vector<std::string>& before, const std::vector<std::string>& after) {
    const std::multiset<std::string> was(before.begin(), before.end()), is(after.begin(), after.end());
    std::string text;
    int shown = 0;
    for (const std::string& line : before)
        if (!is.count(line) && shown++ < 3)
            text += "\n      was: " + Cp1251ToUtf8(line);
    for (const std::string& line : after)
        if (!was.count(line) && shown++ < 6)
            text += "\n      now: " + Cp1251ToUtf8(line);
    if (before.size() != after.size())
        text += "\n      lines " + std::to_string(before.size()) + " -> " + std::to_string(after.size());
    return text;
}
