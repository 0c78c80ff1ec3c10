#include "viewer/frame/blend_depth.h"

#include "viewer/base/registry.h"
#include "viewer/frame/globals.h"
#include "viewer/frame/popup_menu.h"
#include "viewer/resources/resource.h"
#include "viewer/tree/tree_host.h"

namespace {

const int kOptionsMenuPosition = 3;

void CheckBlendItem(HMENU menu, UINT id)
{
    CheckMenuRadioItem(menu, IDM_BLEND_0, IDM_BLEND_ALL, id, MF_BYCOMMAND);
}

} // namespace

BlendDepthSetting::BlendDepthSetting(HMENU mainMenu, int32_t* depth, HWND owner)
    : blendDepth(depth), popupOwner(owner)
{
    *blendDepth = 1;
    MENUITEMINFOA item = {};
    item.cbSize = sizeof item;
    item.fMask = MIIM_SUBMENU;
    GetMenuItemInfoA(GetSubMenu(mainMenu, kOptionsMenuPosition), 0, TRUE, &item);
    blendMenu = item.hSubMenu;
    CheckBlendItem(blendMenu, IDM_BLEND_0 + *blendDepth);
    g_frameRegistry->Subscribe(WM_COMMAND, this, &BlendDepthSetting::OnCommand, true, 0);
}

BlendDepthSetting::~BlendDepthSetting()
{
    g_frameRegistry->Unsubscribe(WM_COMMAND, this, &BlendDepthSetting::OnCommand);
}

void BlendDepthSetting::OnCommand(uint32_t wParam, int32_t)
{
    // Menus and accelerators only, not notifications from controls.
    if (HIWORD(wParam) > 1)
        return;
    UINT id = LOWORD(wParam);
    if (id >= IDM_BLEND_0 && id <= IDM_BLEND_ALL) {
        CheckBlendItem(blendMenu, id);
        *blendDepth = id == IDM_BLEND_ALL ? kBlendAll : static_cast<int32_t>(id - IDM_BLEND_0);
    } else if (id == IDM_BLEND_POPUP) {
        PopupAtCursor(blendMenu, popupOwner);
    }
}
