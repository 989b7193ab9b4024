// Tree view paths and colours; check tree states, cascades both ways, vetoes, deletion, keys and
// the text format both ways.
#include <gtest/gtest.h>

#include "Gwtreevw.h"
#include "forms.h"
#include "inputkit.h"
#include "messages.h"

namespace {

struct TFixture {
    // The application has to exist before the form and its trees.
    TFixture() { TApplication::QtApp(); }
    TForm Form{nullptr};
};

// Root
//   Child
//     Leaf
//   Другой
// Second
struct TPathFixture : TFixture {
    // The tree is created with the form as owner and is never deleted by the tests.
    TGwTreeView* Tree = new TGwTreeView(&Form);
    TTreeNode *Root, *Child, *Leaf, *Other, *Second;
    TPathFixture() {
        Tree->SetParent(&Form);
        Root = Tree->Items()->Add(nullptr, "Root");
        Child = Tree->Items()->AddChild(Root, "Child");
        Leaf = Tree->Items()->AddChild(Child, "Leaf");
        Other = Tree->Items()->AddChild(Root, "\xC4\xF0\xF3\xE3\xEE\xE9");
        // Adding with Root as the sibling puts Second on the top level, after Root.
        Second = Tree->Items()->Add(Root, "Second");
    }
};

TEST(GwTreeView, PathsNameEveryLevelWithATrailingBackslash) {
    TPathFixture f;
    // Each level's text is followed by a backslash, the last one included.
    EXPECT_EQ(TGwCustomTreeView::PathFromNode(f.Leaf), "Root\\Child\\Leaf\\");
    EXPECT_EQ(TGwCustomTreeView::PathFromNode(nullptr), "");
    struct Row {
        const char* Path;
        // A member pointer, so each row names a fixture node that is read from f at check time.
        TTreeNode* TPathFixture::*Expected;
    } rows[] = {
        {"Root\\Child\\", &TPathFixture::Child},
        {"rOOT\\cHILD", &TPathFixture::Child},
        {"ROOT\\CHILD\\LEAF\\", &TPathFixture::Leaf},
        {"root\\\xE4\xF0\xF3\xE3\xEE\xE9", &TPathFixture::Other}, // Cyrillic, lower case
        {"Second", &TPathFixture::Second},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.Path);
        EXPECT_EQ(f.Tree->NodeFromPath(r.Path), f.*r.Expected);
    }
    // A missing level, an unknown top node, a path deeper than any node and an empty path all find
    // nothing.
    for (const char* missing : {"Root\\Nothing\\", "Nothing", "Root\\Child\\Leaf\\More", ""}) {
        SCOPED_TRACE(missing);
        EXPECT_EQ(f.Tree->NodeFromPath(missing), nullptr);
    }
    // Selecting by path takes the same case-blind form with the backslash optional.
    f.Tree->SelectByPath("root\\child\\leaf");
    EXPECT_EQ(f.Tree->Selected(), f.Leaf);
}

TEST(GwTreeView, ColoursFollowEnabledStateAndAutoSelectExcludesAutoExpand) {
    TPathFixture f;
    f.Tree->SetColor(clYellow);
    EXPECT_EQ(f.Tree->NormalColor(), clYellow);
    EXPECT_EQ(f.Tree->FocusColor(), clYellow); // it followed the normal colour
    f.Tree->SetFocusColor(clAqua);
    f.Tree->SetColor(clLime);
    // Once the focus colour has been set on its own, later normal colours no longer carry into it.
    EXPECT_EQ(f.Tree->FocusColor(), clAqua);
    f.Tree->SetDisabledColor(clGray);
    f.Tree->SetEnabled(false);
    // A disabled tree shows the disabled colour; enabling it again restores lime, the last normal
    // colour.
    EXPECT_EQ(f.Tree->Color(), clGray);
    f.Tree->SetEnabled(true);
    EXPECT_EQ(f.Tree->Color(), clLime);
    f.Tree->SetAutoExpand(true);
    f.Tree->SetAutoSelect(true);
    // Turning AutoSelect on clears AutoExpand.
    EXPECT_FALSE(f.Tree->GetAutoExpand());
    f.Tree->SetFrameHotTrack(true);
    EXPECT_TRUE(f.Tree->FrameVisible());
}

// ---------------------------------------------------------------- check tree

