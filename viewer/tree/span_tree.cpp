#include "viewer/tree/span_tree.h"

#include <algorithm>

namespace {

// A well-mixed priority for an item number (the finaliser of MurmurHash3):
// consecutive numbers get unrelated priorities, which keeps the treap
// balanced whatever order the keys come in.
uint32_t PriorityOf(int32_t item)
{
    uint32_t h = static_cast<uint32_t>(item) + 0x9E3779B9u;
    h ^= h >> 16;
    h *= 0x85EBCA6Bu;
    h ^= h >> 13;
    h *= 0xC2B2AE35u;
    h ^= h >> 16;
    return h;
}

} // namespace

void SpanTree::Clear()
{
    root_ = -1;
}

void SpanTree::Insert(int32_t item, int32_t key, int32_t end, int32_t level)
{
    if (static_cast<size_t>(item) >= nodes_.size())
        nodes_.resize(std::max(static_cast<size_t>(item) + 1, 2 * nodes_.size()));
    nodes_[item] = Node{key, end, level, PriorityOf(item), -1, -1, end, level, level};
    root_ = InsertInto(root_, item);
}

void SpanTree::Erase(int32_t item)
{
    root_ = EraseFrom(root_, item);
}

void SpanTree::Update(int32_t t)
{
    Node& node = nodes_[t];
    node.maxEnd = node.end;
    node.minLevel = node.level;
    node.maxLevel = node.level;
    if (node.left >= 0) {
        const Node& left = nodes_[node.left];
        node.maxEnd = std::max(node.maxEnd, left.maxEnd);
        node.minLevel = std::min(node.minLevel, left.minLevel);
        node.maxLevel = std::max(node.maxLevel, left.maxLevel);
    }
    if (node.right >= 0) {
        const Node& right = nodes_[node.right];
        node.maxEnd = std::max(node.maxEnd, right.maxEnd);
        node.minLevel = std::min(node.minLevel, right.minLevel);
        node.maxLevel = std::max(node.maxLevel, right.maxLevel);
    }
}

int32_t SpanTree::InsertInto(int32_t t, int32_t item)
{
    if (t < 0)
        return item;
    if (nodes_[item].priority > nodes_[t].priority) {
        Split(t, item, nodes_[item].left, nodes_[item].right);
        Update(item);
        return item;
    }
    if (Before(item, t))
        nodes_[t].left = InsertInto(nodes_[t].left, item);
    else
        nodes_[t].right = InsertInto(nodes_[t].right, item);
    Update(t);
    return t;
}

// Splits the subtree at t into the items ordered before item and after it.
void SpanTree::Split(int32_t t, int32_t item, int32_t& below, int32_t& above)
{
    if (t < 0) {
        below = above = -1;
        return;
    }
    if (Before(t, item)) {
        below = t;
        Split(nodes_[t].right, item, nodes_[t].right, above);
    } else {
        above = t;
        Split(nodes_[t].left, item, below, nodes_[t].left);
    }
    Update(t);
}

int32_t SpanTree::EraseFrom(int32_t t, int32_t item)
{
    if (t == item)
        return Merge(nodes_[t].left, nodes_[t].right);
    if (Before(item, t))
        nodes_[t].left = EraseFrom(nodes_[t].left, item);
    else
        nodes_[t].right = EraseFrom(nodes_[t].right, item);
    Update(t);
    return t;
}

int32_t SpanTree::Merge(int32_t below, int32_t above)
{
    if (below < 0)
        return above;
    if (above < 0)
        return below;
    if (nodes_[below].priority > nodes_[above].priority) {
        nodes_[below].right = Merge(nodes_[below].right, above);
        Update(below);
        return below;
    }
    nodes_[above].left = Merge(below, nodes_[above].left);
    Update(above);
    return above;
}

int32_t SpanTree::LastBelow(int32_t limit, int32_t minLevel) const
{
    return LastBelowIn(root_, limit, minLevel);
}

int32_t SpanTree::LastBelowIn(int32_t t, int32_t limit, int32_t minLevel) const
{
    if (t < 0 || nodes_[t].maxLevel < minLevel)
        return -1;
    const Node& node = nodes_[t];
    if (node.key >= limit)
        return LastBelowIn(node.left, limit, minLevel);
    int32_t found = LastBelowIn(node.right, limit, minLevel);
    if (found >= 0)
        return found;
    if (node.level >= minLevel)
        return t;
    return LastBelowIn(node.left, limit, minLevel);
}

int32_t SpanTree::FirstAbove(int32_t limit, int32_t minLevel) const
{
    return FirstAboveIn(root_, limit, minLevel);
}

int32_t SpanTree::FirstAboveIn(int32_t t, int32_t limit, int32_t minLevel) const
{
    if (t < 0 || nodes_[t].maxLevel < minLevel)
        return -1;
    const Node& node = nodes_[t];
    if (node.key <= limit)
        return FirstAboveIn(node.right, limit, minLevel);
    int32_t found = FirstAboveIn(node.left, limit, minLevel);
    if (found >= 0)
        return found;
    if (node.level >= minLevel)
        return t;
    return FirstAboveIn(node.right, limit, minLevel);
}

void SpanTree::CollectContaining(int32_t a, int32_t b, int32_t maxLevel, std::vector<int32_t>& found) const
{
    CollectIn(root_, a, b, maxLevel, found);
}

void SpanTree::CollectIn(int32_t t, int32_t a, int32_t b, int32_t maxLevel, std::vector<int32_t>& found) const
{
    // A span that contains a or b ends at a or later; the spans of the
    // right subtree start at this one's start or later.
    if (t < 0 || nodes_[t].minLevel > maxLevel || nodes_[t].maxEnd < a)
        return;
    const Node& node = nodes_[t];
    CollectIn(node.left, a, b, maxLevel, found);
    if (node.key > b)
        return;
    bool containsA = node.key <= a && a <= node.end;
    bool containsB = b <= node.end;
    if (node.level <= maxLevel && (containsA || containsB))
        found.push_back(t);
    CollectIn(node.right, a, b, maxLevel, found);
}
