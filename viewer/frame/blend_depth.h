// How many levels below a folder are opened when it is made current, set
// from the "&Blend In Deep" submenu and the toolbar's popup button.
#pragma once

#include <windows.h>

#include <cstdint>

class BlendDepthSetting {
public:
    // blendDepth is the tree's value, which this object sets; popupOwner is
    // the window that receives the commands of the toolbar's popup.
    BlendDepthSetting(HMENU mainMenu, int32_t* blendDepth, HWND popupOwner);
    ~BlendDepthSetting();
    BlendDepthSetting(const BlendDepthSetting&) = delete;
    BlendDepthSetting& operator=(const BlendDepthSetting&) = delete;

    int32_t* blendDepth;
    HMENU blendMenu;
    HWND popupOwner;

private:
    void OnCommand(uint32_t wParam, int32_t lParam);
};
