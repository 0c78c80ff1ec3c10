// The folder reader's figures under Wine, run by bench/reading_figures.sh:
//   reading_bench scan PATH RUNS LIST     the viewer's reader, "&All"
//   reading_bench direct PATH RUNS LIST   a reader that never changes the
//                                         current directory, for comparison
//   reading_bench command RUNS LIST CMD   a command line, run RUNS times
//                                         (LIST: its output of the first run)
//   reading_bench memory PATH             heap bytes per folder node
//   reading_bench startup RUNS (EXE CLASS)...  process start to the first
//                                         tree painted in a window of CLASS
//   reading_bench canvas FANOUT           largest tree the canvas still holds
//   reading_bench viewer FOLDER           the real viewer, "&All" on FOLDER of
//                                         the first fixed drive: does it fit?
// Times are printed one line a run, in milliseconds; LIST receives the full
// path of every folder below PATH, one a line, to compare the trees.
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "tests/win32/measuring_host.h"
#include "tests/win32/test_support.h"
#include "viewer/base/registry.h"
#include "viewer/frame/application.h"
#include "viewer/frame/globals.h"
#include "viewer/frame/startup.h"
#include "viewer/tree/directory_node.h"
#include "viewer/tree/layout.h"
#include "viewer/tree/tree_host.h"
#include "viewer/view/box_geometry.h"

