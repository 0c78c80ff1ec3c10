// The Explorer companion of the real viewer (orvel.exe) under Wine: first
// with the tests' stand-in file browser put at C:\windows\explorer.exe of
// the test prefix (Wine's own is put back after every test), then with
// Wine's own explorer.exe.
#include <windows.h>
#include <commctrl.h>
#include <tlhelp32.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "tests/win32/stored_settings.h"
#include "tests/win32/test_support.h"
#include "viewer/base/settings.h"
#include "viewer/resources/resource.h"

using namespace testsupport;

namespace {

const DWORD kTimeout = 20000;
const char kExplorerClass[] = "CabinetWClass";
const Rect32 kMainRect = {100, 50, 600, 450};
const int kScreenWidth = 1024;

bool WaitUntil(const std::function<bool()>& condition, DWORD milliseconds = kTimeout)
{
    DWORD start = GetTickCount();
    while (!condition()) {
        if (GetTickCount() - start > milliseconds)
            return false;
        Sleep(20);
    }
    return true;
}

std::string WindowsPath(const char* name)
{
    char directory[MAX_PATH] = {};
    GetWindowsDirectoryA(directory, sizeof directory);
    return std::string(directory) + "\\" + name;
}

std::string TempPath(const char* name)
{
    char directory[MAX_PATH] = {};
    GetTempPathA(sizeof directory, directory);
    return std::string(directory) + name;
}

// --- Settings ---------------------------------------------------------------

Settings TestSettings()
{
    Settings settings = DefaultSettings();
    settings.windowRect = kMainRect;
    return settings;
}

// --- Windows and processes ------------------------------------------------

RECT RectOf(HWND window)
{
    RECT r = {};
    GetWindowRect(window, &r);
    return r;
}

struct ClassSearch {
    const char* className;
    bool visibleOnly;
    std::vector<HWND> found;
};

BOOL CALLBACK MatchClass(HWND window, LPARAM parameter)
{
    auto* search = reinterpret_cast<ClassSearch*>(parameter);
    if (ClassName(window) == search->className && (!search->visibleOnly || IsWindowVisible(window)))
        search->found.push_back(window);
    return TRUE;
}

// Top-level windows of a class, optionally visible ones only.
std::vector<HWND> WindowsOfClass(const char* className, bool visibleOnly)
{
    ClassSearch search = {className, visibleOnly, {}};
    EnumWindows(MatchClass, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// The one visible companion window other than the given one.
HWND WaitForCompanion(HWND other = nullptr)
{
    HWND found = nullptr;
    WaitUntil([&] {
        for (HWND window : WindowsOfClass(kExplorerClass, true))
            if (window != other)
                found = window;
        return found != nullptr;
    });
    return found;
}

int CountProcesses(const char* exeName)
{
    int count = 0;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    PROCESSENTRY32 entry = {};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32First(snapshot, &entry); more; more = Process32Next(snapshot, &entry))
        count += _stricmp(entry.szExeFile, exeName) == 0;
    CloseHandle(snapshot);
    return count;
}

// Wine's desktop, an explorer.exe too, is started by the first program that
// needs it, which may be the viewer; it is no child of interest here.
DWORD DesktopProcess()
{
    DWORD processId = 0;
    GetWindowThreadProcessId(GetDesktopWindow(), &processId);
    return processId;
}

std::vector<DWORD> ChildProcesses(DWORD parentId)
{
    const DWORD desktop = DesktopProcess();
    std::vector<DWORD> children;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    PROCESSENTRY32 entry = {};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32First(snapshot, &entry); more; more = Process32Next(snapshot, &entry))
        if (entry.th32ParentProcessID == parentId && entry.th32ProcessID != desktop)
            children.push_back(entry.th32ProcessID);
    CloseHandle(snapshot);
    return children;
}

bool ProcessEnded(DWORD processId)
{
    HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, processId);
    if (!process)
        return true;
    bool ended = WaitForSingleObject(process, 0) == WAIT_OBJECT_0;
    CloseHandle(process);
    return ended;
}

int DriveCommand(char letter)
{
    char drives[512] = {};
    GetLogicalDriveStringsA(sizeof drives, drives);
    int index = 0;
    for (const char* p = drives; *p; p += std::strlen(p) + 1, ++index)
        if ((p[0] | 0x20) == (letter | 0x20))
            return IDM_DRIVE_FIRST + index;
    return -1;
}

