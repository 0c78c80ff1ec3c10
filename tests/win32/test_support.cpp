#include "tests/win32/test_support.h"

#include <tlhelp32.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "viewer/resources/resource.h"

namespace testsupport {

std::string ModuleDirectory()
{
    char path[MAX_PATH];
    DWORD length = GetModuleFileNameA(nullptr, path, sizeof path);
    std::string directory(path, length);
    return directory.substr(0, directory.find_last_of('\\'));
}

std::string DistDirectory()
{
    const char* dist = std::getenv("ORVELA_DIST");
    return dist ? dist : ModuleDirectory() + "\\..\\dist";
}

ChildProcess::~ChildProcess()
{
    if (info_.hProcess) {
        if (WaitForSingleObject(info_.hProcess, 0) == WAIT_TIMEOUT)
            TerminateProcess(info_.hProcess, 255);
        CloseHandle(info_.hProcess);
        CloseHandle(info_.hThread);
    }
}

bool ChildProcess::Start(const std::string& program, const std::string& arguments, const char* workingDirectory,
                         int showCommand)
{
    std::string commandLine = "\"" + program + "\"";
    if (!arguments.empty())
        commandLine += " " + arguments;
    std::vector<char> buffer(commandLine.begin(), commandLine.end());
    buffer.push_back('\0');
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = static_cast<WORD>(showCommand);
    return CreateProcessA(program.c_str(), buffer.data(), nullptr, nullptr, FALSE, 0, nullptr, workingDirectory,
                          &startup, &info_) != FALSE;
}

bool ChildProcess::Wait(DWORD milliseconds, DWORD* exitCode)
{
    if (WaitForSingleObject(info_.hProcess, milliseconds) != WAIT_OBJECT_0)
        return false;
    GetExitCodeProcess(info_.hProcess, exitCode);
    return true;
}

std::string WindowText(HWND window)
{
    char text[1024];
    int length = GetWindowTextA(window, text, sizeof text);
    return std::string(text, length > 0 ? length : 0);
}

std::string ClassName(HWND window)
{
    char name[256];
    int length = GetClassNameA(window, name, sizeof name);
    return std::string(name, length > 0 ? length : 0);
}

namespace {

struct Search {
    DWORD processId;
    const char* className;
    const char* title;
    HWND found;
};

BOOL CALLBACK MatchWindow(HWND window, LPARAM parameter)
{
    auto* search = reinterpret_cast<Search*>(parameter);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner != search->processId || !IsWindowVisible(window))
        return TRUE;
    if (ClassName(window) != search->className)
        return TRUE;
    if (search->title && WindowText(window) != search->title)
        return TRUE;
    search->found = window;
    return FALSE;
}

BOOL CALLBACK CollectStaticText(HWND child, LPARAM parameter)
{
    auto* text = reinterpret_cast<std::string*>(parameter);
    if (ClassName(child) == "Static") {
        std::string own = WindowText(child);
        if (!own.empty())
            *text += own;
    }
    return TRUE;
}

} // namespace

HWND WaitForWindow(DWORD processId, const char* className, const char* title, DWORD milliseconds)
{
    DWORD start = GetTickCount();
    for (;;) {
        Search search = {processId, className, title, nullptr};
        EnumWindows(MatchWindow, reinterpret_cast<LPARAM>(&search));
        if (search.found || GetTickCount() - start > milliseconds)
            return search.found;
        Sleep(50);
    }
}

MessageBoxInfo WaitForMessageBox(DWORD processId, DWORD milliseconds)
{
    MessageBoxInfo info;
    info.window = WaitForWindow(processId, "#32770", nullptr, milliseconds);
    if (!info.window)
        return info;
    // The text control may be filled just after the box appears.
    for (int attempt = 0; attempt < 40 && info.text.empty(); ++attempt) {
        EnumChildWindows(info.window, CollectStaticText, reinterpret_cast<LPARAM>(&info.text));
        if (info.text.empty())
            Sleep(50);
    }
    info.caption = WindowText(info.window);
    info.owner = GetWindow(info.window, GW_OWNER);
    return info;
}

