#include "viewer/view/stepper.h"

#include <cmath>
#include <cstdlib>

namespace {

int32_t ClampAxis(int32_t position, int32_t delta, int32_t canvasSize, int32_t clientSize)
{
    if (canvasSize <= clientSize)
        return position;
    // In 64 bits: a far target must not wrap around to the other side.
    int64_t moved = static_cast<int64_t>(position) + delta;
    int32_t last = canvasSize - clientSize;
    if (moved < 0)
        return 0;
    if (moved > last)
        return last;
    return static_cast<int32_t>(moved);
}

} // namespace

Point32 ClampTarget(const ScrollExtent& e, Point32 from, int32_t dx, int32_t dy)
{
    return {ClampAxis(from.x, dx, e.canvasWidth, e.clientWidth), ClampAxis(from.y, dy, e.canvasHeight, e.clientHeight)};
}

int32_t StepCount(int32_t dx, int32_t dy)
{
    // The squares are summed in 64 bits: a diagonal of more than 46340
    // pixels overflows 32.
    int64_t squares = static_cast<int64_t>(dx) * dx + static_cast<int64_t>(dy) * dy;
    int64_t distance = static_cast<int64_t>(std::sqrt(static_cast<double>(squares)));
    int64_t steps = distance / kStepLength;
    return steps <= 1 ? 1 : static_cast<int32_t>(steps);
}

void Stepper::Start(int32_t delta, int32_t steps)
{
    quotient = delta / steps;
    int64_t remainder = std::llabs(static_cast<int64_t>(delta)) % steps;
    extrasLeft = static_cast<int32_t>(remainder);
    if (remainder != 0) {
        int64_t hundredths = 100 * static_cast<int64_t>(steps) / remainder;
        threshold = hundredths > INT32_MAX ? INT32_MAX : static_cast<int32_t>(hundredths);
    } else {
        threshold = INT32_MAX;
    }
    accumulator = 0;
    sign = delta >= 0 ? 1 : -1;
}

int32_t Stepper::Next()
{
    accumulator += 100;
    if (accumulator < threshold)
        return quotient;
    accumulator -= threshold;
    if (extrasLeft == 0)
        return quotient;
    --extrasLeft;
    return quotient + sign;
}

void ScrollAnimation::Start(int32_t dx, int32_t dy, uint32_t now)
{
    steps_ = left_ = StepCount(dx, dy);
    x_.Start(dx, steps_);
    y_.Start(dy, steps_);
    origin_ = base_ = now - kStepPeriod;
}

ScrollAnimation::Batch ScrollAnimation::Advance(uint32_t now)
{
    Batch batch = {0, 0, 0, false};
    // Unsigned, so the tick counter may wrap around during a move. The base
    // moves on by whole periods only, so no period is counted twice or lost.
    uint32_t due = (now - base_) / kStepPeriod;
    base_ += due * kStepPeriod;
    while (due > 0 && left_ > 0) {
        batch.dx += x_.Next();
        batch.dy += y_.Next();
        ++batch.steps;
        --left_;
        --due;
    }
    batch.finished = left_ == 0;
    return batch;
}
