// The main window's toolbar: a common-controls toolbar whose tips come from
// the button table, whose popup buttons act on mouse-down, and which keeps
// the width of the main window's client area.
#pragma once

#include <windows.h>

#include <cstdint>

#include "common/list.h"
#include "viewer/frame/toolbar_buttons.h"

// One per button, in table order; separators carry no text.
class TipEntry : public ListNode {
public:
    TipEntry(int32_t commandId, const char* tipText) : command(commandId), text(tipText) {}

    int32_t command;
    const char* text;
};

class Toolbar {
public:
    // Creates the control with CreateToolbarEx (a failure is fatal), hooks
    // its procedure and subscribes to WM_SIZE in the frame registry. Without
    // WS_VISIBLE in style the control starts hidden.
    Toolbar(HWND parent, DWORD style, int32_t controlId, int32_t imageCount, int32_t bitmapId,
            const ToolbarButtonRow* buttons, int32_t buttonCount, int32_t imageWidth, int32_t imageHeight,
            HINSTANCE instance);
    // The main window's toolbar: hidden, control id 1, the nine 18 x 17
    // images of bitmap IDB_TOOLBAR and the 13 buttons of kToolbarButtons,
    // from g_instance.
    explicit Toolbar(HWND mainWindow);
    // Gives the control its own procedure back and unsubscribes. The control
    // itself goes with its parent window.
    ~Toolbar();
    Toolbar(const Toolbar&) = delete;
    Toolbar& operator=(const Toolbar&) = delete;

    void CheckButton(int32_t command, bool checked);
    bool IsButtonChecked(int32_t command) const;
    void Show(bool visible);
    bool IsShown() const;

    LinkedList tips;
    HWND window;
    WNDPROC previousProcedure;

private:
    static LRESULT CALLBACK SubclassProcedure(HWND control, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnNotify(LPARAM lParam);
    const char* TipText(UINT_PTR command) const;
    LRESULT OnButtonDown(UINT message, WPARAM wParam, LPARAM lParam);
    void OnFrameSize(uint32_t wParam, int32_t lParam);
};
