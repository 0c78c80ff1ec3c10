#include "viewer/frame/selection_walk.h"

#include "viewer/tree/directory_node.h"
#include "viewer/tree/tree_host.h"

namespace {

// The virtual-key codes of the arrow keys.
const uint32_t kKeyLeft = 37;
const uint32_t kKeyUp = 38;
const uint32_t kKeyRight = 39;
const uint32_t kKeyDown = 40;

// Takes the mark off the selected node and moves the origin to its parent's.
void LeaveSelected(TreeHost& host, SelectionMark& mark)
{
    mark.ShowSelection(false);
    Point32 offset = OffsetFromParent(*host.selectedNode, host.metrics);
    host.selectedX -= offset.x;
    host.selectedY -= offset.y;
}

// Moves the origin from the parent's to the newly selected node's and marks it.
void EnterSelected(TreeHost& host, SelectionMark& mark)
{
    Point32 offset = OffsetFromParent(*host.selectedNode, host.metrics);
    host.selectedX += offset.x;
    host.selectedY += offset.y;
    mark.ShowSelection(true);
}

} // namespace

bool WalkDirectionForKey(uint32_t virtualKey, WalkDirection* direction)
{
    switch (virtualKey) {
    case kKeyLeft: *direction = WalkDirection::PreviousSibling; return true;
    case kKeyRight: *direction = WalkDirection::NextSibling; return true;
    case kKeyDown: *direction = WalkDirection::Parent; return true;
    case kKeyUp: *direction = WalkDirection::FirstChild; return true;
    default: return false;
    }
}

Point32 OffsetFromParent(const DirectoryNode& node, const DrawingMetrics& metrics)
{
    int32_t shift = Recede(node.offsetZ, 1942);
    return {node.offsetX + shift + metrics.sideMargin + 2, shift + metrics.textHeight + 4};
}

bool WalkSelection(TreeHost& host, WalkDirection direction, SelectionMark& mark)
{
    DirectoryNode* node = host.selectedNode;
    DirectoryNode* parent = node->parent;
    switch (direction) {
    case WalkDirection::PreviousSibling:
    case WalkDirection::NextSibling: {
        if (!parent)
            return false;
        LeaveSelected(host, mark);
        int32_t last = parent->childCount - 1;
        int32_t i = node->index;
        if (direction == WalkDirection::NextSibling)
            i = i >= last ? 0 : i + 1;
        else
            i = i <= 0 ? last : i - 1;
        host.selectedNode = parent->children[i];
        EnterSelected(host, mark);
        return true;
    }
    case WalkDirection::Parent:
        if (!parent)
            return false;
        LeaveSelected(host, mark);
        // The origin is the parent's already.
        host.selectedNode = parent;
        mark.ShowSelection(true);
        return true;
    case WalkDirection::FirstChild:
        if (node->collapsed || node->childCount == 0)
            return false;
        // The origin stays: the child's offset is added to it.
        mark.ShowSelection(false);
        host.selectedNode = node->children[0];
        EnterSelected(host, mark);
        return true;
    }
    return false;
}
