// The shapes of the box landscape in layout coordinates (y up): outlines,
// marks, where children stand, the canvas size and the scroll target that
// brings a rectangle into view. No window system here: builds natively too.
#pragma once

#include <cstdint>

#include "viewer/base/geometry.h"

// The receding depth of a box's own top face, in pixels.
inline int32_t BoxDepth(int32_t depthExtent) { return Recede(depthExtent, 42); }

struct BoxShape {
    int32_t x;         // lower-left front corner
    int32_t y;
    int32_t width;     // boxWidth
    int32_t depth;     // BoxDepth(depthExtent)
    int32_t textHeight;
};

// The box's silhouette: a hexagon, front face lower left first.
void BoxOutline(const BoxShape& box, Point32 out[6]);
// Front and right side faces together, leaving the top face out.
void FrontAndSideFaces(const BoxShape& box, Point32 out[6]);
// The front face's upper right corner, where the three edge lines meet.
Point32 FrontTopRight(const BoxShape& box);
// The diamond on the top face that says there is more below.
void ExpandMark(const BoxShape& box, Point32 out[4]);
// The L-shaped band along the front and right edges of the top face.
void CurrentBand(const BoxShape& box, Point32 out[6]);

// Where a child box stands: its lower-left front corner, from the base its
// parent hands down (the parent's front-face top edge) and its offsets.
Point32 ChildPosition(int32_t baseX, int32_t baseY, int32_t offsetX, int32_t offsetZ, int32_t sideMargin);

struct CanvasSize {
    int32_t width;
    int32_t height;
};
// The canvas that holds the laid-out tree whose root box is this one.
CanvasSize CanvasSizeFor(int32_t rootBoxWidth, int32_t rootDepthExtent, int32_t boxRise);

struct ScrollView {
    int32_t scrollX;
    int32_t scrollY;
    int32_t clientWidth;
    int32_t clientHeight;
};
// The scroll target that brings a canvas rectangle into view; false when it
// is fully visible already and nothing needs to move.
bool EnsureVisibleTarget(const ScrollView& view, int32_t x, int32_t y, int32_t width, int32_t height,
                         Point32* target);

// A scroll position kept inside the range after a canvas or client change.
int32_t ClampScrollPosition(int32_t position, int32_t canvasSize, int32_t clientSize);
