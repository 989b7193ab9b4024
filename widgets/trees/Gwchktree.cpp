// Check tree: three-state boxes kept consistent between parents and children, their text
// format, and the tree's nodes as lines (widget layer, trees).
#include <algorithm>

#include "Gwthemesrv.h"
#include "Gwtreevw.h"
#include "messages.h"
#include "sysutils.h"

namespace {

// Leading tabs and spaces: the level; the rest: the line.
int CountLevel(const std::string& Line, std::string& Rest) {
    // Each tab or space counts as one level, mixed freely: "\t  x" gives level 3 and Rest "x".
    size_t i = 0;
    while (i < Line.size() && (Line[i] == '\t' || Line[i] == ' '))
        ++i;
    Rest = Line.substr(i);
    return int(i);
}

} // namespace

TTreeNode* AddNodeAtLevel(TTreeNodes* Nodes, TTreeNode* Last, int Level, const std::string& Text) {
    // The error names the offending level and text, for example Invalid level (2) for item "Deep".
    auto invalid = [&] {
        return ETreeViewError("Invalid level (" + IntToStr(Level) + ") for item \"" + Text + "\"");
    };
    // The first node goes to the top whatever its indentation: there is nothing to place it against.
    if (!Last)
        return Nodes->Add(nullptr, Text);
    const int lastLevel = Last->Level();
    // At Last's level the new node becomes Last's sibling.
    if (Level == lastLevel)
        return Nodes->Add(Last, Text);
    // One level deeper, it becomes Last's child.
    if (Level == lastLevel + 1)
        return Nodes->AddChild(Last, Text);
    // Two or more levels deeper there is no node to place it under.
    if (Level > lastLevel + 1)
        throw invalid();
    // Climbing up: walk Last's ancestors until one sits at Level, then add beside it; from Last at
    // level 3, Level 1 stops at the grandparent. A negative Level runs off the top and is refused.
    TTreeNode* sibling = Last;
    while (sibling && sibling->Level() > Level)
        sibling = sibling->Parent();
    if (!sibling)
        throw invalid();
    return Nodes->Add(sibling, Text);
}

// ---------------------------------------------------------------- lines view

std::string TGwCheckTreeStrings::Get(int Index) const {
    // Index is the node's absolute position in the tree; if no node is there, EListError is
    // raised.
    const TTreeNode* n = FNodes->Item(Index);
    if (!n)
        throw EListError("List index out of bounds (" + IntToStr(Index) + ")");
    // One tab per level, so the line reads back through Add to the same place.
    return std::string(size_t(n->Level()), '\t') + n->Text();
}

TObject* TGwCheckTreeStrings::GetObject(int Index) const {
    const TTreeNode* n = FNodes->Item(Index);
    // The node's Data is returned as the object; an index out of range yields null.
    return n ? static_cast<TObject*>(n->Data) : nullptr;
}

void TGwCheckTreeStrings::PutObject(int Index, TObject* Object) {
    // An index out of range is ignored, as it is in Delete.
    if (TTreeNode* n = FNodes->Item(Index))
        n->Data = Object;
}

void TGwCheckTreeStrings::Delete(int Index) {
    if (TTreeNode* n = FNodes->Item(Index))
        n->Delete();
}

void TGwCheckTreeStrings::Insert(int Index, const std::string& S) {
    // Inserts before the node at Index; an index past the end appends a top-level node.
    TTreeNode* at = FNodes->Item(Index);
    at ? FNodes->Insert(at, S) : FNodes->Add(nullptr, S);
}

int TGwCheckTreeStrings::Add(const std::string& S) {
    // A lone Ctrl-Z character is dropped, and -1 is returned.
    if (S == "\x1A")
        return -1;
    std::string text;
    const int level = CountLevel(S, text);
    // The count before adding is the new node's index: the node goes after the current last node,
    // and every ancestor of that node is already the last among its siblings.
    const int count = FNodes->Count();
    // The last node in absolute order is the reference for the level.
    AddNodeAtLevel(FNodes, count ? FNodes->Item(count - 1) : nullptr, level, text);
    return count;
}

void TGwCheckTreeStrings::SetUpdateState(bool Updating) {
    // The TStrings update bracket is forwarded to the nodes' own.
    Updating ? FNodes->BeginUpdate() : FNodes->EndUpdate();
}

