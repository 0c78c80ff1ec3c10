#include "viewer/view/box_geometry.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<std::pair<int, int>> Pairs(const Point32* points, int count)
{
    std::vector<std::pair<int, int>> pairs;
    for (int i = 0; i < count; ++i)
        pairs.emplace_back(points[i].x, points[i].y);
    return pairs;
}

using P = std::vector<std::pair<int, int>>;

// textHeight 13: sideMargin 20, boxRise 54, originX -22, originY -6.
const int32_t kText = 13;
const int32_t kSide = 20;
const int32_t kRise = 54;

TEST(BoxGeometry, CollapsedBoxOfWidth44)
{
    const int32_t x = 100, y = 50;
    BoxShape box = {x, y, 44, BoxDepth(17), kText};
    EXPECT_EQ(box.depth, 6);

    Point32 outline[6];
    BoxOutline(box, outline);
    EXPECT_EQ(Pairs(outline, 6), (P{{x, y}, {x + 44, y}, {x + 50, y + 6}, {x + 50, y + 23}, {x + 6, y + 23}, {x, y + 17}}));

    Point32 faces[6];
    FrontAndSideFaces(box, faces);
    EXPECT_EQ(Pairs(faces, 6), (P{{x, y}, {x + 44, y}, {x + 50, y + 6}, {x + 50, y + 23}, {x + 44, y + 17}, {x, y + 17}}));
    EXPECT_EQ(FrontTopRight(box).x, x + 44);
    EXPECT_EQ(FrontTopRight(box).y, y + 17);

    // The diamond: centre (x + 25), from y + 18 up to y + 22, radius 2.
    Point32 mark[4];
    ExpandMark(box, mark);
    EXPECT_EQ(Pairs(mark, 4), (P{{x + 25, y + 18}, {x + 27, y + 20}, {x + 25, y + 22}, {x + 23, y + 20}}));

    Point32 band[6];
    CurrentBand(box, band);
    EXPECT_EQ(Pairs(band, 6),
              (P{{x + 1, y + 17}, {x + 44, y + 17}, {x + 49, y + 22}, {x + 40, y + 22}, {x + 40, y + 22}, {x + 6, y + 22}}));
}

TEST(BoxGeometry, WhereBoxesStand)
{
    struct Case {
        const char* name;
        int32_t baseX, baseY, offsetX, offsetZ;
        int32_t x, y;
    };
    const Case cases[] = {
        {"root from the origin", -2 - kSide, -6, 0, 0, 6, 0},
        // A child at offset (0, 0) of a box drawn at (x, y) = (100, 50):
        // its base is the front-face top edge, (100, 50 + 17).
        {"first child on the top face", 100, 67, 0, 0, 128, 73},
        {"child further right and back", 100, 67, 52, 71, 100 + 20 + 52 + 31 + 2, 67 + 31},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Point32 at = ChildPosition(c.baseX, c.baseY, c.offsetX, c.offsetZ, kSide);
        EXPECT_EQ(at.x, c.x);
        EXPECT_EQ(at.y, c.y);
    }
}

TEST(BoxGeometry, ProjectionTruncatesTowardZero)
{
    EXPECT_EQ(Recede(17, 42), 6);
    EXPECT_EQ(Recede(0, 1942), 6);
    EXPECT_EQ(Recede(71, 1942), 31);
    EXPECT_EQ(Recede(-30, 42), -10); // -2958 / 283 is -10.45
}

TEST(BoxGeometry, CanvasSizeOfTheLaidOutTree)
{
    CanvasSize collapsedRoot = CanvasSizeFor(32, 17, kRise);
    EXPECT_EQ(collapsedRoot.width, 47);
    EXPECT_EQ(collapsedRoot.height, 26);

    // The root of the three-box example: 104 + 12 wide, depthExtent 163.
    CanvasSize open = CanvasSizeFor(116, 163, kRise);
    EXPECT_EQ(open.width, 183);
    EXPECT_EQ(open.height, 78);
}

TEST(BoxGeometry, EnsureVisibleTargets)
{
    const ScrollView view = {100, 200, 400, 300}; // shows x 100..499, y 200..499
    struct Case {
        const char* name;
        int32_t x, y, width, height;
        bool moves;
        int32_t targetX, targetY;
    };
    const Case cases[] = {
        {"fully visible", 150, 250, 50, 17, false, 100, 200},
        {"left of the view", 40, 250, 50, 17, true, 40, 200},
        {"right of the view: left edge to the middle", 480, 250, 50, 17, true, 200 + 480 - 400 + 1, 200},
        {"above the view: bottom edge to the middle", 150, 150, 50, 17, true, 100, 150 + 17 - 150},
        {"below the view: bottom edge to the bottom", 150, 490, 50, 17, true, 100, 490 + 17 - 300 + 1},
        {"touching the last column counts as outside", 450, 250, 50, 17, true, 200 + 450 - 400 + 1, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Point32 target;
        EXPECT_EQ(EnsureVisibleTarget(view, c.x, c.y, c.width, c.height, &target), c.moves);
        EXPECT_EQ(target.x, c.targetX);
        EXPECT_EQ(target.y, c.targetY);
    }
}

TEST(BoxGeometry, ScrollPositionsStayInsideTheCanvas)
{
    EXPECT_EQ(ClampScrollPosition(700, 1000, 400), 600);
    EXPECT_EQ(ClampScrollPosition(250, 1000, 400), 250);
    EXPECT_EQ(ClampScrollPosition(250, 400, 400), 0);
    EXPECT_EQ(ClampScrollPosition(250, 300, 400), 0);
}

} // namespace
