// An ordered set of spans of columns, each at a level, for the layout's
// packer: the free segments of one packing, and the edges of the boxes
// packed so far. No window system here.
//
// Items are numbered by the caller (a number is present at most once) and
// ordered by a key, ties by number. Every subtree knows the largest span end
// and the smallest and largest level in it, so the searches skip whole
// branches and every operation takes logarithmic time on average. It is a
// treap whose priorities hash the item numbers: the same operations always
// build the same shape.
#pragma once

#include <cstdint>
#include <vector>

class SpanTree {
public:
    // Removes every item; keeps the storage for the next use.
    void Clear();

    // Adds item number item for the span [key, end] at level (end >= key).
    void Insert(int32_t item, int32_t key, int32_t end, int32_t level);
    // Removes a present item.
    void Erase(int32_t item);

    // Among the items at level >= minLevel: the one with the largest key
    // below limit, or the one with the smallest key above limit; -1 if
    // there is none.
    int32_t LastBelow(int32_t limit, int32_t minLevel) const;
    int32_t FirstAbove(int32_t limit, int32_t minLevel) const;

    // Appends, in key order, every item at level <= maxLevel whose span
    // contains column a or column b (a <= b).
    void CollectContaining(int32_t a, int32_t b, int32_t maxLevel, std::vector<int32_t>& found) const;

    int32_t Key(int32_t item) const { return nodes_[item].key; }
    int32_t End(int32_t item) const { return nodes_[item].end; }
    int32_t Level(int32_t item) const { return nodes_[item].level; }

private:
    struct Node {
        int32_t key;
        int32_t end;
        int32_t level;
        uint32_t priority;
        int32_t left;
        int32_t right;
        // Over the subtree rooted here.
        int32_t maxEnd;
        int32_t minLevel;
        int32_t maxLevel;
    };

    bool Before(int32_t a, int32_t b) const
    {
        return nodes_[a].key != nodes_[b].key ? nodes_[a].key < nodes_[b].key : a < b;
    }
    void Update(int32_t t);
    int32_t InsertInto(int32_t t, int32_t item);
    void Split(int32_t t, int32_t item, int32_t& below, int32_t& above);
    int32_t EraseFrom(int32_t t, int32_t item);
    int32_t Merge(int32_t below, int32_t above);
    int32_t LastBelowIn(int32_t t, int32_t limit, int32_t minLevel) const;
    int32_t FirstAboveIn(int32_t t, int32_t limit, int32_t minLevel) const;
    void CollectIn(int32_t t, int32_t a, int32_t b, int32_t maxLevel, std::vector<int32_t>& found) const;

    std::vector<Node> nodes_; // indexed by item number; absent items are garbage
    int32_t root_ = -1;
};
