#include "viewer/view/shapes.h"

#include <cstring>

#include "viewer/base/fatal.h"
#include "viewer/base/settings.h"
#include "viewer/tree/directory_node.h"
#include "viewer/tree/tree_host.h"
#include "viewer/view/box_geometry.h"
#include "viewer/view/depth_view.h"
#include "viewer/view/gdi_objects.h"

namespace {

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

} // namespace

BoxShape BoxDrawing::ShapeAt(const DirectoryNode* node, int32_t x, int32_t y) const
{
    return {x, y, node->boxWidth, BoxDepth(node->depthExtent), tree_.metrics.textHeight};
}

bool BoxDrawing::HitNode(DirectoryNode* node, POINT point, int32_t baseX, int32_t baseY)
{
    Point32 at = ChildPosition(baseX, baseY, node->offsetX, node->offsetZ, tree_.metrics.sideMargin);
    Point32 outline[6];
    BoxOutline(ShapeAt(node, at.x, at.y), outline);
    POINT canvasOutline[6];
    ToCanvas(view_, outline, canvasOutline);
    HRGN region = CreatePolygonRgn(canvasOutline, 6, ALTERNATE);
    Check(region != nullptr);
    bool inside = PtInRegion(region, point.x, point.y) != FALSE;
    DeleteObject(region);
    if (!inside)
        return false;
    for (int32_t i = 0; i < node->childCount; ++i)
        if (HitNode(node->children[i], point, at.x, at.y + tree_.metrics.textHeight + 4))
            return true;
    SelectNode(node, at.x, at.y);
    return true;
}

void BoxDrawing::DrawSubtree(DirectoryNode* node, int32_t baseX, int32_t baseY)
{
    Point32 at = ChildPosition(baseX, baseY, node->offsetX, node->offsetZ, tree_.metrics.sideMargin);
    DrawNode(node, at.x, at.y);
    if (node->collapsed)
        return;
    for (int32_t i = 0; i < node->childCount; ++i)
        DrawSubtree(node->children[i], at.x, at.y + tree_.metrics.textHeight + 4);
}

void BoxDrawing::DrawNode(DirectoryNode* node, int32_t x, int32_t y)
{
    BoxShape box = ShapeAt(node, x, y);
    Point32 outline[6];
    BoxOutline(box, outline);
    POINT points[6];
    ToCanvas(view_, outline, points);
    FillPolygon(view_.memoryDC, points, 6, FillColour(colours_, node->depth));
    DrawExpandMark(node, x, y);
    DrawEdges(view_, box);
    DrawName(node, x, CanvasY(y + tree_.metrics.textHeight + 4, view_.canvasHeight));
}

void BoxDrawing::DrawExpandMark(DirectoryNode* node, int32_t x, int32_t y)
{
    bool moreBelow = node->childCount != 0 ? node->collapsed != 0 : node->hasUnscanned != 0;
    if (!moreBelow)
        return;
    Point32 mark[4];
    ExpandMark(ShapeAt(node, x, y), mark);
    POINT points[4];
    ToCanvas(view_, mark, points);
    Selection hollow(view_.memoryDC, GetStockObject(NULL_BRUSH));
    Polygon(view_.memoryDC, points, 4);
}

void BoxDrawing::DrawName(DirectoryNode* node, int32_t left, int32_t top)
{
    int length = static_cast<int>(std::strlen(node->name));
    for (int32_t i = 0; i <= node->labelRepeats; ++i) {
        SetTextColor(view_.memoryDC, TextColour(colours_, node->depth));
        TextOutA(view_.memoryDC, left + 2 + i * node->labelPitch, top + 2, node->name, length);
    }
}

void BoxDrawing::DrawSelected(COLORREF fill, bool scroll)
{
    DirectoryNode* node = tree_.selectedNode;
    BoxShape box = ShapeAt(node, tree_.selectedX, tree_.selectedY);
    Point32 faces[6];
    FrontAndSideFaces(box, faces);
    POINT points[6];
    ToCanvas(view_, faces, points);
    FillPolygon(view_.memoryDC, points, 6, fill);
    DrawEdges(view_, box);
    DrawName(node, box.x, CanvasY(box.y + tree_.metrics.textHeight + 4, view_.canvasHeight));
    InvalidateShape(view_, faces);
    if (scroll)
        EnsureVisible(tree_.selectedX, view_.canvasHeight - tree_.selectedY - tree_.metrics.textHeight - 5,
                      node->labelPitch - 502, tree_.metrics.textHeight + 4);
}

void BoxDrawing::DrawCurrent(COLORREF fill)
{
    DirectoryNode* node = tree_.currentNode;
    BoxShape box = ShapeAt(node, tree_.currentX, tree_.currentY);
    Point32 band[6];
    CurrentBand(box, band);
    POINT points[6];
    ToCanvas(view_, band, points);
    {
        GdiObject<HPEN> pen(CreatePen(PS_NULL, 1, RGB(0, 0, 0)));
        Check(pen.get() != nullptr);
        Selection noOutline(view_.memoryDC, pen.get());
        FillPolygon(view_.memoryDC, points, 6, fill);
    }
    DrawExpandMark(node, tree_.currentX, tree_.currentY);
    InvalidateShape(view_, band);
}

void BoxDrawing::SelectNode(DirectoryNode* node, int32_t x, int32_t y)
{
    DrawSelected(FillColour(colours_, tree_.selectedNode->depth), false);
    tree_.selectedNode = node;
    tree_.selectedX = x;
    tree_.selectedY = y;
    DrawSelected(colours_.selectedFolderFill, false);
}

void BoxDrawing::HitTest(POINT canvasPoint)
{
    HitNode(tree_.rootNode, canvasPoint, tree_.metrics.originX, tree_.metrics.originY);
}

void BoxDrawing::EnsureVisible(int32_t x, int32_t y, int32_t width, int32_t height)
{
    Point32 target;
    if (EnsureVisibleTarget({view_.scrollX, view_.scrollY, view_.clientWidth, view_.clientHeight}, x, y, width, height,
                            &target))
        view_.ScrollTo(target.x, target.y);
}
