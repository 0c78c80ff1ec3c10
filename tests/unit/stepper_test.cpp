#include "viewer/view/stepper.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "tests/unit/tree_builder.h"

namespace {

TEST(ClampTarget, KeepsTheMoveInsideTheCanvas)
{
    const ScrollExtent extent = {1000, 600, 400, 700}; // taller client than canvas
    struct Case {
        const char* name;
        int32_t fromX, dx, dy;
        int32_t x, y;
    };
    const Case cases[] = {
        {"inside", 100, 50, 40, 150, 0},
        {"past the left", 100, -500, 0, 0, 0},
        {"past the right: the last position shows the last column", 100, 900, 0, 600, 0},
        {"far past the right does not wrap around", 100, INT32_MAX, 0, 600, 0},
        {"far past the left does not wrap around", 100, INT32_MIN, 0, 0, 0},
        {"canvas no taller than the client keeps y", 100, 0, -30, 100, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Point32 at = ClampTarget(extent, {c.fromX, 0}, c.dx, c.dy);
        EXPECT_EQ(at.x, c.x);
        EXPECT_EQ(at.y, c.y);
    }
}

TEST(StepCount, AboutTenPixelsAStepAndAtLeastOne)
{
    struct Case {
        int32_t dx, dy;
        int32_t steps;
    };
    const Case cases[] = {
        {0, 0, 1},         {19, 0, 1},       {0, -19, 1},       {20, 0, 2},         {-29, 0, 2},
        {12, 16, 2},       {100, 0, 10},     {1000, 0, 100},    {5000, 0, 500},     {-300, 400, 50},
        // 30000² + 40000² overflows 32 bits.
        {30000, 40000, 5000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StepCount(c.dx, c.dy), c.steps) << c.dx << ", " << c.dy;
}

std::vector<int32_t> Steps(int32_t delta, int32_t n)
{
    Stepper stepper;
    stepper.Start(delta, n);
    std::vector<int32_t> steps;
    for (int32_t i = 0; i < n; ++i)
        steps.push_back(stepper.Next());
    return steps;
}

TEST(Stepper, SpreadsTheRemainderLikeALineDrawingErrorTerm)
{
    struct Case {
        int32_t delta, n;
        std::vector<int32_t> steps;
    };
    const Case cases[] = {
        {0, 1, {0}},
        {17, 1, {17}},
        {25, 2, {12, 13}},
        {-25, 2, {-12, -13}},
        {7, 3, {2, 2, 3}},
        {10, 4, {2, 3, 2, 3}},
        {-10, 4, {-2, -3, -2, -3}},
        {30, 3, {10, 10, 10}},
        {3, 4, {0, 1, 1, 1}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Steps(c.delta, c.n), c.steps) << c.delta << " in " << c.n;
}

// Every move adds up to its delta, each step is the quotient or one pixel
// more, and the extra pixels are spread: after m steps the move is within a
// pixel of m/n of the way, plus what hundredths of a step cannot resolve
// past 100 steps (n/100 pixels at most). There the threshold, rounded down,
// would give 704 extra pixels instead of 700 in the first case without the
// count of extras.
TEST(Stepper, AddsUpToTheDeltaExactly)
{
    struct Case {
        int32_t delta, n;
    };
    std::vector<Case> cases = {{6700, 1000}, {-6700, 1000}, {7423, 1000}, {999, 1000}, {5000, 500}, {49999, 4999}};
    treetest::Random random(9);
    for (int i = 0; i < 300; ++i) {
        int32_t n = 1 + static_cast<int32_t>(random.Below(3000));
        int32_t delta = static_cast<int32_t>(random.Below(20 * n + 10)) - (10 * n + 5);
        cases.push_back({delta, n});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.delta << " in " << c.n);
        std::vector<int32_t> steps = Steps(c.delta, c.n);
        int64_t sum = 0;
        int32_t quotient = c.delta / c.n;
        int32_t sign = c.delta >= 0 ? 1 : -1;
        for (int32_t m = 0; m < c.n; ++m) {
            ASSERT_TRUE(steps[m] == quotient || steps[m] == quotient + sign) << "step " << m << ": " << steps[m];
            sum += steps[m];
            double ideal = static_cast<double>(c.delta) * (m + 1) / c.n;
            ASSERT_LT(std::fabs(static_cast<double>(sum) - ideal), 1.0 + c.n / 100.0) << "after " << m + 1 << " steps";
        }
        EXPECT_EQ(sum, c.delta);
    }
}

// A move of 55 pixels: 5 steps of 11, one due every 5 ms from the start.
TEST(ScrollAnimation, TakesOneStepPerPeriodAndCatchesUpWhenLate)
{
    struct Call {
        uint32_t at; // ms after Start
        int32_t steps;
        int32_t dx;
        bool finished;
    };
    struct Case {
        const char* name;
        uint32_t start;
        std::vector<Call> calls;
    };
    const Case cases[] = {
        {"on time: the first step at once, then one a period",
         1000,
         {{0, 1, 11, false}, {5, 1, 11, false}, {10, 1, 11, false}, {15, 1, 11, false}, {20, 1, 11, true}}},
        {"early calls take nothing and lose nothing",
         1000,
         {{0, 1, 11, false}, {0, 0, 0, false}, {4, 0, 0, false}, {5, 1, 11, false}, {9, 0, 0, false}}},
        {"late: the periods due are taken in one batch",
         1000,
         {{0, 1, 11, false}, {13, 2, 22, false}, {15, 1, 11, false}, {19, 0, 0, false}, {20, 1, 11, true}}},
        {"very late: the rest at once, no more than the move has",
         1000,
         {{0, 1, 11, false}, {700, 4, 44, true}}},
        {"the tick counter wraps around during the move",
         0xFFFFFFF8u,
         {{0, 1, 11, false}, {5, 1, 11, false}, {10, 1, 11, false}, {24, 2, 22, true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScrollAnimation animation;
        animation.Start(55, 0, c.start);
        EXPECT_EQ(animation.Steps(), 5);
        for (const Call& call : c.calls) {
            SCOPED_TRACE(call.at);
            ScrollAnimation::Batch batch = animation.Advance(c.start + call.at);
            EXPECT_EQ(batch.steps, call.steps);
            EXPECT_EQ(batch.dx, call.dx);
            EXPECT_EQ(batch.dy, 0);
            EXPECT_EQ(batch.finished, call.finished);
        }
    }
}

// Polled at random moments, a move always takes exactly its steps, as many
// as whole periods have passed, and ends exactly at its delta.
TEST(ScrollAnimation, NoStepIsLostOrTakenTwice)
{
    treetest::Random random(4);
    for (int run = 0; run < 200; ++run) {
        int32_t dx = static_cast<int32_t>(random.Below(12001)) - 6000;
        int32_t dy = static_cast<int32_t>(random.Below(801)) - 400;
        uint32_t now = random.Below(1u << 20) * 4096u;
        ScrollAnimation animation;
        animation.Start(dx, dy, now);
        SCOPED_TRACE(::testing::Message() << dx << ", " << dy);
        const uint32_t origin = animation.Origin();
        int32_t taken = 0, movedX = 0, movedY = 0;
        for (;;) {
            ScrollAnimation::Batch batch = animation.Advance(now);
            taken += batch.steps;
            movedX += batch.dx;
            movedY += batch.dy;
            uint32_t periods = (now - origin) / kStepPeriod;
            ASSERT_EQ(taken, std::min<int64_t>(periods, animation.Steps()));
            if (batch.finished)
                break;
            now += random.Below(40);
        }
        EXPECT_EQ(taken, StepCount(dx, dy));
        EXPECT_EQ(movedX, dx);
        EXPECT_EQ(movedY, dy);
    }
}

} // namespace
