// Child process for the fatal-path tests: does one thing that may end the
// process, chosen on the command line, so the parent can watch the box it
// shows and read its exit code.
#include <windows.h>

#include <cstdlib>
#include <cstring>

#include "viewer/base/fatal.h"
#include "viewer/frame/application.h"
#include "viewer/frame/globals.h"
#include "viewer/frame/startup.h"

namespace {

const int kReturned = 42;

// The viewer has started once CreateWindowEx has returned its main window:
// the application is built and the about box of its start-up is closed
// (the timers below tick inside the box's modal loop too).
bool ViewerStarted()
{
    return g_mainWindow != nullptr;
}

void CALLBACK FailInsideViewer(HWND, UINT, UINT_PTR timer, DWORD)
{
    if (!ViewerStarted())
        return;
    // The timer would tick on inside the fatal box's modal loop and stack
    // up more boxes than the test presses.
    KillTimer(nullptr, timer);
    orvela::FatalExit(FatalNoFixedDrive);
}

// No canvas can be had at all: re-reading the drive must end the program.
void CALLBACK StarveCanvas(HWND, UINT, UINT_PTR timer, DWORD)
{
    if (!ViewerStarted())
        return;
    KillTimer(nullptr, timer);
    g_currentApplication->view.canvasPixelLimit = 1;
    g_currentApplication->ChangeDrive(g_currentApplication->currentDrive);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    const char* what = argv[1];
    if (!std::strcmp(what, "check-true")) {
        Check(true);
        return kReturned;
    }
    if (!std::strcmp(what, "check-false"))
        Check(false);
    if (!std::strcmp(what, "fatal") && argc > 2)
        orvela::FatalExit(std::atoi(argv[2]));
    if (!std::strcmp(what, "out-of-memory")) {
        InstallAllocationFailureHandler();
        // Reserve until the 2 GB address space runs out.
        for (int i = 0; i < 64; ++i) {
            volatile char* block = new char[256 * 1024 * 1024];
            block[0] = 1;
        }
        return kReturned;
    }
    if (!std::strcmp(what, "show-number") && argc > 2)
        return 40 + ShowNumber(std::atoi(argv[2]));
    if (!std::strcmp(what, "fatal-in-viewer")) {
        // A thread timer fires inside the viewer's own message loop, once the
        // main window and its application exist.
        SetTimer(nullptr, 0, 300, FailInsideViewer);
        return RunViewer(GetModuleHandleA(nullptr), SW_SHOWNORMAL);
    }
    if (!std::strcmp(what, "no-display-memory")) {
        SetTimer(nullptr, 0, 300, StarveCanvas);
        return RunViewer(GetModuleHandleA(nullptr), SW_SHOWNORMAL);
    }
    return 3;
}
