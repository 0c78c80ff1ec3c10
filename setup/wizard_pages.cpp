// The welcome, readme and ready pages.
#include "setup/wizard.h"

#include <commctrl.h>

#include "common/dialog_fonts.h"
#include "setup/resources/resource.h"
#include "setup/setup_state.h"

namespace {

// Each page's fonts live from its WM_INITDIALOG to its WM_DESTROY.
DialogFontList* g_welcomeFonts = nullptr;
DialogFontList* g_readyFonts = nullptr;

struct PageFont {
    int32_t control;
    const char* face;
    int32_t points;
    int32_t weight;
    int32_t style;
};

const PageFont kWelcomeFonts[] = {
    {IDC_WELCOME_TITLE, "Arial", 18, 700, FontItalic},
    {IDC_WELCOME_AUTHOR, "Times New Roman", 24, 700, FontItalic | FontUnderline},
    {IDC_WELCOME_PRODUCT, "Arial", 16, 600, FontUnderline},
};

const PageFont kReadyFonts[] = {
    {IDC_READY_TITLE, "Times New Roman", 20, 700, FontItalic},
};

template <size_t N>
DialogFontList* CreateFonts(HWND page, const PageFont (&fonts)[N])
{
    auto* list = new DialogFontList(page);
    for (const PageFont& font : fonts)
        list->AddFont(font.control, font.face, font.points, font.weight, font.style);
    return list;
}

void DestroyFonts(DialogFontList*& list)
{
    delete list;
    list = nullptr;
}

INT_PTR Notify(HWND page, LPARAM lParam, DWORD buttons)
{
    return HandleWizardNotification(page, *reinterpret_cast<const NMHDR*>(lParam), buttons) ? TRUE : FALSE;
}

} // namespace

INT_PTR CALLBACK WelcomePageProc(HWND page, UINT message, WPARAM, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        DestroyFonts(g_welcomeFonts);
        g_welcomeFonts = CreateFonts(page, kWelcomeFonts);
        return TRUE;
    case WM_DESTROY:
        DestroyFonts(g_welcomeFonts);
        return TRUE;
    case WM_NOTIFY:
        return Notify(page, lParam, PSWIZB_NEXT);
    default:
        return FALSE;
    }
}

INT_PTR CALLBACK ReadmePageProc(HWND page, UINT message, WPARAM, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        if (g_setupState->readmeText)
            SetDlgItemTextA(page, IDC_README_TEXT, g_setupState->readmeText.get());
        return TRUE;
    case WM_NOTIFY:
        return Notify(page, lParam, PSWIZB_BACK | PSWIZB_NEXT);
    default:
        return FALSE;
    }
}

INT_PTR CALLBACK ReadyPageProc(HWND page, UINT message, WPARAM, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        DestroyFonts(g_readyFonts);
        g_readyFonts = CreateFonts(page, kReadyFonts);
        return TRUE;
    case WM_DESTROY:
        DestroyFonts(g_readyFonts);
        return TRUE;
    case WM_NOTIFY: {
        const NMHDR& header = *reinterpret_cast<const NMHDR*>(lParam);
        if (header.code == PSN_WIZFINISH) {
            g_setupState->installRequested = true;
            SetWindowLongPtrA(page, DWLP_MSGRESULT, 0);
            return TRUE;
        }
        if (header.code == PSN_RESET)
            g_setupState->installRequested = false;
        return Notify(page, lParam, PSWIZB_BACK | PSWIZB_FINISH);
    }
    default:
        return FALSE;
    }
}