// ---------------------------------------------------------------- check tree

TGwCheckTree::TGwCheckTree(TComponent* AOwner) : TGwCustomTreeView(AOwner) {
    SetAutoSelect(false);
    SetReadOnly(true);
    // The tree owns its check image list, which has no owner component.
    FCheckImages = std::make_unique<TImageList>(nullptr);
    FCheckImages->SetName("CheckImages");
    InitStateImages();
    // The images are built before they become the state images.
    SetStateImages(FCheckImages.get());
}

// The state images are detached here, before the unique_ptr member frees the list after this body
// runs.
TGwCheckTree::~TGwCheckTree() { SetStateImages(nullptr); }

// Four 16 x 16 images indexed by check state: 0 and 1 an empty box, 2 a ticked one, 3 a mixed one.
// Visual styles draw the themed check box; else our own 13 x 13 box sits at (2, 2).
void TGwCheckTree::InitStateImages() {
    // Clearing first keeps exactly four images across rebuilds.
    FCheckImages->Clear();
    FCheckImages->SetWidth(16);
    FCheckImages->SetHeight(16);
    // Olive fills each cell first and is the mask colour given to AddMasked, so whatever stays
    // olive is transparent.
    const TColor olive = TColor(RGB(128, 128, 0));
    // The indexes line up with TGwCheckState, so csUnknown (0) and csUnchecked (1) both show an
    // empty box.
    const TCheckBoxState looks[] = {cbUnchecked, cbUnchecked, cbChecked, cbGrayed};
    const TThemedButton themed[] = {tbCheckBoxUncheckedNormal, tbCheckBoxUncheckedNormal,
                                    tbCheckBoxCheckedNormal, tbCheckBoxMixedNormal};
    TThemeServices* themes = ThemeServices();
    for (int i = 0; i < 4; ++i) {
        TBitmap b;
        b.SetSize(16, 16);
        b.Canvas()->Brush()->SetColor(olive);
        b.Canvas()->FillRect(TRect(0, 0, 16, 16));
        if (themes->ThemesEnabled()) {
            themes->DrawElement(b.Canvas(), themes->GetElementDetails(themed[i]), TRect(0, 0, 16, 16));
        } else {
            TGwGlyphColors colours;
            colours.FrameColor = FrameColor();
            colours.HighlightColor = FHighlightColor;
            colours.DisabledColor = DisabledColor();
            colours.FillColor = clWindow;
            DrawCheckBox(b.Canvas(), TRect(2, 2, 15, 15), looks[i], colours);
        }
        FCheckImages->AddMasked(&b, olive);
    }
}

void TGwCheckTree::SetHighlightColor(TColor Value) {
    FHighlightColor = Value;
    // A new highlight colour redraws the boxes, then the control.
    InitStateImages();
    Invalidate();
}

void TGwCheckTree::SetFrameColor(TColor Value) {
    TGwCustomTreeView::SetFrameColor(Value);
    // Skipped while the image list doesn't exist yet.
    if (FCheckImages) {
        InitStateImages();
        Invalidate();
    }
}

TGwCheckState TGwCheckTree::NodeState(const TTreeNode* Node) {
    // A null node, or a state index outside 0..3 such as the -1 of a node never given a state,
    // reads as csUnknown.
    const int s = Node ? Node->StateIndex() : 0;
    return s >= csUnknown && s <= csPartiallyChecked ? TGwCheckState(s) : csUnknown;
}

TGwCheckState TGwCheckTree::GetItemState(int Index) const {
    return Index >= 0 && Index < Items()->Count() ? NodeState(Items()->Item(Index)) : csUnknown;
}

void TGwCheckTree::SetItemState(int Index, TGwCheckState Value) {
    // Unlike GetItemState, an index out of range raises; an unchanged state does nothing, and a
    // change goes through ChangeNodeCheckState and so cascades.
    if (Index < 0 || Index >= Items()->Count())
        throw EListError("List index out of bounds (" + IntToStr(Index) + ")");
    TTreeNode* n = Items()->Item(Index);
    if (NodeState(n) != Value)
        ChangeNodeCheckState(n, Value);
}

