#include <windows.h>

#include "setup/main_window.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int showCommand)
{
    return RunSetup(instance, showCommand);
}