// Parent with children A and B, B with child B1; every box unchecked.
struct TCheckFixture : TFixture {
    TGwCheckTree* Tree = new TGwCheckTree(&Form);
    TTreeNode *Parent, *A, *B, *B1;
    std::vector<std::string> Changes;
    TCheckFixture() {
        Tree->SetParent(&Form);
        Parent = Tree->Items()->Add(nullptr, "Parent");
        A = Tree->Items()->AddChild(Parent, "A");
        B = Tree->Items()->AddChild(Parent, "B");
        B1 = Tree->Items()->AddChild(B, "B1");
        // New nodes hold state index -1, which reads as csUnknown and is ignored by toggles; this
        // gives each node an empty box first.
        Tree->ShowNewNodesUnchecked();
        // Installed after setup, so only the tests' own changes are recorded, as "text=state".
        Tree->OnStateChange = [this](TObject*, TTreeNode* n, TGwCheckState s) {
            Changes.push_back(n->Text() + "=" + std::to_string(int(s)));
        };
    }
    // One digit per node, in the order Parent, A, B, B1: 0 unknown, 1 unchecked, 2 checked, 3
    // partly checked.
    std::string States() {
        std::string s;
        for (TTreeNode* n : {Parent, A, B, B1})
            s += std::to_string(int(TGwCheckTree::NodeState(n)));
        return s;
    }
};

TEST(GwCheckTree, TogglesCascadeDownAndUp) {
    TCheckFixture f;
    // A alone is checked, and the parent, with one checked and one unchecked child, turns partly
    // checked.
    f.Tree->ToggleCheckState(f.A);
    EXPECT_EQ(f.States(), "3211"); // the parent is partly checked
    // Checking B also checks B1 below it, and two checked children make the parent checked.
    f.Tree->ToggleCheckState(f.B);
    EXPECT_EQ(f.States(), "2222");
    // Unchecking the parent pushes unchecked down to every node.
    f.Tree->ToggleCheckState(f.Parent);
    EXPECT_EQ(f.States(), "1111");
    // A partly checked node checks its whole subtree.
    f.Tree->ToggleCheckState(f.A);
    ASSERT_EQ(f.States(), "3211");
    // Toggling a partly checked node always checks it.
    f.Tree->ToggleCheckState(f.Parent);
    EXPECT_EQ(f.States(), "2222");
}

TEST(GwCheckTree, AVetoKeepsOneChildAndParentsFollowTheActualStates) {
    TCheckFixture f;
    // Every change to A is vetoed.
    f.Tree->OnStateChanging = [&](TObject*, TTreeNode* n, TGwCheckState, bool& allow) { allow = n != f.A; };
    f.Tree->ToggleCheckState(f.Parent);
    // A stays unchecked while B and B1 check.
    EXPECT_EQ(f.States(), "2122");
    // Unchecking B1 recomputes B and then the parent from what the children really hold.
    f.Tree->ToggleCheckState(f.B1);
    // B follows its only child to unchecked, and then the parent, with A and B both unchecked,
    // does too.
    EXPECT_EQ(f.States(), "1111");
}

TEST(GwCheckTree, WithoutCascadeOnlyTheNodeChangesAndCompletionIsStillReported) {
    TCheckFixture f;
    f.Tree->CascadeChecks = false;
    int completed = 0;
    f.Tree->OnCascadeComplete = [&](TObject*, TTreeNode*) { ++completed; };
    f.Tree->ToggleCheckState(f.B);
    // Only B changes; B1 and the parent keep their empty boxes.
    EXPECT_EQ(f.States(), "1121");
    EXPECT_EQ(completed, 1);
}

TEST(GwCheckTree, DeletingTheOnlyCheckedChildUnchecksTheParentFirst) {
    TCheckFixture f;
    f.Tree->ToggleCheckState(f.A);
    // Deleting A recomputes the parent with A ignored, which leaves only the unchecked B.
    f.A->Delete();
    EXPECT_EQ(TGwCheckTree::NodeState(f.Parent), csUnchecked);
}

TEST(GwCheckTree, PartlyCheckedByCodeUnchecksTheSubtree) {
    TCheckFixture f;
    f.Tree->ToggleCheckState(f.B);
    // The toggle checked B and B1; in the cascade the partial state counts as not checked.
    f.Tree->ChangeNodeCheckState(f.B, csPartiallyChecked);
    EXPECT_EQ(TGwCheckTree::NodeState(f.B1), csUnchecked);
    EXPECT_EQ(f.Tree->GetItemState(99), csUnknown);
}

TEST(GwCheckTree, SpaceTogglesTheSelectedNode) {
    TCheckFixture f;
    f.Tree->SetSelected(f.B1);
    // The form must be shown and the tree must hold focus for the key press to reach it.
    f.Form.Show();
    f.Tree->SetFocus();
    inputkit::Press(f.Tree, inputkit::Key::Space);
    // B1 is checked, B follows its only child, and the parent sees A unchecked and B checked.
    EXPECT_EQ(f.States(), "3122");
}

