// The folder browser with its path field, driven from a second thread like
// a user would, alone and from the options page's Browse button.
#include <windows.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "common/list.h"
#include "setup/folder_browser.h"
#include "setup/resources/resource.h"
#include "setup/setup_state.h"
#include "setup/wizard.h"
#include "tests/win32/test_support.h"

namespace {

const DWORD kTimeout = 20000;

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
