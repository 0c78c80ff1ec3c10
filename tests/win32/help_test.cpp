// The built help file in the system's help program under Wine: opened
// directly, through WinHelp with a context number and with the finder
// command, and from the real viewer's F1 on an installed copy.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "tests/win32/help_viewer.h"
#include "tests/win32/setup_test_support.h"
#include "tests/win32/test_support.h"

using namespace testsupport;
using namespace helpviewer;

namespace {

const DWORD kTimeout = 20000;
const char kTitle[] = "Orvela Help";
const char kContentsHeading[] = "Orvela Help";
const char kColourHeading[] = "Colours and scheme files";

std::string DistHelpFile()
{
    return DistDirectory() + "\\orvel.hlp";
}

// Each test starts and ends without a help program running, so that no
// test sees another's window.
class HelpTest : public ::testing::Test {
protected:
    void SetUp() override { QuitHelp(kTimeout); }
    void TearDown() override { EXPECT_TRUE(QuitHelp(kTimeout)) << "the help program had to be terminated"; }
};

TEST_F(HelpTest, HelpProgramOpensTheFileWithItsTitleWithoutAnErrorBox)
{
    // The text placeholder that the file replaces shows what an unreadable
    // file does: the help program's error box.
    const std::string scratch = setuptest::MakeScratchDirectory("helpfile");
    const std::string placeholder = scratch + "\\placeholder.hlp";
    ASSERT_TRUE(setuptest::WriteWholeFile(placeholder, "Orvela help file - placeholder\r\n"));
    struct Case {
        const char* name;
        std::string file;
        bool readable;
    };
    const Case cases[] = {
        {"the built help file", DistHelpFile(), true},
        {"a text file", placeholder, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChildProcess help;
        ASSERT_TRUE(help.Start("C:\\windows\\winhlp32.exe", "\"" + c.file + "\""));
        if (c.readable) {
            const HelpWindow page = WaitForHelpPage(kContentsHeading, kTimeout);
            ASSERT_NE(page.window, nullptr);
            EXPECT_EQ(page.processId, help.Id());
            EXPECT_EQ(page.caption, kTitle);
            EXPECT_NE(page.text.find("What the landscape shows"), std::string::npos) << page.text;
            EXPECT_EQ(WaitForMessageBox(help.Id(), 1000).window, nullptr) << "an error box of the help program";
            PostMessageA(page.window, WM_CLOSE, 0, 0);
        } else {
            const MessageBoxInfo box = WaitForMessageBox(help.Id(), kTimeout);
            ASSERT_NE(box.window, nullptr);
            EXPECT_NE(box.text.find("placeholder.hlp"), std::string::npos) << box.text;
            PressDialogButton(box.window, IDOK);
        }
        DWORD exitCode = 99;
        EXPECT_TRUE(help.Wait(kTimeout, &exitCode));
    }
    setuptest::DeleteTree(scratch);
}

// What a program asks WinHelp for and the page that the help program then
// shows.
TEST_F(HelpTest, WinHelpOpensContextOneAtTheColourTopicAndTheFinderAtTheContents)
{
    struct Case {
        const char* name;
        UINT command;
        ULONG_PTR data;
        const char* heading;
    };
    const Case cases[] = {
        {"HELP_CONTEXT 1, the colour dialog's Help", HELP_CONTEXT, 1, kColourHeading},
        {"HELP_FINDER, F1 in the viewer", HELP_FINDER, 0, kContentsHeading},
        {"HELP_CONTENTS", HELP_CONTENTS, 0, kContentsHeading},
    };
    const std::string file = DistHelpFile();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(WinHelpA(nullptr, file.c_str(), c.command, c.data));
        const HelpWindow page = WaitForHelpPage(c.heading, kTimeout);
        ASSERT_NE(page.window, nullptr);
        EXPECT_EQ(page.caption, kTitle);
    }
}

// An unknown context number opens none of the help's pages. The help
// program answers it its own way: the system's help program with an error
// box of its own, Wine's by closing its window without a box. Either is
// accepted here; no page of the help may remain.
TEST_F(HelpTest, UnknownContextNumberOpensNoPageAndLeavesTheAnswerToTheHelpProgram)
{
    const std::string file = DistHelpFile();
    ASSERT_TRUE(WinHelpA(nullptr, file.c_str(), HELP_CONTEXT, 1));
    const HelpWindow page = WaitForHelpPage(kColourHeading, kTimeout);
    ASSERT_NE(page.window, nullptr);

    WinHelpA(nullptr, file.c_str(), HELP_CONTEXT, 4711);
    const DWORD start = GetTickCount();
    bool answered = false;
    while (!answered && GetTickCount() - start < kTimeout) {
        const MessageBoxInfo box = WaitForMessageBox(page.processId, 0);
        if (box.window) {
            std::printf("the help program's error box: %s\n", box.text.c_str());
            PressDialogButton(box.window, IDOK);
            answered = true;
        } else if (!IsWindow(page.window) || !IsWindowVisible(page.window)) {
            std::printf("the help program closed its window without a box\n");
            answered = true;
        } else {
            Sleep(100);
        }
    }
    EXPECT_TRUE(answered);
    EXPECT_TRUE(WaitUntilNoHelpWindow(kTimeout)) << "a page is still shown";
    EXPECT_EQ(WaitForMessageBox(GetCurrentProcessId(), 0).window, nullptr);
}

// The viewer installed in a folder of its own with its files, as the setup
// leaves it.
class InstalledViewer : public HelpTest {
protected:
    void SetUp() override
    {
        HelpTest::SetUp();
        folder_ = setuptest::MakeScratchDirectory("installed");
        for (const char* name : {"orvel.exe", "orvel.hlp", "orvel.cnt", "click.wav", "standard.ovc"}) {
            const std::string from = DistDirectory() + "\\" + name;
            ASSERT_TRUE(CopyFileA(from.c_str(), (folder_ + "\\" + name).c_str(), FALSE)) << name;
        }
    }
    void TearDown() override
    {
        HelpTest::TearDown();
        setuptest::DeleteTree(folder_);
    }

