#include "viewer/frame/toolbar.h"

#include <commctrl.h>

#include "viewer/base/fatal.h"
#include "viewer/base/registry.h"
#include "viewer/frame/globals.h"
#include "viewer/resources/resource.h"

static_assert(sizeof(TBBUTTON) == 20, "the toolbar expects 20-byte button records");

namespace {

const DWORD_PTR kPopupMark = 1;

BYTE StyleOf(ToolbarButtonKind kind)
{
    switch (kind) {
    case ToolbarButtonKind::Check:
        return TBSTYLE_CHECK;
    case ToolbarButtonKind::Separator:
        return TBSTYLE_SEP;
    case ToolbarButtonKind::Button:
        break;
    }
    return TBSTYLE_BUTTON;
}

TBBUTTON RecordOf(const ToolbarButtonRow& row)
{
    TBBUTTON record = {};
    record.iBitmap = row.image;
    record.idCommand = row.command;
    record.fsState = TBSTATE_ENABLED;
    record.fsStyle = StyleOf(row.kind);
    record.dwData = row.popup ? kPopupMark : 0;
    return record;
}

} // namespace

Toolbar::Toolbar(HWND parent, DWORD style, int32_t controlId, int32_t imageCount, int32_t bitmapId,
                 const ToolbarButtonRow* buttons, int32_t buttonCount, int32_t imageWidth, int32_t imageHeight,
                 HINSTANCE instance)
    : window(nullptr), previousProcedure(nullptr)
{
    TBBUTTON* records = new TBBUTTON[buttonCount];
    for (int32_t i = 0; i < buttonCount; ++i) {
        tips.Append(new TipEntry(buttons[i].command, buttons[i].tip));
        records[i] = RecordOf(buttons[i]);
    }
    InitCommonControls();
    window = CreateToolbarEx(parent, style, controlId, imageCount, instance, bitmapId, records, buttonCount, 0, 0,
                             imageWidth, imageHeight, sizeof(TBBUTTON));
    delete[] records;
    Check(window != nullptr);

    // The object must be findable before the first message reaches the
    // subclass procedure, and stays so until the procedure is unhooked.
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    previousProcedure = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Toolbar::SubclassProcedure)));
    g_frameRegistry->Subscribe(WM_SIZE, this, &Toolbar::OnFrameSize, true, 0);
}

Toolbar::Toolbar(HWND mainWindow)
    : Toolbar(mainWindow, WS_CHILD | TBSTYLE_TOOLTIPS, kToolbarControlId, kToolbarImageCount, IDB_TOOLBAR,
              kToolbarButtons, kToolbarButtonCount, kToolbarImageWidth, kToolbarImageHeight, g_instance)
{
}

Toolbar::~Toolbar()
{
    SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previousProcedure));
    SetWindowLongPtrA(window, GWLP_USERDATA, 0);
    g_frameRegistry->Unsubscribe(WM_SIZE, this, &Toolbar::OnFrameSize);
    tips.Clear();
}

void Toolbar::CheckButton(int32_t command, bool checked)
{
    SendMessageA(window, TB_CHECKBUTTON, command, MAKELPARAM(checked ? TRUE : FALSE, 0));
}

bool Toolbar::IsButtonChecked(int32_t command) const
{
    return SendMessageA(window, TB_ISBUTTONCHECKED, command, 0) != 0;
}

void Toolbar::Show(bool visible)
{
    ShowWindow(window, visible ? SW_SHOW : SW_HIDE);
}

bool Toolbar::IsShown() const
{
    return IsWindowVisible(window) != FALSE;
}

LRESULT CALLBACK Toolbar::SubclassProcedure(HWND control, UINT message, WPARAM wParam, LPARAM lParam)
{
    Toolbar* toolbar = reinterpret_cast<Toolbar*>(GetWindowLongPtrA(control, GWLP_USERDATA));
    switch (message) {
    case WM_NOTIFY:
        return toolbar->OnNotify(lParam);
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        return toolbar->OnButtonDown(message, wParam, lParam);
    default:
        return CallWindowProcA(toolbar->previousProcedure, control, message, wParam, lParam);
    }
}

// The tooltip asks its owner, this control, for the text; the answer comes
// from the tip list and the notification goes no further. The tooltip of a
// common-controls toolbar asks in the wide form (it does so under Wine), so
// both forms are answered: the ANSI one with the table's own text, the wide
// one with a copy in the reply's buffer.
LRESULT Toolbar::OnNotify(LPARAM lParam)
{
    NMHDR* header = reinterpret_cast<NMHDR*>(lParam);
    if (header->code != TTN_NEEDTEXTA && header->code != TTN_NEEDTEXTW)
        return 0;
    const char* text = TipText(header->idFrom);
    if (text == nullptr)
        return 0;
    if (header->code == TTN_NEEDTEXTA) {
        NMTTDISPINFOA* reply = reinterpret_cast<NMTTDISPINFOA*>(lParam);
        reply->lpszText = const_cast<char*>(text);
        reply->hinst = nullptr;
    } else {
        NMTTDISPINFOW* reply = reinterpret_cast<NMTTDISPINFOW*>(lParam);
        const int capacity = sizeof reply->szText / sizeof reply->szText[0];
        if (MultiByteToWideChar(CP_ACP, 0, text, -1, reply->szText, capacity) == 0)
            reply->szText[0] = L'\0';
        reply->szText[capacity - 1] = L'\0';
        reply->lpszText = reply->szText;
        reply->hinst = nullptr;
    }
    return 0;
}

// Separators share command 0 and have no text: they answer nothing.
const char* Toolbar::TipText(UINT_PTR command) const
{
    for (TipEntry* tip = tips.FirstAs<TipEntry>(); tip != nullptr; tip = tips.NextAs(tip)) {
        if (tip->text != nullptr && UINT_PTR(tip->command) == command)
            return tip->text;
    }
    return nullptr;
}

// A popup button is released and clicked while the mouse button is still
// down, so its menu opens at once and the button is not drawn pressed under
// it.
LRESULT Toolbar::OnButtonDown(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = CallWindowProcA(previousProcedure, window, message, wParam, lParam);
    int32_t count = static_cast<int32_t>(SendMessageA(window, TB_BUTTONCOUNT, 0, 0));
    for (int32_t i = 0; i < count; ++i) {
        TBBUTTON button = {};
        if (!SendMessageA(window, TB_GETBUTTON, i, reinterpret_cast<LPARAM>(&button)))
            continue;
        bool pressed = (button.fsState & TBSTATE_PRESSED) != 0;
        if ((button.fsStyle & TBSTYLE_SEP) == 0 && pressed && button.dwData == kPopupMark) {
            SendMessageA(window, TB_PRESSBUTTON, button.idCommand, MAKELPARAM(FALSE, 0));
            CallWindowProcA(previousProcedure, window, WM_LBUTTONUP, wParam, lParam);
            break;
        }
    }
    return result;
}

// Sizing a toolbar to nothing makes it take its parent's new width.
void Toolbar::OnFrameSize(uint32_t, int32_t)
{
    SendMessageA(window, WM_SIZE, 0, 0);
}
