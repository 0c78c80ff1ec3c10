// The setup's windows inside the test process: the dialog templates and
// pictures, the wizard pages and their notifications, the options page,
// and the folder browser driven from a second thread.
#include <windows.h>
#include <commctrl.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "common/list.h"
#include "setup/default_directory.h"
#include "setup/folder_browser.h"
#include "setup/resources/resource.h"
#include "setup/setup_state.h"
#include "setup/wizard.h"
#include "tests/win32/setup_test_support.h"
#include "tests/win32/test_support.h"

using namespace setuptest;

namespace {

const DWORD kTimeout = 20000;

// ---- Dialog templates, read from the resources linked into this test.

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

// ---- The pages, created as plain dialogs under a window that stands in for
// the property sheet and keeps what the pages post to it.

std::vector<MSG> g_sheetMessages;

LRESULT CALLBACK SheetStandInProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == PSM_SETWIZBUTTONS)
        g_sheetMessages.push_back(MSG{window, message, wParam, lParam, 0, {}});
    return DefWindowProcA(window, message, wParam, lParam);
}

void PumpMessages()
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

class PageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CoInitialize(nullptr);
        WNDCLASSA wc = {};
        wc.lpfnWndProc = SheetStandInProc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "OrvelaSheetStandIn";
        RegisterClassA(&wc);
        sheet_ = CreateWindowExA(0, "OrvelaSheetStandIn", "sheet", WS_OVERLAPPEDWINDOW, 0, 0, 600, 400, nullptr,
                                 nullptr, wc.hInstance, nullptr);
        ASSERT_NE(sheet_, nullptr);
        std::strcpy(state_.caption, "Orvela Setup");
        state_.sourceDir.reset(DupString("Z:\\source\\"));
        state_.readmeText.reset(DupString("The readme\r\nin two lines"));
        g_setupState = &state_;
        g_sheetMessages.clear();
    }

    void TearDown() override
    {
        DestroyWindow(sheet_);
        g_setupState = nullptr;
        CoUninitialize();
    }

    HWND CreatePage(int templateId, DLGPROC procedure)
    {
        return CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(templateId), sheet_, procedure, 0);
    }

    // Calls the page procedure itself, because the dialog manager hands
    // the sender DWLP_MSGRESULT instead of the procedure's answer.
    static LRESULT Notify(HWND page, DLGPROC procedure, UINT code, INT_PTR* handled)
    {
        NMHDR header = {};
        header.hwndFrom = GetParent(page);
        header.code = code;
        SetWindowLongPtrA(page, DWLP_MSGRESULT, 12345);
        *handled = procedure(page, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&header));
        return GetWindowLongPtrA(page, DWLP_MSGRESULT);
    }

    HWND sheet_ = nullptr;
    SetupState state_;
};

struct PageRow {
    const char* name;
    int templateId;
    DLGPROC procedure;
    LPARAM buttons;
};

const PageRow kPageRows[] = {
    {"welcome", IDD_WELCOME, WelcomePageProc, PSWIZB_NEXT},
    {"readme", IDD_README, ReadmePageProc, PSWIZB_BACK | PSWIZB_NEXT},
    {"options", IDD_OPTIONS, OptionsPageProc, PSWIZB_BACK | PSWIZB_NEXT},
    {"ready", IDD_READY, ReadyPageProc, PSWIZB_BACK | PSWIZB_FINISH},
};