    // Starts the viewer and returns its main window once it is shown, past
    // the about box in front of it.
    HWND StartViewer(ChildProcess& viewer)
    {
        if (!viewer.Start(folder_ + "\\orvel.exe", "", folder_.c_str()))
            return nullptr;
        return WaitForViewerWindow(viewer.Id(), kTimeout);
    }

    static void PressF1(HWND main)
    {
        // Through the viewer's message loop and its accelerator table.
        PostMessageA(main, WM_KEYDOWN, VK_F1, 0x003B0001);
        PostMessageA(main, WM_KEYUP, VK_F1, 0xC03B0001);
    }

    static void CloseViewer(ChildProcess& viewer, HWND main)
    {
        PostMessageA(main, WM_CLOSE, 0, 0);
        DWORD exitCode = 99;
        EXPECT_TRUE(viewer.Wait(kTimeout, &exitCode));
        EXPECT_EQ(exitCode, 0u);
    }

    std::string folder_;
};

TEST_F(InstalledViewer, F1StartsTheHelpProgramOnTheHelpFileBesideTheProgram)
{
    ChildProcess viewer;
    HWND main = StartViewer(viewer);
    ASSERT_NE(main, nullptr);
    PressF1(main);
    const HelpWindow page = WaitForHelpPage(kContentsHeading, kTimeout);
    ASSERT_NE(page.window, nullptr);
    EXPECT_NE(page.processId, viewer.Id());
    EXPECT_EQ(page.caption, kTitle);
    EXPECT_TRUE(IsWindow(main));
    CloseViewer(viewer, main);
}

// Without its help file the installed viewer's F1 makes the help program
// ask for the file by its full path, which is how the path is seen from
// outside.
TEST_F(InstalledViewer, F1LooksForTheHelpFileInTheProgramsFolder)
{
    ASSERT_TRUE(DeleteFileA((folder_ + "\\orvel.hlp").c_str()));
    ChildProcess viewer;
    HWND main = StartViewer(viewer);
    ASSERT_NE(main, nullptr);
    PressF1(main);
    MessageBoxInfo box;
    const DWORD start = GetTickCount();
    while (!box.window && GetTickCount() - start < kTimeout) {
        for (DWORD process : HelpProcesses()) {
            box = WaitForMessageBox(process, 0);
            if (box.window)
                break;
        }
        Sleep(100);
    }
    ASSERT_NE(box.window, nullptr) << "the help program asked for nothing";
    EXPECT_NE(box.text.find(folder_ + "\\orvel.hlp"), std::string::npos) << box.text;
    PressDialogButton(box.window, IDNO);
    EXPECT_TRUE(WaitUntilNoHelpWindow(kTimeout));
    CloseViewer(viewer, main);
}

} // namespace
