// Walking the tree with the keyboard and the double-clicks: the arrow keys
// move the selection, Enter and a left double-click make the selected folder
// current and unfold it blendDepth levels, Esc and a right double-click
// collapse it. Keys come to the main window, double-clicks to the view.
#pragma once

#include <cstdint>
#include <functional>

#include "viewer/frame/selection_walk.h"

class BoxDrawing;
class MessageRegistry;
class TreeHost;
struct Settings;

class TreeWalker : private SelectionMark {
public:
    // Subscribes WM_KEYDOWN in the frame registry and the two double-clicks
    // in the view registry; made after the drag tracker, which must see each
    // press first.
    TreeWalker(TreeHost& tree, BoxDrawing& drawing, const Settings& colours, MessageRegistry* frameRegistry,
               MessageRegistry* viewRegistry);
    ~TreeWalker();
    TreeWalker(const TreeWalker&) = delete;
    TreeWalker& operator=(const TreeWalker&) = delete;

    // Enter, left double-click: the current-folder band moves to the
    // selected folder, which is unfolded blendDepth levels deep.
    void MakeSelectedCurrent();
    // Esc, right double-click: the current folder moves up to the selected
    // one if it lay below it, then the selected folder is collapsed.
    void CollapseSelected();

    // Runs each time a double-click or Enter has made a folder current, and
    // when a collapse moved the current folder; the companion window follows
    // the current folder through it. Empty: nothing to do.
    std::function<void()> currentFolderChanged;

private:
    void OnKeyDown(uint32_t wParam, int32_t lParam);
    void OnLeftDoubleClick(uint32_t wParam, int32_t lParam);
    void OnRightDoubleClick(uint32_t wParam, int32_t lParam);
    void ShowSelection(bool selected) override;
    void CurrentFolderChanged();

    TreeHost& tree_;
    BoxDrawing& drawing_;
    const Settings& colours_;
    MessageRegistry* frameRegistry_;
    MessageRegistry* viewRegistry_;
};