TEST_F(PageTest, EveryPageShowsItsButtonsAndLetsItselfBeLeft)
{
    for (const PageRow& row : kPageRows) {
        SCOPED_TRACE(row.name);
        g_sheetMessages.clear();
        HWND page = CreatePage(row.templateId, row.procedure);
        ASSERT_NE(page, nullptr);
        INT_PTR handled = FALSE;
        Notify(page, row.procedure, PSN_SETACTIVE, &handled);
        EXPECT_TRUE(handled);
        // Posted, not sent: the sheet takes it after the activation.
        EXPECT_TRUE(g_sheetMessages.empty());
        PumpMessages();
        ASSERT_EQ(g_sheetMessages.size(), 1u);
        EXPECT_EQ(g_sheetMessages[0].lParam, row.buttons);

        EXPECT_EQ(Notify(page, row.procedure, PSN_KILLACTIVE, &handled), 0);
        EXPECT_TRUE(handled);
        for (UINT code : {PSN_WIZNEXT, PSN_WIZBACK, PSN_RESET}) {
            Notify(page, row.procedure, code, &handled);
            EXPECT_TRUE(handled) << code;
        }
        Notify(page, row.procedure, PSN_HELP, &handled);
        EXPECT_FALSE(handled);
        DestroyWindow(page);
    }
}

TEST_F(PageTest, ReadyPageFinishRequestsTheInstallationAndCancellationClearsIt)
{
    HWND page = CreatePage(IDD_READY, ReadyPageProc);
    INT_PTR handled = FALSE;
    EXPECT_FALSE(state_.installRequested);
    EXPECT_EQ(Notify(page, ReadyPageProc, PSN_WIZFINISH, &handled), 0);
    EXPECT_TRUE(handled);
    EXPECT_TRUE(state_.installRequested);
    Notify(page, ReadyPageProc, PSN_RESET, &handled);
    EXPECT_TRUE(handled);
    EXPECT_FALSE(state_.installRequested);
    DestroyWindow(page);
}

TEST_F(PageTest, WelcomeAndReadyPagesMakeTheirFontsAndDeleteThemWithThePage)
{
    struct FontRow {
        int templateId;
        DLGPROC procedure;
        int control;
        const char* face;
        int points;
        int weight;
        bool italic, underline;
    };
    const FontRow rows[] = {
        {IDD_WELCOME, WelcomePageProc, 5, "Arial", 18, 700, true, false},
        {IDD_WELCOME, WelcomePageProc, 6, "Times New Roman", 24, 700, true, true},
        {IDD_WELCOME, WelcomePageProc, 7, "Arial", 16, 600, false, true},
        {IDD_READY, ReadyPageProc, 10, "Times New Roman", 20, 700, true, false},
    };
    for (const FontRow& row : rows) {
        SCOPED_TRACE("control " + std::to_string(row.control));
        HWND page = CreatePage(row.templateId, row.procedure);
        ASSERT_NE(page, nullptr);
        auto font = reinterpret_cast<HFONT>(SendDlgItemMessageA(page, row.control, WM_GETFONT, 0, 0));
        LOGFONTA logFont = {};
        ASSERT_EQ(GetObjectA(font, sizeof logFont, &logFont), static_cast<int>(sizeof logFont));
        EXPECT_STREQ(logFont.lfFaceName, row.face);
        EXPECT_EQ(logFont.lfHeight, -MulDiv(96, row.points, 72));
        EXPECT_EQ(logFont.lfWeight, row.weight);
        EXPECT_EQ(logFont.lfItalic != 0, row.italic);
        EXPECT_EQ(logFont.lfUnderline != 0, row.underline);
        EXPECT_EQ(logFont.lfStrikeOut, 0);
        DestroyWindow(page);
        EXPECT_EQ(GetObjectType(font), 0u) << "the font outlives its page";
    }
}

TEST_F(PageTest, ReadmePageShowsTheReadme)
{
    HWND page = CreatePage(IDD_README, ReadmePageProc);
    char text[256];
    GetDlgItemTextA(page, IDC_README_TEXT, text, sizeof text);
    EXPECT_STREQ(text, "The readme\r\nin two lines");
    DestroyWindow(page);
}