namespace {

double Milliseconds(const LARGE_INTEGER& from, const LARGE_INTEGER& to)
{
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return 1000.0 * static_cast<double>(to.QuadPart - from.QuadPart) / static_cast<double>(frequency.QuadPart);
}

LARGE_INTEGER Now()
{
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return now;
}

using BenchHost = testsupport::MeasuringHost;

int32_t CountNodes(const DirectoryNode& node)
{
    int32_t count = 1;
    for (int32_t i = 0; i < node.childCount; ++i)
        count += CountNodes(*node.children[i]);
    return count;
}

size_t NameCharacters(const DirectoryNode& node)
{
    size_t count = std::strlen(node.name);
    for (int32_t i = 0; i < node.childCount; ++i)
        count += NameCharacters(*node.children[i]);
    return count;
}

void WritePaths(const DirectoryNode& node, FILE* out)
{
    for (int32_t i = 0; i < node.childCount; ++i) {
        std::fprintf(out, "%s\n", node.children[i]->FullPath().get());
        WritePaths(*node.children[i], out);
    }
}

bool WriteList(const DirectoryNode& root, const char* listPath)
{
    FILE* out = std::fopen(listPath, "w");
    if (!out)
        return false;
    WritePaths(root, out);
    std::fclose(out);
    return true;
}

DirectoryNode* ReadAll(BenchHost& host, const char* path)
{
    host.depthLimit = kBlendAll;
    if (!SetCurrentDirectoryA(path))
        return nullptr;
    return DirectoryNode::Read(path, 0, &host, nullptr);
}

// --- The other way of reading: full paths, no current directory -------------

// Lists folder's subfolders by FindFirstFileW on "folder\*" and builds the
// same nodes as the viewer's reader (the benchmark trees hold ASCII names
// only, so no name needs the viewer's checks).
void ReadDirect(DirectoryNode& node, std::wstring& path, BenchHost& host)
{
    size_t length = path.size();
    path += L"\\*";
    WIN32_FIND_DATAW entry;
    HANDLE find = FindFirstFileW(path.c_str(), &entry);
    path.resize(length);
    std::vector<DirectoryNode*> children;
    if (find != INVALID_HANDLE_VALUE) {
        do {
            if (!(entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
                continue;
            const WCHAR* n = entry.cFileName;
            if ((n[0] == L'.' && n[1] == 0) || (n[0] == L'.' && n[1] == L'.' && n[2] == 0))
                continue;
            char name[2 * MAX_PATH];
            WideCharToMultiByte(CP_ACP, 0, n, -1, name, sizeof name, nullptr, nullptr);
            children.push_back(new DirectoryNode(name, node.depth + 1, &host, &node));
        } while (FindNextFileW(find, &entry));
        FindClose(find);
    }
    node.AttachChildren(children.data(), static_cast<int32_t>(children.size()));
    node.collapsed = children.empty();
    for (DirectoryNode* child : children) {
        path += L'\\';
        for (const char* c = child->name; *c; ++c)
            path += static_cast<WCHAR>(static_cast<unsigned char>(*c));
        ReadDirect(*child, path, host);
        path.resize(length);
    }
}

// --- Commands -----------------------------------------------------------------

int Scan(const char* path, int runs, const char* listPath, bool direct)
{
    for (int run = 0; run < runs; ++run) {
        BenchHost host;
        LARGE_INTEGER start = Now();
        std::unique_ptr<DirectoryNode> root;
        if (direct) {
            root.reset(new DirectoryNode(path, 0, &host, nullptr));
            std::wstring widePath;
            for (const char* c = path; *c; ++c)
                widePath += static_cast<WCHAR>(static_cast<unsigned char>(*c));
            ReadDirect(*root, widePath, host);
        } else {
            root.reset(ReadAll(host, path));
        }
        LARGE_INTEGER end = Now();
        if (!root) {
            std::fprintf(stderr, "cannot read %s\n", path);
            return 1;
        }
        std::printf("%.1f ms %d folders\n", Milliseconds(start, end), CountNodes(*root) - 1);
        if (run == 0 && !WriteList(*root, listPath))
            return 1;
    }
    return 0;
}

// Runs the command line and waits; its output goes to output (or is
// dropped).
double RunCommand(const std::string& commandLine, HANDLE output)
{
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = output;
    startup.hStdError = output;
    PROCESS_INFORMATION process = {};
    std::vector<char> line(commandLine.begin(), commandLine.end());
    line.push_back('\0');
    LARGE_INTEGER start = Now();
    if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process))
        return -1;
    WaitForSingleObject(process.hProcess, INFINITE);
    LARGE_INTEGER end = Now();
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return Milliseconds(start, end);
}

HANDLE OpenOutput(const char* path)
{
    SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
    return CreateFileA(path, GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
}

int Command(int runs, const char* listPath, const std::string& commandLine)
{
    for (int run = 0; run < runs; ++run) {
        HANDLE output = OpenOutput(run == 0 ? listPath : "NUL");
        if (output == INVALID_HANDLE_VALUE)
            return 1;
        double elapsed = RunCommand(commandLine, output);
        CloseHandle(output);
        if (elapsed < 0)
            return 1;
        std::printf("%.1f ms\n", elapsed);
    }
    return 0;
}

// Every busy block of every heap of the process, with the heap's own
// bookkeeping for it, and the memory the heaps have committed.
struct HeapCounts {
    uint64_t blocks = 0;
    uint64_t dataBytes = 0;
    uint64_t overheadBytes = 0;
    uint64_t committedBytes = 0;
};

HeapCounts CountHeaps()
{
    HeapCounts counts;
    HANDLE heaps[256];
    DWORD heapCount = GetProcessHeaps(256, heaps);
    for (DWORD i = 0; i < heapCount && i < 256; ++i) {
        HeapLock(heaps[i]);
        PROCESS_HEAP_ENTRY entry = {};
        while (HeapWalk(heaps[i], &entry)) {
            if (entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) {
                ++counts.blocks;
                counts.dataBytes += entry.cbData;
                counts.overheadBytes += entry.cbOverhead;
            } else if (entry.wFlags & PROCESS_HEAP_REGION) {
                counts.committedBytes += entry.Region.dwCommittedSize;
            }
        }
        HeapUnlock(heaps[i]);
    }
    return counts;
}

int Memory(const char* path)
{
    BenchHost host;
    HeapCounts before = CountHeaps();
    std::unique_ptr<DirectoryNode> root(ReadAll(host, path));
    if (!root)
        return 1;
    HeapCounts after = CountHeaps();
    double nodes = CountNodes(*root);
    double names = static_cast<double>(NameCharacters(*root));
    double data = static_cast<double>(after.dataBytes - before.dataBytes);
    double overhead = static_cast<double>(after.overheadBytes - before.overheadBytes);
    double committed = static_cast<double>(after.committedBytes) - static_cast<double>(before.committedBytes);
    std::printf("nodes %.0f, name characters %.0f (%.2f a node), heap blocks %+lld\n", nodes, names, names / nodes,
                static_cast<long long>(after.blocks - before.blocks));
    std::printf("sizeof(DirectoryNode) %u\n", static_cast<unsigned>(sizeof(DirectoryNode)));
    std::printf("requested bytes a node beyond the name's characters: %.1f\n", (data - names) / nodes);
    std::printf("with the heap's overhead: %.1f\n", (data + overhead - names) / nodes);
    std::printf("committed heap memory a node beyond the name's characters: %.1f\n", (committed - names) / nodes);
    return 0;
}

// --- Start-up -----------------------------------------------------------------

struct WindowSearch {
    DWORD processId;
    const char* className;
    HWND found;
};

// The process's visible window of the class: a top-level one or a child of
// one (the viewer's tree is drawn in its view window; the toolbar beside it
// holds the same colour). Searched on every poll without a pause, unlike
// the tests' window search, so that the time is not rounded up.
BOOL CALLBACK FindProcessWindow(HWND window, LPARAM parameter)
{
    WindowSearch* search = reinterpret_cast<WindowSearch*>(parameter);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner != search->processId || !IsWindowVisible(window))
        return TRUE;
    char className[64] = "";
    GetClassNameA(window, className, sizeof className);
    HWND found = lstrcmpA(className, search->className) == 0 ? window
                                                                : FindWindowExA(window, nullptr, search->className, nullptr);
    if (found && IsWindowVisible(found)) {
        search->found = found;
        return FALSE;
    }
    return TRUE;
}

// Whether the client area of window shows the root box's fill on screen.
bool ShowsRootFill(HWND window)
{
    RECT client;
    GetClientRect(window, &client);
    POINT origin = {0, 0};
    ClientToScreen(window, &origin);
    int width = client.right;
    int height = client.bottom;
    if (width <= 0 || height <= 0)
        return false;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ previous = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, screen, origin.x, origin.y, SRCCOPY);
    GdiFlush();
    bool found = false;
    const uint32_t* pixels = static_cast<const uint32_t*>(bits);
    for (int i = 0; i < width * height && !found; ++i)
        found = (pixels[i] & 0x00FFFFFF) == 0x00008040; // RGB(0, 128, 64) as BGRA
    SelectObject(memory, previous);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return found;
}

