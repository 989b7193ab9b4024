// The device types a walk of the window's tests goes over: every type the add-object menu offers that
// makes an object.
#pragma once

#include <ostream>
#include <vector>

#include "Devicetypes.h"

// A device type by its menu entry.
struct TMenuType {
    int code;
    const char* tag;
};

inline void PrintTo(const TMenuType& t, std::ostream* os) { *os << t.tag; }

inline std::vector<TMenuType> MenuTypes() {
    std::vector<TMenuType> types;
    // The menu also offers a type that has no class: its click only says so.
    for (const TObjectMenuEntry& entry : ObjectMenu())
        if (entry.Code != 0 && FindDeviceTypeByCode(entry.Code)->Creatable)
            types.push_back({entry.Code, FindDeviceTypeByCode(entry.Code)->Tag});
    return types;
}
