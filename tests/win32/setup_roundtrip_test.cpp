// The setup and its uninstaller end to end, each case in a fresh Wine
// prefix of its own that setup_roundtrip.sh prepares and afterwards
// compares with the prefix as it was: what is installed through the real
// wizard must go again through each way of uninstalling, and a stopped
// installation must take itself back. These tests drive the programs and
// answer their boxes; the comparison is the script's.
#include <windows.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "tests/win32/setup_test_support.h"
#include "tests/win32/setup_wizard_driver.h"
#include "tests/win32/test_support.h"

using namespace setuptest;
using testsupport::ChildProcess;
using testsupport::MessageBoxInfo;

namespace {

const char kDirectory[] = "C:\\Program Files\\Orvela";
const char kUninstallEntry[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Orvela ver1.00";
const char kProgramCaption[] = "Orvela - Evalution Version";
const char kSetupCaption[] = "Orvela Setup";

std::string Environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

// The folder the setup is started from: the built files, or a copy that
// lacks one of them.
std::string SourceDirectory()
{
    std::string source = Environment("ORVELA_SETUP_SOURCE");
    return source.empty() ? testsupport::DistDirectory() : source;
}

// Runs a command line and returns what it wrote to its standard output.
std::string OutputOf(const std::string& commandLine)
{
    SECURITY_ATTRIBUTES inherited = {sizeof inherited, nullptr, TRUE};
    HANDLE read = nullptr;
    HANDLE write = nullptr;
    if (!CreatePipe(&read, &write, &inherited, 0))
        return "<no pipe>";
    SetHandleInformation(read, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = write;
    startup.hStdError = write;
    PROCESS_INFORMATION process = {};
    std::vector<char> line(commandLine.begin(), commandLine.end());
    line.push_back('\0');
    bool started = CreateProcessA(nullptr, line.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr, nullptr,
                                  &startup, &process);
    CloseHandle(write);
    std::string output;
    char buffer[512];
    DWORD got = 0;
    while (started && ReadFile(read, buffer, sizeof buffer, &got, nullptr) && got > 0)
        output.append(buffer, got);
    CloseHandle(read);
    if (started) {
        WaitForSingleObject(process.hProcess, kWizardTimeout);
        CloseHandle(process.hProcess);
        CloseHandle(process.hThread);
    }
    return output;
}

class RoundTrip : public ::testing::Test {
protected:
    void SetUp() override
    {
        CoInitialize(nullptr);
        windowsBefore_ = TopLevelWindows();
    }
    void TearDown() override { CoUninitialize(); }

    // Through the wizard with every option on, or without starting the
    // viewer: the installation ends by opening the program group and
    // starting the viewer, which are closed again (the viewer normally, so
    // that it writes its settings).
    void Install(bool startViewer)
    {
        WizardDriver setup;
        ASSERT_TRUE(setup.Start(SourceDirectory() + "\\setup.exe", testsupport::ModuleDirectory().c_str()));
        ASSERT_TRUE(setup.InstallWithDefaults(startViewer));
        ASSERT_NE(WaitForTopLevel(nullptr, "Orvela"), nullptr);
        if (startViewer) {
            ASSERT_NE(WaitForStartedViewer(), nullptr);
        }
        CloseNewWindows(windowsBefore_, true);
        ASSERT_TRUE(FileExists(std::string(kDirectory) + "\\setup.log"));
        EXPECT_EQ(RegistryKeyExists(HKEY_CURRENT_USER, "Software\\Tallowind\\Orvela\\Version1.00"), startViewer);
    }

    // The uninstaller asks (from the process that was started) and reports
    // (from its temporary copy); once the report is closed the copy ends.
    void ConfirmAndExpectReport(const std::string& report)
    {
        MessageBoxInfo question = WaitForBox(0, kProgramCaption);
        ASSERT_NE(question.window, nullptr);
        EXPECT_EQ(question.text, "Do you want to remove Orvela and all of its components from this computer?");
        ASSERT_TRUE(Answer(question, IDYES));
        MessageBoxInfo done = WaitForBox(0, kProgramCaption);
        ASSERT_NE(done.window, nullptr);
        EXPECT_EQ(done.text, report);
        ASSERT_TRUE(Answer(done, IDOK));
    }

    std::set<HWND> windowsBefore_;
};

TEST_F(RoundTrip, InstallThenUninstallThroughTheUninstallString)
{
    Install(true);
    RegistryString command = ReadRegistryString(HKEY_LOCAL_MACHINE, kUninstallEntry, "UninstallString");
    ASSERT_TRUE(command.found);
    // As the system's list of programs runs it: the command line as it is.
    std::vector<char> line(command.text.begin(), command.text.end());
    line.push_back('\0');
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    ASSERT_TRUE(CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                               testsupport::ModuleDirectory().c_str(), &startup, &process));
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    ConfirmAndExpectReport("Orvela has been removed from this computer.");
}

TEST_F(RoundTrip, InstallThenUninstallWithWinesUninstaller)
{
    Install(false);
    const std::string entry = "Orvela ver1.00|||Orvela  ver1.00 (Remove only)";
    EXPECT_NE(OutputOf("uninstaller.exe --list").find(entry), std::string::npos);

    ChildProcess uninstaller;
    ASSERT_TRUE(uninstaller.Start("C:\\windows\\system32\\uninstaller.exe", "--remove \"Orvela ver1.00\""));
    ConfirmAndExpectReport("Orvela has been removed from this computer.");
    DWORD exitCode = 0;
    EXPECT_TRUE(uninstaller.Wait(kWizardTimeout, &exitCode));
    EXPECT_EQ(OutputOf("uninstaller.exe --list").find(entry), std::string::npos);
}

// The viewer ran (and wrote its settings), the help program made its side
// files, and the user saved a scheme of his own into the program's folder:
// everything but the user's file and its folder goes.
TEST_F(RoundTrip, InstallUseThenUninstallThroughTheShortcut)
{
    Install(true);
    const std::string dir = kDirectory;
    for (const char* helpFile : {"orvel.gid", "orvel.fts"})
        ASSERT_TRUE(WriteWholeFile(dir + "\\" + helpFile, "made by the help program"));
    ASSERT_TRUE(WriteWholeFile(dir + "\\mine.ovc", "the user's own scheme"));

    const std::string shortcut = ShellFolder(CSIDL_PROGRAMS) + "\\Orvela\\Uninstall Orvela.lnk";
    ASSERT_GT(reinterpret_cast<INT_PTR>(ShellExecuteA(nullptr, nullptr, shortcut.c_str(), nullptr, nullptr,
                                                      SW_SHOWNORMAL)),
              32);
    ConfirmAndExpectReport("Orvela has been removed, except for what follows:\n\n" + dir +
                           " (the folder is not empty)");
}

// A source folder that lacks one of the files: the installation stops and
// takes itself back.
TEST_F(RoundTrip, AStoppedInstallationTakesItselfBack)
{
    const std::string missing = Environment("ORVELA_MISSING_FILE");
    ASSERT_FALSE(missing.empty());
    WizardDriver setup;
    ASSERT_TRUE(setup.Start(SourceDirectory() + "\\setup.exe", testsupport::ModuleDirectory().c_str()));
    if (missing == "readme.txt") {
        // The setup cannot start without it.
        MessageBoxInfo box = WaitForBox(setup.ProcessId(), "MyMessage");
        EXPECT_EQ(box.text, "Fatal: Copyright information corrupted!");
        ASSERT_TRUE(Answer(box, IDOK));
        EXPECT_TRUE(setup.EndsCleanly());
        return;
    }
    HWND sheet = setup.WaitForSheet();
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(setup.WalkTo(sheet, Page::Ready));
    ASSERT_TRUE(setup.Press(sheet, kFinishButton));
    for (std::string text : {"Could not copy " + missing, std::string("Installation NOT completed")}) {
        MessageBoxInfo box = WaitForBox(setup.ProcessId(), kSetupCaption);
        EXPECT_EQ(box.text, text);
        ASSERT_TRUE(Answer(box, IDOK));
    }
    EXPECT_TRUE(setup.EndsCleanly());
}

} // namespace
