// The real viewer inside a test process: its start and clean close, the
// settings in the registry, fixture folders on the mapped drives, and
// reading the canvas. Shared by the tests that run the Application in their
// own process, so that one place follows how the viewer starts.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "tests/win32/stored_settings.h"
#include "tests/win32/test_support.h"
#include "viewer/base/fatal.h"
#include "viewer/base/registry.h"
#include "viewer/base/settings.h"
#include "viewer/frame/application.h"
#include "viewer/frame/globals.h"
#include "viewer/frame/startup.h"
#include "viewer/resources/resource.h"
#include "viewer/tree/directory_node.h"
#include "viewer/tree/node_origin.h"
#include "viewer/view/box_geometry.h"

namespace viewertest {


inline void Pump(DWORD milliseconds = 100)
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

// Pumps until the view's glide, if one runs, has taken its last step and
// the step is on screen.
inline void WaitForGlide(const Application& app, DWORD milliseconds = 10000)
{
    DWORD start = GetTickCount();
    while (app.view.LastAnimation().running && GetTickCount() - start < milliseconds)
        Pump(5);
    Pump(20);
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
            testsupport::AboutBoxCloser closer;
            EXPECT_TRUE(CreateMainWindow(GetModuleHandleA(nullptr), SW_SHOWNORMAL));
            EXPECT_EQ(closer.Closed(), 1);
        }
        app = g_currentApplication;
        Pump();
        if (app)
            WaitForGlide(*app);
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

    // Runs a command and waits until the view has settled.
    void Command(UINT id)
    {
        SendMessageA(g_mainWindow, WM_COMMAND, MAKEWPARAM(id, 0), 0);
        Pump(50);
        WaitForGlide(*app);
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

// --- Settings -------------------------------------------------------------

inline std::vector<uint8_t> Encoded(const Settings& settings)
{
    std::vector<uint8_t> bytes(kSettingsBlockSize);
    EncodeSettings(settings, bytes.data());
    return bytes;
}

// Settings whose window rectangle places the main window large enough for
// the fixture trees.
inline Settings LargeWindowSettings()
{
    Settings settings = DefaultSettings();
    settings.windowRect = {0, 0, 1000, 740};
    return settings;
}

// --- Fixture folders on the mapped drives ----------------------------------

inline void MakeFolders(const std::vector<std::string>& paths)
{
    for (const std::string& path : paths)
        ASSERT_TRUE(CreateDirectoryA(path.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS) << path;
}

// M: holds a small tree: alpha with two subfolders, beta, an empty gamma and
// a chain ten levels deep, so depth 10 exists.
inline void BuildDriveM()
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

inline DirectoryNode* Child(DirectoryNode* node, const char* name)
{
    for (int32_t i = 0; i < node->childCount; ++i)
        if (!std::strcmp(node->children[i]->name, name))
            return node->children[i];
    return nullptr;
}

inline DirectoryNode* DeepestOfChain(DirectoryNode* node)
{
    while (node->childCount == 1)
        node = node->children[0];
    return node;
}

// --- Reading the canvas ----------------------------------------------------

inline COLORREF CanvasPixel(const Application& app, int32_t x, int32_t layoutY)
{
    return GetPixel(app.view.memoryDC, x, CanvasY(layoutY, app.view.canvasHeight));
}

inline COLORREF Fill(const Application& app, int32_t depth)
{
    return FillColour(app.settings, depth);
}

inline BoxShape ShapeAt(const Application& app, const DirectoryNode* node)
{
    LayoutPoint at = NodeOrigin(*node, app.metrics);
    return {at.x, at.y, node->boxWidth, BoxDepth(node->depthExtent), app.metrics.textHeight};
}

// A front-face pixel below the name: rows just above the bottom edge.
inline COLORREF FrontFacePixel(const Application& app, const DirectoryNode* node)
{
    BoxShape box = ShapeAt(app, node);
    return CanvasPixel(app, box.x + 3, box.y + 1);
}

// A pixel in the middle of the right side face.
inline COLORREF SideFacePixel(const Application& app, const DirectoryNode* node)
{
    BoxShape box = ShapeAt(app, node);
    return CanvasPixel(app, box.x + box.width + box.depth / 2, box.y + box.depth / 2 + (box.textHeight + 4) / 2);
}

// The top vertex of the expand mark's diamond.
inline COLORREF MarkPixel(const Application& app, const DirectoryNode* node)
{
    BoxShape box = ShapeAt(app, node);
    Point32 mark[4];
    ExpandMark(box, mark);
    return CanvasPixel(app, mark[0].x, mark[0].y);
}

inline bool FrontFaceHasColour(const Application& app, const DirectoryNode* node, COLORREF colour)
{
    BoxShape box = ShapeAt(app, node);
    for (int32_t y = box.y + 1; y < box.y + box.textHeight + 4; ++y)
        for (int32_t x = box.x + 1; x < box.x + box.width; ++x)
            if (CanvasPixel(app, x, y) == colour)
                return true;
    return false;
}

// A click at a layout point, sent as the view window would get it.
inline void ClickAt(Application& app, int32_t x, int32_t layoutY, UINT message = WM_LBUTTONDOWN)
{
    int32_t clientX = x - app.view.scrollX;
    int32_t clientY = CanvasY(layoutY, app.view.canvasHeight) - app.view.scrollY;
    ASSERT_LT(clientX, app.view.clientWidth);
    ASSERT_LT(clientY, app.view.clientHeight);
    SendMessageA(app.view.window, message, MK_LBUTTON, MAKELPARAM(clientX, clientY));
    SendMessageA(app.view.window, message + 1, 0, MAKELPARAM(clientX, clientY));
    Pump(20);
}

inline SCROLLINFO ScrollBar(HWND window, int bar)
{
    SCROLLINFO info = {};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    GetScrollInfo(window, bar, &info);
    return info;
}

} // namespace viewertest
