// The system's windows that the colour dialog opens: the colour chooser,
// the open and save dialogs, the help program and its message boxes. The
// program uses the system's own through the defaults here; a test hands a
// dialog its own object in their place.
#pragma once

#include <windows.h>

#include <commdlg.h>

class SystemDialogs {
public:
    SystemDialogs() = default;
    virtual ~SystemDialogs() = default;
    SystemDialogs(const SystemDialogs&) = delete;
    SystemDialogs& operator=(const SystemDialogs&) = delete;

    virtual BOOL ChooseColour(CHOOSECOLORA* request);
    virtual BOOL ChooseFileToOpen(OPENFILENAMEA* request);
    virtual BOOL ChooseFileToSave(OPENFILENAMEA* request);
    virtual BOOL ShowHelp(HWND owner, const char* helpFile, UINT command, ULONG_PTR data);
    // A message box with the program caption, an OK button and the
    // exclamation icon.
    virtual void ShowExclamation(HWND owner, const char* text);
};

// The system's own.
SystemDialogs& RealSystemDialogs();
