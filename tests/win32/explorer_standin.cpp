// A stand-in for the system's file browser, which the Explorer companion
// tests put at C:\windows\explorer.exe of the test prefix. It makes one
// top-level "CabinetWClass" window, shows it with the show command it was
// started with, and appends what happens to a log, one line each:
//   start <pid> <command line>
//   window <pid> <window handle>
//   command <pid> <window handle> <command id>
//   close <pid> <window handle>
// The log is the file named by ORVELA_STANDIN_LOG (inherited from the
// viewer, which inherits it from the test), else explorer-standin.log beside
// the program. ORVELA_STANDIN_MODE changes the behaviour: "no-window" makes
// no window at all and never ends by itself, "late-window" makes its window
// only after two seconds.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

const char kClassName[] = "CabinetWClass";
const DWORD kLateWindowDelay = 2000;

char g_logPath[MAX_PATH];

void LogLine(const char* format, ...)
{
    char line[2048];
    va_list arguments;
    va_start(arguments, format);
    int length = std::vsnprintf(line, sizeof line - 1, format, arguments);
    va_end(arguments);
    if (length < 0)
        return;
    if (length > static_cast<int>(sizeof line) - 2)
        length = sizeof line - 2;
    line[length++] = '\n';
    // Several stand-ins may write at once: open, append and close per line,
    // retrying while another one holds the file.
    for (int attempt = 0; attempt < 100; ++attempt) {
        HANDLE file = CreateFileA(g_logPath, FILE_APPEND_DATA, 0, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            DWORD written = 0;
            WriteFile(file, line, static_cast<DWORD>(length), &written, nullptr);
            CloseHandle(file);
            return;
        }
        Sleep(10);
    }
}

void ChooseLogPath()
{
    DWORD length = GetEnvironmentVariableA("ORVELA_STANDIN_LOG", g_logPath, sizeof g_logPath);
    if (length > 0 && length < sizeof g_logPath)
        return;
    length = GetModuleFileNameA(nullptr, g_logPath, sizeof g_logPath);
    char* slash = std::strrchr(g_logPath, '\\');
    if (!slash || length >= sizeof g_logPath)
        return;
    std::snprintf(slash + 1, sizeof g_logPath - (slash + 1 - g_logPath), "explorer-standin.log");
}

bool ModeIs(const char* mode)
{
    char value[64] = {};
    DWORD length = GetEnvironmentVariableA("ORVELA_STANDIN_MODE", value, sizeof value);
    return length > 0 && length < sizeof value && std::strcmp(value, mode) == 0;
}

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND:
        LogLine("command %lu %p %u", GetCurrentProcessId(), static_cast<void*>(window), LOWORD(wParam));
        return 0;
    case WM_CLOSE:
        LogLine("close %lu %p", GetCurrentProcessId(), static_cast<void*>(window));
        DestroyWindow(window);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

} // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int showCommand)
{
    ChooseLogPath();
    LogLine("start %lu %s", GetCurrentProcessId(), GetCommandLineA());
    if (ModeIs("no-window")) {
        Sleep(INFINITE);
        return 0;
    }
    if (ModeIs("late-window"))
        Sleep(kLateWindowDelay);

    WNDCLASSA wc = {};
    wc.lpfnWndProc = WindowProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = kClassName;
    if (!RegisterClassA(&wc))
        return 1;
    HWND window = CreateWindowExA(0, kClassName, "Explorer stand-in", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                                  CW_USEDEFAULT, 400, 300, nullptr, nullptr, instance, nullptr);
    if (!window)
        return 1;
    LogLine("window %lu %p", GetCurrentProcessId(), static_cast<void*>(window));
    ShowWindow(window, showCommand);

    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return 0;
}
