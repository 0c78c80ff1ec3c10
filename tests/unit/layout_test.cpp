#include "viewer/tree/layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tests/unit/layout_oracle.h"
#include "tests/unit/tree_builder.h"
#include "viewer/tree/directory_node.h"
#include "viewer/tree/layout_packing.h"

using namespace treetest;

namespace {

// A tree in memory with a name width for every node.
class LayoutTreeFixture {
public:
    explicit LayoutTreeFixture(int32_t rootNameWidth) : root(new DirectoryNode("root", 0, nullptr, nullptr))
    {
        widths["root"] = rootNameWidth;
    }
    DirectoryNode* Add(DirectoryNode* parent, const std::string& name, int32_t nameWidth)
    {
        widths[name] = nameWidth;
        return AddChild(*parent, name.c_str());
    }
    void Layout(int32_t textHeight) { LayoutNode(*root, ParametersFor(textHeight, &widths)); }

    std::map<std::string, int32_t> widths;
    std::unique_ptr<DirectoryNode> root;
};

struct Placement {
    std::string name;
    int32_t x;
    int32_t z;
};

std::vector<Placement> Placements(const DirectoryNode& node)
{
    std::vector<Placement> placements;
    for (int32_t i = 0; i < node.childCount; ++i)
        placements.push_back({node.children[i]->name, node.children[i]->offsetX, node.children[i]->offsetZ});
    return placements;
}

void ExpectPlacements(const DirectoryNode& node, const std::vector<Placement>& expected)
{
    std::vector<Placement> actual = Placements(node);
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE("slot " + std::to_string(i));
        EXPECT_EQ(actual[i].name, expected[i].name);
        EXPECT_EQ(actual[i].x, expected[i].x);
        EXPECT_EQ(actual[i].z, expected[i].z);
    }
}

TEST(Layout, CollapsedNodeIsASmallBoxAtLeastAsWideAsItsName)
{
    struct Case {
        int32_t nameWidth;
        int32_t boxWidth;
    };
    const Case cases[] = {{0, 32}, {10, 32}, {28, 32}, {29, 33}, {100, 104}};
    for (const Case& c : cases) {
        SCOPED_TRACE("name width " + std::to_string(c.nameWidth));
        LayoutTreeFixture tree(c.nameWidth);
        tree.Layout(13);
        EXPECT_EQ(tree.root->childrenWidth, 20);
        EXPECT_EQ(tree.root->depthExtent, 17);
        EXPECT_EQ(tree.root->boxWidth, c.boxWidth);
        EXPECT_EQ(tree.root->labelRepeats, 0);
        EXPECT_EQ(tree.root->labelPitch, c.nameWidth + 504);
    }
}

TEST(Layout, ThreeSmallBoxesStandTwoInFrontAndOneBehind)
{
    // textHeight 13: sideMargin 20, boxRise 54; each box packs as 52 x 71.
    LayoutTreeFixture tree(10);
    for (const char* name : {"a", "b", "c"})
        tree.Add(tree.root.get(), name, 20);
    tree.Layout(13);
    ExpectPlacements(*tree.root, {{"a", 0, 0}, {"b", 52, 0}, {"c", 0, 71}});
    EXPECT_EQ(tree.root->childrenWidth, 104);
    EXPECT_EQ(tree.root->depthExtent, 163);
    EXPECT_EQ(tree.root->boxWidth, 116);
    for (int32_t i = 0; i < 3; ++i)
        EXPECT_EQ(tree.root->children[i]->boxWidth, 32);
}

TEST(Layout, WideBoxAndTwoNarrowOnesAreStacked)
{
    // Listed narrow first: the packing takes the widest first.
    LayoutTreeFixture tree(10);
    tree.Add(tree.root.get(), "narrow1", 56);
    tree.Add(tree.root.get(), "wide", 96);
    tree.Add(tree.root.get(), "narrow2", 56);
    tree.Layout(13);
    ExpectPlacements(*tree.root, {{"wide", 0, 0}, {"narrow1", 0, 71}, {"narrow2", 0, 142}});
    EXPECT_EQ(tree.root->childrenWidth, 120);
    EXPECT_EQ(tree.root->depthExtent, 213 + 21);
}

