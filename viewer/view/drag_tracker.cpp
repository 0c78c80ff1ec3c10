#include "viewer/view/drag_tracker.h"

#include <windowsx.h>

#include "viewer/base/fatal.h"
#include "viewer/base/registry.h"
#include "viewer/view/depth_view.h"

namespace {

const UINT kHoldMilliseconds = 150;

// The tracker whose hold timer is pending. A thread timer carries no
// pointer of ours, and there is one view, so one tracker, per process.
DragTracker* g_holding = nullptr;

} // namespace

DragTracker::DragTracker(DepthView& view) : view_(view)
{
    MessageRegistry* registry = view_.registry;
    registry->Subscribe(WM_LBUTTONDOWN, this, &DragTracker::OnButtonDown, true, 0);
    registry->Subscribe(WM_LBUTTONUP, this, &DragTracker::OnButtonUp, true, 0);
    registry->Subscribe(WM_LBUTTONDBLCLK, this, &DragTracker::OnButtonDown, true, 0);
    registry->Subscribe(WM_CAPTURECHANGED, this, &DragTracker::OnCaptureChanged, true, 0);
}

DragTracker::~DragTracker()
{
    EndDrag();
    MessageRegistry* registry = view_.registry;
    registry->Unsubscribe(WM_LBUTTONDOWN, this, &DragTracker::OnButtonDown);
    registry->Unsubscribe(WM_LBUTTONUP, this, &DragTracker::OnButtonUp);
    registry->Unsubscribe(WM_LBUTTONDBLCLK, this, &DragTracker::OnButtonDown);
    registry->Unsubscribe(WM_CAPTURECHANGED, this, &DragTracker::OnCaptureChanged);
}

void DragTracker::OnButtonDown(uint32_t, int32_t lParam)
{
    // A press whose release never came (the capture went to a box, say)
    // ends here, so no second timer or subscription is made.
    EndPress();
    SetCapture(view_.window);
    holdTimer = SetTimer(nullptr, 0, kHoldMilliseconds, OnHoldTimer);
    Check(holdTimer != 0);
    g_holding = this;
    view_.registry->Subscribe(WM_MOUSEMOVE, this, &DragTracker::OnMouseMove, true, 0);
    pressed_ = true;
    lastX = GET_X_LPARAM(lParam);
    lastY = GET_Y_LPARAM(lParam);
    view_.StopScrolling();
}

void DragTracker::OnHoldTimer(HWND, UINT, UINT_PTR timer, DWORD)
{
    DragTracker* tracker = g_holding;
    if (!tracker || tracker->holdTimer != timer) {
        KillTimer(nullptr, timer);
        return;
    }
    tracker->ShowDragCursor();
}

void DragTracker::KillHoldTimer()
{
    if (holdTimer) {
        KillTimer(nullptr, holdTimer);
        holdTimer = 0;
        g_holding = nullptr;
    }
}

void DragTracker::ShowDragCursor()
{
    KillHoldTimer();
    if (!savedCursor)
        savedCursor = SetCursor(LoadCursorA(nullptr, IDC_SIZEALL));
}

void DragTracker::OnMouseMove(uint32_t wParam, int32_t lParam)
{
    if (!(wParam & MK_LBUTTON))
        return;
    int32_t x = GET_X_LPARAM(lParam);
    int32_t y = GET_Y_LPARAM(lParam);
    ShowDragCursor();
    // Dragging to the right shows what lies to the left.
    view_.ScrollBy(lastX - x, lastY - y);
    lastX = x;
    lastY = y;
}

void DragTracker::OnButtonUp(uint32_t, int32_t)
{
    EndDrag();
}

void DragTracker::OnCaptureChanged(uint32_t, int32_t lParam)
{
    // Another window took the mouse (a box, a menu): the button-up will
    // not come here, so the press ends now.
    if (reinterpret_cast<HWND>(static_cast<LONG_PTR>(lParam)) != view_.window)
        EndPress();
}

void DragTracker::EndPress()
{
    KillHoldTimer();
    if (savedCursor) {
        SetCursor(savedCursor);
        savedCursor = nullptr;
    }
    if (pressed_) {
        view_.registry->Unsubscribe(WM_MOUSEMOVE, this, &DragTracker::OnMouseMove);
        pressed_ = false;
    }
}

void DragTracker::EndDrag()
{
    EndPress();
    // Sends WM_CAPTURECHANGED, which finds nothing left to end.
    if (GetCapture() == view_.window)
        ReleaseCapture();
}
