// One folder of the tree that the viewer shows: its name, its place in the
// tree, its display state and the box that the layout computed for it.
//
// The class is split in two files. directory_node.cpp holds everything that
// touches no disk (paths, closing, freeing, relayout) and builds natively;
// directory_scan_win.cpp holds the reading, which walks the process's current
// directory with SetCurrentDirectoryA, and is built for Windows only.
#pragma once

#include <cstdint>
#include <memory>

#include "common/list.h"

class AncestorIdentities;
class TreeHost;

// One listed subfolder name while a folder is read.
struct NameEntry : ListNode {
    explicit NameEntry(const char* text, bool canEnter = true, bool isReparsePoint = false)
        : name(DupString(text)), enterable(canEnter), reparsePoint(isReparsePoint) {}
    ~NameEntry() override { delete[] name; }
    char* name;
    // The folder can be entered by this name (see folder_names.h).
    bool enterable;
    // A link to another folder (symbolic link, junction), which may lead
    // back to an ancestor.
    bool reparsePoint;
};

class DirectoryNode {
public:
    // A node that has looked at no disk: no children, collapsed, nothing
    // unscanned. Trees built in memory (tests, tools) start from this.
    DirectoryNode(const char* name, int32_t depth, TreeHost* application, DirectoryNode* parent);
    // Frees the whole subtree (DestroySubtree).
    ~DirectoryNode();
    DirectoryNode(const DirectoryNode&) = delete;
    DirectoryNode& operator=(const DirectoryNode&) = delete;

    // --- Reading from disk (Win32 only) ---------------------------------

    // A node for the folder that is the process's current directory, read
    // down to application->depthLimit (Populate). The current directory is
    // this folder again afterwards.
    static DirectoryNode* Read(const char* name, int32_t depth, TreeHost* application, DirectoryNode* parent);
    // Reads the children when depth < depthLimit, else only probes. Needs
    // the current directory in this folder and a node without children.
    void Populate();
    // Builds the child nodes from the current directory.
    void ReadChildren();
    // The subfolders of the current directory, in listing order.
    static std::unique_ptr<LinkedList> ListSubdirectories(int32_t& count);
    // Whether the current directory has any subfolder.
    static bool HasSubdirectory();
    // Makes this folder the process's current directory.
    bool Enter() const;
    // Enter, then Populate; does nothing when the folder cannot be entered.
    void Open();
    // Opens this node and its descendants down to depth + levels, under the
    // wait cursor; relayouts and redraws when anything changed.
    void Expand(int32_t levels, bool forceRelayout);
    void ExpandToLimit();
    // Forgets the children and probes the folder again. Needs the current
    // directory in this folder.
    void Rescan();

    // --- No disk --------------------------------------------------------

    // The folder's full path, e.g. "C:\a\b"; the root's is its root string.
    std::unique_ptr<char[]> FullPath() const;
    // Hides all descendants; relayouts and redraws when anything changed.
    void Collapse();
    void CloseSubtree();
    bool IsStrictDescendantOf(const DirectoryNode* ancestor) const;
    // Frees the name, all descendants and the children array, not the node.
    void DestroySubtree();
    // Lays out the whole tree, recomputes where the marked nodes are drawn,
    // and redraws.
    void RelayoutAndRefresh();
    // Replaces the children (freeing any old ones) by these nodes, whose
    // parent must be this node; for trees built in memory.
    void AttachChildren(DirectoryNode* const* nodes, int32_t count);

    // Layout results (see layout.h).
    int32_t offsetX = 0;
    int32_t offsetZ = 0;
    int32_t childrenWidth = 0;
    int32_t depthExtent = 0;
    int32_t boxWidth = 0;
    int32_t labelRepeats = 0;
    int32_t labelPitch = 0;

    char* name;
    int32_t depth;
    TreeHost* application;
    int32_t childCount = 0;
    // Owned with the nodes it points to; only the first childCount are used.
    DirectoryNode** children = nullptr;
    DirectoryNode* parent;
    // Position in the parent's children, set by the layout.
    int32_t index = 0;
    // The folder has a subfolder that has not been read yet.
    bool hasUnscanned = false;
    bool collapsed = true;

private:
    // Reading with the identities of the folders on the path read so far,
    // against which links are checked for loops.
    static DirectoryNode* Read(const char* name, int32_t depth, TreeHost* application, DirectoryNode* parent,
                               AncestorIdentities& ancestors);
    void Populate(AncestorIdentities& ancestors);
    void ReadChildren(AncestorIdentities& ancestors);
    // Whether the current directory, this folder, is a link back to one of
    // its ancestors.
    bool LoopsBack() const;
    // Frees every child with its subtree, and the children array.
    void FreeChildren();
};
