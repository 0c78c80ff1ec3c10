#include "tests/unit/layout_comparison.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

#include "tests/unit/layout_oracle.h"
#include "tests/unit/tree_builder.h"
#include "viewer/tree/directory_node.h"
#include "viewer/tree/drawing_metrics.h"
#include "viewer/tree/layout.h"
#include "viewer/tree/layout_packing.h"

namespace layoutcheck {
namespace {

using treetest::Random;

enum class Shape { kNarrow, kDeep, kBushy, kHugeFolder, kEqualWidths };
enum class Names { kUpTo40, kWide, kFewWidths, kUpTo28 };

// A random folder tree, the same for the same seed. Folders are named
// "f<serial>" and measured from a table by serial.
class RandomTree {
public:
    RandomTree(uint32_t seed, const TreeLimits& limits) : random_(seed), limits_(limits)
    {
        shape_ = limits.onlyHugeFolder ? Shape::kHugeFolder : static_cast<Shape>(random_.Below(5));
        // Names up to 28 pixels wide all give closed boxes of width 32.
        names_ = shape_ == Shape::kEqualWidths ? Names::kUpTo28 : static_cast<Names>(random_.Below(3));
        textHeight_ = random_.Below(8) == 0 ? 8 + static_cast<int32_t>(random_.Below(20))
                                           : (random_.Below(2) == 0 ? 11 : 13);
        root_.reset(NewFolder(nullptr));
        Grow(*root_, shape_ == Shape::kDeep ? 30 : shape_ == Shape::kNarrow ? 8 : 4);
        root_->collapsed = root_->childCount == 0;
    }

    DirectoryNode& Root() { return *root_; }
    int32_t Folders() const { return static_cast<int32_t>(nameWidths_.size()); }

    LayoutParameters Parameters() const
    {
        DrawingMetrics metrics = MetricsForTextHeight(textHeight_);
        const std::vector<int32_t>* widths = &nameWidths_;
        return LayoutParameters{metrics.sideMargin, metrics.boxRise, 40, [widths](const DirectoryNode& node) {
                                    return (*widths)[std::atoi(node.name + 1)];
                                }};
    }

    std::string Description() const
    {
        static const char* const kShapes[] = {"narrow", "deep", "bushy", "huge folder", "equal widths"};
        static const char* const kNames[] = {"names 0-40", "names 0-300", "few name widths", "names 0-28"};
        return std::string(kShapes[static_cast<int>(shape_)]) + ", " + kNames[static_cast<int>(names_)] +
               ", text height " + std::to_string(textHeight_) + ", " + std::to_string(Folders()) + " folders";
    }

private:
    DirectoryNode* NewFolder(DirectoryNode* parent)
    {
        static const int32_t kFew[] = {0, 28, 29, 40, 96};
        int32_t width = names_ == Names::kUpTo40   ? static_cast<int32_t>(random_.Below(41))
                        : names_ == Names::kUpTo28 ? static_cast<int32_t>(random_.Below(29))
                        : names_ == Names::kWide   ? static_cast<int32_t>(random_.Below(301))
                                                   : kFew[random_.Below(5)];
        std::string name = "f" + std::to_string(nameWidths_.size());
        nameWidths_.push_back(width);
        if (!parent)
            return new DirectoryNode(name.c_str(), 0, nullptr, nullptr);
        return treetest::AddChild(*parent, name.c_str());
    }

    int32_t FanOut(const DirectoryNode& node)
    {
        switch (shape_) {
        case Shape::kNarrow:
            return static_cast<int32_t>(random_.Below(4));
        case Shape::kDeep:
            return random_.Below(3) == 0 ? static_cast<int32_t>(random_.Below(4)) : 1;
        case Shape::kHugeFolder:
            if (node.depth == 0)
                return limits_.hugeChildren / 2 + static_cast<int32_t>(random_.Below(limits_.hugeChildren / 2 + 1));
            return random_.Below(3) == 0 ? static_cast<int32_t>(random_.Below(5)) : 0;
        case Shape::kBushy:
        case Shape::kEqualWidths:
            break;
        }
        return random_.Below(4) == 0 ? 8 + static_cast<int32_t>(random_.Below(60))
                                     : static_cast<int32_t>(random_.Below(6));
    }

