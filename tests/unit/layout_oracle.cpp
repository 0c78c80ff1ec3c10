#include "tests/unit/layout_oracle.h"

#include <algorithm>

namespace {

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

} // namespace

const LayoutResult& StepByStepPacking::BestPacking(const int32_t* widths, const int32_t* depths, int32_t count,
                                                   int32_t searchSteps)
{
    SetChildren(widths, depths, count);
    int32_t minWidth = widths[0];
    int32_t maxWidth = 0;
    for (int32_t i = 0; i < count; ++i)
        maxWidth += widths[i];

    SearchWidths(minWidth, maxWidth, searchSteps);

    int32_t step = (maxWidth - minWidth) / searchSteps;
    int32_t radius = step - step / 10;
    int32_t used = best_.usedWidth;
    SearchWidths(std::max(minWidth, used - radius), std::min(maxWidth, used + radius), 10);
    return best_;
}

void StepByStepPacking::SearchWidths(int32_t low, int32_t high, int32_t steps)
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

void StepByStepPacking::SetChildren(const int32_t* widths, const int32_t* depths, int32_t count)
{
    widths_ = widths;
    depths_ = depths;
    count_ = count;
}

void StepByStepPacking::PackAtWidth(LayoutResult& result, int32_t width)
{
    result.usedWidth = 0;
    result.usedDepth = 0;
    result.positions.assign(count_, Position{-1, 0});

    LinkedList segments;
    segments.Append(new FreeSegment(0, width, 0));

    int32_t remaining = count_;
    while (remaining > 0) {
        FreeSegment* lowest = segments.FirstAs<FreeSegment>();
        for (FreeSegment* s = segments.NextAs(lowest); s; s = segments.NextAs(s))
            if (s->level < lowest->level)
                lowest = s;

        int32_t child = 0;
        while (child < count_ && (result.positions[child].x != -1 || widths_[child] > lowest->width))
            ++child;
        if (child == count_) {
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

void StepByStepPacking::CutSegments(LinkedList& segments, const Footprint& box)
{
    FreeSegment* s = segments.FirstAs<FreeSegment>();
    while (s) {
        int32_t sx1 = s->x + s->width - 1;
        bool overlaps = (box.x0 >= s->x && box.x0 <= sx1) || (box.x1 >= s->x && box.x1 <= sx1);
        if (s->level > box.z1 + 1 || !overlaps) {
            s = segments.NextAs(s);
            continue;
        }
        if (s->level != box.z1 + 1) {
            if (box.x0 > s->x)
                segments.Append(new FreeSegment(s->x, box.x0 - s->x, s->level));
            if (box.x1 < sx1 && box.x1 >= s->x)
                segments.Append(new FreeSegment(box.x1 + 1, sx1 - box.x1, s->level));
        }
        // Fetched after the appends, so the new parts are walked too.
        FreeSegment* following = segments.NextAs(s);
        s->UnlinkAndDelete();
        s = following;
    }
}

void StepByStepPacking::AddSegmentOnTop(LinkedList& segments, const LayoutResult& result, int32_t child,
                                        int32_t width)
{
    Footprint box = FootprintAt(child, result.positions[child]);
    int32_t level = box.z1 + 1;
    int32_t left = 0;
    int32_t right = width - 1;
    for (int32_t j = 0; j < count_; ++j) {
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
