#include "viewer/frame/application.h"

#include <windowsx.h>

#include <cstring>

#include "common/list.h"
#include "viewer/about/about_box.h"
#include "viewer/base/fatal.h"
#include "viewer/base/registry.h"
#include "viewer/base/wait_cursor.h"
#include "viewer/frame/globals.h"
#include "viewer/frame/popup_menu.h"
#include "viewer/frame/settings_win.h"
#include "viewer/resources/resource.h"
#include "viewer/tree/directory_node.h"
#include "viewer/tree/layout.h"
#include "viewer/view/box_geometry.h"

namespace {

const char kNoMemoryForDisplay[] = "Error: Not enough menory for full expanded display";
const HBRUSH kBackgroundBrush = reinterpret_cast<HBRUSH>(COLOR_INACTIVEBORDER + 1);
const int kPopupTextSize = 500;

} // namespace

ApplicationBase::ApplicationBase(Application* self, HWND mainWindow)
    : programDirectory(DeriveProgramDirectory(GetCommandLineA())), settings(DefaultSettings())
{
    g_currentApplication = self;
    SetFatalOwner(mainWindow);
    mainMenu = LoadMenuA(g_instance, MAKEINTRESOURCEA(IDR_MAINMENU));
    Check(mainMenu != nullptr);
    LoadSettings(&settings);
}

ApplicationBase::~ApplicationBase()
{
    SaveSettings(settings);
    DestroyMenu(mainMenu);
    SetFatalOwner(nullptr);
    g_currentApplication = nullptr;
    delete[] programDirectory;
}

const Application::CommandRoute Application::kCommands[] = {
    {IDM_EXIT, IDM_EXIT, &Application::CommandExit},
    {IDM_REFRESH, IDM_REFRESH, &Application::CommandRefresh},
    {IDM_VIEW_MENU, IDM_VIEW_MENU, &Application::CommandToggleMenu},
    {IDM_VIEW_TOOLBAR, IDM_VIEW_TOOLBAR, &Application::CommandToggleToolbar},
    {IDM_MAIN_POPUP, IDM_MAIN_POPUP, &Application::CommandMainPopup},
    {IDM_DRIVE_POPUP, IDM_DRIVE_POPUP, &Application::CommandDrivePopup},
    {IDM_DRIVE_FIRST, IDM_DRIVE_LAST, &Application::CommandChangeDrive},
};

// Members are built in declaration order, which is also the order in which
// they subscribe to WM_COMMAND: Explorer companion, help, blend depth,
// colours, then this object.
Application::Application(HWND window, int32_t initialDepthLimit, int32_t initialSearchSteps)
    : ApplicationBase(this, window), mainWindow(window), toolbar(window),
      view(window, toolbar.window, &settings.windowRect, g_frameRegistry, g_instance),
      drawing(view, *this, settings), explorer(window, g_frameRegistry, mainMenu, &settings, this),
      help(programDirectory), blendSetting(mainMenu, &blendDepth, window), colourCommand(*this), dragTracker(view),
      walker(*this, drawing, settings, g_frameRegistry, view.registry)
{
    // The about box comes up before any drive is read and while the main
    // window is still hidden.
    ShowAbout(mainWindow, g_instance, programDirectory);
    treeChanged = false;
    depthLimit = initialDepthLimit;
    searchSteps = initialSearchSteps;

    ListDrives();
    SelectFirstFixedDrive();
    rootNode = DirectoryNode::Read(driveRoots[currentDrive], 0, this, nullptr);
    PrepareCanvasText();

    view.registry->Subscribe(WM_LBUTTONDOWN, this, &Application::OnClick, true, 0);
    view.registry->Subscribe(WM_RBUTTONDOWN, this, &Application::OnClick, true, 0);
    g_frameRegistry->Subscribe(WM_COMMAND, this, &Application::OnCommand, true, 0);
    g_frameRegistry->Subscribe(WM_CLOSE, this, &Application::OnClose, false, 0);
    g_frameRegistry->Subscribe(WM_DESTROY, this, &Application::OnDestroy, true, 0);

    // Each folder that a key or double-click makes current is shown again in
    // the companion window.
    walker.currentFolderChanged = [this] { explorer.LaunchIfEnabled(); };

    ShowInitialBars();
    BuildPopupMenu();
    ResetTreeView();
    RedisplayTree();
    InvalidateRect(mainWindow, nullptr, TRUE);
}

