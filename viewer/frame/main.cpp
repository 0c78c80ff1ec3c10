#include <windows.h>

#include "viewer/frame/startup.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int showCommand)
{
    return RunViewer(instance, showCommand);
}
