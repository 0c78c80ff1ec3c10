#include "viewer/base/placement.h"

namespace {

int32_t KeepOnScreen(int32_t position, int32_t size, int32_t screenSize)
{
    if (position < 0)
        return 0;
    if (position + size > screenSize)
        return screenSize - size;
    return position;
}

} // namespace

Point32 CenteredPosition(int32_t width, int32_t height, const Rect32& reference,
                         int32_t screenWidth, int32_t screenHeight)
{
    int32_t referenceWidth = reference.right - reference.left;
    int32_t referenceHeight = reference.bottom - reference.top;
    int32_t x = reference.left + (referenceWidth - width) / 2;
    int32_t y = reference.top + (referenceHeight - height) / 2;
    return {KeepOnScreen(x, width, screenWidth), KeepOnScreen(y, height, screenHeight)};
}
