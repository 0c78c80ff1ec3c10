#include "setup/folder_browser.h"

#include <shlobj.h>

#include <cstring>

#include "setup/folder_proposal.h"

namespace {

// Planted as the browser's title so that its static can be found again and
// replaced by the path field.
const char kPlantedTitle[] = "hErEcOmEsBoX";
const char kBrowserTitle[] = "Select Destination Directory";

BOOL CALLBACK FindPlantedTitle(HWND child, LPARAM parameter)
{
    char className[16];
    char text[sizeof kPlantedTitle + 1];
    if (GetClassNameA(child, className, sizeof className) && lstrcmpiA(className, "STATIC") == 0 &&
        GetWindowTextA(child, text, sizeof text) && std::strcmp(text, kPlantedTitle) == 0) {
        *reinterpret_cast<HWND*>(parameter) = child;
        return FALSE;
    }
    return TRUE;
}

void CopyBounded(char* destination, const char* source, int capacity)
{
    if (capacity <= 0)
        return;
    size_t length = std::strlen(source);
    if (length > static_cast<size_t>(capacity - 1))
        length = static_cast<size_t>(capacity - 1);
    std::memmove(destination, source, length);
    destination[length] = '\0';
}

} // namespace

bool browseForFolder(HWND owner, char* path, const char* defaultName, char* result, int capacity)
{
    FolderBrowser browser(owner, path, defaultName, result, capacity);
    return browser.Run();
}

FolderBrowser::FolderBrowser(HWND ownerWindow, char* pathBuffer, const char* name, char* resultBuffer,
                             int resultCapacity)
    : path(pathBuffer), result(resultBuffer), capacity(resultCapacity), defaultName(name), owner(ownerWindow),
      keptPath_(new char[resultCapacity > 0 ? resultCapacity : 1])
{
    CopyBounded(keptPath_.get(), path, capacity);
}

FolderBrowser::~FolderBrowser()
{
    if (shellAllocator)
        shellAllocator->Release();
}

bool FolderBrowser::Run()
{
    if (capacity <= 0 || FAILED(SHGetMalloc(&shellAllocator)))
        return false;
    char* displayName = static_cast<char*>(shellAllocator->Alloc(MAX_PATH));
    if (!displayName)
        return false;

    BROWSEINFOA info = {};
    info.hwndOwner = owner;
    info.pidlRoot = nullptr;
    info.pszDisplayName = displayName;
    info.lpszTitle = kPlantedTitle;
    info.ulFlags = BIF_RETURNONLYFSDIRS;
    info.lpfn = BrowseCallback;
    info.lParam = reinterpret_cast<LPARAM>(this);
    LPITEMIDLIST item = SHBrowseForFolderA(&info);

    shellAllocator->Free(displayName);
    if (item) {
        shellAllocator->Free(item);
        return true;
    }
    // The field's text reached the caller's buffer when the dialog closed;
    // a cancelled browser must leave the caller's path as it was.
    CopyBounded(path, keptPath_.get(), capacity);
    return false;
}

int CALLBACK FolderBrowser::BrowseCallback(HWND window, UINT message, LPARAM lParam, LPARAM data)
{
    auto* browser = reinterpret_cast<FolderBrowser*>(data);
    if (message == BFFM_INITIALIZED)
        browser->OnInitialized(window);
    else if (message == BFFM_SELCHANGED)
        browser->OnSelectionChanged(reinterpret_cast<LPCITEMIDLIST>(lParam));
    return 0;
}

LRESULT CALLBACK FolderBrowser::SubclassedDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* browser = reinterpret_cast<FolderBrowser*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (message == WM_DESTROY && browser->edit)
        GetWindowTextA(browser->edit, browser->result, browser->capacity);
    return CallWindowProcA(browser->previousProc, window, message, wParam, lParam);
}

void FolderBrowser::OnInitialized(HWND browseDialog)
{
    SetWindowLongPtrA(browseDialog, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    dialog = browseDialog;
    SetWindowTextA(dialog, kBrowserTitle);
    previousProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(dialog, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(SubclassedDialogProc)));
    ReplaceTitleWithPathField();
    SendMessageA(dialog, BFFM_SETSELECTIONA, TRUE, reinterpret_cast<LPARAM>(path));
    if (edit)
        SetWindowTextA(edit, path);
}

void FolderBrowser::ReplaceTitleWithPathField()
{
    HWND title = nullptr;
    EnumChildWindows(dialog, FindPlantedTitle, reinterpret_cast<LPARAM>(&title));
    if (!title)
        return;
    SetWindowTextA(title, "");
    RECT area;
    GetWindowRect(title, &area);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&area), 2);

    HINSTANCE instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(dialog, GWLP_HINSTANCE));
    edit = CreateWindowExA(WS_EX_CLIENTEDGE, "EDIT", "", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, area.left, area.top,
                           area.right - area.left, area.bottom - area.top, dialog,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(kPathFieldId)), instance, nullptr);
    if (!edit)
        return;
    SendMessageA(edit, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(ANSI_VAR_FONT)), FALSE);

    // Measured with the device context's own (system) font, which is taller
    // than the field's font and so leaves room for the client edge.
    TEXTMETRICA metrics = {};
    HDC context = GetDC(edit);
    GetTextMetricsA(context, &metrics);
    ReleaseDC(edit, context);
    SetWindowPos(edit, nullptr, 0, 0, area.right - area.left, metrics.tmHeight + 2, SWP_NOMOVE | SWP_NOZORDER);
    SendMessageA(edit, EM_LIMITTEXT, static_cast<WPARAM>(capacity - 1), 0);
}

void FolderBrowser::OnSelectionChanged(LPCITEMIDLIST item)
{
    // The tree reports its first selection before the field exists.
    if (!edit)
        return;
    char selected[MAX_PATH];
    if (!item || !SHGetPathFromIDListA(item, selected)) {
        SetWindowTextA(edit, "");
        return;
    }
    std::unique_ptr<char[]> field(new char[capacity]);
    std::unique_ptr<char[]> proposal(new char[capacity]);
    GetWindowTextA(edit, field.get(), capacity);
    ProposeFolderPath(selected, field.get(), defaultName, proposal.get(), static_cast<size_t>(capacity));
    SetWindowTextA(edit, proposal.get());
}
