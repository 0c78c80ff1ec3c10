#include "viewer/frame/fatal.h"

#include <cstdio>
#include <new>

#include "viewer/frame/globals.h"
#include "viewer/frame/placement.h"

const char kProgramCaption[] = "Orvela - Evalution Version";
const char kFatalCaption[] = "Orvela - Critical Error";

namespace {

struct FatalEntry {
    int32_t code;
    const char* message;
};

const FatalEntry kFatalTable[] = {
    {FatalTest, "test"},
    {FatalOutOfMemory, "Not Enough Memeory"},
    {FatalHeavyException, "Fatal: Heavy Exception Error"},
    {FatalNoDisplayMemory, "Fatal: Not Enough Memory For Display"},
    {FatalSystemCall, "Fatal: Failure In Call Of Operating System Function"},
    {FatalNoFixedDrive, "Fatal: No Fixed Drive found"},
};

void OnAllocationFailure()
{
    orvela::FatalExit(FatalOutOfMemory);
}

} // namespace

const char* FatalMessage(int32_t code)
{
    for (const FatalEntry& entry : kFatalTable)
        if (entry.code == code)
            return entry.message;
    return nullptr;
}

void orvela::FatalExit(int32_t code)
{
    HWND owner = CurrentApplicationWindow();
    const char* message = FatalMessage(code);
    if (message) {
        if (owner && !IsWindow(owner))
            owner = nullptr;
        MessageBoxA(owner, message, kFatalCaption, MB_ICONHAND | MB_TASKMODAL);
    }
    ExitProcess(0);
}

void InstallAllocationFailureHandler()
{
    std::set_new_handler(OnAllocationFailure);
}

int ShowNumber(int32_t value)
{
    char text[16];
    std::snprintf(text, sizeof text, "%ld", static_cast<long>(value));
    return MessageBoxA(g_mainWindow, text, "MyMessage", MB_OK);
}

BOOL CenterOver(HWND window, HWND reference)
{
    RECT own;
    RECT ref;
    GetWindowRect(window, &own);
    GetWindowRect(reference, &ref);

    HDC context = GetDC(window);
    int32_t screenWidth = GetDeviceCaps(context, HORZRES);
    int32_t screenHeight = GetDeviceCaps(context, VERTRES);
    ReleaseDC(window, context);

    Point32 at = CenteredPosition(own.right - own.left, own.bottom - own.top,
                                  {ref.left, ref.top, ref.right, ref.bottom}, screenWidth, screenHeight);
    return SetWindowPos(window, nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}
