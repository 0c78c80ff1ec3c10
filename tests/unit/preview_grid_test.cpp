// The colour dialog's preview: cell sizes from the preview rectangle, the
// cells' places, labels and colours, and the hit test with its dead strips.
#include "viewer/colours/preview_grid.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const int32_t kLeft = 12;
const int32_t kTop = 24;

// A 426 x 214 preview.
PreviewGrid Example()
{
    return MakePreviewGrid({kLeft, kTop, kLeft + 426, kTop + 214});
}

TEST(PreviewGrid, CellSizesFollowFromThePreview)
{
    PreviewGrid grid = Example();
    EXPECT_EQ(grid.cellWidth, 85);
    EXPECT_EQ(grid.previewWidth, 425);
    EXPECT_EQ(grid.cellHeight, 71);
    EXPECT_EQ(grid.folderCellWidth, 212);
    EXPECT_EQ(grid.preview.left, kLeft);
    EXPECT_EQ(grid.preview.bottom, kTop + 214);
}

TEST(PreviewGrid, CellsLieInThreeRows)
{
    PreviewGrid grid = Example();
    struct Case {
        int32_t cell;
        CellBox box;
    };
    const Case cases[] = {
        {kSelectedFolderCell, {kLeft, kTop, 212, 71}},
        {kCurrentFolderCell, {kLeft + 212, kTop, 213, 71}},
        {0, {kLeft, kTop + 71, 85, 71}},
        {4, {kLeft + 340, kTop + 71, 85, 71}},
        {5, {kLeft, kTop + 142, 85, 71}},
        {7, {kLeft + 170, kTop + 142, 85, 71}},
        {9, {kLeft + 340, kTop + 142, 85, 71}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cell);
        CellBox box = CellBoxOf(grid, c.cell);
        EXPECT_EQ(box.x, c.box.x);
        EXPECT_EQ(box.y, c.box.y);
        EXPECT_EQ(box.width, c.box.width);
        EXPECT_EQ(box.height, c.box.height);
    }
}

TEST(PreviewGrid, HitTestFindsTheCellOrNothing)
{
    PreviewGrid grid = Example();
    struct Case {
        const char* name;
        int32_t x, y;
        int32_t cell;
    };
    const Case cases[] = {
        {"top-left corner", kLeft, kTop, kSelectedFolderCell},
        {"last column of the selected cell", kLeft + 211, kTop + 70, kSelectedFolderCell},
        {"first column of the current cell", kLeft + 212, kTop, kCurrentFolderCell},
        {"last column of the current cell", kLeft + 424, kTop + 70, kCurrentFolderCell},
        {"right of row 0", kLeft + 425, kTop, kNoCell},
        {"left of the preview", kLeft - 1, kTop + 80, kNoCell},
        {"above the preview", kLeft + 10, kTop - 1, kNoCell},
        {"depth 0", kLeft, kTop + 71, 0},
        {"depth 0, last column", kLeft + 84, kTop + 141, 0},
        {"depth 1", kLeft + 85, kTop + 71, 1},
        {"depth 4", kLeft + 424, kTop + 100, 4},
        {"right of the depth rows", kLeft + 425, kTop + 100, kNoCell},
        {"depth 5", kLeft, kTop + 142, 5},
        {"depth 9", kLeft + 424, kTop + 212, 9},
        {"strip below the rows", kLeft + 10, kTop + 213, kNoCell},
        {"far below", kLeft + 10, kTop + 900, kNoCell},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(HitTestPreview(grid, c.x, c.y), c.cell);
    }
}

TEST(PreviewGrid, APreviewWithoutRoomForCellsHitsNothing)
{
    PreviewGrid flat = MakePreviewGrid({0, 0, 200, 2});
    EXPECT_EQ(flat.cellHeight, 0);
    EXPECT_EQ(HitTestPreview(flat, 5, 1), kNoCell);
    PreviewGrid narrow = MakePreviewGrid({0, 0, 2, 90});
    EXPECT_EQ(narrow.cellWidth, 0);
    EXPECT_EQ(HitTestPreview(narrow, 1, 40), kNoCell);
}

TEST(PreviewGrid, LabelsAndTheirColours)
{
    ColourScheme scheme = {};
    for (int i = 0; i < kDepthColourCount; ++i) {
        scheme.depthFill[i] = 0x100 + i;
        scheme.depthText[i] = 0x200 + i;
    }
    scheme.selectedFolderFill = 0x300;
    scheme.currentFolderFill = 0x400;
    struct Case {
        int32_t cell;
        const char* label;
        uint32_t fill;
        uint32_t labelColour;
    };
    const Case cases[] = {
        {kSelectedFolderCell, "Selected Folder", 0x300, 0},
        {kCurrentFolderCell, "Current Folder", 0x400, 0},
        {0, "Deep 00", 0x100, 0x200},
        {9, "Deep 09", 0x109, 0x209},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        char label[32];
        CellLabel(c.cell, label, sizeof label);
        EXPECT_EQ(std::string(label), c.label);
        EXPECT_EQ(CellFill(scheme, c.cell), c.fill);
        EXPECT_EQ(CellLabelColour(scheme, c.cell), c.labelColour);
    }
    *CellFill(&scheme, kCurrentFolderCell) = 0x777;
    EXPECT_EQ(scheme.currentFolderFill, 0x777u);
}

} // namespace
