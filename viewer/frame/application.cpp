#include "viewer/frame/application.h"

#include "viewer/frame/fatal.h"
#include "viewer/frame/globals.h"
#include "viewer/frame/registry.h"
#include "viewer/resources/resource.h"

Application::Application(HWND mainWindow, int32_t initialDepthLimit, int32_t initialSearchSteps)
    : depthLimit(initialDepthLimit), searchSteps(initialSearchSteps), mainWindow_(mainWindow)
{
    g_currentApplication = this;
    mainMenu_ = LoadMenuA(g_instance, MAKEINTRESOURCEA(IDR_MAINMENU));
    Check(mainMenu_ != nullptr);

    g_frameRegistry->Subscribe(WM_COMMAND, this, &Application::OnCommand, true, 0);
    g_frameRegistry->Subscribe(WM_CLOSE, this, &Application::OnClose, false, 0);
    g_frameRegistry->Subscribe(WM_DESTROY, this, &Application::OnDestroy, true, 0);

    // The menu bar is shown by default; it is attached only while visible.
    Check(SetMenu(mainWindow_, mainMenu_) != FALSE);
}

Application::~Application()
{
    g_frameRegistry->Unsubscribe(WM_COMMAND, this, &Application::OnCommand);
    g_frameRegistry->Unsubscribe(WM_CLOSE, this, &Application::OnClose);
    g_frameRegistry->Unsubscribe(WM_DESTROY, this, &Application::OnDestroy);

    DestroyMenu(mainMenu_);
    g_currentApplication = nullptr;
}

void Application::OnCommand(uint32_t wParam, int32_t)
{
    switch (LOWORD(wParam)) {
    case IDM_EXIT:
        PostMessageA(mainWindow_, WM_CLOSE, 0, 0);
        break;
    default:
        break;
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
