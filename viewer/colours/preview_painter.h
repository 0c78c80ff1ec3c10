// Paints the colour dialog's preview cells. The object prepares a device
// context for the whole painting (the stock ANSI_VAR_FONT, transparent
// text, a black pen for the outlines) and puts back what it displaced when
// it goes.
#pragma once

#include <windows.h>

#include <cstdint>

#include "viewer/colours/colour_scheme.h"
#include "viewer/colours/preview_grid.h"

class PreviewPainter {
public:
    explicit PreviewPainter(HDC context);
    ~PreviewPainter();
    PreviewPainter(const PreviewPainter&) = delete;
    PreviewPainter& operator=(const PreviewPainter&) = delete;

    // The two folder cells, then the depths 0 to 9.
    void PaintAll(const PreviewGrid& grid, const ColourScheme& scheme);
    void PaintCell(const PreviewGrid& grid, const ColourScheme& scheme, int32_t cell);

private:
    HDC context_;
    HPEN pen_;
    HGDIOBJ previousFont_;
    int previousBackgroundMode_;
    COLORREF previousTextColour_;
    HGDIOBJ previousPen_;
};