TEST_F(PageTest, OptionsPageProposesTheProgramFilesFolderAndTakesTheChoicesWhenItCloses)
{
    HWND page = CreatePage(IDD_OPTIONS, OptionsPageProc);
    ASSERT_NE(page, nullptr);
    char text[2000];
    GetDlgItemTextA(page, IDC_INSTALL_DIR, text, sizeof text);
    EXPECT_STREQ(text, "C:\\Program Files\\Orvela");
    EXPECT_STREQ(state_.installDir, "C:\\Program Files\\Orvela");
    EXPECT_EQ(SendDlgItemMessageA(page, IDC_INSTALL_DIR, EM_GETLIMITTEXT, 0, 0), 1999);
    for (int box : {IDC_PROGRAM_GROUP, IDC_START_MENU, IDC_DESKTOP, IDC_START_AFTER})
        EXPECT_EQ(IsDlgButtonChecked(page, box), static_cast<UINT>(BST_CHECKED)) << box;

    // The user changes the path and two boxes; the state follows only when
    // the page goes away.
    const std::string typed = "D:\\" + std::string(1996, 'p');
    SetDlgItemTextA(page, IDC_INSTALL_DIR, typed.c_str());
    CheckDlgButton(page, IDC_START_MENU, BST_UNCHECKED);
    CheckDlgButton(page, IDC_START_AFTER, BST_UNCHECKED);
    EXPECT_STREQ(state_.installDir, "C:\\Program Files\\Orvela");
    DestroyWindow(page);
    EXPECT_EQ(std::string(state_.installDir), typed);
    EXPECT_TRUE(state_.createProgramGroup);
    EXPECT_FALSE(state_.startMenuShortcut);
    EXPECT_TRUE(state_.desktopShortcut);
    EXPECT_FALSE(state_.startAfterInstall);
}

// ---- Confirmation of a cancelled wizard, answered from a second thread.

struct AnsweredBox {
    bool seen = false;
    std::string caption;
    std::string text;
    HWND owner = nullptr;
    LRESULT defaultButton = 0;
};

BOOL CALLBACK CollectStaticText(HWND child, LPARAM parameter)
{
    if (lstrcmpiA(testsupport::ClassName(child).c_str(), "Static") == 0)
        *reinterpret_cast<std::string*>(parameter) += testsupport::WindowText(child);
    return TRUE;
}

std::thread AnswerMessageBox(const char* caption, int button, AnsweredBox* box)
{
    return std::thread([caption, button, box] {
        HWND window = testsupport::WaitForWindow(GetCurrentProcessId(), "#32770", caption, kTimeout);
        if (!window)
            return;
        for (int attempt = 0; attempt < 40 && box->text.empty(); ++attempt) {
            EnumChildWindows(window, CollectStaticText, reinterpret_cast<LPARAM>(&box->text));
            if (box->text.empty())
                Sleep(50);
        }
        box->seen = true;
        box->caption = testsupport::WindowText(window);
        box->owner = GetWindow(window, GW_OWNER);
        for (int id : {IDYES, IDNO})
            if (GetWindowLongA(GetDlgItem(window, id), GWL_STYLE) & BS_DEFPUSHBUTTON)
                box->defaultButton = id;
        testsupport::PressDialogButton(window, button);
    });
}

TEST_F(PageTest, CancellingAsksFirstAndOnlyYesLetsTheSheetClose)
{
    struct Case {
        const char* name;
        int button;
        LRESULT keepOpen;
    };
    for (const Case& c : {Case{"No", IDNO, TRUE}, Case{"Yes", IDYES, FALSE}}) {
        SCOPED_TRACE(c.name);
        HWND page = CreatePage(IDD_OPTIONS, OptionsPageProc);
        AnsweredBox box;
        std::thread answer = AnswerMessageBox("Orvela Setup", c.button, &box);
        INT_PTR handled = FALSE;
        LRESULT result = Notify(page, OptionsPageProc, PSN_QUERYCANCEL, &handled);
        answer.join();
        EXPECT_TRUE(handled);
        EXPECT_EQ(result, c.keepOpen);
        ASSERT_TRUE(box.seen);
        EXPECT_EQ(box.text, "Do You really want to abort the Installation?");
        EXPECT_EQ(box.owner, sheet_);
        EXPECT_EQ(box.defaultButton, IDNO);
        DestroyWindow(page);
    }
}

