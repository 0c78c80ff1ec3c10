// The object that owns everything the viewer shows while it runs. It exists
// from WM_CREATE to WM_DESTROY of the main window.
#pragma once

#include <windows.h>

#include <cstdint>

#include "viewer/base/settings.h"
#include "viewer/explorer/explorer_companion.h"
#include "viewer/frame/blend_depth.h"
#include "viewer/frame/colour_command.h"
#include "viewer/frame/help_commands.h"
#include "viewer/frame/toolbar.h"
#include "viewer/frame/tree_walker.h"
#include "viewer/tree/tree_host.h"
#include "viewer/view/depth_view.h"
#include "viewer/view/drag_tracker.h"
#include "viewer/view/shapes.h"

class Application;
class MessageRegistry;

// What is made first and undone last: the program directory, the current
// application and the owner of fatal boxes, the menu and the settings.
class ApplicationBase {
public:
    char* programDirectory;
    HMENU mainMenu;
    Settings settings;

protected:
    ApplicationBase(Application* self, HWND mainWindow);
    ~ApplicationBase();
    ApplicationBase(const ApplicationBase&) = delete;
    ApplicationBase& operator=(const ApplicationBase&) = delete;
};

class Application : public ApplicationBase, public TreeHost, public CompanionHost {
public:
    Application(HWND mainWindow, int32_t depthLimit, int32_t searchSteps);

    HWND MainWindow() const { return mainWindow; }

    // Lays the loaded tree out and puts both marks on the root.
    void ResetTreeView();
    void ChangeDrive(int32_t index);
    void PopupAtCursor(HMENU menu);
    // Redraws into the existing canvas after the colours changed.
    void Recolour();

    int32_t NameWidth(const char* name) override;
    const char* CurrentDriveRoot() const override;
    void ShowExclamation(const char* text) override;
    void RedisplayTree() override;
    void RefreshWindow() override;

    void CheckToolbarButton(int32_t command, bool checked) override;
    std::unique_ptr<char[]> CurrentFolderPath() const override;

    HWND mainWindow;
    // Made before the view, which sits below it, so its WM_SIZE handler runs
    // first; it goes after the view has closed.
    Toolbar toolbar;
    DepthView view;
    BoxDrawing drawing;
    ExplorerCompanion explorer;
    HelpCommands help;
    BlendDepthSetting blendSetting;
    ColourCommand colourCommand;
    // The drag tracker sees every press of the view before the click
    // handlers: before the walker's double-clicks and this object's clicks.
    DragTracker dragTracker;
    TreeWalker walker;
    bool menuVisible = false;
    bool toolbarVisible = false;
    HMENU mainPopupMenu = nullptr;
    int32_t driveCount = 0;
    char** driveRoots = nullptr;
    int32_t currentDrive = 0;
    HMENU driveMenu = nullptr;
    HGDIOBJ savedFont = nullptr;
    COLORREF savedTextColour = 0;
    int savedBackgroundMode = 0;

private:
    ~Application() override;

    void ListDrives();
    void SelectFirstFixedDrive();
    void PrepareCanvasText();
    void ShowInitialBars();
    void BuildPopupMenu();
    void FreeTree();

    void OnCommand(uint32_t wParam, int32_t lParam);
    void OnClose(uint32_t wParam, int32_t lParam);
    void OnDestroy(uint32_t wParam, int32_t lParam);
    void OnClick(uint32_t wParam, int32_t lParam);

    void CommandExit(UINT id);
    void CommandRefresh(UINT id);
    void CommandToggleMenu(UINT id);
    void CommandToggleToolbar(UINT id);
    void CommandMainPopup(UINT id);
    void CommandDrivePopup(UINT id);
    void CommandChangeDrive(UINT id);

    struct CommandRoute {
        UINT first;
        UINT last;
        void (Application::*handler)(UINT id);
    };
    static const CommandRoute kCommands[];
};
