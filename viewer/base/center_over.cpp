#include "viewer/base/center_over.h"

#include <cstdint>

#include "viewer/base/placement.h"

BOOL CenterOver(HWND window, HWND reference)
{
    RECT own;
    RECT ref;
    GetWindowRect(window, &own);
    GetWindowRect(reference, &ref);

    HDC context = GetDC(window);
    int32_t screenWidth = GetDeviceCaps(context, HORZRES);
    int32_t screenHeight = GetDeviceCaps(context, VERTRES);
    ReleaseDC(window, context);

    Point32 at = CenteredPosition(own.right - own.left, own.bottom - own.top,
                                  {ref.left, ref.top, ref.right, ref.bottom}, screenWidth, screenHeight);
    return SetWindowPos(window, nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}
