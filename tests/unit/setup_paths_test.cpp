// The setup's path rules: joining, the installation directory's check, the
// folder browser's proposals and the source directory.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "setup/directory_plan.h"
#include "setup/folder_proposal.h"
#include "setup/installed_files.h"
#include "setup/path_join.h"
#include "setup/source_directory.h"

namespace {

TEST(JoinPath, JoinsWithExactlyOneBackslashAndNeverOverruns)
{
    struct Case {
        const char* name;
        const char* base;
        const char* component;
        size_t capacity;
        bool fits;
        const char* expected;
    };
    const Case cases[] = {
        {"folder", "C:\\Program Files", "Orvela", 100, true, "C:\\Program Files\\Orvela"},
        {"drive root", "D:\\", "Orvela", 100, true, "D:\\Orvela"},
        {"empty base", "", "Orvela", 100, true, "Orvela"},
        {"exactly full", "C:\\a", "bc", 8, true, "C:\\a\\bc"},
        {"one byte short", "C:\\a", "bc", 7, false, ""},
        {"no room at all", "C:\\a", "bc", 1, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<char> buffer(c.capacity + 8, '#');
        EXPECT_EQ(JoinPath(buffer.data(), c.capacity, c.base, c.component), c.fits);
        EXPECT_STREQ(buffer.data(), c.expected);
        for (size_t i = c.capacity; i < buffer.size(); ++i)
            ASSERT_EQ(buffer[i], '#') << "written past the capacity at " << i;
    }
}

TEST(JoinPath, CanJoinInPlace)
{
    char path[32] = "C:\\Program Files";
    EXPECT_TRUE(JoinPath(path, sizeof path, path, "Orvela"));
    EXPECT_STREQ(path, "C:\\Program Files\\Orvela");
}

TEST(TrimSpaces, RemovesOnlyOuterBlanks)
{
    struct Case {
        const char* input;
        const char* expected;
    };
    for (const Case& c : {Case{"  C:\\Program Files\\Orvela  ", "C:\\Program Files\\Orvela"},
                          Case{"C:\\a b", "C:\\a b"}, Case{"   ", ""}, Case{"", ""}, Case{" x", "x"},
                          Case{"x ", "x"}, Case{"\tC:\\x", "\tC:\\x"}}) {
        SCOPED_TRACE(c.input);
        char buffer[64];
        std::strcpy(buffer, c.input);
        TrimSpaces(buffer);
        EXPECT_STREQ(buffer, c.expected);
    }
}

TEST(PlanDirectory, SplitsIntoRootAndLevels)
{
    using K = DirectoryPathKind;
    struct Case {
        const char* path;
        K kind;
        const char* root;
        std::vector<std::string> parts;
    };
    const Case cases[] = {
        {"C:\\Program Files\\Orvela", K::Rooted, "C:\\", {"Program Files", "Orvela"}},
        {"d:\\Apps", K::Rooted, "d:\\", {"Apps"}},
        {"C:\\", K::Rooted, "C:\\", {}},
        {"C:\\Orvela\\", K::Rooted, "C:\\", {"Orvela"}},
        {"C:", K::BareDrive, "", {}},
        {"x:", K::BareDrive, "", {}},
        {"C:\\a\\\\b", K::Invalid, "", {}},
        {"C:\\\\a", K::Invalid, "", {}},
        {"C:\\\\", K::Invalid, "", {}},
        {"C:\\a\\\\", K::Invalid, "", {}},
        {"", K::Invalid, "", {}},
        {"Orvela", K::Invalid, "", {}},
        {"sub\\Orvela", K::Invalid, "", {}},
        {"\\\\server\\share\\Orvela", K::Invalid, "", {}},
        {"\\Orvela", K::Invalid, "", {}},
        {"1:\\Orvela", K::Invalid, "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        DirectoryPlan plan = PlanDirectory(c.path);
        EXPECT_EQ(plan.kind, c.kind);
        EXPECT_EQ(plan.root, c.root);
        EXPECT_EQ(plan.parts, c.parts);
    }
}

TEST(LeavesRoomForInstalledFiles, TheLongestFileMustFitThePathLimit)
{
    // The longest name installed is "standard.ovc" (12 characters): with
    // its backslash, a directory may hold 246 characters.
    struct Case {
        const char* name;
        std::string directory;
        bool fits;
    };
    const Case cases[] = {
        {"the default", "C:\\Program Files\\Orvela", true},
        {"246 characters", "C:\\" + std::string(243, 'd'), true},
        {"247 characters", "C:\\" + std::string(244, 'd'), false},
        {"247 characters ending with a backslash", "C:\\" + std::string(243, 'd') + "\\", true},
        {"a bare drive", "C:", true},
        {"1,999 characters", "C:\\" + std::string(1996, 'd'), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LeavesRoomForInstalledFiles(c.directory.c_str()), c.fits);
    }
}

// The build runs a stopped installation without each copied file; its list
// must not fall behind the setup's own.
TEST(InstalledFiles, TheBuildKnowsEveryFileTheSetupCopies)
{
    std::string copied;
    for (const char* name : kHelpFiles)
        copied += std::string(name) + ",";
    for (const char* name : kProgramFiles)
        copied += std::string(name) + ",";
    copied += "unwise.exe";
    EXPECT_EQ(copied, ORVELA_SETUP_COPIED_FILES);
}

TEST(ProposeFolderPath, KeepsTheFieldsNameUnderTheSelectedFolder)
{
    struct Case {
        const char* name;
        const char* selected;
        const char* field;
        const char* expected;
    };
    const Case cases[] = {
        {"another folder", "D:\\Apps", "C:\\Program Files\\Orvela", "D:\\Apps\\Orvela"},
        {"already ends in the name", "D:\\Apps\\Orvela", "C:\\Program Files\\Orvela", "D:\\Apps\\Orvela"},
        {"typed name kept", "D:\\Apps", "E:\\Tools\\Mine", "D:\\Apps\\Mine"},
        {"field without backslash", "D:\\Apps", "Mine", "D:\\Apps\\Orvela"},
        {"field ending with backslash", "D:\\Apps", "E:\\Tools\\", "D:\\Apps\\Orvela"},
        {"empty field", "D:\\Apps", "", "D:\\Apps\\Orvela"},
        {"drive root", "D:\\", "C:\\Program Files\\Orvela", "D:\\Orvela"},
        {"name as the end of a longer level", "D:\\MyOrvela", "C:\\Orvela", "D:\\MyOrvela"},
        {"comparison is case-sensitive", "D:\\orvela", "C:\\Orvela", "D:\\orvela\\Orvela"},
        {"selected path equal to the name", "Orvela", "C:\\Orvela", "Orvela\\Orvela"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        char result[2000];
        ProposeFolderPath(c.selected, c.field, "Orvela", result, sizeof result);
        EXPECT_STREQ(result, c.expected);
    }
}

TEST(ProposeFolderPath, AProposalThatDoesNotFitFallsBackToTheSelectedFolder)
{
    std::string field = "C:\\" + std::string(1990, 'n');
    char result[2000];
    ProposeFolderPath("D:\\Apps\\Deep\\Folder", field.c_str(), "Orvela", result, sizeof result);
    EXPECT_STREQ(result, "D:\\Apps\\Deep\\Folder");

    char tiny[5];
    ProposeFolderPath("D:\\Apps", "C:\\Orvela", "Orvela", tiny, sizeof tiny);
    EXPECT_STREQ(tiny, "D:\\A");
}

TEST(SourceDirectory, IsTheQuotedProgramPathUpToItsLastBackslash)
{
    struct Case {
        const char* commandLine;
        bool found;
        const char* expected;
    };
    const Case cases[] = {
        {"\"C:\\SRC\\SETUP.EXE\"", true, "C:\\SRC\\"},
        {"\"C:\\My Setup\\disk 1\\setup.exe\" /x \"y\"", true, "C:\\My Setup\\disk 1\\"},
        {"\"D:\\setup.exe\"", true, "D:\\"},
        {"C:\\SRC\\SETUP.EXE", false, ""},
        {"\"setup.exe\"", false, ""},
        {"\"C:\\SRC\\SETUP.EXE", false, ""},
        {"", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.commandLine);
        char result[2000] = "junk";
        EXPECT_EQ(SourceDirectoryFromCommandLine(c.commandLine, result, sizeof result), c.found);
        EXPECT_STREQ(result, c.expected);
    }
}

TEST(SourceDirectory, OfAProgramFile)
{
    char result[16];
    EXPECT_TRUE(DirectoryOfFile("Z:\\dist\\setup.exe", result, sizeof result));
    EXPECT_STREQ(result, "Z:\\dist\\");
    EXPECT_FALSE(DirectoryOfFile("setup.exe", result, sizeof result));
    EXPECT_STREQ(result, "");
    EXPECT_FALSE(DirectoryOfFile("Z:\\a-rather-long-folder\\setup.exe", result, sizeof result));
    EXPECT_STREQ(result, "");
}

} // namespace
