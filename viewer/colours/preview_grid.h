// Where the twelve cells of the colour dialog's preview lie and which one a
// point hits. The first row holds the selected-folder and current-folder
// cells side by side, the next two rows depths 0 to 4 and 5 to 9. All in
// the dialog's client pixels. No window system here: builds natively too.
#pragma once

#include <cstddef>
#include <cstdint>

#include "viewer/base/geometry.h"
#include "viewer/colours/colour_scheme.h"

// Cells 0 to 9 are the depths.
const int32_t kSelectedFolderCell = 10;
const int32_t kCurrentFolderCell = 11;
const int32_t kPreviewCellCount = 12;
const int32_t kNoCell = -1;

struct PreviewGrid {
    Rect32 preview; // the rectangle that the template marks for the preview
    int32_t cellWidth;
    int32_t cellHeight;
    int32_t folderCellWidth;
    int32_t previewWidth; // five depth cells: narrower than preview by up to 3
};

PreviewGrid MakePreviewGrid(Rect32 preview);

// The cell under a point, or kNoCell: the strips to the right of the five
// columns and below the three rows hit nothing.
int32_t HitTestPreview(const PreviewGrid& grid, int32_t x, int32_t y);

struct CellBox {
    int32_t x;
    int32_t y;
    int32_t width;
    int32_t height;
};
CellBox CellBoxOf(const PreviewGrid& grid, int32_t cell);

// "Deep 00" to "Deep 09" for the depths, the folder cells' own names.
void CellLabel(int32_t cell, char* out, size_t capacity);

// The scheme's colour that a cell is filled with, and its label's colour:
// the depth's text colour, black on the two folder cells.
uint32_t* CellFill(ColourScheme* scheme, int32_t cell);
uint32_t CellFill(const ColourScheme& scheme, int32_t cell);
uint32_t CellLabelColour(const ColourScheme& scheme, int32_t cell);
