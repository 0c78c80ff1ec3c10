#include "setup/shortcuts.h"

#include <shlobj.h>

#include "setup/product.h"

HRESULT createShortcut(const char* target, const char* shortcutFile, const char* description, const char* arguments)
{
    IShellLinkA* link = nullptr;
    HRESULT status = CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                      reinterpret_cast<void**>(&link));
    if (FAILED(status))
        return status;
    link->SetPath(target);
    link->SetDescription(description);
    if (arguments)
        link->SetArguments(arguments);

    IPersistFile* file = nullptr;
    if (SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)))) {
        WCHAR wideName[kJoinedPathCapacity];
        // A name that does not convert whole is not saved under a cut name.
        if (MultiByteToWideChar(CP_ACP, 0, shortcutFile, -1, wideName, kJoinedPathCapacity) > 0)
            file->Save(wideName, TRUE);
        file->Release();
    }
    link->Release();
    return status;
}

bool specialFolderPath(HWND owner, int folder, char* path)
{
    path[0] = '\0';
    LPITEMIDLIST item = nullptr;
    if (FAILED(SHGetSpecialFolderLocation(owner, folder, &item)) || !item)
        return false;
    bool found = SHGetPathFromIDListA(item, path) != FALSE;
    CoTaskMemFree(item);
    if (!found)
        path[0] = '\0';
    return found;
}
