// A stand-in for the uninstaller "unwise.exe", which is not part of this
// project: the setup copies it, registers it and starts it, so the build
// ships this one in its place. It removes nothing. When the environment
// names a record file in ORVELA_UNWISE_RECORD, it appends two lines to it:
//   program: <the path of its own file>
//   command: <its whole command line>
// which lets the tests see how the setup started it.
#include <windows.h>

#include <cstring>

namespace {

void AppendRecord(const char* recordPath)
{
    char program[MAX_PATH * 2];
    DWORD length = GetModuleFileNameA(nullptr, program, sizeof program);
    if (length == 0 || length >= sizeof program)
        program[0] = '\0';
    const char* command = GetCommandLineA();

    HANDLE file = CreateFileA(recordPath, FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return;
    DWORD written = 0;
    const char* parts[] = {"program: ", program, "\r\ncommand: ", command, "\r\n"};
    for (const char* part : parts)
        WriteFile(file, part, static_cast<DWORD>(std::strlen(part)), &written, nullptr);
    CloseHandle(file);
}

} // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    char recordPath[MAX_PATH * 2];
    DWORD length = GetEnvironmentVariableA("ORVELA_UNWISE_RECORD", recordPath, sizeof recordPath);
    if (length > 0 && length < sizeof recordPath)
        AppendRecord(recordPath);
    return 0;
}
