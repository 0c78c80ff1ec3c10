#include "viewer/tree/layout_packing.h"

#include <algorithm>

const LayoutResult& PackingSearch::PackChildren(const int32_t* widths, const int32_t* depths, int32_t count,
                                                int32_t searchSteps)
{
    SetChildren(widths, depths, count);
    int32_t minWidth = widths[0];
    int32_t maxWidth = 0;
    for (int32_t i = 0; i < count; ++i)
        maxWidth += widths[i];

    SearchWidths(minWidth, maxWidth, searchSteps);

    // The fine pass is centred on the width the best coarse packing really
    // used, not on the width that was offered to it.
    int32_t step = (maxWidth - minWidth) / searchSteps;
    int32_t radius = step - step / 10;
    int32_t used = best_.usedWidth;
    SearchWidths(std::max(minWidth, used - radius), std::min(maxWidth, used + radius), 10);
    return best_;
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
        ChooseBetter(best_, candidate_);
    }
}

void PackingSearch::SetChildren(const int32_t* widths, const int32_t* depths, int32_t count)
{
    widths_ = widths;
    depths_ = depths;
    count_ = count;
    shallowest_ = *std::min_element(depths, depths + count);

    groupWidth_.clear();
    groupStart_.clear();
    groupEnd_.clear();
    for (int32_t i = 0; i < count; ++i) {
        if (i == 0 || widths[i] != widths[i - 1]) {
            groupWidth_.push_back(widths[i]);
            groupStart_.push_back(i);
            groupEnd_.push_back(i);
        }
        ++groupEnd_.back();
    }
    groupNext_.resize(groupWidth_.size());
    nextOpen_.resize(groupWidth_.size() + 1);
    best_.positions.resize(count);
    candidate_.positions.resize(count);
}

void PackingSearch::PackAtWidth(LayoutResult& result, int32_t width)
{
    result.usedWidth = 0;
    result.usedDepth = 0;
    result.positions.assign(count_, Position{-1, 0});
    StartPacking(width);

    // A segment of the full width always remains: the first one, and then
    // the one on the far edge of the deepest box, which no later box can
    // cut. Since width >= the widest child every child fits on it, so there
    // is always a segment while children remain.
    int32_t remaining = count_;
    while (remaining > 0) {
        int32_t lowest = segments_.Lowest();
        int32_t child = TakeFittingChild(segments_[lowest].width);
        if (child < 0) {
            // Nothing fits this stretch any more: it is given up.
            segments_.Remove(lowest);
            continue;
        }

        Position at = {segments_[lowest].x, segments_[lowest].level};
        result.positions[child] = at;
        --remaining;
        Footprint box = {at.x, at.z, at.x + widths_[child] - 1, at.z + depths_[child] - 1};
        result.usedWidth = std::max(result.usedWidth, box.x1 + 1);
        result.usedDepth = std::max(result.usedDepth, box.z1 + 1);
        CutSegments(box);
        AddSegmentOnTop(box, width);
        // Every later box stands at this one's level or behind it, so one
        // of the shallowest depth ends at or behind this one's far edge,
        // and its segment lies beyond: such a box never narrows another.
        if (depths_[child] != shallowest_)
            narrowing_.Add(box.x0, box.x1, box.z1);
    }
}

void PackingSearch::StartPacking(int32_t width)
{
    int32_t groups = static_cast<int32_t>(groupWidth_.size());
    for (int32_t g = 0; g < groups; ++g)
        groupNext_[g] = groupStart_[g];
    for (int32_t g = 0; g <= groups; ++g)
        nextOpen_[g] = g;
    segments_.Clear();
    narrowing_.Clear();
    segments_.Add(0, width, 0);
}

// The first unplaced child, in width order, that is at most width wide; it
// counts as placed from now on. -1 when none fits.
int32_t PackingSearch::TakeFittingChild(int32_t width)
{
    // Groups are ordered widest first: skip those wider than the stretch.
    auto fitting = std::partition_point(groupWidth_.begin(), groupWidth_.end(),
                                        [width](int32_t groupWidth) { return groupWidth > width; });
    int32_t group = FirstOpenGroup(static_cast<int32_t>(fitting - groupWidth_.begin()));
    if (group == static_cast<int32_t>(groupWidth_.size()))
        return -1;
    int32_t child = groupNext_[group]++;
    if (groupNext_[group] == groupEnd_[group])
        nextOpen_[group] = group + 1;
    return child;
}

int32_t PackingSearch::FirstOpenGroup(int32_t group)
{
    while (nextOpen_[group] != group) {
        nextOpen_[group] = nextOpen_[nextOpen_[group]];
        group = nextOpen_[group];
    }
    return group;
}

// Takes the box's columns out of every segment at or in front of its far
// edge that holds its first or last column, keeping the parts left and
// right of it. The parts are made in the order of the segments they come
// from, oldest first, left part before right part.
void PackingSearch::CutSegments(const Footprint& box)
{
    segments_.CollectHolding(box.x0, box.x1, box.z1 + 1, cut_);
    for (int32_t segment : cut_) {
        FreeSegment s = segments_[segment];
        segments_.Remove(segment);
        // A segment right on the far edge goes whole: AddSegmentOnTop puts
        // a segment at that level back.
        if (s.level == box.z1 + 1)
            continue;
        int32_t sx1 = s.x + s.width - 1;
        if (box.x0 > s.x)
            segments_.Add(s.x, box.x0 - s.x, s.level);
        if (box.x1 < sx1 && box.x1 >= s.x)
            segments_.Add(box.x1 + 1, sx1 - box.x1, s.level);
    }
}

// A new segment on the far edge of the box, as wide as the packing width
// allows, narrowed by every other placed box that reaches at least that far:
// those wholly left of the box and those wholly right of it.
void PackingSearch::AddSegmentOnTop(const Footprint& box, int32_t width)
{
    int32_t level = box.z1 + 1;
    int32_t left = narrowing_.FreeFrom(box.x0, level);
    int32_t right = narrowing_.FreeTo(box.x1, level, width - 1);
    segments_.Add(left, right - left + 1, level);
}
