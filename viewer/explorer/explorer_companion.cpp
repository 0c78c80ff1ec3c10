#include "viewer/explorer/explorer_companion.h"

#include <memory>

#include "viewer/base/fatal.h"
#include "viewer/base/registry.h"
#include "viewer/explorer/companion_rules.h"
#include "viewer/resources/resource.h"

const char kExplorerStartFailedMessage[] = "Error: Could Not Start Explorer Window";

namespace {

const UINT_PTR kLaunchTimer = 1;
const UINT kWindowsDirectoryGuess = 260;
// A companion in its normal state is shown without being activated, so the
// viewer keeps the focus. (SW_SHOWDEFAULT activates it under Wine, and the
// activation, carried out by the companion's own thread, could come after
// the viewer had taken the focus back.)
const int kShowBeside = SW_SHOWNOACTIVATE;

// The Windows directory as a heap string (delete[]).
char* WindowsDirectory()
{
    char* directory = new char[kWindowsDirectoryGuess + 1];
    UINT length = GetWindowsDirectoryA(directory, kWindowsDirectoryGuess);
    if (length > kWindowsDirectoryGuess) {
        delete[] directory;
        directory = new char[length + 1];
        length = GetWindowsDirectoryA(directory, length);
    }
    if (length == 0)
        directory[0] = '\0';
    return directory;
}

Rect32 WindowRect(HWND window)
{
    RECT r = {};
    GetWindowRect(window, &r);
    return {r.left, r.top, r.right, r.bottom};
}

bool IsNormal(HWND window)
{
    return !IsIconic(window) && !IsZoomed(window);
}

int32_t ScreenWidth()
{
    HDC display = CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
    int32_t width = GetDeviceCaps(display, HORZRES);
    DeleteDC(display);
    return width;
}

void Move(HWND window, const WindowBox& box, bool repaint)
{
    MoveWindow(window, box.x, box.y, box.width, box.height, repaint ? TRUE : FALSE);
}

void CheckViewModeItem(HMENU menu, int32_t mode)
{
    CheckMenuRadioItem(menu, IDM_EXPLORER_DEFAULT, IDM_EXPLORER_DETAILS, IDM_EXPLORER_DEFAULT + mode, MF_BYCOMMAND);
}

void PostClose(HWND window)
{
    PostMessageA(window, WM_CLOSE, 0, 0);
}

} // namespace

ExplorerCompanion::ExplorerCompanion(HWND mainWindow, MessageRegistry* frameRegistry, HMENU mainMenu,
                                     Settings* settings, CompanionHost* host)
    : mainWindow_(mainWindow), registry_(frameRegistry), menu_(mainMenu), settings_(settings), host_(host)
{
    std::unique_ptr<char[]> directory(WindowsDirectory());
    commandPrefix = MakeCommandPrefix(directory.get(), &prefixLength);

    viewExplorer = settings->explorerOpen;
    synchronize = settings->placementSynchronised;
    if (viewExplorer)
        ShowOption(IDM_VIEW_EXPLORER, true);
    if (synchronize)
        ShowOption(IDM_SYNC_PLACEMENT, true);
    if (viewExplorer && synchronize)
        SubscribeFollowing();
    viewMode = settings->explorerViewMode;
    CheckViewModeItem(menu_, viewMode);

    // WM_ACTIVATE goes on to DefWindowProc, which gives the activated main
    // window the keyboard focus.
    registry_->Subscribe(WM_ACTIVATE, this, &ExplorerCompanion::OnActivate, false, 0);
    registry_->Subscribe(WM_ENDSESSION, this, &ExplorerCompanion::OnEndSession, true, 0);
    registry_->Subscribe(WM_COMMAND, this, &ExplorerCompanion::OnCommand, true, 0);
    registry_->Subscribe(WM_TIMER, this, &ExplorerCompanion::OnTimer, true, 0);
}

