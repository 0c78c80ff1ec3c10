// The viewer's frame under Wine: fatal errors in child processes, window
// placement, resources, and the real program started and closed.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/win32/test_support.h"
#include "viewer/base/center_over.h"
#include "viewer/base/fatal.h"
#include "viewer/resources/resource.h"

using namespace testsupport;

namespace {

const DWORD kTimeout = 20000;

std::string ProbePath()
{
    return ModuleDirectory() + "\\fatal_probe.exe";
}

struct FatalCase {
    const char* name;
    const char* arguments;
    const char* text;
    // Raised inside the running viewer: the box is owned by its main window.
    // Otherwise no application exists and the box has no owner.
    bool insideViewer;
};

TEST(FatalPath, ShowsTheCodedMessageAndExitsWithZero)
{
    const FatalCase cases[] = {
        {"failed check", "check-false", "Fatal: Failure In Call Of Operating System Function", false},
        {"code 0", "fatal 0", "test", false},
        {"code 2", "fatal 2", "Fatal: Heavy Exception Error", false},
        {"code 3", "fatal 3", "Fatal: Not Enough Memory For Display", false},
        {"code 5", "fatal 5", "Fatal: No Fixed Drive found", false},
        {"failed allocation", "out-of-memory", "Not Enough Memeory", false},
        {"code 5 with the application", "fatal-in-viewer", "Fatal: No Fixed Drive found", true},
        // The expanded tree fails first and is collapsed, which fails too.
        {"no canvas even for the collapsed root", "no-display-memory", "Fatal: Not Enough Memory For Display", true},
    };
    for (const FatalCase& c : cases) {
        SCOPED_TRACE(c.name);
        ChildProcess child;
        ASSERT_TRUE(child.Start(ProbePath(), c.arguments));
        HWND main = nullptr;
        if (c.insideViewer) {
            main = WaitForViewerWindow(child.Id(), kTimeout);
            ASSERT_NE(main, nullptr);
        }
        MessageBoxInfo box = WaitForMessageBox(child.Id(), kTimeout);
        ASSERT_NE(box.window, nullptr);
        EXPECT_EQ(box.caption, "Orvela - Critical Error");
        EXPECT_EQ(box.text, c.text);
        EXPECT_EQ(box.owner, main);
        PressDialogButton(box.window, IDOK);
        DWORD exitCode = 99;
        ASSERT_TRUE(child.Wait(kTimeout, &exitCode));
        EXPECT_EQ(exitCode, 0u);
    }
}

TEST(FatalPath, UnknownCodeEndsSilently)
{
    for (const char* arguments : {"fatal 7", "fatal -1", "fatal 6"}) {
        SCOPED_TRACE(arguments);
        ChildProcess child;
        ASSERT_TRUE(child.Start(ProbePath(), arguments));
        DWORD exitCode = 99;
        ASSERT_TRUE(child.Wait(kTimeout, &exitCode));
        EXPECT_EQ(exitCode, 0u);
        EXPECT_EQ(WaitForMessageBox(child.Id(), 0).window, nullptr);
    }
}

TEST(FatalPath, CheckWithATrueConditionReturns)
{
    ChildProcess child;
    ASSERT_TRUE(child.Start(ProbePath(), "check-true"));
    DWORD exitCode = 0;
    ASSERT_TRUE(child.Wait(kTimeout, &exitCode));
    EXPECT_EQ(exitCode, 42u);
}

TEST(ShowNumber, ShowsTheValueUnderMyMessage)
{
    for (const char* value : {"3", "-12", "2147483647"}) {
        SCOPED_TRACE(value);
        ChildProcess child;
        ASSERT_TRUE(child.Start(ProbePath(), std::string("show-number ") + value));
        MessageBoxInfo box = WaitForMessageBox(child.Id(), kTimeout);
        ASSERT_NE(box.window, nullptr);
        EXPECT_EQ(box.caption, "MyMessage");
        EXPECT_EQ(box.text, value);
        EXPECT_EQ(GetDlgItem(box.window, IDCANCEL), nullptr); // OK only
        PressDialogButton(box.window, IDOK);
        DWORD exitCode = 0;
        ASSERT_TRUE(child.Wait(kTimeout, &exitCode));
        EXPECT_EQ(exitCode, 40u + IDOK);
    }
}

HWND MakePopup(int x, int y, int width, int height)
{
    return CreateWindowExA(0, "STATIC", "", WS_POPUP, x, y, width, height, nullptr, nullptr,
                           GetModuleHandleA(nullptr), nullptr);
}

TEST(CenterOver, PlacesTheWindowCentredAndOnScreen)
{
    HDC screen = GetDC(nullptr);
    int screenWidth = GetDeviceCaps(screen, HORZRES);
    int screenHeight = GetDeviceCaps(screen, VERTRES);
    ReleaseDC(nullptr, screen);
    ASSERT_EQ(screenWidth, 1024);
    ASSERT_EQ(screenHeight, 768);

    struct Case {
        const char* name;
        RECT reference;
        int x, y;
    };
    const Case cases[] = {
        {"centred", {100, 100, 500, 300}, 200, 150},
        {"near the right edge", {900, 300, 1100, 400}, 824, 300},
        {"partly off the top-left", {-300, -200, -100, -100}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND reference = MakePopup(c.reference.left, c.reference.top, c.reference.right - c.reference.left,
                                   c.reference.bottom - c.reference.top);
        HWND window = MakePopup(0, 0, 200, 100);
        ASSERT_TRUE(reference && window);
        EXPECT_TRUE(CenterOver(window, reference));
        RECT placed;
        GetWindowRect(window, &placed);
        EXPECT_EQ(placed.left, c.x);
        EXPECT_EQ(placed.top, c.y);
        EXPECT_EQ(placed.right - placed.left, 200);
        DestroyWindow(window);
        DestroyWindow(reference);
    }
}

struct MenuItem {
    int position;
    UINT id;
    const char* text;
};

std::string ItemText(HMENU menu, int position)
{
    char text[128] = {};
    GetMenuStringA(menu, position, text, sizeof text, MF_BYPOSITION);
    return text;
}

TEST(Resources, MainMenuHasItsItemsAndIds)
{
    HMENU menu = LoadMenuA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDR_MAINMENU));
    ASSERT_NE(menu, nullptr);
    const char* topLevel[] = {"&File", "&View", "&Explorer", "&Options", "&Help"};
    ASSERT_EQ(GetMenuItemCount(menu), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(ItemText(menu, i), topLevel[i]);

    struct Sub {
        int top;
        std::vector<MenuItem> items;
    };
    const Sub subs[] = {
        {0, {{0, 102, "&Refresh Directory\tF4"}, {2, 101, "&Exit"}}},
        {1, {{0, 140, "&Menu"}, {1, 141, "&Toolbar"}}},
        {2,
         {{0, 130, "&View Explorer\tF6"}, {1, 131, "&Synchronize Placement\tF7"}, {3, 132, "&Default View"},
          {4, 133, "L&arge Symbols"}, {5, 134, "S&mall Symbols"}, {6, 135, "&List"}, {7, 136, "D&etails"}}},
        {3, {{1, 147, "&Config Colors...\tF5"}}},
        {4, {{0, 105, "&Contents\tF1"}, {2, 107, "&About"}}},
    };
    for (const Sub& sub : subs) {
        HMENU submenu = GetSubMenu(menu, sub.top);
        ASSERT_NE(submenu, nullptr);
        for (const MenuItem& item : sub.items) {
            SCOPED_TRACE(item.text);
            EXPECT_EQ(GetMenuItemID(submenu, item.position), item.id);
            EXPECT_EQ(ItemText(submenu, item.position), item.text);
        }
    }
    EXPECT_EQ(GetMenuState(GetSubMenu(menu, 2), 2, MF_BYPOSITION) & MF_SEPARATOR, UINT(MF_SEPARATOR));
    EXPECT_EQ(GetMenuState(GetSubMenu(menu, 4), 1, MF_BYPOSITION) & MF_SEPARATOR, UINT(MF_SEPARATOR));

    HMENU drives = GetSubMenu(GetSubMenu(menu, 0), 1);
    ASSERT_NE(drives, nullptr);
    EXPECT_EQ(ItemText(GetSubMenu(menu, 0), 1), "&Change Drive");
    EXPECT_EQ(GetMenuItemID(drives, 0), 104u);
    EXPECT_EQ(ItemText(drives, 0), "D");

    HMENU blend = GetSubMenu(GetSubMenu(menu, 3), 0);
    ASSERT_NE(blend, nullptr);
    EXPECT_EQ(ItemText(GetSubMenu(menu, 3), 0), "&Blend In Deep");
    ASSERT_EQ(GetMenuItemCount(blend), 11);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(GetMenuItemID(blend, i), UINT(110 + i));
        EXPECT_EQ(ItemText(blend, i), "&" + std::to_string(i));
    }
    EXPECT_EQ(GetMenuItemID(blend, 10), 120u);
    EXPECT_EQ(ItemText(blend, 10), "&All");
    DestroyMenu(menu);
}

