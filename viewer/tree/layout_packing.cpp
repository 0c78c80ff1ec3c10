#include "viewer/tree/layout_packing.h"

#include <algorithm>
#include <climits>

const LayoutResult& PackingSearch::BestPacking(const int32_t* widths, const int32_t* depths, int32_t count,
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
//
// A width at which the last packing would come out the same is skipped: its
// candidate would have the same size as that packing, which is now either
// the best (an equal candidate replaces it by a copy) or lost to the best
// (and would lose again), so ChooseBetter would change nothing.
void PackingSearch::SearchWidths(int32_t low, int32_t high, int32_t steps)
{
    PackAtWidth(best_, low);
    int32_t same = sameUpTo_;
    int32_t stride = (high - low) / steps;
    if (stride == 0)
        stride = 1;
    for (int32_t width = low + stride; width <= high; width += stride) {
        if (width <= same)
            continue;
        PackAtWidth(candidate_, width);
        same = sameUpTo_;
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

// The packing width enters only through the segments that reach the right
// edge: their widths decide which child fits (TakeFittingChild) and whether
// a box flush with the edge leaves a part right of it. Every
// other position and size, and so the result, is the same at a wider
// width as long as those decisions are; the packing notes in sameUpTo_ up
// to which width they are.
void PackingSearch::PackAtWidth(LayoutResult& result, int32_t width)
{
    width_ = width;
    sameUpTo_ = INT32_MAX;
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
        const FreeSegment& lowest = segments_.Lowest();
        int32_t child = TakeFittingChild(lowest);
        if (child < 0) {
            // Nothing fits this stretch any more: it is given up.
            segments_.RemoveLowest();
            continue;
        }

        Position at = {lowest.x, lowest.level};
        result.positions[child] = at;
        --remaining;
        Footprint box = {at.x, at.z, at.x + widths_[child] - 1, at.z + depths_[child] - 1};
        result.usedWidth = std::max(result.usedWidth, box.x1 + 1);
        result.usedDepth = std::max(result.usedDepth, box.z1 + 1);
        // A box flush with the right edge leaves no part of its segment
        // right of it; at any wider width it would.
        if (box.x1 == width - 1)
            sameUpTo_ = width;
        // Every segment at or in front of the box's far edge that holds its
        // first or last column is cut; one right on the far edge goes whole,
        // as AddSegmentOnTop puts a segment at that level back.
        segments_.CutAround(box.x0, box.x1, box.z1);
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
    firstOpen_ = 0;
    segments_.Clear();
    narrowing_.Clear();
    segments_.Add(0, width, 0);
}

// The first unplaced child, in width order, that fits the segment; it
// counts as placed from now on. -1 when none fits.
int32_t PackingSearch::TakeFittingChild(const FreeSegment& segment)
{
    int32_t groups = static_cast<int32_t>(groupWidth_.size());
    int32_t group = firstOpen_;
    if (group < groups && groupWidth_[group] > segment.width) {
        // The widest unplaced child does not fit: skip the groups wider
        // than the stretch (they are ordered widest first).
        int32_t width = segment.width;
        auto fitting = std::partition_point(groupWidth_.begin() + group, groupWidth_.end(),
                                            [width](int32_t groupWidth) { return groupWidth > width; });
        int32_t firstFitting = static_cast<int32_t>(fitting - groupWidth_.begin());
        // A segment up to the right edge grows with the packing width; once
        // it is as wide as the next wider group, a child of that group may
        // fit.
        if (segment.x + segment.width == width_)
            sameUpTo_ = std::min(sameUpTo_, segment.x + groupWidth_[firstFitting - 1] - 1);
        group = FirstOpenGroup(firstFitting);
    }
    if (group == groups)
        return -1;
    int32_t child = groupNext_[group]++;
    if (groupNext_[group] == groupEnd_[group]) {
        nextOpen_[group] = group + 1;
        if (group == firstOpen_)
            firstOpen_ = FirstOpenGroup(group + 1);
    }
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
