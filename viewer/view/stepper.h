// The arithmetic of a smooth scroll: where a move may end inside the canvas,
// how many steps of about ten pixels it takes, how each axis spreads its
// pixels over those steps, and how many steps are due as the clock runs.
// No window system here: builds natively too; the scroll worker
// (scroll_worker.cpp) runs it against GetTickCount.
#pragma once

#include <cstdint>

#include "viewer/base/geometry.h"

// One step is due every kStepPeriod milliseconds and moves about
// kStepLength pixels along the straight line to the target.
constexpr uint32_t kStepPeriod = 5;
constexpr int32_t kStepLength = 10;

struct ScrollExtent {
    int32_t canvasWidth;
    int32_t canvasHeight;
    int32_t clientWidth;
    int32_t clientHeight;
};

// The position reached by moving from `from` by (dx, dy), kept inside the
// canvas. An axis on which the canvas fits the client does not move.
Point32 ClampTarget(const ScrollExtent& extent, Point32 from, int32_t dx, int32_t dy);

// How many steps a move by (dx, dy) takes: its length div kStepLength, at
// least one, so a move below 20 pixels is a single step.
int32_t StepCount(int32_t dx, int32_t dy);

// One axis of a move: delta pixels in n steps. Each step moves delta div n;
// the remainder is spread evenly over the steps by an error term counted in
// hundredths of a step, as a line-drawing routine spreads its extra pixels.
// Hundredths are too coarse past 100 steps: the threshold, rounded down,
// then comes round more often than the remainder has pixels, so the extra
// pixels are counted and stop once the remainder is used up. The steps
// always add up to delta exactly.
struct Stepper {
    int32_t quotient;
    int32_t accumulator;
    int32_t threshold;
    int16_t sign;
    int32_t extrasLeft;

    void Start(int32_t delta, int32_t steps);
    int32_t Next();
};

// A move of both axes timed in whole periods: Advance takes one step per
// period that has passed since the last step taken, so a late caller
// catches up in one batch and the move lasts StepCount periods however
// often it is called.
class ScrollAnimation {
public:
    struct Batch {
        int32_t dx;
        int32_t dy;
        int32_t steps;
        bool finished; // the last step is in this batch
    };

    // The move starts at tick `now` with its first period already due.
    void Start(int32_t dx, int32_t dy, uint32_t now);
    // The steps due at tick `now`; none when no whole period has passed.
    Batch Advance(uint32_t now);

    int32_t Steps() const { return steps_; }
    int32_t StepsLeft() const { return left_; }
    // The tick from which the periods are counted: one period before Start.
    uint32_t Origin() const { return origin_; }

private:
    Stepper x_ = {};
    Stepper y_ = {};
    uint32_t origin_ = 0;
    uint32_t base_ = 0;
    int32_t steps_ = 0;
    int32_t left_ = 0;
};
