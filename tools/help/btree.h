// The B+ trees of a help file: its directory of internal files and the
// |CONTEXT, |KWBTREE and |TTLBTREE files. Pages of a fixed size; leaves
// hold key and value, index pages the first key of each child page.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/help/byte_writer.h"

struct BTreeEntry {
    Bytes key;   // as stored in leaves and index pages
    Bytes value; // stored after the key in leaves only
};

struct BTreeFormat {
    uint16_t flags;
    uint16_t pageSize;
    std::string structure; // up to 15 characters describing an entry
};

// One leaf page: its page number and the index of its first entry.
struct BTreeLeaf {
    uint16_t page;
    uint32_t firstEntry;
};

// The whole tree: header and pages. The entries must be in the tree's key
// order. Throws std::runtime_error when an entry does not fit a page or the
// tree needs more pages than a page number can count.
Bytes BuildBTree(const BTreeFormat& format, const std::vector<BTreeEntry>& entries,
                 std::vector<BTreeLeaf>* leaves = nullptr);