// --- The stand-in's log -------------------------------------------------------

struct StandinEvent {
    std::string kind; // start, window, command or close
    DWORD processId = 0;
    HWND window = nullptr;
    UINT command = 0;
    std::string commandLine;
};

const std::string& LogPath()
{
    static const std::string path = TempPath("orvela-explorer-standin.log");
    return path;
}

std::vector<StandinEvent> ReadLog()
{
    std::vector<StandinEvent> events;
    FILE* file = std::fopen(LogPath().c_str(), "r");
    if (!file)
        return events;
    char line[2048];
    while (std::fgets(line, sizeof line, file)) {
        line[std::strcspn(line, "\r\n")] = '\0';
        StandinEvent event;
        char kind[16] = {};
        unsigned long processId = 0;
        void* window = nullptr;
        unsigned command = 0;
        int consumed = 0;
        if (std::sscanf(line, "%15s %lu %n", kind, &processId, &consumed) < 2)
            continue;
        event.kind = kind;
        event.processId = processId;
        if (event.kind == "start")
            event.commandLine = line + consumed;
        else
            std::sscanf(line + consumed, "%p %u", &window, &command);
        event.window = static_cast<HWND>(window);
        event.command = command;
        events.push_back(event);
    }
    std::fclose(file);
    return events;
}

std::vector<StandinEvent> EventsOf(const char* kind, HWND window = nullptr)
{
    std::vector<StandinEvent> matching;
    for (const StandinEvent& event : ReadLog())
        if (event.kind == kind && (!window || event.window == window))
            matching.push_back(event);
    return matching;
}

std::vector<UINT> CommandsTo(HWND window)
{
    std::vector<UINT> commands;
    for (const StandinEvent& event : EventsOf("command", window))
        commands.push_back(event.command);
    return commands;
}

bool WaitForClose(HWND window)
{
    return WaitUntil([&] { return !EventsOf("close", window).empty() && !IsWindow(window); });
}

// --- The viewer ---------------------------------------------------------------

class Viewer {
public:
    bool Start()
    {
        if (!process.Start(DistDirectory() + "\\orvel.exe", ""))
            return false;
        main = WaitForViewerWindow(process.Id(), kTimeout);
        return main != nullptr;
    }
    // Menu commands and accelerator keys, posted as the user's would come.
    void Command(int id) { PostMessageA(main, WM_COMMAND, MAKEWPARAM(id, 0), 0); }
    void Key(WORD key)
    {
        PostMessageA(main, WM_KEYDOWN, key, 1);
        PostMessageA(main, WM_KEYUP, key, 0xC0000001);
    }
    bool ToolbarButtonChecked(int id) const
    {
        HWND toolbar = FindWindowExA(main, nullptr, TOOLBARCLASSNAMEA, nullptr);
        return SendMessageA(toolbar, TB_ISBUTTONCHECKED, id, 0) != 0;
    }
    // Closes the main window and waits for a clean exit.
    void Close()
    {
        PostMessageA(main, WM_CLOSE, 0, 0);
        DWORD exitCode = 99;
        ASSERT_TRUE(process.Wait(kTimeout, &exitCode));
        EXPECT_EQ(exitCode, 0u);
    }
    DWORD Id() const { return process.Id(); }

    ChildProcess process;
    HWND main = nullptr;
};

// The window that has the keyboard focus in the thread of this window.
HWND KeyboardFocus(HWND window)
{
    GUITHREADINFO info = {};
    info.cbSize = sizeof info;
    GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info);
    return info.hwndFocus;
}

void ExpectRect(HWND window, int x, int y, int width, int height)
{
    RECT r = RectOf(window);
    EXPECT_EQ(r.left, x);
    EXPECT_EQ(r.top, y);
    EXPECT_EQ(r.right - r.left, width);
    EXPECT_EQ(r.bottom - r.top, height);
}

// The companion beside the main window when it fills the screen to the right.
void ExpectAtScreenEdge(HWND companion, HWND main)
{
    RECT m = RectOf(main);
    ExpectRect(companion, m.right, m.top, kScreenWidth - m.right, m.bottom - m.top);
}

