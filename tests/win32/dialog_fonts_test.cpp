// Dialog fonts under Wine: the font each AddFont makes, read back from the
// control, and what destroying a list deletes.
#include <windows.h>

#include <gtest/gtest.h>

#include <vector>

#include "common/dialog_fonts.h"

namespace {

const int kControlId = 100;

class DialogFontsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dialog_ = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 200, 100, nullptr, nullptr, nullptr, nullptr);
        control_ = CreateWindowExA(0, "STATIC", "text", WS_CHILD, 0, 0, 100, 20, dialog_,
                                   reinterpret_cast<HMENU>(static_cast<INT_PTR>(kControlId)), nullptr, nullptr);
        ASSERT_NE(control_, nullptr);
    }
    void TearDown() override { DestroyWindow(dialog_); }

    HFONT ControlFont() const { return reinterpret_cast<HFONT>(SendMessageA(control_, WM_GETFONT, 0, 0)); }

    int PixelsPerInch() const
    {
        HDC context = GetDC(dialog_);
        int pixels = GetDeviceCaps(context, LOGPIXELSY);
        ReleaseDC(dialog_, context);
        return pixels;
    }

    HWND dialog_ = nullptr;
    HWND control_ = nullptr;
};

TEST_F(DialogFontsTest, HeightFollowsThePointSizeAtTheDisplaysResolution)
{
    EXPECT_EQ(FontHeightForPoints(96, 18), -24);
    EXPECT_EQ(FontHeightForPoints(120, 18), -30);
    EXPECT_EQ(FontHeightForPoints(96, 8), -11);
    // The test display runs at 96 dots per inch, so 18 points ask for -24.
    ASSERT_EQ(PixelsPerInch(), 96);
    DialogFontList list(dialog_);
    list.AddFont(kControlId, "Arial", 18, 700, 0);
    LOGFONTA font = {};
    ASSERT_EQ(GetObjectA(ControlFont(), sizeof font, &font), static_cast<int>(sizeof font));
    EXPECT_EQ(font.lfHeight, -24);
}

TEST_F(DialogFontsTest, StyleFlagsBecomeItalicUnderlineAndStrikeOut)
{
    struct Case {
        int32_t flags;
        bool italic, underline, strikeOut;
    };
    const Case cases[] = {
        {0, false, false, false}, {1, true, false, false}, {2, false, true, false},
        {4, false, false, true},  {3, true, true, false},  {7, true, true, true},
    };
    DialogFontList list(dialog_);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        list.AddFont(kControlId, "Times New Roman", 24, 600, c.flags);
        LOGFONTA font = {};
        ASSERT_EQ(GetObjectA(ControlFont(), sizeof font, &font), static_cast<int>(sizeof font));
        EXPECT_EQ(font.lfItalic != 0, c.italic);
        EXPECT_EQ(font.lfUnderline != 0, c.underline);
        EXPECT_EQ(font.lfStrikeOut != 0, c.strikeOut);
        EXPECT_EQ(font.lfWeight, 600);
        EXPECT_STREQ(font.lfFaceName, "Times New Roman");
        EXPECT_EQ(font.lfHeight, FontHeightForPoints(PixelsPerInch(), 24));
    }
}

TEST_F(DialogFontsTest, DestroyingTheListDeletesExactlyItsFontsInOrder)
{
    HFONT foreign = CreateFontA(-12, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
    std::vector<HFONT> made;
    {
        DialogFontList empty(dialog_);
        SendMessageA(control_, WM_SETFONT, reinterpret_cast<WPARAM>(foreign), FALSE);
    }
    // An empty list deletes nothing, not even the control's current font.
    EXPECT_EQ(GetObjectType(foreign), static_cast<DWORD>(OBJ_FONT));
    {
        DialogFontList list(dialog_);
        for (int points : {10, 12, 14}) {
            list.AddFont(kControlId, "Arial", points, 400, 0);
            made.push_back(ControlFont());
        }
        std::vector<HFONT> kept;
        for (auto* node = list.fonts.FirstAs<DialogFont>(); node; node = list.fonts.NextAs(node))
            kept.push_back(node->font);
        EXPECT_EQ(kept, made);
        for (HFONT font : made)
            EXPECT_EQ(GetObjectType(font), static_cast<DWORD>(OBJ_FONT));
    }
    for (HFONT font : made)
        EXPECT_EQ(GetObjectType(font), 0u);
    EXPECT_EQ(GetObjectType(foreign), static_cast<DWORD>(OBJ_FONT));
    DeleteObject(foreign);
}

TEST_F(DialogFontsTest, AFontForAMissingControlIsStillKeptAndDeleted)
{
    HFONT made = nullptr;
    {
        DialogFontList list(dialog_);
        list.AddFont(999, "Arial", 12, 400, 0);
        ASSERT_NE(list.fonts.FirstAs<DialogFont>(), nullptr);
        made = list.fonts.FirstAs<DialogFont>()->font;
        EXPECT_EQ(GetObjectType(made), static_cast<DWORD>(OBJ_FONT));
    }
    EXPECT_EQ(GetObjectType(made), 0u);
}

} // namespace
