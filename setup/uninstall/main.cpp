#include <windows.h>

#include "setup/uninstall/uninstaller.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    return RunUninstaller(GetCommandLineA());
}
