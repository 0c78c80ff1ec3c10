/*
 * Turns a box's position and sizes into the corner points of its drawn shapes, and does the
 * integer arithmetic for child placement, canvas size and scroll targets. Each shape function
 * fills the caller's fixed-size array in layout coordinates (y up), and all of them use the front
 * face height textHeight + 4.
 */
#include "viewer/view/box_geometry.h"

void BoxOutline(const BoxShape& b, Point32 out[6])
{
    // With textHeight 12 the front face is 16 tall, so the outline rises from y to y + 16 at the
    // front and to y + depth + 16 at the back.
    int32_t top = b.textHeight + 4;
    out[0] = {b.x, b.y};
    out[1] = {b.x + b.width, b.y};
    out[2] = {b.x + b.width + b.depth, b.y + b.depth};
    out[3] = {b.x + b.width + b.depth, b.y + b.depth + top};
    out[4] = {b.x + b.depth, b.y + b.depth + top};
    out[5] = {b.x, b.y + top};
}

void FrontAndSideFaces(const BoxShape& b, Point32 out[6])
{
    int32_t top = b.textHeight + 4;
    out[0] = {b.x, b.y};
    out[1] = {b.x + b.width, b.y};
    out[2] = {b.x + b.width + b.depth, b.y + b.depth};
    out[3] = {b.x + b.width + b.depth, b.y + b.depth + top};
    // Only this point differs from BoxOutline: the front face's top right corner replaces the top
    // face's back left corner, which cuts the top face out.
    out[4] = {b.x + b.width, b.y + top};
    out[5] = {b.x, b.y + top};
}

Point32 FrontTopRight(const BoxShape& b)
{
    return {b.x + b.width, b.y + b.textHeight + 4};
}

void ExpandMark(const BoxShape& b, Point32 out[4])
{
    // The mark is centred across width plus depth and starts one pixel above the front face. Depth
    // 12 gives r = 5 and a diamond 10 tall.
    int32_t cx = b.x + (b.width + b.depth) / 2;
    int32_t y0 = b.y + b.textHeight + 5;
    int32_t r = (b.depth - 2) / 2;
    out[0] = {cx, y0};
    out[1] = {cx + r, y0 + r};
    out[2] = {cx, y0 + b.depth - 2};
    out[3] = {cx - r, y0 + r};
}

void CurrentBand(const BoxShape& b, Point32 out[6])
{
    int32_t t = b.textHeight;
    out[0] = {b.x + 1, b.y + t + 4};
    out[1] = {b.x + b.width, b.y + t + 4};
    out[2] = {b.x + b.width + b.depth - 1, b.y + t + b.depth + 3};
    out[3] = {b.x + b.width + b.depth - 10, b.y + t + b.depth + 3};
    out[4] = {b.x + b.width - 4, b.y + t + 9};
    out[5] = {b.x + 6, b.y + t + 9};
}

Point32 ChildPosition(int32_t baseX, int32_t baseY, int32_t offsetX, int32_t offsetZ, int32_t sideMargin)
{
    int32_t e = Recede(offsetZ, 1942);
    return {baseX + sideMargin + offsetX + e + 2, baseY + e};
}

CanvasSize CanvasSizeFor(int32_t rootBoxWidth, int32_t rootDepthExtent, int32_t boxRise)
{
    int32_t extent = rootDepthExtent + boxRise;
    return {rootBoxWidth + Recede(extent, 242) - 10, Recede(extent, 142) + 1};
}

bool EnsureVisibleTarget(const ScrollView& v, int32_t x, int32_t y, int32_t width, int32_t height, Point32* target)
{
    bool moved = false;
    target->x = v.scrollX;
    if (x < v.scrollX) {
        target->x = x;
        moved = true;
    } else if (x + width > v.scrollX + v.clientWidth - 1) {
        // The rectangle's left edge goes to the middle.
        target->x = v.clientWidth / 2 + x - v.clientWidth + 1;
        moved = true;
    }
    target->y = v.scrollY;
    if (y < v.scrollY) {
        // The bottom edge goes to the middle.
        target->y = y + height - v.clientHeight / 2;
        moved = true;
    } else if (y + height > v.scrollY + v.clientHeight - 1) {
        // Below the view, y + height lands on the last client row. For example, y 500, height 20
        // and clientHeight 300 give 221.
        target->y = y + height - v.clientHeight + 1;
        moved = true;
    }
    return moved;
}

int32_t ClampScrollPosition(int32_t position, int32_t canvasSize, int32_t clientSize)
{
    // room is the largest position allowed. Canvas 1000 and client 300 give 700, so a position of
    // 800 becomes 700.
    int32_t room = canvasSize - clientSize;
    if (room <= 0)
        return 0;
    return position < room ? position : room;
}
