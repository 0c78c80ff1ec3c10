// Drawing the tree into the canvas as boxes coloured by depth, the two
// marks, and finding the box under a point.
#pragma once

#include <cstdint>

#include <windows.h>

class Application;
class DirectoryNode;

void DrawSubtree(Application& app, DirectoryNode* node, int32_t baseX, int32_t baseY);
void DrawNode(Application& app, DirectoryNode* node, int32_t x, int32_t y);
void DrawExpandMark(Application& app, DirectoryNode* node, int32_t x, int32_t y);
void DrawName(Application& app, DirectoryNode* node, int32_t left, int32_t top);

// The selected node's front and side faces in this fill; with scroll set its
// name is brought into view.
void DrawSelected(Application& app, COLORREF fill, bool scroll);
// The current node's band on its top face in this fill.
void DrawCurrent(Application& app, COLORREF fill);
void SelectNode(Application& app, DirectoryNode* node, int32_t x, int32_t y);

// Selects the node whose box holds the canvas point; nothing when the point
// is outside the root's box.
void HitTest(Application& app, POINT canvasPoint);

void EnsureVisible(Application& app, int32_t x, int32_t y, int32_t width, int32_t height);
