#include "viewer/frame/toolbar_buttons.h"

#include "viewer/resources/resource.h"

namespace {

const ToolbarButtonKind kButton = ToolbarButtonKind::Button;
const ToolbarButtonKind kCheck = ToolbarButtonKind::Check;
const ToolbarButtonRow kSeparator = {0, 0, ToolbarButtonKind::Separator, nullptr, false};

} // namespace

const ToolbarButtonRow kToolbarButtons[kToolbarButtonCount] = {
    {0, IDM_VIEW_MENU, kCheck, "View Menu", false},
    {1, IDM_VIEW_TOOLBAR, kCheck, "View Toolbar", false},
    kSeparator,
    {2, IDM_MAIN_POPUP, kButton, "Mainmenu", true},
    {8, IDM_BLEND_POPUP, kButton, "Blend in Deep", true},
    {3, IDM_DRIVE_POPUP, kButton, "Drivelist", true},
    kSeparator,
    {5, IDM_VIEW_EXPLORER, kCheck, "View Explorer", false},
    {6, IDM_SYNC_PLACEMENT, kCheck, "Synchronize Placement", false},
    kSeparator,
    {4, IDM_REFRESH, kButton, "Refresh Directory", false},
    kSeparator,
    {7, IDM_HELP_CONTENTS, kButton, "Display Help", false},
};