TEST(GwCheckTree, TextFormatRoundTripsWithoutEvents) {
    TFixture app;
    TGwCheckTree tree(&app.Form);
    tree.SetParent(&app.Form);
    TTreeNode* objects = tree.Items()->Add(nullptr, "Objects");
    TTreeNode* meter = tree.Items()->AddChild(objects, "Meter");
    objects->SetStateIndex(csUnchecked);
    meter->SetStateIndex(csChecked);
    const std::string text = tree.SaveToText();
    // The root gets no tab, and unset image indexes are saved as -1.
    EXPECT_EQ(text, "1|-1|-1|Objects\r\n\t2|-1|-1|Meter\r\n");

    TGwCheckTree copy(&app.Form);
    copy.SetParent(&app.Form);
    int events = 0;
    copy.OnStateChange = [&](TObject*, TTreeNode*, TGwCheckState) { ++events; };
    TStringList lines;
    // The extra bar stays in Register's text; the two spaces make Plain level 2, a sibling of
    // Register, and it is saved with tabs.
    lines.SetText(text + "\t\t3|4|5|Register|with bar\n  Plain\n");
    copy.LoadFromLines(&lines);
    EXPECT_EQ(copy.SaveToText(), text + "\t\t3|4|5|Register|with bar\r\n\t\t-1|-1|-1|Plain\r\n");
    // Loading fires no state change events.
    EXPECT_EQ(events, 0);
}

TEST(GwCheckTree, AJumpOfTwoLevelsIsRefusedWithTheLinesBeforeKept) {
    TFixture app;
    TGwCheckTree tree(&app.Form);
    TStringList lines;
    // Deep sits two levels below Top and is refused.
    lines.SetText("1|-1|-1|Top\n\t\t1|-1|-1|Deep\n");
    EXPECT_THROW(tree.LoadFromLines(&lines), ETreeViewError);
    // Top, read before the bad line, stays.
    EXPECT_EQ(tree.Items()->Count(), 1);
    // A first field that isn't a number fails the integer conversion.
    lines.SetText("x|1|1|Top\n");
    EXPECT_THROW(tree.LoadFromLines(&lines), EConvertError);
}

// The first line read becomes a top-level node however deep it is indented; the lines after it
// are placed against it.
TEST(GwCheckTree, AnIndentedFirstLineLoadsAtTheTop) {
    const struct {
        const char* Name;
        const char* Text;
        const char* Saved;
    } cases[] = {
        {"one tab", "\t2|-1|-1|Meter\n", "2|-1|-1|Meter\r\n"},
        {"spaces and tabs", "  \t1|3|3|Meter\n", "1|3|3|Meter\r\n"},
        {"then a child", "\t\t1|-1|-1|Objects\n\t2|-1|-1|Meter\n", "1|-1|-1|Objects\r\n\t2|-1|-1|Meter\r\n"},
        {"then a sibling", "\t1|-1|-1|Objects\n1|-1|-1|Relays\n", "1|-1|-1|Objects\r\n1|-1|-1|Relays\r\n"}};
    for (const auto& c : cases) {
        TFixture app;
        TGwCheckTree tree(&app.Form);
        TStringList lines;
        lines.SetText(c.Text);
        EXPECT_NO_THROW(tree.LoadFromLines(&lines)) << c.Name;
        EXPECT_EQ(tree.SaveToText(), c.Saved) << c.Name;
    }
    // The lines view places its first node by the same rule.
    TFixture app;
    TGwCheckTree tree(&app.Form);
    TGwCheckTreeStrings view(tree.Items());
    EXPECT_NO_THROW(view.Add("\t\tFirst"));
    // The node is at level 0, so no tab is shown.
    EXPECT_EQ(view.Strings(0), "First");
}

TEST(GwCheckTree, LinesViewAddsIndentedNodesAndSkipsCtrlZ) {
    TFixture app;
    TGwCheckTree tree(&app.Form);
    TGwCheckTreeStrings lines(tree.Items());
    lines.Add("Top");
    lines.Add("\tChild");
    lines.Add("\x1A");
    lines.Add("Next");
    // The lone Ctrl-Z added no node, which leaves three.
    EXPECT_EQ(lines.Count(), 3);
    EXPECT_EQ(lines.Strings(1), "\tChild");
    // Next climbs from Child's level to Top's and is added after Top, at absolute index 2.
    EXPECT_EQ(tree.Items()->Item(2)->Level(), 0);
    // Two levels below Next, the last node, is refused.
    EXPECT_THROW(lines.Add("\t\tToo deep"), ETreeViewError);
}

} // namespace
