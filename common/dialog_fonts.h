// Fonts for the static texts of one dialog, sized in points and kept until
// the dialog goes away.
#pragma once

#include <windows.h>

#include <cstdint>

#include "common/list.h"

class DialogFont : public ListNode {
public:
    explicit DialogFont(HFONT handle) : font(handle) {}
    ~DialogFont() override;

    HFONT font;
};

enum DialogFontStyle : int32_t {
    FontItalic = 1,
    FontUnderline = 2,
    FontStrikeOut = 4,
};

class DialogFontList {
public:
    explicit DialogFontList(HWND dialogWindow) : dialog(dialogWindow) {}
    DialogFontList(const DialogFontList&) = delete;
    DialogFontList& operator=(const DialogFontList&) = delete;

    // Creates the font and hands it to the control; the control keeps using
    // it until this list is destroyed.
    void AddFont(int32_t controlId, const char* faceName, int32_t pointSize, int32_t weight, int32_t styleFlags);

    LinkedList fonts;
    HWND dialog;
};

// Height in logical units that asks for a font of this many points.
int32_t FontHeightForPoints(int32_t pixelsPerInch, int32_t pointSize);
