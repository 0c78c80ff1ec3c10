// Where a window goes when it is centred over another one and kept on the
// screen. No window system here: builds natively too.
#pragma once

#include <cstdint>

struct Point32 {
    int32_t x;
    int32_t y;
};

struct Rect32 {
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
};

// width/height: the window's size; reference: the window to centre over.
// A window larger than the screen ends at screenSize - size, which may be
// negative.
Point32 CenteredPosition(int32_t width, int32_t height, const Rect32& reference,
                         int32_t screenWidth, int32_t screenHeight);
