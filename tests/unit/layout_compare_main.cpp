// orvela_layout_compare: the fast packing against the step-by-step one on
// as many random trees and packings as asked, from any seed, for hunting
// differences beyond the fixed seeds of the unit tests.
//
//   orvela_layout_compare [--seed N] [--trees N] [--packings N] [--huge N]
//
// Tree i uses seed N + i, packing i too; without --seed the seed is taken
// from the clock and printed. Exit codes: 0 all identical, 1 a difference
// (printed with its seed, to replay), 2 bad usage.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tests/unit/layout_comparison.h"

namespace {

bool ParseCount(const char* text, uint64_t limit, uint64_t& value)
{
    char* end = nullptr;
    unsigned long long number = std::strtoull(text, &end, 10);
    if (end == text || *end != '\0' || text[0] == '-' || number > limit)
        return false;
    value = number;
    return true;
}

int Usage()
{
    std::fprintf(stderr, "usage: orvela_layout_compare [--seed N] [--trees N] [--packings N] [--huge N]\n");
    return 2;
}

bool Report(const char* what, uint32_t seed, const layoutcheck::Outcome& outcome)
{
    if (outcome.difference.empty())
        return true;
    std::printf("DIFFERENCE in %s, seed %u (%s): %s\n", what, seed, outcome.shape.c_str(),
                outcome.difference.c_str());
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    uint64_t seed = static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()) % 1000000007u;
    uint64_t trees = 1000;
    uint64_t packings = 1000;
    uint64_t huge = 3000;
    for (int i = 1; i < argc; ++i) {
        uint64_t* target = std::strcmp(argv[i], "--seed") == 0       ? &seed
                           : std::strcmp(argv[i], "--trees") == 0    ? &trees
                           : std::strcmp(argv[i], "--packings") == 0 ? &packings
                           : std::strcmp(argv[i], "--huge") == 0     ? &huge
                                                                     : nullptr;
        if (!target || i + 1 == argc || !ParseCount(argv[++i], target == &huge ? 100000 : 0xFFFFFFFFu, *target))
            return Usage();
    }
    std::printf("seed %llu: %llu trees, %llu packings\n", static_cast<unsigned long long>(seed),
                static_cast<unsigned long long>(trees), static_cast<unsigned long long>(packings));
    uint64_t folders = 0;
    for (uint64_t i = 0; i < trees; ++i) {
        uint32_t treeSeed = static_cast<uint32_t>(seed + i);
        const layoutcheck::TreeLimits limits = {2500, static_cast<int32_t>(huge), false};
        layoutcheck::Outcome outcome = layoutcheck::CompareTreeLayouts(treeSeed, limits);
        folders += static_cast<uint64_t>(outcome.nodes);
        if (!Report("tree layout", treeSeed, outcome))
            return 1;
    }
    for (uint64_t i = 0; i < packings; ++i) {
        uint32_t packingSeed = static_cast<uint32_t>(seed + i);
        if (!Report("packing", packingSeed, layoutcheck::ComparePackings(packingSeed, 400)))
            return 1;
    }
    std::printf("identical: %llu trees (%llu folders), %llu packings\n", static_cast<unsigned long long>(trees),
                static_cast<unsigned long long>(folders), static_cast<unsigned long long>(packings));
    return 0;
}
