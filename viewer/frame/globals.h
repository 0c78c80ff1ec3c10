// The viewer's process-wide values, each set once.
#pragma once

#include <windows.h>

class Application;
class MessageRegistry;

extern HINSTANCE g_instance;
extern MessageRegistry* g_frameRegistry;
extern HWND g_mainWindow;
extern Application* g_currentApplication;

// The main window as the current application knows it, or null when no
// application object exists.
HWND CurrentApplicationWindow();