// The rest of the teardown runs in the members' and bases' destructors, in
// reverse order of construction: walker, drag tracker, colours, blend depth,
// help, Explorer companion (which stores its options and width), view (which
// stops the scroll worker and stores the window rectangle), toolbar, then the
// settings are saved.
Application::~Application()
{
    for (int32_t i = 0; i < driveCount; ++i)
        delete[] driveRoots[i];
    delete[] driveRoots;
    DestroyMenu(mainPopupMenu);

    SetTextColor(view.memoryDC, savedTextColour);
    SetBkMode(view.memoryDC, savedBackgroundMode);
    SelectObject(view.memoryDC, savedFont);

    view.registry->Unsubscribe(WM_LBUTTONDOWN, this, &Application::OnClick);
    view.registry->Unsubscribe(WM_RBUTTONDOWN, this, &Application::OnClick);
    settings.menuShown = menuVisible;
    settings.toolbarShown = toolbarVisible;
    g_frameRegistry->Unsubscribe(WM_COMMAND, this, &Application::OnCommand);
    g_frameRegistry->Unsubscribe(WM_CLOSE, this, &Application::OnClose);
    g_frameRegistry->Unsubscribe(WM_DESTROY, this, &Application::OnDestroy);
    FreeTree();
}

void Application::FreeTree()
{
    delete rootNode; // frees the whole subtree
    rootNode = nullptr;
    selectedNode = nullptr;
    currentNode = nullptr;
}

void Application::ListDrives()
{
    DWORD size = GetLogicalDriveStringsA(0, nullptr);
    char* buffer = new char[size + 1]();
    GetLogicalDriveStringsA(size, buffer);
    driveCount = 0;
    for (const char* p = buffer; *p; p += std::strlen(p) + 1)
        ++driveCount;
    driveRoots = new char*[driveCount > 0 ? driveCount : 1];
    int32_t i = 0;
    for (const char* p = buffer; *p; p += std::strlen(p) + 1)
        driveRoots[i++] = DupString(p);
    delete[] buffer;

    DeleteMenu(mainMenu, IDM_DRIVE_PLACEHOLDER, MF_BYCOMMAND);
    driveMenu = GetSubMenu(GetSubMenu(mainMenu, 0), 1);
    for (i = 0; i < driveCount; ++i)
        AppendMenuA(driveMenu, MF_STRING, IDM_DRIVE_FIRST + i, driveRoots[i]);
}

void Application::SelectFirstFixedDrive()
{
    int32_t fixed = -1;
    for (int32_t i = 0; i < driveCount && fixed < 0; ++i)
        if (GetDriveTypeA(driveRoots[i]) == DRIVE_FIXED)
            fixed = i;
    if (fixed < 0)
        orvela::FatalExit(FatalNoFixedDrive);
    CheckMenuRadioItem(driveMenu, 0, driveCount - 1, fixed, MF_BYPOSITION);
    currentDrive = fixed;
    Check(SetCurrentDirectoryA(driveRoots[fixed]) != FALSE);
}

void Application::PrepareCanvasText()
{
    HDC context = view.memoryDC;
    savedFont = SelectObject(context, GetStockObject(ANSI_VAR_FONT));
    Check(savedFont != nullptr);
    savedBackgroundMode = SetBkMode(context, TRANSPARENT);
    savedTextColour = GetTextColor(context);
    TEXTMETRICA metric;
    GetTextMetricsA(context, &metric);
    SetTextHeight(metric.tmHeight);
}

