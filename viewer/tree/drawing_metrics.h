// The spacing values that the layout and the drawing share, all derived from
// the height of the canvas font. No window system here: builds natively too.
#pragma once

#include <cstdint>

struct DrawingMetrics {
    int32_t textHeight; // tmHeight of the canvas font
    int32_t sideMargin; // room right of every packed box
    int32_t boxRise;    // a box's height as a receding distance: room behind it
    int32_t originX;    // where the root is drawn from
    int32_t originY;
};

// The one place that derives the metrics from the font height.
constexpr DrawingMetrics MetricsForTextHeight(int32_t textHeight)
{
    return DrawingMetrics{
        textHeight,
        textHeight + 7,
        (283 * textHeight + 1182) / 100 + 6,
        -2 - (textHeight + 7),
        -6,
    };
}
