// The object that owns everything the viewer shows while it runs. It exists
// from WM_CREATE to WM_DESTROY of the main window.
#pragma once

#include <windows.h>

#include <cstdint>

class MessageRegistry;

class Application {
public:
    Application(HWND mainWindow, int32_t depthLimit, int32_t searchSteps);
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    HWND MainWindow() const { return mainWindow_; }
    HMENU MainMenu() const { return mainMenu_; }
    // The view window's registry, or null while there is no view window.
    MessageRegistry* ViewRegistry() const { return nullptr; }

    int32_t depthLimit;
    int32_t searchSteps;

private:
    ~Application();

    void OnCommand(uint32_t wParam, int32_t lParam);
    void OnClose(uint32_t wParam, int32_t lParam);
    void OnDestroy(uint32_t wParam, int32_t lParam);

    HWND mainWindow_;
    HMENU mainMenu_;
};