// Puts the stand-in at C:\windows\explorer.exe for one test and Wine's own
// back afterwards (Wine's desktop runs from system32, not from this copy).
// Every stand-in still running at the end is stopped.
class StandinTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        DeleteSettingsKey();
        DeleteFileA(LogPath().c_str());
        SetEnvironmentVariableA("ORVELA_STANDIN_LOG", LogPath().c_str());
        SetEnvironmentVariableA("ORVELA_STANDIN_MODE", nullptr);
        if (GetFileAttributesA(saved_.c_str()) == INVALID_FILE_ATTRIBUTES) {
            ASSERT_TRUE(CopyFileA(target_.c_str(), saved_.c_str(), TRUE));
        }
        ASSERT_TRUE(CopyFileA((ModuleDirectory() + "\\explorer_standin.exe").c_str(), target_.c_str(), FALSE));
    }
    void TearDown() override
    {
        for (const StandinEvent& event : EventsOf("start")) {
            HANDLE process = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, event.processId);
            // A closed stand-in takes a moment to end.
            if (process && WaitForSingleObject(process, 3000) == WAIT_TIMEOUT) {
                ADD_FAILURE() << "stand-in " << event.processId << " still running";
                TerminateProcess(process, 1);
            }
            if (process)
                CloseHandle(process);
        }
        EXPECT_TRUE(CopyFileA(saved_.c_str(), target_.c_str(), FALSE));
        DeleteFileA(saved_.c_str());
        DeleteFileA(LogPath().c_str());
        DeleteSettingsKey();
    }

    // Starts the viewer with these settings and waits for its first
    // companion window.
    void StartWithCompanion(Viewer* viewer, HWND* companion, const Settings& settings = TestSettings())
    {
        WriteSettings(settings);
        ASSERT_TRUE(viewer->Start());
        *companion = WaitForCompanion();
        ASSERT_NE(*companion, nullptr);
    }

    const std::string target_ = WindowsPath("explorer.exe");
    const std::string saved_ = WindowsPath("explorer.exe.orvela-saved");
};

TEST_F(StandinTest, FirstWindowStandsBesideTheMainWindowInTheChosenViewMode)
{
    struct Case {
        const char* name;
        Rect32 main;
        int32_t savedWidth;
        bool synchronize;
        int32_t viewMode;
        Rect32 expected; // x, y, width, height; width 0: where the browser put it
        UINT command;    // 0: none
    };
    const Case cases[] = {
        {"no width saved: to the screen's edge, details", kMainRect, -1, true, 4, {600, 50, 424, 400}, 28716},
        {"width 0 counts as none", kMainRect, 0, true, 1, {600, 50, 424, 400}, 28713},
        {"saved width", kMainRect, 300, true, 3, {600, 50, 300, 400}, 28715},
        // Asked for 50 pixels; the system keeps a captioned window at least
        // its minimum tracking width wide.
        {"within 50 pixels of the screen's edge: 50 wide", {400, 60, 1000, 460}, -1, true, 2,
         {1000, 60, std::max(50, GetSystemMetrics(SM_CXMINTRACK)), 400}, 28714},
        {"default view sends nothing", kMainRect, -1, true, 0, {600, 50, 424, 400}, 0},
        {"placement not synchronised: where the browser put it", kMainRect, 300, false, 4, {0, 0, 0, 0}, 28716},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DeleteFileA(LogPath().c_str());
        Settings settings = TestSettings();
        settings.windowRect = c.main;
        settings.explorerWidth = c.savedWidth;
        settings.placementSynchronised = c.synchronize;
        settings.explorerViewMode = c.viewMode;
        Viewer viewer;
        HWND companion = nullptr;
        ASSERT_NO_FATAL_FAILURE(StartWithCompanion(&viewer, &companion, settings));
        std::vector<StandinEvent> starts = EventsOf("start");
        ASSERT_EQ(starts.size(), 1u);
        EXPECT_EQ(starts[0].commandLine, WindowsPath("explorer.exe") + " /n,C:\\");
        EXPECT_EQ(GetParent(companion), nullptr);

        if (c.expected.right > 0) {
            ExpectRect(companion, c.expected.left, c.expected.top, c.expected.right, c.expected.bottom);
        } else {
            RECT r = RectOf(companion);
            EXPECT_EQ(r.right - r.left, 400); // the stand-in's own size
            EXPECT_EQ(r.bottom - r.top, 300);
        }
        // The command is posted before the window is shown.
        if (c.command)
            EXPECT_TRUE(WaitUntil([&] { return !CommandsTo(companion).empty(); }, 3000));
        else
            Sleep(500);
        EXPECT_EQ(CommandsTo(companion), c.command ? std::vector<UINT>{c.command} : std::vector<UINT>{});
        // The viewer keeps the focus.
        EXPECT_EQ(GetForegroundWindow(), viewer.main);
        EXPECT_EQ(KeyboardFocus(viewer.main), viewer.main);
        EXPECT_TRUE(viewer.ToolbarButtonChecked(IDM_VIEW_EXPLORER));
        EXPECT_EQ(viewer.ToolbarButtonChecked(IDM_SYNC_PLACEMENT), c.synchronize);

        viewer.Close();
        EXPECT_TRUE(WaitForClose(companion));
    }
}

