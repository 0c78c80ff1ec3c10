#include "viewer/view/shapes.h"

#include <cstring>

#include "viewer/frame/application.h"
#include "viewer/frame/fatal.h"
#include "viewer/frame/settings.h"
#include "viewer/tree/directory_node.h"
#include "viewer/view/box_geometry.h"
#include "viewer/view/depth_view.h"
#include "viewer/view/gdi_objects.h"

namespace {

BoxShape ShapeOf(const Application& app, const DirectoryNode* node, int32_t x, int32_t y)
{
    return {x, y, node->boxWidth, BoxDepth(node->depthExtent), app.metrics.textHeight};
}

// Layout points to canvas points for the GDI calls.
template <int N>
void ToCanvas(const DepthView& view, const Point32 (&in)[N], POINT (&out)[N])
{
    for (int i = 0; i < N; ++i)
        out[i] = view.ToCanvas(in[i]);
}

HBRUSH SolidBrush(COLORREF colour)
{
    HBRUSH brush = CreateSolidBrush(colour);
    Check(brush != nullptr);
    return brush;
}

void FillPolygon(HDC context, const POINT* points, int count, COLORREF fill)
{
    GdiObject<HBRUSH> brush(SolidBrush(fill));
    Selection selected(context, brush.get());
    Polygon(context, points, count);
}

void DrawEdges(const DepthView& view, const BoxShape& box)
{
    Point32 outline[6];
    BoxOutline(box, outline);
    POINT corner = view.ToCanvas(FrontTopRight(box));
    POINT upperLeft = view.ToCanvas(outline[5]);
    POINT backRight = view.ToCanvas(outline[3]);
    POINT lowerRight = view.ToCanvas(outline[1]);
    MoveToEx(view.memoryDC, upperLeft.x, upperLeft.y, nullptr);
    LineTo(view.memoryDC, corner.x, corner.y);
    LineTo(view.memoryDC, backRight.x, backRight.y);
    MoveToEx(view.memoryDC, corner.x, corner.y, nullptr);
    LineTo(view.memoryDC, lowerRight.x, lowerRight.y);
}

// Repaints one changed shape on screen from the canvas.
template <int N>
void InvalidateShape(const DepthView& view, const Point32 (&shape)[N])
{
    POINT client[N];
    for (int i = 0; i < N; ++i)
        client[i] = view.ToClient(shape[i]);
    HRGN region = CreatePolygonRgn(client, N, ALTERNATE);
    Check(region != nullptr);
    InvalidateRgn(view.window, region, FALSE);
    DeleteObject(region);
    UpdateWindow(view.window);
}

bool HitNode(Application& app, DirectoryNode* node, POINT point, int32_t baseX, int32_t baseY)
{
    Point32 at = ChildPosition(baseX, baseY, node->offsetX, node->offsetZ, app.metrics.sideMargin);
    Point32 outline[6];
    BoxOutline(ShapeOf(app, node, at.x, at.y), outline);
    POINT canvasOutline[6];
    ToCanvas(app.view, outline, canvasOutline);
    HRGN region = CreatePolygonRgn(canvasOutline, 6, ALTERNATE);
    Check(region != nullptr);
    bool inside = PtInRegion(region, point.x, point.y) != FALSE;
    DeleteObject(region);
    if (!inside)
        return false;
    for (int32_t i = 0; i < node->childCount; ++i)
        if (HitNode(app, node->children[i], point, at.x, at.y + app.metrics.textHeight + 4))
            return true;
    SelectNode(app, node, at.x, at.y);
    return true;
}

} // namespace

void DrawSubtree(Application& app, DirectoryNode* node, int32_t baseX, int32_t baseY)
{
    Point32 at = ChildPosition(baseX, baseY, node->offsetX, node->offsetZ, app.metrics.sideMargin);
    DrawNode(app, node, at.x, at.y);
    if (node->collapsed)
        return;
    for (int32_t i = 0; i < node->childCount; ++i)
        DrawSubtree(app, node->children[i], at.x, at.y + app.metrics.textHeight + 4);
}