TEST(Layout, SingleChildStandsAtTheFrontLeftCorner)
{
    struct Case {
        int32_t textHeight;
        int32_t childNameWidth;
    };
    const Case cases[] = {{13, 10}, {13, 200}, {11, 40}, {20, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE("text height " + std::to_string(c.textHeight) + ", name " + std::to_string(c.childNameWidth));
        DrawingMetrics metrics = MetricsForTextHeight(c.textHeight);
        LayoutTreeFixture tree(5);
        DirectoryNode* child = tree.Add(tree.root.get(), "only", c.childNameWidth);
        tree.Layout(c.textHeight);
        EXPECT_EQ(child->offsetX, 0);
        EXPECT_EQ(child->offsetZ, 0);
        EXPECT_EQ(child->index, 0);
        EXPECT_EQ(tree.root->childrenWidth, child->boxWidth + metrics.sideMargin);
        EXPECT_EQ(tree.root->depthExtent, child->depthExtent + metrics.boxRise + 21);
    }
}

TEST(Layout, LabelRepeatsCountFurtherCopiesOfTheName)
{
    // (childrenWidth + 10 - nameWidth) div (nameWidth + 504) once the box is
    // wider than its name; a copy needs 2 * nameWidth + 506 pixels.
    struct Case {
        int32_t childrenWidth;
        int32_t nameWidth;
        int32_t boxWidth;
        int32_t labelRepeats;
    };
    const Case cases[] = {
        {20, 28, 32, 0},     {20, 29, 33, 0},     {493, 0, 505, 0},    {494, 0, 506, 1},
        {693, 100, 705, 0},  {694, 100, 706, 1},  {1297, 100, 1309, 1}, {1298, 100, 1310, 2},
        {2000, 0, 2012, 3},  {100, 300, 304, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("children " + std::to_string(c.childrenWidth) + ", name " + std::to_string(c.nameWidth));
        DirectoryNode node("n", 0, nullptr, nullptr);
        node.childrenWidth = c.childrenWidth;
        std::map<std::string, int32_t> widths = {{"n", c.nameWidth}};
        MeasureName(node, ParametersFor(13, &widths));
        EXPECT_EQ(node.boxWidth, c.boxWidth);
        EXPECT_EQ(node.labelRepeats, c.labelRepeats);
        EXPECT_EQ(node.labelPitch, c.nameWidth + 504);
    }
}

TEST(Layout, ScorePenalisesWideAreasMoreThanDeepOnes)
{
    // 5wd + 3w^2 when w >= d, 5wd + d^2 when w < d, but computed in doubles
    // as ((5 + 3 * w / d) * w) * d and ((5 + d / w) * w) * d and truncated:
    // where the quotient has no exact binary form the product can fall just
    // short of the integer. The last rows are one below it; each would come
    // out as the integer in another order (3 * (w / d), or w * d first) or
    // in the 80-bit arithmetic of an x87 unit.
    struct Case {
        int32_t width;
        int32_t depth;
        int64_t score;
    };
    const Case cases[] = {
        {104, 142, 94004}, {156, 71, 128388}, {52, 213, 100749}, {200, 100, 220000},
        {100, 200, 140000}, {100, 100, 80000}, {1, 1, 8},
        {13, 11, 1221},    {7, 5, 321},      {50, 114, 41495}, {11, 156, 32915},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.depth));
        EXPECT_EQ(Score(c.width, c.depth), c.score);
    }
}

