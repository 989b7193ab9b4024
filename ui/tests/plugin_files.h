// The plug-in files of the window's walks: every default subprogram a device class names, so that
// objects take their subprograms and the choices that name them offer real ones.
#pragma once

#include <string>
#include <vector>

#include "bmrzregister.h"
#include "deviceengine.h"
#include "ioregister.h"
#include "meterregister.h"
#include "pluginfolder.h"
#include "qbxregister.h"
#include "relayregister.h"

// The default subprograms every device class names, as plug-in files.
inline void WritePluginFiles(const std::string& root) {
    std::vector<const dev::TDeviceDef*> defs;
    for (const auto& c : QbxClasses())
        defs.push_back(c.Def);
    for (const auto& c : MeterClasses())
        defs.push_back(c.Def);
    for (const auto& c : RelayClasses())
        defs.push_back(c.Def);
    for (const auto& c : BmrzClasses())
        defs.push_back(c.Def);
    for (const auto& c : IoClasses())
        defs.push_back(c.Def);
    for (const dev::TDeviceDef* def : defs)
        for (const dev::SubprogramDef& s : def->Subprograms)
            testsupport::WritePluginFile(root, s.folder ? s.folder : def->Folder,
                                         std::string(s.name) + ".act", "1;ret;\n2;ret;");
}