TEST_F(StandinTest, ChangingTheFolderReplacesTheCompanionInPlace)
{
    enum class State { Normal, Minimized, Maximized };
    struct Case {
        const char* name;
        State state;
    };
    const Case cases[] = {
        {"moved and resized", State::Normal},
        {"minimized", State::Minimized},
        {"maximized", State::Maximized},
    };
    const int toM = DriveCommand('M');
    const int toC = DriveCommand('C');
    ASSERT_GE(toM, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DeleteFileA(LogPath().c_str());
        Viewer viewer;
        HWND first = nullptr;
        ASSERT_NO_FATAL_FAILURE(StartWithCompanion(&viewer, &first));
        if (c.state == State::Normal)
            MoveWindow(first, 650, 80, 300, 250, TRUE);
        else
            ShowWindow(first, c.state == State::Minimized ? SW_MINIMIZE : SW_MAXIMIZE);
        Sleep(200);

        viewer.Command(toM);
        HWND second = WaitForCompanion(first);
        ASSERT_NE(second, nullptr);
        EXPECT_TRUE(WaitForClose(first));
        std::vector<StandinEvent> starts = EventsOf("start");
        ASSERT_EQ(starts.size(), 2u);
        EXPECT_EQ(starts[1].commandLine, WindowsPath("explorer.exe") + " /n,M:\\");
        EXPECT_EQ(CommandsTo(second), std::vector<UINT>{28716});
        switch (c.state) {
        case State::Normal:
            ExpectRect(second, 650, 80, 300, 250);
            EXPECT_EQ(GetForegroundWindow(), viewer.main);
            break;
        case State::Minimized:
            EXPECT_TRUE(IsIconic(second));
            break;
        case State::Maximized:
            EXPECT_TRUE(IsZoomed(second));
            break;
        }

        if (c.state == State::Normal) {
            // Two changes within the launch's second start one browser.
            viewer.Command(toC);
            viewer.Command(toM);
            HWND third = WaitForCompanion(second);
            ASSERT_NE(third, nullptr);
            EXPECT_TRUE(WaitForClose(second));
            Sleep(1500);
            starts = EventsOf("start");
            ASSERT_EQ(starts.size(), 3u);
            EXPECT_EQ(starts[2].commandLine, WindowsPath("explorer.exe") + " /n,C:\\");
        }
        viewer.Close();
        for (HWND window : WindowsOfClass(kExplorerClass, false))
            EXPECT_TRUE(WaitForClose(window));
    }
}

