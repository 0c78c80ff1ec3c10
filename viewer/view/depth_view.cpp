/*
 * Owns the view window, an off-screen canvas bitmap selected into a memory DC, and the scroll
 * position, and wires them to the view's and the main window's message registries. Drawing goes
 * into memoryDC, and OnPaint copies the visible part offset by scrollX and scrollY. ScrollTo
 * clamps a target and hands the distance to the ScrollWorker; its steps come back as
 * kScrollStepMessage and are applied by OnScrollStep through ScrollBy, which also serves thumb
 * drags directly. The constructor runs OpenView and then StartScroller; CloseView stops the worker
 * before freeing the canvas, DC, registry and window.
 */
#include "viewer/view/depth_view.h"

#include "viewer/base/fatal.h"
#include "viewer/base/registry.h"
#include "viewer/view/box_geometry.h"
#include "viewer/view/stepper.h"

namespace {

int32_t PageStep(int32_t clientSize)
{
    // Half the client size, but at least one pixel: a client of 600 gives 300, and a client of 0
    // or 3 gives 1.
    int32_t half = clientSize / 2;
    return half < 2 ? 1 : half;
}

// The thumb's position while it is dragged. The message carries only 16 bits
// of it, which a canvas taller or wider than 32767 pixels outgrows.
int32_t TrackPosition(HWND window, int bar)
{
    SCROLLINFO info = {};
    info.cbSize = sizeof info;
    info.fMask = SIF_TRACKPOS;
    GetScrollInfo(window, bar, &info);
    return info.nTrackPos;
}

} // namespace

DepthView::DepthView(HWND mainWindow, HWND toolbar, Rect32* windowRect, MessageRegistry* mainRegistry,
                     HINSTANCE module)
    : toolbarWindow(toolbar), savedWindowRect(windowRect), frameRegistry(mainRegistry), instance(module)
{
    OpenView(mainWindow);
    StartScroller();
}

DepthView::~DepthView()
{
    CloseView();
}

void DepthView::OpenView(HWND mainWindow)
{
    parentWindow = mainWindow;
    // An empty or inverted saved rectangle leaves the main window where it is.
    const Rect32& saved = *savedWindowRect;
    if (saved.right > saved.left)
        MoveWindow(mainWindow, saved.left, saved.top, saved.right - saved.left, saved.bottom - saved.top, FALSE);
    CreateViewWindow();
    // The toolbar subscribed its own WM_SIZE when it was made, before this,
    // so it has its new size before LayoutView places the view below it.
    frameRegistry->Subscribe(WM_SIZE, this, &DepthView::OnFrameSize, true, 0);
}

void DepthView::CreateViewWindow()
{
    // The window procedure dispatches from the first message on, so the
    // registry must exist before the window.
    registry = new MessageRegistry;
    // The window starts at 10 by 10 and this view is its creation parameter; LayoutView gives it
    // its real size.
    window = CreateWindowExA(WS_EX_CLIENTEDGE, kViewClassName, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0,
                             0, 10, 10, parentWindow, nullptr, instance, this);
    Check(window != nullptr);
    HDC windowDC = GetDC(window);
    // The memory DC is compatible with the window's DC so the canvas can be blitted straight to
    // the screen. The window DC is released at once.
    memoryDC = CreateCompatibleDC(windowDC);
    ReleaseDC(window, windowDC);
    Check(memoryDC != nullptr);
    // A canvas is selected from the start, and initialBitmap keeps the DC's original bitmap for
    // CloseView.
    CreateCanvas(0, 0);

    registry->Subscribe(WM_VSCROLL, this, &DepthView::OnVScroll, true, 0);
    registry->Subscribe(WM_HSCROLL, this, &DepthView::OnHScroll, true, 0);
    registry->Subscribe(WM_PAINT, this, &DepthView::OnPaint, true, 0);
    registry->Subscribe(WM_SIZE, this, &DepthView::OnViewSize, true, 0);
    registry->Subscribe(kScrollStepMessage, this, &DepthView::OnScrollStep, true, 0);
}

