#include "viewer/frame/globals.h"

#include "viewer/frame/application.h"

HINSTANCE g_instance = nullptr;
MessageRegistry* g_frameRegistry = nullptr;
HWND g_mainWindow = nullptr;
Application* g_currentApplication = nullptr;

HWND CurrentApplicationWindow()
{
    return g_currentApplication ? g_currentApplication->MainWindow() : nullptr;
}
