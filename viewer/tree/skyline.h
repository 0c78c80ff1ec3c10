// The state of one packing of the layout's skyline packer: the free
// segments on which boxes may stand, and the boxes placed so far as far as
// they can narrow a new segment. No window system here.
//
// Both answer their questions by looking at every entry while there are
// few, which is fastest for the small folders that make up most of a tree;
// past linearLimit entries they build an index (SpanTree) and keep it up to
// date for the rest of the packing, so a huge folder costs n log n.
#pragma once

#include <cstdint>
#include <vector>

#include "viewer/tree/span_tree.h"

// A free stretch [x, x + width - 1] at receding position level, on which a
// box may stand with its near-left corner at (x, level).
struct FreeSegment {
    int32_t x;
    int32_t width;
    int32_t level;
    int32_t age;      // creation order: the order of a list that appends
    int32_t heapSlot; // where it stands in FreeSegments' heap
};

class FreeSegments {
public:
    explicit FreeSegments(int32_t linearLimit) : linearLimit_(linearLimit) {}

    void Clear();
    void Add(int32_t x, int32_t width, int32_t level);
    void Remove(int32_t segment);

    // The live segment with the smallest level, the oldest among equal
    // levels. There must be one.
    int32_t Lowest() const { return heap_.front(); }
    const FreeSegment& operator[](int32_t segment) const { return segments_[segment]; }

    // The live segments at level <= maxLevel that hold column a or column b
    // (a <= b), oldest first.
    void CollectHolding(int32_t a, int32_t b, int32_t maxLevel, std::vector<int32_t>& found);

private:
    bool Lower(int32_t a, int32_t b) const;
    void SiftUp(int32_t slot);
    void SiftDown(int32_t slot);
    void PutInHeap(int32_t segment, int32_t slot);
    void IndexSegment(int32_t segment);

    int32_t linearLimit_;
    // Segments by number; the numbers of removed ones are reused, so the
    // storage stays as small as the skyline.
    std::vector<FreeSegment> segments_;
    std::vector<int32_t> unusedNumbers_;
    int32_t nextAge_ = 0;
    std::vector<int32_t> heap_; // every live segment, lowest on top
    bool indexed_ = false;      // starts_ holds every live segment
    SpanTree starts_;           // by first column
};

// The placed boxes that may narrow a segment on a later box's far edge.
class PlacedBoxes {
public:
    explicit PlacedBoxes(int32_t linearLimit) : linearLimit_(linearLimit) {}

    void Clear();
    // A box over columns x0..x1 whose far edge is at farEdge.
    void Add(int32_t x0, int32_t x1, int32_t farEdge);

    // Among the boxes whose far edge is at level or beyond: one more than
    // the last column of the nearest one wholly left of column, or 0 when
    // there is none.
    int32_t FreeFrom(int32_t column, int32_t level) const;
    // ... and one less than the first column of the nearest one wholly right
    // of column, or limit when there is none.
    int32_t FreeTo(int32_t column, int32_t level, int32_t limit) const;

private:
    struct Box {
        int32_t x0;
        int32_t x1;
        int32_t farEdge;
    };
    void IndexBox(int32_t box);

    int32_t linearLimit_;
    std::vector<Box> boxes_;
    bool indexed_ = false; // the trees hold every box
    SpanTree byLastColumn_;
    SpanTree byFirstColumn_;
};
