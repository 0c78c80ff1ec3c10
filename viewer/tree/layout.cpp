#include "viewer/tree/layout.h"

#include <algorithm>
#include <climits>
#include <utility>
#include <vector>

#include "viewer/tree/directory_node.h"
#include "viewer/tree/layout_packing.h"
#include "viewer/tree/tree_host.h"

namespace {

// A collapsed box: a small top face with no children on it.
const int32_t kCollapsedChildrenWidth = 20;
const int32_t kCollapsedDepthExtent = 17;
// The strip at the front of an open box's top face that carries no children.
const int32_t kFrontStrip = 21;

// Sizes the node's children, packs them and writes the packing into the
// tree: the node's childrenWidth and (not yet extended) depthExtent, the
// children's offsets and their order.
void PackChildren(DirectoryNode& node, const LayoutParameters& parameters, ChildPacking& packing)
{
    DirectoryNode** children = node.children;
    int32_t count = node.childCount;

    // Children are sized before their parent packs them.
    for (int32_t i = 0; i < count; ++i)
        LayoutNode(*children[i], parameters, packing);

    // Widest first. Stable, so children of equal width keep their listing
    // order and the whole layout is deterministic.
    std::stable_sort(children, children + count,
                     [](const DirectoryNode* a, const DirectoryNode* b) { return a->boxWidth > b->boxWidth; });

    std::vector<int32_t> widths(count);
    std::vector<int32_t> depths(count);
    for (int32_t i = 0; i < count; ++i) {
        widths[i] = children[i]->boxWidth + parameters.sideMargin;
        depths[i] = children[i]->depthExtent + parameters.boxRise;
    }
    const LayoutResult& best = packing.BestPacking(widths.data(), depths.data(), count, parameters.searchSteps);

    node.childrenWidth = best.usedWidth;
    node.depthExtent = best.usedDepth;
    for (int32_t i = 0; i < count; ++i) {
        children[i]->offsetX = best.positions[i].x;
        children[i]->offsetZ = best.positions[i].z;
    }

    // Front row first, left to right: the order the view and the keyboard
    // walk. Positions never coincide, so the order is total.
    std::stable_sort(children, children + count, [](const DirectoryNode* a, const DirectoryNode* b) {
        return a->offsetZ != b->offsetZ ? a->offsetZ < b->offsetZ : a->offsetX < b->offsetX;
    });
}

} // namespace

int64_t Score(int32_t width, int32_t depth)
{
    double w = width;
    double d = depth;
    double penalty = width >= depth ? 5 + 3 * w / d : 5 + d / w;
    return static_cast<int64_t>(penalty * w * d);
}

void ChooseBetter(LayoutResult& best, LayoutResult& candidate)
{
    bool noLarger = candidate.usedWidth <= best.usedWidth && candidate.usedDepth <= best.usedDepth;
    if (noLarger || Score(candidate.usedWidth, candidate.usedDepth) < Score(best.usedWidth, best.usedDepth))
        std::swap(best, candidate);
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

void LayoutNode(DirectoryNode& node, const LayoutParameters& parameters, ChildPacking& packing)
{
    // An open node always has children; one without is laid out as closed
    // rather than packed from nothing.
    if (node.collapsed || node.childCount == 0) {
        node.childrenWidth = kCollapsedChildrenWidth;
        node.depthExtent = kCollapsedDepthExtent;
        MeasureName(node, parameters);
        return;
    }
    PackChildren(node, parameters, packing);
    node.depthExtent += kFrontStrip;
    for (int32_t i = 0; i < node.childCount; ++i)
        node.children[i]->index = i;
    MeasureName(node, parameters);
}

void LayoutNode(DirectoryNode& node, const LayoutParameters& parameters)
{
    // One packer for the whole subtree: its buffers are reused from node to
    // node, since a node is packed only after all its children are.
    PackingSearch packing;
    LayoutNode(node, parameters, packing);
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
