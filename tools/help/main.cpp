// orvela-helpc: compiles the help source (viewer/resources/help/) into the
// help file and its contents file.
//
//   orvela-helpc SOURCE --hlp OUTPUT.hlp
//   orvela-helpc SOURCE --cnt OUTPUT.cnt
//
// The two files name each other by their base name: OUTPUT.hlp announces
// OUTPUT.cnt and the reverse. Exit codes: 0 done, 1 a fault in the source,
// 2 bad usage or a file that cannot be read or written.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "tools/help/contents_file.h"
#include "tools/help/help_file.h"
#include "tools/help/help_source.h"

namespace {

const char kUsage[] = "usage: orvela-helpc SOURCE --hlp OUTPUT.hlp\n"
                      "       orvela-helpc SOURCE --cnt OUTPUT.cnt\n";

int Usage(const std::string& problem)
{
    std::cerr << "orvela-helpc: " << problem << '\n' << kUsage;
    return 2;
}

std::string BaseName(const std::string& path)
{
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The file name with its extension replaced.
std::string Sibling(const std::string& path, const char* extension)
{
    std::string name = BaseName(path);
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos)
        name.erase(dot);
    return name + extension;
}

// Writes through a temporary file, so that a failed run leaves no
// half-written output that a build would take as up to date.
bool WriteFile(const std::string& path, const std::string& contents)
{
    const std::string temporary = path + ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
        if (!out.good()) {
            std::remove(temporary.c_str());
            return false;
        }
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        std::cout << kUsage;
        return 0;
    }
    if (argc != 4)
        return Usage("expected a source, --hlp or --cnt, and an output");
    const std::string sourcePath = argv[1];
    const std::string kind = argv[2];
    const std::string outputPath = argv[3];
    if (kind != "--hlp" && kind != "--cnt")
        return Usage("unknown output kind \"" + kind + "\"");

    std::ifstream in(sourcePath, std::ios::binary);
    if (!in)
        return Usage("cannot read " + sourcePath);
    std::ostringstream source;
    source << in.rdbuf();

    HelpDocument document;
    std::string error;
    if (!ParseHelpSource(source.str(), BaseName(sourcePath), document, error)) {
        std::cerr << error << '\n';
        return 1;
    }
    std::string output;
    if (kind == "--cnt") {
        output = ContentsFileText(document, Sibling(outputPath, ".hlp"));
    } else {
        try {
            const Bytes file = CompileHelpFile(document, Sibling(outputPath, ".cnt"));
            output.assign(file.begin(), file.end());
        } catch (const std::runtime_error& fault) {
            std::cerr << BaseName(sourcePath) << ": " << fault.what() << '\n';
            return 1;
        }
    }
    if (!WriteFile(outputPath, output)) {
        std::cerr << "orvela-helpc: cannot write " << outputPath << '\n';
        return 2;
    }
    return 0;
}