bool TGwCheckTree::CanChangeState(TTreeNode* Node, TGwCheckState NewState) {
    // With no handler, every change is allowed.
    bool allow = true;
    if (OnStateChanging)
        OnStateChanging(this, Node, NewState, allow);
    return allow;
}

void TGwCheckTree::StateChange(TTreeNode* Node, TGwCheckState NewState) {
    if (OnStateChange)
        OnStateChange(this, Node, NewState);
}

void TGwCheckTree::CascadeComplete(TTreeNode* Node) {
    if (OnCascadeComplete)
        OnCascadeComplete(this, Node);
}

void TGwCheckTree::SetNodeCheckState(TTreeNode* Node, TGwCheckState NewState) {
    // A veto leaves the node as it is and fires no event; otherwise the change event fires even
    // when the node already held NewState, so cascades also report nodes they leave unchanged.
    if (!CanChangeState(Node, NewState))
        return;
    Node->SetStateIndex(NewState);
    StateChange(Node, NewState);
}

void TGwCheckTree::ForceCheckState(TTreeNode* Node, TGwCheckState NewState) {
    // Bypasses OnStateChanging and the cascade, and reports only a real change.
    if (NodeState(Node) == NewState)
        return;
    Node->SetStateIndex(NewState);
    StateChange(Node, NewState);
}

void TGwCheckTree::ToggleCheckState(TTreeNode* Node) {
    // Clearing the press flag keeps a pending mouse-up from toggling again.
    FMouseDownOnCheck = false;
    // Nodes without a state are left alone.
    if (!Node || NodeState(Node) == csUnknown)
        return;
    // Checked turns unchecked; unchecked and partly checked both turn checked.
    SetNodeCheckState(Node, NodeState(Node) == csChecked ? csUnchecked : csChecked);
    if (CascadeChecks) {
        // The state is read back after the veto, so the cascade spreads what the node really
        // holds.
        const bool checked = NodeState(Node) == csChecked;
        UpdateChildren(Node, checked);
        UpdateParents(Node, checked);
    }
    // Reported whether or not CascadeChecks is on.
    CascadeComplete(Node);
}

void TGwCheckTree::ChangeNodeCheckState(TTreeNode* Node, TGwCheckState NewState) {
    // Unlike ToggleCheckState, any NewState is taken, including csUnknown and csPartiallyChecked,
    // and the cascade runs even when the node's state didn't change.
    FMouseDownOnCheck = false;
    if (!Node)
        return;
    if (NodeState(Node) != NewState)
        SetNodeCheckState(Node, NewState);
    if (CascadeChecks) {
        // Anything but csChecked cascades as unchecked, so a node set to partly checked unchecks
        // its subtree while keeping its own partial state.
        const bool checked = NodeState(Node) == csChecked;
        UpdateChildren(Node, checked);
        UpdateParents(Node, checked);
    }
}

void TGwCheckTree::UpdateChildren(TTreeNode* Node, bool Checked) {
    const TGwCheckState state = Checked ? csChecked : csUnchecked;
    // Pre-order through the subtree: GetNext walks a node, its children, then its next sibling.
    const int depth = Node->Level();
    // The walk ends at the first node that is not deeper than Node, just past its subtree; a
    // vetoed node keeps its state, but its descendants are still set.
    for (TTreeNode* n = Node->GetNext(); n && n->Level() > depth; n = n->GetNext())
        SetNodeCheckState(n, state);
    if (OnUpdateChildren)
        OnUpdateChildren(this);
}

// The first partly checked child, or the first mix of checked and unchecked children, decides
// csPartiallyChecked at once. Children in csUnknown and IgnoreNode don't count, so having no
// counted children gives csUnchecked. With A checked and B unchecked the result is partly checked;
// with A ignored it is unchecked.
TGwCheckState TGwCheckTree::RuleFromChildren(const TTreeNode* Node, const TTreeNode* IgnoreNode) {
    int checked = 0, unchecked = 0;
    for (int i = 0; i < Node->Count(); ++i) {
        const TTreeNode* child = Node->Item(i);
        if (child == IgnoreNode)
            continue;
        switch (NodeState(child)) {
        case csPartiallyChecked: return csPartiallyChecked;
        case csChecked: ++checked; break;
        case csUnchecked: ++unchecked; break;
        case csUnknown: break;
        }
        if (checked && unchecked)
            return csPartiallyChecked;
    }
    return checked ? csChecked : csUnchecked;
}

