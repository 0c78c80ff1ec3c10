#include "viewer/frame/help_commands.h"

#include <cstring>

#include "common/list.h"
#include "viewer/about/about_box.h"
#include "viewer/base/fatal.h"
#include "viewer/base/registry.h"
#include "viewer/frame/globals.h"
#include "viewer/resources/resource.h"

namespace {

const char kHelpFileName[] = "orvel.hlp";

} // namespace

HelpCommands::HelpCommands(const char* programDirectory)
    : helpPath_(new char[std::strlen(programDirectory) + sizeof kHelpFileName + 1]),
      programDirectory_(programDirectory)
{
    CopyString(helpPath_, programDirectory);
    AppendPathComponent(helpPath_, kHelpFileName);
    g_frameRegistry->Subscribe(WM_COMMAND, this, &HelpCommands::OnCommand, true, 0);
}

HelpCommands::~HelpCommands()
{
    g_frameRegistry->Unsubscribe(WM_COMMAND, this, &HelpCommands::OnCommand);
    delete[] helpPath_;
}

void HelpCommands::OnCommand(uint32_t wParam, int32_t)
{
    if (LOWORD(wParam) == IDM_HELP_CONTENTS)
        WinHelpA(g_mainWindow, helpPath_, HELP_FINDER, 0);
    else if (LOWORD(wParam) == IDM_ABOUT)
        ShowAbout(g_mainWindow, g_instance, programDirectory_);
}
