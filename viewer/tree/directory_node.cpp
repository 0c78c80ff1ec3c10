#include "viewer/tree/directory_node.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "viewer/tree/layout.h"
#include "viewer/tree/node_origin.h"
#include "viewer/tree/tree_host.h"

DirectoryNode::DirectoryNode(const char* nodeName, int32_t nodeDepth, TreeHost* host, DirectoryNode* parentNode)
    : name(DupString(nodeName)), depth(nodeDepth), application(host), parent(parentNode)
{
}

DirectoryNode::~DirectoryNode()
{
    DestroySubtree();
}

namespace {

// Joins the names from the root down to the node: each name follows the path
// so far after one backslash, unless that path already ends in one (the root
// string "C:\"). Writes into path when it is not null; returns the length.
size_t JoinNames(const std::vector<const DirectoryNode*>& rootFirst, char* path)
{
    size_t length = 0;
    char last = '\0';
    for (const DirectoryNode* node : rootFirst) {
        if (node != rootFirst.front() && last != '\\') {
            if (path)
                path[length] = '\\';
            ++length;
            last = '\\';
        }
        size_t nameLength = std::strlen(node->name);
        if (path)
            std::memcpy(path + length, node->name, nameLength);
        length += nameLength;
        if (nameLength != 0)
            last = node->name[nameLength - 1];
    }
    return length;
}

} // namespace

std::unique_ptr<char[]> DirectoryNode::FullPath() const
{
    std::vector<const DirectoryNode*> rootFirst;
    for (const DirectoryNode* node = this; node; node = node->parent)
        rootFirst.push_back(node);
    std::reverse(rootFirst.begin(), rootFirst.end());

    // Sized exactly: a chain of long names can be longer than any fixed
    // allowance per level.
    size_t length = JoinNames(rootFirst, nullptr);
    std::unique_ptr<char[]> path(new char[length + 1]);
    JoinNames(rootFirst, path.get());
    path[length] = '\0';
    return path;
}

void DirectoryNode::Collapse()
{
    TreeHost& host = *application;
    if (host.currentNode && host.currentNode->IsStrictDescendantOf(this))
        host.currentNode = this;
    // The selection must not stay on a box that is no longer drawn.
    if (host.selectedNode && host.selectedNode->IsStrictDescendantOf(this))
        host.selectedNode = this;
    host.treeChanged = false;
    CloseSubtree();
    if (host.treeChanged)
        RelayoutAndRefresh();
}

void DirectoryNode::CloseSubtree()
{
    if (!collapsed) {
        collapsed = true;
        application->treeChanged = true;
    }
    for (int32_t i = 0; i < childCount; ++i)
        children[i]->CloseSubtree();
}

bool DirectoryNode::IsStrictDescendantOf(const DirectoryNode* ancestor) const
{
    if (depth <= ancestor->depth)
        return false;
    for (const DirectoryNode* node = parent; node; node = node->parent) {
        if (node == ancestor)
            return true;
        if (node->depth <= ancestor->depth)
            return false;
    }
    return false;
}

void DirectoryNode::DestroySubtree()
{
    FreeChildren();
    delete[] name;
    name = nullptr;
}

void DirectoryNode::FreeChildren()
{
    // Each child frees its own subtree in its destructor.
    for (int32_t i = 0; i < childCount; ++i)
        delete children[i];
    delete[] children;
    children = nullptr;
    childCount = 0;
}

void DirectoryNode::RelayoutAndRefresh()
{
    TreeHost& host = *application;
    LayoutTree(host);
    if (host.selectedNode) {
        LayoutPoint at = NodeOrigin(*host.selectedNode, host.metrics);
        host.selectedX = at.x;
        host.selectedY = at.y;
    }
    if (host.currentNode) {
        LayoutPoint at = NodeOrigin(*host.currentNode, host.metrics);
        host.currentX = at.x;
        host.currentY = at.y;
    }
    host.RedisplayTree();
    host.RefreshWindow();
}

void DirectoryNode::AttachChildren(DirectoryNode* const* nodes, int32_t count)
{
    FreeChildren();
    children = count > 0 ? new DirectoryNode*[count] : nullptr;
    for (int32_t i = 0; i < count; ++i)
        children[i] = nodes[i];
    childCount = count;
}
