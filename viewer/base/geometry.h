// Plain points and rectangles in 32-bit coordinates, and the oblique
// projection that every drawing of the box landscape shares. No window
// system here: builds natively too.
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

// How far right and up a receding distance z is drawn: (100 z + c) div 283,
// truncating toward zero. The constant c depends on what is drawn.
inline int32_t Recede(int32_t z, int32_t c)
{
    return (100 * z + c) / 283;
}

// Layout y (pointing up) to canvas y (pointing down).
inline int32_t CanvasY(int32_t y, int32_t canvasHeight)
{
    return canvasHeight - y - 1;
}