void Application::ShowInitialBars()
{
    menuVisible = settings.menuShown;
    toolbarVisible = settings.toolbarShown;
    if (menuVisible) {
        Check(SetMenu(mainWindow, mainMenu) != FALSE);
        toolbar.CheckButton(IDM_VIEW_MENU, true);
        CheckMenuItem(mainMenu, IDM_VIEW_MENU, MF_BYCOMMAND | MF_CHECKED);
    }
    if (toolbarVisible) {
        toolbar.Show(true);
        toolbar.CheckButton(IDM_VIEW_TOOLBAR, true);
        CheckMenuItem(mainMenu, IDM_VIEW_TOOLBAR, MF_BYCOMMAND | MF_CHECKED);
    }
}

void Application::BuildPopupMenu()
{
    mainPopupMenu = CreatePopupMenu();
    Check(mainPopupMenu != nullptr);
    int count = GetMenuItemCount(mainMenu);
    for (int i = 0; i < count; ++i) {
        char text[kPopupTextSize];
        MENUITEMINFOA item = {};
        item.cbSize = sizeof item;
        item.fMask = MIIM_STATE | MIIM_ID | MIIM_SUBMENU | MIIM_CHECKMARKS | MIIM_TYPE | MIIM_DATA;
        item.dwTypeData = text;
        item.cch = sizeof text - 1;
        GetMenuItemInfoA(mainMenu, i, TRUE, &item);
        // The popup shares the submenus, so checks show in both.
        InsertMenuItemA(mainPopupMenu, i, TRUE, &item);
    }
}

void Application::ResetTreeView()
{
    LayoutTree(*this);
    rootNode->offsetX = 0;
    rootNode->offsetZ = 0;
    selectedNode = currentNode = rootNode;
    int32_t e = Recede(rootNode->offsetZ, 1942);
    selectedX = currentX = rootNode->offsetX + e;
    selectedY = currentY = e - 6;
    explorer.LaunchIfEnabled();
}

void Application::RedisplayTree()
{
    CanvasSize size = CanvasSizeFor(rootNode->boxWidth, rootNode->depthExtent, metrics.boxRise);
    if (!view.ResizeCanvas(size.width, size.height)) {
        if (rootNode->collapsed)
            orvela::FatalExit(FatalNoDisplayMemory);
        // Fall back to the root box alone; the collapse redraws it through a
        // nested full redraw on a smaller canvas.
        selectedNode = rootNode;
        rootNode->Collapse();
        ShowExclamation(kNoMemoryForDisplay);
    }
    view.ResetScroll();
    view.FillCanvas(kBackgroundBrush, 0, 0);
    drawing.DrawSubtree(rootNode, metrics.originX, metrics.originY);
    drawing.DrawSelected(settings.selectedFolderFill, true);
    drawing.DrawCurrent(settings.currentFolderFill);
}

void Application::RefreshWindow()
{
    view.RefreshWindow();
}

void Application::Recolour()
{
    WaitCursor waiting;
    drawing.DrawSubtree(rootNode, metrics.originX, metrics.originY);
    drawing.DrawSelected(settings.selectedFolderFill, false);
    drawing.DrawCurrent(settings.currentFolderFill);
    view.RefreshWindow();
}

int32_t Application::NameWidth(const char* name)
{
    SIZE extent = {};
    GetTextExtentPoint32A(view.memoryDC, name, static_cast<int>(std::strlen(name)), &extent);
    return extent.cx;
}

const char* Application::CurrentDriveRoot() const
{
    return driveRoots[currentDrive];
}

void Application::CheckToolbarButton(int32_t command, bool checked)
{
    toolbar.CheckButton(command, checked);
}

std::unique_ptr<char[]> Application::CurrentFolderPath() const
{
    // Between two trees of a drive change there is no current node yet.
    if (!currentNode)
        return std::unique_ptr<char[]>(DupString(CurrentDriveRoot()));
    return currentNode->FullPath();
}

void Application::ShowExclamation(const char* text)
{
    MessageBoxA(mainWindow, text, kProgramCaption, MB_ICONEXCLAMATION);
}

