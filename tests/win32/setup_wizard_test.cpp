// The real setup.exe under Wine, driven through its wizard like a user
// would: the start-up without a readme, cancelling on every page, and
// complete installations that are then checked on disk and in the registry.
#include <windows.h>
#include <commctrl.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "tests/win32/setup_test_support.h"
#include "tests/win32/test_support.h"

using namespace setuptest;
using namespace testsupport;

namespace {

const DWORD kTimeout = 30000;
const char kDefaultDirectory[] = "C:\\Program Files\\Orvela";
// The property sheet's own buttons.
const int kBackButton = 0x3023;
const int kNextButton = 0x3024;
const int kFinishButton = 0x3025;

enum class Page { None, Welcome, Readme, Options, Ready };

// Each page is known by a control that only it has.
Page PageOf(HWND page)
{
    if (!page)
        return Page::None;
    if (GetDlgItem(page, 5))
        return Page::Welcome;
    if (GetDlgItem(page, 8))
        return Page::Readme;
    if (GetDlgItem(page, 104))
        return Page::Options;
    if (GetDlgItem(page, 10))
        return Page::Ready;
    return Page::None;
}

// A control's text read through WM_GETTEXT, which reaches into the other
// process (GetWindowText does not for controls there).
std::string ControlText(HWND control)
{
    LRESULT length = SendMessageA(control, WM_GETTEXTLENGTH, 0, 0);
    std::string text(static_cast<size_t>(length) + 1, '\0');
    LRESULT copied = SendMessageA(control, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(&text[0]));
    text.resize(static_cast<size_t>(copied));
    return text;
}

HWND CurrentPage(HWND sheet)
{
    return reinterpret_cast<HWND>(SendMessageA(sheet, PSM_GETCURRENTPAGEHWND, 0, 0));
}

bool ButtonUsable(HWND sheet, int id)
{
    HWND button = GetDlgItem(sheet, id);
    return button && IsWindowVisible(button) && IsWindowEnabled(button);
}

BOOL CALLBACK CollectStatic(HWND child, LPARAM parameter)
{
    if (lstrcmpiA(ClassName(child).c_str(), "Static") == 0)
        *reinterpret_cast<std::string*>(parameter) += WindowText(child);
    return TRUE;
}

// A message box of the setup, found by its caption.
MessageBoxInfo WaitForBox(DWORD processId, const char* caption)
{
    MessageBoxInfo box;
    box.window = WaitForWindow(processId, "#32770", caption, kTimeout);
    if (!box.window)
        return box;
    for (int attempt = 0; attempt < 40 && box.text.empty(); ++attempt) {
        EnumChildWindows(box.window, CollectStatic, reinterpret_cast<LPARAM>(&box.text));
        if (box.text.empty())
            Sleep(50);
    }
    box.caption = WindowText(box.window);
    box.owner = GetWindow(box.window, GW_OWNER);
    return box;
}

BOOL CALLBACK CollectWindow(HWND window, LPARAM parameter)
{
    reinterpret_cast<std::set<HWND>*>(parameter)->insert(window);
    return TRUE;
}

HWND WaitForTopLevel(const char* className, const char* title)
{
    DWORD start = GetTickCount();
    HWND window = nullptr;
    while (!(window = FindWindowA(className, title)) && GetTickCount() - start < kTimeout)
        Sleep(100);
    return window;
}

std::set<HWND> TopLevelWindows()
{
    std::set<HWND> windows;
    EnumWindows(CollectWindow, reinterpret_cast<LPARAM>(&windows));
    return windows;
}

class WizardTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CoInitialize(nullptr);
        CleanUp();
        ASSERT_EQ(DescribeInstallationTraces(), "");
        ASSERT_FALSE(DirectoryExists(kDefaultDirectory));
        scratch_ = MakeScratchDirectory("orvela-wizard");
        record_ = scratch_ + "\\unwise-record.txt";
        // The setup and the uninstaller it might start inherit this.
        SetEnvironmentVariableA("ORVELA_UNWISE_RECORD", record_.c_str());
        windowsBefore_ = TopLevelWindows();
    }

    void TearDown() override
    {
        CloseStartedPrograms();
        CleanUp();
        SetEnvironmentVariableA("ORVELA_UNWISE_RECORD", nullptr);
        setup_.reset();
        // A program that just ended may hold its file for a moment longer.
        for (int attempt = 0; attempt < 40 && !DeleteTree(scratch_); ++attempt)
            Sleep(50);
        EXPECT_FALSE(DirectoryExists(scratch_));
        CoUninitialize();
    }

    static void CleanUp()
    {
        RemoveInstallationTraces();
        for (int attempt = 0; attempt < 40 && !DeleteTree(kDefaultDirectory); ++attempt)
            Sleep(50);
    }

    // The viewer and the folder window that a complete installation starts.
    void CloseStartedPrograms()
    {
        for (HWND window : TopLevelWindows()) {
            if (windowsBefore_.count(window) || !IsWindowVisible(window))
                continue;
            DWORD processId = 0;
            GetWindowThreadProcessId(window, &processId);
            if (processId == GetCurrentProcessId())
                continue;
            HANDLE process = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, processId);
            // While the viewer's about box is up, its main window is hidden.
            bool viewer = ClassName(window) == "orvelclass" || window == FindAboutBox(processId);
            if (viewer && process) {
                TerminateProcess(process, 0);
                WaitForSingleObject(process, kTimeout);
            } else {
                PostMessageA(window, WM_CLOSE, 0, 0);
                if (process)
                    WaitForSingleObject(process, 5000);
            }
            if (process)
                CloseHandle(process);
        }
    }

    bool StartSetup(const std::string& program)
    {
        // Started from elsewhere: the setup must find its files beside itself.
        setup_.reset(new ChildProcess);
        return setup_->Start(program, "", scratch_.c_str());
    }

    HWND WaitForSheet()
    {
        HWND sheet = WaitForWindow(setup_->Id(), "#32770", nullptr, kTimeout);
        return sheet && GetDlgItem(sheet, kNextButton) ? sheet : nullptr;
    }

    bool WaitForPage(HWND sheet, Page page)
    {
        DWORD start = GetTickCount();
        while (GetTickCount() - start < kTimeout) {
            if (PageOf(CurrentPage(sheet)) == page)
                return true;
            Sleep(50);
        }
        return false;
    }

    // Waits until the page's buttons are set (they are posted when the page
    // becomes active), then presses one of them.
    bool Press(HWND sheet, int button)
    {
        DWORD start = GetTickCount();
        while (!ButtonUsable(sheet, button) && GetTickCount() - start < kTimeout)
            Sleep(50);
        if (!ButtonUsable(sheet, button))
            return false;
        PressDialogButton(sheet, button);
        return true;
    }

    // The buttons that the page asked for, once the sheet has taken the
    // posted request.
    bool WaitForButtons(HWND sheet, bool back, bool next, bool finish)
    {
        DWORD start = GetTickCount();
        for (;;) {
            bool matches = ButtonUsable(sheet, kBackButton) == back && ButtonUsable(sheet, kNextButton) == next &&
                           ButtonUsable(sheet, kFinishButton) == finish;
            if (matches || GetTickCount() - start > 5000)
                return matches;
            Sleep(50);
        }
    }

    // From the welcome page to the given one with Next.
    void WalkTo(HWND sheet, Page target)
    {
        const Page order[] = {Page::Welcome, Page::Readme, Page::Options, Page::Ready};
        for (Page page : order) {
            ASSERT_TRUE(WaitForPage(sheet, page));
            if (page == target)
                return;
            ASSERT_TRUE(Press(sheet, kNextButton));
        }
    }

    void ExpectSetupEnds()
    {
        DWORD exitCode = 99;
        ASSERT_TRUE(setup_->Wait(kTimeout, &exitCode));
        EXPECT_EQ(exitCode, 0u);
    }

    void FinishAndConfirmCompletion(HWND sheet)
    {
        ASSERT_TRUE(WaitForPage(sheet, Page::Ready));
        ASSERT_TRUE(Press(sheet, kFinishButton));
        MessageBoxInfo done = WaitForBox(setup_->Id(), "Orvela Setup");
        ASSERT_NE(done.window, nullptr);
        EXPECT_EQ(done.text, "Installation completed!");
        EXPECT_EQ(ClassName(done.owner), "orvelsetupclass");
        PressDialogButton(done.window, IDOK);
        ExpectSetupEnds();
    }

    std::string scratch_;
    std::string record_;
    std::set<HWND> windowsBefore_;
    std::unique_ptr<ChildProcess> setup_;
};

