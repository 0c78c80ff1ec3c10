#include "viewer/colours/preview_grid.h"

#include <cstdio>

namespace {

const int32_t kColumns = 5;
const int32_t kRows = 3;

} // namespace

PreviewGrid MakePreviewGrid(Rect32 preview)
{
    PreviewGrid grid;
    grid.preview = preview;
    grid.cellWidth = (preview.right - preview.left + 2) / kColumns;
    grid.previewWidth = kColumns * grid.cellWidth;
    grid.cellHeight = (preview.bottom - preview.top) / kRows;
    grid.folderCellWidth = grid.previewWidth / 2;
    return grid;
}

int32_t HitTestPreview(const PreviewGrid& grid, int32_t x, int32_t y)
{
    const Rect32& p = grid.preview;
    // A preview too small to hold a cell hits nothing (and divides by
    // nothing).
    if (y < p.top || x < p.left || grid.cellWidth <= 0 || grid.cellHeight <= 0)
        return kNoCell;
    int32_t row = (y - p.top) / grid.cellHeight;
    if (row == 0) {
        if (x >= p.left + grid.previewWidth)
            return kNoCell;
        return x < p.left + grid.folderCellWidth ? kSelectedFolderCell : kCurrentFolderCell;
    }
    int32_t column = (x - p.left) / grid.cellWidth;
    if (row < kRows && column < kColumns)
        return kColumns * (row - 1) + column;
    return kNoCell;
}

CellBox CellBoxOf(const PreviewGrid& grid, int32_t cell)
{
    const Rect32& p = grid.preview;
    if (cell == kSelectedFolderCell)
        return {p.left, p.top, grid.folderCellWidth, grid.cellHeight};
    if (cell == kCurrentFolderCell)
        return {p.left + grid.folderCellWidth, p.top, grid.previewWidth - grid.folderCellWidth, grid.cellHeight};
    return {p.left + (cell % kColumns) * grid.cellWidth, p.top + (cell / kColumns + 1) * grid.cellHeight,
            grid.cellWidth, grid.cellHeight};
}

void CellLabel(int32_t cell, char* out, size_t capacity)
{
    if (cell == kSelectedFolderCell)
        std::snprintf(out, capacity, "Selected Folder");
    else if (cell == kCurrentFolderCell)
        std::snprintf(out, capacity, "Current Folder");
    else
        std::snprintf(out, capacity, "Deep %02i", static_cast<int>(cell));
}

uint32_t* CellFill(ColourScheme* scheme, int32_t cell)
{
    if (cell == kSelectedFolderCell)
        return &scheme->selectedFolderFill;
    if (cell == kCurrentFolderCell)
        return &scheme->currentFolderFill;
    return &scheme->depthFill[cell];
}

uint32_t CellFill(const ColourScheme& scheme, int32_t cell)
{
    return *CellFill(const_cast<ColourScheme*>(&scheme), cell);
}

uint32_t CellLabelColour(const ColourScheme& scheme, int32_t cell)
{
    const uint32_t black = 0;
    return cell == kSelectedFolderCell || cell == kCurrentFolderCell ? black : scheme.depthText[cell];
}
