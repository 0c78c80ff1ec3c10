#include "viewer/frame/selection_walk.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/unit/tree_builder.h"
#include "viewer/tree/directory_node.h"
#include "viewer/tree/node_origin.h"

using namespace treetest;

namespace {

// What the walk drew: the mark on or off a node, at the origin the host had
// for it then.
struct Drawn {
    const DirectoryNode* node;
    int32_t x, y;
    bool selected;
    bool operator==(const Drawn& other) const
    {
        return node == other.node && x == other.x && y == other.y && selected == other.selected;
    }
};

std::ostream& operator<<(std::ostream& out, const Drawn& d)
{
    return out << d.node->name << " (" << d.x << ", " << d.y << ")" << (d.selected ? " on" : " off");
}

class RecordingMark : public SelectionMark {
public:
    explicit RecordingMark(TreeHost& host) : host_(host) {}
    void ShowSelection(bool selected) override
    {
        drawn.push_back({host_.selectedNode, host_.selectedX, host_.selectedY, selected});
    }
    std::vector<Drawn> drawn;

private:
    TreeHost& host_;
};

// The root holds: a (open, two children), b (a leaf), c (its child hidden),
// d (open, one child).
class WalkTest : public ::testing::Test {
protected:
    WalkTest() : root("C:\\", 0, &host, nullptr)
    {
        a = AddChild(root, "alpha");
        a1 = AddChild(*a, "one");
        a2 = AddChild(*a, "two");
        b = AddChild(root, "b");
        c = AddChild(root, "closed");
        AddChild(*c, "hidden");
        c->collapsed = true;
        d = AddChild(root, "d");
        only = AddChild(*d, "only child");
        host.rootNode = &root;
        LayoutTree(host);
    }

    void Select(DirectoryNode* node)
    {
        host.selectedNode = node;
        LayoutPoint at = NodeOrigin(*node, host.metrics);
        host.selectedX = at.x;
        host.selectedY = at.y;
    }

    Drawn At(const DirectoryNode* node, bool selected) const
    {
        LayoutPoint at = NodeOrigin(*node, host.metrics);
        return {node, at.x, at.y, selected};
    }

