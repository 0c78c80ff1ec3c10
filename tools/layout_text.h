// The text form of a folder tree that orvela-layout reads, and the table it
// writes after the layout. No window system here.
//
// Input, one folder a line, in pre-order (each folder followed by its whole
// subtree, children in listing order):
//     depth<TAB>nameWidth<TAB>name[<TAB>c]
// depth 0 is the single root on the first line; a folder's children follow
// it at depth + 1. nameWidth stands in for the measured width of the name;
// "c" marks the folder collapsed, its children staying in the input.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "viewer/tree/directory_node.h"
#include "viewer/tree/layout.h"

struct FolderLine {
    int32_t depth;
    int32_t nameWidth;
    std::string name;
    bool collapsed;
};

// Limits that keep a hostile input from overflowing the recursion or the
// pixel sums: real folder trees stay far below both.
const int32_t kMaxTextDepth = 1000;
const int32_t kMaxNameWidth = 100000;

// Reads every line; on bad input returns false with a message that names
// the line ("line 3: ...").
bool ParseFolderLines(std::istream& in, std::vector<FolderLine>& lines, std::string& error);

// The folders as a tree of nodes, laid out and written as a table.
class TextTree {
public:
    // lines must have passed ParseFolderLines.
    explicit TextTree(const std::vector<FolderLine>& lines);

    // Lays the tree out with the metrics of a font height; the root gets
    // offsets 0 and index 0 as the viewer gives it.
    void Layout(int32_t textHeight);

    // One line a folder in pre-order over the laid-out child order:
    //     depth offsetX offsetZ childrenWidth depthExtent boxWidth
    //     labelRepeats labelPitch index name
    // Folders below a collapsed one are not laid out: every number but the
    // depth is "-", and they come in input order.
    void Write(std::ostream& out) const;

    DirectoryNode& Root() { return *root_; }

private:
    void WriteSubtree(std::ostream& out, const DirectoryNode& node) const;

    const std::vector<FolderLine>& lines_;
    std::unique_ptr<DirectoryNode> root_;
    std::unordered_map<const DirectoryNode*, size_t> lineOf_;
    std::vector<size_t> subtreeEnd_; // per line: one past its last descendant
};
