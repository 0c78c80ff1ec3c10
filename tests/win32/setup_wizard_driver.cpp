#include "tests/win32/setup_wizard_driver.h"

#include <commctrl.h>

#include <string>

using namespace testsupport;

namespace setuptest {

Page PageOf(HWND page)
{
    if (!page)
        return Page::None;
    if (GetDlgItem(page, 5))
        return Page::Welcome;
    if (GetDlgItem(page, 8))
        return Page::Readme;
    if (GetDlgItem(page, 104))
        return Page::Options;
    if (GetDlgItem(page, 10))
        return Page::Ready;
    return Page::None;
}

HWND CurrentPage(HWND sheet)
{
    return reinterpret_cast<HWND>(SendMessageA(sheet, PSM_GETCURRENTPAGEHWND, 0, 0));
}

bool ButtonUsable(HWND sheet, int id)
{
    HWND button = GetDlgItem(sheet, id);
    return button && IsWindowVisible(button) && IsWindowEnabled(button);
}

std::string ControlText(HWND control)
{
    LRESULT length = SendMessageA(control, WM_GETTEXTLENGTH, 0, 0);
    std::string text(static_cast<size_t>(length) + 1, '\0');
    LRESULT copied = SendMessageA(control, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(&text[0]));
    text.resize(static_cast<size_t>(copied));
    return text;
}

namespace {

struct BoxSearch {
    DWORD processId;
    const char* caption;
    HWND found;
};

BOOL CALLBACK MatchBox(HWND window, LPARAM parameter)
{
    auto* search = reinterpret_cast<BoxSearch*>(parameter);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if ((search->processId && owner != search->processId) || !IsWindowVisible(window) ||
        ClassName(window) != "#32770" || WindowText(window) != search->caption)
        return TRUE;
    search->found = window;
    return FALSE;
}

BOOL CALLBACK CollectStatic(HWND child, LPARAM parameter)
{
    if (lstrcmpiA(ClassName(child).c_str(), "Static") == 0)
        *reinterpret_cast<std::string*>(parameter) += WindowText(child);
    return TRUE;
}

BOOL CALLBACK CollectWindow(HWND window, LPARAM parameter)
{
    reinterpret_cast<std::set<HWND>*>(parameter)->insert(window);
    return TRUE;
}

bool WaitUntil(DWORD milliseconds, bool (*condition)(void*), void* context)
{
    DWORD start = GetTickCount();
    for (;;) {
        if (condition(context))
            return true;
        if (GetTickCount() - start > milliseconds)
            return false;
        Sleep(50);
    }
}

} // namespace

MessageBoxInfo WaitForBox(DWORD processId, const char* caption, DWORD milliseconds)
{
    MessageBoxInfo box;
    BoxSearch search = {processId, caption, nullptr};
    WaitUntil(
        milliseconds,
        [](void* context) {
            auto* s = static_cast<BoxSearch*>(context);
            EnumWindows(MatchBox, reinterpret_cast<LPARAM>(s));
            return s->found != nullptr;
        },
        &search);
    box.window = search.found;
    if (!box.window)
        return box;
    // The text control may be filled just after the box appears.
    for (int attempt = 0; attempt < 40 && box.text.empty(); ++attempt) {
        EnumChildWindows(box.window, CollectStatic, reinterpret_cast<LPARAM>(&box.text));
        if (box.text.empty())
            Sleep(50);
    }
    box.caption = WindowText(box.window);
    box.owner = GetWindow(box.window, GW_OWNER);
    return box;
}

bool Answer(const MessageBoxInfo& box, int button)
{
    if (!box.window)
        return false;
    PressDialogButton(box.window, button);
    HWND window = box.window;
    return WaitUntil(
        kWizardTimeout, [](void* context) { return !IsWindow(static_cast<HWND>(context)); }, window);
}

std::set<HWND> TopLevelWindows()
{
    std::set<HWND> windows;
    EnumWindows(CollectWindow, reinterpret_cast<LPARAM>(&windows));
    return windows;
}

HWND WaitForTopLevel(const char* className, const char* title, DWORD milliseconds)
{
    DWORD start = GetTickCount();
    for (;;) {
        HWND window = FindWindowA(className, title);
        if (window && IsWindowVisible(window))
            return window;
        if (GetTickCount() - start > milliseconds)
            return nullptr;
        Sleep(100);
    }
}

HWND WaitForStartedViewer()
{
    // While the about box is up, the main window exists but is hidden.
    DWORD start = GetTickCount();
    while (GetTickCount() - start < kWizardTimeout) {
        if (HWND main = FindWindowA("orvelclass", nullptr)) {
            DWORD processId = 0;
            GetWindowThreadProcessId(main, &processId);
            return WaitForViewerWindow(processId, kWizardTimeout);
        }
        Sleep(100);
    }
    return nullptr;
}

void CloseNewWindows(const std::set<HWND>& before, bool closeViewerNormally)
{
    // Closing the viewer may leave its Explorer window, which may not have
    // been shown yet: rounds until nothing new is left.
    for (int round = 0; round < 5; ++round) {
        bool closed = false;
        for (HWND window : TopLevelWindows()) {
            if (before.count(window) || !IsWindow(window))
                continue;
            // A folder window may not be shown yet.
            const std::string className = ClassName(window);
            bool folderWindow = className == "CabinetWClass" || className == "ExplorerWClass";
            if (!IsWindowVisible(window) && !folderWindow)
                continue;
            DWORD processId = 0;
            GetWindowThreadProcessId(window, &processId);
            if (processId == GetCurrentProcessId())
                continue;
            // The viewer's about box goes first; its main window shows then
            // and is closed in the next round.
            if (window == FindAboutBox(processId)) {
                CloseAboutBox(window);
                closed = true;
                continue;
            }
            HANDLE process = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, processId);
            bool viewer = className == "orvelclass";
            if (viewer && process && !closeViewerNormally) {
                TerminateProcess(process, 0);
                WaitForSingleObject(process, kWizardTimeout);
            } else {
                PostMessageA(window, WM_CLOSE, 0, 0);
                if (process)
                    WaitForSingleObject(process, viewer ? kWizardTimeout : 5000);
            }
            if (process)
                CloseHandle(process);
            closed = true;
        }
        if (!closed)
            return;
        Sleep(500);
    }
}

