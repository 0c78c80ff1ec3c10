#include "viewer/colours/colour_dialog.h"

#include <windowsx.h>

#include <vector>

#include "viewer/base/center_over.h"
#include "viewer/base/fatal.h"
#include "viewer/colours/preview_painter.h"
#include "viewer/colours/scheme_file_win.h"
#include "viewer/resources/resource.h"

ColourDialog* currentColourDialog = nullptr;

namespace {

const int kCustomColourCount = 16;
const DWORD kHelpContextColours = 1;
const COLORREF kWhite = RGB(255, 255, 255);

// Offered to every colour chooser, so the custom colours that the user
// defines stay until the program ends.
COLORREF customColours[kCustomColourCount] = {kWhite, kWhite, kWhite, kWhite, kWhite, kWhite, kWhite, kWhite,
                                              kWhite, kWhite, kWhite, kWhite, kWhite, kWhite, kWhite, kWhite};

INT_PTR CALLBACK ColourDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!currentColourDialog)
        return FALSE;
    return currentColourDialog->HandleMessage(dialog, message, wParam, lParam);
}

} // namespace

const ColourDialog::MessageRoute ColourDialog::kMessages[] = {
    {WM_INITDIALOG, &ColourDialog::OnInitDialog},
    {WM_PAINT, &ColourDialog::OnPaint},
    {WM_COMMAND, &ColourDialog::OnCommand},
    {WM_LBUTTONDOWN, &ColourDialog::OnLeftButtonDown},
    {WM_LBUTTONUP, &ColourDialog::OnLeftButtonUp},
    {WM_RBUTTONDOWN, &ColourDialog::OnRightButtonDown},
    {WM_RBUTTONUP, &ColourDialog::OnRightButtonUp},
};

const ColourDialog::CommandRoute ColourDialog::kCommands[] = {
    {IDOK, &ColourDialog::CommandOk},
    {IDCANCEL, &ColourDialog::CommandCancel},
    {IDC_COLOURS_ACCEPT, &ColourDialog::CommandAccept},
    {IDC_COLOURS_HELP, &ColourDialog::CommandHelp},
    {IDC_COLOURS_BACKUP, &ColourDialog::backupScheme},
    {IDC_COLOURS_RESTORE, &ColourDialog::restoreScheme},
};

ColourDialog::ColourDialog(const ColourDialogContext& context, SystemDialogs& system)
    : context_(context), system_(system)
{
    currentColourDialog = this;
}

ColourDialog::~ColourDialog()
{
    if (currentColourDialog == this)
        currentColourDialog = nullptr;
}

INT_PTR ColourDialog::HandleMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Whatever comes before the dialog is initialised is left to the system.
    if (message == WM_INITDIALOG)
        window = dialog;
    if (!window)
        return FALSE;
    for (const MessageRoute& route : kMessages) {
        if (route.message == message)
            return (this->*route.handler)(wParam, lParam);
    }
    return FALSE;
}

INT_PTR ColourDialog::OnInitDialog(WPARAM, LPARAM)
{
    CenterOver(window, context_.mainWindow);
    RECT area = {};
    GetWindowRect(GetDlgItem(window, IDC_COLOURS_PREVIEW), &area);
    POINT topLeft = {area.left, area.top};
    POINT bottomRight = {area.right, area.bottom};
    ScreenToClient(window, &topLeft);
    ScreenToClient(window, &bottomRight);
    grid = MakePreviewGrid({topLeft.x, topLeft.y, bottomRight.x, bottomRight.y});
    scheme = fetchScheme(*context_.settings);
    leftPressed = false;
    rightPressed = false;
    return TRUE;
}

INT_PTR ColourDialog::OnPaint(WPARAM, LPARAM)
{
    PAINTSTRUCT paint;
    HDC context = BeginPaint(window, &paint);
    {
        PreviewPainter painter(context);
        painter.PaintAll(grid, scheme);
    }
    EndPaint(window, &paint);
    return TRUE;
}