void DepthView::StartScroller()
{
    scroller = new ScrollWorker(window, kScrollStepMessage);
}

void DepthView::StopScroller()
{
    delete scroller;
    scroller = nullptr;
}

HBITMAP DepthView::CreateCompatibleCanvas(int32_t width, int32_t height)
{
    // The product is computed in 64 bits, because 50000 by 50000 would overflow 32. A refusal
    // returns null, just as a failed allocation does.
    if (canvasPixelLimit > 0 && static_cast<int64_t>(width) * height > canvasPixelLimit)
        return nullptr;
    HDC windowDC = GetDC(window);
    HBITMAP bitmap = CreateCompatibleBitmap(windowDC, width, height);
    ReleaseDC(window, windowDC);
    return bitmap;
}

void DepthView::CreateCanvas(int32_t width, int32_t height)
{
    canvasWidth = width;
    canvasHeight = height;
    canvas = CreateCompatibleCanvas(width, height);
    Check(canvas != nullptr);
    initialBitmap = static_cast<HBITMAP>(SelectObject(memoryDC, canvas));
}

bool DepthView::ResizeCanvas(int32_t width, int32_t height)
{
    canvasWidth = width;
    canvasHeight = height;
    HBITMAP bitmap = CreateCompatibleCanvas(width, height);
    if (!bitmap)
        return false;
    // The new bitmap is selected before the old one is deleted, because a bitmap still selected
    // into a DC cannot be deleted.
    SelectObject(memoryDC, bitmap);
    DeleteObject(canvas);
    canvas = bitmap;
    return true;
}

void DepthView::FillCanvas(HBRUSH brush, int32_t left, int32_t top)
{
    // right and bottom are the canvas size, so the fill runs from (left, top) to the canvas's
    // bottom right corner.
    RECT area = {left, top, canvasWidth, canvasHeight};
    FillRect(memoryDC, &area, brush);
}

void DepthView::RefreshWindow()
{
    // The TRUE argument erases the background, and UpdateWindow paints now instead of waiting for
    // the queue.
    InvalidateRect(window, nullptr, TRUE);
    UpdateWindow(window);
}

void DepthView::LayoutView()
{
    RECT client;
    GetClientRect(parentWindow, &client);
    int32_t top = 0;
    // With the toolbar hidden the view starts at the top; otherwise it starts at the toolbar's
    // bottom, converted from screen coordinates to the main window's client coordinates.
    if (IsWindowVisible(toolbarWindow)) {
        RECT bar;
        GetWindowRect(toolbarWindow, &bar);
        POINT corner = {bar.right, bar.bottom};
        ScreenToClient(parentWindow, &corner);
        top = corner.y;
    }
    MoveWindow(window, 0, top, client.right, client.bottom - top, TRUE);
}

void DepthView::CloseView()
{
    // The worker goes before anything it is told about.
    StopScroller();
    // The original bitmap goes back into the DC first, so the canvas is no longer selected when it
    // is deleted.
    SelectObject(memoryDC, initialBitmap);
    DeleteObject(canvas);
    canvas = nullptr;
    // Only a window in its normal state has its rectangle saved.
    if (!IsIconic(parentWindow) && !IsZoomed(parentWindow)) {
        RECT placed;
        GetWindowRect(parentWindow, &placed);
        *savedWindowRect = {placed.left, placed.top, placed.right, placed.bottom};
    }
    DeleteDC(memoryDC);
    memoryDC = nullptr;
    // Each handler is removed before the registry that holds it is deleted.
    registry->Unsubscribe(WM_VSCROLL, this, &DepthView::OnVScroll);
    registry->Unsubscribe(WM_HSCROLL, this, &DepthView::OnHScroll);
    registry->Unsubscribe(WM_PAINT, this, &DepthView::OnPaint);
    registry->Unsubscribe(WM_SIZE, this, &DepthView::OnViewSize);
    registry->Unsubscribe(kScrollStepMessage, this, &DepthView::OnScrollStep);
    delete registry;
    // From here on the view window procedure falls back to DefWindowProc.
    registry = nullptr;
    DestroyWindow(window);
    window = nullptr;
    frameRegistry->Unsubscribe(WM_SIZE, this, &DepthView::OnFrameSize);
}

