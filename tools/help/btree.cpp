#include "tools/help/btree.h"

#include <stdexcept>

namespace {

const uint16_t kMagic = 0x293B;
const size_t kLeafHeader = 8;  // unused bytes, entries, previous page, next page
const size_t kIndexHeader = 6; // unused bytes, entries, page of the keys below the first
const uint16_t kNoPage = 0xFFFF;

struct Page {
    Bytes body;        // the entries
    uint16_t entries = 0;
    uint16_t previous = kNoPage;
    uint16_t next = kNoPage;
    Bytes firstKey;    // the smallest key below this page
};

// One level of index pages above the pages [first, end) of the level below.
// The first child of an index page is reached through its header; every
// further child gets an entry of its first key and its page number.
std::vector<Page> IndexLevel(const std::vector<Page>& pages, size_t first, size_t end, size_t pageSize)
{
    std::vector<Page> level;
    for (size_t child = first; child < end; ++child) {
        const Page& below = pages[child];
        const size_t entrySize = below.firstKey.size() + 2;
        if (level.empty() || kIndexHeader + level.back().body.size() + entrySize > pageSize) {
            Page page;
            page.previous = static_cast<uint16_t>(child);
            page.firstKey = below.firstKey;
            level.push_back(page);
            continue;
        }
        Page& page = level.back();
        page.body.insert(page.body.end(), below.firstKey.begin(), below.firstKey.end());
        page.body.push_back(static_cast<uint8_t>(child));
        page.body.push_back(static_cast<uint8_t>(child >> 8));
        ++page.entries;
    }
    return level;
}

} // namespace

Bytes BuildBTree(const BTreeFormat& format, const std::vector<BTreeEntry>& entries, std::vector<BTreeLeaf>* leaves)
{
    const size_t pageSize = format.pageSize;
    std::vector<Page> pages;
    std::vector<uint32_t> firstEntries;
    for (uint32_t i = 0; i < entries.size(); ++i) {
        const BTreeEntry& entry = entries[i];
        const size_t entrySize = entry.key.size() + entry.value.size();
        if (kLeafHeader + entrySize > pageSize || kIndexHeader + entry.key.size() + 2 > pageSize)
            throw std::runtime_error("a B+ tree entry is larger than a page");
        if (pages.empty() || kLeafHeader + pages.back().body.size() + entrySize > pageSize) {
            Page leaf;
            leaf.firstKey = entry.key;
            pages.push_back(leaf);
            firstEntries.push_back(i);
        }
        Page& leaf = pages.back();
        leaf.body.insert(leaf.body.end(), entry.key.begin(), entry.key.end());
        leaf.body.insert(leaf.body.end(), entry.value.begin(), entry.value.end());
        ++leaf.entries;
    }
    if (pages.empty()) {
        pages.emplace_back();
        firstEntries.push_back(0);
    }
    const size_t leafCount = pages.size();
    for (size_t i = 0; i < leafCount; ++i) {
        pages[i].previous = i == 0 ? kNoPage : static_cast<uint16_t>(i - 1);
        pages[i].next = i + 1 == leafCount ? kNoPage : static_cast<uint16_t>(i + 1);
    }

    uint16_t levels = 1;
    size_t levelStart = 0;
    while (pages.size() - levelStart > 1) {
        std::vector<Page> level = IndexLevel(pages, levelStart, pages.size(), pageSize);
        levelStart = pages.size();
        pages.insert(pages.end(), level.begin(), level.end());
        ++levels;
    }
    if (pages.size() >= kNoPage)
        throw std::runtime_error("a B+ tree needs more pages than it can number");

    ByteWriter out;
    out.U16(kMagic);
    out.U16(format.flags);
    out.U16(format.pageSize);
    out.FixedString(format.structure, 16);
    out.U16(0);                            // must be zero
    out.U16(static_cast<uint32_t>(pages.size() - 1)); // page splits
    out.U16(static_cast<uint32_t>(pages.size() - 1)); // the root is the last page
    out.U16(kNoPage);
    out.U16(static_cast<uint32_t>(pages.size()));
    out.U16(levels);
    out.U32(static_cast<uint32_t>(entries.size()));
    for (size_t i = 0; i < pages.size(); ++i) {
        const Page& page = pages[i];
        const bool leaf = i < leafCount;
        const size_t used = (leaf ? kLeafHeader : kIndexHeader) + page.body.size();
        out.U16(static_cast<uint32_t>(pageSize - used));
        out.U16(page.entries);
        out.U16(page.previous);
        if (leaf)
            out.U16(page.next);
        out.Raw(page.body);
        out.Zeros(pageSize - used);
    }
    if (leaves) {
        leaves->clear();
        for (size_t i = 0; i < leafCount; ++i)
            leaves->push_back({static_cast<uint16_t>(i), firstEntries[i]});
    }
    return out.Take();
}
