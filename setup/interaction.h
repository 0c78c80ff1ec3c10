// The setup's contact with the user and the shell: message boxes, the folder
// browser and programs started through the shell. The program uses the
// system's own; the tests answer the questions themselves and watch what
// would be started.
#pragma once

#include <windows.h>

struct SetupState;

class SetupInteraction {
public:
    virtual ~SetupInteraction() = default;
    // As MessageBoxA; returns the button pressed (IDYES, IDNO, IDOK, ...).
    virtual int ShowMessage(HWND owner, const char* text, const char* caption, UINT style) = 0;
    // As browseForFolder.
    virtual bool BrowseForFolder(HWND owner, char* path, const char* defaultName, char* result, int capacity) = 0;
    // Opens a file or folder through the shell's default verb, shown
    // normally, without waiting for it.
    virtual void Execute(const char* file, const char* parameters) = 0;
};

// MessageBoxA, the real folder browser and ShellExecuteA.
SetupInteraction& SystemInteraction();

// A message box captioned with the main window's title.
int ShowSetupMessage(SetupInteraction& ui, const SetupState& state, HWND owner, const char* text, UINT style);

// "Do You really want to abort the Installation?" with Yes and No (No is the
// default); returns the answer.
int confirmAbort(SetupInteraction& ui, const SetupState& state, HWND owner);