void DepthView::OnPaint(uint32_t, int32_t)
{
    PAINTSTRUCT paint;
    HDC screen = BeginPaint(window, &paint);
    const RECT& area = paint.rcPaint;
    int32_t width = area.right - area.left;
    int32_t height = area.bottom - area.top;
    // Beyond the canvas the class background shows.
    if (width > canvasWidth - scrollX)
        width = canvasWidth - scrollX;
    if (height > canvasHeight - scrollY)
        height = canvasHeight - scrollY;
    // For example, scrollX 100, canvasWidth 500 and a paint width of 450 copy 400 pixels, taken
    // from canvas x area.left + 100.
    BitBlt(screen, area.left, area.top, width, height, memoryDC, area.left + scrollX, area.top + scrollY, SRCCOPY);
    EndPaint(window, &paint);
}

void DepthView::OnFrameSize(uint32_t wParam, int32_t)
{
    // A minimised frame has an empty client area, so the view keeps its layout until the frame is
    // restored.
    if (wParam != SIZE_MINIMIZED)
        LayoutView();
}

void DepthView::OnViewSize(uint32_t, int32_t lParam)
{
    clientWidth = LOWORD(lParam);
    clientHeight = HIWORD(lParam);
    UpdateScrollBars();
}

void DepthView::ResetScroll()
{
    // A running glide belongs to the old canvas, so it stops before the position resets. The
    // client size is read from the window rather than taken from the last WM_SIZE.
    StopScrolling();
    scrollX = 0;
    scrollY = 0;
    RECT client;
    GetClientRect(window, &client);
    clientWidth = client.right;
    clientHeight = client.bottom;
    UpdateScrollBars();
}

void DepthView::UpdateScrollBars()
{
    int32_t oldX = scrollX;
    int32_t oldY = scrollY;

    // A range of 0 to canvas - 1 with a page equal to the client size lets the bar reach canvas -
    // client, the same limit ClampScrollPosition keeps.
    maxX = canvasWidth - 1;
    scrollX = ClampScrollPosition(scrollX, canvasWidth, clientWidth);
    SCROLLINFO info = {};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.nMax = maxX;
    info.nPage = clientWidth;
    info.nPos = scrollX;
    SetScrollInfo(window, SB_HORZ, &info, TRUE);

    maxY = canvasHeight - 1;
    scrollY = ClampScrollPosition(scrollY, canvasHeight, clientHeight);
    // The view repaints only when clamping moved the position, and only over the part of the
    // client that the canvas covers.
    if (scrollX != oldX || scrollY != oldY) {
        RECT shown = {0, 0, canvasWidth < clientWidth ? canvasWidth : clientWidth,
                      canvasHeight < clientHeight ? canvasHeight : clientHeight};
        InvalidateRect(window, &shown, TRUE);
        UpdateWindow(window);
    }
    info.nMax = maxY;
    info.nPage = clientHeight;
    info.nPos = scrollY;
    SetScrollInfo(window, SB_VERT, &info, TRUE);
}

void DepthView::ScrollTo(int32_t x, int32_t y)
{
    // Clamped here, before the worker measures the distance. The worker's
    // steps are only ever applied by this thread, and a new order drops the
    // old move's steps that are not applied yet, so the position here is
    // where the new move starts.
    Point32 to = ClampTarget({canvasWidth, canvasHeight, clientWidth, clientHeight}, {scrollX, scrollY},
                             x - scrollX, y - scrollY);
    // The worker gets the distance from the current position, not the absolute target.
    scroller->Animate(to.x - scrollX, to.y - scrollY);
}

