#include "setup/wizard.h"

#include <commctrl.h>

#include "setup/install.h"
#include "setup/interaction.h"
#include "setup/resources/resource.h"
#include "setup/setup_state.h"

namespace {

struct PageDefinition {
    int templateId;
    DLGPROC procedure;
};

const PageDefinition kPages[] = {
    {IDD_WELCOME, WelcomePageProc},
    {IDD_README, ReadmePageProc},
    {IDD_OPTIONS, OptionsPageProc},
    {IDD_READY, ReadyPageProc},
};

const int kPageCount = sizeof kPages / sizeof kPages[0];

void SetMessageResult(HWND page, LONG_PTR result)
{
    SetWindowLongPtrA(page, DWLP_MSGRESULT, result);
}

} // namespace

bool HandleWizardNotification(HWND page, const NMHDR& header, DWORD buttons)
{
    HWND sheet = GetParent(page);
    switch (header.code) {
    case PSN_SETACTIVE:
        PostMessageA(sheet, PSM_SETWIZBUTTONS, 0, static_cast<LPARAM>(buttons));
        SetMessageResult(page, 0);
        return true;
    case PSN_KILLACTIVE:
        SetMessageResult(page, FALSE);
        return true;
    case PSN_QUERYCANCEL:
        SetMessageResult(page, confirmAbort(SystemInteraction(), *g_setupState, sheet) != IDYES);
        return true;
    case PSN_WIZNEXT:
    case PSN_WIZBACK:
        SetMessageResult(page, 0);
        return true;
    case PSN_RESET:
        return true;
    default:
        return false;
    }
}

void runWizard(SetupState& state)
{
    HINSTANCE instance = GetModuleHandleA(nullptr);
    // The sheet steps through the pages by their dwSize, so the array holds
    // records of exactly that size.
    static_assert(sizeof(PROPSHEETPAGEA_V1) == 40, "page records are 40 bytes");
    PROPSHEETPAGEA_V1 pages[kPageCount] = {};
    for (int i = 0; i < kPageCount; ++i) {
        pages[i].dwSize = PROPSHEETPAGEA_V1_SIZE;
        pages[i].dwFlags = PSP_DEFAULT;
        pages[i].hInstance = instance;
        pages[i].pszTemplate = MAKEINTRESOURCEA(kPages[i].templateId);
        pages[i].pfnDlgProc = kPages[i].procedure;
    }
    PROPSHEETHEADERA header = {};
    header.dwSize = PROPSHEETHEADERA_V1_SIZE;
    header.dwFlags = PSH_PROPSHEETPAGE | PSH_WIZARD | PSH_NOAPPLYNOW;
    header.hwndParent = state.mainWindow;
    header.hInstance = instance;
    header.nPages = kPageCount;
    header.nStartPage = 0;
    header.ppsp = reinterpret_cast<LPCPROPSHEETPAGEA>(pages);
    PropertySheetA(&header);

    if (state.installRequested)
        install(SystemInteraction(), state);
}
