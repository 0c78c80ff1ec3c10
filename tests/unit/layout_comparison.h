// The fast packing against the step-by-step one on random input: whole
// folder trees of many shapes laid out both ways, and single packings of
// random footprints at random widths. Used by the unit tests with fixed
// seeds and by orvela_layout_compare for long runs from any seed.
#pragma once

#include <cstdint>
#include <string>

namespace layoutcheck {

// What one seed drew and how the two layouts compared.
struct Outcome {
    std::string shape;      // what was drawn, for messages
    std::string difference; // empty when the layouts are identical
    int32_t nodes = 0;      // folders in the tree, or children packed
};

// How large the random trees may grow.
struct TreeLimits {
    int32_t folders;      // beyond this, new folders get no children
    int32_t hugeChildren; // the huge folder has half to all of this
    bool onlyHugeFolder;  // draw no other shape
};

// A random tree for the seed (narrow, deep, bushy, one huge folder, or all
// boxes of one width; name widths 0 to 40 or wider; text height 11 or 13,
// now and then another), laid out once with each packing and compared
// field by field, children in their laid-out order.
Outcome CompareTreeLayouts(uint32_t seed, const TreeLimits& limits);

// Random footprints, up to maxCount of them (widths and depths from few or
// many values, depths often one apart), packed by both at widths from the
// narrowest to one row and by both width searches, compared position by
// position.
Outcome ComparePackings(uint32_t seed, int32_t maxCount);

} // namespace layoutcheck