// ---- The default installation directory.

class ProgramFilesTest : public ::testing::Test {
protected:
    static constexpr const char* kKey = "Software\\OrvelaSetupTest";
    void SetUp() override { RegDeleteKeyA(HKEY_CURRENT_USER, kKey); }
    void TearDown() override { RegDeleteKeyA(HKEY_CURRENT_USER, kKey); }

    static void Store(const char* name, DWORD type, const void* data, DWORD size)
    {
        HKEY key;
        ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        RegSetValueExA(key, name, 0, type, static_cast<const BYTE*>(data), size);
        RegCloseKey(key);
    }
};

TEST_F(ProgramFilesTest, OnlyStringValuesCountAndTheSourceDirectoryIsTheFallback)
{
    struct Value {
        const char* name;
        DWORD type;
        std::string data; // stored without adding a NUL
    };
    struct Case {
        const char* name;
        std::vector<Value> values;
        bool found;
        const char* expected;
    };
    const DWORD number = 42;
    const std::string numberBytes(reinterpret_cast<const char*>(&number), sizeof number);
    const Case cases[] = {
        {"directory value", {{"ProgramFilesDir", REG_SZ, std::string("X:\\Programs\0", 12)}}, true, "X:\\Programs"},
        {"both values: the directory wins",
         {{"ProgramFilesDir", REG_SZ, std::string("X:\\Dir\0", 7)},
          {"ProgramFilesPath", REG_SZ, std::string("Y:\\Path\0", 8)}},
         true, "X:\\Dir"},
        {"expandable directory value is skipped",
         {{"ProgramFilesDir", REG_EXPAND_SZ, std::string("%X%\0", 4)},
          {"ProgramFilesPath", REG_SZ, std::string("Y:\\Path\0", 8)}},
         true, "Y:\\Path"},
        {"path value alone", {{"ProgramFilesPath", REG_SZ, std::string("Y:\\Path\0", 8)}}, true, "Y:\\Path"},
        {"number", {{"ProgramFilesDir", REG_DWORD, numberBytes}}, false, "Z:\\source\\Orvela"},
        {"no values", {{"Other", REG_SZ, std::string("x\0", 2)}}, false, "Z:\\source\\Orvela"},
        {"stored without NUL", {{"ProgramFilesDir", REG_SZ, "X:\\NoNul"}}, true, "X:\\NoNul"},
        {"too long for the path buffer", {{"ProgramFilesDir", REG_SZ, std::string(2500, 'l') + '\0'}}, false,
         "Z:\\source\\Orvela"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RegDeleteKeyA(HKEY_CURRENT_USER, kKey);
        for (const Value& value : c.values)
            Store(value.name, value.type, value.data.data(), static_cast<DWORD>(value.data.size()));
        char base[2000];
        EXPECT_EQ(ReadProgramFilesDirectory(HKEY_CURRENT_USER, kKey, base, sizeof base), c.found);
        if (c.found) {
            EXPECT_EQ(std::string(c.expected).rfind(base, 0), 0u) << base;
        }
        char directory[2000];
        DefaultInstallDirectory(HKEY_CURRENT_USER, kKey, "Z:\\source\\", directory, sizeof directory);
        if (c.found)
            EXPECT_EQ(std::string(directory), std::string(c.expected) + "\\Orvela");
        else
            EXPECT_STREQ(directory, c.expected);
    }
}

TEST_F(ProgramFilesTest, AMissingKeyIsNotCreated)
{
    char base[2000];
    EXPECT_FALSE(ReadProgramFilesDirectory(HKEY_CURRENT_USER, kKey, base, sizeof base));
    EXPECT_FALSE(RegistryKeyExists(HKEY_CURRENT_USER, kKey));
    EXPECT_TRUE(ReadProgramFilesDirectory(HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Windows\\CurrentVersion", base,
                                          sizeof base));
    EXPECT_STREQ(base, "C:\\Program Files");
}

// ---- The folder browser, driven from a second thread like a user would.

struct BrowserSteps {
    bool found = false;
    bool plantedTitleLeft = true;
    bool fieldHasAnsiFont = false;
    int fieldHeight = 0;
    int expectedFieldHeight = 0;
    LRESULT fieldLimit = 0;
    std::string dialogTitle;
    std::vector<std::string> fieldTexts; // after each step
};

BOOL CALLBACK FindPlanted(HWND child, LPARAM parameter)
{
    if (testsupport::WindowText(child) == "hErEcOmEsBoX")
        *reinterpret_cast<bool*>(parameter) = true;
    return TRUE;
}

// Each step gets the browser's dialog and its path field.
using BrowserStep = std::function<void(HWND dialog, HWND field)>;

std::thread DriveBrowser(std::vector<BrowserStep> steps, int closeWith, BrowserSteps* seen)
{
    return std::thread([steps, closeWith, seen] {
        HWND dialog =
            testsupport::WaitForWindow(GetCurrentProcessId(), "#32770", "Select Destination Directory", kTimeout);
        if (!dialog)
            return;
        seen->found = true;
        seen->dialogTitle = testsupport::WindowText(dialog);
        HWND field = GetDlgItem(dialog, FolderBrowser::kPathFieldId);
        bool planted = false;
        EnumChildWindows(dialog, FindPlanted, reinterpret_cast<LPARAM>(&planted));
        seen->plantedTitleLeft = planted;
        if (field) {
            seen->fieldHasAnsiFont =
                reinterpret_cast<HGDIOBJ>(SendMessageA(field, WM_GETFONT, 0, 0)) == GetStockObject(ANSI_VAR_FONT);
            RECT area;
            GetWindowRect(field, &area);
            seen->fieldHeight = area.bottom - area.top;
            HDC context = GetDC(field);
            TEXTMETRICA metrics;
            GetTextMetricsA(context, &metrics);
            ReleaseDC(field, context);
            seen->expectedFieldHeight = metrics.tmHeight + 2;
            seen->fieldLimit = SendMessageA(field, EM_GETLIMITTEXT, 0, 0);
        }
        seen->fieldTexts.push_back(testsupport::WindowText(field));
        for (const BrowserStep& step : steps) {
            step(dialog, field);
            seen->fieldTexts.push_back(testsupport::WindowText(field));
        }
        testsupport::PressDialogButton(dialog, closeWith);
    });
}

BrowserStep Select(const char* path)
{
    return [path](HWND dialog, HWND) { SendMessageA(dialog, BFFM_SETSELECTIONA, TRUE, reinterpret_cast<LPARAM>(path)); };
}

BrowserStep Type(const char* text)
{
    return [text](HWND, HWND field) { SendMessageA(field, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)); };
}

