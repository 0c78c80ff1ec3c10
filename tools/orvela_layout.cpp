// orvela-layout: lays out a folder tree given as text (see layout_text.h)
// exactly as the viewer does, so that the layout can be checked and timed
// without a window.
//
//   orvela-layout [--text-height N] < tree.txt
//
// Exit codes: 0 done, 2 bad input or usage.
#include <cstdio>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/layout_text.h"

namespace {

const char kUsage[] =
    "usage: orvela-layout [--text-height N] < tree.txt\n"
    "input: one folder a line in pre-order, depth<TAB>nameWidth<TAB>name, optionally <TAB>c (collapsed)\n"
    "output: depth offsetX offsetZ childrenWidth depthExtent boxWidth labelRepeats labelPitch index name\n";

int Usage(const std::string& problem)
{
    std::cerr << "orvela-layout: " << problem << '\n' << kUsage;
    return 2;
}

bool ParseTextHeight(const char* text, int32_t& textHeight)
{
    char* end = nullptr;
    long value = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || value < 1 || value > 1000)
        return false;
    textHeight = static_cast<int32_t>(value);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    int32_t textHeight = 13;
    for (int i = 1; i < argc; ++i) {
        const char* argument = argv[i];
        const char* value = nullptr;
        if (std::strcmp(argument, "--text-height") == 0) {
            if (i + 1 == argc)
                return Usage("--text-height needs a value");
            value = argv[++i];
        } else if (std::strncmp(argument, "--text-height=", 14) == 0) {
            value = argument + 14;
        } else if (std::strcmp(argument, "--help") == 0) {
            std::cout << kUsage;
            return 0;
        } else {
            return Usage(std::string("unknown argument \"") + argument + "\"");
        }
        if (!ParseTextHeight(value, textHeight))
            return Usage(std::string("--text-height \"") + value + "\" is not a number from 1 to 1000");
    }

    std::ios::sync_with_stdio(false);
    std::vector<FolderLine> lines;
    std::string error;
    if (!ParseFolderLines(std::cin, lines, error)) {
        std::cerr << "orvela-layout: " << error << '\n';
        return 2;
    }
    TextTree tree(lines);
    tree.Layout(textHeight);
    std::ostringstream table;
    tree.Write(table);
    std::cout << table.str();
    std::cout.flush();
    return std::cout ? 0 : 1;
}
