#include "tests/win32/help_viewer.h"

#include <algorithm>

namespace helpviewer {

const char kHelpWindowClass[] = "MS_WINHELP";

namespace {

// The help program's page is a rich edit control with this id in its main
// window.
const int kPageTextId = 0x701;

std::string ClassOf(HWND window)
{
    char name[256];
    const int length = GetClassNameA(window, name, sizeof name);
    return std::string(name, length > 0 ? length : 0);
}

// The text of a window in another process: WM_GETTEXT is carried across
// processes, GetWindowText is not for controls.
std::string RemoteText(HWND window)
{
    DWORD_PTR length = 0;
    if (!SendMessageTimeoutA(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 2000, &length))
        return std::string();
    std::string text(length + 1, '\0');
    DWORD_PTR copied = 0;
    if (!SendMessageTimeoutA(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(&text[0]), SMTO_ABORTIFHUNG,
                             2000, &copied))
        return std::string();
    text.resize(std::min<size_t>(copied, length));
    // Paragraphs end in "\r\n" or "\r", depending on the control.
    std::string lines;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            lines += '\n';
            if (i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            lines += text[i];
        }
    }
    return lines;
}

BOOL CALLBACK CollectHelpWindow(HWND window, LPARAM parameter)
{
    auto* windows = reinterpret_cast<std::vector<HWND>*>(parameter);
    if (ClassOf(window) == kHelpWindowClass)
        windows->push_back(window);
    return TRUE;
}

std::vector<HWND> HelpWindows()
{
    std::vector<HWND> windows;
    EnumWindows(CollectHelpWindow, reinterpret_cast<LPARAM>(&windows));
    return windows;
}

} // namespace

std::vector<HelpWindow> VisibleHelpWindows()
{
    std::vector<HelpWindow> found;
    for (HWND window : HelpWindows()) {
        if (!IsWindowVisible(window))
            continue;
        HelpWindow help;
        help.window = window;
        GetWindowThreadProcessId(window, &help.processId);
        char caption[512];
        const int length = GetWindowTextA(window, caption, sizeof caption);
        help.caption.assign(caption, length > 0 ? length : 0);
        if (HWND page = GetDlgItem(window, kPageTextId))
            help.text = RemoteText(page);
        found.push_back(help);
    }
    return found;
}

HelpWindow WaitForHelpPage(const std::string& heading, DWORD milliseconds)
{
    const DWORD start = GetTickCount();
    for (;;) {
        for (const HelpWindow& help : VisibleHelpWindows())
            if (help.text.compare(0, heading.size() + 1, heading + "\n") == 0)
                return help;
        if (GetTickCount() - start > milliseconds)
            return HelpWindow();
        Sleep(100);
    }
}

bool WaitUntilNoHelpWindow(DWORD milliseconds)
{
    const DWORD start = GetTickCount();
    while (!VisibleHelpWindows().empty()) {
        if (GetTickCount() - start > milliseconds)
            return false;
        Sleep(100);
    }
    return true;
}

std::vector<DWORD> HelpProcesses()
{
    std::vector<DWORD> processes;
    for (HWND window : HelpWindows()) {
        DWORD process = 0;
        GetWindowThreadProcessId(window, &process);
        if (std::find(processes.begin(), processes.end(), process) == processes.end())
            processes.push_back(process);
    }
    return processes;
}

bool QuitHelp(DWORD milliseconds)
{
    std::vector<HANDLE> processes;
    for (DWORD id : HelpProcesses())
        if (HANDLE process = OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE, FALSE, id))
            processes.push_back(process);
    // HELP_QUIT reaches the running help program through its window; the
    // file name does not matter for it.
    if (!processes.empty())
        WinHelpA(nullptr, "orvel.hlp", HELP_QUIT, 0);
    bool ended = true;
    for (HANDLE process : processes) {
        if (WaitForSingleObject(process, milliseconds) != WAIT_OBJECT_0) {
            TerminateProcess(process, 1);
            WaitForSingleObject(process, milliseconds);
            ended = false;
        }
        CloseHandle(process);
    }
    return ended;
}

} // namespace helpviewer