TEST(Resources, AcceleratorsMapFunctionKeysToCommands)
{
    HACCEL table = LoadAcceleratorsA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDR_ACCELERATORS));
    ASSERT_NE(table, nullptr);
    ACCEL entries[16];
    int count = CopyAcceleratorTableA(table, entries, 16);
    ASSERT_EQ(count, 5);
    const std::pair<WORD, WORD> expected[] = {
        {VK_F1, 105}, {VK_F4, 102}, {VK_F5, 147}, {VK_F6, 130}, {VK_F7, 131}};
    for (int i = 0; i < count; ++i) {
        EXPECT_EQ(entries[i].key, expected[i].first);
        EXPECT_EQ(entries[i].cmd, expected[i].second);
        EXPECT_TRUE(entries[i].fVirt & FVIRTKEY);
        EXPECT_FALSE(entries[i].fVirt & (FSHIFT | FCONTROL | FALT));
    }
    DestroyAcceleratorTable(table);
}

TEST(Resources, ProgramIconLoadsAtBothSizes)
{
    for (int size : {16, 32}) {
        HICON icon = static_cast<HICON>(
            LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDI_ORVELA), IMAGE_ICON, size, size, 0));
        EXPECT_NE(icon, nullptr) << size;
        if (icon)
            DestroyIcon(icon);
    }
}

