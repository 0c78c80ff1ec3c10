// The setup's resources: the wizard's dialog templates, read from the
// resources linked into this test, the wizard picture and the icon.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "setup/resources/resource.h"

namespace {

struct TemplateControl {
    int id;
    std::string className;
    std::string text;
    short x, y, cx, cy;
    DWORD style;
};

struct DialogTemplate {
    bool found = false;
    DWORD style = 0;
    short x = 0, y = 0, cx = 0, cy = 0;
    std::string caption;
    WORD pointSize = 0;
    std::string face;
    std::vector<TemplateControl> controls;
};

std::string ReadWide(const WORD*& at)
{
    std::string text;
    while (*at)
        text += static_cast<char>(*at++);
    ++at;
    return text;
}

// A class or text field: a string, or 0xFFFF and an ordinal.
std::string ReadNameOrOrdinal(const WORD*& at, const char* const* atomNames = nullptr)
{
    if (*at == 0xFFFF) {
        WORD ordinal = at[1];
        at += 2;
        if (atomNames && ordinal >= 0x80 && ordinal <= 0x82)
            return atomNames[ordinal - 0x80];
        return "#" + std::to_string(ordinal);
    }
    return ReadWide(at);
}

DialogTemplate LoadTemplate(int id)
{
    static const char* const kAtoms[] = {"BUTTON", "EDIT", "STATIC"};
    DialogTemplate dialog;
    HMODULE module = GetModuleHandleA(nullptr);
    HRSRC resource = FindResourceA(module, MAKEINTRESOURCEA(id), reinterpret_cast<LPCSTR>(RT_DIALOG));
    if (!resource)
        return dialog;
    const auto* header = static_cast<const DLGTEMPLATE*>(LockResource(LoadResource(module, resource)));
    dialog.found = true;
    dialog.style = header->style;
    dialog.x = header->x;
    dialog.y = header->y;
    dialog.cx = header->cx;
    dialog.cy = header->cy;
    const WORD* at = reinterpret_cast<const WORD*>(header + 1);
    ReadNameOrOrdinal(at); // menu
    ReadNameOrOrdinal(at); // class
    dialog.caption = ReadWide(at);
    if (dialog.style & DS_SETFONT) {
        dialog.pointSize = *at++;
        dialog.face = ReadWide(at);
    }
    for (int i = 0; i < header->cdit; ++i) {
        at = reinterpret_cast<const WORD*>((reinterpret_cast<UINT_PTR>(at) + 3) & ~UINT_PTR(3));
        const auto* item = reinterpret_cast<const DLGITEMTEMPLATE*>(at);
        TemplateControl control;
        control.id = static_cast<short>(item->id);
        control.x = item->x;
        control.y = item->y;
        control.cx = item->cx;
        control.cy = item->cy;
        control.style = item->style;
        at = reinterpret_cast<const WORD*>(item + 1);
        control.className = ReadNameOrOrdinal(at, kAtoms);
        control.text = ReadNameOrOrdinal(at);
        WORD extra = *at++;
        at = reinterpret_cast<const WORD*>(reinterpret_cast<const BYTE*>(at) + extra);
        dialog.controls.push_back(control);
    }
    return dialog;
}

struct DialogRow {
    int dialog;
    short x, y, cx, cy;
};

struct ControlRow {
    int dialog;
    int id;
    const char* className;
    const char* text;
    short x, y, cx, cy;
    DWORD kind; // style bits that must be set
};

const DialogRow kDialogs[] = {
    {3, 20, 20, 276, 149},
    {1, 38, 31, 276, 149},
    {9, 18, 34, 276, 140},
    {2, 20, 20, 276, 140},
};

const ControlRow kControls[] = {
    {3, -1, "STATIC", "#4", 0, 0, 18, 20, SS_BITMAP},
    {3, 5, "STATIC", "Welcome!", 92, 0, 180, 16, SS_CENTER},
    {3, -1, "STATIC", "This installation programm will install", 92, 20, 177, 12, SS_LEFT},
    {3, 7, "STATIC", "Orvela", 92, 36, 180, 16, SS_CENTER},
    {3, -1, "STATIC",
     "Press the Next button to start the installation. You can press the Cancel button now if you do not want to "
     "install Orvela at this time.",
     92, 57, 177, 28, SS_LEFT},
    {3, -1, "STATIC", "Program written by", 92, 92, 180, 8, SS_CENTER},
    {3, 6, "STATIC", "Velmorin", 92, 100, 180, 24, SS_CENTER},
    {3, -1, "STATIC", "homepage:", 92, 128, 40, 11, SS_LEFT},
    {3, -1, "STATIC", "email:", 92, 136, 40, 8, SS_LEFT},
    {3, -1, "STATIC", nullptr, 140, 128, 119, 8, SS_LEFT},
    {3, -1, "STATIC", nullptr, 140, 136, 121, 8, SS_LEFT},
    {1, -1, "STATIC", "#4", 0, 0, 18, 20, SS_BITMAP},
    {1, 8, "EDIT", "", 92, 0, 184, 146, ES_MULTILINE | ES_READONLY | WS_BORDER | WS_VSCROLL},
    {9, -1, "STATIC", "#4", 0, 0, 18, 20, SS_BITMAP},
    {9, -1, "BUTTON", "", 92, -4, 184, 48, BS_GROUPBOX},
    {9, 101, "BUTTON", "Create &programgroup", 96, 4, 84, 10, BS_AUTOCHECKBOX | WS_GROUP | WS_TABSTOP},
    {9, 102, "BUTTON", "Create shortcut in &startmenu", 96, 16, 112, 12, BS_AUTOCHECKBOX | WS_TABSTOP},
    {9, 103, "BUTTON", "Create shortcut on &desktop", 96, 28, 112, 12, BS_AUTOCHECKBOX | WS_TABSTOP},
    {9, -1, "STATIC", "&Installation Directoy", 92, 52, 141, 8, SS_LEFT},
    {9, 104, "EDIT", "", 92, 64, 184, 12, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL},
    {9, 1000, "BUTTON", "Browse", 220, 80, 56, 12, BS_PUSHBUTTON | WS_TABSTOP},
    {9, -1, "BUTTON", "", 92, 100, 184, 24, BS_GROUPBOX},
    {9, 105, "BUTTON", "Start program &after installing", 96, 108, 112, 12, BS_AUTOCHECKBOX | WS_TABSTOP},
    {2, -1, "STATIC", "#4", 0, 0, 18, 20, SS_BITMAP},
    {2, 10, "STATIC", "Ready to Install!", 92, 0, 180, 20, SS_CENTER},
    {2, -1, "STATIC", "You are now ready to install Orvela", 92, 32, 180, 8, SS_LEFT},
    {2, -1, "STATIC",
     "Press the Finish Button to begin the installation or the Back button to reenter the installation "
     "information.",
     92, 60, 180, 44, SS_LEFT},
};

TEST(SetupResources, DialogTemplatesHoldTheirControlsInOrder)
{
    for (const DialogRow& row : kDialogs) {
        SCOPED_TRACE("dialog " + std::to_string(row.dialog));
        DialogTemplate dialog = LoadTemplate(row.dialog);
        ASSERT_TRUE(dialog.found);
        EXPECT_EQ(dialog.caption, "Orvela Installation");
        EXPECT_EQ(dialog.face, "MS Sans Serif");
        EXPECT_EQ(dialog.pointSize, 8);
        EXPECT_EQ(dialog.style & (DS_MODALFRAME | WS_CAPTION | WS_SYSMENU),
                  static_cast<DWORD>(DS_MODALFRAME | WS_CAPTION | WS_SYSMENU));
        EXPECT_EQ(dialog.x, row.x);
        EXPECT_EQ(dialog.y, row.y);
        EXPECT_EQ(dialog.cx, row.cx);
        EXPECT_EQ(dialog.cy, row.cy);

        std::vector<const ControlRow*> expected;
        for (const ControlRow& control : kControls)
            if (control.dialog == row.dialog)
                expected.push_back(&control);
        ASSERT_EQ(dialog.controls.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i) {
            const ControlRow& want = *expected[i];
            const TemplateControl& got = dialog.controls[i];
            SCOPED_TRACE("control " + std::to_string(i) + " id " + std::to_string(want.id));
            EXPECT_EQ(got.id, want.id);
            EXPECT_EQ(got.className, want.className);
            if (want.text)
                EXPECT_EQ(got.text, want.text);
            else
                EXPECT_FALSE(got.text.empty());
            EXPECT_EQ(got.x, want.x);
            EXPECT_EQ(got.y, want.y);
            EXPECT_EQ(got.cx, want.cx);
            EXPECT_EQ(got.cy, want.cy);
            // The low style bits of statics and buttons are a kind, not flags.
            DWORD kindMask = want.className == std::string("EDIT") ? 0 : 0x1F;
            EXPECT_EQ(got.style & kindMask, want.kind & kindMask);
            EXPECT_EQ(got.style & want.kind & ~kindMask, want.kind & ~kindMask);
            EXPECT_TRUE(got.style & WS_VISIBLE);
        }
    }
}

TEST(SetupResources, WizardPictureAndIcon)
{
    HMODULE module = GetModuleHandleA(nullptr);
    auto bitmap = static_cast<HBITMAP>(
        LoadImageA(module, MAKEINTRESOURCEA(IDB_WIZARD), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    ASSERT_NE(bitmap, nullptr);
    DIBSECTION section = {};
    ASSERT_EQ(GetObjectA(bitmap, sizeof section, &section), static_cast<int>(sizeof section));
    EXPECT_EQ(section.dsBmih.biWidth, 121);
    EXPECT_EQ(section.dsBmih.biHeight, 261);
    EXPECT_EQ(section.dsBmih.biBitCount, 4);
    DeleteObject(bitmap);

    auto icon = static_cast<HICON>(LoadImageA(module, MAKEINTRESOURCEA(IDI_SETUP), IMAGE_ICON,
                                              GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON), 0));
    ASSERT_NE(icon, nullptr);
    DestroyIcon(icon);
}

} // namespace
