#include "setup/main_window.h"

#include <commctrl.h>
#include <objbase.h>

#include "setup/product.h"
#include "setup/readme.h"
#include "setup/resources/resource.h"
#include "setup/setup_state.h"
#include "setup/source_directory.h"
#include "setup/wizard.h"

const char kSetupClassName[] = "orvelsetupclass";
const char kSetupWindowTitle[] = "Orvela Setup";

namespace {

// Posted by creation, so the wizard starts from the message loop.
const UINT kStartWizardMessage = WM_USER + 1;

LRESULT OnCreate(HWND window, const CREATESTRUCTA& create)
{
    CoInitialize(nullptr);
    auto* state = static_cast<SetupState*>(create.lpCreateParams);
    return RunStartupSteps(window, *state) ? 0 : -1;
}

LRESULT CALLBACK SetupWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE:
        return OnCreate(window, *reinterpret_cast<const CREATESTRUCTA*>(lParam));
    case kStartWizardMessage:
        runWizard(*g_setupState);
        PostMessageA(window, WM_DESTROY, 0, 0);
        return 0;
    case WM_DESTROY:
        CoUninitialize();
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

// The directory of the setup program's own file, ending with a backslash:
// from the quoted path that starts the command line, or, when the line does
// not start that way, from the module itself.
bool FindSourceDirectory(SetupState& state)
{
    std::unique_ptr<char[]> directory(new char[kJoinedPathCapacity]);
    if (!SourceDirectoryFromCommandLine(GetCommandLineA(), directory.get(), kJoinedPathCapacity)) {
        char module[kJoinedPathCapacity];
        DWORD length = GetModuleFileNameA(nullptr, module, sizeof module);
        if (length == 0 || length >= sizeof module ||
            !DirectoryOfFile(module, directory.get(), kJoinedPathCapacity))
            return false;
    }
    state.sourceDir = std::move(directory);
    return true;
}

ATOM RegisterSetupClass(HINSTANCE instance)
{
    WNDCLASSEXA wc = {};
    wc.cbSize = sizeof wc;
    wc.style = CS_BYTEALIGNWINDOW;
    wc.lpfnWndProc = SetupWindowProc;
    wc.hInstance = instance;
    wc.hIcon = static_cast<HICON>(LoadImageA(instance, MAKEINTRESOURCEA(IDI_SETUP), IMAGE_ICON,
                                             GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON), 0));
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_INACTIVEBORDER + 1);
    wc.lpszClassName = kSetupClassName;
    return RegisterClassExA(&wc);
}

} // namespace

bool RunStartupSteps(HWND window, SetupState& state)
{
    GetWindowTextA(window, state.caption, sizeof state.caption);
    RECT frame;
    GetWindowRect(window, &frame);
    SetWindowPos(window, nullptr, 0, 0, frame.right - frame.left, 0, SWP_NOMOVE | SWP_NOZORDER | SWP_NOREDRAW);
    g_setupState = &state;
    state.mainWindow = window;
    if (!FindSourceDirectory(state))
        return false;
    SetCurrentDirectoryA(state.sourceDir.get());
    if (!loadReadme(state))
        return false;
    // Posted only now: the readme's error box runs a message loop of its
    // own, which would otherwise start the wizard of a failing setup.
    PostMessageA(window, kStartWizardMessage, 0, 0);
    return true;
}

int RunSetup(HINSTANCE instance, int showCommand)
{
    SetupState state;
    InitCommonControls();
    if (!RegisterSetupClass(instance))
        return 0;
    HWND window = CreateWindowExA(0, kSetupClassName, kSetupWindowTitle, WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                                  CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, instance, &state);
    if (!window)
        return 0;
    ShowWindow(window, showCommand);
    UpdateWindow(window);

    MSG msg = {};
    while (GetMessageA(&msg, nullptr, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    g_setupState = nullptr;
    return static_cast<int>(msg.wParam);
}
