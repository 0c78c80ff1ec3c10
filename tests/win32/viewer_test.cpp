// The real Application inside the test process, on the first fixed drive and
// on fixture drives (M: and N: are mapped to empty folders before the test
// runs): what the canvas shows, clicks, menus and toolbar, drives, settings
// and the low-memory path.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "tests/win32/test_support.h"
#include "viewer/base/fatal.h"
#include "viewer/base/registry.h"
#include "viewer/base/settings.h"
#include "viewer/frame/application.h"
#include "viewer/frame/globals.h"
#include "viewer/frame/startup.h"
#include "viewer/frame/toolbar.h"
#include "viewer/resources/resource.h"
#include "viewer/tree/directory_node.h"
#include "viewer/tree/node_origin.h"
#include "viewer/view/box_geometry.h"

using namespace testsupport;

namespace {

const char kKeyPath[] = "Software\\Tallowind\\Orvela\\Version1.00";

void Pump(DWORD milliseconds = 100)
{
    DWORD start = GetTickCount();
    MSG msg;
    do {
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        Sleep(5);
    } while (GetTickCount() - start < milliseconds);
}

// One viewer run: the frame registry, the main window with its
// application, and the clean close that saves the settings.
class RunningViewer {
public:
    RunningViewer()
    {
        static bool registered = false;
        if (!registered) {
            RegisterViewerClasses(GetModuleHandleA(nullptr));
            registered = true;
        }
        g_frameRegistry = new MessageRegistry;
        {
            // The start-up waits for its about box to be closed.
            AboutBoxCloser closer;
            EXPECT_TRUE(CreateMainWindow(GetModuleHandleA(nullptr), SW_SHOWNORMAL));
            EXPECT_EQ(closer.Closed(), 1);
        }
        app = g_currentApplication;
        Pump();
    }
    ~RunningViewer()
    {
        if (g_currentApplication)
            Close();
        delete g_frameRegistry;
        g_frameRegistry = nullptr;
    }
    RunningViewer(const RunningViewer&) = delete;
    RunningViewer& operator=(const RunningViewer&) = delete;

