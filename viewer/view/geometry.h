// Where the view draws the boxes of the tree, in layout coordinates (y up).
// No window system here: builds natively too.
#pragma once

#include <cstdint>

#include "viewer/frame/placement.h"
#include "viewer/tree/drawing_metrics.h"

class DirectoryNode;

using LayoutPoint = Point32;

// The lower-left front corner of the node's box: where the full redraw,
// starting at the root from (originX, originY), draws it.
LayoutPoint NodeOrigin(const DirectoryNode& node, const DrawingMetrics& metrics);