ExplorerCompanion::~ExplorerCompanion()
{
    bool normal = IsWindow(companionWindow) && IsNormal(companionWindow);
    Rect32 companion = normal ? WindowRect(companionWindow) : Rect32{0, 0, 0, 0};
    settings_->explorerWidth = WidthToStore(viewExplorer, synchronize, normal, companion.right - companion.left,
                                            settings_->explorerWidth);
    settings_->explorerOpen = viewExplorer;
    settings_->placementSynchronised = synchronize;
    settings_->explorerViewMode = viewMode;

    delete[] commandPrefix;
    if (polling) {
        // A window that has come up since the last tick would otherwise
        // stay hidden for good.
        HWND late = snapshot->FindNewWindow();
        if (late) {
            launch->Keep();
            PostClose(late);
        } else {
            EndUnansweredLaunch();
        }
        StopPolling();
    }
    if (viewExplorer && synchronize)
        UnsubscribeFollowing();
    registry_->Unsubscribe(WM_ACTIVATE, this, &ExplorerCompanion::OnActivate);
    registry_->Unsubscribe(WM_ENDSESSION, this, &ExplorerCompanion::OnEndSession);
    registry_->Unsubscribe(WM_TIMER, this, &ExplorerCompanion::OnTimer);
    if (IsWindow(companionWindow))
        PostClose(companionWindow);
    registry_->Unsubscribe(WM_COMMAND, this, &ExplorerCompanion::OnCommand);
}

void ExplorerCompanion::ShowOption(UINT id, bool checked)
{
    CheckMenuItem(menu_, id, MF_BYCOMMAND | (checked ? MF_CHECKED : MF_UNCHECKED));
    host_->CheckToolbarButton(static_cast<int32_t>(id), checked);
}

void ExplorerCompanion::SubscribeFollowing()
{
    registry_->Subscribe(WM_MOVE, this, &ExplorerCompanion::FollowMainWindow, true, 0);
    registry_->Subscribe(WM_SIZE, this, &ExplorerCompanion::FollowMainWindow, true, 0);
}

void ExplorerCompanion::UnsubscribeFollowing()
{
    registry_->Unsubscribe(WM_MOVE, this, &ExplorerCompanion::FollowMainWindow);
    registry_->Unsubscribe(WM_SIZE, this, &ExplorerCompanion::FollowMainWindow);
}

void ExplorerCompanion::OnCommand(uint32_t wParam, int32_t)
{
    // Menus and accelerators only, not notifications from controls.
    if (HIWORD(wParam) > 1)
        return;
    UINT id = LOWORD(wParam);
    if (id == IDM_VIEW_EXPLORER)
        ToggleViewExplorer();
    else if (id == IDM_SYNC_PLACEMENT)
        ToggleSynchronize();
    else if (id >= IDM_EXPLORER_DEFAULT && id <= IDM_EXPLORER_DETAILS)
        SetViewMode(static_cast<int32_t>(id - IDM_EXPLORER_DEFAULT));
}

void ExplorerCompanion::ToggleViewExplorer()
{
    viewExplorer = !viewExplorer;
    ShowOption(IDM_VIEW_EXPLORER, viewExplorer);
    if (viewExplorer) {
        if (synchronize)
            SubscribeFollowing();
        LaunchIfEnabled();
    } else {
        if (synchronize)
            UnsubscribeFollowing();
        if (IsWindow(companionWindow))
            PostClose(companionWindow);
    }
}

void ExplorerCompanion::ToggleSynchronize()
{
    synchronize = !synchronize;
    ShowOption(IDM_SYNC_PLACEMENT, synchronize);
    if (synchronize) {
        if (viewExplorer)
            SubscribeFollowing();
        if (IsWindow(companionWindow))
            PlaceToScreenEdge();
    } else if (viewExplorer) {
        UnsubscribeFollowing();
    }
}

void ExplorerCompanion::SetViewMode(int32_t mode)
{
    viewMode = mode;
    CheckViewModeItem(menu_, mode);
    uint32_t command = ViewModeCommand(mode);
    if (command != 0 && IsWindow(companionWindow))
        PostMessageA(companionWindow, WM_COMMAND, command, 0);
}

void ExplorerCompanion::LaunchIfEnabled()
{
    if (!viewExplorer || polling)
        return;
    snapshot = new WindowSnapshot;
    StartExplorer();
}

void ExplorerCompanion::StartExplorer()
{
    std::unique_ptr<char[]> folder = host_->CurrentFolderPath();
    std::unique_ptr<char[]> commandLine(MakeCommandLine(commandPrefix, prefixLength, folder.get()));
    launch = LaunchedProcess::Start(commandLine.get());
    if (!launch) {
        delete snapshot;
        snapshot = nullptr;
        host_->ShowExclamation(kExplorerStartFailedMessage);
        return;
    }

    triesLeft = kLaunchTicks;
    Check(SetTimer(mainWindow_, kLaunchTimer, kLaunchTickMilliseconds, nullptr) != 0);
    polling = true;
}