    void Close()
    {
        PostMessageA(g_mainWindow, WM_CLOSE, 0, 0);
        MSG msg;
        while (GetMessageA(&msg, nullptr, 0, 0)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        EXPECT_EQ(g_currentApplication, nullptr);
    }

    void Command(UINT id)
    {
        SendMessageA(g_mainWindow, WM_COMMAND, MAKEWPARAM(id, 0), 0);
        Pump(50);
    }

    int32_t DriveIndex(char letter) const
    {
        for (int32_t i = 0; i < app->driveCount; ++i)
            if ((app->driveRoots[i][0] | 0x20) == (letter | 0x20))
                return i;
        return -1;
    }

    void ChangeDriveTo(char letter)
    {
        int32_t index = DriveIndex(letter);
        ASSERT_GE(index, 0) << letter;
        Command(IDM_DRIVE_FIRST + index);
    }

    Application* app = nullptr;
};

// --- The registry value of the settings ------------------------------------

void DeleteSettingsKey()
{
    RegDeleteKeyA(HKEY_CURRENT_USER, kKeyPath);
}

void WriteSettingsValue(DWORD type, const void* data, DWORD size)
{
    HKEY key;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, kKeyPath, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegSetValueExA(key, "userdata", 0, type, static_cast<const BYTE*>(data), size);
    RegCloseKey(key);
}

void WriteSettings(const Settings& settings)
{
    uint8_t block[kSettingsBlockSize];
    EncodeSettings(settings, block);
    WriteSettingsValue(REG_BINARY, block, sizeof block);
}

// The stored value: its type and bytes, or type REG_NONE when missing.
std::vector<uint8_t> ReadSettingsValue(DWORD* type)
{
    std::vector<uint8_t> bytes(512);
    DWORD size = static_cast<DWORD>(bytes.size());
    *type = REG_NONE;
    HKEY key;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, kKeyPath, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return {};
    if (RegQueryValueExA(key, "userdata", nullptr, type, bytes.data(), &size) != ERROR_SUCCESS)
        size = 0;
    RegCloseKey(key);
    bytes.resize(size);
    return bytes;
}

std::vector<uint8_t> Encoded(const Settings& settings)
{
    std::vector<uint8_t> bytes(kSettingsBlockSize);
    EncodeSettings(settings, bytes.data());
    return bytes;
}

// Settings whose window rectangle places the main window large enough for
// the fixture trees.
Settings LargeWindowSettings()
{
    Settings settings = DefaultSettings();
    settings.windowRect = {0, 0, 1000, 740};
    return settings;
}

// --- Fixture folders on the mapped drives ----------------------------------

void MakeFolders(const std::vector<std::string>& paths)
{
    for (const std::string& path : paths)
        ASSERT_TRUE(CreateDirectoryA(path.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS) << path;
}

// M: holds a small tree: alpha with two subfolders, beta, an empty gamma and
// a chain ten levels deep, so depth 10 exists.
void BuildDriveM()
{
    std::vector<std::string> folders = {"M:\\alpha", "M:\\alpha\\one", "M:\\alpha\\two", "M:\\alpha\\one\\deep",
                                        "M:\\beta", "M:\\gamma", "M:\\chain"};
    std::string path = "M:\\chain";
    for (int i = 2; i <= 10; ++i) {
        path += "\\c" + std::to_string(i);
        folders.push_back(path);
    }
    MakeFolders(folders);
}

DirectoryNode* Child(DirectoryNode* node, const char* name)
{
    for (int32_t i = 0; i < node->childCount; ++i)
        if (!std::strcmp(node->children[i]->name, name))
            return node->children[i];
    return nullptr;
}

DirectoryNode* DeepestOfChain(DirectoryNode* node)
{
    while (node->childCount == 1)
        node = node->children[0];
    return node;
}

// --- Reading the canvas ----------------------------------------------------

COLORREF CanvasPixel(const Application& app, int32_t x, int32_t layoutY)
{
    return GetPixel(app.view.memoryDC, x, CanvasY(layoutY, app.view.canvasHeight));
}

COLORREF Fill(const Application& app, int32_t depth)
{
    return FillColour(app.settings, depth);
}

BoxShape ShapeAt(const Application& app, const DirectoryNode* node)
{
    LayoutPoint at = NodeOrigin(*node, app.metrics);
    return {at.x, at.y, node->boxWidth, BoxDepth(node->depthExtent), app.metrics.textHeight};
}

// A front-face pixel below the name: rows just above the bottom edge.
COLORREF FrontFacePixel(const Application& app, const DirectoryNode* node)
{
    BoxShape box = ShapeAt(app, node);
    return CanvasPixel(app, box.x + 3, box.y + 1);
}

// A pixel in the middle of the right side face.
COLORREF SideFacePixel(const Application& app, const DirectoryNode* node)
{
    BoxShape box = ShapeAt(app, node);
    return CanvasPixel(app, box.x + box.width + box.depth / 2, box.y + box.depth / 2 + (box.textHeight + 4) / 2);
}

// The top vertex of the expand mark's diamond.
COLORREF MarkPixel(const Application& app, const DirectoryNode* node)
{
    BoxShape box = ShapeAt(app, node);
    Point32 mark[4];
    ExpandMark(box, mark);
    return CanvasPixel(app, mark[0].x, mark[0].y);
}

bool FrontFaceHasColour(const Application& app, const DirectoryNode* node, COLORREF colour)
{
    BoxShape box = ShapeAt(app, node);
    for (int32_t y = box.y + 1; y < box.y + box.textHeight + 4; ++y)
        for (int32_t x = box.x + 1; x < box.x + box.width; ++x)
            if (CanvasPixel(app, x, y) == colour)
                return true;
    return false;
}

// A click at a layout point, sent as the view window would get it.
void ClickAt(Application& app, int32_t x, int32_t layoutY, UINT message = WM_LBUTTONDOWN)
{
    int32_t clientX = x - app.view.scrollX;
    int32_t clientY = CanvasY(layoutY, app.view.canvasHeight) - app.view.scrollY;
    ASSERT_LT(clientX, app.view.clientWidth);
    ASSERT_LT(clientY, app.view.clientHeight);
    SendMessageA(app.view.window, message, MK_LBUTTON, MAKELPARAM(clientX, clientY));
    SendMessageA(app.view.window, message + 1, 0, MAKELPARAM(clientX, clientY));
    Pump(20);
}

class ViewerTest : public ::testing::Test {
protected:
    void SetUp() override { DeleteSettingsKey(); }
    void TearDown() override { DeleteSettingsKey(); }
};

TEST_F(ViewerTest, StartsOnTheFirstFixedDriveWithBothMarksOnTheRoot)
{
    RunningViewer viewer;
    Application& app = *viewer.app;

    // The drive menu lists every logical drive in the system's order.
    char drives[256] = {};
    GetLogicalDriveStringsA(sizeof drives, drives);
    int32_t listed = 0;
    for (const char* p = drives; *p; p += std::strlen(p) + 1, ++listed) {
        SCOPED_TRACE(p);
        ASSERT_LT(listed, app.driveCount);
        EXPECT_STREQ(app.driveRoots[listed], p);
        EXPECT_EQ(GetMenuItemID(app.driveMenu, listed), UINT(IDM_DRIVE_FIRST + listed));
        char text[16] = {};
        GetMenuStringA(app.driveMenu, listed, text, sizeof text, MF_BYPOSITION);
        EXPECT_STREQ(text, p);
        bool checked = (GetMenuState(app.driveMenu, listed, MF_BYPOSITION) & MF_CHECKED) != 0;
        EXPECT_EQ(checked, listed == app.currentDrive);
    }
    EXPECT_EQ(listed, app.driveCount);
    EXPECT_STREQ(app.driveRoots[app.currentDrive], "C:\\");
    EXPECT_EQ(GetMenuItemCount(app.driveMenu), app.driveCount); // the placeholder is gone

    // The metrics come from the canvas font.
    TEXTMETRICA metric;
    HDC probe = CreateCompatibleDC(nullptr);
    SelectObject(probe, GetStockObject(ANSI_VAR_FONT));
    GetTextMetricsA(probe, &metric);
    DeleteDC(probe);
    EXPECT_EQ(app.metrics.textHeight, metric.tmHeight);
    EXPECT_EQ(app.metrics.sideMargin, metric.tmHeight + 7);

    EXPECT_EQ(app.selectedNode, app.rootNode);
    EXPECT_EQ(app.currentNode, app.rootNode);
    EXPECT_EQ(app.selectedX, 6);
    EXPECT_EQ(app.selectedY, 0);
    EXPECT_EQ(app.rootNode->offsetX, 0);
    EXPECT_EQ(app.rootNode->offsetZ, 0);

    // Toolbar, menu and their checks follow the default settings.
    EXPECT_EQ(GetMenu(g_mainWindow), app.mainMenu);
    EXPECT_TRUE(app.toolbar.IsShown());
    EXPECT_TRUE(app.toolbar.IsButtonChecked(IDM_VIEW_MENU));
    EXPECT_TRUE(app.toolbar.IsButtonChecked(IDM_VIEW_TOOLBAR));
    EXPECT_TRUE(GetMenuState(app.mainMenu, IDM_VIEW_MENU, MF_BYCOMMAND) & MF_CHECKED);

    // The view sits right below the toolbar and fills the rest.
    RECT bar, view, client;
    GetWindowRect(app.toolbar.window, &bar);
    GetWindowRect(app.view.window, &view);
    GetClientRect(g_mainWindow, &client);
    EXPECT_EQ(view.top, bar.bottom);
    EXPECT_EQ(view.right - view.left, client.right);
}

TEST_F(ViewerTest, CanvasShowsBoxesColouredByDepthAndTheTwoMarks)
{
    BuildDriveM();
    WriteSettings(LargeWindowSettings());
    RunningViewer viewer;
    Application& app = *viewer.app;
    viewer.Command(IDM_BLEND_ALL);
    viewer.ChangeDriveTo('M');
    ASSERT_STREQ(app.rootNode->name, "M:\\");
    DirectoryNode* root = app.rootNode;
    DirectoryNode* deepest = DeepestOfChain(Child(root, "chain"));
    ASSERT_EQ(deepest->depth, 10);

    // The canvas is sized by the laid-out root.
    CanvasSize size = CanvasSizeFor(root->boxWidth, root->depthExtent, app.metrics.boxRise);
    EXPECT_EQ(app.view.canvasWidth, size.width);
    EXPECT_EQ(app.view.canvasHeight, size.height);

    // The root's lower-left front corner is canvas (6, canvasHeight - 1).
    EXPECT_EQ(GetPixel(app.view.memoryDC, 6, app.view.canvasHeight - 1), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(app.view.memoryDC, 5, app.view.canvasHeight - 1), GetSysColor(COLOR_INACTIVEBORDER));

    // Selected: front and side faces in the selected colour; current: the
    // band on the top face; the rest of the top face keeps its fill.
    EXPECT_EQ(FrontFacePixel(app, root), app.settings.selectedFolderFill);
    EXPECT_EQ(SideFacePixel(app, root), app.settings.selectedFolderFill);
    BoxShape rootBox = ShapeAt(app, root);
    int32_t t = app.metrics.textHeight;
    EXPECT_EQ(CanvasPixel(app, rootBox.x + rootBox.width / 2, rootBox.y + t + 6), app.settings.currentFolderFill);
    EXPECT_EQ(CanvasPixel(app, rootBox.x + 14, rootBox.y + t + 12), Fill(app, 0));

    // Every other box in its depth's fill, depth 10 in depth 0's.
    for (DirectoryNode* node = Child(root, "chain"); node; node = node->childCount ? node->children[0] : nullptr) {
        SCOPED_TRACE(node->name);
        EXPECT_EQ(FrontFacePixel(app, node), Fill(app, node->depth % 10));
        EXPECT_EQ(SideFacePixel(app, node), Fill(app, node->depth % 10));
    }
    EXPECT_EQ(FrontFacePixel(app, deepest), Fill(app, 0));

    // Names in their depth's text colour: give every depth its own first.
    for (int i = 0; i < kDepthColourCount; ++i)
        app.settings.depthText[i] = {static_cast<uint8_t>(20 * i), 0, static_cast<uint8_t>(250 - 20 * i)};
    app.Recolour();
    for (DirectoryNode* node : {Child(root, "alpha"), Child(Child(root, "chain"), "c2"), deepest}) {
        SCOPED_TRACE(node->name);
        EXPECT_TRUE(FrontFaceHasColour(app, node, TextColour(app.settings, node->depth)));
        EXPECT_FALSE(FrontFaceHasColour(app, node, TextColour(app.settings, node->depth + 1)));
    }
    EXPECT_TRUE(FrontFaceHasColour(app, deepest, ColourOf(app.settings.depthText[0])));
}

TEST_F(ViewerTest, ExpandMarksOnCollapsedAndUnreadFoldersOnly)
{
    BuildDriveM();
    WriteSettings(LargeWindowSettings());
    RunningViewer viewer;
    Application& app = *viewer.app;
    viewer.Command(IDM_BLEND_0 + 1);
    viewer.ChangeDriveTo('M');
    DirectoryNode* root = app.rootNode;
    DirectoryNode* alpha = Child(root, "alpha");
    DirectoryNode* beta = Child(root, "beta");
    DirectoryNode* gamma = Child(root, "gamma");
    ASSERT_TRUE(alpha && beta && gamma);
    ASSERT_TRUE(alpha->hasUnscanned);

    // Read chain's levels, then close it again: children kept, collapsed.
    DirectoryNode* chain = Child(root, "chain");
    chain->Expand(2, false);
    chain->Collapse();
    ASSERT_GT(chain->childCount, 0);
    ASSERT_TRUE(chain->collapsed);

    struct Case {
        const char* name;
        DirectoryNode* node;
        bool marked;
    };
    const Case cases[] = {
        {"unread subfolders", alpha, true},
        {"collapsed with children", chain, true},
        {"no subfolders", gamma, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MarkPixel(app, c.node), c.marked ? RGB(0, 0, 0) : Fill(app, c.node->depth));
    }
    // The open root shows none (its top face carries the band there).
    EXPECT_NE(MarkPixel(app, root), RGB(0, 0, 0));
}

TEST_F(ViewerTest, ClicksSelectTheDeepestBoxUnderThePointer)
{
    BuildDriveM();
    WriteSettings(LargeWindowSettings());
    RunningViewer viewer;
    Application& app = *viewer.app;
    viewer.Command(IDM_BLEND_ALL);
    viewer.ChangeDriveTo('M');
    DirectoryNode* root = app.rootNode;
    DirectoryNode* alpha = Child(root, "alpha");
    DirectoryNode* one = Child(alpha, "one");

    BoxShape oneBox = ShapeAt(app, one);
    ClickAt(app, oneBox.x + 3, oneBox.y + 2);
    EXPECT_EQ(app.selectedNode, one);
    EXPECT_EQ(app.currentNode, root);
    // The selection moved: one's faces are marked, the root's are not, and
    // one's top face and the current band stay as they were.
    EXPECT_EQ(FrontFacePixel(app, one), app.settings.selectedFolderFill);
    EXPECT_EQ(FrontFacePixel(app, root), Fill(app, 0));
    BoxShape rootBox = ShapeAt(app, root);
    EXPECT_EQ(CanvasPixel(app, rootBox.x + rootBox.width / 2, rootBox.y + app.metrics.textHeight + 6),
              app.settings.currentFolderFill);

    // On alpha's own box, outside its children's boxes: alpha.
    BoxShape alphaBox = ShapeAt(app, alpha);
    ClickAt(app, alphaBox.x + 3, alphaBox.y + 2, WM_RBUTTONDOWN);
    EXPECT_EQ(app.selectedNode, alpha);

    // Outside the root's outline: nothing changes.
    ClickAt(app, rootBox.x - 3, rootBox.y + 1);
    EXPECT_EQ(app.selectedNode, alpha);

    // The root's front face: the root.
    ClickAt(app, rootBox.x + 3, rootBox.y + 2);
    EXPECT_EQ(app.selectedNode, root);
}

TEST_F(ViewerTest, DriveChangesReplaceTheTreeOrReportAnUnreadableDrive)
{
    BuildDriveM();
    RunningViewer viewer;
    Application& app = *viewer.app;

    // blendDepth 0: the new root is only probed and shows collapsed.
    viewer.Command(IDM_BLEND_0);
    viewer.ChangeDriveTo('M');
    EXPECT_STREQ(app.rootNode->name, "M:\\");
    EXPECT_TRUE(app.rootNode->collapsed);
    EXPECT_TRUE(app.rootNode->hasUnscanned);
    EXPECT_EQ(app.selectedNode, app.rootNode);
    EXPECT_EQ(app.currentNode, app.rootNode);
    EXPECT_EQ(app.selectedX, 6);
    EXPECT_TRUE(GetMenuState(app.driveMenu, viewer.DriveIndex('M'), MF_BYPOSITION) & MF_CHECKED);

    // N: points at a folder that is gone.
    const char* state = std::getenv("ORVELA_WINE_STATE");
    ASSERT_NE(state, nullptr);
    std::string record = std::string("Z:") + state + "/drive-n.folder";
    for (char& c : record)
        if (c == '/')
            c = '\\';
    char target[MAX_PATH] = {};
    HANDLE file = CreateFileA(record.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD read = 0;
    ReadFile(file, target, sizeof target - 1, &read, nullptr);
    CloseHandle(file);
    std::string folder = std::string("Z:") + std::string(target, read);
    while (!folder.empty() && (folder.back() == '\n' || folder.back() == '\r'))
        folder.pop_back();
    for (char& c : folder)
        if (c == '/')
            c = '\\';
    ASSERT_TRUE(RemoveDirectoryA(folder.c_str())) << folder;

    DirectoryNode* before = app.rootNode;
    int32_t driveBefore = app.currentDrive;
    {
        BoxAnswerer answers;
        viewer.ChangeDriveTo('N');
        Pump(300);
        std::vector<MessageBoxInfo> boxes = answers.Boxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, "Error: Please Check Your Drive!");
        EXPECT_EQ(boxes[0].caption, "Orvela - Evalution Version");
        EXPECT_EQ(boxes[0].owner, g_mainWindow);
    }
    EXPECT_EQ(app.rootNode, before);
    EXPECT_EQ(app.currentDrive, driveBefore);
    EXPECT_TRUE(GetMenuState(app.driveMenu, viewer.DriveIndex('M'), MF_BYPOSITION) & MF_CHECKED);
}

// R: holds links back to their own folders, a parent and the drive root
// (tests/win32/reading_fixture.sh): "&All" on it ends, with the loops as
// leaves, and the viewer goes on working.
TEST_F(ViewerTest, AllOnADriveWithLinkLoopsEnds)
{
    RunningViewer viewer;
    Application& app = *viewer.app;
    viewer.Command(IDM_BLEND_ALL);
    {
        BoxAnswerer answers;
        viewer.ChangeDriveTo('R');
        EXPECT_TRUE(answers.Boxes().empty());
    }
    ASSERT_STREQ(app.rootNode->name, "R:\\");
    DirectoryNode* loops = Child(app.rootNode, "loops");
    ASSERT_NE(loops, nullptr);
    for (const char* name : {"self", "drive"}) {
        SCOPED_TRACE(name);
        DirectoryNode* loop = Child(loops, name);
        ASSERT_NE(loop, nullptr);
        EXPECT_EQ(loop->childCount, 0);
        EXPECT_FALSE(loop->hasUnscanned);
    }
    EXPECT_NE(Child(Child(loops, "sibling"), "sub"), nullptr);
    // All of it on the canvas: nothing was collapsed for want of memory.
    EXPECT_FALSE(app.rootNode->collapsed);
    CanvasSize size = CanvasSizeFor(app.rootNode->boxWidth, app.rootNode->depthExtent, app.metrics.boxRise);
    EXPECT_EQ(app.view.canvasWidth, size.width);

    DirectoryNode* self = Child(loops, "self");
    app.selectedNode = self;
    viewer.Command(IDM_REFRESH);
    EXPECT_EQ(self->childCount, 0);
    viewer.Close();
}

SCROLLINFO ScrollBar(HWND window, int bar)
{
    SCROLLINFO info = {};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    GetScrollInfo(window, bar, &info);
    return info;
}

TEST_F(ViewerTest, ScrollBarsFollowTheCanvasAndTheSelectedNameIsBroughtIntoView)
{
    BuildDriveM();
    Settings settings = DefaultSettings();
    settings.windowRect = {0, 0, 180, 170}; // smaller than the expanded tree
    WriteSettings(settings);
    RunningViewer viewer;
    Application& app = *viewer.app;
    DepthView& view = app.view;
    viewer.Command(IDM_BLEND_ALL);
    viewer.ChangeDriveTo('M');
    ASSERT_GT(view.canvasHeight, view.clientHeight);
    ASSERT_GT(view.canvasWidth, view.clientWidth);

    // The root's name lies at the canvas's bottom left: the view scrolled
    // down to it and stayed at the left.
    EXPECT_EQ(view.scrollX, 0);
    EXPECT_EQ(view.scrollY, view.canvasHeight - view.clientHeight);
    for (int bar : {SB_HORZ, SB_VERT}) {
        SCOPED_TRACE(bar == SB_HORZ ? "horizontal" : "vertical");
        SCROLLINFO info = ScrollBar(view.window, bar);
        EXPECT_EQ(info.nMin, 0);
        EXPECT_EQ(info.nMax, bar == SB_HORZ ? view.canvasWidth - 1 : view.canvasHeight - 1);
        EXPECT_EQ(int(info.nPage), bar == SB_HORZ ? view.clientWidth : view.clientHeight);
        EXPECT_EQ(info.nPos, bar == SB_HORZ ? view.scrollX : view.scrollY);
    }

    struct Step {
        const char* name;
        UINT message;
        WPARAM code;
        int32_t dx, dy;
    };
    const int32_t halfWidth = view.clientWidth / 2;
    const int32_t halfHeight = view.clientHeight / 2;
    const Step steps[] = {
        {"line up", WM_VSCROLL, SB_LINEUP, 0, -30},
        {"page up", WM_VSCROLL, SB_PAGEUP, 0, -halfHeight},
        {"line down", WM_VSCROLL, SB_LINEDOWN, 0, 30},
        {"line right", WM_HSCROLL, SB_LINERIGHT, 20, 0},
        {"page right", WM_HSCROLL, SB_PAGERIGHT, halfWidth, 0},
        {"line left", WM_HSCROLL, SB_LINELEFT, -20, 0},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        Point32 expected = ClampScroll({view.canvasWidth, view.canvasHeight, view.clientWidth, view.clientHeight},
                                       view.scrollX, view.scrollY, step.dx, step.dy);
        SendMessageA(view.window, step.message, step.code, 0);
        Pump(20);
        EXPECT_EQ(view.scrollX, expected.x);
        EXPECT_EQ(view.scrollY, expected.y);
        EXPECT_EQ(ScrollBar(view.window, SB_HORZ).nPos, view.scrollX);
        EXPECT_EQ(ScrollBar(view.window, SB_VERT).nPos, view.scrollY);
    }
    // Far past the top: kept inside the canvas.
    for (int i = 0; i < 40; ++i)
        SendMessageA(view.window, WM_VSCROLL, SB_PAGEUP, 0);
    EXPECT_EQ(view.scrollY, 0);

    // A view larger than the canvas shows it whole, from the corner.
    MoveWindow(g_mainWindow, 0, 0, 1000, 740, TRUE);
    Pump();
    EXPECT_EQ(view.scrollX, 0);
    EXPECT_EQ(view.scrollY, 0);
}

TEST_F(ViewerTest, BlendDepthCommandsMoveTheRadioMark)
{
    RunningViewer viewer;
    Application& app = *viewer.app;
    HMENU blend = app.blendSetting.blendMenu;
    EXPECT_EQ(app.blendDepth, 1);
    EXPECT_TRUE(GetMenuState(blend, IDM_BLEND_0 + 1, MF_BYCOMMAND) & MF_CHECKED);

    struct Case {
        UINT id;
        int32_t depth;
    };
    const Case cases[] = {{IDM_BLEND_ALL, 1073741823}, {IDM_BLEND_0 + 3, 3}, {IDM_BLEND_0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        viewer.Command(c.id);
        EXPECT_EQ(app.blendDepth, c.depth);
        for (UINT id = IDM_BLEND_0; id <= IDM_BLEND_ALL; ++id)
            EXPECT_EQ((GetMenuState(blend, id, MF_BYCOMMAND) & MF_CHECKED) != 0, id == c.id) << id;
    }
    // The popup menu shares the submenus, so it shows the same mark.
    MENUITEMINFOA item = {};
    item.cbSize = sizeof item;
    item.fMask = MIIM_SUBMENU;
    GetMenuItemInfoA(app.mainPopupMenu, 3, TRUE, &item);
    EXPECT_EQ(GetSubMenu(item.hSubMenu, 0), blend);
}

// Waits for this process's popup menu, notes which menu it shows and
// dismisses it with Escape.
struct PopupWatcher {
    HMENU shown = nullptr;
    HANDLE thread;

    PopupWatcher() { thread = CreateThread(nullptr, 0, Watch, this, 0, nullptr); }
    ~PopupWatcher()
    {
        WaitForSingleObject(thread, 10000);
        CloseHandle(thread);
    }
    static DWORD WINAPI Watch(void* parameter)
    {
        auto* self = static_cast<PopupWatcher*>(parameter);
        HWND popup = WaitForWindow(GetCurrentProcessId(), "#32768", nullptr, 8000);
        if (popup) {
            self->shown = reinterpret_cast<HMENU>(SendMessageA(popup, MN_GETHMENU, 0, 0));
            PostMessageA(popup, WM_KEYDOWN, VK_ESCAPE, 0);
        }
        return 0;
    }
};

TEST_F(ViewerTest, PopupCommandsOpenTheirMenusAtTheCursor)
{
    RunningViewer viewer;
    Application& app = *viewer.app;
    struct Case {
        const char* name;
        UINT command;
        HMENU menu;
    };
    const Case cases[] = {
        {"Mainmenu", IDM_MAIN_POPUP, app.mainPopupMenu},
        {"Drivelist", IDM_DRIVE_POPUP, app.driveMenu},
        {"Blend in Deep", IDM_BLEND_POPUP, app.blendSetting.blendMenu},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HMENU shown;
        {
            PopupWatcher watcher;
            viewer.Command(c.command); // returns once the popup is dismissed
            WaitForSingleObject(watcher.thread, 10000);
            shown = watcher.shown;
        }
        EXPECT_EQ(shown, c.menu);
        EXPECT_EQ(g_currentApplication, &app); // a dismissed popup is no failure
    }
    // The main popup holds the menu bar's five menus.
    EXPECT_EQ(GetMenuItemCount(app.mainPopupMenu), 5);
    EXPECT_EQ(GetSubMenu(app.mainPopupMenu, 0), GetSubMenu(app.mainMenu, 0));
}

// What a side thread saw of this process's about box: it waits for the
// box, lets it type a few letters of the author's name and closes it with
// "OK".
struct AboutSighting {
    HWND box = nullptr;
    HWND owner = nullptr;
    bool ownerEnabled = true;
    std::string typed;
};

AboutSighting CloseAboutBoxWhileTyping()
{
    AboutSighting seen;
    for (int i = 0; i < 400 && !(seen.box = FindAboutBox(GetCurrentProcessId())); ++i)
        Sleep(20);
    if (!seen.box)
        return seen;
    char text[64] = {};
    for (int i = 0; i < 400 && GetDlgItemTextA(seen.box, IDC_ABOUT_AUTHOR, text, sizeof text) < 3; ++i)
        Sleep(20);
    seen.owner = GetWindow(seen.box, GW_OWNER);
    seen.ownerEnabled = IsWindowEnabled(seen.owner) != FALSE;
    seen.typed = text;
    CloseAboutBox(seen.box);
    return seen;
}

TEST_F(ViewerTest, AboutCommandShowsTheBoxAndTheWindowWorksOnAfterAnEarlyClose)
{
    RunningViewer viewer;
    Application& app = *viewer.app;
    AboutSighting seen;
    std::thread watcher([&seen] { seen = CloseAboutBoxWhileTyping(); });
    viewer.Command(IDM_ABOUT); // returns once the box is closed
    watcher.join();
    ASSERT_NE(seen.box, nullptr);
    EXPECT_EQ(seen.owner, g_mainWindow);
    EXPECT_FALSE(seen.ownerEnabled) << "modal over the main window";
    EXPECT_GE(seen.typed.size(), 3u);
    EXPECT_LT(seen.typed.size(), 8u) << "closed in the middle of the name";
    EXPECT_FALSE(IsWindow(seen.box));

    // The window is usable again and nothing of the box comes back.
    EXPECT_TRUE(IsWindowEnabled(g_mainWindow));
    viewer.Command(IDM_BLEND_0 + 3);
    EXPECT_EQ(app.blendDepth, 3);
    Pump(600);
    EXPECT_EQ(FindAboutBox(GetCurrentProcessId()), nullptr);
    EXPECT_EQ(g_currentApplication, &app);
}

TEST_F(ViewerTest, MenuAndToolbarAreNeverBothHidden)
{
    struct Step {
        UINT command;
        bool menu;
        bool toolbar;
    };
    struct Case {
        const char* name;
        bool menuShown;
        bool toolbarShown;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"toolbar only: its button cannot hide it", false, true, {{IDM_VIEW_TOOLBAR, false, true}}},
        {"both: menu hides, then the toolbar cannot, then menu shows",
         true,
         true,
         {{IDM_VIEW_MENU, false, true}, {IDM_VIEW_TOOLBAR, false, true}, {IDM_VIEW_MENU, true, true}}},
        {"both: toolbar hides and shows again",
         true,
         true,
         {{IDM_VIEW_TOOLBAR, true, false}, {IDM_VIEW_MENU, true, false}, {IDM_VIEW_TOOLBAR, true, true}}},
        {"neither stored: the menu bar shows", false, false, {{IDM_VIEW_MENU, true, false}, {IDM_VIEW_TOOLBAR, true, true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Settings settings = DefaultSettings();
        settings.menuShown = c.menuShown;
        settings.toolbarShown = c.toolbarShown;
        WriteSettings(settings);
        RunningViewer viewer;
        Application& app = *viewer.app;
        EXPECT_EQ(GetMenu(g_mainWindow) != nullptr, c.menuShown || !c.toolbarShown);
        EXPECT_EQ(app.toolbar.IsShown(), c.toolbarShown);
        EXPECT_EQ(app.toolbar.IsButtonChecked(IDM_VIEW_TOOLBAR), c.toolbarShown);
        for (const Step& step : c.steps) {
            SCOPED_TRACE(step.command);
            if (step.command == IDM_VIEW_TOOLBAR && app.toolbar.IsShown())
                app.toolbar.CheckButton(IDM_VIEW_TOOLBAR, false); // as the click leaves it
            viewer.Command(step.command);
            EXPECT_EQ(GetMenu(g_mainWindow) != nullptr, step.menu);
            EXPECT_EQ(app.toolbar.IsShown(), step.toolbar);
            EXPECT_EQ(app.toolbar.IsButtonChecked(IDM_VIEW_TOOLBAR), step.toolbar);
            EXPECT_EQ((GetMenuState(app.mainMenu, IDM_VIEW_MENU, MF_BYCOMMAND) & MF_CHECKED) != 0, step.menu);
            // The view starts below the toolbar, or at the top without it.
            RECT view;
            GetWindowRect(app.view.window, &view);
            POINT corner = {view.left, view.top};
            ScreenToClient(g_mainWindow, &corner);
            if (!step.toolbar)
                EXPECT_EQ(corner.y, 0);
            else
                EXPECT_GT(corner.y, 0);
        }
        viewer.Close();
        DWORD type;
        std::vector<uint8_t> stored = ReadSettingsValue(&type);
        ASSERT_EQ(stored.size(), kSettingsBlockSize);
        EXPECT_EQ(stored[0], c.steps.back().menu ? 1 : 0);
        EXPECT_EQ(stored[1], c.steps.back().toolbar ? 1 : 0);
    }
}

TEST_F(ViewerTest, DamagedOrMissingSettingsGiveTheDefaultsAndAreRewritten)
{
    const std::vector<uint8_t> defaults = Encoded(DefaultSettings());
    struct Case {
        const char* name;
        DWORD type;
        std::vector<uint8_t> value; // empty with REG_NONE: no value at all
    };
    std::vector<uint8_t> shortValue(defaults.begin(), defaults.end() - 1);
    std::vector<uint8_t> longValue = defaults;
    longValue.push_back(0);
    shortValue[0] = longValue[0] = 0; // would hide the menu if it were used
    const Case cases[] = {
        {"first run", REG_NONE, {}},
        {"95 bytes", REG_BINARY, shortValue},
        {"97 bytes", REG_BINARY, longValue},
        {"a string", REG_SZ, {'x', 'y', 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DeleteSettingsKey();
        if (c.type != REG_NONE)
            WriteSettingsValue(c.type, c.value.data(), static_cast<DWORD>(c.value.size()));
        RunningViewer viewer;
        EXPECT_EQ(Encoded(viewer.app->settings), defaults);
        EXPECT_EQ(GetMenu(g_mainWindow), viewer.app->mainMenu);
        viewer.Close();

        DWORD type;
        std::vector<uint8_t> stored = ReadSettingsValue(&type);
        EXPECT_EQ(type, DWORD(REG_BINARY));
        ASSERT_EQ(stored.size(), kSettingsBlockSize);
        // Everything but the window rectangle (bytes 8 to 23) is the default.
        for (size_t i = 0; i < kSettingsBlockSize; ++i) {
            if (i < 8 || i >= 24) {
                EXPECT_EQ(stored[i], defaults[i]) << "byte " << i;
            }
        }
    }
}

TEST_F(ViewerTest, WindowRectangleIsRestoredAndKeptWhenClosedMaximised)
{
    Settings settings = DefaultSettings();
    settings.windowRect = {40, 30, 640, 470};
    WriteSettings(settings);
    {
        RunningViewer viewer;
        RECT placed;
        GetWindowRect(g_mainWindow, &placed);
        EXPECT_EQ(placed.left, 40);
        EXPECT_EQ(placed.top, 30);
        EXPECT_EQ(placed.right, 640);
        EXPECT_EQ(placed.bottom, 470);
        ShowWindow(g_mainWindow, SW_MAXIMIZE);
        Pump();
        ASSERT_TRUE(IsZoomed(g_mainWindow));
    }
    DWORD type;
    Settings stored = DefaultSettings();
    std::vector<uint8_t> bytes = ReadSettingsValue(&type);
    ASSERT_TRUE(DecodeSettings(bytes.data(), bytes.size(), &stored));
    EXPECT_EQ(stored.windowRect.left, 40);
    EXPECT_EQ(stored.windowRect.right, 640);

    // A normal close keeps where the window is now.
    {
        RunningViewer viewer;
        MoveWindow(g_mainWindow, 100, 90, 500, 400, TRUE);
        Pump();
    }
    bytes = ReadSettingsValue(&type);
    ASSERT_TRUE(DecodeSettings(bytes.data(), bytes.size(), &stored));
    EXPECT_EQ(stored.windowRect.left, 100);
    EXPECT_EQ(stored.windowRect.top, 90);
    EXPECT_EQ(stored.windowRect.right, 600);
    EXPECT_EQ(stored.windowRect.bottom, 490);
}

TEST_F(ViewerTest, NoCanvasForTheExpandedTreeCollapsesItToTheRoot)
{
    BuildDriveM();
    WriteSettings(LargeWindowSettings());
    RunningViewer viewer;
    Application& app = *viewer.app;
    viewer.Command(IDM_BLEND_ALL);
    viewer.ChangeDriveTo('M');
    // Room for the collapsed root's canvas only.
    CanvasSize collapsed = CanvasSizeFor(app.NameWidth("M:\\") + 4 > 32 ? app.NameWidth("M:\\") + 4 : 32, 17,
                                         app.metrics.boxRise);
    app.view.canvasPixelLimit = static_cast<int64_t>(collapsed.width) * collapsed.height;
    {
        BoxAnswerer answers;
        viewer.Command(IDM_REFRESH); // re-reads the root and redraws it expanded
        Pump(300);
        std::vector<MessageBoxInfo> boxes = answers.Boxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, "Error: Not enough menory for full expanded display");
        EXPECT_EQ(boxes[0].caption, "Orvela - Evalution Version");
    }
    EXPECT_TRUE(app.rootNode->collapsed);
    EXPECT_EQ(app.selectedNode, app.rootNode);
    EXPECT_EQ(app.currentNode, app.rootNode);
    EXPECT_EQ(app.view.canvasWidth, collapsed.width);
    EXPECT_EQ(app.view.canvasHeight, collapsed.height);
    EXPECT_EQ(GetPixel(app.view.memoryDC, 6, app.view.canvasHeight - 1), RGB(0, 0, 0));
    EXPECT_EQ(FrontFacePixel(app, app.rootNode), app.settings.selectedFolderFill);
}

} // namespace