TEST(Layout, ChooseBetterReplacesTheBestOnlyWithANoLargerOrBetterScoringPacking)
{
    struct Case {
        const char* name;
        int32_t bestWidth, bestDepth;
        int32_t candidateWidth, candidateDepth;
        bool replaces;
    };
    const Case cases[] = {
        {"same size: replaces, though its score is no lower", 100, 200, 100, 200, true},
        {"narrower, as deep", 100, 200, 99, 200, true},
        {"as wide, shallower", 100, 200, 100, 199, true},
        {"wider but shallower, scores lower", 52, 213, 104, 142, true},
        {"wider and shallower, scores higher", 104, 142, 156, 71, false},
        {"deeper, scores higher", 104, 142, 52, 213, false},
        // 10 x 11 scores 671, 10 x 10 scores 800: no larger wins all the same.
        {"no larger, scores higher: replaces", 10, 11, 10, 10, true},
        // Score 4896 both: neither is no larger than the other.
        {"equal scores, wider: the best stays", 20, 36, 22, 34, false},
        {"equal scores, deeper: the best stays", 22, 34, 20, 36, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LayoutResult best;
        best.usedWidth = c.bestWidth;
        best.usedDepth = c.bestDepth;
        best.positions = {{1, 1}};
        LayoutResult candidate;
        candidate.usedWidth = c.candidateWidth;
        candidate.usedDepth = c.candidateDepth;
        candidate.positions = {{2, 2}};
        ChooseBetter(best, candidate);
        int32_t winner = c.replaces ? 2 : 1;
        EXPECT_EQ(best.usedWidth, c.replaces ? c.candidateWidth : c.bestWidth);
        EXPECT_EQ(best.usedDepth, c.replaces ? c.candidateDepth : c.bestDepth);
        EXPECT_EQ(best.positions[0].x, winner);
        EXPECT_EQ(candidate.positions[0].x, 3 - winner);
    }
}

TEST(Layout, ABoxReachingExactlyToTheNewSegmentNarrowsIt)
{
    // A segment on a box's far edge (level z1 + 1) is narrowed by every
    // other box whose far edge z1 is at that level or beyond; here by one
    // whose far edge is exactly there. Counting only boxes beyond it would
    // put the last child onto that box.
    struct Case {
        const char* name;
        int32_t width;
        std::vector<int32_t> widths;
        std::vector<int32_t> depths;
        std::vector<Position> positions;
        int32_t usedWidth;
        int32_t usedDepth;
    };
    const Case cases[] = {
        // A (0..99, far edge 71) stops B's segment at level 71 on the left:
        // C goes onto B at x 100, not onto A at x 0.
        {"on the left", 209, {100, 60, 50}, {72, 71, 71}, {{0, 0}, {100, 0}, {100, 71}}, 160, 142},
        // B (100..189, far edge 199) stops C's segment at level 199 on the
        // right: E goes behind B at level 200, not beside D at level 199.
        {"on the right",
         200,
         {100, 90, 80, 80, 80},
         {71, 200, 128, 71, 71},
         {{0, 0}, {100, 0}, {0, 71}, {0, 199}, {80, 200}},
         190,
         271},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int32_t count = static_cast<int32_t>(c.widths.size());
        auto pack = [&](auto&& packing) {
            LayoutResult result;
            packing.SetChildren(c.widths.data(), c.depths.data(), count);
            packing.PackAtWidth(result, c.width);
            return result;
        };
        const std::pair<const char*, LayoutResult> results[] = {
            {"step by step", pack(StepByStepPacking())},
            {"fast", pack(PackingSearch())},
            {"fast, indexed", pack(PackingSearch(0))},
        };
        for (const auto& [packing, result] : results) {
            SCOPED_TRACE(packing);
            ASSERT_EQ(result.positions.size(), c.positions.size());
            for (size_t i = 0; i < c.positions.size(); ++i) {
                EXPECT_EQ(result.positions[i].x, c.positions[i].x) << "child " << i;
                EXPECT_EQ(result.positions[i].z, c.positions[i].z) << "child " << i;
            }
            EXPECT_EQ(result.usedWidth, c.usedWidth);
            EXPECT_EQ(result.usedDepth, c.usedDepth);
        }
    }
}

TEST(Layout, EqualWidthsKeepTheirListingOrder)
{
    // Equal boxes are placed in listing order, row by row; an unstable sort
    // would shuffle them.
    LayoutTreeFixture tree(10);
    std::vector<std::string> listed;
    for (int i = 0; i < 40; ++i) {
        listed.push_back("c" + std::to_string(100 + i));
        tree.Add(tree.root.get(), listed.back(), 20);
    }
    tree.Layout(13);
    std::vector<std::string> laidOut;
    for (int32_t i = 0; i < tree.root->childCount; ++i)
        laidOut.push_back(tree.root->children[i]->name);
    EXPECT_EQ(laidOut, listed);
}

TEST(Layout, LayoutTreeLiftsTheDepthLimitAndLeavesTheRootOffsets)
{
    RecordingHost host;
    host.depthLimit = 3;
    std::unique_ptr<DirectoryNode> root(new DirectoryNode("C:\\", 0, &host, nullptr));
    AddChild(*root, "a");
    root->offsetX = 5;
    root->offsetZ = 9;
    host.rootNode = root.get();
    LayoutTree(host);
    EXPECT_EQ(host.depthLimit, INT32_MAX);
    EXPECT_EQ(root->offsetX, 5);
    EXPECT_EQ(root->offsetZ, 9);
    // Measured through the host: "a" is 6 pixels wide there.
    EXPECT_EQ(root->children[0]->labelPitch, 6 + 504);
    EXPECT_EQ(root->childrenWidth, 32 + host.metrics.sideMargin);
}

// --- Invariants after any layout -------------------------------------------

const int32_t kUntouched = -7777;

void MarkUntouched(DirectoryNode& node)
{
    node.boxWidth = kUntouched;
    for (int32_t i = 0; i < node.childCount; ++i)
        MarkUntouched(*node.children[i]);
}

void GrowRandomly(LayoutTreeFixture& tree, DirectoryNode* node, Random& random, int levels, int* serial,
                  int32_t minimum = 0)
{
    if (levels == 0)
        return;
    int32_t count = minimum + static_cast<int32_t>(random.Below(random.Below(4) == 0 ? 60 : 8));
    for (int32_t i = 0; i < count; ++i) {
        DirectoryNode* child = tree.Add(node, "n" + std::to_string((*serial)++), static_cast<int32_t>(random.Below(220)));
        GrowRandomly(tree, child, random, levels - 1, serial);
    }
    // Some folders are closed with their children kept.
    if (node->childCount > 0 && random.Below(5) == 0)
        node->collapsed = true;
}

struct Box {
    int32_t x0, z0, x1, z1;
};

void CheckSubtree(const DirectoryNode& node, const LayoutParameters& parameters, int* checked)
{
    ++*checked;
    int32_t nameWidth = parameters.nameWidth(node);
    ASSERT_NE(node.boxWidth, kUntouched) << node.name;
    EXPECT_EQ(node.boxWidth, std::max(node.childrenWidth + 12, nameWidth + 4)) << node.name;
    EXPECT_EQ(node.labelPitch, nameWidth + 504) << node.name;
    if (node.collapsed) {
        EXPECT_EQ(node.childrenWidth, 20) << node.name;
        EXPECT_EQ(node.depthExtent, 17) << node.name;
        // Hidden children are not laid out.
        for (int32_t i = 0; i < node.childCount; ++i)
            EXPECT_EQ(node.children[i]->boxWidth, kUntouched) << node.children[i]->name;
        return;
    }
    int32_t packedDepth = node.depthExtent - 21;
    int32_t rightmost = 0;
    int32_t farthest = 0;
    std::vector<Box> boxes;
    for (int32_t i = 0; i < node.childCount; ++i) {
        const DirectoryNode& child = *node.children[i];
        SCOPED_TRACE(std::string(node.name) + " / " + child.name);
        EXPECT_EQ(child.index, i);
        if (i > 0) {
            const DirectoryNode& before = *node.children[i - 1];
            bool inOrder = before.offsetZ < child.offsetZ ||
                           (before.offsetZ == child.offsetZ && before.offsetX < child.offsetX);
            EXPECT_TRUE(inOrder) << "front to back, left to right";
        }
        Box box = {child.offsetX, child.offsetZ, child.offsetX + child.boxWidth + parameters.sideMargin - 1,
                   child.offsetZ + child.depthExtent + parameters.boxRise - 1};
        EXPECT_GE(box.x0, 0);
        EXPECT_GE(box.z0, 0);
        EXPECT_LT(box.x1, node.childrenWidth);
        EXPECT_LT(box.z1, packedDepth);
        for (size_t j = 0; j < boxes.size(); ++j) {
            const Box& other = boxes[j];
            bool apart = box.x1 < other.x0 || other.x1 < box.x0 || box.z1 < other.z0 || other.z1 < box.z0;
            EXPECT_TRUE(apart) << "overlaps " << node.children[j]->name;
        }
        boxes.push_back(box);
        rightmost = std::max(rightmost, box.x1 + 1);
        farthest = std::max(farthest, box.z1 + 1);
        CheckSubtree(child, parameters, checked);
    }
    // The area is exactly what the children use.
    EXPECT_EQ(node.childrenWidth, rightmost) << node.name;
    EXPECT_EQ(packedDepth, farthest) << node.name;
}

TEST(Layout, InvariantsHoldOnRandomTrees)
{
    struct Case {
        uint32_t seed;
        int32_t textHeight;
        int levels;
    };
    const Case cases[] = {{1, 13, 3}, {2, 11, 3}, {3, 16, 4}, {4, 13, 4}, {5, 8, 2}, {6, 13, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE("seed " + std::to_string(c.seed));
        LayoutTreeFixture tree(30);
        Random random(c.seed);
        int serial = 0;
        GrowRandomly(tree, tree.root.get(), random, c.levels, &serial, 3);
        tree.root->collapsed = false;
        MarkUntouched(*tree.root);
        tree.Layout(c.textHeight);
        int checked = 0;
        CheckSubtree(*tree.root, ParametersFor(c.textHeight, &tree.widths), &checked);
        EXPECT_GT(checked, 1);
    }
}

TEST(Layout, InvariantsHoldForOneLargeFolder)
{
    LayoutTreeFixture tree(30);
    Random random(42);
    for (int i = 0; i < 300; ++i)
        tree.Add(tree.root.get(), "n" + std::to_string(i), static_cast<int32_t>(random.Below(300)));
    tree.Layout(13);
    int checked = 0;
    CheckSubtree(*tree.root, ParametersFor(13, &tree.widths), &checked);
    EXPECT_EQ(checked, 301);
}

TEST(Layout, SameTreeGivesTheSameLayout)
{
    auto build = [](LayoutTreeFixture& tree) {
        Random random(7);
        int serial = 0;
        GrowRandomly(tree, tree.root.get(), random, 3, &serial, 3);
        tree.root->collapsed = false;
    };
    LayoutTreeFixture first(30);
    LayoutTreeFixture second(30);
    build(first);
    build(second);
    first.Layout(13);
    second.Layout(13);
    std::vector<const DirectoryNode*> pending = {first.root.get(), second.root.get()};
    while (!pending.empty()) {
        const DirectoryNode* b = pending.back();
        pending.pop_back();
        const DirectoryNode* a = pending.back();
        pending.pop_back();
        ASSERT_STREQ(a->name, b->name);
        EXPECT_EQ(a->offsetX, b->offsetX);
        EXPECT_EQ(a->offsetZ, b->offsetZ);
        EXPECT_EQ(a->childrenWidth, b->childrenWidth);
        EXPECT_EQ(a->depthExtent, b->depthExtent);
        ASSERT_EQ(a->childCount, b->childCount);
        for (int32_t i = 0; i < a->childCount; ++i) {
            pending.push_back(a->children[i]);
            pending.push_back(b->children[i]);
        }
    }
}

} // namespace
