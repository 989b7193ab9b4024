// The Express page: a tree of objects and their signal channels whose checks bind and unbind, in
// a fixed order within each channel type, closing gaps on the way.
#include <algorithm>
#include <tuple>
#include <vector>

#include "Configmanager.h"
#include "Dockform.h"
#include "Objectstore.h"
#include "Umain.h"
#include "sysutils.h"

namespace {

// Indexes 1..255 fit in the uint8_t channel index, so a type holds at most 255 channels.
constexpr size_t kTypeCapacity = 255;

// Maps a signal's Kind to the channel type it binds to: kinds 2, 3 and 4 give types 2, 1 and 3,
// and any other kind gives 0.
uint16_t TypeOfKind(uint8_t kind) {
    switch (kind) {
    case 2: return 2;
    case 3: return 1;
    case 4: return 3;
    default: return 0;
    }
}

// Tuples compare lexicographically: first by ParamType, then by the owner's Number (0 without an
// owner), then by Ordinal. This fixes the order of channels within a type.
auto Key(const TParamItem* p) {
    return std::make_tuple(p->ParamType, p->Owner ? p->Owner->Number : 0, p->Ordinal);
}

// The type's channels in ascending index.
std::vector<TParamItem*> ChannelsOfType(configmanager* config, uint16_t type) {
    ELEMList list;
    config->GetChannelsOfType(&list, type);
    std::vector<TParamItem*> out;
    while (list.Newest) {
        ELEM* e = list.Newest;
        out.push_back(static_cast<TParamItemP*>(e)->Item);
        list.Remove(e);
        delete e;
    }
    return out;
}

// Owned channels are rebound through their owner and unowned ones get their address set directly.
// Index is narrowed to uint8_t, so callers keep it within 0..255.
void Rebind(TParamItem* p, uint16_t type, int index) {
    if (p->Owner) {
        p->Owner->BindParam(type, static_cast<uint8_t>(index), p);
    } else {
        p->SetAddress(type, static_cast<uint8_t>(index));
    }
}

} // namespace

void TMainForm::FillExpressTree() {
    TTreeNodes* items = gwctObjectList->Items();
    // BeginUpdate and EndUpdate keep the tree from repainting for every node it adds.
    items->BeginUpdate();
    items->Clear();
    for (ELEM* e = ObjectSnapshot.Oldest; e; e = e->Newer) {
        TObjectItem* object = static_cast<TObjectItemP*>(e)->Item;
        TTreeNode* root = items->AddObject(nullptr, ObjectLineText(object), object);
        root->SetStateIndex(0);
        ELEMList signals;
        // Each object becomes a root node whose children are its signal channels, checked when the
        // channel is bound.
        object->ListSignalParams(&signals, true);
        for (ELEM* s = signals.Oldest; s; s = s->Newer) {
            TParamItem* p = static_cast<TParamItemP*>(s)->Item;
            TTreeNode* node = items->AddChildObject(root, p->Name, p);
            bool bound = p->ChannelType != 0 || p->ChannelIndex != 0;
            node->SetStateIndex(bound ? csChecked : csUnchecked);
        }
        // Only the list's wrappers are deleted; the channels stay referenced by the tree nodes.
        while (signals.Newest) {
            ELEM* s = signals.Newest;
            signals.Remove(s);
            delete s;
        }
    }
    items->EndUpdate();
    // No node is selected in the new tree: the grids show no channel, which may be gone.
    ClearChannelDetails(gwsgMainParamPropertiesExpress, gwsgSpecParamPropertiesExpress);
}

void TMainForm::gwctObjectListStateChanging(TObject*, TTreeNode* Node, TGwCheckState NewState,
                                            bool& AllowChange) {
    // Editing is allowed only for a configuration in the extended format. Otherwise the info
    // message is shown and the check state does not change.
    AllowChange = Config->HasExtendedFormat();
    if (!AllowChange) {
        AddMessage("Версия LOR-файла не поддерживает требуемые возможности. Для редактирования используйте "
                   "закладку \"Управление каналами\".",
                   kMessageInfo);
        mmMessageViewClick(this);
        return;
    }
    // Only checking a channel node is limited by capacity; unchecking, and object root nodes,
    // always pass.
    if (NewState != csChecked || !Node->Parent())
        return;
    auto* p = static_cast<TParamItem*>(Node->Data);
    std::vector<TParamItem*> bound = ChannelsOfType(Config, TypeOfKind(p->Kind));
    // A type holds indexes 1..255: the highest in use must leave room, dense or not.
    if (bound.size() >= kTypeCapacity || (!bound.empty() && bound.back()->ChannelIndex >= kTypeCapacity)) {
        AllowChange = false;
        AddMessage("Достигнуто максимально допустимое количество каналов", kMessageInfo);
        mmMessageViewClick(this);
    }
}

