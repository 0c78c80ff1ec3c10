#include "viewer/tree/node_origin.h"

#include "viewer/base/geometry.h"
#include "viewer/tree/directory_node.h"

LayoutPoint NodeOrigin(const DirectoryNode& node, const DrawingMetrics& metrics)
{
    // Each box stands on its parent's front-face top edge, moved right by
    // sideMargin + 2 + offsetX and back by offsetZ; the root stands on the
    // origin the same way. Summed up the chain, with one front face
    // (textHeight + 4 high) per level below the root.
    LayoutPoint at = {metrics.originX, metrics.originY};
    for (const DirectoryNode* box = &node; box; box = box->parent) {
        // The shift of a box's position on its parent's top face.
        int32_t shift = Recede(box->offsetZ, 1942);
        at.x += metrics.sideMargin + box->offsetX + shift + 2;
        at.y += shift;
    }
    at.y += node.depth * (metrics.textHeight + 4);
    return at;
}
