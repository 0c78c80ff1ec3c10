#include "viewer/frame/tree_walker.h"

#include <windows.h>

#include "viewer/base/registry.h"
#include "viewer/base/settings.h"
#include "viewer/base/wait_cursor.h"
#include "viewer/tree/directory_node.h"
#include "viewer/tree/tree_host.h"
#include "viewer/view/shapes.h"

TreeWalker::TreeWalker(TreeHost& tree, BoxDrawing& drawing, const Settings& colours, MessageRegistry* frameRegistry,
                       MessageRegistry* viewRegistry)
    : tree_(tree), drawing_(drawing), colours_(colours), frameRegistry_(frameRegistry), viewRegistry_(viewRegistry)
{
    frameRegistry_->Subscribe(WM_KEYDOWN, this, &TreeWalker::OnKeyDown, true, 0);
    viewRegistry_->Subscribe(WM_LBUTTONDBLCLK, this, &TreeWalker::OnLeftDoubleClick, true, 0);
    viewRegistry_->Subscribe(WM_RBUTTONDBLCLK, this, &TreeWalker::OnRightDoubleClick, true, 0);
}

TreeWalker::~TreeWalker()
{
    frameRegistry_->Unsubscribe(WM_KEYDOWN, this, &TreeWalker::OnKeyDown);
    viewRegistry_->Unsubscribe(WM_LBUTTONDBLCLK, this, &TreeWalker::OnLeftDoubleClick);
    viewRegistry_->Unsubscribe(WM_RBUTTONDBLCLK, this, &TreeWalker::OnRightDoubleClick);
}

void TreeWalker::OnKeyDown(uint32_t wParam, int32_t)
{
    uint32_t key = wParam;
    WalkDirection direction;
    if (key == VK_RETURN)
        MakeSelectedCurrent();
    else if (key == VK_ESCAPE)
        CollapseSelected();
    else if (WalkDirectionForKey(key, &direction))
        WalkSelection(tree_, direction, *this);
}

void TreeWalker::OnLeftDoubleClick(uint32_t, int32_t)
{
    // The first press of the double-click has selected the box.
    MakeSelectedCurrent();
}

void TreeWalker::OnRightDoubleClick(uint32_t, int32_t)
{
    CollapseSelected();
}

void TreeWalker::ShowSelection(bool selected)
{
    // Only showing the mark brings it into view: scrolling to the box the
    // selection leaves would fight the scroll to the box it moves to.
    if (selected)
        drawing_.DrawSelected(colours_.selectedFolderFill, true);
    else
        drawing_.DrawSelected(FillColour(colours_, tree_.selectedNode->depth), false);
}

void TreeWalker::MakeSelectedCurrent()
{
    drawing_.DrawCurrent(FillColour(colours_, tree_.currentNode->depth));
    tree_.currentNode = tree_.selectedNode;
    tree_.currentX = tree_.selectedX;
    tree_.currentY = tree_.selectedY;
    drawing_.DrawCurrent(colours_.currentFolderFill);
    tree_.currentNode->Expand(tree_.blendDepth, false);
    CurrentFolderChanged();
}

void TreeWalker::CollapseSelected()
{
    WaitCursor waiting;
    DirectoryNode* selected = tree_.selectedNode;
    if (tree_.currentNode->IsStrictDescendantOf(selected)) {
        drawing_.DrawCurrent(FillColour(colours_, tree_.currentNode->depth));
        tree_.currentNode = selected;
        CurrentFolderChanged();
        tree_.currentX = tree_.selectedX;
        tree_.currentY = tree_.selectedY;
        drawing_.DrawCurrent(colours_.currentFolderFill);
    }
    selected->Collapse();
}

void TreeWalker::CurrentFolderChanged()
{
    if (currentFolderChanged)
        currentFolderChanged();
}
