#include "setup/install.h"

#include <windows.h>
#include <shlobj.h>

#include <cstdio>

#include "setup/install_directory.h"
#include "setup/install_log.h"
#include "setup/install_texts.h"
#include "setup/installation_stop.h"
#include "setup/installed_files.h"
#include "setup/interaction.h"
#include "setup/path_join.h"
#include "setup/product.h"
#include "setup/program_files.h"
#include "setup/registration.h"
#include "setup/rollback.h"
#include "setup/setup_state.h"
#include "setup/shortcuts.h"

namespace {

const char kDirectoryNotValid[] = "Installation Directory Not Valid";
const char kCouldNotCreateLog[] = "Could not create Log File";
const char kCompleted[] = "Installation completed!";
const char kNotCompleted[] = "Installation NOT completed";
const UINT kReportStyle = MB_SETFOREGROUND | MB_TOPMOST;

struct GroupShortcut {
    const char* name;
    const char* file;
};

const GroupShortcut kGroupShortcuts[] = {
    {"Orvela", "orvel.exe"},
    {"ReadMe", "readme.txt"},
    {"Orvela Help", "orvel.hlp"},
    {"FAQ", "faq.txt"},
    {"Version History", "history.txt"},
    {"Uninstall Orvela", "unwise.exe"},
};

// Until the path is valid: report it and let the user pick another one, or
// abort.
void PrepareDirectory(SetupInteraction& ui, SetupState& state, bool* created)
{
    while (!ensureDirectory(state.installDir, created)) {
        ShowSetupMessage(ui, state, state.mainWindow, kDirectoryNotValid, MB_OK | MB_ICONEXCLAMATION);
        while (!ui.BrowseForFolder(state.mainWindow, state.installDir, kProductName, state.installDir,
                                   kPathCapacity)) {
            if (confirmAbort(ui, state, state.mainWindow) == IDYES)
                throw InstallationStop{nullptr};
        }
    }
}

void OpenLogAndRecordDirectory(SetupInteraction& ui, SetupState& state, bool createdDirectory)
{
    if (!openLog(ui, state, state.mainWindow, state.installDir))
        throw InstallationStop{kCouldNotCreateLog};
    LogHeader(state);
    if (createdDirectory)
        LogAddDir(state, state.installDir);
}

void CreateProgramGroup(SetupState& state)
{
    char programs[MAX_PATH];
    if (!specialFolderPath(state.mainWindow, CSIDL_PROGRAMS, programs) ||
        !JoinPath(state.programGroupDir, sizeof state.programGroupDir, programs, kProductName)) {
        // Without the shell's program folder there is no group to make.
        state.programGroupDir[0] = '\0';
        return;
    }
    CreateDirectoryA(state.programGroupDir, nullptr);
    LogAddDir(state, state.programGroupDir);

    char log[kJoinedPathCapacity];
    LogPath(state.installDir, log, sizeof log);
    TextBuffer uninstallArguments;
    FormatQuotedPath(uninstallArguments, log);
    for (const GroupShortcut& shortcut : kGroupShortcuts) {
        char target[kJoinedPathCapacity];
        char linkName[64];
        char linkFile[kJoinedPathCapacity];
        JoinPath(target, sizeof target, state.installDir, shortcut.file);
        std::snprintf(linkName, sizeof linkName, "%s.lnk", shortcut.name);
        JoinPath(linkFile, sizeof linkFile, state.programGroupDir, linkName);
        bool uninstaller = lstrcmpA(shortcut.file, kUninstallerFileName) == 0;
        createShortcut(target, linkFile, shortcut.name, uninstaller ? uninstallArguments.Text() : nullptr);
        // Recorded even when the link could not be made.
        LogAddFile(state, linkFile);
    }
}

void CreateProgramShortcut(SetupState& state, int folder)
{
    char folderPath[MAX_PATH];
    if (!specialFolderPath(state.mainWindow, folder, folderPath))
        return;
    char linkName[32];
    char linkFile[kJoinedPathCapacity];
    char target[kJoinedPathCapacity];
    std::snprintf(linkName, sizeof linkName, "%s.lnk", kProgramFileName);
    JoinPath(linkFile, sizeof linkFile, folderPath, linkName);
    JoinPath(target, sizeof target, state.installDir, kProgramFileName);
    createShortcut(target, linkFile, kProductName, nullptr);
    LogAddFile(state, linkFile);
}

void RunSteps(SetupInteraction& ui, SetupState& state)
{
    RequireUninstaller(state);
    bool createdDirectory = false;
    PrepareDirectory(ui, state, &createdDirectory);
    OpenLogAndRecordDirectory(ui, state, createdDirectory);

    bool group = state.createProgramGroup;
    if (group)
        CreateProgramGroup(state);
    RegisterFileType(state);
    RecordViewerSettings(state);
    for (const char* name : kHelpFiles)
        copyProgramFile(ui, state, name);
    for (const char* name : kLaterHelpFiles)
        logLaterFile(state, name);
    for (const char* name : kProgramFiles)
        copyProgramFile(ui, state, name);
    RegisterApplicationPath(state);
    if (state.startMenuShortcut)
        CreateProgramShortcut(state, CSIDL_STARTMENU);
    if (state.desktopShortcut)
        CreateProgramShortcut(state, CSIDL_DESKTOP);

    copyProgramFile(ui, state, kUninstallerFileName);
    char log[kJoinedPathCapacity];
    LogPath(state.installDir, log, sizeof log);
    LogAddFile(state, log);
    RegisterUninstaller(state);

    if (group && state.programGroupDir[0])
        ui.Execute(state.programGroupDir, nullptr);
    if (state.startAfterInstall) {
        char program[kJoinedPathCapacity];
        JoinPath(program, sizeof program, state.installDir, kProgramFileName);
        ui.Execute(program, nullptr);
    }
}

} // namespace

void install(SetupInteraction& ui, SetupState& state)
{
    state.logFile = INVALID_HANDLE_VALUE;
    try {
        RunSteps(ui, state);
    } catch (const InstallationStop& stop) {
        if (LogIsOpen(state)) {
            CloseLog(state);
            StartRollback(state);
        }
        if (stop.text) {
            ShowSetupMessage(ui, state, state.mainWindow, stop.text, MB_ICONEXCLAMATION | kReportStyle);
            ShowSetupMessage(ui, state, state.mainWindow, kNotCompleted, MB_ICONEXCLAMATION | kReportStyle);
        }
        return;
    }
    CloseLog(state);
    ShowSetupMessage(ui, state, state.mainWindow, kCompleted, MB_ICONINFORMATION | kReportStyle);
}
