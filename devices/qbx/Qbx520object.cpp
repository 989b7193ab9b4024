// The switching-schedule controller QBX-520. Device layer.
#include "Qbx520object.h"

#include "Editorkit.h"
#include "deviceeditors.h"

using namespace qbx;

namespace {

// Device layer of the QBX-520 schedule controller, an object with no parameters, signals or
// commands of its own. Its state lives in two subprograms of the action store: a main one at a
// fixed id, loaded by the constructor, and a schedule one whose instructions at kQbx520ControlPos
// hold the control channel's type and index. The constructor reads that channel back; property row
// 2 and the editor choice write it through WriteControl. FControl caches the chosen channel and is
// dropped once the channel list no longer holds it. FOffered keeps the candidates last offered, so
// a chosen item index maps back to a channel.
constexpr const char* kFolder = "uo";
// Schedule treats a schedule subprogram shorter than this as absent. Every reader and writer of
// the control instructions goes through Schedule first.
constexpr int kMinInstructions = 7;
// Passed to the engine as Def.ReservedIds.
constexpr uint16_t kCheckReservedIds[] = {kQbx520CheckReservedId};

// Gives "Name (type:index)", e.g. "Name (1020:1)". The editor matches the current row text against
// this same format, so both must stay alike.
std::string ChannelText(const TParamItem* c) {
    return c->Name + " (" + IntToStr(c->ChannelType) + ":" + IntToStr(c->ChannelIndex) + ")";
}

} // namespace

// The engine loads the schedule-checking subprogram; the main one has a fixed id of its own.
constexpr dev::TDeviceDef TQbx520Item::Def{
    .TypeCode = 4,
    .Folder = kFolder,
    .NamePrefix = "",
    .ParamNames = {},
    .SignalCount = 0,
    .Signals = {},
    .Settings = {},
    .CodeBase = 0,
    .Commands = {},
    .PollCount = 0,
    .Subprograms = std::span<const SubprogramDef>(Qbx520Subprograms, 1),
    .ReservedIds = kCheckReservedIds,
    .PrepareSub = dev::kNoSlot,
    .ParseSub = dev::kNoSlot,
    .NoAnswerSub = dev::kNoSlot,
    .Properties = {},
    .DescPrefix = nullptr,
    .Groups = {},
    .Overrides = {},
    .Checks = {},
};

// The main subprogram is loaded before the control channel is read back from the schedule.
TQbx520Item::TQbx520Item(uint16_t number, ELEMList* channels, actionManager* store)
    : TDeviceEngine(Def, number, channels, store) {
    LoadMainSubprogram();

    // The control channel named by the schedule subprogram; without one (a jump there, or a channel
    // that is gone) the subprogram gets the unbound form.
    T_Action* a = Schedule();
    if (!a)
        return;
    const TActionLine* head = Instruction(a, kQbx520ControlPos);
    uint16_t t = 0;
    uint8_t i = 0;
    // A jump at the control position is the unbound form, leaving type and index at 0. Otherwise
    // the type is two bytes, low byte first: operands 0x14 and 0x02 give 0x0214.
    if (head->Opcode != opGotoA) {
        t = static_cast<uint16_t>(head->Operands[0] | head->Operands[1] << 8);
        i = Instruction(a, kQbx520ControlPos + 1)->Operands[0];
    }
    // A zero type or index means no channel, and FindChannel may also find none.
    if (t != 0 && i != 0)
        FControl = FindChannel(channels, t, i);
    // Without a channel the schedule is rewritten to its unbound form, so stale operands do not
    // remain.
    if (!FControl)
        WriteControl(nullptr);
}

void TQbx520Item::LoadMainSubprogram() {
    if (!FStore)
        return;

    // The main subprogram always has id 13; a named subprogram already there (a loaded
    // configuration) is left as it is.
    const SubprogramDef& def = Qbx520Subprograms[1];
    T_Action* main = Subprogram(FStore, kQbx520MainId);
    // A name of the form "action" plus the id counts as an unnamed slot and is filled with the
    // default text; any other name is kept.
    if (main && main->Name() != "action" + IntToStr(kQbx520MainId)) {
        FMain = kQbx520MainId;
        return;
    }
    // Whether the slot was just created goes to LoadDefaultText.
    const bool created = !main;
    if (!main)
        main = FStore->CreateActionWithId(kQbx520MainId);
    if (!main)
        return;
    main->SetName(def.name);
    // FMain is set only when the default text loads; the folder falls back to kFolder.
    if (LoadDefaultText(FStore, main, def.folder ? def.folder : kFolder, def.name, def.caption, created))
        FMain = kQbx520MainId;
}

T_Action* TQbx520Item::Schedule() {
    T_Action* a = Subprogram(FStore, ScheduleId());
    return a && InstructionCount(a) >= kMinInstructions ? a : nullptr;
}

