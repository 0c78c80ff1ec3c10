#include "viewer/base/fatal.h"

#include <cstdio>
#include <new>

const char kProgramCaption[] = "Orvela - Evalution Version";
const char kFatalCaption[] = "Orvela - Critical Error";

HWND g_mainWindow = nullptr;

namespace {

HWND g_fatalOwner = nullptr;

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

void SetFatalOwner(HWND owner)
{
    g_fatalOwner = owner;
}

const char* FatalMessage(int32_t code)
{
    for (const FatalEntry& entry : kFatalTable)
        if (entry.code == code)
            return entry.message;
    return nullptr;
}

void orvela::FatalExit(int32_t code)
{
    HWND owner = g_fatalOwner;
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