TEST(Viewer, OpensItsMainWindowAndEndsCleanlyWhenClosed)
{
    struct Case {
        const char* name;
        UINT message;
        WPARAM wParam;
    };
    const Case cases[] = {
        {"window closed", WM_CLOSE, 0},
        {"File, Exit", WM_COMMAND, IDM_EXIT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChildProcess viewer;
        ASSERT_TRUE(viewer.Start(DistDirectory() + "\\orvel.exe", ""));
        HWND main = WaitForViewerWindow(viewer.Id(), kTimeout);
        ASSERT_NE(main, nullptr);
        EXPECT_EQ(GetWindowLongA(main, GWL_STYLE) & WS_OVERLAPPEDWINDOW, WS_OVERLAPPEDWINDOW);
        EXPECT_EQ(GetClassLongA(main, GCL_STYLE), CS_BYTEALIGNWINDOW);
        EXPECT_NE(GetMenu(main), nullptr);
        PostMessageA(main, c.message, c.wParam, 0);
        DWORD exitCode = 99;
        ASSERT_TRUE(viewer.Wait(kTimeout, &exitCode));
        EXPECT_EQ(exitCode, 0u);
    }
}

} // namespace

namespace {

TEST(Viewer, DrawsTheDriveOnScreenInTheSchemeColours)
{
    RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\Tallowind\\Orvela\\Version1.00");
    ChildProcess viewer;
    ASSERT_TRUE(viewer.Start(DistDirectory() + "\\orvel.exe", ""));
    HWND main = WaitForViewerWindow(viewer.Id(), kTimeout);
    ASSERT_NE(main, nullptr);
    HWND view = FindWindowExA(main, nullptr, "genvclass", nullptr);
    ASSERT_NE(view, nullptr);
    Sleep(1500); // let it paint
    ScreenCapture shot = CaptureClient(view);
    ASSERT_GT(shot.width, 100);
    if (const char* path = std::getenv("ORVELA_SCREENSHOT")) {
        EXPECT_TRUE(CaptureWindow(main).Save(path));
    }

    // The root's lower-left front corner is the lowest black pixel in
    // column 6; right above it the root's front face is selected (pink),
    // and its top face carries the current band (cyan).
    int bottom = -1;
    for (int y = shot.height - 1; y >= 0 && bottom < 0; --y)
        if (shot.At(6, y) == RGB(0, 0, 0))
            bottom = y;
    ASSERT_GT(bottom, 20);
    EXPECT_EQ(shot.At(8, bottom - 1), RGB(255, 179, 179));
    EXPECT_EQ(shot.At(5, bottom), GetSysColor(COLOR_INACTIVEBORDER));
    EXPECT_GT(shot.Count(RGB(255, 179, 179)), 100);
    EXPECT_GT(shot.Count(RGB(0, 215, 215)), 50);
    // The root at depth 0 and the folders of C: at depth 1 in their fills.
    EXPECT_GT(shot.Count(RGB(0, 128, 64)), 100);
    EXPECT_GT(shot.Count(RGB(0, 179, 0)), 100);

    PostMessageA(main, WM_CLOSE, 0, 0);
    DWORD exitCode = 99;
    ASSERT_TRUE(viewer.Wait(kTimeout, &exitCode));
    EXPECT_EQ(exitCode, 0u);

    // A normal exit leaves the settings in the registry.
    HKEY key;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Tallowind\\Orvela\\Version1.00", 0, KEY_READ, &key),
              ERROR_SUCCESS);
    BYTE block[128];
    DWORD size = sizeof block;
    DWORD type = 0;
    EXPECT_EQ(RegQueryValueExA(key, "userdata", nullptr, &type, block, &size), ERROR_SUCCESS);
    RegCloseKey(key);
    EXPECT_EQ(type, DWORD(REG_BINARY));
    EXPECT_EQ(size, 96u);
}

} // namespace