void DrawNode(Application& app, DirectoryNode* node, int32_t x, int32_t y)
{
    const DepthView& view = app.view;
    BoxShape box = ShapeOf(app, node, x, y);
    Point32 outline[6];
    BoxOutline(box, outline);
    POINT points[6];
    ToCanvas(view, outline, points);
    FillPolygon(view.memoryDC, points, 6, FillColour(app.settings, node->depth));
    DrawExpandMark(app, node, x, y);
    DrawEdges(view, box);
    DrawName(app, node, x, CanvasY(y + app.metrics.textHeight + 4, view.canvasHeight));
}

void DrawExpandMark(Application& app, DirectoryNode* node, int32_t x, int32_t y)
{
    bool moreBelow = node->childCount != 0 ? node->collapsed != 0 : node->hasUnscanned != 0;
    if (!moreBelow)
        return;
    Point32 mark[4];
    ExpandMark(ShapeOf(app, node, x, y), mark);
    POINT points[4];
    ToCanvas(app.view, mark, points);
    Selection hollow(app.view.memoryDC, GetStockObject(NULL_BRUSH));
    Polygon(app.view.memoryDC, points, 4);
}

void DrawName(Application& app, DirectoryNode* node, int32_t left, int32_t top)
{
    int length = static_cast<int>(std::strlen(node->name));
    for (int32_t i = 0; i <= node->labelRepeats; ++i) {
        SetTextColor(app.view.memoryDC, TextColour(app.settings, node->depth));
        TextOutA(app.view.memoryDC, left + 2 + i * node->labelPitch, top + 2, node->name, length);
    }
}

void DrawSelected(Application& app, COLORREF fill, bool scroll)
{
    DepthView& view = app.view;
    DirectoryNode* node = app.selectedNode;
    BoxShape box = ShapeOf(app, node, app.selectedX, app.selectedY);
    Point32 faces[6];
    FrontAndSideFaces(box, faces);
    POINT points[6];
    ToCanvas(view, faces, points);
    FillPolygon(view.memoryDC, points, 6, fill);
    DrawEdges(view, box);
    DrawName(app, node, box.x, CanvasY(box.y + app.metrics.textHeight + 4, view.canvasHeight));
    InvalidateShape(view, faces);
    if (scroll)
        EnsureVisible(app, app.selectedX, view.canvasHeight - app.selectedY - app.metrics.textHeight - 5,
                      node->labelPitch - 502, app.metrics.textHeight + 4);
}

void DrawCurrent(Application& app, COLORREF fill)
{
    DepthView& view = app.view;
    DirectoryNode* node = app.currentNode;
    BoxShape box = ShapeOf(app, node, app.currentX, app.currentY);
    Point32 band[6];
    CurrentBand(box, band);
    POINT points[6];
    ToCanvas(view, band, points);
    {
        GdiObject<HPEN> pen(CreatePen(PS_NULL, 1, RGB(0, 0, 0)));
        Check(pen.get() != nullptr);
        Selection noOutline(view.memoryDC, pen.get());
        FillPolygon(view.memoryDC, points, 6, fill);
    }
    DrawExpandMark(app, node, app.currentX, app.currentY);
    InvalidateShape(view, band);
}

void SelectNode(Application& app, DirectoryNode* node, int32_t x, int32_t y)
{
    DrawSelected(app, FillColour(app.settings, app.selectedNode->depth), false);
    app.selectedNode = node;
    app.selectedX = x;
    app.selectedY = y;
    DrawSelected(app, app.settings.selectedFolderFill, false);
}

void HitTest(Application& app, POINT canvasPoint)
{
    HitNode(app, app.rootNode, canvasPoint, app.metrics.originX, app.metrics.originY);
}

void EnsureVisible(Application& app, int32_t x, int32_t y, int32_t width, int32_t height)
{
    DepthView& view = app.view;
    Point32 target;
    if (EnsureVisibleTarget({view.scrollX, view.scrollY, view.clientWidth, view.clientHeight}, x, y, width, height,
                            &target))
        view.ScrollTo(target.x, target.y);
}
