// Saving a configuration: the nine tables of a LOR database, written to a temporary file that
// replaces the target only when complete. Configuration model layer.
#include <unordered_map>

#include "Configmanager.h"
#include "Dbtables.h"
#include "Storewalk.h"
#include "Userobject.h"
#include "actions.h"
#include "replacefile.h"
#include "sysutils.h"

namespace {
// Only the first two bytes carry the version; the other fourteen stay zero, and WriteFile stores
// all sixteen as the value of the version channel.
const uint8_t kVersionBytes[16] = {kCurrentVersionMajor, kCurrentVersionMinor};

void PutKey16(uint8_t* key, uint16_t v) { PutU16(key, v); } // the class swaps to high byte first

} // namespace

// Returns the first reason the configuration cannot be stored, or an empty string when everything
// fits. Subprogram refusals are checked first, then poll command numbers, then channel widths and
// addresses.
std::string configmanager::SaveLimitProblem() {
    for (T_Action* a : AllSubprograms(Actions)) {
        std::string refusal = a->SaveRefusal();
        if (!refusal.empty())
            return refusal;
    }
    for (ELEM* e = Objects.Oldest; e; e = e->Newer) {
        auto* o = static_cast<TObjectItem*>(e);
        for (ELEM* c = o->Commands.Oldest; c; c = c->Newer) {
            auto* cmd = static_cast<TCommandItem*>(c);
            // Only executed commands are written, and their number goes into one key byte. Number
            // 0 or anything above kMaxKeyNumber cannot be stored under that key.
            if (cmd->Execute == 1 && (cmd->Number == 0 || cmd->Number > kMaxKeyNumber))
                return "Объект \"" + o->DisplayType + " " + o->GetDisplayName() + "\" содержит больше " +
                       IntToStr(kMaxKeyNumber) + " команд опроса и не может быть сохранен.";
        }
    }
    // Channels are stored under their address: a second channel there would silently replace the first.
    std::unordered_map<uint32_t, const TParamItem*> byAddress;
    for (ELEM* e = Channels.Oldest; e; e = e->Newer) {
        auto* p = static_cast<TParamItem*>(e);
        // Unbound channels, with type or index 0, are never written, so they are not checked
        // either.
        if (p->ChannelType == 0 || p->ChannelIndex == 0)
            continue;
        const std::string address = IntToStr(p->ChannelType) + ":" + IntToStr(p->ChannelIndex);
        // Width is rounded up to whole bytes: 12 bits gives (12+7)/8 = 2 bytes.
        if ((p->BitWidth() + 7) / 8 > kParamValueMaxBytes)
            return "Канал " + address + " \"" + p->Name + "\" шире " + IntToStr(kParamValueMaxBytes * 8) +
                   " бит и не может быть сохранен.";
        // Same packing as the stored key: type 3, index 5 gives 0x0305. Emplace keeps the first
        // channel, so the message names both channels.
        auto [it, added] = byAddress.emplace(uint32_t{p->ChannelType} << 8 | p->ChannelIndex, p);
        if (!added)
            return "Каналы \"" + it->second->Name + "\" и \"" + p->Name + "\" занимают один адрес " +
                   address + "; конфигурация не может быть сохранена.";
    }
    return {};
}

// Builds one line per subprogram without instructions, which WriteFile leaves out. Each line is
// the quoted subprogram text, then a colon and the comma-separated channels and objects that still
// name it as a handler.
std::vector<std::string> configmanager::SubprogramsLeftOut() {
    std::vector<std::string> lines;
    for (T_Action* a : AllSubprograms(Actions)) {
        if (InstructionCount(a) != 0)
            continue;
        const uint16_t id = a->Id();
        std::vector<std::string> naming;
        for (ELEM* e = Channels.Oldest; e; e = e->Newer) {
            auto* p = static_cast<TParamItem*>(e);
            if (p->ChannelType != 0 && p->ChannelIndex != 0 &&
                (p->WriteHandler == id || p->ChangeHandler == id))
                naming.push_back("канал \"" + p->Name + "\" (" + IntToStr(p->ChannelType) + ":" +
                                 IntToStr(p->ChannelIndex) + ")");
        }
        for (ELEM* e = Objects.Oldest; e; e = e->Newer) {
            auto* o = static_cast<TObjectItem*>(e);
            bool names = o->MessageHandler == id;
            // The scan stops at the first executed command that refers to the id.
            for (ELEM* c = o->Commands.Oldest; c && !names; c = c->Newer) {
                auto* cmd = static_cast<TCommandItem*>(c);
                names = cmd->Execute == 1 && (cmd->Parse == id || cmd->NoAnswer == id || cmd->Prepare == id);
            }
            // Objects numbered 0 are not saved, so they are not listed.
            if (o->Number != 0 && names)
                naming.push_back("объект \"" + o->DisplayType + " " + o->GetDisplayName() + "\"");
        }
        std::string line = "\"" + SubprogramItemText(a) + "\"";
        for (size_t i = 0; i < naming.size(); ++i)
            line += (i ? ", " : ": ") + naming[i];
        lines.push_back(line);
    }
    return lines;
}

