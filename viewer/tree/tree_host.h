// What the directory tree needs from the program that shows it: the shared
// tree state (depth limit, change flag, root, marked nodes), the drawing
// metrics, and hooks for measuring names, messages and redrawing. The
// viewer's Application derives from it; tests use small hosts of their own.
// No window system here: builds natively too.
#pragma once

#include <cstdint>

#include "viewer/tree/drawing_metrics.h"

class DirectoryNode;

// blendDepth for "&All": stays positive when a depth is added to it.
constexpr int32_t kBlendAll = 0x3FFFFFFF;

// The texts of the two failures of RefreshSelected.
extern const char kCheckDriveMessage[];
extern const char kMarkedDirectoryMissingMessage[];

class TreeHost {
public:
    TreeHost() = default;
    TreeHost(const TreeHost&) = delete;
    TreeHost& operator=(const TreeHost&) = delete;
    virtual ~TreeHost() = default;

    // Sets textHeight and everything that follows from it.
    void SetTextHeight(int32_t textHeight) { metrics = MetricsForTextHeight(textHeight); }

    // Width in pixels of a folder name as the canvas draws it.
    virtual int32_t NameWidth(const char* name) = 0;
    // Root string ("C:\") of the drive the tree was read from.
    virtual const char* CurrentDriveRoot() const = 0;
    // A recoverable error: a message box with the program caption and the
    // exclamation icon, owned by the main window.
    virtual void ShowExclamation(const char* text) = 0;
    // The full redraw of the canvas from the laid-out tree, and the repaint
    // of the view window. Nothing to do while there is no view.
    virtual void RedisplayTree() {}
    virtual void RefreshWindow() {}

    // The "&Refresh Directory" command: re-reads the selected folder from
    // disk (Win32 side, directory_scan_win.cpp).
    void RefreshSelected();

    // Down to which depth nodes read their children while they are built.
    int32_t depthLimit = 1;
    // Set by the tree operations when something visible changed.
    bool treeChanged = false;
    DirectoryNode* rootNode = nullptr;
    DirectoryNode* selectedNode = nullptr;
    int32_t selectedX = 0;
    int32_t selectedY = 0;
    DirectoryNode* currentNode = nullptr;
    int32_t currentX = 0;
    int32_t currentY = 0;
    // Levels opened below a folder made current, refreshed or newly read.
    int32_t blendDepth = 1;
    // Steps of the layout's coarse width search.
    int32_t searchSteps = 40;
    DrawingMetrics metrics = MetricsForTextHeight(13);
};
