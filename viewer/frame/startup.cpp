#include "viewer/frame/startup.h"

#include "viewer/base/fatal.h"
#include "viewer/base/registry.h"
#include "viewer/frame/application.h"
#include "viewer/frame/globals.h"
#include "viewer/resources/resource.h"
#include "viewer/view/depth_view.h"

const char kMainClassName[] = "orvelclass";

namespace {

const int kDepthLimit = 1;
const int kSearchSteps = 40;

LRESULT CALLBACK MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CREATE) {
        new Application(window, kDepthLimit, kSearchSteps);
        return 0;
    }
    int32_t result;
    if (g_frameRegistry->Dispatch(message, wParam, lParam, &result))
        return result;
    return DefWindowProcA(window, message, wParam, lParam);
}

HICON LoadProgramIcon(int widthMetric, int heightMetric)
{
    return static_cast<HICON>(LoadImageA(g_instance, MAKEINTRESOURCEA(IDI_ORVELA), IMAGE_ICON,
                                         GetSystemMetrics(widthMetric), GetSystemMetrics(heightMetric), 0));
}

ATOM RegisterMainClass()
{
    WNDCLASSEXA wc = {};
    wc.cbSize = sizeof wc;
    wc.style = CS_BYTEALIGNWINDOW;
    wc.lpfnWndProc = MainWindowProc;
    wc.hInstance = g_instance;
    wc.hIcon = LoadProgramIcon(SM_CXICON, SM_CYICON);
    wc.hIconSm = LoadProgramIcon(SM_CXSMICON, SM_CYSMICON);
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_INACTIVEBORDER + 1);
    wc.lpszClassName = kMainClassName;
    return RegisterClassExA(&wc);
}

} // namespace

void RegisterViewerClasses(HINSTANCE instance)
{
    // The classes load their icons from the module, so the instance is
    // needed before the window exists.
    g_instance = instance;
    Check(RegisterMainClass() != 0);
    RegisterViewClass(instance);
}

bool CreateMainWindow(HINSTANCE instance, int showCommand)
{
    g_instance = instance;
    HWND window = CreateWindowExA(0, kMainClassName, kProgramCaption, WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                                  CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, instance, nullptr);
    g_mainWindow = window;
    if (!window)
        return false;
    ShowWindow(window, showCommand);
    UpdateWindow(window);
    return true;
}

int RunViewer(HINSTANCE instance, int showCommand)
{
    InstallAllocationFailureHandler();
    RegisterViewerClasses(instance);
    g_frameRegistry = new MessageRegistry;
    Check(CreateMainWindow(instance, showCommand));

    HACCEL accelerators = LoadAcceleratorsA(instance, MAKEINTRESOURCEA(IDR_ACCELERATORS));
    Check(accelerators != nullptr);

    MSG msg = {};
    while (GetMessageA(&msg, nullptr, 0, 0)) {
        if (!TranslateAcceleratorA(g_mainWindow, accelerators, &msg)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }

    delete g_frameRegistry;
    g_frameRegistry = nullptr;
    return static_cast<int>(msg.wParam);
}
