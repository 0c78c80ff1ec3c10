// The one record of the setup process: what the wizard collects and what the
// installation needs. It exists before the main window and lives until the
// process ends.
#pragma once

#include <windows.h>

#include <memory>

#include "setup/product.h"

struct SetupState {
    SetupState();
    SetupState(const SetupState&) = delete;
    SetupState& operator=(const SetupState&) = delete;

    char installDir[kPathCapacity];
    bool createProgramGroup = false;
    bool startMenuShortcut = false;
    bool desktopShortcut = false;
    bool startAfterInstall = false;
    char programGroupDir[kPathCapacity];
    HANDLE logFile = INVALID_HANDLE_VALUE;
    std::unique_ptr<char[]> sourceDir; // ends with a backslash
    HWND mainWindow = nullptr;
    std::unique_ptr<char[]> readmeText;
    bool installRequested = false;
    char caption[2000];
    char errorText[2000];
};

// The process's one state, for the page procedures and the main window
// procedure, which have no other way to reach it.
extern SetupState* g_setupState;
