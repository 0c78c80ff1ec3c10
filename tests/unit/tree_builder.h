// Folder trees built in memory, and a host that records what the tree code
// asks of it, for the tests of the windowless tree code.
#pragma once

#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "viewer/tree/directory_node.h"
#include "viewer/tree/layout.h"
#include "viewer/tree/tree_host.h"

namespace treetest {

// A small deterministic generator, so random trees are the same every run.
class Random {
public:
    explicit Random(uint32_t seed) : state_(seed) {}
    uint32_t Below(uint32_t bound)
    {
        state_ = state_ * 1664525u + 1013904223u;
        return (state_ >> 8) % bound;
    }

private:
    uint32_t state_;
};


class RecordingHost : public TreeHost {
public:
    // Names are measured from the table, or 6 pixels a character.
    int32_t NameWidth(const char* name) override
    {
        auto known = widths.find(name);
        return known != widths.end() ? known->second : static_cast<int32_t>(6 * std::strlen(name));
    }
    const char* CurrentDriveRoot() const override { return "C:\\"; }
    void ShowExclamation(const char* text) override { messages.push_back(text); }
    void RedisplayTree() override { ++redisplays; }
    void RefreshWindow() override { ++refreshes; }

    std::map<std::string, int32_t> widths;
    std::vector<std::string> messages;
    int redisplays = 0;
    int refreshes = 0;
};

// Appends a child and opens the parent, as if the folder had been read.
inline DirectoryNode* AddChild(DirectoryNode& parent, const char* name)
{
    DirectoryNode* child = new DirectoryNode(name, parent.depth + 1, parent.application, &parent);
    DirectoryNode** grown = new DirectoryNode*[parent.childCount + 1];
    for (int32_t i = 0; i < parent.childCount; ++i)
        grown[i] = parent.children[i];
    grown[parent.childCount] = child;
    delete[] parent.children;
    parent.children = grown;
    ++parent.childCount;
    parent.collapsed = false;
    return child;
}

inline DirectoryNode* FindChild(const DirectoryNode& parent, const char* name)
{
    for (int32_t i = 0; i < parent.childCount; ++i)
        if (std::strcmp(parent.children[i]->name, name) == 0)
            return parent.children[i];
    return nullptr;
}

// Layout parameters for a font height, measuring names from a table.
inline LayoutParameters ParametersFor(int32_t textHeight, const std::map<std::string, int32_t>* widths)
{
    DrawingMetrics metrics = MetricsForTextHeight(textHeight);
    return LayoutParameters{metrics.sideMargin, metrics.boxRise, 40, [widths](const DirectoryNode& node) {
                                return widths->at(node.name);
                            }};
}

} // namespace treetest
