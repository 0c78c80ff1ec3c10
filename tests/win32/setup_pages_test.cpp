// The wizard's pages inside the test process: their buttons and
// notifications, fonts, readme and options, the cancel confirmation
// answered from a second thread, and the default installation directory.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "common/list.h"
#include "setup/default_directory.h"
#include "setup/resources/resource.h"
#include "setup/setup_state.h"
#include "setup/wizard.h"
#include "tests/win32/setup_test_support.h"
#include "tests/win32/test_support.h"

using namespace setuptest;

namespace {

const DWORD kTimeout = 20000;

// The pages are created as plain dialogs under a window that stands in for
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

// Confirmation of a cancelled wizard, answered from a second thread.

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

// The default installation directory.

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

} // namespace
