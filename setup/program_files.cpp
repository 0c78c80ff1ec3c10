#include "setup/program_files.h"

#include <windows.h>

#include "setup/install_log.h"
#include "setup/install_texts.h"
#include "setup/installation_stop.h"
#include "setup/interaction.h"
#include "setup/path_join.h"
#include "setup/product.h"
#include "setup/setup_state.h"

namespace {

[[noreturn]] void StopWithCopyError(SetupState& state, const char* name)
{
    FormatCopyError(state.errorText, sizeof state.errorText, name);
    throw InstallationStop{state.errorText};
}

} // namespace

void copyProgramFile(SetupInteraction& ui, SetupState& state, const char* name)
{
    char source[kJoinedPathCapacity];
    char destination[kJoinedPathCapacity];
    if (!JoinPath(source, sizeof source, state.sourceDir.get(), name) ||
        !JoinPath(destination, sizeof destination, state.installDir, name))
        StopWithCopyError(state, name);

    if (CopyFileA(source, destination, TRUE)) {
        LogAddFile(state, destination);
        return;
    }
    if (GetLastError() != ERROR_FILE_EXISTS)
        StopWithCopyError(state, name);

    TextBuffer question;
    FormatFileExistsQuestion(question, destination);
    if (ShowSetupMessage(ui, state, state.mainWindow, question.Text(), MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    if (!CopyFileA(source, destination, FALSE))
        StopWithCopyError(state, name);
    LogAddFile(state, destination);
}

void logLaterFile(SetupState& state, const char* name)
{
    char path[kJoinedPathCapacity];
    if (JoinPath(path, sizeof path, state.installDir, name))
        LogAddFile(state, path);
}

void RequireUninstaller(SetupState& state)
{
    char source[kJoinedPathCapacity];
    DWORD attributes = INVALID_FILE_ATTRIBUTES;
    if (JoinPath(source, sizeof source, state.sourceDir.get(), kUninstallerFileName))
        attributes = GetFileAttributesA(source);
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY))
        StopWithCopyError(state, kUninstallerFileName);
}
