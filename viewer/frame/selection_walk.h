// Moving the selection through the drawn tree one box at a time, as the
// arrow keys do: to a sibling (wrapping around), to the parent, or to the
// first child of an open folder. The selected node's drawn origin is kept up
// to date on the way, from the offsets of the boxes passed, so the mark can
// be drawn and brought into view without walking the tree from the root.
// No window system here: builds natively too.
#pragma once

#include <cstdint>

#include "viewer/base/geometry.h"
#include "viewer/tree/drawing_metrics.h"

class DirectoryNode;
class TreeHost;

enum class WalkDirection {
    PreviousSibling, // Left
    NextSibling,     // Right
    Parent,          // Down
    FirstChild,      // Up
};

// The direction of an arrow key (virtual-key code); false for other keys.
bool WalkDirectionForKey(uint32_t virtualKey, WalkDirection* direction);

// How far a node's box is drawn from its parent's: the drawn origin of a
// node is its parent's plus this.
Point32 OffsetFromParent(const DirectoryNode& node, const DrawingMetrics& metrics);

// Draws the selection mark of the tree host's selected node at the host's
// selected origin: on (the selected-folder fill, brought into view) or off
// (the node's own fill).
class SelectionMark {
public:
    virtual void ShowSelection(bool selected) = 0;

protected:
    ~SelectionMark() = default;
};

// Moves the host's selected node one step and redraws the mark; false, with
// nothing drawn, when there is nowhere to go (the root has no siblings and no
// parent; a collapsed node or a leaf no child shown). A node without
// siblings is left and entered again, which redraws it.
bool WalkSelection(TreeHost& host, WalkDirection direction, SelectionMark& mark);
