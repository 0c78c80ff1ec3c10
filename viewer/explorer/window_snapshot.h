// The Explorer windows that exist before a launch, so that the launch's
// own window can be told apart from them afterwards.
#pragma once

#include <windows.h>

#include "common/list.h"

class WindowEntry : public ListNode {
public:
    explicit WindowEntry(HWND handle) : window(handle) {}

    HWND window;
};

class WindowSnapshot {
public:
    // Lists every top-level Explorer window, hidden or visible.
    WindowSnapshot();
    WindowSnapshot(const WindowSnapshot&) = delete;
    WindowSnapshot& operator=(const WindowSnapshot&) = delete;

    // The first hidden top-level Explorer window that is not in the list,
    // or null; also kept in found.
    HWND FindNewWindow();
    bool Contains(HWND window) const;

    LinkedList windows;
    HWND found = nullptr;

private:
    static BOOL CALLBACK AddWindow(HWND window, LPARAM self);
    static BOOL CALLBACK CheckWindow(HWND window, LPARAM self);
};

// A top-level window (no parent) of Explorer's window class.
bool IsTopLevelExplorerWindow(HWND window);
// Whether the process shows a top-level window of its own.
bool ShowsTopLevelWindow(DWORD processId);
