#include "viewer/tree/layout.h"

#include <algorithm>
#include <climits>
#include <memory>
#include <utility>

#include "common/list.h"
#include "viewer/tree/directory_node.h"
#include "viewer/tree/tree_host.h"

namespace {

// A collapsed box: a small top face with no children on it.
const int32_t kCollapsedChildrenWidth = 20;
const int32_t kCollapsedDepthExtent = 17;
// The strip at the front of an open box's top face that carries no children.
const int32_t kFrontStrip = 21;

struct Position {
    int32_t x; // -1: not placed yet
    int32_t z;
};

// One candidate packing of a node's children.
struct LayoutResult {
    explicit LayoutResult(int32_t positionCount) : count(positionCount), positions(new Position[positionCount]) {}

    int32_t usedWidth = 0; // largest right edge, margins included
    int32_t usedDepth = 0; // largest far edge, margins included
    int32_t count;
    std::unique_ptr<Position[]> positions; // one per child, in children order
};

// A free stretch [x, x + width - 1] at receding position level, on which a
// box may stand with its near-left corner at (x, level).
struct FreeSegment : ListNode {
    FreeSegment(int32_t segmentX, int32_t segmentWidth, int32_t segmentLevel)
        : x(segmentX), width(segmentWidth), level(segmentLevel)
    {
    }
    int32_t x;
    int32_t width;
    int32_t level;
};

// The closed rectangle a placed child occupies, its margins included.
struct Footprint {
    int32_t x0;
    int32_t z0;
    int32_t x1;
    int32_t z1;
};

// Packs one node's children: sizes them, searches the packing width, writes
// the best packing into the tree.
class PackingSearch {
public:
    PackingSearch(DirectoryNode& node, const LayoutParameters& parameters)
        : node_(node), parameters_(parameters), best_(node.childCount), candidate_(node.childCount)
    {
    }

    void PackChildren();

private:
    void SearchWidths(int32_t low, int32_t high, int32_t steps);
    void PackAtWidth(LayoutResult& result, int32_t width);
    void ChooseBetter();
    void CutSegments(LinkedList& segments, const Footprint& box);
    void AddSegmentOnTop(LinkedList& segments, const LayoutResult& result, int32_t child, int32_t width);

    int32_t PackedWidth(int32_t child) const { return node_.children[child]->boxWidth + parameters_.sideMargin; }
    int32_t PackedDepth(int32_t child) const { return node_.children[child]->depthExtent + parameters_.boxRise; }
    Footprint FootprintAt(int32_t child, Position at) const
    {
        return {at.x, at.z, at.x + PackedWidth(child) - 1, at.z + PackedDepth(child) - 1};
    }

