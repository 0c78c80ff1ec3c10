// The view window's class and procedure. The window is made by its
// DepthView, which hands itself over as the creation parameter; from the
// first message on, the procedure dispatches through that view's registry,
// and falls back to default processing once the view has removed it.
#include <windows.h>

#include "viewer/base/fatal.h"
#include "viewer/base/registry.h"
#include "viewer/view/depth_view.h"

const char kViewClassName[] = "genvclass";

namespace {

MessageRegistry* RegistryOf(HWND window, UINT message, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        auto* creation = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(creation->lpCreateParams));
    }
    auto* view = reinterpret_cast<DepthView*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    return view ? view->registry : nullptr;
}

LRESULT CALLBACK ViewWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    MessageRegistry* registry = RegistryOf(window, message, lParam);
    int32_t result;
    if (registry && registry->Dispatch(message, wParam, lParam, &result))
        return result;
    return DefWindowProcA(window, message, wParam, lParam);
}

} // namespace

void RegisterViewClass(HINSTANCE instance)
{
    WNDCLASSEXA wc = {};
    wc.cbSize = sizeof wc;
    wc.style = CS_DBLCLKS | CS_BYTEALIGNCLIENT | CS_BYTEALIGNWINDOW;
    wc.lpfnWndProc = ViewWindowProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_INACTIVEBORDER + 1);
    wc.lpszClassName = kViewClassName;
    Check(RegisterClassExA(&wc) != 0);
}