// Without a window manager nothing repaints the screen under a window that
// went away, and a new window shows those pixels until it paints: so the
// screen is painted white before each start, or the last run's root box
// would be found at once.
void WipeScreen()
{
    int width = GetSystemMetrics(SM_CXSCREEN);
    int height = GetSystemMetrics(SM_CYSCREEN);
    HWND cover = CreateWindowExA(WS_EX_TOPMOST, "STATIC", nullptr, WS_POPUP | SS_WHITERECT, 0, 0, width, height,
                                 nullptr, nullptr, nullptr, nullptr);
    ShowWindow(cover, SW_SHOW);
    UpdateWindow(cover);
    // Until the screen itself shows white in the middle.
    for (int i = 0; i < 100; ++i) {
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&message);
        HDC screen = GetDC(nullptr);
        COLORREF middle = GetPixel(screen, width / 2, height / 2);
        ReleaseDC(nullptr, screen);
        if (middle == RGB(255, 255, 255))
            break;
        Sleep(10);
    }
    DestroyWindow(cover);
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageA(&message);
}

struct StartupTimes {
    double tree = -1;     // process start to the first frame with the root box
    double boxShown = -1; // ... to the about box, when one came up
    double boxGone = -1;  // ... to the about box closed again
};

// Process start to the first frame that shows the fill. The viewer's
// start-up waits on its about box: it is closed as soon as it shows, as
// if the user pressed "OK" at once.
StartupTimes TimeToFirstTree(const std::string& program, const std::string& className)
{
    WipeScreen();
    StartupTimes times;
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    std::string line = "\"" + program + "\"";
    std::vector<char> buffer(line.begin(), line.end());
    buffer.push_back('\0');
    LARGE_INTEGER start = Now();
    if (!CreateProcessA(nullptr, buffer.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return times;
    WindowSearch search = {process.dwProcessId, className.c_str(), nullptr};
    while (Milliseconds(start, Now()) < 30000) {
        if (HWND box = testsupport::FindAboutBox(process.dwProcessId)) {
            if (times.boxShown < 0)
                times.boxShown = Milliseconds(start, Now());
            testsupport::CloseAboutBox(box);
            times.boxGone = Milliseconds(start, Now());
        }
        if (!search.found)
            EnumWindows(FindProcessWindow, reinterpret_cast<LPARAM>(&search));
        if (search.found && ShowsRootFill(search.found)) {
            times.tree = Milliseconds(start, Now());
            break;
        }
        Sleep(1);
    }
    if (search.found)
        PostMessageA(GetAncestor(search.found, GA_ROOT), WM_CLOSE, 0, 0);
    if (WaitForSingleObject(process.hProcess, 10000) != WAIT_OBJECT_0)
        TerminateProcess(process.hProcess, 1);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return times;
}

// programs: pairs of a program and the class of the window it paints in.
// One line a time: the program's name, what was timed, milliseconds.
int Startup(int runs, const std::vector<std::string>& programs)
{
    for (int run = 0; run < runs; ++run) {
        for (size_t i = 0; i + 1 < programs.size(); i += 2) {
            std::string name = programs[i].substr(programs[i].find_last_of("\\/") + 1);
            name = name.substr(0, name.find('.'));
            StartupTimes times = TimeToFirstTree(programs[i], programs[i + 1]);
            std::printf("%s-tree %.1f\n", name.c_str(), times.tree);
            if (times.boxShown >= 0) {
                std::printf("%s-about-box %.1f\n", name.c_str(), times.boxShown);
                std::printf("%s-tree-after-box %.1f\n", name.c_str(), times.tree - times.boxGone);
            }
        }
        std::fflush(stdout);
    }
    return 0;
}

// --- The canvas ---------------------------------------------------------------

// A tree of count folders below the root, filled breadth first with fanout
// children a folder, named like the generated benchmark trees.
std::unique_ptr<DirectoryNode> FannedTree(BenchHost& host, int32_t count, int32_t fanout)
{
    std::unique_ptr<DirectoryNode> root(new DirectoryNode("R:\\", 0, &host, nullptr));
    std::vector<DirectoryNode*> level = {root.get()};
    int32_t made = 0;
    while (made < count && !level.empty()) {
        std::vector<DirectoryNode*> next;
        for (DirectoryNode* parent : level) {
            std::vector<DirectoryNode*> children;
            for (int32_t i = 0; i < fanout && made < count; ++i, ++made) {
                char name[32];
                std::snprintf(name, sizeof name, "folder_%02d", static_cast<int>(i));
                children.push_back(new DirectoryNode(name, parent->depth + 1, &host, parent));
            }
            parent->AttachChildren(children.data(), static_cast<int32_t>(children.size()));
            parent->collapsed = children.empty();
            next.insert(next.end(), children.begin(), children.end());
        }
        level.swap(next);
    }
    return root;
}

// Lays out count folders and makes the canvas for them as the view does: a
// bitmap compatible with a window's DC.
bool CanvasFits(HWND window, int32_t count, int32_t fanout, CanvasSize* size)
{
    BenchHost host;
    std::unique_ptr<DirectoryNode> root = FannedTree(host, count, fanout);
    host.rootNode = root.get();
    LayoutTree(host);
    *size = CanvasSizeFor(root->boxWidth, root->depthExtent, host.metrics.boxRise);
    HDC windowContext = GetDC(window);
    HBITMAP canvas = CreateCompatibleBitmap(windowContext, size->width, size->height);
    ReleaseDC(window, windowContext);
    if (!canvas)
        return false;
    DeleteObject(canvas);
    return true;
}

int Canvas(int32_t fanout)
{
    HWND window = CreateWindowA("STATIC", "canvas", WS_OVERLAPPEDWINDOW, 0, 0, 200, 200, nullptr, nullptr, nullptr,
                                nullptr);
    int32_t fits = 0;
    int32_t fails = 1000;
    CanvasSize size = {};
    // Grow until a canvas fails, then halve the gap.
    while (CanvasFits(window, fails, fanout, &size)) {
        std::printf("%d folders: %d x %d fits\n", fails, size.width, size.height);
        fits = fails;
        fails *= 2;
    }
    std::printf("%d folders: %d x %d fails\n", fails, size.width, size.height);
    while (fails - fits > fits / 200 + 1) {
        int32_t middle = fits + (fails - fits) / 2;
        bool ok = CanvasFits(window, middle, fanout, &size);
        std::printf("%d folders: %d x %d %s\n", middle, size.width, size.height, ok ? "fits" : "fails");
        (ok ? fits : fails) = middle;
    }
    CanvasFits(window, fits, fanout, &size);
    std::printf("largest: %d folders, canvas %d x %d (%.0f MB at 32 bits a pixel)\n", fits, size.width, size.height,
                4.0 * size.width * size.height / 1048576.0);
    DestroyWindow(window);
    return 0;
}

// The viewer itself, in this process: the folder of the first fixed drive
// is opened with "&All", as a double-click would with that blend depth.
int Viewer(const char* folderName)
{
    HINSTANCE instance = GetModuleHandleA(nullptr);
    RegisterViewerClasses(instance);
    g_frameRegistry = new MessageRegistry;
    {
        testsupport::AboutBoxCloser closer;
        if (!CreateMainWindow(instance, SW_SHOWNORMAL))
            return 1;
    }
    Application& app = *g_currentApplication;
    DirectoryNode* folder = nullptr;
    for (int32_t i = 0; i < app.rootNode->childCount; ++i)
        if (lstrcmpiA(app.rootNode->children[i]->name, folderName) == 0)
            folder = app.rootNode->children[i];
    if (!folder) {
        std::fprintf(stderr, "no folder %s on %s\n", folderName, app.rootNode->name);
        return 1;
    }
    size_t boxes = 0;
    {
        testsupport::BoxAnswerer answers;
        folder->Expand(kBlendAll, false);
        Sleep(500);
        boxes = answers.Boxes().size();
    }
    std::printf("%s: %d folders read, canvas %d x %d, %s\n", folderName, CountNodes(*folder) - 1,
                app.view.canvasWidth, app.view.canvasHeight,
                app.rootNode->collapsed ? "collapsed by the low-memory path" : "shown fully expanded");
    std::printf("message boxes: %u\n", static_cast<unsigned>(boxes));
    PostMessageA(app.mainWindow, WM_CLOSE, 0, 0);
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    delete g_frameRegistry;
    g_frameRegistry = nullptr;
    return 0;
}

int Usage()
{
    std::fprintf(stderr, "usage: reading_bench scan|direct PATH RUNS LIST | command RUNS LIST CMD... | memory PATH |"
                         " startup RUNS (EXE CLASS)... | canvas FANOUT | viewer FOLDER\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
        return Usage();
    std::string action = argv[1];
    if ((action == "scan" || action == "direct") && argc == 5)
        return Scan(argv[2], std::atoi(argv[3]), argv[4], action == "direct");
    if (action == "command" && argc >= 5) {
        std::string line;
        for (int i = 4; i < argc; ++i)
            line += (i > 4 ? " " : "") + std::string(argv[i]);
        return Command(std::atoi(argv[2]), argv[3], line);
    }
    if (action == "memory" && argc == 3)
        return Memory(argv[2]);
    if (action == "startup" && argc >= 4)
        return Startup(std::atoi(argv[2]), std::vector<std::string>(argv + 3, argv + argc));
    if (action == "canvas" && argc == 3)
        return Canvas(std::atoi(argv[2]));
    if (action == "viewer" && argc == 3)
        return Viewer(argv[2]);
    return Usage();
}