    DirectoryNode& node_;
    const LayoutParameters& parameters_;
    LayoutResult best_;
    LayoutResult candidate_;
    int32_t minWidth_ = 0;
    int32_t maxWidth_ = 0;
};

void PackingSearch::PackChildren()
{
    DirectoryNode** children = node_.children;
    int32_t count = node_.childCount;

    // Children are sized before their parent packs them.
    for (int32_t i = 0; i < count; ++i)
        LayoutNode(*children[i], parameters_);

    // Widest first. Stable, so children of equal width keep their listing
    // order and the whole layout is deterministic.
    std::stable_sort(children, children + count,
                     [](const DirectoryNode* a, const DirectoryNode* b) { return a->boxWidth > b->boxWidth; });

    minWidth_ = PackedWidth(0);
    maxWidth_ = 0;
    for (int32_t i = 0; i < count; ++i)
        maxWidth_ += PackedWidth(i);

    SearchWidths(minWidth_, maxWidth_, parameters_.searchSteps);

    // The fine pass is centred on the width the best coarse packing really
    // used, not on the width that was offered to it.
    int32_t step = (maxWidth_ - minWidth_) / parameters_.searchSteps;
    int32_t radius = step - step / 10;
    int32_t used = best_.usedWidth;
    SearchWidths(std::max(minWidth_, used - radius), std::min(maxWidth_, used + radius), 10);

    node_.childrenWidth = best_.usedWidth;
    node_.depthExtent = best_.usedDepth;
    for (int32_t i = 0; i < count; ++i) {
        children[i]->offsetX = best_.positions[i].x;
        children[i]->offsetZ = best_.positions[i].z;
    }

    // Front row first, left to right: the order the view and the keyboard
    // walk. Positions never coincide, so the order is total.
    std::stable_sort(children, children + count, [](const DirectoryNode* a, const DirectoryNode* b) {
        return a->offsetZ != b->offsetZ ? a->offsetZ < b->offsetZ : a->offsetX < b->offsetX;
    });
}

// Packs at low, then every s-th width up to high, s = (high - low) / steps
// but at least 1: at most 2 * steps packings. Overwrites any earlier best.
void PackingSearch::SearchWidths(int32_t low, int32_t high, int32_t steps)
{
    PackAtWidth(best_, low);
    int32_t stride = (high - low) / steps;
    if (stride == 0)
        stride = 1;
    for (int32_t width = low + stride; width <= high; width += stride) {
        PackAtWidth(candidate_, width);
        ChooseBetter();
    }
}

// A candidate no larger in either dimension always wins; otherwise only a
// strictly better score does.
void PackingSearch::ChooseBetter()
{
    bool noLarger = candidate_.usedWidth <= best_.usedWidth && candidate_.usedDepth <= best_.usedDepth;
    if (noLarger || Score(candidate_.usedWidth, candidate_.usedDepth) < Score(best_.usedWidth, best_.usedDepth))
        std::swap(best_, candidate_);
}

void PackingSearch::PackAtWidth(LayoutResult& result, int32_t width)
{
    result.usedWidth = 0;
    result.usedDepth = 0;
    for (int32_t i = 0; i < result.count; ++i)
        result.positions[i] = {-1, 0};

    LinkedList segments;
    segments.Append(new FreeSegment(0, width, 0));

    // A segment of the full width always remains: the first one, and then
    // the one on the far edge of the deepest box, which no later box can
    // cut. Since width >= minWidth every child fits on it, so the list never
    // runs empty while children remain.
    int32_t remaining = node_.childCount;
    while (remaining > 0) {
        FreeSegment* lowest = segments.FirstAs<FreeSegment>();
        for (FreeSegment* s = segments.NextAs(lowest); s; s = segments.NextAs(s))
            if (s->level < lowest->level)
                lowest = s;

        int32_t child = 0;
        while (child < node_.childCount &&
               (result.positions[child].x != -1 || PackedWidth(child) > lowest->width))
            ++child;
        if (child == node_.childCount) {
            // Nothing fits this stretch any more: it is given up.
            lowest->UnlinkAndDelete();
            continue;
        }

        Position at = {lowest->x, lowest->level};
        result.positions[child] = at;
        --remaining;
        Footprint box = FootprintAt(child, at);
        result.usedWidth = std::max(result.usedWidth, box.x1 + 1);
        result.usedDepth = std::max(result.usedDepth, box.z1 + 1);
        CutSegments(segments, box);
        AddSegmentOnTop(segments, result, child, width);
    }
}

// Takes the box's columns out of every segment at or in front of its far
// edge that it overlaps, keeping the parts left and right of it.
void PackingSearch::CutSegments(LinkedList& segments, const Footprint& box)
{
    FreeSegment* s = segments.FirstAs<FreeSegment>();
    while (s) {
        int32_t sx1 = s->x + s->width - 1;
        bool overlaps = (box.x0 >= s->x && box.x0 <= sx1) || (box.x1 >= s->x && box.x1 <= sx1);
        if (s->level > box.z1 + 1 || !overlaps) {
            s = segments.NextAs(s);
            continue;
        }
        // A segment right on the far edge goes whole: AddSegmentOnTop puts
        // a segment at that level back.
        if (s->level != box.z1 + 1) {
            if (box.x0 > s->x)
                segments.Append(new FreeSegment(s->x, box.x0 - s->x, s->level));
            if (box.x1 < sx1 && box.x1 >= s->x)
                segments.Append(new FreeSegment(box.x1 + 1, sx1 - box.x1, s->level));
        }
        // Fetched after the appends, so the new parts are walked too (they
        // lie beside the box and are never cut).
        FreeSegment* following = segments.NextAs(s);
        s->UnlinkAndDelete();
        s = following;
    }
}

// A new segment on the far edge of the child, as wide as the packing width
// allows, narrowed by every other placed box that reaches that far.
void PackingSearch::AddSegmentOnTop(LinkedList& segments, const LayoutResult& result, int32_t child, int32_t width)
{
    Footprint box = FootprintAt(child, result.positions[child]);
    int32_t level = box.z1 + 1;
    int32_t left = 0;
    int32_t right = width - 1;
    for (int32_t j = 0; j < result.count; ++j) {
        if (j == child || result.positions[j].x == -1)
            continue;
        Footprint other = FootprintAt(j, result.positions[j]);
        if (other.z1 < level)
            continue;
        if (other.x1 < box.x0)
            left = std::max(left, other.x1 + 1);
        else if (other.x0 > box.x1)
            right = std::min(right, other.x0 - 1);
    }
    segments.Append(new FreeSegment(left, right - left + 1, level));
}

} // namespace

int64_t Score(int32_t width, int32_t depth)
{
    double w = width;
    double d = depth;
    double penalty = width >= depth ? 5 + 3 * w / d : 5 + d / w;
    return static_cast<int64_t>(penalty * w * d);
}

void MeasureName(DirectoryNode& node, const LayoutParameters& parameters)
{
    int32_t nameWidth = parameters.nameWidth(node);
    node.labelPitch = nameWidth + 504;
    if (node.childrenWidth + 12 >= nameWidth + 4) {
        node.boxWidth = node.childrenWidth + 12;
        node.labelRepeats = (node.boxWidth - nameWidth - 2) / node.labelPitch;
    } else {
        node.boxWidth = nameWidth + 4;
        node.labelRepeats = 0;
    }
}

void LayoutNode(DirectoryNode& node, const LayoutParameters& parameters)
{
    // An open node always has children; one without is laid out as closed
    // rather than packed from nothing.
    if (node.collapsed || node.childCount == 0) {
        node.childrenWidth = kCollapsedChildrenWidth;
        node.depthExtent = kCollapsedDepthExtent;
        MeasureName(node, parameters);
        return;
    }
    PackingSearch(node, parameters).PackChildren();
    node.depthExtent += kFrontStrip;
    for (int32_t i = 0; i < node.childCount; ++i)
        node.children[i]->index = i;
    MeasureName(node, parameters);
}

LayoutParameters LayoutParametersOf(TreeHost& host)
{
    return LayoutParameters{host.metrics.sideMargin, host.metrics.boxRise, host.searchSteps,
                            [&host](const DirectoryNode& node) { return host.NameWidth(node.name); }};
}

void LayoutTree(TreeHost& host)
{
    host.depthLimit = INT32_MAX;
    if (host.rootNode)
        LayoutNode(*host.rootNode, LayoutParametersOf(host));
}
