// The system's folder browser with a path field of its own in place of its
// title line: the field holds the chosen path, the tree only proposes one.
#pragma once

#include <windows.h>
#include <shlobj.h>

#include <memory>

// True when the user pressed OK; result then holds the field's final text.
// False when the user cancelled; path then holds what it held before. The
// callers pass the same buffer as path and result.
bool browseForFolder(HWND owner, char* path, const char* defaultName, char* result, int capacity);

class FolderBrowser {
public:
    static constexpr int kPathFieldId = 0x3223;

    FolderBrowser(HWND ownerWindow, char* pathBuffer, const char* name, char* resultBuffer, int resultCapacity);
    ~FolderBrowser();
    FolderBrowser(const FolderBrowser&) = delete;
    FolderBrowser& operator=(const FolderBrowser&) = delete;

    bool Run();

    char* path;
    char* result;
    int capacity;
    const char* defaultName;
    HWND owner;
    WNDPROC previousProc = nullptr;
    HWND dialog = nullptr;
    IMalloc* shellAllocator = nullptr;
    HWND edit = nullptr;

private:
    static int CALLBACK BrowseCallback(HWND window, UINT message, LPARAM lParam, LPARAM data);
    static LRESULT CALLBACK SubclassedDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    void OnInitialized(HWND browseDialog);
    void OnSelectionChanged(LPCITEMIDLIST item);
    void ReplaceTitleWithPathField();

    std::unique_ptr<char[]> keptPath_;
};
