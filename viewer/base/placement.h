// Where a window goes when it is centred over another one and kept on the
// screen. No window system here: builds natively too.
#pragma once

#include <cstdint>

#include "viewer/base/geometry.h"

// width/height: the window's size; reference: the window to centre over.
// A window larger than the screen ends at screenSize - size, which may be
// negative.
Point32 CenteredPosition(int32_t width, int32_t height, const Rect32& reference,
                         int32_t screenWidth, int32_t screenHeight);
