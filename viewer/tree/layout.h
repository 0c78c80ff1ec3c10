// Sizes every box of the tree and places each folder's children on its
// parent's top face. The top face is a plane with a width axis x and a
// receding axis z; children are packed on it by a skyline packer, at the
// width that a two-pass search finds most compact. No window system here:
// the caller says how wide a name is and gives the spacing values.
//
// Per node the layout writes childrenWidth, depthExtent, boxWidth,
// labelRepeats, labelPitch, and for every laid-out child offsetX, offsetZ
// and index; it reorders children front to back, left to right. It never
// sets the root's offsets. Children of a collapsed node are left untouched.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

class DirectoryNode;
class TreeHost;

struct LayoutParameters {
    int32_t sideMargin;  // added to every child's width when packed
    int32_t boxRise;     // added to every child's receding extent when packed
    int32_t searchSteps; // steps of the coarse width search
    // Width in pixels of the node's name as it is drawn.
    std::function<int32_t(const DirectoryNode&)> nameWidth;
};

// Where a packed child stands: the near-left corner of its footprint.
struct Position {
    int32_t x; // -1: not placed yet
    int32_t z;
};

// One candidate packing of a node's children.
struct LayoutResult {
    int32_t usedWidth = 0; // largest right edge, margins included
    int32_t usedDepth = 0; // largest far edge, margins included
    std::vector<Position> positions; // one per child, in packing order
};

// Finds the packing of one node's children. The children come widest
// first as footprints, margins included: widths[i] = boxWidth + sideMargin,
// depths[i] = depthExtent + boxRise. The result is the best packing of the
// two-pass width search; it stays valid until the next call.
class ChildPacking {
public:
    virtual ~ChildPacking() = default;
    virtual const LayoutResult& BestPacking(const int32_t* widths, const int32_t* depths, int32_t count,
                                            int32_t searchSteps) = 0;
};

// The parameters of a host: its metrics, its search steps and its measure.
LayoutParameters LayoutParametersOf(TreeHost& host);

// Lays out the host's whole tree. Sets the host's depthLimit to the largest
// int32 first, so that no node counts as being at a limit.
void LayoutTree(TreeHost& host);

// Lays out the node and its whole open subtree.
void LayoutNode(DirectoryNode& node, const LayoutParameters& parameters);
// The same with another packing of the children (tests compare packings).
void LayoutNode(DirectoryNode& node, const LayoutParameters& parameters, ChildPacking& packing);

// boxWidth, labelRepeats and labelPitch from childrenWidth and the name.
void MeasureName(DirectoryNode& node, const LayoutParameters& parameters);

// The figure of merit of a packing usedWidth x usedDepth (smaller is
// better): the area times a penalty that grows with the aspect ratio, three
// times as strongly for wide areas as for deep ones. Computed in doubles in
// a fixed order and truncated, so every build gets the same figures.
int64_t Score(int32_t width, int32_t depth);

// Swaps the two results when the candidate is the better packing: one no
// larger in either dimension always is; otherwise only a strictly smaller
// Score is. On equal scores the best stays.
void ChooseBetter(LayoutResult& best, LayoutResult& candidate);
