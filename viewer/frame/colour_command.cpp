#include "viewer/frame/colour_command.h"

#include "viewer/base/registry.h"
#include "viewer/colours/colour_dialog.h"
#include "viewer/frame/application.h"
#include "viewer/frame/globals.h"
#include "viewer/resources/resource.h"

ColourCommand::ColourCommand(Application& app) : app_(app)
{
    g_frameRegistry->Subscribe(WM_COMMAND, this, &ColourCommand::OnCommand, true, 0);
}

ColourCommand::~ColourCommand()
{
    g_frameRegistry->Unsubscribe(WM_COMMAND, this, &ColourCommand::OnCommand);
}

void ColourCommand::OnCommand(uint32_t wParam, int32_t)
{
    if (LOWORD(wParam) != IDM_CONFIG_COLOURS)
        return;
    Application& app = app_;
    ColourDialogContext context = {g_instance, app.mainWindow, &app.settings, app.help.HelpPath(),
                                   [&app] { app.Recolour(); }};
    if (runColourDialog(context) == IDOK)
        app.Recolour();
}
