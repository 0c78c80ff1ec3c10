#include "viewer/tree/node_origin.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/unit/tree_builder.h"
#include "viewer/tree/directory_node.h"

using namespace treetest;

namespace {

TEST(NodeOrigin, RootStandsAtSixWhateverTheFontHeight)
{
    // The full redraw puts the root at (originX + sideMargin + 2 + 6,
    // originY + 6) = (6, 0) for every font height, Wine's 11 included.
    for (int32_t textHeight : {8, 11, 12, 13, 14, 20}) {
        SCOPED_TRACE("text height " + std::to_string(textHeight));
        DirectoryNode root("C:\\", 0, nullptr, nullptr);
        LayoutPoint at = NodeOrigin(root, MetricsForTextHeight(textHeight));
        EXPECT_EQ(at.x, 6);
        EXPECT_EQ(at.y, 0);
    }
}

TEST(NodeOrigin, ChildrenStandOnTheirParentsTopFace)
{
    DirectoryNode root("C:\\", 0, nullptr, nullptr);
    DirectoryNode* child = AddChild(root, "a");
    DirectoryNode* grandchild = AddChild(*child, "b");
    struct Case {
        const char* name;
        int32_t textHeight;
        int32_t childX, childZ, grandchildX, grandchildZ;
        LayoutPoint child;
        LayoutPoint grandchild;
    };
    // textHeight 13: sideMargin 20, front face 17 high. A child at (0, 0)
    // stands 28 right and 23 up of its parent (shift (100 z + 1942) / 283 = 6).
    // z 71 shifts by (7100 + 1942) / 283 = 31, z 300 by 112.
    const Case cases[] = {
        {"both at the corner", 13, 0, 0, 0, 0, {34, 23}, {62, 46}},
        {"moved along x", 13, 52, 0, 10, 0, {86, 23}, {124, 46}},
        {"moved back", 13, 0, 71, 0, 300, {59, 48}, {193, 177}},
        {"font height 11", 11, 52, 71, 0, 0, {6 + 18 + 52 + 31 + 2, 31 + 15}, {6 + 18 + 52 + 31 + 2 + 26, 31 + 6 + 30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        child->offsetX = c.childX;
        child->offsetZ = c.childZ;
        grandchild->offsetX = c.grandchildX;
        grandchild->offsetZ = c.grandchildZ;
        DrawingMetrics metrics = MetricsForTextHeight(c.textHeight);
        LayoutPoint atChild = NodeOrigin(*child, metrics);
        LayoutPoint atGrandchild = NodeOrigin(*grandchild, metrics);
        EXPECT_EQ(atChild.x, c.child.x);
        EXPECT_EQ(atChild.y, c.child.y);
        EXPECT_EQ(atGrandchild.x, c.grandchild.x);
        EXPECT_EQ(atGrandchild.y, c.grandchild.y);
    }
}

TEST(DrawingMetrics, FollowFromTheFontHeight)
{
    struct Case {
        int32_t textHeight, sideMargin, boxRise, originX;
    };
    const Case cases[] = {{13, 20, 54, -22}, {11, 18, 48, -20}, {16, 23, 63, -25}};
    for (const Case& c : cases) {
        SCOPED_TRACE("text height " + std::to_string(c.textHeight));
        DrawingMetrics metrics = MetricsForTextHeight(c.textHeight);
        EXPECT_EQ(metrics.textHeight, c.textHeight);
        EXPECT_EQ(metrics.sideMargin, c.sideMargin);
        EXPECT_EQ(metrics.boxRise, c.boxRise);
        EXPECT_EQ(metrics.originX, c.originX);
        EXPECT_EQ(metrics.originY, -6);
    }
}

} // namespace
