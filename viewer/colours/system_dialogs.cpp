#include "viewer/colours/system_dialogs.h"

#include "viewer/base/fatal.h"

BOOL SystemDialogs::ChooseColour(CHOOSECOLORA* request)
{
    return ChooseColorA(request);
}

BOOL SystemDialogs::ChooseFileToOpen(OPENFILENAMEA* request)
{
    return GetOpenFileNameA(request);
}

BOOL SystemDialogs::ChooseFileToSave(OPENFILENAMEA* request)
{
    return GetSaveFileNameA(request);
}

BOOL SystemDialogs::ShowHelp(HWND owner, const char* helpFile, UINT command, ULONG_PTR data)
{
    return WinHelpA(owner, helpFile, command, data);
}

void SystemDialogs::ShowExclamation(HWND owner, const char* text)
{
    MessageBoxA(owner, text, kProgramCaption, MB_OK | MB_ICONEXCLAMATION);
}

SystemDialogs& RealSystemDialogs()
{
    static SystemDialogs system;
    return system;
}
