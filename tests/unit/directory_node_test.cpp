#include "viewer/tree/directory_node.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "tests/unit/tree_builder.h"
#include "viewer/tree/node_origin.h"
#include "viewer/tree/tree_host.h"

using namespace treetest;

namespace {

// C:\ with a\a1\a11, a\a2 and b.
class SmallTree : public ::testing::Test {
protected:
    SmallTree() : root(new DirectoryNode("C:\\", 0, &host, nullptr))
    {
        a = AddChild(*root, "a");
        a1 = AddChild(*a, "a1");
        a11 = AddChild(*a1, "a11");
        a2 = AddChild(*a, "a2");
        b = AddChild(*root, "b");
        host.rootNode = root.get();
        host.selectedNode = root.get();
        host.currentNode = root.get();
    }

    RecordingHost host;
    std::unique_ptr<DirectoryNode> root;
    DirectoryNode* a;
    DirectoryNode* a1;
    DirectoryNode* a11;
    DirectoryNode* a2;
    DirectoryNode* b;
};

TEST_F(SmallTree, FullPathJoinsWithExactlyOneBackslash)
{
    EXPECT_STREQ(root->FullPath().get(), "C:\\");
    EXPECT_STREQ(a->FullPath().get(), "C:\\a");
    EXPECT_STREQ(a11->FullPath().get(), "C:\\a\\a1\\a11");
    EXPECT_STREQ(b->FullPath().get(), "C:\\b");
}

TEST(FullPath, RootWithoutBackslashGetsOneBeforeItsChildren)
{
    DirectoryNode root("Z:\\tmp", 0, nullptr, nullptr);
    DirectoryNode* child = AddChild(root, "x");
    EXPECT_STREQ(root.FullPath().get(), "Z:\\tmp");
    EXPECT_STREQ(child->FullPath().get(), "Z:\\tmp\\x");
}

TEST(FullPath, LongNamesOnManyLevelsAreNotCut)
{
    // Longer than 260 bytes per level: the path is sized to fit exactly.
    DirectoryNode root("C:\\", 0, nullptr, nullptr);
    std::string expected = "C:\\";
    DirectoryNode* node = &root;
    for (int level = 0; level < 6; ++level) {
        std::string name(300 + level, static_cast<char>('a' + level));
        node = AddChild(*node, name.c_str());
        expected += (level ? "\\" : "") + name;
    }
    std::unique_ptr<char[]> path = node->FullPath();
    EXPECT_EQ(std::strlen(path.get()), expected.size());
    EXPECT_EQ(std::string(path.get()), expected);
}

TEST_F(SmallTree, StrictDescendantsLieBelowTheAncestor)
{
    struct Case {
        const char* name;
        const DirectoryNode* node;
        const DirectoryNode* ancestor;
        bool expected;
    };
    const Case cases[] = {
        {"child of root", a, root.get(), true},
        {"grandchild", a11, a, true},
        {"great-grandchild of root", a11, root.get(), true},
        {"itself", a, a, false},
        {"root of itself", root.get(), root.get(), false},
        {"parent below child", a, a1, false},
        {"sibling", b, a, false},
        {"cousin", a11, a2, false},
        {"niece in other branch", a11, b, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.node->IsStrictDescendantOf(c.ancestor), c.expected);
    }
}

TEST_F(SmallTree, CollapseMovesTheCurrentNodeOutOfTheHiddenPart)
{
    host.currentNode = a11;
    a->Collapse();
    EXPECT_EQ(host.currentNode, a);
    EXPECT_TRUE(a->collapsed);
    EXPECT_TRUE(a1->collapsed);
    EXPECT_TRUE(a11->collapsed);
    // The children stay in memory for a later expand.
    EXPECT_EQ(a->childCount, 2);
    EXPECT_EQ(host.redisplays, 1);
    EXPECT_EQ(host.refreshes, 1);
    EXPECT_FALSE(root->collapsed);
}

TEST_F(SmallTree, CollapseAlsoMovesTheSelectionOutOfTheHiddenPart)
{
    // A selected box inside a collapsed one is no longer drawn.
    host.selectedNode = a1;
    host.currentNode = b;
    root->Collapse();
    EXPECT_EQ(host.selectedNode, root.get());
    EXPECT_EQ(host.currentNode, root.get());
}

TEST_F(SmallTree, CollapsingWhatIsClosedDoesNotRelayout)
{
    b->Collapse(); // a leaf
    a11->Collapse();
    EXPECT_EQ(host.redisplays, 0);
    a->Collapse();
    EXPECT_EQ(host.redisplays, 1);
    a->Collapse(); // already closed with everything below it
    EXPECT_EQ(host.redisplays, 1);
    EXPECT_FALSE(host.treeChanged);
}

TEST_F(SmallTree, CollapseKeepsNodesOutsideTheSubtreeMarked)
{
    host.currentNode = b;
    host.selectedNode = a;
    a->Collapse();
    EXPECT_EQ(host.currentNode, b);
    EXPECT_EQ(host.selectedNode, a);
}

TEST_F(SmallTree, RelayoutPlacesTheMarksWhereTheyAreDrawn)
{
    host.SetTextHeight(11);
    host.selectedNode = a11;
    host.currentNode = b;
    root->RelayoutAndRefresh();
    LayoutPoint selected = NodeOrigin(*a11, host.metrics);
    LayoutPoint current = NodeOrigin(*b, host.metrics);
    EXPECT_EQ(host.selectedX, selected.x);
    EXPECT_EQ(host.selectedY, selected.y);
    EXPECT_EQ(host.currentX, current.x);
    EXPECT_EQ(host.currentY, current.y);
    // The layout really ran: b stands somewhere on the root's top face.
    EXPECT_EQ(root->children[b->index], b);
    EXPECT_GT(root->childrenWidth, 20);
    EXPECT_EQ(host.redisplays, 1);
    EXPECT_EQ(host.refreshes, 1);
}

TEST(DestroySubtree, FreesEverythingBelowAndIsSafeToRepeat)
{
    // Leaks and double frees show under the sanitizers.
    DirectoryNode* root = new DirectoryNode("C:\\", 0, nullptr, nullptr);
    DirectoryNode* a = AddChild(*root, "a");
    AddChild(*AddChild(*a, "a1"), "a11");
    AddChild(*root, "b");
    root->DestroySubtree();
    EXPECT_EQ(root->childCount, 0);
    EXPECT_EQ(root->children, nullptr);
    EXPECT_EQ(root->name, nullptr);
    delete root;
}

TEST(AttachChildren, ReplacesTheChildren)
{
    DirectoryNode root("C:\\", 0, nullptr, nullptr);
    AddChild(root, "old");
    DirectoryNode* fresh[] = {new DirectoryNode("x", 1, nullptr, &root), new DirectoryNode("y", 1, nullptr, &root)};
    root.AttachChildren(fresh, 2);
    ASSERT_EQ(root.childCount, 2);
    EXPECT_STREQ(root.children[0]->name, "x");
    EXPECT_STREQ(root.children[1]->name, "y");
}

} // namespace