void TGwCheckTree::UpdateParents(TTreeNode* Node, bool) {
    // The Checked argument is unused: each ancestor in turn is recomputed from its children's
    // actual states, so a vetoed child counts as it stands. With A checked and B unchecked, the
    // parent becomes partly checked, and so does the parent's own parent.
    for (TTreeNode* n = Node; n && n->Parent(); n = n->Parent())
        SetNodeCheckState(n->Parent(), RuleFromChildren(n->Parent(), nullptr));
}

void TGwCheckTree::UpdateStateFromChildren(TTreeNode* Node, TTreeNode* IgnoreNode) {
    if (!CascadeChecks || !Node)
        return;
    const TGwCheckState state = RuleFromChildren(Node, IgnoreNode);
    SetNodeCheckState(Node, state);
    // A partly checked result stops here; a whole result is pushed down the subtree and up to the
    // ancestors.
    if (state == csPartiallyChecked)
        return;
    UpdateChildren(Node, state == csChecked);
    UpdateParents(Node, state == csChecked);
}

void TGwCheckTree::UpdateCascadingStates(TTreeNode* Node) {
    if (!CascadeChecks || !Node)
        return;
    const TGwCheckState state = NodeState(Node);
    // Partly checked and unknown nodes spread nothing.
    if (state != csChecked && state != csUnchecked)
        return;
    UpdateChildren(Node, state == csChecked);
    UpdateParents(Node, state == csChecked);
}

void TGwCheckTree::UpdateChildrenCascadingStates(TTreeNode* Node) {
    if (!CascadeChecks || !Node)
        return;
    // Recurses down to the leaves and spreads each leaf's state upward; inner nodes are only
    // recomputed from below and never pushed down.
    if (!Node->HasChildren()) {
        UpdateCascadingStates(Node);
        return;
    }
    for (int i = 0; i < Node->Count(); ++i) {
        TTreeNode* child = Node->Item(i);
        child->HasChildren() ? UpdateChildrenCascadingStates(child) : UpdateCascadingStates(child);
    }
}

void TGwCheckTree::SetAllNodes(TGwCheckState State) {
    // Writes the state index directly: no veto, no events and no cascade.
    for (int i = 0; i < Items()->Count(); ++i)
        Items()->Item(i)->SetStateIndex(State);
}

void TGwCheckTree::SetAllChildren(TTreeNode* Node, TGwCheckState State) {
    // Covers Node, each sibling after it and all of their descendants, writing directly as
    // SetAllNodes does.
    for (TTreeNode* n = Node; n; n = n->getNextSibling()) {
        n->SetStateIndex(State);
        if (n->HasChildren())
            SetAllChildren(n->getFirstChild(), State);
    }
}

void TGwCheckTree::ShowNewNodesUnchecked() {
    for (int i = 0; i < Items()->Count(); ++i) {
        TTreeNode* n = Items()->Item(i);
        // -1 is the state index of a node never given one; other values are left as they are.
        if (n->StateIndex() == -1)
            n->SetStateIndex(csUnchecked);
    }
}

void TGwCheckTree::Delete(TTreeNode* Node) {
    // The node still counts among its parent's children until the base Delete removes it, so it is
    // named as the one to ignore; this step is skipped while the control is being destroyed.
    if (CascadeChecks && Node && Node->Parent() && !ComponentState().Contains(csDestroying))
        UpdateStateFromChildren(Node->Parent(), Node);
    TGwCustomTreeView::Delete(Node);
}

void TGwCheckTree::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    // The hit test uses the node selected before this press, because the base handler runs
    // afterwards.
    TTreeNode* n = Selected();
    if (n && Button == mbLeft) {
        const TRect text = n->DisplayRect(true);
        const int imageWidth = Images() ? Images()->Width() : 0;
        const int boxWidth = FCheckImages->Width();
        // The box is the strip, one box wide, just left of the image column in front of the text:
        // with text.Left 60, an image 16 wide and a 16-wide box, X from 29 to 44 counts.
        if (X > text.Left - boxWidth - imageWidth && X <= text.Left - imageWidth && Y >= text.Top &&
            Y < text.Bottom) {
            FMouseDownOnCheck = true;
            FMouseDownIndex = n->AbsoluteIndex();
        }
    }
    TGwCustomTreeView::MouseDown(Button, Shift, X, Y);
}

