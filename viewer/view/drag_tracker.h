// Panning the canvas with the pointer: pressing the left button anywhere in
// the view and dragging moves the canvas with the pointer; holding the button
// still for 150 ms shows the four-headed drag cursor without moving anything.
// A press always stops a running glide first.
#pragma once

#include <windows.h>

#include <cstdint>

class DepthView;

class DragTracker {
public:
    // Subscribes to the view's button messages; made after the view and its
    // scroll worker and before anything else subscribes to the view's clicks,
    // so it sees every press first.
    explicit DragTracker(DepthView& view);
    // Ends a drag in progress and unsubscribes.
    ~DragTracker();
    DragTracker(const DragTracker&) = delete;
    DragTracker& operator=(const DragTracker&) = delete;

    // Pointer position (client coordinates) at the press or the last move.
    int32_t lastX = 0;
    int32_t lastY = 0;
    // The cursor shown before the drag cursor; null while that is not shown.
    HCURSOR savedCursor = nullptr;
    // The pending hold timer; 0 when none.
    UINT_PTR holdTimer = 0;

private:
    void OnButtonDown(uint32_t wParam, int32_t lParam);
    void OnButtonUp(uint32_t wParam, int32_t lParam);
    void OnMouseMove(uint32_t wParam, int32_t lParam);
    void OnCaptureChanged(uint32_t wParam, int32_t lParam);
    void KillHoldTimer();
    void ShowDragCursor();
    // Puts the cursor back, drops the timer and the move subscription.
    void EndPress();
    // EndPress, then gives the capture back.
    void EndDrag();
    static void CALLBACK OnHoldTimer(HWND window, UINT message, UINT_PTR timer, DWORD time);

    DepthView& view_;
    bool pressed_ = false; // between a press and its end: capture, move subscription
};