// Walking makes folders current: Enter on the root's first child, and Esc
// or a right double-click that folds a folder above the current one, each
// show the new current folder in a companion that replaces the last one.
TEST_F(StandinTest, FoldersMadeCurrentByWalkingAreShownInTheCompanion)
{
    const int toM = DriveCommand('M');
    ASSERT_GE(toM, 0);
    ASSERT_TRUE(CreateDirectoryA("M:\\walked", nullptr) || GetLastError() == ERROR_ALREADY_EXISTS);
    struct Remove {
        ~Remove() { RemoveDirectoryA("M:\\walked"); }
    } removeAtTheEnd;
    Viewer viewer;
    HWND companion = nullptr;
    ASSERT_NO_FATAL_FAILURE(StartWithCompanion(&viewer, &companion));
    HWND view = FindWindowExA(viewer.main, nullptr, "genvclass", nullptr);
    ASSERT_NE(view, nullptr);
    // The next companion replaces the last one.
    const auto replaced = [&companion] {
        HWND next = WaitForCompanion(companion);
        EXPECT_TRUE(WaitForClose(companion));
        companion = next;
        return next != nullptr;
    };
    viewer.Command(toM);
    ASSERT_TRUE(replaced());

    // Up selects the root's first child, Down the root again.
    viewer.Key(VK_UP);
    viewer.Key(VK_RETURN);
    ASSERT_TRUE(replaced());
    viewer.Key(VK_DOWN);
    viewer.Key(VK_ESCAPE);
    ASSERT_TRUE(replaced());
    // Enter opens the folded root again.
    viewer.Key(VK_RETURN);
    ASSERT_TRUE(replaced());
    viewer.Key(VK_UP);
    viewer.Key(VK_RETURN);
    ASSERT_TRUE(replaced());
    viewer.Key(VK_DOWN);
    PostMessageA(view, WM_RBUTTONDBLCLK, MK_RBUTTON, MAKELPARAM(5, 5));
    ASSERT_TRUE(replaced());

    std::vector<StandinEvent> starts = EventsOf("start");
    ASSERT_EQ(starts.size(), 7u);
    const std::string browser = WindowsPath("explorer.exe") + " /n,";
    // The first child in the drive's listing: "walked", or a folder that
    // other tests left on M:.
    ASSERT_EQ(starts[2].commandLine.compare(0, browser.size() + 3, browser + "M:\\"), 0);
    const std::string child = starts[2].commandLine.substr(browser.size());
    EXPECT_GT(child.size(), 3u);
    EXPECT_EQ(child.find('\\', 3), std::string::npos) << child;
    DWORD attributes = GetFileAttributesA(child.c_str());
    EXPECT_TRUE(attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) << child;
    const std::string folders[] = {"M:\\", child, "M:\\", "M:\\", child, "M:\\"};
    for (size_t i = 0; i < 6; ++i)
        EXPECT_EQ(starts[i + 1].commandLine, browser + folders[i]) << i;

    viewer.Close();
    EXPECT_TRUE(WaitForClose(companion));
}

