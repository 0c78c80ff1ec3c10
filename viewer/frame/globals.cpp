#include "viewer/frame/globals.h"

HINSTANCE g_instance = nullptr;
MessageRegistry* g_frameRegistry = nullptr;
Application* g_currentApplication = nullptr;
