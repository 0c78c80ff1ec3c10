#include "viewer/tree/skyline.h"

#include <algorithm>

void FreeSegments::Clear()
{
    segments_.clear();
    unusedNumbers_.clear();
    nextAge_ = 0;
    heap_.clear();
    indexed_ = false;
    starts_.Clear();
}

void FreeSegments::Add(int32_t x, int32_t width, int32_t level)
{
    int32_t segment = static_cast<int32_t>(segments_.size());
    if (unusedNumbers_.empty()) {
        segments_.emplace_back();
    } else {
        segment = unusedNumbers_.back();
        unusedNumbers_.pop_back();
    }
    segments_[segment] = FreeSegment{x, width, level, nextAge_++, static_cast<int32_t>(heap_.size())};
    heap_.push_back(segment);
    SiftUp(segments_[segment].heapSlot);

    if (indexed_) {
        IndexSegment(segment);
    } else if (static_cast<int32_t>(heap_.size()) > linearLimit_) {
        indexed_ = true;
        for (int32_t live : heap_)
            IndexSegment(live);
    }
}

void FreeSegments::Remove(int32_t segment)
{
    int32_t slot = segments_[segment].heapSlot;
    int32_t last = heap_.back();
    heap_.pop_back();
    if (last != segment) {
        PutInHeap(last, slot);
        SiftUp(slot);
        SiftDown(segments_[last].heapSlot);
    }
    if (indexed_)
        starts_.Erase(segment);
    unusedNumbers_.push_back(segment);
}

void FreeSegments::CollectHolding(int32_t a, int32_t b, int32_t maxLevel, std::vector<int32_t>& found)
{
    found.clear();
    if (indexed_) {
        starts_.CollectContaining(a, b, maxLevel, found);
    } else {
        for (int32_t segment : heap_) {
            const FreeSegment& s = segments_[segment];
            int32_t last = s.x + s.width - 1;
            if (s.level <= maxLevel && ((s.x <= a && a <= last) || (s.x <= b && b <= last)))
                found.push_back(segment);
        }
    }
    std::sort(found.begin(), found.end(),
              [this](int32_t first, int32_t second) { return segments_[first].age < segments_[second].age; });
}

void FreeSegments::IndexSegment(int32_t segment)
{
    const FreeSegment& s = segments_[segment];
    starts_.Insert(segment, s.x, s.x + s.width - 1, s.level);
}

// Heap order: the smaller level first, the older segment among equal levels.
bool FreeSegments::Lower(int32_t a, int32_t b) const
{
    const FreeSegment& first = segments_[a];
    const FreeSegment& second = segments_[b];
    return first.level != second.level ? first.level < second.level : first.age < second.age;
}

void FreeSegments::PutInHeap(int32_t segment, int32_t slot)
{
    heap_[slot] = segment;
    segments_[segment].heapSlot = slot;
}

void FreeSegments::SiftUp(int32_t slot)
{
    int32_t segment = heap_[slot];
    while (slot > 0) {
        int32_t parent = (slot - 1) / 2;
        if (!Lower(segment, heap_[parent]))
            break;
        PutInHeap(heap_[parent], slot);
        slot = parent;
    }
    PutInHeap(segment, slot);
}

void FreeSegments::SiftDown(int32_t slot)
{
    int32_t size = static_cast<int32_t>(heap_.size());
    int32_t segment = heap_[slot];
    for (;;) {
        int32_t child = 2 * slot + 1;
        if (child >= size)
            break;
        if (child + 1 < size && Lower(heap_[child + 1], heap_[child]))
            ++child;
        if (!Lower(heap_[child], segment))
            break;
        PutInHeap(heap_[child], slot);
        slot = child;
    }
    PutInHeap(segment, slot);
}

void PlacedBoxes::Clear()
{
    boxes_.clear();
    indexed_ = false;
    byLastColumn_.Clear();
    byFirstColumn_.Clear();
}

void PlacedBoxes::Add(int32_t x0, int32_t x1, int32_t farEdge)
{
    boxes_.push_back(Box{x0, x1, farEdge});
    int32_t count = static_cast<int32_t>(boxes_.size());
    if (indexed_) {
        IndexBox(count - 1);
    } else if (count > linearLimit_) {
        indexed_ = true;
        for (int32_t box = 0; box < count; ++box)
            IndexBox(box);
    }
}

void PlacedBoxes::IndexBox(int32_t box)
{
    const Box& b = boxes_[box];
    byLastColumn_.Insert(box, b.x1, b.x1, b.farEdge);
    byFirstColumn_.Insert(box, b.x0, b.x0, b.farEdge);
}

int32_t PlacedBoxes::FreeFrom(int32_t column, int32_t level) const
{
    int32_t from = 0;
    if (indexed_) {
        int32_t nearest = byLastColumn_.LastBelow(column, level);
        if (nearest >= 0)
            from = std::max(from, byLastColumn_.Key(nearest) + 1);
        return from;
    }
    for (const Box& b : boxes_)
        if (b.farEdge >= level && b.x1 < column)
            from = std::max(from, b.x1 + 1);
    return from;
}

int32_t PlacedBoxes::FreeTo(int32_t column, int32_t level, int32_t limit) const
{
    int32_t to = limit;
    if (indexed_) {
        int32_t nearest = byFirstColumn_.FirstAbove(column, level);
        if (nearest >= 0)
            to = std::min(to, byFirstColumn_.Key(nearest) - 1);
        return to;
    }
    for (const Box& b : boxes_)
        if (b.farEdge >= level && b.x0 > column)
            to = std::min(to, b.x0 - 1);
    return to;
}
