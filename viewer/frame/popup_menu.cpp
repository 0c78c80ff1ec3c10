#include "viewer/frame/popup_menu.h"

#include "viewer/base/fatal.h"

void PopupAtCursor(HMENU menu, HWND owner)
{
    POINT cursor;
    GetCursorPos(&cursor);
    Check(TrackPopupMenu(menu, 0, cursor.x, cursor.y, 0, owner, nullptr) != FALSE);
}
