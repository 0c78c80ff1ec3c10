// The packing of one node's children: a two-pass search over packing widths,
// and at each width a skyline packer. No window system here.
//
// At a width W the packer keeps a list of free segments, stretches of
// columns at a receding level on which a box may stand with its near-left
// corner at the segment's start; it starts with one segment (0, W, level 0).
// Until every child is placed it takes the segment with the smallest level,
// the earliest made among equal levels, and puts the first child in width
// order that fits its width at the segment's start, or gives the segment up
// when none fits. Every segment at or in front of the box's far edge that
// holds the box's first or last column is then cut: the parts left and
// right of the box stay (none when the segment lies right on the far edge),
// made in the order of the cut segments. Last comes a segment on the far
// edge, as wide as W allows, narrowed by every other placed box that reaches
// at least that far: those wholly left of the box and those wholly right.
//
// Done naively each step looks at every child and every segment, and a
// folder of n children costs n * n per width. Here children are grouped by
// width, so the first fitting one is found by a binary search; the
// segments and the boxes that can narrow a segment are kept as skyline.h
// says, in an index once they are many; and the search skips every width
// at which a packing would come out the same as the last one. A packing
// costs about n log n, with exactly the same result.
#pragma once

#include <cstdint>
#include <vector>

#include "viewer/tree/layout.h"
#include "viewer/tree/skyline.h"

class PackingSearch : public ChildPacking {
public:
    // Up to this many free segments or boxes that can narrow a segment, a
    // packing looks at each of them instead of keeping an index. With 0
    // every packing is indexed from the start (the tests use that).
    static constexpr int32_t kLinearLimit = 128;

    explicit PackingSearch(int32_t linearLimit = kLinearLimit) : segments_(linearLimit), narrowing_(linearLimit) {}

    // Packs at minWidth (the widest child) up to maxWidth (all in one
    // row) in searchSteps steps, then at 10 steps around the width that
    // the best packing really used, keeping the best by ChooseBetter.
    const LayoutResult& BestPacking(const int32_t* widths, const int32_t* depths, int32_t count,
                                    int32_t searchSteps) override;

    // The children for PackAtWidth: footprints widest first, as for
    // BestPacking. The arrays must outlive the packings.
    void SetChildren(const int32_t* widths, const int32_t* depths, int32_t count);
    // One packing at width W, at least the widest child's width.
    void PackAtWidth(LayoutResult& result, int32_t width);

private:
    // The closed rectangle a placed child occupies, its margins included.
    struct Footprint {
        int32_t x0;
        int32_t z0;
        int32_t x1;
        int32_t z1;
    };

    void SearchWidths(int32_t low, int32_t high, int32_t steps);
    void StartPacking(int32_t width);
    int32_t TakeFittingChild(const FreeSegment& segment);
    int32_t FirstOpenGroup(int32_t group);
    void AddSegmentOnTop(const Footprint& box, int32_t width);

    const int32_t* widths_ = nullptr;
    const int32_t* depths_ = nullptr;
    int32_t count_ = 0;
    // The width of the packing under way, and the largest width at which
    // a packing would come out exactly the same (see PackAtWidth).
    int32_t width_ = 0;
    int32_t sameUpTo_ = 0;
    // The shallowest child's depth: a box that shallow never narrows a
    // segment on a later box (see PackAtWidth).
    int32_t shallowest_ = 0;

    // Children of equal width form a group, widest group first; within a
    // group they are placed in order. nextOpen_ finds the first group at or
    // after one that still has children (path-compressed).
    std::vector<int32_t> groupWidth_;
    std::vector<int32_t> groupStart_; // the group's first child
    std::vector<int32_t> groupEnd_;   // one past the group's last child
    std::vector<int32_t> groupNext_;  // per packing: the group's next unplaced child
    std::vector<int32_t> nextOpen_;
    int32_t firstOpen_ = 0; // the first group that still has children

    FreeSegments segments_;
    PlacedBoxes narrowing_; // the placed boxes deeper than the shallowest

    LayoutResult best_;
    LayoutResult candidate_;
};