BoxAnswerer::BoxAnswerer(int button) : button_(button)
{
    InitializeCriticalSection(&lock_);
    thread_ = CreateThread(nullptr, 0, Watch, this, 0, nullptr);
}

BoxAnswerer::~BoxAnswerer()
{
    InterlockedExchange(&stop_, 1);
    WaitForSingleObject(thread_, INFINITE);
    CloseHandle(thread_);
    DeleteCriticalSection(&lock_);
}

std::vector<MessageBoxInfo> BoxAnswerer::Boxes()
{
    EnterCriticalSection(&lock_);
    std::vector<MessageBoxInfo> copy = boxes_;
    LeaveCriticalSection(&lock_);
    return copy;
}

DWORD WINAPI BoxAnswerer::Watch(void* parameter)
{
    auto* self = static_cast<BoxAnswerer*>(parameter);
    while (!self->stop_) {
        MessageBoxInfo box = WaitForMessageBox(GetCurrentProcessId(), 0);
        if (box.window) {
            EnterCriticalSection(&self->lock_);
            self->boxes_.push_back(box);
            LeaveCriticalSection(&self->lock_);
            PressDialogButton(box.window, self->button_);
            // Wait for it to go, so it is not recorded twice.
            for (int i = 0; i < 200 && IsWindow(box.window); ++i)
                Sleep(10);
        }
        Sleep(20);
    }
    return 0;
}

namespace {

BOOL CALLBACK MatchAboutBox(HWND window, LPARAM parameter)
{
    auto* search = reinterpret_cast<Search*>(parameter);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner != search->processId || !IsWindowVisible(window) || ClassName(window) != "#32770")
        return TRUE;
    if (!GetDlgItem(window, IDC_ABOUT_AUTHOR) || !GetDlgItem(window, IDC_ABOUT_VERSION))
        return TRUE;
    search->found = window;
    return FALSE;
}

} // namespace