// Checking places the channel after the last one in its type whose Key is not greater, then shifts
// every later channel up by one. With channels at 1, 2 and 5, and the new key between the second
// and the third, the new channel gets 3 and the one at 5 moves to 6.
void TMainForm::gwctObjectListStateChange(TObject*, TTreeNode* Node, TGwCheckState NewState) {
    if (!Node->Parent())
        return;
    auto* p = static_cast<TParamItem*>(Node->Data);
    if (NewState == csChecked) {
        uint16_t type = TypeOfKind(p->Kind);
        std::vector<TParamItem*> list = ChannelsOfType(Config, type);
        int index = 1;
        size_t stop = list.size();
        for (size_t i = 0; i < list.size(); ++i) {
            if (Key(list[i]) > Key(p)) {
                stop = i;
                break;
            }
            index = list[i]->ChannelIndex + 1;
        }
        // The shift runs from the highest index down, so each channel moves into a free index and
        // two channels never share an index on the way.
        for (size_t i = list.size(); i-- > stop;)
            Rebind(list[i], type, list[i]->ChannelIndex + 1);
        Rebind(p, type, index);
    } else if (NewState == csUnchecked) {
        // Unchecking takes the channel's type and index before it is unbound; every higher channel
        // in that type then steps down by one. Unbinding index 3 from 1..5 moves 4 and 5 to 3 and
        // 4.
        uint16_t type = p->ChannelType;
        int index = p->ChannelIndex;
        Rebind(p, 0, 0);
        // The query runs after Rebind(p, 0, 0), so p is no longer among the type's channels and is
        // not shifted.
        for (TParamItem* q : ChannelsOfType(Config, type))
            if (q->ChannelIndex > index)
                Rebind(q, type, q->ChannelIndex - 1);
    }
    gwctObjectListClick(this);
}

void TMainForm::gwctObjectListClick(TObject*) {
    TTreeNode* node = gwctObjectList->Selected();
    // Only channel nodes (level 1) show details; clicking an object node leaves the grids as they
    // were.
    if (!node || node->Level() != 1)
        return;
    ShowChannel(static_cast<TParamItem*>(node->Data), gwsgMainParamPropertiesExpress,
                gwsgSpecParamPropertiesExpress, true);
}

void TMainForm::gwctObjectListKeyUp(TObject* Sender, WORD&, TShiftState) { gwctObjectListClick(Sender); }

void TMainForm::gwctObjectListCustomDrawItem(TCustomTreeView* Sender, TTreeNode* Node, TCustomDrawState State,
                                             bool&) {
    TCanvas* canvas = Sender->Canvas();
    // Only the colours are set here, so the tree still draws the item itself. Roots, checked
    // channels and unchecked channels each get two shades that alternate by sibling index.
    if (State.Contains(cdsSelected) || State.Contains(cdsFocused)) {
        canvas->Brush()->SetColor(clHighlight);
        canvas->Font()->SetColor(TColor(0xFFFFFF));
        return;
    }
    bool odd = Node->Index() % 2 != 0;
    TColor brush;
    if (Node->Level() == 0)
        brush = TColor(odd ? 0xEABBBB : 0xEADDDD);
    else if (Node->StateIndex() == csChecked)
        brush = TColor(odd ? 0xBBEABB : 0xDDEADD);
    else
        brush = TColor(odd ? 0xDDDDDD : 0xEEEEEE);
    canvas->Brush()->SetColor(brush);
    canvas->Font()->SetColor(clBlack);
}

void TMainForm::gwsgParamPropertiesExpressSelectCell(TObject* Sender, int, int ARow, bool& CanSelect) {
    auto* grid = static_cast<TGwStringGrid*>(Sender);
    if (!HoldsFocus(grid))
        return;
    TTreeNode* node = gwctObjectList->Selected();
    if (!node || node->Level() != 1)
        return;
    auto* p = static_cast<TParamItem*>(node->Data);
    // An editor opens only for a bound channel. The setpoint grid additionally needs an owner and
    // at least one setpoint name, which the last ShowChannel call left in SetpointNames.
    if ((p->ChannelType == 0 && p->ChannelIndex == 0) ||
        (grid == gwsgSpecParamPropertiesExpress && (SetpointNames->Count() == 0 || !p->Owner)))
        return;
    TPanel* host = HostFor(grid, ARow);
    TNotifyEvent exit = [this](TObject* s) { gwsgParamPropertiesExpressExit(s); };
    TWinControl* editor = grid == gwsgSpecParamPropertiesExpress
                              ? p->Owner->CreateSetpointEditor(p, ARow, host, exit, nullptr)
                              : CreateChannelPropertyEditor(p, ARow, host, exit, nullptr);
    if (ShowInHost(host, editor))
        CanSelect = true;
}

void TMainForm::gwsgParamPropertiesExpressExit(TObject* Sender) {
    if (Sender == gwsgMainParamPropertiesExpress || Sender == gwsgSpecParamPropertiesExpress)
        return;
    ReleaseEditor(Sender);
    CloseExpressEditors();
}

// Frees both hosts and redraws the selected channel's details from the tree through
// gwctObjectListClick.
void TMainForm::CloseExpressEditors() {
    FreeHosts(gwsgMainParamPropertiesExpress);
    FreeHosts(gwsgSpecParamPropertiesExpress);
    ShowNames();
    gwctObjectListClick(this);
}
