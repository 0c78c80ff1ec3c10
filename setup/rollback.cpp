#include "setup/rollback.h"

#include <windows.h>
#include <shellapi.h>

#include "setup/install_log.h"
#include "setup/install_texts.h"
#include "setup/path_join.h"
#include "setup/product.h"
#include "setup/setup_state.h"

void StartRollback(const SetupState& state)
{
    const char* sourceDir = state.sourceDir.get();
    SetCurrentDirectoryA(sourceDir);
    char uninstaller[kJoinedPathCapacity];
    char log[kJoinedPathCapacity];
    if (!JoinPath(uninstaller, sizeof uninstaller, sourceDir, kUninstallerFileName) ||
        !LogPath(state.installDir, log, sizeof log))
        return;
    TextBuffer arguments;
    FormatRollbackArguments(arguments, log);
    ShellExecuteA(nullptr, nullptr, uninstaller, arguments.Text(), sourceDir, SW_SHOWNORMAL);
}
