#include "viewer/explorer/window_snapshot.h"

#include "viewer/explorer/companion_rules.h"

bool IsTopLevelExplorerWindow(HWND window)
{
    if (GetParent(window) != nullptr)
        return false;
    char className[kClassNameBufferSize] = {};
    GetClassNameA(window, className, sizeof className);
    return IsExplorerClassName(className);
}

WindowSnapshot::WindowSnapshot()
{
    EnumWindows(AddWindow, reinterpret_cast<LPARAM>(this));
}

BOOL CALLBACK WindowSnapshot::AddWindow(HWND window, LPARAM self)
{
    if (IsTopLevelExplorerWindow(window))
        reinterpret_cast<WindowSnapshot*>(self)->windows.Append(new WindowEntry(window));
    return TRUE;
}

bool WindowSnapshot::Contains(HWND window) const
{
    for (WindowEntry* entry = windows.FirstAs<WindowEntry>(); entry; entry = windows.NextAs(entry))
        if (entry->window == window)
            return true;
    return false;
}

HWND WindowSnapshot::FindNewWindow()
{
    found = nullptr;
    EnumWindows(CheckWindow, reinterpret_cast<LPARAM>(this));
    return found;
}

BOOL CALLBACK WindowSnapshot::CheckWindow(HWND window, LPARAM parameter)
{
    auto* self = reinterpret_cast<WindowSnapshot*>(parameter);
    // The launch starts its window hidden, which tells it apart from the
    // user's own Explorer windows.
    if (IsWindowVisible(window) || !IsTopLevelExplorerWindow(window) || self->Contains(window))
        return TRUE;
    self->found = window;
    return FALSE;
}

namespace {

struct VisibleWindowSearch {
    DWORD processId;
    bool found;
};

BOOL CALLBACK CheckVisibleWindow(HWND window, LPARAM parameter)
{
    auto* search = reinterpret_cast<VisibleWindowSearch*>(parameter);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner != search->processId || !IsWindowVisible(window))
        return TRUE;
    search->found = true;
    return FALSE;
}

} // namespace

bool ShowsTopLevelWindow(DWORD processId)
{
    VisibleWindowSearch search = {processId, false};
    EnumWindows(CheckVisibleWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}
