// The window of the system's file browser that stands beside the viewer:
// started hidden for the current folder, found by a timer, shown in place
// of the previous one, glued to the main window's right edge and closed
// with the viewer. The menu's "&Explorer" items and the toolbar's two
// check buttons switch it and its placement.
#pragma once

#include <windows.h>

#include <cstdint>

#include "viewer/base/settings.h"
#include "viewer/explorer/companion_host.h"
#include "viewer/explorer/launched_process.h"
#include "viewer/explorer/window_snapshot.h"

class MessageRegistry;

extern const char kExplorerStartFailedMessage[];

class ExplorerCompanion {
public:
    // Takes its options from the settings, checks the menu items and toolbar
    // buttons that show them and subscribes to the main window's messages.
    // It starts nothing: the first launch comes once the first tree is
    // built.
    ExplorerCompanion(HWND mainWindow, MessageRegistry* frameRegistry, HMENU mainMenu, Settings* settings,
                      CompanionHost* host);
    // Writes the options and, when it is known, the companion's width back
    // into the settings and closes the companion window.
    ~ExplorerCompanion();
    ExplorerCompanion(const ExplorerCompanion&) = delete;
    ExplorerCompanion& operator=(const ExplorerCompanion&) = delete;

    // Called whenever the current folder changes: starts a new companion
    // window for it, unless the companion is switched off or a launch is
    // still looking for its window.
    void LaunchIfEnabled();

    char* commandPrefix;
    int32_t prefixLength;
    bool viewExplorer;
    bool synchronize;
    // May be a window the user has closed meanwhile: every use checks it.
    HWND companionWindow = nullptr;
    // Taken right before a launch; null when no launch is pending.
    WindowSnapshot* snapshot = nullptr;
    bool polling = false;
    int32_t triesLeft = 0;
    // The browser of the pending launch. A launch that finds no window, or
    // whose browser shows a window of its own, ends it, and so does the end
    // of the viewer: a file browser that keeps its window out of reach
    // (Wine's opens a window of another class and shows it itself) would
    // otherwise leave one more process and window behind on every folder
    // change.
    LaunchedProcess* launch = nullptr;
    int32_t viewMode;

private:
    void OnCommand(uint32_t wParam, int32_t lParam);
    void FollowMainWindow(uint32_t wParam, int32_t lParam);
    void OnActivate(uint32_t wParam, int32_t lParam);
    void OnEndSession(uint32_t wParam, int32_t lParam);
    void OnTimer(uint32_t wParam, int32_t lParam);

    void ToggleViewExplorer();
    void ToggleSynchronize();
    void SetViewMode(int32_t mode);
    // The menu item's check mark and the toolbar button of an option.
    void ShowOption(UINT id, bool checked);
    void SubscribeFollowing();
    void UnsubscribeFollowing();
    void StartExplorer();
    void OnPollTimer();
    void ShowInPlaceOf(HWND window, HWND old);
    void ShowAsFirst(HWND window);
    void StopPolling();
    void EndUnansweredLaunch();
    void PlaceToScreenEdge();
    void PlaceWithSavedWidth();

    HWND mainWindow_;
    MessageRegistry* registry_;
    HMENU menu_;
    Settings* settings_;
    CompanionHost* host_;
};
