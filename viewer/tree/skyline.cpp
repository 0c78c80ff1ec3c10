#include "viewer/tree/skyline.h"

#include <algorithm>

void FreeSegments::Clear()
{
    nextAge_ = 0;
    list_.clear();
    indexed_ = false;
    segments_.clear();
    unusedNumbers_.clear();
    heap_.clear();
    starts_.Clear();
}

void FreeSegments::Add(int32_t x, int32_t width, int32_t level)
{
    FreeSegment segment = {x, width, level, nextAge_++, 0};
    if (!indexed_) {
        list_.push_back(segment);
        if (static_cast<int32_t>(list_.size()) > linearLimit_)
            StartIndex();
        return;
    }
    int32_t number = NewNumber();
    segments_[number] = segment;
    Index(number);
}

const FreeSegment& FreeSegments::Lowest()
{
    if (indexed_)
        return segments_[heap_.front()];
    lowest_ = 0;
    for (size_t i = 1; i < list_.size(); ++i)
        if (list_[i].level < list_[lowest_].level)
            lowest_ = i;
    return list_[lowest_];
}

void FreeSegments::RemoveLowest()
{
    if (indexed_)
        Unindex(heap_.front());
    else
        list_.erase(list_.begin() + static_cast<std::ptrdiff_t>(lowest_));
}

void FreeSegments::CutAround(int32_t x0, int32_t x1, int32_t farEdge)
{
    parts_.clear();
    if (!indexed_) {
        // One walk down the list, as a list is cut: the parts go to its
        // end, and as they hold neither column the walk would pass them.
        size_t kept = 0;
        for (const FreeSegment& s : list_) {
            int32_t last = s.x + s.width - 1;
            bool holds = (s.x <= x0 && x0 <= last) || (s.x <= x1 && x1 <= last);
            if (s.level <= farEdge + 1 && holds) {
                if (s.level != farEdge + 1)
                    AddParts(s, x0, x1, parts_);
            } else {
                list_[kept++] = s;
            }
        }
        list_.resize(kept);
    } else {
        found_.clear();
        starts_.CollectContaining(x0, x1, farEdge + 1, found_);
        std::sort(found_.begin(), found_.end(),
                  [this](int32_t a, int32_t b) { return segments_[a].age < segments_[b].age; });
        for (int32_t segment : found_) {
            if (segments_[segment].level != farEdge + 1)
                AddParts(segments_[segment], x0, x1, parts_);
            Unindex(segment);
        }
    }
    for (const FreeSegment& part : parts_)
        Add(part.x, part.width, part.level);
}

void FreeSegments::AddParts(const FreeSegment& s, int32_t x0, int32_t x1, std::vector<FreeSegment>& parts)
{
    int32_t last = s.x + s.width - 1;
    if (x0 > s.x)
        parts.push_back(FreeSegment{s.x, x0 - s.x, s.level, 0, 0});
    if (x1 < last && x1 >= s.x)
        parts.push_back(FreeSegment{x1 + 1, last - x1, s.level, 0, 0});
}

// From here on the list lives in the heap and the tree; its order is kept
// in the ages.
void FreeSegments::StartIndex()
{
    indexed_ = true;
    for (const FreeSegment& s : list_) {
        int32_t number = NewNumber();
        segments_[number] = s;
        Index(number);
    }
    list_.clear();
}

int32_t FreeSegments::NewNumber()
{
    if (unusedNumbers_.empty()) {
        segments_.emplace_back();
        return static_cast<int32_t>(segments_.size()) - 1;
    }
    int32_t number = unusedNumbers_.back();
    unusedNumbers_.pop_back();
    return number;
}

void FreeSegments::Index(int32_t segment)
{
    FreeSegment& s = segments_[segment];
    s.heapSlot = static_cast<int32_t>(heap_.size());
    heap_.push_back(segment);
    SiftUp(s.heapSlot);
    starts_.Insert(segment, s.x, s.x + s.width - 1, s.level);
}

void FreeSegments::Unindex(int32_t segment)
{
    int32_t slot = segments_[segment].heapSlot;
    int32_t last = heap_.back();
    heap_.pop_back();
    if (last != segment) {
        PutInHeap(last, slot);
        SiftUp(slot);
        SiftDown(segments_[last].heapSlot);
    }
    starts_.Erase(segment);
    unusedNumbers_.push_back(segment);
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