BrowserStep SelectShellFolder(int csidl)
{
    return [csidl](HWND dialog, HWND) {
        LPITEMIDLIST item = nullptr;
        if (SUCCEEDED(SHGetSpecialFolderLocation(nullptr, csidl, &item))) {
            SendMessageA(dialog, BFFM_SETSELECTIONA, FALSE, reinterpret_cast<LPARAM>(item));
            CoTaskMemFree(item);
        }
    };
}

class FolderBrowserTest : public ::testing::Test {
protected:
    void SetUp() override { CoInitialize(nullptr); }
    void TearDown() override { CoUninitialize(); }
};

TEST_F(FolderBrowserTest, PathFieldReplacesTheTitleAndFollowsTheSelection)
{
    char path[2000] = "C:\\Program Files\\Orvela";
    BrowserSteps seen;
    std::thread user = DriveBrowser(
        {
            Select("C:\\windows"),           // another folder: the field's name moves along
            Select("C:\\windows\\system32"), // and again
            Type("E:\\Tools\\Mine"),
            Select("C:\\users"), // a typed name is kept
            Select("C:\\"),      // the drive root gets it without a second backslash
            Type("E:\\Tools\\"),
            Select("C:\\windows"), // nothing after the last backslash: the default name
            Type("E:\\Tools\\system32"),
            Select("C:\\windows\\system32"), // already ends with the name
            SelectShellFolder(CSIDL_DRIVES),   // not a file-system folder
            Type("Q:\\typed\\after\\the\\last\\selection"),
        },
        IDOK, &seen);
    bool confirmed = browseForFolder(nullptr, path, "Orvela", path, sizeof path);
    user.join();

    ASSERT_TRUE(seen.found);
    EXPECT_EQ(seen.dialogTitle, "Select Destination Directory");
    EXPECT_FALSE(seen.plantedTitleLeft);
    EXPECT_TRUE(seen.fieldHasAnsiFont);
    EXPECT_EQ(seen.fieldHeight, seen.expectedFieldHeight);
    EXPECT_EQ(seen.fieldLimit, 1999);
    const std::vector<std::string> expected = {
        "C:\\Program Files\\Orvela",
        "C:\\windows\\Orvela",
        "C:\\windows\\system32\\Orvela",
        "E:\\Tools\\Mine",
        "C:\\users\\Mine",
        "C:\\Mine",
        "E:\\Tools\\",
        "C:\\windows\\Orvela",
        "E:\\Tools\\system32",
        "C:\\windows\\system32",
        "",
        "Q:\\typed\\after\\the\\last\\selection",
    };
    ASSERT_EQ(seen.fieldTexts.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(lstrcmpiA(seen.fieldTexts[i].c_str(), expected[i].c_str()), 0)
            << "step " << i << ": " << seen.fieldTexts[i] << " instead of " << expected[i];
    // OK returns the field exactly as the user left it.
    EXPECT_TRUE(confirmed);
    EXPECT_STREQ(path, "Q:\\typed\\after\\the\\last\\selection");
}

TEST_F(FolderBrowserTest, CancelLeavesThePathAsItWas)
{
    char path[2000] = "C:\\keep\\this\\Orvela";
    BrowserSteps seen;
    std::thread user = DriveBrowser({Select("C:\\windows"), Type("somewhere else")}, IDCANCEL, &seen);
    bool confirmed = browseForFolder(nullptr, path, "Orvela", path, sizeof path);
    user.join();
    ASSERT_TRUE(seen.found);
    EXPECT_FALSE(confirmed);
    EXPECT_STREQ(path, "C:\\keep\\this\\Orvela");
}

TEST_F(FolderBrowserTest, OptionsPageBrowseButtonPutsTheChoiceIntoTheField)
{
    SetupState state;
    state.sourceDir.reset(DupString("Z:\\source\\"));
    g_setupState = &state;
    HWND page = CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_OPTIONS), nullptr, OptionsPageProc, 0);
    ASSERT_NE(page, nullptr);
    struct Case {
        const char* name;
        int closeWith;
        const char* expected;
    };
    for (const Case& c : {Case{"cancelled", IDCANCEL, "C:\\Program Files\\Orvela"},
                          Case{"confirmed", IDOK, "C:\\windows\\Orvela"}}) {
        SCOPED_TRACE(c.name);
        SetDlgItemTextA(page, IDC_INSTALL_DIR, "C:\\Program Files\\Orvela");
        BrowserSteps seen;
        std::thread user = DriveBrowser({Select("C:\\windows")}, c.closeWith, &seen);
        SendMessageA(page, WM_COMMAND, MAKEWPARAM(IDC_BROWSE, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(page, IDC_BROWSE)));
        user.join();
        ASSERT_TRUE(seen.found);
        char text[2000];
        GetDlgItemTextA(page, IDC_INSTALL_DIR, text, sizeof text);
        EXPECT_EQ(lstrcmpiA(text, c.expected), 0) << text;
    }
    DestroyWindow(page);
    g_setupState = nullptr;
}

} // namespace