INT_PTR ColourDialog::OnCommand(WPARAM wParam, LPARAM)
{
    int id = LOWORD(wParam);
    for (const CommandRoute& route : kCommands) {
        if (route.id == id) {
            (this->*route.handler)();
            return TRUE;
        }
    }
    return FALSE;
}

INT_PTR ColourDialog::OnLeftButtonDown(WPARAM, LPARAM)
{
    leftPressed = true;
    return TRUE;
}

INT_PTR ColourDialog::OnLeftButtonUp(WPARAM, LPARAM lParam)
{
    if (leftPressed) {
        leftPressed = false;
        LeftClick(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
    }
    return TRUE;
}

INT_PTR ColourDialog::OnRightButtonDown(WPARAM, LPARAM)
{
    rightPressed = true;
    return TRUE;
}

INT_PTR ColourDialog::OnRightButtonUp(WPARAM, LPARAM lParam)
{
    if (rightPressed) {
        rightPressed = false;
        RightClick(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
    }
    return TRUE;
}

// The dialog's result is the button's id, 1 or 2, whatever notification
// came with it, so the caller's test for 1 holds.
void ColourDialog::CommandOk()
{
    storeScheme(scheme, context_.settings);
    EndDialog(window, IDOK);
}

void ColourDialog::CommandCancel()
{
    EndDialog(window, IDCANCEL);
}

void ColourDialog::CommandAccept()
{
    storeScheme(scheme, context_.settings);
    context_.recolour();
}

void ColourDialog::CommandHelp()
{
    system_.ShowHelp(context_.mainWindow, context_.helpPath, HELP_CONTEXT, kHelpContextColours);
}

void ColourDialog::backupScheme()
{
    std::vector<char> name(kSchemeNameCapacity);
    if (chooseSchemeFileToSave(window, system_, name.data(), kSchemeNameCapacity))
        saveSchemeFile(window, system_, name.data(), scheme);
}

void ColourDialog::restoreScheme()
{
    std::vector<char> name(kSchemeNameCapacity);
    if (chooseSchemeFileToOpen(window, system_, name.data(), kSchemeNameCapacity))
        loadSchemeFile(window, system_, name.data(), &scheme);
    RECT preview = {grid.preview.left, grid.preview.top, grid.preview.right, grid.preview.bottom};
    InvalidateRect(window, &preview, FALSE);
}

void ColourDialog::LeftClick(int32_t x, int32_t y)
{
    int32_t cell = HitTestPreview(grid, x, y);
    if (cell >= 0 && cell < kDepthColourCount)
        ChooseAndRepaint(cell, &scheme.depthText[cell]);
}

void ColourDialog::RightClick(int32_t x, int32_t y)
{
    int32_t cell = HitTestPreview(grid, x, y);
    if (cell != kNoCell)
        ChooseAndRepaint(cell, CellFill(&scheme, cell));
}

void ColourDialog::ChooseAndRepaint(int32_t cell, uint32_t* colour)
{
    HDC context = GetDC(window);
    {
        PreviewPainter painter(context);
        ChooseColour(colour);
        painter.PaintCell(grid, scheme, cell);
    }
    ReleaseDC(window, context);
}

void ColourDialog::ChooseColour(uint32_t* colour)
{
    CHOOSECOLORA request = {};
    request.lStructSize = sizeof request;
    request.hwndOwner = window;
    request.rgbResult = *colour;
    request.lpCustColors = customColours;
    request.Flags = CC_RGBINIT | CC_FULLOPEN;
    if (system_.ChooseColour(&request))
        *colour = request.rgbResult;
}

INT_PTR runColourDialog(const ColourDialogContext& context, SystemDialogs& system)
{
    ColourDialog dialog(context, system);
    INT_PTR result = DialogBoxParamA(context.instance, MAKEINTRESOURCEA(IDD_COLOURS), context.mainWindow,
                                     ColourDialogProc, 0);
    Check(result != -1);
    return result;
}
