#include "common/dialog_fonts.h"

DialogFont::~DialogFont()
{
    if (font)
        DeleteObject(font);
}

int32_t FontHeightForPoints(int32_t pixelsPerInch, int32_t pointSize)
{
    // Negative: select by character height rather than cell height.
    return -MulDiv(pixelsPerInch, pointSize, 72);
}

void DialogFontList::AddFont(int32_t controlId, const char* faceName, int32_t pointSize, int32_t weight,
                             int32_t styleFlags)
{
    HDC context = GetDC(dialog);
    int32_t height = FontHeightForPoints(GetDeviceCaps(context, LOGPIXELSY), pointSize);
    ReleaseDC(dialog, context);

    HFONT font = CreateFontA(height, 0, 0, 0, weight, (styleFlags & FontItalic) != 0,
                             (styleFlags & FontUnderline) != 0, (styleFlags & FontStrikeOut) != 0, 0, 0, 0, 0, 0,
                             faceName);
    SendDlgItemMessageA(dialog, controlId, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    fonts.Append(new DialogFont(font));
}