void TGwCheckTree::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TTreeNode* n = Selected();
    // The node pressed may have gone meanwhile: compare indexes, never look one up.
    if (Button == mbLeft && FMouseDownOnCheck && n && n->AbsoluteIndex() == FMouseDownIndex &&
        ClientRect().Contains(TPoint(X, Y)))
        ToggleCheckState(n);
    TGwCustomTreeView::MouseUp(Button, Shift, X, Y);
}

void TGwCheckTree::KeyUp(WORD& Key, TShiftState Shift) {
    // Space toggles on release, except while a label is being edited.
    if (Key == VK_SPACE && !IsEditing())
        ToggleCheckState(Selected());
    TGwCustomTreeView::KeyUp(Key, Shift);
}

void TGwCheckTree::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case WM_CHAR:
        // Space characters never reach the base view; the toggle comes from KeyUp instead.
        if (Message.WParam == ' ')
            return;
        break;
    // Before every paint, nodes without a state get an empty box.
    case WM_PAINT: ShowNewNodesUnchecked(); break;
    default: break;
    }
    TGwCustomTreeView::Dispatch(Message);
}

// ---------------------------------------------------------------- text format

void TGwCheckTree::LoadFromLines(TStrings* Lines) {
    TTreeNodes* nodes = Items();
    // Clearing happens before the update bracket.
    nodes->Clear();
    WithinUpdate(nodes, [&] {
        TTreeNode* last = nullptr;
        for (int i = 0; i < Lines->Count(); ++i) {
            std::string rest;
            const int level = CountLevel(Lines->Strings(i), rest);
            // Up to three numbers are read, one before each of the first three bars; missing ones
            // stay -1, and everything after the third bar is text, bars included.
            // "3|4|5|Register|with bar" gives the text "Register|with bar", a line with no bar
            // gets -1 for all three, and a field that isn't a number raises EConvertError from
            // StrToInt.
            int numbers[3] = {-1, -1, -1};
            for (int k = 0; k < 3; ++k) {
                const size_t bar = rest.find('|');
                if (bar == std::string::npos)
                    break;
                numbers[k] = StrToInt(rest.substr(0, bar));
                rest.erase(0, bar + 1);
            }
            // A refused level raises out of the loop, leaving the nodes added so far in place.
            last = AddNodeAtLevel(nodes, last, level, rest);
            // States are written directly, so loading fires no change events and no cascades.
            last->SetStateIndex(numbers[0]);
            last->SetImageIndex(numbers[1]);
            last->SetSelectedIndex(numbers[2]);
        }
    });
}

void TGwCheckTree::LoadFromStream(TStream* Stream) {
    TStringList lines;
    lines.LoadFromStream(Stream);
    LoadFromLines(&lines);
}

void TGwCheckTree::LoadFromFile(const std::string& FileName) {
    TStringList lines;
    lines.LoadFromFile(FileName);
    LoadFromLines(&lines);
}

std::string TGwCheckTree::SaveToText() {
    std::string text;
    for (int i = 0; i < Items()->Count(); ++i) {
        const TTreeNode* n = Items()->Item(i);
        // The three numbers are written even when -1, and each line ends with CR LF; a text
        // holding bars loads back whole because only the first three bars split.
        text += std::string(size_t(n->Level()), '\t') + IntToStr(n->StateIndex()) + "|" +
                IntToStr(n->ImageIndex()) + "|" + IntToStr(n->SelectedIndex()) + "|" + n->Text() + "\r\n";
    }
    return text;
}

void TGwCheckTree::SaveToStream(TStream* Stream) {
    const std::string text = SaveToText();
    // Only the text's bytes are written, with no terminator or length.
    Stream->WriteBuffer(text.data(), int(text.size()));
}

void TGwCheckTree::SaveToFile(const std::string& FileName) {
    // fmCreate creates the file or empties an existing one.
    TFileStream file(FileName, fmCreate);
    SaveToStream(&file);
}
