// The viewer's process-wide values, each set once.
#pragma once

#include <windows.h>

class Application;
class MessageRegistry;

// The program's module, for loading resources.
extern HINSTANCE g_instance;
// The main window's dispatch table, made by WinMain before the window.
extern MessageRegistry* g_frameRegistry;
// The application object while it exists, else null.
extern Application* g_currentApplication;
