#include "viewer/frame/program_directory.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// The result as text; "(null)" when there is none.
std::string Text(char* owned)
{
    std::unique_ptr<char[]> holder(owned);
    return holder ? std::string(holder.get()) : std::string("(null)");
}

struct Case {
    const char* name;
    const char* input;
    const char* expected;
};

TEST(ProgramDirectory, FromTheQuotedProgramPath)
{
    const Case cases[] = {
        {"directory", "\"D:\\Tools\\orvel.exe\"", "D:\\Tools"},
        {"drive root keeps its backslash", "\"D:\\orvel.exe\"", "D:\\"},
        {"deeper, with spaces", "\"C:\\Program Files\\Orvela\\orvel.exe\"", "C:\\Program Files\\Orvela"},
        {"arguments after the path", "\"D:\\Tools\\orvel.exe\" /x E:\\other\\file", "D:\\Tools"},
        {"quote never closed", "\"D:\\Tools\\orvel.exe", "D:\\Tools"},
        {"network share", "\"\\\\server\\share\\orvel.exe\"", "\\\\server\\share"},
        {"root of the current drive", "\"\\orvel.exe\"", "\\"},
        {"not quoted", "D:\\Tools\\orvel.exe", "(null)"},
        {"no backslash in the quoted path", "\"orvel.exe\"", "(null)"},
        {"backslash only after the quoted path", "\"orvel.exe\" D:\\Tools\\x", "(null)"},
        {"empty quotes", "\"\"", "(null)"},
        {"empty line", "", "(null)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Text(ProgramDirectoryFromCommandLine(c.input)), c.expected);
    }
    EXPECT_EQ(Text(ProgramDirectoryFromCommandLine(nullptr)), "(null)");
}

TEST(ProgramDirectory, FromAPlainPath)
{
    const Case cases[] = {
        {"directory", "Z:\\work\\build\\bin\\orvel.exe", "Z:\\work\\build\\bin"},
        {"drive root", "C:\\orvel.exe", "C:\\"},
        {"colon inside a name", "C:\\a:b\\orvel.exe", "C:\\a:b"},
        {"file name only", "orvel.exe", "(null)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Text(DirectoryOfPath(c.input)), c.expected);
    }
}

} // namespace