void Application::ChangeDrive(int32_t index)
{
    WaitCursor waiting;
    const char* root = driveRoots[index];
    // The new root is entered before the old tree goes, so a drive that
    // cannot be entered leaves the old tree on screen.
    if (!GetVolumeInformationA(root, nullptr, 0, nullptr, nullptr, nullptr, nullptr, 0) ||
        !SetCurrentDirectoryA(root)) {
        ShowExclamation(kCheckDriveMessage);
        return;
    }
    currentDrive = index;
    CheckMenuRadioItem(driveMenu, 0, driveCount - 1, index, MF_BYPOSITION);
    FreeTree();
    depthLimit = blendDepth;
    rootNode = DirectoryNode::Read(root, 0, this, nullptr);
    ResetTreeView();
    RedisplayTree();
    InvalidateRect(mainWindow, nullptr, TRUE);
}

void Application::PopupAtCursor(HMENU menu)
{
    ::PopupAtCursor(menu, mainWindow);
}

void Application::OnCommand(uint32_t wParam, int32_t)
{
    UINT id = LOWORD(wParam);
    for (const CommandRoute& route : kCommands) {
        if (id >= route.first && id <= route.last) {
            (this->*route.handler)(id);
            return;
        }
    }
}

void Application::OnClose(uint32_t, int32_t)
{
    // Leave WM_CLOSE to DefWindowProc, which destroys the window.
    g_frameRegistry->SetOutcome(WM_CLOSE, false, 0);
}

void Application::OnDestroy(uint32_t, int32_t)
{
    delete this;
    PostQuitMessage(0);
}

void Application::OnClick(uint32_t, int32_t lParam)
{
    POINT point = {GET_X_LPARAM(lParam) + view.scrollX, GET_Y_LPARAM(lParam) + view.scrollY};
    drawing.HitTest(point);
}

void Application::CommandExit(UINT)
{
    PostMessageA(mainWindow, WM_CLOSE, 0, 0);
}

void Application::CommandRefresh(UINT)
{
    RefreshSelected();
}

void Application::CommandToggleMenu(UINT)
{
    if (!menuVisible) {
        CheckMenuItem(mainMenu, IDM_VIEW_MENU, MF_BYCOMMAND | MF_CHECKED);
        toolbar.CheckButton(IDM_VIEW_MENU, true);
        menuVisible = true;
        Check(SetMenu(mainWindow, mainMenu) != FALSE);
    } else if (toolbarVisible) {
        CheckMenuItem(mainMenu, IDM_VIEW_MENU, MF_BYCOMMAND | MF_UNCHECKED);
        toolbar.CheckButton(IDM_VIEW_MENU, false);
        menuVisible = false;
        SetMenu(mainWindow, nullptr);
    }
    // Otherwise the toolbar is hidden and the menu bar stays: the two are
    // never both hidden.
}

void Application::CommandToggleToolbar(UINT)
{
    if (toolbarVisible && !menuVisible) {
        // The toolbar is the only bar left: the click unchecked its button,
        // so check it again and keep it.
        toolbar.CheckButton(IDM_VIEW_TOOLBAR, true);
        return;
    }
    toolbarVisible = !toolbarVisible;
    CheckMenuItem(mainMenu, IDM_VIEW_TOOLBAR, MF_BYCOMMAND | (toolbarVisible ? MF_CHECKED : MF_UNCHECKED));
    toolbar.CheckButton(IDM_VIEW_TOOLBAR, toolbarVisible);
    toolbar.Show(toolbarVisible);
    view.LayoutView();
}

void Application::CommandMainPopup(UINT)
{
    PopupAtCursor(mainPopupMenu);
}

void Application::CommandDrivePopup(UINT)
{
    PopupAtCursor(driveMenu);
}

void Application::CommandChangeDrive(UINT id)
{
    int32_t index = static_cast<int32_t>(id - IDM_DRIVE_FIRST);
    if (index < driveCount)
        ChangeDrive(index);
}
