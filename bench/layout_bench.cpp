// Timings of the tree layout with the fast packing (PackingSearch, as the
// viewer and orvela-layout use it) against the step-by-step packing that it
// must match (tests/unit/layout_oracle.h): one open folder with many
// collapsed children, and a whole tree of 100,000 folders. The step-by-step
// packing is quadratic in a folder's children and runs up to 100 times per
// folder, so its large cases run once.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "tests/unit/layout_oracle.h"
#include "tests/unit/tree_builder.h"
#include "viewer/tree/directory_node.h"
#include "viewer/tree/drawing_metrics.h"
#include "viewer/tree/layout.h"
#include "viewer/tree/layout_packing.h"

namespace {

// Name widths from 10 to 249 pixels, fixed by the name.
int32_t NameWidth(const DirectoryNode& node)
{
    uint32_t hash = 2166136261u;
    for (const char* c = node.name; *c; ++c)
        hash = (hash ^ static_cast<unsigned char>(*c)) * 16777619u;
    return 10 + static_cast<int32_t>(hash % 240);
}

LayoutParameters Parameters()
{
    DrawingMetrics metrics = MetricsForTextHeight(13);
    return LayoutParameters{metrics.sideMargin, metrics.boxRise, 40, NameWidth};
}

// A tree in memory whose children can be put back into listing order, so
// that every run lays out the same input.
class BenchTree {
public:
    BenchTree() : root_(new DirectoryNode("C:\\", 0, nullptr, nullptr)) {}

    DirectoryNode* Root() { return root_.get(); }
    int32_t Folders() const { return folders_; }

    void SetChildren(DirectoryNode* parent, std::vector<DirectoryNode*> children)
    {
        parent->AttachChildren(children.data(), static_cast<int32_t>(children.size()));
        parent->collapsed = children.empty();
        folders_ += static_cast<int32_t>(children.size());
        listed_.push_back({parent, std::move(children)});
    }

    void RestoreListingOrder()
    {
        for (const Listing& listing : listed_)
            std::memcpy(listing.parent->children, listing.children.data(),
                        listing.children.size() * sizeof(DirectoryNode*));
    }

private:
    struct Listing {
        DirectoryNode* parent;
        std::vector<DirectoryNode*> children;
    };
    std::unique_ptr<DirectoryNode> root_;
    std::vector<Listing> listed_;
    int32_t folders_ = 1;
};

DirectoryNode* NewFolder(DirectoryNode* parent, int32_t serial)
{
    std::string name = "folder" + std::to_string(serial);
    return new DirectoryNode(name.c_str(), parent->depth + 1, nullptr, parent);
}

void BuildOneFolder(BenchTree& tree, int32_t childCount)
{
    std::vector<DirectoryNode*> children;
    for (int32_t i = 0; i < childCount; ++i)
        children.push_back(NewFolder(tree.Root(), i));
    tree.SetChildren(tree.Root(), std::move(children));
}

// Breadth first, with a fan-out like a disk's: many leaves, most folders
// with a few subfolders, some with dozens, a few with hundreds.
void BuildWholeTree(BenchTree& tree, int32_t folderCount)
{
    treetest::Random random(2024);
    std::deque<DirectoryNode*> waiting = {tree.Root()};
    int32_t serial = 0;
    while (tree.Folders() < folderCount && !waiting.empty()) {
        DirectoryNode* parent = waiting.front();
        waiting.pop_front();
        uint32_t kind = random.Below(100);
        int32_t fanOut = kind < 40 ? 0
                         : kind < 85 ? 1 + static_cast<int32_t>(random.Below(10))
                         : kind < 98 ? 11 + static_cast<int32_t>(random.Below(30))
                                     : 41 + static_cast<int32_t>(random.Below(160));
        // The root always has children, and the tree never runs dry.
        if (parent == tree.Root() || waiting.empty())
            fanOut = std::max(fanOut, 2);
        fanOut = std::min(fanOut, folderCount - tree.Folders());
        std::vector<DirectoryNode*> children;
        for (int32_t i = 0; i < fanOut; ++i) {
            children.push_back(NewFolder(parent, serial++));
            waiting.push_back(children.back());
        }
        tree.SetChildren(parent, std::move(children));
    }
}

// Lays the tree out as LayoutNode does, with a new packing object each time
// (its buffers are allocated inside the timing).
template <typename Packing> void RunLayout(benchmark::State& state, BenchTree& tree)
{
    LayoutParameters parameters = Parameters();
    for (auto _ : state) {
        state.PauseTiming();
        tree.RestoreListingOrder();
        state.ResumeTiming();
        Packing packing;
        LayoutNode(*tree.Root(), parameters, packing);
        benchmark::DoNotOptimize(tree.Root()->childrenWidth);
    }
    state.counters["folders"] = tree.Folders();
    state.counters["width"] = tree.Root()->childrenWidth;
    state.counters["depth"] = tree.Root()->depthExtent;
}

template <typename Packing> void BM_OneFolder(benchmark::State& state)
{
    BenchTree tree;
    BuildOneFolder(tree, static_cast<int32_t>(state.range(0)));
    RunLayout<Packing>(state, tree);
}

template <typename Packing> void BM_WholeTree(benchmark::State& state)
{
    BenchTree tree;
    BuildWholeTree(tree, static_cast<int32_t>(state.range(0)));
    RunLayout<Packing>(state, tree);
}

// Step by step, the folder of 50,000 takes minutes: it runs once.
BENCHMARK_TEMPLATE(BM_OneFolder, StepByStepPacking)->Arg(500)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_OneFolder, StepByStepPacking)->Arg(2000)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_OneFolder, StepByStepPacking)->Arg(10000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_OneFolder, StepByStepPacking)->Arg(50000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_WholeTree, StepByStepPacking)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);

BENCHMARK_TEMPLATE(BM_OneFolder, PackingSearch)->Arg(500)->Arg(2000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_WholeTree, PackingSearch)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