void DepthView::StopScrolling()
{
    if (scroller)
        scroller->Stop();
}

void DepthView::OnScrollStep(uint32_t, int32_t)
{
    if (!scroller)
        return;
    Point32 steps = scroller->TakeSteps();
    ScrollBy(steps.x, steps.y);
}

void DepthView::ScrollBy(int32_t dx, int32_t dy)
{
    Point32 to = ClampTarget({canvasWidth, canvasHeight, clientWidth, clientHeight}, {scrollX, scrollY}, dx, dy);
    // A move that is clamped to nothing neither repaints nor touches the bars.
    if (to.x == scrollX && to.y == scrollY)
        return;
    int32_t oldX = scrollX;
    int32_t oldY = scrollY;
    scrollX = to.x;
    scrollY = to.y;
    // The pixels shift opposite to the position, so scrolling right by 20 moves the content 20 to
    // the left. The exposed strip is invalidated, and UpdateWindow repaints it from the canvas
    // before the bars change.
    ScrollWindowEx(window, oldX - to.x, oldY - to.y, nullptr, nullptr, nullptr, nullptr, SW_INVALIDATE);
    UpdateWindow(window);
    SCROLLINFO info = {};
    info.cbSize = sizeof info;
    info.fMask = SIF_POS;
    info.nPos = scrollX;
    SetScrollInfo(window, SB_HORZ, &info, TRUE);
    info.nPos = scrollY;
    SetScrollInfo(window, SB_VERT, &info, TRUE);
}

void DepthView::OnHScroll(uint32_t wParam, int32_t)
{
    switch (LOWORD(wParam)) {
    case SB_LINELEFT: ScrollTo(scrollX - 20, scrollY); break;
    case SB_LINERIGHT: ScrollTo(scrollX + 20, scrollY); break;
    case SB_PAGELEFT: ScrollTo(scrollX - PageStep(clientWidth), scrollY); break;
    case SB_PAGERIGHT: ScrollTo(scrollX + PageStep(clientWidth), scrollY); break;
    case SB_THUMBTRACK:
        StopScrolling();
        ScrollBy(TrackPosition(window, SB_HORZ) - scrollX, 0);
        break;
    // The bar sends this when the button goes up, usually while the glide
    // of a page click still runs: stopping it there would move part of a
    // page, depending on how long the button was held.
    case SB_ENDSCROLL: break;
    // Any other code orders a glide of zero distance, which replaces a running glide and so ends
    // it.
    default: ScrollTo(scrollX, scrollY); break;
    }
}

void DepthView::OnVScroll(uint32_t wParam, int32_t)
{
    switch (LOWORD(wParam)) {
    // A vertical line step is 30 pixels, against 20 horizontally, and a page step is half the
    // client height.
    case SB_LINEUP: ScrollTo(scrollX, scrollY - 30); break;
    case SB_LINEDOWN: ScrollTo(scrollX, scrollY + 30); break;
    case SB_PAGEUP: ScrollTo(scrollX, scrollY - PageStep(clientHeight)); break;
    case SB_PAGEDOWN: ScrollTo(scrollX, scrollY + PageStep(clientHeight)); break;
    case SB_THUMBTRACK:
        StopScrolling();
        ScrollBy(0, TrackPosition(window, SB_VERT) - scrollY);
        break;
    case SB_ENDSCROLL: break;
    default: ScrollTo(scrollX, scrollY); break;
    }
}

POINT DepthView::ToCanvas(const Point32& p) const
{
    // x is unchanged; CanvasY converts the layout y against the canvas height.
    return {p.x, CanvasY(p.y, canvasHeight)};
}

POINT DepthView::ToClient(const Point32& p) const
{
    // The same conversion as ToCanvas, then shifted by the scroll position into client
    // coordinates.
    return {p.x - scrollX, CanvasY(p.y, canvasHeight) - scrollY};
}
