// Where the view draws a folder's box, in layout coordinates (y up), worked
// out from the tree alone so the marked nodes can be placed again after a
// relayout. No window system here: builds natively too.
#pragma once

#include "viewer/base/geometry.h"
#include "viewer/tree/drawing_metrics.h"

class DirectoryNode;

using LayoutPoint = Point32;

// The lower-left front corner of the node's box: where the full redraw,
// starting at the root from (originX, originY), draws it.
LayoutPoint NodeOrigin(const DirectoryNode& node, const DrawingMetrics& metrics);
