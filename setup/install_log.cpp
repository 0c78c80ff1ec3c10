#include "setup/install_log.h"

#include <cstdint>

#include "setup/install_texts.h"
#include "setup/interaction.h"
#include "setup/log_lines.h"
#include "setup/path_join.h"
#include "setup/product.h"
#include "setup/setup_state.h"

namespace {

void WriteLine(const SetupState& state, const TextBuffer& line)
{
    DWORD written = 0;
    WriteFile(state.logFile, line.Text(), static_cast<DWORD>(line.Length()), &written, nullptr);
}

uint32_t RootKeyValue(HKEY root)
{
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(root));
}

HANDLE CreateLogFile(const char* path, DWORD disposition)
{
    return CreateFileA(path, GENERIC_WRITE, 0, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
}

} // namespace

bool LogPath(const char* installDir, char* result, size_t capacity)
{
    return JoinPath(result, capacity, installDir, kLogFileName);
}

bool openLog(SetupInteraction& ui, SetupState& state, HWND owner, const char* installDir)
{
    char path[kJoinedPathCapacity];
    if (!LogPath(installDir, path, sizeof path))
        return false;
    HANDLE file = CreateLogFile(path, CREATE_NEW);
    if (file == INVALID_HANDLE_VALUE) {
        // A file that is already there is reported as ERROR_FILE_EXISTS by
        // CREATE_NEW; ERROR_ALREADY_EXISTS is accepted as well.
        DWORD error = GetLastError();
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS)
            return false;
        TextBuffer question;
        FormatLogExistsQuestion(question, path);
        if (ui.ShowMessage(owner, question.Text(), "Warning", MB_YESNO) != IDYES)
            return false;
        file = CreateLogFile(path, CREATE_ALWAYS);
        if (file == INVALID_HANDLE_VALUE)
            return false;
    }
    state.logFile = file;
    return true;
}

void CloseLog(SetupState& state)
{
    if (state.logFile != INVALID_HANDLE_VALUE)
        CloseHandle(state.logFile);
    state.logFile = INVALID_HANDLE_VALUE;
}

bool LogIsOpen(const SetupState& state)
{
    return state.logFile != INVALID_HANDLE_VALUE;
}

void LogHeader(SetupState& state)
{
    TextBuffer line;
    FormatHeaderLine(line);
    WriteLine(state, line);
}

void LogAddFile(SetupState& state, const char* path)
{
    TextBuffer line;
    FormatFileLine(line, path);
    WriteLine(state, line);
}

void LogAddDir(SetupState& state, const char* path)
{
    TextBuffer line;
    FormatDirectoryLine(line, path);
    WriteLine(state, line);
}

void LogAddRegKey(SetupState& state, HKEY root, const char* parentKey, const char* subkey)
{
    TextBuffer line;
    FormatRegKeyLine(line, RootKeyValue(root), parentKey, subkey);
    WriteLine(state, line);
}

void LogAddRegVal(SetupState& state, HKEY root, const char* key, const char* valueName)
{
    TextBuffer line;
    FormatRegValueLine(line, RootKeyValue(root), key, valueName);
    WriteLine(state, line);
}
