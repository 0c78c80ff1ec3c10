#include "viewer/colours/preview_painter.h"

#include <cstring>

#include "viewer/base/fatal.h"

namespace {

const int kLabelSize = 32;

} // namespace

PreviewPainter::PreviewPainter(HDC context) : context_(context)
{
    previousFont_ = SelectObject(context, GetStockObject(ANSI_VAR_FONT));
    Check(previousFont_ != nullptr);
    previousBackgroundMode_ = SetBkMode(context, TRANSPARENT);
    previousTextColour_ = GetTextColor(context);
    pen_ = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
    previousPen_ = SelectObject(context, pen_);
    Check(previousPen_ != nullptr);
}

PreviewPainter::~PreviewPainter()
{
    SelectObject(context_, previousFont_);
    SetBkMode(context_, previousBackgroundMode_);
    SetTextColor(context_, previousTextColour_);
    SelectObject(context_, previousPen_);
    DeleteObject(pen_);
}

void PreviewPainter::PaintAll(const PreviewGrid& grid, const ColourScheme& scheme)
{
    PaintCell(grid, scheme, kSelectedFolderCell);
    PaintCell(grid, scheme, kCurrentFolderCell);
    for (int32_t depth = 0; depth < kDepthColourCount; ++depth)
        PaintCell(grid, scheme, depth);
}

void PreviewPainter::PaintCell(const PreviewGrid& grid, const ColourScheme& scheme, int32_t cell)
{
    CellBox box = CellBoxOf(grid, cell);
    HBRUSH brush = CreateSolidBrush(CellFill(scheme, cell));
    HGDIOBJ previousBrush = SelectObject(context_, brush);
    Check(previousBrush != nullptr);
    Rectangle(context_, box.x, box.y, box.x + box.width, box.y + box.height);
    SelectObject(context_, previousBrush);
    DeleteObject(brush);

    char label[kLabelSize];
    CellLabel(cell, label, sizeof label);
    int length = static_cast<int>(std::strlen(label));
    SIZE extent = {};
    GetTextExtentPoint32A(context_, label, length, &extent);
    SetTextColor(context_, CellLabelColour(scheme, cell));
    TextOutA(context_, box.x + (box.width - extent.cx) / 2, box.y + (box.height - extent.cy) / 2, label, length);
}
