// Drawing the tree into the view's canvas as boxes coloured by depth, the
// two marks, and finding the box under a point. The tree, its marked nodes
// and the drawing metrics come from the tree host; the colours from the
// settings block, read each time a box is drawn.
#pragma once

#include <windows.h>

#include <cstdint>

#include "viewer/view/box_geometry.h"

class DepthView;
class DirectoryNode;
class TreeHost;
struct Settings;

class BoxDrawing {
public:
    BoxDrawing(DepthView& view, TreeHost& tree, const Settings& colours) : view_(view), tree_(tree), colours_(colours) {}
    BoxDrawing(const BoxDrawing&) = delete;
    BoxDrawing& operator=(const BoxDrawing&) = delete;

    void DrawSubtree(DirectoryNode* node, int32_t baseX, int32_t baseY);
    void DrawNode(DirectoryNode* node, int32_t x, int32_t y);
    void DrawExpandMark(DirectoryNode* node, int32_t x, int32_t y);
    void DrawName(DirectoryNode* node, int32_t left, int32_t top);

    // The selected node's front and side faces in this fill; with scroll set
    // its name is brought into view.
    void DrawSelected(COLORREF fill, bool scroll);
    // The current node's band on its top face in this fill.
    void DrawCurrent(COLORREF fill);
    void SelectNode(DirectoryNode* node, int32_t x, int32_t y);

    // Selects the node whose box holds the canvas point; nothing when the
    // point is outside the root's box.
    void HitTest(POINT canvasPoint);

    void EnsureVisible(int32_t x, int32_t y, int32_t width, int32_t height);

private:
    BoxShape ShapeAt(const DirectoryNode* node, int32_t x, int32_t y) const;
    bool HitNode(DirectoryNode* node, POINT point, int32_t baseX, int32_t baseY);

    DepthView& view_;
    TreeHost& tree_;
    const Settings& colours_;
};
