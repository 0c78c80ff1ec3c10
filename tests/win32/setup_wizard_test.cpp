// The real setup.exe under Wine, driven through its wizard like a user
// would: the start-up without a readme, cancelling on every page, and
// complete installations that are then checked on disk and in the registry.
#include <windows.h>
#include <commctrl.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "tests/win32/setup_test_support.h"
#include "tests/win32/setup_wizard_driver.h"
#include "tests/win32/test_support.h"

using namespace setuptest;
using namespace testsupport;

namespace {

const char kDefaultDirectory[] = "C:\\Program Files\\Orvela";

class WizardTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CoInitialize(nullptr);
        CleanUp();
        ASSERT_EQ(DescribeInstallationTraces(), "");
        ASSERT_FALSE(DirectoryExists(kDefaultDirectory));
        scratch_ = MakeScratchDirectory("orvela-wizard");
        windowsBefore_ = TopLevelWindows();
    }

    void TearDown() override
    {
        CloseNewWindows(windowsBefore_, false);
        CleanUp();
        setup_ = WizardDriver();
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

    bool StartSetup(const std::string& program) { return setup_.Start(program, scratch_.c_str()); }

    void FinishAndConfirmCompletion(HWND sheet)
    {
        ASSERT_TRUE(setup_.WaitForPage(sheet, Page::Ready));
        ASSERT_TRUE(setup_.Press(sheet, kFinishButton));
        MessageBoxInfo done = WaitForBox(setup_.ProcessId(), "Orvela Setup");
        ASSERT_NE(done.window, nullptr);
        EXPECT_EQ(done.text, "Installation completed!");
        EXPECT_EQ(ClassName(done.owner), "orvelsetupclass");
        EXPECT_TRUE(Answer(done, IDOK));
        EXPECT_TRUE(setup_.EndsCleanly());
    }

    std::string scratch_;
    std::set<HWND> windowsBefore_;
    WizardDriver setup_;
};

TEST_F(WizardTest, WithoutReadmeTheSetupEndsBeforeTheWizard)
{
    const std::string lonely = scratch_ + "\\setup.exe";
    ASSERT_TRUE(CopyFileA((DistDirectory() + "\\setup.exe").c_str(), lonely.c_str(), FALSE));
    ASSERT_TRUE(StartSetup(lonely));
    MessageBoxInfo box = WaitForBox(setup_.ProcessId(), "MyMessage");
    ASSERT_NE(box.window, nullptr);
    EXPECT_EQ(box.text, "Fatal: Copyright information corrupted!");
    EXPECT_EQ(box.owner, nullptr);
    EXPECT_TRUE(Answer(box, IDOK));
    EXPECT_TRUE(setup_.EndsCleanly());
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
        HWND sheet = setup_.WaitForSheet();
        ASSERT_NE(sheet, nullptr);
        ASSERT_TRUE(setup_.WalkTo(sheet, c.page));

        for (int answer : {IDNO, IDYES}) {
            ASSERT_TRUE(setup_.Press(sheet, IDCANCEL));
            MessageBoxInfo box = WaitForBox(setup_.ProcessId(), "Orvela Setup");
            ASSERT_NE(box.window, nullptr);
            EXPECT_EQ(box.text, "Do You really want to abort the Installation?");
            EXPECT_EQ(box.owner, sheet);
            EXPECT_TRUE(Answer(box, answer));
            if (answer == IDNO) {
                // The wizard stays where it was.
                DWORD deadline = GetTickCount() + 500;
                while (GetTickCount() < deadline)
                    Sleep(50);
                ASSERT_TRUE(IsWindow(sheet));
                EXPECT_EQ(PageOf(CurrentPage(sheet)), c.page);
            }
        }
        EXPECT_TRUE(setup_.EndsCleanly());
        EXPECT_FALSE(DirectoryExists(kDefaultDirectory));
        EXPECT_EQ(DescribeInstallationTraces(), "");
    }
}

TEST_F(WizardTest, CompleteInstallationIntoTheDefaultDirectory)
{
    ASSERT_TRUE(StartSetup(DistDirectory() + "\\setup.exe"));
    HWND sheet = setup_.WaitForSheet();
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

    ASSERT_TRUE(setup_.WaitForPage(sheet, Page::Welcome));
    EXPECT_TRUE(setup_.WaitForButtons(sheet, false, true, false));
    ASSERT_TRUE(setup_.Press(sheet, kNextButton));

    ASSERT_TRUE(setup_.WaitForPage(sheet, Page::Readme));
    EXPECT_TRUE(setup_.WaitForButtons(sheet, true, true, false));
    EXPECT_EQ(ControlText(GetDlgItem(CurrentPage(sheet), 8)), ReadWholeFile(DistDirectory() + "\\readme.txt"));
    ASSERT_TRUE(setup_.Press(sheet, kNextButton));

    ASSERT_TRUE(setup_.WaitForPage(sheet, Page::Options));
    HWND options = CurrentPage(sheet);
    EXPECT_EQ(ControlText(GetDlgItem(options, 104)), kDefaultDirectory);
    for (int box : {101, 102, 103, 105})
        EXPECT_EQ(SendDlgItemMessageA(options, box, BM_GETCHECK, 0, 0), BST_CHECKED) << box;
    EXPECT_TRUE(setup_.WaitForButtons(sheet, true, true, false));
    ASSERT_TRUE(setup_.Press(sheet, kNextButton));

    ASSERT_TRUE(setup_.WaitForPage(sheet, Page::Ready));
    EXPECT_TRUE(setup_.WaitForButtons(sheet, true, false, true));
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

    // The installation opened the program group and started the viewer.
    EXPECT_NE(WaitForTopLevel(nullptr, "Orvela"), nullptr);
    EXPECT_NE(WaitForStartedViewer(), nullptr);
}

TEST_F(WizardTest, ChoicesMadeAfterGoingBackAreTheOnesInstalled)
{
    const std::string dir = scratch_ + "\\Chosen Place\\Orvela";
    ASSERT_TRUE(StartSetup(DistDirectory() + "\\setup.exe"));
    HWND sheet = setup_.WaitForSheet();
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(setup_.WalkTo(sheet, Page::Ready));
    ASSERT_TRUE(setup_.Press(sheet, kBackButton));
    ASSERT_TRUE(setup_.WaitForPage(sheet, Page::Options));

    HWND options = CurrentPage(sheet);
    SendDlgItemMessageA(options, 104, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(("  " + dir + " ").c_str()));
    for (int box : {101, 102, 103, 105})
        SendDlgItemMessageA(options, box, BM_SETCHECK, BST_UNCHECKED, 0);
    ASSERT_TRUE(setup_.Press(sheet, kNextButton));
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
