// The main toolbar's buttons: image, command, kind, tip text and popup mark
// in one table. No window system here: builds natively too.
#pragma once

#include <cstdint>

enum class ToolbarButtonKind : uint8_t {
    Button,
    Check,
    Separator,
};

struct ToolbarButtonRow {
    int32_t image;   // index in the toolbar bitmap; 0 for separators
    int32_t command; // WM_COMMAND id; 0 for separators
    ToolbarButtonKind kind;
    const char* tip; // null for separators
    // Popup buttons act when the mouse button goes down, so their menu
    // opens at once and the button does not stay pressed under it.
    bool popup;
};

const int32_t kToolbarButtonCount = 13;
const int32_t kToolbarImageCount = 9;
const int32_t kToolbarImageWidth = 18;
const int32_t kToolbarImageHeight = 17;
const int32_t kToolbarControlId = 1;

extern const ToolbarButtonRow kToolbarButtons[kToolbarButtonCount];
