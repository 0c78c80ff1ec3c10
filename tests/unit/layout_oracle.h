// The packing of a node's children done step by step, as the layout was
// first written: every step of a packing walks all children and all free
// segments, so a folder of n children costs n * n per width. Slow and
// plain, it is the reference that the fast packing (PackingSearch) must
// match on every input; the tests and the benchmark compare the two.
#pragma once

#include <cstdint>

#include "common/list.h"
#include "viewer/tree/layout.h"

class StepByStepPacking : public ChildPacking {
public:
    const LayoutResult& BestPacking(const int32_t* widths, const int32_t* depths, int32_t count,
                                    int32_t searchSteps) override;

    // As PackingSearch: the children for PackAtWidth, then one packing.
    void SetChildren(const int32_t* widths, const int32_t* depths, int32_t count);
    void PackAtWidth(LayoutResult& result, int32_t width);

private:
    struct Footprint {
        int32_t x0;
        int32_t z0;
        int32_t x1;
        int32_t z1;
    };

    void SearchWidths(int32_t low, int32_t high, int32_t steps);
    void CutSegments(LinkedList& segments, const Footprint& box);
    void AddSegmentOnTop(LinkedList& segments, const LayoutResult& result, int32_t child, int32_t width);
    Footprint FootprintAt(int32_t child, Position at) const
    {
        return {at.x, at.z, at.x + widths_[child] - 1, at.z + depths_[child] - 1};
    }

    const int32_t* widths_ = nullptr;
    const int32_t* depths_ = nullptr;
    int32_t count_ = 0;
    LayoutResult best_;
    LayoutResult candidate_;
};