    RecordingHost host;
    DirectoryNode root;
    DirectoryNode *a, *a1, *a2, *b, *c, *d, *only;
};

TEST_F(WalkTest, ArrowKeysMoveTheSelectionAndItsMark)
{
    const std::vector<DirectoryNode*> children(root.children, root.children + root.childCount);
    DirectoryNode* first = children.front();
    DirectoryNode* last = children.back();
    struct Case {
        const char* name;
        DirectoryNode* from;
        WalkDirection direction;
        DirectoryNode* to; // null: stays, nothing drawn
    };
    const Case cases[] = {
        {"root: Left does nothing", &root, WalkDirection::PreviousSibling, nullptr},
        {"root: Right does nothing", &root, WalkDirection::NextSibling, nullptr},
        {"root: Down does nothing", &root, WalkDirection::Parent, nullptr},
        {"root: Up to its first child", &root, WalkDirection::FirstChild, first},
        {"Right to the next sibling", first, WalkDirection::NextSibling, children[1]},
        {"Left to the previous sibling", children[1], WalkDirection::PreviousSibling, first},
        {"Right on the last child wraps to the first", last, WalkDirection::NextSibling, first},
        {"Left on the first child wraps to the last", first, WalkDirection::PreviousSibling, last},
        {"Down to the parent", a2, WalkDirection::Parent, a},
        {"Up on an open node: its first child", a, WalkDirection::FirstChild, a->children[0]},
        {"Up on a collapsed node does nothing", c, WalkDirection::FirstChild, nullptr},
        {"Up on a leaf does nothing", b, WalkDirection::FirstChild, nullptr},
        {"Right on an only child: left and entered again", only, WalkDirection::NextSibling, only},
        {"Left on an only child: left and entered again", only, WalkDirection::PreviousSibling, only},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        Select(test.from);
        RecordingMark mark(host);
        EXPECT_EQ(WalkSelection(host, test.direction, mark), test.to != nullptr);
        DirectoryNode* expected = test.to ? test.to : test.from;
        EXPECT_EQ(host.selectedNode, expected) << host.selectedNode->name;
        LayoutPoint at = NodeOrigin(*expected, host.metrics);
        EXPECT_EQ(host.selectedX, at.x);
        EXPECT_EQ(host.selectedY, at.y);
        if (test.to) {
            // The mark comes off the old box where it is drawn and goes on
            // the new one where it is drawn.
            EXPECT_EQ(mark.drawn, (std::vector<Drawn>{At(test.from, false), At(test.to, true)}));
        } else {
            EXPECT_TRUE(mark.drawn.empty());
        }
    }
}

TEST(SelectionWalk, ArrowKeysAreTheOnlyWalkingKeys)
{
    struct Case {
        uint32_t key;
        bool walks;
        WalkDirection direction;
    };
    const Case cases[] = {{37, true, WalkDirection::PreviousSibling}, {38, true, WalkDirection::FirstChild},
                          {39, true, WalkDirection::NextSibling},     {40, true, WalkDirection::Parent},
                          {13, false, WalkDirection::Parent},         {36, false, WalkDirection::Parent},
                          {41, false, WalkDirection::Parent}};
    for (const Case& c : cases) {
        WalkDirection direction = WalkDirection::Parent;
        EXPECT_EQ(WalkDirectionForKey(c.key, &direction), c.walks) << c.key;
        if (c.walks) {
            EXPECT_EQ(direction, c.direction) << c.key;
        }
    }
}

// Random walks on random trees: the origin kept step by step from the
// offsets is always where the full redraw draws the box, and Down then Up
// from a first child, or Left then Right, come back to the same node.
TEST(SelectionWalk, OriginFollowsTheBoxOnAnyWalk)
{
    Random random(31);
    for (int textHeight : {11, 13}) {
        for (int run = 0; run < 20; ++run) {
            RecordingHost host;
            host.SetTextHeight(textHeight);
            DirectoryNode root("R:\\", 0, &host, nullptr);
            std::vector<DirectoryNode*> open = {&root};
            for (int i = 0; i < 60; ++i) {
                DirectoryNode* parent = open[random.Below(static_cast<uint32_t>(open.size()))];
                std::string name(1 + random.Below(12), static_cast<char>('a' + random.Below(26)));
                open.push_back(AddChild(*parent, name.c_str()));
            }
            // Some nodes closed again, with their children kept.
            for (DirectoryNode* node : open)
                if (node != &root && node->childCount > 0 && random.Below(4) == 0)
                    node->collapsed = true;
            host.rootNode = &root;
            LayoutTree(host);
            host.selectedNode = &root;
            LayoutPoint start = NodeOrigin(root, host.metrics);
            host.selectedX = start.x;
            host.selectedY = start.y;

            RecordingMark mark(host);
            for (int step = 0; step < 300; ++step) {
                DirectoryNode* before = host.selectedNode;
                int32_t beforeX = host.selectedX, beforeY = host.selectedY;
                WalkDirection direction = static_cast<WalkDirection>(random.Below(4));
                bool moved = WalkSelection(host, direction, mark);
                LayoutPoint at = NodeOrigin(*host.selectedNode, host.metrics);
                ASSERT_EQ(host.selectedX, at.x) << "step " << step;
                ASSERT_EQ(host.selectedY, at.y) << "step " << step;

                WalkDirection back = direction;
                if (direction == WalkDirection::PreviousSibling)
                    back = WalkDirection::NextSibling;
                else if (direction == WalkDirection::NextSibling)
                    back = WalkDirection::PreviousSibling;
                else if (direction == WalkDirection::Parent && before->index == 0)
                    back = WalkDirection::FirstChild;
                else
                    continue;
                if (!moved)
                    continue;
                ASSERT_TRUE(WalkSelection(host, back, mark));
                ASSERT_EQ(host.selectedNode, before) << "step " << step;
                ASSERT_EQ(host.selectedX, beforeX);
                ASSERT_EQ(host.selectedY, beforeY);
            }
        }
    }
}

} // namespace
