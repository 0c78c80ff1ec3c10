#include "viewer/explorer/companion_rules.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

TEST(CompanionCommandLine, WindowsDirectoryExplorerSwitchAndFolder)
{
    struct Case {
        const char* name;
        const char* directory;
        const char* folder;
        const char* prefix;
        const char* line;
    };
    const Case cases[] = {
        {"directory without backslash", "C:\\windows", "C:\\", "C:\\windows\\explorer.exe /n,",
         "C:\\windows\\explorer.exe /n,C:\\"},
        {"directory with backslash", "D:\\", "D:\\Tools\\deep", "D:\\explorer.exe /n,", "D:\\explorer.exe /n,D:\\Tools\\deep"},
        {"folder with a space is quoted", "C:\\WINNT", "C:\\Program Files", "C:\\WINNT\\explorer.exe /n,",
         "C:\\WINNT\\explorer.exe /n,\"C:\\Program Files\""},
        {"folder with a comma is quoted", "C:\\windows", "M:\\a,b", "C:\\windows\\explorer.exe /n,",
         "C:\\windows\\explorer.exe /n,\"M:\\a,b\""},
        {"directory with a space is quoted", "C:\\My Windows", "C:\\", "\"C:\\My Windows\\explorer.exe\" /n,",
         "\"C:\\My Windows\\explorer.exe\" /n,C:\\"},
        {"no directory: explorer.exe alone", "", "C:\\", "explorer.exe /n,", "explorer.exe /n,C:\\"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int32_t length = -1;
        std::unique_ptr<char[]> prefix(MakeCommandPrefix(c.directory, &length));
        EXPECT_STREQ(prefix.get(), c.prefix);
        EXPECT_EQ(length, static_cast<int32_t>(std::strlen(c.prefix)));
        std::unique_ptr<char[]> line(MakeCommandLine(prefix.get(), length, c.folder));
        EXPECT_STREQ(line.get(), c.line);
    }
}

TEST(CompanionCommandLine, LongPathsAreSizedExactly)
{
    std::string directory(300, 'w');
    std::string folder = "C:\\" + std::string(2000, 'f');
    int32_t length = 0;
    std::unique_ptr<char[]> prefix(MakeCommandPrefix(directory.c_str(), &length));
    std::unique_ptr<char[]> line(MakeCommandLine(prefix.get(), length, folder.c_str()));
    EXPECT_EQ(std::string(line.get()), directory + "\\explorer.exe /n," + folder);
}

TEST(CompanionViewModes, ExplorerCommandsForModesOneToFour)
{
    const std::pair<int32_t, uint32_t> cases[] = {{0, 0},     {1, 28713}, {2, 28714}, {3, 28715},
                                                  {4, 28716}, {5, 0},     {-1, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(ViewModeCommand(c.first), c.second) << "mode " << c.first;
}

TEST(CompanionClass, OnlyTheExactClassNameCounts)
{
    EXPECT_TRUE(IsExplorerClassName("CabinetWClass"));
    for (const char* other : {"cabinetwclass", "CabinetWClas", "CabinetWClassX", "ExplorerWClass", ""})
        EXPECT_FALSE(IsExplorerClassName(other)) << other;
    // The longest name the buffer holds whole is one longer than the class.
    EXPECT_EQ(kClassNameBufferSize, static_cast<int32_t>(std::strlen(kExplorerClassName)) + 2);
}

TEST(CompanionLaunch, LooksOnTenTicksAndGivesUpOnTheEleventh)
{
    int32_t triesLeft = kLaunchTicks;
    int32_t looked = 0;
    while (TakeLaunchTick(&triesLeft))
        ++looked;
    EXPECT_EQ(looked, 10);
    EXPECT_EQ(triesLeft, 0);
    EXPECT_FALSE(TakeLaunchTick(&triesLeft));
    int32_t negative = -3;
    EXPECT_FALSE(TakeLaunchTick(&negative));
}

TEST(CompanionPlacement, BesideTheMainWindow)
{
    struct Case {
        const char* name;
        Rect32 main;
        int32_t screenWidth;
        WindowBox edge;
    };
    const Case cases[] = {
        {"fills the screen to the right", {10, 20, 610, 420}, 1024, {610, 20, 414, 400}},
        {"exactly 50 left", {0, 0, 974, 300}, 1024, {974, 0, 50, 300}},
        {"within 50 of the edge: 50 wide", {0, 0, 1000, 300}, 1024, {1000, 0, 50, 300}},
        {"beyond the edge: 50 wide from there", {600, 5, 1200, 305}, 1024, {1200, 5, 50, 300}},
        {"left of the screen", {-500, -10, -100, 90}, 1024, {-100, -10, 1124, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WindowBox box = ScreenEdgeBox(c.main, c.screenWidth);
        EXPECT_EQ(box.x, c.edge.x);
        EXPECT_EQ(box.y, c.edge.y);
        EXPECT_EQ(box.width, c.edge.width);
        EXPECT_EQ(box.height, c.edge.height);
    }

    WindowBox saved = SavedWidthBox({10, 20, 610, 420}, 333);
    EXPECT_EQ(saved.x, 610);
    EXPECT_EQ(saved.y, 20);
    EXPECT_EQ(saved.width, 333);
    EXPECT_EQ(saved.height, 400);

    // The companion keeps its width wherever it stood.
    WindowBox follow = FollowingBox({100, 50, 500, 350}, {900, 0, 1150, 700});
    EXPECT_EQ(follow.x, 500);
    EXPECT_EQ(follow.y, 50);
    EXPECT_EQ(follow.width, 250);
    EXPECT_EQ(follow.height, 300);
}

TEST(CompanionWidth, KeptOnlyWithBothOptionsAndANormalWindow)
{
    struct Case {
        const char* name;
        bool viewExplorer, synchronize, normal;
        int32_t stored;
    };
    const Case cases[] = {
        {"both on, normal window", true, true, true, 321},
        {"both on, no normal window: unchanged", true, true, false, 77},
        {"explorer off", false, true, true, -1},
        {"placement off", true, false, true, -1},
        {"both off", false, false, false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(WidthToStore(c.viewExplorer, c.synchronize, c.normal, 321, 77), c.stored);
    }
}

} // namespace