TEST_F(WizardTest, WithoutReadmeTheSetupEndsBeforeTheWizard)
{
    const std::string lonely = scratch_ + "\\setup.exe";
    ASSERT_TRUE(CopyFileA((DistDirectory() + "\\setup.exe").c_str(), lonely.c_str(), FALSE));
    ASSERT_TRUE(StartSetup(lonely));
    MessageBoxInfo box = WaitForBox(setup_->Id(), "MyMessage");
    ASSERT_NE(box.window, nullptr);
    EXPECT_EQ(box.text, "Fatal: Copyright information corrupted!");
    EXPECT_EQ(box.owner, nullptr);
    PressDialogButton(box.window, IDOK);
    ExpectSetupEnds();
    EXPECT_EQ(DescribeInstallationTraces(), "");
}

TEST_F(WizardTest, CancelAsksOnEveryPageAndYesLeavesNothingBehind)
{
    struct Case {
        const char* name;
        Page page;
    };
    const Case cases[] = {
        {"welcome", Page::Welcome}, {"readme", Page::Readme}, {"options", Page::Options}, {"ready", Page::Ready}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(StartSetup(DistDirectory() + "\\setup.exe"));
        HWND sheet = WaitForSheet();
        ASSERT_NE(sheet, nullptr);
        WalkTo(sheet, c.page);

        for (int answer : {IDNO, IDYES}) {
            ASSERT_TRUE(Press(sheet, IDCANCEL));
            MessageBoxInfo box = WaitForBox(setup_->Id(), "Orvela Setup");
            ASSERT_NE(box.window, nullptr);
            EXPECT_EQ(box.text, "Do You really want to abort the Installation?");
            EXPECT_EQ(box.owner, sheet);
            PressDialogButton(box.window, answer);
            if (answer == IDNO) {
                // The wizard stays where it was.
                DWORD deadline = GetTickCount() + 500;
                while (GetTickCount() < deadline)
                    Sleep(50);
                ASSERT_TRUE(IsWindow(sheet));
                EXPECT_EQ(PageOf(CurrentPage(sheet)), c.page);
            }
        }
        ExpectSetupEnds();
        EXPECT_FALSE(DirectoryExists(kDefaultDirectory));
        EXPECT_EQ(DescribeInstallationTraces(), "");
        EXPECT_FALSE(FileExists(record_));
    }
}