bool WizardDriver::Start(const std::string& program, const char* workingDirectory)
{
    process_.reset(new ChildProcess);
    return process_->Start(program, "", workingDirectory);
}

HWND WizardDriver::WaitForSheet()
{
    HWND sheet = WaitForWindow(ProcessId(), "#32770", nullptr, kWizardTimeout);
    return sheet && GetDlgItem(sheet, kNextButton) ? sheet : nullptr;
}

bool WizardDriver::WaitForPage(HWND sheet, Page page)
{
    struct Context {
        HWND sheet;
        Page page;
    } context = {sheet, page};
    return WaitUntil(
        kWizardTimeout,
        [](void* c) {
            auto* x = static_cast<Context*>(c);
            return PageOf(CurrentPage(x->sheet)) == x->page;
        },
        &context);
}

bool WizardDriver::Press(HWND sheet, int button)
{
    DWORD start = GetTickCount();
    while (!ButtonUsable(sheet, button) && GetTickCount() - start < kWizardTimeout)
        Sleep(50);
    if (!ButtonUsable(sheet, button))
        return false;
    PressDialogButton(sheet, button);
    return true;
}

bool WizardDriver::WaitForButtons(HWND sheet, bool back, bool next, bool finish)
{
    DWORD start = GetTickCount();
    for (;;) {
        bool matches = ButtonUsable(sheet, kBackButton) == back && ButtonUsable(sheet, kNextButton) == next &&
                       ButtonUsable(sheet, kFinishButton) == finish;
        if (matches || GetTickCount() - start > 5000)
            return matches;
        Sleep(50);
    }
}

bool WizardDriver::WalkTo(HWND sheet, Page target)
{
    for (Page page : {Page::Welcome, Page::Readme, Page::Options, Page::Ready}) {
        if (!WaitForPage(sheet, page))
            return false;
        if (page == target)
            return true;
        if (!Press(sheet, kNextButton))
            return false;
    }
    return false;
}

bool WizardDriver::EndsCleanly()
{
    DWORD exitCode = 99;
    return process_ && process_->Wait(kWizardTimeout, &exitCode) && exitCode == 0;
}

bool WizardDriver::InstallWithDefaults(bool startViewer)
{
    HWND sheet = WaitForSheet();
    if (!sheet || !WalkTo(sheet, Page::Options))
        return false;
    if (!startViewer)
        SendDlgItemMessageA(CurrentPage(sheet), 105, BM_SETCHECK, BST_UNCHECKED, 0);
    if (!Press(sheet, kNextButton) || !WaitForPage(sheet, Page::Ready) || !Press(sheet, kFinishButton))
        return false;
    MessageBoxInfo done = WaitForBox(ProcessId(), "Orvela Setup");
    return done.text == "Installation completed!" && Answer(done, IDOK) && EndsCleanly();
}

} // namespace setuptest