void TQbx520Item::WriteControl(TParamItem* c) {
    T_Action* a = Schedule();
    if (!a)
        return;
    // The pushes write 16 and 8 bits, the same widths the constructor reads back. A channel with
    // zero type or index gets the jump instead.
    if (c && c->ChannelType != 0 && c->ChannelIndex != 0) {
        SetPush(Instruction(a, kQbx520ControlPos), c->ChannelType, 16);
        SetPush(Instruction(a, kQbx520ControlPos + 1), c->ChannelIndex, 8);
    } else {
        SetJump(Instruction(a, kQbx520ControlPos), kQbx520UnboundTarget);
    }
}

TParamItem* TQbx520Item::ControlChannel() {
    // The cached channel is cleared once it has left the channel list, so callers never get a
    // removed channel.
    if (FControl && !ListHolds(FChannels, FControl))
        FControl = nullptr;
    return FControl;
}

bool TQbx520Item::GetParamValueText(TParamItem*, std::string&) { return true; }
bool TQbx520Item::SetParamValueText(TParamItem*, const std::string&) { return true; }
std::string TQbx520Item::GetDisplayName() { return TObjectItem::GetDisplayName(); }

// Three fixed rows: identifier, schedule and control signal.
void TQbx520Item::GetPropertyNames(TStrings* s) {
    s->Clear();
    s->Add("Идентификатор");
    s->Add("Расписание");
    s->Add("Сигнал режима управления");
}

void TQbx520Item::GetPropertyText(int row, std::string& text) {
    if (row == 0) {
        text = IntToStr(Number);
    } else if (row == 1) {
        text = "редактировать";
    } else if (row == 2) {
        // Reading row 2 also writes the cached channel, or the jump, into the schedule, keeping
        // the subprogram in line with what is shown. The row says "нет" when there is no usable
        // channel or no schedule.
        TParamItem* c = ControlChannel();
        WriteControl(c);
        text = c && c->ChannelType != 0 && c->ChannelIndex != 0 && Schedule() ? ChannelText(c) : "нет";
    }
}

std::vector<TParamItem*> TQbx520Item::ControlCandidates() {
    std::vector<TParamItem*> list;
    ForEachChannel(FChannels, [&](TParamItem* c) {
        // Only one-bit channels with a nonzero type and index can serve as the control signal.
        if (c->BitWidth() == 1 && c->ChannelType != 0 && c->ChannelIndex != 0)
            list.push_back(c);
        return true;
    });
    return list;
}

TWinControl* TQbx520Item::CreatePropertyEditor(int row, TWinControl* host, TNotifyEvent exitEvent,
                                               TNotifyEvent doneEvent) {
    // Called for every row before the row is dispatched.
    BeginPropertyEdit(row, doneEvent);
    if (row == 0)
        return TObjectItem::CreatePropertyEditor(row, host, exitEvent, doneEvent);
    if (row == 1)
        return MakeButton(host, "редактировать", exitEvent, [this](TObject* s) {
            ShowScheduleEditor();
            PropertyEdited(s);
        });
    if (row != 2)
        return nullptr;
    std::string current;
    GetPropertyText(2, current);
    // Refreshed here so that editor item k maps to FOffered[k - 1], with item 0 being "Нет".
    FOffered = ControlCandidates();
    std::vector<std::string> items{"Нет"};
    // AnsiSameText ignores case, so the row text "нет" selects the item "Нет". With no match,
    // selected stays -1 and the choice opens empty.
    int selected = AnsiSameText(current, items[0]) ? 0 : -1;
    for (TParamItem* c : FOffered) {
        items.push_back(ChannelText(c));
        if (selected < 0 && AnsiSameText(items.back(), current))
            selected = static_cast<int>(items.size()) - 1;
    }
    return MakeChoice(host, items, selected >= 0 ? items[selected] : std::string(), exitEvent,
                      [this](TObject* s) {
                          ApplyControlChoice(EditorItem(s));
                          PropertyEdited(s);
                      });
}

// Item 0 clears the channel. Items 1 to the size of FOffered apply only if the channel is still
// listed; any other value changes nothing. FOffered is refilled when empty, so a choice can be
// applied without an editor having been opened.
void TQbx520Item::ApplyControlChoice(int item) {
    if (FOffered.empty())
        FOffered = ControlCandidates();
    if (item == 0) {
        FControl = nullptr;
        WriteControl(nullptr);
    } else if (item > 0 && item <= static_cast<int>(FOffered.size()) &&
               ListHolds(FChannels, FOffered[item - 1])) {
        FControl = FOffered[item - 1];
        WriteControl(FControl);
    }
}

void TQbx520Item::ShowScheduleEditor() {
    // Opens the schedule editor with the object's channel list and number.
    dev::OpenDeviceEditor(dev::DeviceEditor::Schedule, {FChannels, Number});
}