void ExplorerCompanion::OnTimer(uint32_t wParam, int32_t)
{
    if (wParam == kLaunchTimer && polling)
        OnPollTimer();
}

void ExplorerCompanion::OnPollTimer()
{
    if (!TakeLaunchTick(&triesLeft)) {
        EndUnansweredLaunch();
        StopPolling();
        return;
    }
    HWND window = snapshot->FindNewWindow();
    if (!window && ShowsTopLevelWindow(launch->Id())) {
        // The browser has shown a window of its own instead of waiting
        // hidden (Wine's does): it will never be the companion.
        EndUnansweredLaunch();
        StopPolling();
        return;
    }
    if (!window || IsWindowVisible(window))
        return;
    launch->Keep();
    if (!viewExplorer) {
        // Switched off while the window was on its way.
        PostClose(window);
        StopPolling();
        return;
    }
    uint32_t command = ViewModeCommand(viewMode);
    if (command != 0)
        PostMessageA(window, WM_COMMAND, command, 0);
    if (companionWindow && IsWindow(companionWindow))
        ShowInPlaceOf(window, companionWindow);
    else
        ShowAsFirst(window);
    SetForegroundWindow(mainWindow_);
    StopPolling();
}

void ExplorerCompanion::ShowInPlaceOf(HWND window, HWND old)
{
    if (IsNormal(old)) {
        Rect32 r = WindowRect(old);
        MoveWindow(window, r.left, r.top, r.right - r.left, r.bottom - r.top, FALSE);
    }
    if (IsZoomed(old))
        ShowWindow(window, SW_MAXIMIZE);
    else if (IsIconic(old))
        ShowWindow(window, SW_SHOWMINNOACTIVE);
    else
        ShowWindow(window, kShowBeside);
    PostClose(old);
    companionWindow = window;
}

void ExplorerCompanion::ShowAsFirst(HWND window)
{
    companionWindow = window;
    if (settings_->explorerWidth >= 1)
        PlaceWithSavedWidth();
    else
        PlaceToScreenEdge();
    ShowWindow(window, kShowBeside);
}

void ExplorerCompanion::EndUnansweredLaunch()
{
    // The system's Explorer hands the request to its running shell and ends
    // long before this; a process still running has shown nothing usable.
    if (!launch->Running())
        return;
    // A window that it showed itself may have taken the focus, or be about
    // to; the viewer takes it back once that window is gone, unless another
    // program has it.
    DWORD foregroundProcess = 0;
    GetWindowThreadProcessId(GetForegroundWindow(), &foregroundProcess);
    launch->End();
    if (foregroundProcess == launch->Id() || !GetForegroundWindow())
        SetForegroundWindow(mainWindow_);
}

void ExplorerCompanion::StopPolling()
{
    delete snapshot;
    snapshot = nullptr;
    KillTimer(mainWindow_, kLaunchTimer);
    polling = false;
    // A browser not kept ends here.
    delete launch;
    launch = nullptr;
}

void ExplorerCompanion::PlaceToScreenEdge()
{
    if (!synchronize || !IsNormal(mainWindow_))
        return;
    Move(companionWindow, ScreenEdgeBox(WindowRect(mainWindow_), ScreenWidth()), true);
}

void ExplorerCompanion::PlaceWithSavedWidth()
{
    if (!synchronize || !IsNormal(mainWindow_))
        return;
    Move(companionWindow, SavedWidthBox(WindowRect(mainWindow_), settings_->explorerWidth), false);
}

void ExplorerCompanion::FollowMainWindow(uint32_t, int32_t)
{
    if (!IsNormal(mainWindow_) || !IsWindow(companionWindow) || !IsNormal(companionWindow))
        return;
    Move(companionWindow, FollowingBox(WindowRect(mainWindow_), WindowRect(companionWindow)), true);
}

void ExplorerCompanion::OnActivate(uint32_t wParam, int32_t lParam)
{
    HWND losing = reinterpret_cast<HWND>(static_cast<intptr_t>(lParam));
    if (LOWORD(wParam) == WA_INACTIVE || HIWORD(wParam) != 0 || losing == companionWindow)
        return;
    if (IsWindow(companionWindow))
        SetWindowPos(companionWindow, mainWindow_, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE);
}

void ExplorerCompanion::OnEndSession(uint32_t wParam, int32_t)
{
    if (wParam != 0 && IsWindow(companionWindow))
        PostClose(companionWindow);
}