TEST_F(StandinTest, CompanionFollowsTheMainWindowWhileBothOptionsAreOn)
{
    Viewer viewer;
    HWND companion = nullptr;
    ASSERT_NO_FATAL_FAILURE(StartWithCompanion(&viewer, &companion));
    ExpectAtScreenEdge(companion, viewer.main);

    const auto moveMain = [&](int x, int y, int width, int height) {
        return [&viewer, x, y, width, height] { MoveWindow(viewer.main, x, y, width, height, TRUE); };
    };
    const auto togglePlacement = [&](bool on) {
        return [&viewer, on] {
            viewer.Key(VK_F7);
            WaitUntil([&] { return viewer.ToolbarButtonChecked(IDM_SYNC_PLACEMENT) == on; }, 3000);
        };
    };
    struct Step {
        const char* name;
        std::function<void()> action;
        Rect32 expected; // x, y, width, height
    };
    const Step steps[] = {
        {"main window moved and resized: the companion keeps its width", moveMain(50, 40, 450, 300),
         {500, 40, 424, 300}},
        {"placement off (F7)", togglePlacement(false), {500, 40, 424, 300}},
        {"main window moved: the companion stays", moveMain(80, 60, 400, 300), {500, 40, 424, 300}},
        {"placement on (F7): at the screen's edge at once", togglePlacement(true), {480, 60, 544, 300}},
        {"main window moved: followed again", moveMain(80, 100, 500, 300), {580, 100, 544, 300}},
        {"main window maximised: the companion stays", [&] { ShowWindow(viewer.main, SW_MAXIMIZE); },
         {580, 100, 544, 300}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.action();
        Sleep(500);
        ExpectRect(companion, step.expected.left, step.expected.top, step.expected.right, step.expected.bottom);
    }
    ShowWindow(viewer.main, SW_RESTORE);
    viewer.Close();
    EXPECT_TRUE(WaitForClose(companion));
}

TEST_F(StandinTest, F6ClosesTheCompanionAndStartsANewOne)
{
    Viewer viewer;
    HWND first = nullptr;
    ASSERT_NO_FATAL_FAILURE(StartWithCompanion(&viewer, &first));

    viewer.Key(VK_F6);
    EXPECT_TRUE(WaitForClose(first));
    EXPECT_FALSE(viewer.ToolbarButtonChecked(IDM_VIEW_EXPLORER));
    // Switched off, a change of folder starts nothing and moving the main
    // window is nothing to it.
    viewer.Command(DriveCommand('M'));
    MoveWindow(viewer.main, 60, 70, 500, 350, TRUE);
    Sleep(800);
    EXPECT_EQ(EventsOf("start").size(), 1u);

    viewer.Key(VK_F6);
    HWND second = WaitForCompanion(first);
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(viewer.ToolbarButtonChecked(IDM_VIEW_EXPLORER));
    std::vector<StandinEvent> starts = EventsOf("start");
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_EQ(starts[1].commandLine, WindowsPath("explorer.exe") + " /n,M:\\");
    // A first window again: beside the main window where it is now.
    ExpectAtScreenEdge(second, viewer.main);

    // The toolbar button does the same as the key.
    viewer.Command(IDM_VIEW_EXPLORER);
    EXPECT_TRUE(WaitForClose(second));
    viewer.Close();
    EXPECT_EQ(EventsOf("start").size(), 2u);
}

TEST_F(StandinTest, ActivationLiftsTheCompanionAndTheSessionsEndClosesIt)
{
    Viewer viewer;
    HWND companion = nullptr;
    ASSERT_NO_FATAL_FAILURE(StartWithCompanion(&viewer, &companion));

    // Another window comes to the front and the companion goes to the back;
    // activating the viewer puts the companion right behind it.
    HWND other = CreateWindowExA(0, "STATIC", "other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 200, 200, 300, 200, nullptr,
                                 nullptr, GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(other, nullptr);
    SetForegroundWindow(other);
    SetWindowPos(companion, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == other; }, 3000));
    ASSERT_NE(GetWindow(viewer.main, GW_HWNDNEXT), companion);
    SetForegroundWindow(viewer.main);
    EXPECT_TRUE(WaitUntil([&] { return GetWindow(viewer.main, GW_HWNDNEXT) == companion; }, 3000));
    EXPECT_EQ(GetForegroundWindow(), viewer.main);
    DestroyWindow(other);

    // A session that ends closes the companion; one that goes on does not.
    SendMessageA(viewer.main, WM_ENDSESSION, FALSE, 0);
    Sleep(300);
    EXPECT_TRUE(EventsOf("close").empty());
    SendMessageA(viewer.main, WM_ENDSESSION, TRUE, 0);
    EXPECT_TRUE(WaitForClose(companion));
    viewer.Close();
}

TEST_F(StandinTest, ViewModesAreSentToTheCompanion)
{
    Viewer viewer;
    HWND companion = nullptr;
    ASSERT_NO_FATAL_FAILURE(StartWithCompanion(&viewer, &companion));
    ASSERT_TRUE(WaitUntil([&] { return CommandsTo(companion).size() == 1; }, 3000));
    for (int id : {IDM_EXPLORER_LARGE, IDM_EXPLORER_DEFAULT, IDM_EXPLORER_LIST})
        viewer.Command(id);
    EXPECT_TRUE(WaitUntil([&] { return CommandsTo(companion).size() == 3; }, 3000));
    Sleep(300);
    EXPECT_EQ(CommandsTo(companion), (std::vector<UINT>{28716, 28713, 28715}));
    viewer.Close();
    EXPECT_TRUE(WaitForClose(companion));
    Settings stored = DefaultSettings();
    ASSERT_TRUE(ReadSettings(&stored));
    EXPECT_EQ(stored.explorerViewMode, 3);
}

