// The state of one packing of the layout's skyline packer: the free
// segments on which boxes may stand, and the boxes placed so far as far as
// they can narrow a new segment. No window system here.
//
// Both answer their questions by looking at every entry while there are
// few, which is fastest for the small folders that make up most of a tree;
// past linearLimit entries they build an index (SpanTree) and keep it up to
// date for the rest of the packing, so a huge folder costs n log n.
#pragma once

#include <cstddef>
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
    int32_t heapSlot; // indexed: where it stands in the heap
};

// The free segments of one packing, as a list that appends new segments at
// its end. While they are few they are kept as exactly that list; beyond
// linearLimit they go into a heap by (level, age) and a SpanTree by first
// column, which keep the list's order through the ages.
class FreeSegments {
public:
    explicit FreeSegments(int32_t linearLimit) : linearLimit_(linearLimit) {}

    void Clear();
    void Add(int32_t x, int32_t width, int32_t level);

    // The segment with the smallest level, the first in the list among
    // equal levels. There must be one.
    const FreeSegment& Lowest();
    // Removes the segment that Lowest returned last.
    void RemoveLowest();

    // Removes every segment at level <= farEdge + 1 that holds column x0
    // or column x1; unless it lies at farEdge + 1 its parts left of x0 and
    // right of x1 are appended, in the list order of the segments they come
    // from, the left part first.
    void CutAround(int32_t x0, int32_t x1, int32_t farEdge);

private:
    // Appends the parts of segment s that lie outside x0..x1 to parts.
    static void AddParts(const FreeSegment& s, int32_t x0, int32_t x1, std::vector<FreeSegment>& parts);
    void StartIndex();
    int32_t NewNumber();
    void Index(int32_t segment);
    void Unindex(int32_t segment);
    bool Lower(int32_t a, int32_t b) const;
    void SiftUp(int32_t slot);
    void SiftDown(int32_t slot);
    void PutInHeap(int32_t segment, int32_t slot);

    int32_t linearLimit_;
    int32_t nextAge_ = 0;
    std::vector<FreeSegment> parts_;

    // The list while there are few segments.
    std::vector<FreeSegment> list_;
    size_t lowest_ = 0; // where Lowest found its segment

    // Indexed: segments by number, where the numbers of removed ones are
    // reused, so the storage stays as small as the skyline.
    bool indexed_ = false;
    std::vector<FreeSegment> segments_;
    std::vector<int32_t> unusedNumbers_;
    std::vector<int32_t> heap_; // every segment, lowest on top
    SpanTree starts_;           // by first column
    std::vector<int32_t> found_;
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