TEST_F(WizardTest, CompleteInstallationIntoTheDefaultDirectory)
{
    ASSERT_TRUE(StartSetup(DistDirectory() + "\\setup.exe"));
    HWND sheet = WaitForSheet();
    ASSERT_NE(sheet, nullptr);

    // The wizard belongs to the setup's main window, which has no height of
    // its own to show.
    HWND mainWindow = GetWindow(sheet, GW_OWNER);
    EXPECT_EQ(ClassName(mainWindow), "orvelsetupclass");
    EXPECT_EQ(WindowText(mainWindow), "Orvela Setup");
    RECT frame = {};
    GetWindowRect(mainWindow, &frame);
    EXPECT_LE(frame.bottom - frame.top, GetSystemMetrics(SM_CYMINTRACK));
    EXPECT_EQ(WindowText(sheet), "Orvela Installation");

    ASSERT_TRUE(WaitForPage(sheet, Page::Welcome));
    EXPECT_TRUE(WaitForButtons(sheet, false, true, false));
    ASSERT_TRUE(Press(sheet, kNextButton));

    ASSERT_TRUE(WaitForPage(sheet, Page::Readme));
    EXPECT_TRUE(WaitForButtons(sheet, true, true, false));
    EXPECT_EQ(ControlText(GetDlgItem(CurrentPage(sheet), 8)), ReadWholeFile(DistDirectory() + "\\readme.txt"));
    ASSERT_TRUE(Press(sheet, kNextButton));

    ASSERT_TRUE(WaitForPage(sheet, Page::Options));
    HWND options = CurrentPage(sheet);
    EXPECT_EQ(ControlText(GetDlgItem(options, 104)), kDefaultDirectory);
    for (int box : {101, 102, 103, 105})
        EXPECT_EQ(SendDlgItemMessageA(options, box, BM_GETCHECK, 0, 0), BST_CHECKED) << box;
    EXPECT_TRUE(WaitForButtons(sheet, true, true, false));
    ASSERT_TRUE(Press(sheet, kNextButton));

    ASSERT_TRUE(WaitForPage(sheet, Page::Ready));
    EXPECT_TRUE(WaitForButtons(sheet, true, false, true));
    FinishAndConfirmCompletion(sheet);

    const std::string dir = kDefaultDirectory;
    std::string log = ReadWholeFile(dir + "\\setup.log");
    std::vector<std::string> expected = ExpectedLogLines({dir});
    ASSERT_EQ(expected.size(), 37u);
    EXPECT_EQ(SplitLogLines(log), expected);
    EXPECT_EQ(log, JoinLogLines(expected));

    for (const char* name : {"orvel.hlp", "orvel.cnt", "faq.txt", "standard.ovc", "orvel.exe", "readme.txt",
                             "click.wav", "history.txt", "unwise.exe"}) {
        SCOPED_TRACE(name);
        std::string installed = ReadWholeFile(dir + "\\" + name);
        EXPECT_FALSE(installed.empty());
        EXPECT_EQ(installed, ReadWholeFile(DistDirectory() + "\\" + name));
    }
    EXPECT_EQ(ReadRegistryString(HKEY_LOCAL_MACHINE,
                                 "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Orvela ver1.00",
                                 "UninstallString")
                  .text,
              "\"" + dir + "\\unwise.exe\" \"" + dir + "\\setup.log\"");
    EXPECT_EQ(ReadRegistryString(HKEY_LOCAL_MACHINE,
                                 "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\orvel.exe", "")
                  .text,
              dir + "\\orvel.exe");
    EXPECT_EQ(ReadRegistryString(HKEY_CLASSES_ROOT, "Orvela_colorset\\DefaultIcon", "").text,
              dir + "\\orvel.exe,1");
    Shortcut uninstall = ReadShortcut(ShellFolder(CSIDL_PROGRAMS) + "\\Orvela\\Uninstall Orvela.lnk");
    EXPECT_EQ(lstrcmpiA(uninstall.target.c_str(), (dir + "\\unwise.exe").c_str()), 0) << uninstall.target;
    EXPECT_EQ(uninstall.arguments, "\"" + dir + "\\setup.log\"");
    Shortcut desktop = ReadShortcut(ShellFolder(CSIDL_DESKTOP) + "\\orvel.exe.lnk");
    EXPECT_EQ(lstrcmpiA(desktop.target.c_str(), (dir + "\\orvel.exe").c_str()), 0) << desktop.target;
    EXPECT_FALSE(FileExists(record_));

    // The installation opened the program group and started the viewer.
    EXPECT_NE(WaitForTopLevel(nullptr, "Orvela"), nullptr);
    EXPECT_NE(WaitForTopLevel("orvelclass", nullptr), nullptr);
}