    void Grow(DirectoryNode& node, int32_t levels)
    {
        if (levels == 0)
            return;
        int32_t count = FanOut(node);
        if (node.depth == 0)
            count = std::max(count, 2);
        else
            count = std::min(count, std::max(0, limits_.folders - Folders()));
        for (int32_t i = 0; i < count; ++i)
            NewFolder(&node);
        for (int32_t i = 0; i < count; ++i)
            Grow(*node.children[i], levels - 1);
        // Some folders are closed with their children kept.
        if (node.depth > 0 && node.childCount > 0 && random_.Below(6) == 0)
            node.collapsed = true;
    }

    Random random_;
    TreeLimits limits_;
    Shape shape_;
    Names names_;
    int32_t textHeight_;
    std::vector<int32_t> nameWidths_;
    std::unique_ptr<DirectoryNode> root_;
};

std::string Mismatch(const DirectoryNode& node, const char* field, int32_t fast, int32_t stepByStep)
{
    return std::string(node.name) + " (depth " + std::to_string(node.depth) + "): " + field + " " +
           std::to_string(fast) + ", step by step " + std::to_string(stepByStep);
}

// The first difference between two trees laid out from the same input.
std::string FirstDifference(const DirectoryNode& fastRoot, const DirectoryNode& slowRoot)
{
    std::vector<std::pair<const DirectoryNode*, const DirectoryNode*>> pending = {{&fastRoot, &slowRoot}};
    while (!pending.empty()) {
        const DirectoryNode& fast = *pending.back().first;
        const DirectoryNode& slow = *pending.back().second;
        pending.pop_back();
        if (std::string(fast.name) != slow.name)
            return std::string("child order: ") + fast.name + " where the step-by-step layout has " + slow.name;
        const struct {
            const char* field;
            int32_t DirectoryNode::*member;
        } fields[] = {
            {"offsetX", &DirectoryNode::offsetX},         {"offsetZ", &DirectoryNode::offsetZ},
            {"childrenWidth", &DirectoryNode::childrenWidth}, {"depthExtent", &DirectoryNode::depthExtent},
            {"boxWidth", &DirectoryNode::boxWidth},       {"labelRepeats", &DirectoryNode::labelRepeats},
            {"labelPitch", &DirectoryNode::labelPitch},   {"index", &DirectoryNode::index},
            {"childCount", &DirectoryNode::childCount},
        };
        for (const auto& f : fields)
            if (fast.*f.member != slow.*f.member)
                return Mismatch(fast, f.field, fast.*f.member, slow.*f.member);
        for (int32_t i = 0; i < fast.childCount; ++i)
            pending.push_back({fast.children[i], slow.children[i]});
    }
    return "";
}

// Footprints for one packing, widest first.
struct Footprints {
    std::vector<int32_t> widths;
    std::vector<int32_t> depths;
    std::string description;
};

Footprints RandomFootprints(Random& random, int32_t maxCount)
{
    Footprints f;
    int32_t count = 1 + static_cast<int32_t>(random.Below(random.Below(4) == 0 ? maxCount : std::min(maxCount, 40)));
    uint32_t widthKind = random.Below(3);
    uint32_t depthKind = random.Below(4);
    int32_t base = 23 + static_cast<int32_t>(random.Below(100));
    static const int32_t kFewWidths[] = {52, 52, 60, 100, 137};
    static const int32_t kFewDepths[] = {71, 72, 142, 143, 213};
    for (int32_t i = 0; i < count; ++i) {
        f.widths.push_back(widthKind == 0   ? 52
                           : widthKind == 1 ? kFewWidths[random.Below(5)]
                                            : 20 + static_cast<int32_t>(random.Below(300)));
        f.depths.push_back(depthKind == 0   ? 71
                           : depthKind == 1 ? base + static_cast<int32_t>(random.Below(3))
                           : depthKind == 2 ? kFewDepths[random.Below(5)]
                                            : 23 + static_cast<int32_t>(random.Below(800)));
    }
    std::sort(f.widths.begin(), f.widths.end(), [](int32_t a, int32_t b) { return a > b; });
    static const char* const kWidthKinds[] = {"equal widths", "few widths", "many widths"};
    static const char* const kDepthKinds[] = {"equal depths", "depths one apart", "few depths", "many depths"};
    f.description = std::to_string(count) + " footprints, " + kWidthKinds[widthKind] + ", " + kDepthKinds[depthKind];
    return f;
}

std::string CompareResults(const LayoutResult& fast, const LayoutResult& slow, const std::string& where)
{
    if (fast.usedWidth != slow.usedWidth || fast.usedDepth != slow.usedDepth)
        return where + ": used " + std::to_string(fast.usedWidth) + " x " + std::to_string(fast.usedDepth) +
               ", step by step " + std::to_string(slow.usedWidth) + " x " + std::to_string(slow.usedDepth);
    for (size_t i = 0; i < slow.positions.size(); ++i)
        if (fast.positions[i].x != slow.positions[i].x || fast.positions[i].z != slow.positions[i].z)
            return where + ": child " + std::to_string(i) + " at (" + std::to_string(fast.positions[i].x) + ", " +
                   std::to_string(fast.positions[i].z) + "), step by step (" + std::to_string(slow.positions[i].x) +
                   ", " + std::to_string(slow.positions[i].z) + ")";
    return "";
}

} // namespace

Outcome CompareTreeLayouts(uint32_t seed, const TreeLimits& limits)
{
    RandomTree slowTree(seed, limits);
    StepByStepPacking stepByStep;
    LayoutNode(slowTree.Root(), slowTree.Parameters(), stepByStep);
    Outcome outcome;
    outcome.shape = slowTree.Description();
    outcome.nodes = slowTree.Folders();
    // As the viewer packs, and with every packing indexed from the start.
    for (int32_t linearLimit : {PackingSearch::kLinearLimit, 0}) {
        RandomTree fastTree(seed, limits);
        PackingSearch fast(linearLimit);
        LayoutNode(fastTree.Root(), fastTree.Parameters(), fast);
        outcome.difference = FirstDifference(fastTree.Root(), slowTree.Root());
        if (!outcome.difference.empty()) {
            outcome.difference += linearLimit == 0 ? " (indexed from the start)" : "";
            break;
        }
    }
    return outcome;
}

Outcome ComparePackings(uint32_t seed, int32_t maxCount)
{
    Random random(seed);
    Footprints f = RandomFootprints(random, maxCount);
    int32_t count = static_cast<int32_t>(f.widths.size());
    Outcome outcome;
    outcome.shape = f.description;
    outcome.nodes = count;

    StepByStepPacking stepByStep;
    PackingSearch fast;
    PackingSearch indexed(0);
    stepByStep.SetChildren(f.widths.data(), f.depths.data(), count);
    fast.SetChildren(f.widths.data(), f.depths.data(), count);
    indexed.SetChildren(f.widths.data(), f.depths.data(), count);
    int32_t narrowest = f.widths[0];
    int32_t oneRow = 0;
    for (int32_t w : f.widths)
        oneRow += w;
    LayoutResult slowResult;
    LayoutResult fastResult;
    for (int32_t trial = 0; trial < 12 && outcome.difference.empty(); ++trial) {
        int32_t width = trial == 0   ? narrowest
                        : trial == 1 ? oneRow
                                     : narrowest + static_cast<int32_t>(random.Below(oneRow - narrowest + 1));
        stepByStep.PackAtWidth(slowResult, width);
        fast.PackAtWidth(fastResult, width);
        outcome.difference = CompareResults(fastResult, slowResult, "width " + std::to_string(width));
        if (outcome.difference.empty()) {
            indexed.PackAtWidth(fastResult, width);
            outcome.difference = CompareResults(fastResult, slowResult, "indexed, width " + std::to_string(width));
        }
    }
    if (outcome.difference.empty()) {
        const LayoutResult& slowBest = stepByStep.BestPacking(f.widths.data(), f.depths.data(), count, 40);
        outcome.difference =
            CompareResults(fast.BestPacking(f.widths.data(), f.depths.data(), count, 40), slowBest, "width search");
    }
    return outcome;
}

} // namespace layoutcheck
