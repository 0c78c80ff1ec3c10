// The options page: the installation directory and the four choices.
#include "setup/wizard.h"

#include <commctrl.h>

#include "setup/default_directory.h"
#include "setup/folder_browser.h"
#include "setup/product.h"
#include "setup/resources/resource.h"
#include "setup/setup_state.h"

namespace {

struct OptionBox {
    int control;
    bool SetupState::*flag;
};

const OptionBox kOptionBoxes[] = {
    {IDC_PROGRAM_GROUP, &SetupState::createProgramGroup},
    {IDC_START_MENU, &SetupState::startMenuShortcut},
    {IDC_DESKTOP, &SetupState::desktopShortcut},
    {IDC_START_AFTER, &SetupState::startAfterInstall},
};

void OnInitDialog(HWND page, SetupState& state)
{
    SendDlgItemMessageA(page, IDC_INSTALL_DIR, EM_LIMITTEXT, kPathCapacity - 1, 0);
    DefaultInstallDirectory(HKEY_LOCAL_MACHINE, kCurrentVersionKey, state.sourceDir ? state.sourceDir.get() : "",
                            state.installDir, sizeof state.installDir);
    SetDlgItemTextA(page, IDC_INSTALL_DIR, state.installDir);
    for (const OptionBox& box : kOptionBoxes)
        CheckDlgButton(page, box.control, BST_CHECKED);
}

void OnBrowse(HWND page)
{
    char path[kPathCapacity];
    GetDlgItemTextA(page, IDC_INSTALL_DIR, path, sizeof path);
    browseForFolder(page, path, kProductName, path, sizeof path);
    SetDlgItemTextA(page, IDC_INSTALL_DIR, path);
}

// The sheet destroys its pages when it closes, after Finish as after Cancel,
// so the choices are taken as they stand then.
void OnDestroy(HWND page, SetupState& state)
{
    GetDlgItemTextA(page, IDC_INSTALL_DIR, state.installDir, sizeof state.installDir);
    for (const OptionBox& box : kOptionBoxes)
        state.*box.flag = IsDlgButtonChecked(page, box.control) == BST_CHECKED;
}

} // namespace

INT_PTR CALLBACK OptionsPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        OnInitDialog(page, *g_setupState);
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDC_BROWSE && HIWORD(wParam) == BN_CLICKED) {
            OnBrowse(page);
            return TRUE;
        }
        return FALSE;
    case WM_DESTROY:
        OnDestroy(page, *g_setupState);
        return TRUE;
    case WM_NOTIFY:
        return HandleWizardNotification(page, *reinterpret_cast<const NMHDR*>(lParam), PSWIZB_BACK | PSWIZB_NEXT)
                   ? TRUE
                   : FALSE;
    default:
        return FALSE;
    }
}