TEST_F(StandinTest, ClosingTheViewerClosesTheCompanionAndKeepsItsWidth)
{
    enum class Action { Resize, Minimize, PlacementOff, ExplorerOff };
    struct Case {
        const char* name;
        Action action;
        int32_t width;
        bool open;
        bool synchronised;
    };
    const Case cases[] = {
        {"both on, normal: its width", Action::Resize, 333, true, true},
        {"both on, minimized: the width saved before", Action::Minimize, 250, true, true},
        {"placement off: none", Action::PlacementOff, -1, true, false},
        {"companion off: none", Action::ExplorerOff, -1, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DeleteFileA(LogPath().c_str());
        Settings settings = TestSettings();
        settings.explorerWidth = 250;
        Viewer viewer;
        HWND companion = nullptr;
        ASSERT_NO_FATAL_FAILURE(StartWithCompanion(&viewer, &companion, settings));
        ExpectRect(companion, 600, 50, 250, 400);
        switch (c.action) {
        case Action::Resize:
            MoveWindow(companion, 620, 70, 333, 300, TRUE);
            break;
        case Action::Minimize:
            ShowWindow(companion, SW_MINIMIZE);
            break;
        case Action::PlacementOff:
            viewer.Key(VK_F7);
            break;
        case Action::ExplorerOff:
            viewer.Key(VK_F6);
            break;
        }
        Sleep(300);
        viewer.Close();
        EXPECT_TRUE(WaitForClose(companion));

        Settings stored = DefaultSettings();
        ASSERT_TRUE(ReadSettings(&stored));
        EXPECT_EQ(stored.explorerWidth, c.width);
        EXPECT_EQ(stored.explorerOpen, c.open);
        EXPECT_EQ(stored.placementSynchronised, c.synchronised);
        EXPECT_EQ(stored.explorerViewMode, 4);
    }
}

TEST_F(StandinTest, LaunchWhoseWindowNeverComesGivesUpSilently)
{
    // The stand-in makes its window only after two seconds, long after the
    // launch's ten ticks.
    SetEnvironmentVariableA("ORVELA_STANDIN_MODE", "late-window");
    WriteSettings(TestSettings());
    Viewer viewer;
    ASSERT_TRUE(viewer.Start());
    ASSERT_TRUE(WaitUntil([] { return EventsOf("start").size() == 1; }));
    DWORD late = EventsOf("start")[0].processId;
    // The launch ends the process it started, so no window comes later.
    EXPECT_TRUE(WaitUntil([&] { return ProcessEnded(late); }, 5000));
    Sleep(2500);
    EXPECT_TRUE(WindowsOfClass(kExplorerClass, false).empty());
    EXPECT_TRUE(EventsOf("window").empty());
    EXPECT_EQ(WaitForMessageBox(viewer.Id(), 0).window, nullptr);

    // Nothing is pending any more: the next change of folder starts again.
    viewer.Command(DriveCommand('M'));
    EXPECT_TRUE(WaitUntil([] { return EventsOf("start").size() == 2; }, 5000));
    EXPECT_TRUE(WaitUntil([&] { return ProcessEnded(EventsOf("start")[1].processId); }, 5000));
    EXPECT_EQ(WaitForMessageBox(viewer.Id(), 0).window, nullptr);
    viewer.Close();
}

TEST_F(StandinTest, FatalExitTakesAPendingBrowserWithIt)
{
    // A stand-in that never makes a window and never ends by itself.
    SetEnvironmentVariableA("ORVELA_STANDIN_MODE", "no-window");
    WriteSettings(TestSettings());
    ChildProcess probe;
    ASSERT_TRUE(probe.Start(ModuleDirectory() + "\\fatal_probe.exe", "fatal-in-viewer"));
    // Past the about box, but not through WaitForViewerWindow, which would
    // wait for the launch to end: the fatal box comes while it is pending.
    MessageBoxInfo box;
    ASSERT_TRUE(WaitUntil([&] {
        if (HWND about = FindAboutBox(probe.Id()))
            CloseAboutBox(about);
        box = WaitForMessageBox(probe.Id(), 0);
        return box.caption == "Orvela - Critical Error";
    }));
    // The browser may not have come as far as its log yet: it is found as
    // the viewer's child.
    std::vector<DWORD> browsers = ChildProcesses(probe.Id());
    ASSERT_EQ(browsers.size(), 1u);
    PressDialogButton(box.window, IDOK);
    DWORD exitCode = 99;
    ASSERT_TRUE(probe.Wait(kTimeout, &exitCode));
    // The launch was still waiting for the browser's window: the browser
    // ends with the viewer.
    EXPECT_TRUE(WaitUntil([&] { return ProcessEnded(browsers[0]); }, 3000));
}

TEST_F(StandinTest, ExplorerThatCannotStartIsReportedOncePerAttempt)
{
    ASSERT_TRUE(DeleteFileA(target_.c_str()));
    Settings settings = TestSettings();
    settings.explorerOpen = false;
    WriteSettings(settings);
    Viewer viewer;
    ASSERT_TRUE(viewer.Start());

    // F6 and then each change of folder tries again.
    const std::function<void()> attempts[] = {
        [&] { viewer.Key(VK_F6); },
        [&] { viewer.Command(DriveCommand('M')); },
        [&] { viewer.Command(DriveCommand('C')); },
    };
    for (const auto& attempt : attempts) {
        attempt();
        MessageBoxInfo box = WaitForMessageBox(viewer.Id(), kTimeout);
        ASSERT_NE(box.window, nullptr);
        EXPECT_EQ(box.text, "Error: Could Not Start Explorer Window");
        EXPECT_EQ(box.caption, "Orvela - Evalution Version");
        EXPECT_EQ(box.owner, viewer.main);
        PressDialogButton(box.window, IDOK);
        EXPECT_TRUE(WaitUntil([&] { return !IsWindow(box.window); }, 5000));
        EXPECT_EQ(WaitForMessageBox(viewer.Id(), 500).window, nullptr);
    }
    EXPECT_TRUE(viewer.ToolbarButtonChecked(IDM_VIEW_EXPLORER));
    viewer.Close();
}

// What Wine's own explorer.exe makes of the viewer's launches: a window of
// its own class ("ExplorerWClass"), which it shows itself. The viewer must
// stay usable and leave nothing behind.
TEST(WinesOwnExplorer, TwentyFolderChangesLeaveNoPileOfWindowsOrProcesses)
{
    DeleteSettingsKey();
    WriteSettings(TestSettings());
    // Wine's desktop is an explorer.exe too: have it running before counting.
    GetDesktopWindow();
    const int processesBefore = CountProcesses("explorer.exe");
    const size_t windowsBefore = WindowsOfClass("ExplorerWClass", false).size();

    Viewer viewer;
    ASSERT_TRUE(viewer.Start());
    int mostProcesses = 0;
    size_t mostWindows = 0;
    DWORD longestShown = 0; // how long a window of Wine's browser stayed on screen
    int flashes = 0;
    int foreground = 0;
    const int changes = 20;
    for (int i = 0; i < changes; ++i) {
        viewer.Command(DriveCommand(i % 2 ? 'C' : 'M'));
        DWORD start = GetTickCount();
        DWORD shownSince = 0;
        bool flashed = false;
        while (GetTickCount() - start < 1500) {
            mostProcesses = std::max(mostProcesses, CountProcesses("explorer.exe") - processesBefore);
            mostWindows = std::max(mostWindows, WindowsOfClass("ExplorerWClass", false).size() - windowsBefore);
            DWORD now = GetTickCount();
            if (!WindowsOfClass("ExplorerWClass", true).empty()) {
                flashed = true;
                if (!shownSince)
                    shownSince = now;
                longestShown = std::max(longestShown, now - shownSince);
            } else {
                shownSince = 0;
            }
            Sleep(10);
        }
        flashes += flashed;
        foreground += GetForegroundWindow() == viewer.main;
        ASSERT_EQ(WaitForMessageBox(viewer.Id(), 0).window, nullptr) << "change " << i;
        DWORD_PTR answer = 0;
        ASSERT_TRUE(SendMessageTimeoutA(viewer.main, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 5000, &answer));
    }
    WaitUntil([&] { return CountProcesses("explorer.exe") == processesBefore; }, 5000);
    const int processesLeft = CountProcesses("explorer.exe") - processesBefore;
    const size_t windowsLeft = WindowsOfClass("ExplorerWClass", false).size() - windowsBefore;
    std::printf("Wine's explorer.exe over %d folder changes: at most %d more explorer.exe processes and %u more "
                "ExplorerWClass windows at a time, %d and %u left afterwards; its window showed after %d changes, "
                "for at most %lu ms; CabinetWClass windows: %u; the viewer was the foreground window after %d of "
                "the changes\n",
                changes, mostProcesses, unsigned(mostWindows), processesLeft, unsigned(windowsLeft), flashes,
                static_cast<unsigned long>(longestShown), unsigned(WindowsOfClass(kExplorerClass, false).size()),
                foreground);
    EXPECT_LE(mostProcesses, 1);
    EXPECT_EQ(processesLeft, 0);
    EXPECT_EQ(windowsLeft, 0u);
    EXPECT_TRUE(WaitUntil([&] { return GetForegroundWindow() == viewer.main; }, 3000));
    viewer.Close();
    EXPECT_EQ(CountProcesses("explorer.exe"), processesBefore);
    DeleteSettingsKey();
}

} // namespace
