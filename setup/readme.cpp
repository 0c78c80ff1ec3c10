#include "setup/readme.h"

#include <windows.h>

#include <new>

#include "setup/setup_state.h"

namespace {

bool ReadWholeFile(HANDLE file, SetupState& state)
{
    DWORD size = GetFileSize(file, nullptr);
    if (size == INVALID_FILE_SIZE)
        return false;
    std::unique_ptr<char[]> text(new (std::nothrow) char[size + 1]);
    if (!text)
        return false;
    DWORD read = 0;
    if (!ReadFile(file, text.get(), size, &read, nullptr))
        return false;
    text[read] = '\0';
    state.readmeText = std::move(text);
    return true;
}

} // namespace

bool loadReadme(SetupState& state)
{
    HANDLE file = CreateFileA("readme.txt", GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    bool loaded = file != INVALID_HANDLE_VALUE && ReadWholeFile(file, state);
    if (file != INVALID_HANDLE_VALUE)
        CloseHandle(file);
    if (!loaded)
        MessageBoxA(nullptr, "Fatal: Copyright information corrupted!", "MyMessage", MB_OK);
    return loaded;
}
