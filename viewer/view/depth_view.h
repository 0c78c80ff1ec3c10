// The view window below the toolbar, its off-screen canvas and its scroll
// state. Everything is drawn into the canvas; WM_PAINT only copies it.
#pragma once

#include <windows.h>

#include <cstdint>

#include "viewer/base/geometry.h"
#include "viewer/view/scroll_worker.h"

class MessageRegistry;

// Posted by the scroll worker to the view window when steps are ready.
constexpr UINT kScrollStepMessage = WM_APP + 1;

// The view window's class; the view window procedure dispatches through the
// view's registry while it exists.
extern const char kViewClassName[];
void RegisterViewClass(HINSTANCE instance);

class DepthView {
public:
    // OpenView, then StartScroller. toolbarWindow: the bar the view sits
    // below, made by the frame before the view. savedWindowRect: the main
    // window's rectangle kept in the settings, read now and written when the
    // view closes. frameRegistry: the main window's registry, for its WM_SIZE.
    DepthView(HWND mainWindow, HWND toolbarWindow, Rect32* savedWindowRect, MessageRegistry* frameRegistry,
              HINSTANCE instance);
    // CloseView.
    ~DepthView();
    DepthView(const DepthView&) = delete;
    DepthView& operator=(const DepthView&) = delete;

    bool ResizeCanvas(int32_t width, int32_t height);
    void FillCanvas(HBRUSH brush, int32_t left, int32_t top);
    void RefreshWindow();
    void LayoutView();

    // Scrolling. ResetScroll goes back to the top left of a new canvas and
    // stops a running glide, which belonged to the old one.
    void ResetScroll();
    void UpdateScrollBars();
    // Glides to (x, y), kept inside the canvas, on the scroll worker; a
    // running glide is dropped and the new one starts where the view is.
    void ScrollTo(int32_t x, int32_t y);
    // Moves at once, kept inside the canvas.
    void ScrollBy(int32_t dx, int32_t dy);
    // Stops a running glide where the screen shows it.
    void StopScrolling();
    // What the worker's latest glide did, by its own clock.
    AnimationRecord LastAnimation() const { return scroller->LastAnimation(); }

    // Polygon in layout coordinates to client coordinates of the view.
    POINT ToClient(const Point32& layoutPoint) const;
    POINT ToCanvas(const Point32& layoutPoint) const;

    HWND parentWindow = nullptr;
    HDC memoryDC = nullptr;
    HBITMAP canvas = nullptr;
    HBITMAP initialBitmap = nullptr;
    int32_t canvasWidth = 0;
    int32_t canvasHeight = 0;
    int32_t scrollX = 0;
    int32_t maxX = 0;
    int32_t scrollY = 0;
    int32_t maxY = 0;
    int32_t clientWidth = 0;
    int32_t clientHeight = 0;
    HWND window = nullptr;
    HWND toolbarWindow;
    MessageRegistry* registry = nullptr;
    ScrollWorker* scroller = nullptr;

    // A canvas larger than this many pixels is refused as if the system had
    // no memory for it; 0 means no limit. Lets tests reach the low-memory
    // path, which real machines reach only with enormous trees.
    int64_t canvasPixelLimit = 0;

    Rect32* savedWindowRect;
    MessageRegistry* frameRegistry;
    HINSTANCE instance;

private:
    // Moves the main window to the saved rectangle, creates the view window
    // with its canvas, and follows the main window's size.
    void OpenView(HWND mainWindow);
    // Frees everything OpenView made; keeps the main window's rectangle in
    // savedWindowRect unless the window is minimised or maximised.
    void CloseView();
    void StartScroller();
    // Ends the worker and waits for it; it never waits for this thread.
    void StopScroller();
    void CreateViewWindow();
    void CreateCanvas(int32_t width, int32_t height);
    HBITMAP CreateCompatibleCanvas(int32_t width, int32_t height);

    void OnPaint(uint32_t wParam, int32_t lParam);
    void OnFrameSize(uint32_t wParam, int32_t lParam);
    void OnViewSize(uint32_t wParam, int32_t lParam);
    void OnHScroll(uint32_t wParam, int32_t lParam);
    void OnVScroll(uint32_t wParam, int32_t lParam);
    // The worker's steps, applied on this window's own thread.
    void OnScrollStep(uint32_t wParam, int32_t lParam);
};