TEST_F(WizardTest, ChoicesMadeAfterGoingBackAreTheOnesInstalled)
{
    const std::string dir = scratch_ + "\\Chosen Place\\Orvela";
    ASSERT_TRUE(StartSetup(DistDirectory() + "\\setup.exe"));
    HWND sheet = WaitForSheet();
    ASSERT_NE(sheet, nullptr);
    WalkTo(sheet, Page::Ready);
    ASSERT_TRUE(Press(sheet, kBackButton));
    ASSERT_TRUE(WaitForPage(sheet, Page::Options));

    HWND options = CurrentPage(sheet);
    SendDlgItemMessageA(options, 104, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(("  " + dir + " ").c_str()));
    for (int box : {101, 102, 103, 105})
        SendDlgItemMessageA(options, box, BM_SETCHECK, BST_UNCHECKED, 0);
    ASSERT_TRUE(Press(sheet, kNextButton));
    FinishAndConfirmCompletion(sheet);

    LogExpectation expectation{dir};
    expectation.programGroup = false;
    expectation.startMenu = false;
    expectation.desktop = false;
    EXPECT_EQ(ReadWholeFile(dir + "\\setup.log"), JoinLogLines(ExpectedLogLines(expectation)));
    EXPECT_FALSE(DirectoryExists(kDefaultDirectory));
    EXPECT_FALSE(FileExists(ShellFolder(CSIDL_DESKTOP) + "\\orvel.exe.lnk"));
    EXPECT_FALSE(DirectoryExists(ShellFolder(CSIDL_PROGRAMS) + "\\Orvela"));
    Sleep(500);
    EXPECT_EQ(FindWindowA("orvelclass", nullptr), nullptr);
}

} // namespace