HWND FindAboutBox(DWORD processId)
{
    Search search = {processId, nullptr, nullptr, nullptr};
    EnumWindows(MatchAboutBox, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

bool CloseAboutBox(HWND box)
{
    PressDialogButton(box, IDOK);
    for (int i = 0; i < 500 && IsWindow(box); ++i)
        Sleep(10);
    return !IsWindow(box);
}

namespace {

const DWORD kCompanionLaunchTime = 5000;

// A process the viewer has started (its file-browser companion) that runs
// and shows no companion window yet. Wine's desktop, which the viewer may
// have started too, is not one.
bool CompanionLaunchPending(DWORD viewerId)
{
    DWORD desktop = 0;
    GetWindowThreadProcessId(GetDesktopWindow(), &desktop);
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    PROCESSENTRY32 entry = {};
    entry.dwSize = sizeof entry;
    bool pending = false;
    for (BOOL more = Process32First(snapshot, &entry); more && !pending; more = Process32Next(snapshot, &entry))
        pending = entry.th32ParentProcessID == viewerId && entry.th32ProcessID != desktop &&
                  !WaitForWindow(entry.th32ProcessID, "CabinetWClass", nullptr, 0);
    CloseHandle(snapshot);
    return pending;
}

} // namespace

HWND WaitForViewerWindow(DWORD processId, DWORD milliseconds)
{
    DWORD start = GetTickCount();
    HWND main = nullptr;
    while (!(main = WaitForWindow(processId, "orvelclass", "Orvela - Evalution Version", 0))) {
        if (HWND box = FindAboutBox(processId))
            CloseAboutBox(box);
        if (GetTickCount() - start > milliseconds)
            return nullptr;
        Sleep(50);
    }
    // The viewer starts its file-browser companion at start-up; until that
    // launch has ended (its window shown, or the browser ended, as Wine's is
    // after it flashed up) the screen does not hold still.
    start = GetTickCount();
    while (CompanionLaunchPending(processId) && GetTickCount() - start < kCompanionLaunchTime)
        Sleep(50);
    return main;
}

AboutBoxCloser::AboutBoxCloser()
{
    thread_ = CreateThread(nullptr, 0, Watch, this, 0, nullptr);
}

AboutBoxCloser::~AboutBoxCloser()
{
    InterlockedExchange(&stop_, 1);
    WaitForSingleObject(thread_, INFINITE);
    CloseHandle(thread_);
}

DWORD WINAPI AboutBoxCloser::Watch(void* parameter)
{
    auto* self = static_cast<AboutBoxCloser*>(parameter);
    while (!self->stop_) {
        if (HWND box = FindAboutBox(GetCurrentProcessId())) {
            InterlockedIncrement(&self->closed_);
            CloseAboutBox(box);
        }
        Sleep(20);
    }
    return 0;
}

int ScreenCapture::Count(COLORREF colour) const
{
    int count = 0;
    for (COLORREF pixel : pixels)
        count += pixel == colour;
    return count;
}

namespace {

ScreenCapture CaptureScreen(const RECT& area)
{
    ScreenCapture capture;
    POINT origin = {area.left, area.top};
    capture.width = area.right - area.left;
    capture.height = area.bottom - area.top;

    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = capture.width;
    info.bmiHeader.biHeight = -capture.height; // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ previous = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, capture.width, capture.height, screen, origin.x, origin.y, SRCCOPY);
    GdiFlush();
    const auto* quads = static_cast<const RGBQUAD*>(bits);
    capture.pixels.reserve(static_cast<size_t>(capture.width) * capture.height);
    for (int i = 0; i < capture.width * capture.height; ++i)
        capture.pixels.push_back(RGB(quads[i].rgbRed, quads[i].rgbGreen, quads[i].rgbBlue));
    SelectObject(memory, previous);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return capture;
}

} // namespace

ScreenCapture CaptureClient(HWND window)
{
    RECT client;
    GetClientRect(window, &client);
    POINT origin = {0, 0};
    ClientToScreen(window, &origin);
    return CaptureScreen({origin.x, origin.y, origin.x + client.right, origin.y + client.bottom});
}

ScreenCapture CaptureWindow(HWND window)
{
    RECT area;
    GetWindowRect(window, &area);
    return CaptureScreen(area);
}

bool ScreenCapture::Save(const std::string& path) const
{
    int stride = (width * 3 + 3) & ~3;
    BITMAPFILEHEADER file = {};
    BITMAPINFOHEADER header = {};
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof file + sizeof header;
    file.bfSize = file.bfOffBits + stride * height;
    header.biSize = sizeof header;
    header.biWidth = width;
    header.biHeight = height; // bottom-up
    header.biPlanes = 1;
    header.biBitCount = 24;
    FILE* out = std::fopen(path.c_str(), "wb");
    if (!out)
        return false;
    std::fwrite(&file, sizeof file, 1, out);
    std::fwrite(&header, sizeof header, 1, out);
    std::vector<unsigned char> row(stride);
    for (int y = height - 1; y >= 0; --y) {
        for (int x = 0; x < width; ++x) {
            COLORREF pixel = At(x, y);
            row[x * 3] = GetBValue(pixel);
            row[x * 3 + 1] = GetGValue(pixel);
            row[x * 3 + 2] = GetRValue(pixel);
        }
        std::fwrite(row.data(), 1, stride, out);
    }
    return std::fclose(out) == 0;
}

void PressDialogButton(HWND dialog, int buttonId)
{
    HWND button = GetDlgItem(dialog, buttonId);
    if (button)
        PostMessageA(button, BM_CLICK, 0, 0);
    else
        PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(buttonId, BN_CLICKED), 0);
}

} // namespace testsupport