bool configmanager::SaveDatabase(const std::string& path) {
    LastError = SaveLimitProblem();
    if (!LastError.empty())
        return false;
    // The base goes to the replacer's temporary and replaces the file only when it closed cleanly;
    // a file the user may not write is refused there, with the reason.
    const TReplaceResult result = ReplaceFile(path, [this](const std::string& temp) {
        // The temporary counts as written only when every record was saved and the store reports
        // the finished file as sound.
        return WriteFile(temp) && BaseFileState(temp.c_str()) == LOR_OK;
    });
    // A message set while writing is kept; only an otherwise silent failure gets the replacer's
    // reason.
    if (!result && LastError.empty())
        LastError = WriteFailureText(path, result.Error);
    if (result) {
        // The saved file's path and identity are kept so ChangedOnDisk can tell whether something
        // else has rewritten it since.
        fDiskPath = path;
        fDiskIdentity = FileIdentity(path);
    }
    return bool(result);
}

// A different path, or a file that no longer exists, does not count as changed.
bool configmanager::ChangedOnDisk(const std::string& path) const {
    if (path != fDiskPath)
        return false;
    const TFileIdentity now = FileIdentity(path);
    return now.Exists && now != fDiskIdentity;
}

// Writes the configuration as a new base at the native path.
bool configmanager::WriteFile(const std::string& nativePath) {
    LORHANDLE base = OpenBase(nativePath.c_str(), kSavePageSize, 0);
    if (!IsBaseHandle(base))
        return false;
    bool ok = true;
    // RSAVE is called before ok is tested, so later records of the same item are still written
    // after a failure, but ok stays false.
    auto save = [&ok](VTRecord& t) { ok = t.RSAVE() == 1 && ok; };
    {
        VTDBInfo info(base);
        ok = info.IsOpen();
        info.rec.Key[0] = kDBInfoVersionKind;
        // Dat[0] = 2 marks the layout of this record. A load accepts the version only when this
        // byte is at least 2 and the record holds three bytes.
        info.rec.Dat[0] = 2;
        info.rec.Dat[1] = VersionMajor;
        info.rec.Dat[2] = VersionMinor;
        save(info);
    }
    {
        VTActionsEx ex(base);
        VTActionsVar var(base);
        VTActionsInfo ainfo(base);
        VTObjects obj(base);
        VTCommands cmd(base);
        VTParamInfo pinfo(base);
        VTParamInfoEx pex(base);
        VTParamValue pval(base);
        // If any table fails to open, every loop below writes nothing: the subprogram loop breaks
        // and the others test ok.
        ok = ok && ex.IsOpen() && var.IsOpen() && ainfo.IsOpen() && obj.IsOpen() && cmd.IsOpen() &&
             pinfo.IsOpen() && pex.IsOpen() && pval.IsOpen();

        for (T_Action* a : AllSubprograms(Actions)) {
            if (!ok)
                break;
            // Empty subprograms are not stored; SubprogramsLeftOut names them and what refers to
            // them.
            if (InstructionCount(a) == 0)
                continue;
            int k = 0;
            for (const std::string& name : VariableNames(a)) {
                PutKey16(var.rec.Key, a->Id());
                // Variables are numbered from 1, so a load that seeks (id, 0) and steps forward
                // finds the first variable.
                var.rec.Key[2] = static_cast<uint8_t>(++k);
                PutText(var.rec.Dat, name, kActionsVarMaxName);
                save(var);
            }
            int i = 0;
            ForEachInstruction(a, [&](uint8_t opcode, const uint8_t* operands) {
                // The loader reads this key unswapped as Key[0] << 8 | Key[1].
                ex.rec.Key[0] = static_cast<uint8_t>(a->Id() >> 8); // high byte first, by hand
                ex.rec.Key[1] = static_cast<uint8_t>(a->Id());
                ex.rec.Key[2] = static_cast<uint8_t>(++i);
                // The operand count is stored with the instruction so a load knows how many
                // operand bytes to take.
                uint8_t n = OperandLength(opcode);
                ex.rec.Dat[kActionsExOperandLen] = n;
                ex.rec.Dat[kActionsExOpcode] = opcode;
                std::memcpy(ex.rec.Dat + kActionsExOperands, operands, n);
                save(ex);
            });
            // This key is written low byte first, and the loader's seek builds it the same way.
            ainfo.rec.Key[0] = static_cast<uint8_t>(a->Id());
            ainfo.rec.Key[1] = static_cast<uint8_t>(a->Id() >> 8);
            PutU16(ainfo.rec.Dat + kActionsInfoVersion, a->Version);
            // Only a Flags value exactly equal to kActionAutostart stores the autostart bit.
            ainfo.rec.Dat[kActionsInfoFlags] = a->Flags == kActionAutostart ? kActionsInfoAutostart : 0;
            PutText(ainfo.rec.Dat + kActionsInfoName, a->Name(), kActionsInfoMaxName);
            save(ainfo);
        }

        for (ELEM* e = Objects.Oldest; e && ok; e = e->Newer) {
            auto* o = static_cast<TObjectItem*>(e);
            if (o->Number == 0)
                continue;
            PutKey16(obj.rec.Key, o->Number);
            obj.rec.Dat[kObjectsPeriod] = o->Period;
            PutU16(obj.rec.Dat + kObjectsHandler, o->MessageHandler);
            obj.rec.Dat[kObjectsSpare] = 0;
            PutText(obj.rec.Dat + kObjectsTag, o->Tag, kObjectsMaxTag);
            save(obj);
            for (ELEM* ce = o->Commands.Oldest; ce; ce = ce->Newer) {
                auto* c = static_cast<TCommandItem*>(ce);
                // Only executed commands are stored. A load in the current format takes a missing
                // command as switched off.
                if (c->Execute != 1)
                    continue;
                PutKey16(cmd.rec.Key, o->Number);
                cmd.rec.Key[2] = static_cast<uint8_t>(c->Number);
                cmd.rec.Dat[kCommandsPeriod] = c->Period;
                PutU16(cmd.rec.Dat + kCommandsParse, c->Parse);
                PutU16(cmd.rec.Dat + kCommandsNoAnswer, c->NoAnswer);
                PutU16(cmd.rec.Dat + kCommandsPrepare, c->Prepare);
                save(cmd);
            }
        }

        for (ELEM* e = Channels.Oldest; e && ok; e = e->Newer) {
            auto* p = static_cast<TParamItem*>(e);
            if (p->ChannelType == 0 || p->ChannelIndex == 0)
                continue;
            // This also overwrites the channel's value in memory, not only in the file.
            if (p->ChannelType == kVersionChannelType && p->ChannelIndex == kVersionChannelIndex)
                p->Value.Assign(kVersionBytes, sizeof kVersionBytes);
            // The handler record is written only when at least one of these is set, as tested
            // below.
            uint8_t flags = (p->WriteHandler ? kParamFlagWriteHandler : 0) |
                            (p->ChangeHandler ? kParamFlagChangeHandler : 0) |
                            (p->RamDepth ? kParamFlagRamDepth : 0);
            // The value record and the info record share the same key: type high byte first, then
            // index.
            for (VTRecord* t : {static_cast<VTRecord*>(&pval), static_cast<VTRecord*>(&pinfo)}) {
                PutKey16(t->key(), p->ChannelType);
                t->key()[2] = p->ChannelIndex;
            }
            PutU16(pval.rec.Dat + kParamValueWidth, p->BitWidth());
            std::memcpy(pval.rec.Dat + kParamValueBytes, p->Value.data(), p->ValueBytes());
            save(pval);
            PutU16(pinfo.rec.Dat + kParamInfoWidth, p->BitWidth());
            pinfo.rec.Dat[kParamInfoFlags] = flags;
            save(pinfo);
            if (flags) {
                PutKey16(pex.rec.Key, p->ChannelType);
                pex.rec.Key[2] = p->ChannelIndex;
                pex.rec.Dat[kParamInfoExDepth] = p->RamDepth;
                PutU16(pex.rec.Dat + kParamInfoExWrite, p->WriteHandler);
                PutU16(pex.rec.Dat + kParamInfoExChange, p->ChangeHandler);
                save(pex);
            }
        }
        // Flushed while the table objects still exist. They are destroyed at the end of this
        // block, before CloseBase.
        FlushBase(base);
    }
    CloseBase(base);
    return ok;
}
