// The fast packing against the step-by-step one (layout_oracle.h) on random
// trees and packings from fixed seeds. For longer runs from any seed:
//   orvela_layout_compare --seed N --trees COUNT --packings COUNT
#include <gtest/gtest.h>

#include <cstdint>

#include "tests/unit/layout_comparison.h"

namespace {

TEST(LayoutDifferential, RandomTreesOfManyShapesLayOutAsStepByStep)
{
    const layoutcheck::TreeLimits limits = {300, 300, false};
    for (uint32_t seed = 1; seed <= 150; ++seed) {
        layoutcheck::Outcome outcome = layoutcheck::CompareTreeLayouts(seed, limits);
        EXPECT_EQ(outcome.difference, "") << "seed " << seed << ": " << outcome.shape;
    }
}

TEST(LayoutDifferential, FolderWithThousandsOfChildrenLaysOutAsStepByStep)
{
    const layoutcheck::TreeLimits limits = {2500, 2400, true};
    layoutcheck::Outcome outcome = layoutcheck::CompareTreeLayouts(11, limits);
    EXPECT_GE(outcome.nodes, 1200);
    EXPECT_EQ(outcome.difference, "") << outcome.shape;
}

TEST(LayoutDifferential, RandomPackingsAtRandomWidthsMatchStepByStep)
{
    for (uint32_t seed = 1; seed <= 300; ++seed) {
        layoutcheck::Outcome outcome = layoutcheck::ComparePackings(seed, 100);
        EXPECT_EQ(outcome.difference, "") << "seed " << seed << ": " << outcome.shape;
    }
}

} // namespace
