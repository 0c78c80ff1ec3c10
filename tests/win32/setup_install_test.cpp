// The installation without the wizard: a prepared source folder and state,
// the questions answered by the test, and everything the installation
// leaves checked afterwards: the log byte by byte, the files, the registry
// and the shortcuts.
#include <windows.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "common/list.h"
#include "setup/install.h"
#include "setup/install_directory.h"
#include "setup/install_log.h"
#include "setup/interaction.h"
#include "setup/setup_state.h"
#include "tests/win32/setup_test_support.h"
#include "tests/win32/test_support.h"

using namespace setuptest;

namespace {

const char kCaption[] = "Orvela Setup";
const UINT kReportStyle = MB_ICONEXCLAMATION | MB_SETFOREGROUND | MB_TOPMOST;
const char* const kSourceFiles[] = {"orvel.hlp", "orvel.cnt", "faq.txt",    "standard.ovc", "orvel.exe",
                                    "readme.txt", "click.wav", "history.txt"};

struct ShownMessage {
    HWND owner;
    std::string text;
    std::string caption;
    UINT style;
};

struct BrowseAnswer {
    bool confirmed;
    std::string path;
};

struct Started {
    std::string file;
    std::string parameters;
};

// Answers the installation's questions from a script and records what it
// showed and what it would have opened. (The rollback does not go through
// here: it starts the real uninstaller.)
class ScriptedInteraction : public SetupInteraction {
public:
    int ShowMessage(HWND owner, const char* text, const char* caption, UINT style) override
    {
        messages.push_back({owner, text, caption, style});
        // Only questions take an answer from the script.
        if (!(style & MB_YESNO))
            return IDOK;
        if (onQuestion)
            onQuestion();
        if (answers.empty())
            return IDNO;
        int answer = answers.front();
        answers.pop_front();
        return answer;
    }

    bool BrowseForFolder(HWND owner, char* path, const char*, char* result, int capacity) override
    {
        browsedFrom.push_back(path);
        browseOwners.push_back(owner);
        if (browseAnswers.empty())
            return false;
        BrowseAnswer answer = browseAnswers.front();
        browseAnswers.pop_front();
        if (answer.confirmed)
            lstrcpynA(result, answer.path.c_str(), capacity);
        return answer.confirmed;
    }

    void Execute(const char* file, const char* parameters) override
    {
        started.push_back({file, parameters ? parameters : ""});
    }

    std::deque<int> answers;
    // Runs when a question is asked, while the installation waits.
    std::function<void()> onQuestion;
    std::deque<BrowseAnswer> browseAnswers;
    std::vector<ShownMessage> messages;
    std::vector<std::string> browsedFrom;
    std::vector<HWND> browseOwners;
    std::vector<Started> started;
};

std::vector<std::string> Texts(const std::vector<ShownMessage>& messages)
{
    std::vector<std::string> texts;
    for (const ShownMessage& message : messages)
        texts.push_back(message.text);
    return texts;
}

class InstallTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CoInitialize(nullptr);
        RemoveInstallationTraces();
        ASSERT_EQ(DescribeInstallationTraces(), "");
        root_ = MakeScratchDirectory("orvela-install");
        ASSERT_FALSE(root_.empty());
        source_ = root_ + "\\source";
        ASSERT_TRUE(CreateDirectoryA(source_.c_str(), nullptr));
        for (const char* name : kSourceFiles)
            ASSERT_TRUE(WriteWholeFile(source_ + "\\" + name, std::string("contents of ") + name + "\r\n"));
        std::string uninstaller = testsupport::DistDirectory() + "\\unwise.exe";
        ASSERT_TRUE(CopyFileA(uninstaller.c_str(), (source_ + "\\unwise.exe").c_str(), FALSE)) << uninstaller;

        owner_ = CreateWindowExA(0, "STATIC", kCaption, WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
        state_.mainWindow = owner_;
        std::strcpy(state_.caption, kCaption);
        state_.sourceDir.reset(DupString((source_ + "\\").c_str()));
        SetInstallDir(root_ + "\\Programs\\Orvela");
        SetOptions(true, true, true, true);
    }

    void TearDown() override
    {
        SetCurrentDirectoryA(testsupport::ModuleDirectory().c_str());
        RemoveInstallationTraces();
        DestroyWindow(owner_);
        // A started uninstaller may still be on its way out.
        for (int attempt = 0; attempt < 40 && !DeleteTree(root_); ++attempt)
            Sleep(50);
        EXPECT_FALSE(DirectoryExists(root_));
        CoUninitialize();
    }

    void SetInstallDir(const std::string& path)
    {
        ASSERT_LT(path.size(), sizeof state_.installDir);
        std::strcpy(state_.installDir, path.c_str());
    }

    void SetOptions(bool group, bool startMenu, bool desktop, bool startAfter)
    {
        state_.createProgramGroup = group;
        state_.startMenuShortcut = startMenu;
        state_.desktopShortcut = desktop;
        state_.startAfterInstall = startAfter;
    }

    std::string InstallDir() const { return state_.installDir; }
    std::string Log() const { return ReadWholeFile(InstallDir() + "\\setup.log"); }

    // Compares line by line first, so that a difference names its line,
    // then byte by byte.
    void ExpectLog(const std::vector<std::string>& lines) const
    {
        std::string log = Log();
        EXPECT_EQ(SplitLogLines(log), lines);
        EXPECT_EQ(log, JoinLogLines(lines));
    }

    void ExpectOnlyMessage(const char* text, UINT style) const
    {
        ASSERT_EQ(Texts(ui_.messages), std::vector<std::string>{text});
        EXPECT_EQ(ui_.messages[0].caption, kCaption);
        EXPECT_EQ(ui_.messages[0].style, style);
        EXPECT_EQ(ui_.messages[0].owner, owner_);
    }

    std::string root_;
    std::string source_;
    HWND owner_ = nullptr;
    SetupState state_;
    ScriptedInteraction ui_;
};

TEST_F(InstallTest, CompleteInstallationLeavesTheWholeLogAndEveryEntry)
{
    install(ui_, state_);

    ExpectOnlyMessage("Installation completed!", MB_ICONINFORMATION | MB_SETFOREGROUND | MB_TOPMOST);
    ExpectLog(ExpectedLogLines({InstallDir()}));
    EXPECT_EQ(state_.logFile, INVALID_HANDLE_VALUE);
    EXPECT_EQ(lstrcmpiA(CurrentDirectory().c_str(), InstallDir().c_str()), 0) << CurrentDirectory();

    for (const char* name : kSourceFiles) {
        SCOPED_TRACE(name);
        EXPECT_EQ(ReadWholeFile(InstallDir() + "\\" + name), ReadWholeFile(source_ + "\\" + name));
    }
    EXPECT_EQ(ReadWholeFile(InstallDir() + "\\unwise.exe"), ReadWholeFile(source_ + "\\unwise.exe"));
    for (const char* later : {"orvel.gid", "orvel.fts", "orvel.ann"})
        EXPECT_FALSE(FileExists(InstallDir() + "\\" + later)) << later;

    const std::string dir = InstallDir();
    struct Value {
        HKEY root;
        const char* key;
        const char* name;
        std::string expected;
    };
    const Value values[] = {
        {HKEY_CLASSES_ROOT, ".ovc", "", "Orvela_colorset"},
        {HKEY_CLASSES_ROOT, "Orvela_colorset", "", "Orvela Colorset"},
        {HKEY_CLASSES_ROOT, "Orvela_colorset\\DefaultIcon", "", dir + "\\orvel.exe,1"},
        {HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\orvel.exe", "",
         dir + "\\orvel.exe"},
        {HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Orvela ver1.00",
         "UninstallString", "\"" + dir + "\\unwise.exe\" \"" + dir + "\\setup.log\""},
        {HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Orvela ver1.00", "DisplayName",
         "Orvela  ver1.00 (Remove only)"},
    };
    for (const Value& value : values) {
        SCOPED_TRACE(std::string(value.key) + " " + value.name);
        RegistryString stored = ReadRegistryString(value.root, value.key, value.name);
        EXPECT_TRUE(stored.found);
        EXPECT_EQ(stored.type, static_cast<DWORD>(REG_SZ));
        EXPECT_EQ(stored.text, value.expected);
    }
    // The file type gets no verb: a scheme file is not opened by the viewer.
    EXPECT_FALSE(RegistryKeyExists(HKEY_CLASSES_ROOT, "Orvela_colorset\\shell"));

    const std::string group = ShellFolder(CSIDL_PROGRAMS) + "\\Orvela";
    EXPECT_STREQ(state_.programGroupDir, group.c_str());
    struct Link {
        std::string file;
        std::string target;
        std::string arguments;
        const char* description;
    };
    const Link links[] = {
        {group + "\\Orvela.lnk", dir + "\\orvel.exe", "", "Orvela"},
        {group + "\\ReadMe.lnk", dir + "\\readme.txt", "", "ReadMe"},
        {group + "\\Orvela Help.lnk", dir + "\\orvel.hlp", "", "Orvela Help"},
        {group + "\\FAQ.lnk", dir + "\\faq.txt", "", "FAQ"},
        {group + "\\Version History.lnk", dir + "\\history.txt", "", "Version History"},
        {group + "\\Uninstall Orvela.lnk", dir + "\\unwise.exe", "\"" + dir + "\\setup.log\"", "Uninstall Orvela"},
        {ShellFolder(CSIDL_STARTMENU) + "\\orvel.exe.lnk", dir + "\\orvel.exe", "", "Orvela"},
        {ShellFolder(CSIDL_DESKTOP) + "\\orvel.exe.lnk", dir + "\\orvel.exe", "", "Orvela"},
    };
    for (const Link& link : links) {
        SCOPED_TRACE(link.file);
        Shortcut shortcut = ReadShortcut(link.file);
        ASSERT_TRUE(shortcut.loaded);
        EXPECT_EQ(lstrcmpiA(shortcut.target.c_str(), link.target.c_str()), 0) << shortcut.target;
        EXPECT_EQ(shortcut.arguments, link.arguments);
        EXPECT_EQ(shortcut.description, link.description);
    }

    // Last: the program group is opened and the viewer started.
    ASSERT_EQ(ui_.started.size(), 2u);
    EXPECT_EQ(ui_.started[0].file, group);
    EXPECT_EQ(ui_.started[0].parameters, "");
    EXPECT_EQ(ui_.started[1].file, dir + "\\orvel.exe");
    EXPECT_EQ(ui_.started[1].parameters, "");
}

TEST_F(InstallTest, OptionsDecideTheShortcutsAndWhatIsStarted)
{
    struct Case {
        const char* name;
        bool group, startMenu, desktop, startAfter;
    };
    const Case cases[] = {
        {"all off", false, false, false, false},
        {"group only", true, false, false, false},
        {"shortcuts only", false, true, true, false},
        {"start only", false, false, false, true},
    };
    int run = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RemoveInstallationTraces();
        ui_.messages.clear();
        ui_.started.clear();
        SetInstallDir(root_ + "\\Run" + std::to_string(++run) + "\\Orvela");
        SetOptions(c.group, c.startMenu, c.desktop, c.startAfter);

        install(ui_, state_);

        ExpectOnlyMessage("Installation completed!", MB_ICONINFORMATION | MB_SETFOREGROUND | MB_TOPMOST);
        LogExpectation expected{InstallDir()};
        expected.programGroup = c.group;
        expected.startMenu = c.startMenu;
        expected.desktop = c.desktop;
        ExpectLog(ExpectedLogLines(expected));
        EXPECT_EQ(DirectoryExists(ShellFolder(CSIDL_PROGRAMS) + "\\Orvela"), c.group);
        EXPECT_EQ(FileExists(ShellFolder(CSIDL_STARTMENU) + "\\orvel.exe.lnk"), c.startMenu);
        EXPECT_EQ(FileExists(ShellFolder(CSIDL_DESKTOP) + "\\orvel.exe.lnk"), c.desktop);
        std::vector<std::string> started;
        for (const Started& s : ui_.started)
            started.push_back(s.file);
        std::vector<std::string> expectedStarts;
        if (c.group)
            expectedStarts.push_back(ShellFolder(CSIDL_PROGRAMS) + "\\Orvela");
        if (c.startAfter)
            expectedStarts.push_back(InstallDir() + "\\orvel.exe");
        EXPECT_EQ(started, expectedStarts);
    }
}

TEST_F(InstallTest, ExistingDirectoryGetsNoDirectoryLine)
{
    ASSERT_TRUE(CreateDirectoryA((root_ + "\\Programs").c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryA(InstallDir().c_str(), nullptr));

    install(ui_, state_);

    LogExpectation expected{InstallDir()};
    expected.directoryCreated = false;
    ExpectLog(ExpectedLogLines(expected));
}

TEST_F(InstallTest, TwoMissingLevelsAreCreatedAndLoggedAsOneDirectory)
{
    install(ui_, state_);

    EXPECT_TRUE(DirectoryExists(root_ + "\\Programs"));
    std::vector<std::string> lines = SplitLogLines(Log());
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[1], "adddir \"" + InstallDir() + "\"");
    for (size_t i = 2; i < lines.size(); ++i)
        EXPECT_EQ(lines[i].find("adddir \"" + root_), std::string::npos) << lines[i];
}

TEST_F(InstallTest, OverwriteQuestionDecidesWhetherAFileIsReplacedAndLogged)
{
    struct Case {
        const char* name;
        int answer;
        bool replaced;
    };
    int run = 0;
    for (const Case& c : {Case{"No keeps the old file", IDNO, false}, Case{"Yes replaces it", IDYES, true}}) {
        SCOPED_TRACE(c.name);
        RemoveInstallationTraces();
        ui_.messages.clear();
        SetInstallDir(root_ + "\\Existing" + std::to_string(++run));
        ASSERT_TRUE(CreateDirectoryA(InstallDir().c_str(), nullptr));
        const std::string readme = InstallDir() + "\\readme.txt";
        ASSERT_TRUE(WriteWholeFile(readme, "the old readme"));
        ui_.answers = {c.answer};

        install(ui_, state_);

        ASSERT_EQ(Texts(ui_.messages), (std::vector<std::string>{readme + " exists!\n\nOverwrite?",
                                                                   "Installation completed!"}));
        EXPECT_EQ(ui_.messages[0].caption, kCaption);
        EXPECT_EQ(ui_.messages[0].style, static_cast<UINT>(MB_YESNO | MB_ICONQUESTION));
        EXPECT_EQ(ui_.messages[0].owner, owner_);
        EXPECT_EQ(ReadWholeFile(readme), c.replaced ? ReadWholeFile(source_ + "\\readme.txt") : "the old readme");

        LogExpectation expectation{InstallDir()};
        expectation.directoryCreated = false;
        std::vector<std::string> expected = ExpectedLogLines(expectation);
        if (!c.replaced) {
            const std::string readmeLine = "addfile \"" + readme + "\"";
            auto line = std::find(expected.begin(), expected.end(), readmeLine);
            ASSERT_NE(line, expected.end());
            expected.erase(line);
        }
        ExpectLog(expected);
    }
}

// Polls until the rollback that runs beside the test has taken everything
// back; the description of what is still there.
std::string WaitForRollback(const std::string& installDir)
{
    std::string left;
    for (int attempt = 0; attempt < 300; ++attempt) {
        left = DescribeInstallationTraces();
        if (DirectoryExists(installDir))
            left += "folder " + installDir;
        if (left.empty())
            break;
        Sleep(100);
    }
    return left;
}

TEST_F(InstallTest, MissingFileStopsTheInstallationAndTheRollbackTakesItBack)
{
    ASSERT_TRUE(DeleteFileA((source_ + "\\history.txt").c_str()));
    SetInstallDir(root_ + "\\Orvela");

    install(ui_, state_);

    ASSERT_EQ(Texts(ui_.messages),
              (std::vector<std::string>{"Could not copy history.txt", "Installation NOT completed"}));
    for (const ShownMessage& message : ui_.messages) {
        EXPECT_EQ(message.caption, kCaption);
        EXPECT_EQ(message.style, kReportStyle);
        EXPECT_EQ(message.owner, owner_);
    }
    // The setup left the installation directory, so that it can go.
    EXPECT_EQ(CurrentDirectory() + "\\", source_ + "\\");
    EXPECT_EQ(state_.logFile, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(ui_.started.empty());

    // The rollback started on the log takes everything back, the log and
    // the directory included, and leaves the source folder as it was.
    EXPECT_EQ(WaitForRollback(InstallDir()), "");
    for (const char* name : kSourceFiles)
        EXPECT_EQ(FileExists(source_ + "\\" + name), std::string(name) != "history.txt") << name;
    EXPECT_TRUE(FileExists(source_ + "\\unwise.exe"));
}

// What the rollback gets: the log ends with the last file copied. To keep
// the log from the rollback, the uninstaller is taken away while the
// installation waits for an answer (after its own check for it).
TEST_F(InstallTest, TheLogOfAStoppedInstallationEndsWithTheLastFileCopied)
{
    ASSERT_TRUE(DeleteFileA((source_ + "\\history.txt").c_str()));
    SetInstallDir(root_ + "\\Existing");
    ASSERT_TRUE(CreateDirectoryA(InstallDir().c_str(), nullptr));
    ASSERT_TRUE(WriteWholeFile(InstallDir() + "\\readme.txt", "the old readme"));
    const std::string uninstaller = source_ + "\\unwise.exe";
    ui_.onQuestion = [&] { MoveFileA(uninstaller.c_str(), (uninstaller + ".away").c_str()); };
    ui_.answers = {IDYES};

    install(ui_, state_);

    ASSERT_EQ(Texts(ui_.messages).back(), "Installation NOT completed");
    LogExpectation expectation{InstallDir()};
    expectation.directoryCreated = false;
    std::vector<std::string> expected = ExpectedLogLines(expectation);
    const std::string lastCopied = "addfile \"" + InstallDir() + "\\click.wav\"";
    auto last = std::find(expected.begin(), expected.end(), lastCopied);
    ASSERT_NE(last, expected.end());
    expected.erase(last + 1, expected.end());
    ExpectLog(expected);
    EXPECT_FALSE(FileExists(InstallDir() + "\\history.txt"));
    EXPECT_FALSE(FileExists(InstallDir() + "\\unwise.exe"));
    EXPECT_FALSE(RegistryKeyExists(HKEY_LOCAL_MACHINE,
                                   "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\orvel.exe"));
    EXPECT_FALSE(RegistryKeyExists(HKEY_LOCAL_MACHINE,
                                   "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Orvela ver1.00"));
    EXPECT_FALSE(FileExists(ShellFolder(CSIDL_STARTMENU) + "\\orvel.exe.lnk"));
}

TEST_F(InstallTest, MissingUninstallerStopsBeforeAnythingIsCreated)
{
    ASSERT_TRUE(DeleteFileA((source_ + "\\unwise.exe").c_str()));

    install(ui_, state_);

    ASSERT_EQ(Texts(ui_.messages),
              (std::vector<std::string>{"Could not copy unwise.exe", "Installation NOT completed"}));
    EXPECT_EQ(ui_.messages[0].style, kReportStyle);
    EXPECT_TRUE(ui_.browsedFrom.empty());
    EXPECT_FALSE(DirectoryExists(root_ + "\\Programs"));
    EXPECT_EQ(DescribeInstallationTraces(), "");
    EXPECT_EQ(state_.logFile, INVALID_HANDLE_VALUE);
}

TEST_F(InstallTest, SurroundingSpacesAreRemovedFromThePath)
{
    const std::string clean = InstallDir();
    SetInstallDir("   " + clean + "  ");

    install(ui_, state_);

    EXPECT_EQ(InstallDir(), clean);
    ExpectLog(ExpectedLogLines({clean}));
}

TEST_F(InstallTest, InvalidPathIsReportedAndAnotherOneChosen)
{
    struct Case {
        const char* name;
        std::string path;
        std::string leftBehind; // must not exist afterwards
    };
    // Paths of many short levels, which the system would let the setup
    // create one by one, but whose files would not fit its path limit.
    auto shortLevels = [&](size_t length) {
        std::string path = root_;
        while (path.size() < length)
            path += "\\a";
        return path.substr(0, length);
    };
    const Case cases[] = {
        {"doubled backslash", root_ + "\\Programs\\\\Orvela", root_ + "\\Programs"},
        {"relative path", "Programs\\Orvela", source_ + "\\Programs"},
        {"empty", "   ", ""},
        {"a level that is a file", root_ + "\\blocker\\Orvela", root_ + "\\blocker\\Orvela"},
        {"longer than the system allows", root_ + "\\" + std::string(1999 - root_.size() - 1, 'x'), ""},
        {"262 characters of short levels", shortLevels(262), root_ + "\\a"},
        {"1,999 characters of short levels", shortLevels(1999), root_ + "\\a"},
        {"252 characters, too long for its files", shortLevels(252), root_ + "\\a"},
    };
    ASSERT_TRUE(WriteWholeFile(root_ + "\\blocker", "a file"));
    int run = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RemoveInstallationTraces();
        ui_.messages.clear();
        ui_.browsedFrom.clear();
        SetInstallDir(c.path);
        const std::string chosen = root_ + "\\Chosen" + std::to_string(++run) + "\\Orvela";
        ui_.browseAnswers = {{true, chosen}};

        install(ui_, state_);

        ASSERT_EQ(Texts(ui_.messages), (std::vector<std::string>{"Installation Directory Not Valid",
                                                                   "Installation completed!"}));
        EXPECT_EQ(ui_.messages[0].style, static_cast<UINT>(MB_OK | MB_ICONEXCLAMATION));
        EXPECT_EQ(ui_.messages[0].caption, kCaption);
        ASSERT_EQ(ui_.browsedFrom.size(), 1u);
        std::string trimmed = c.path;
        trimmed.erase(0, trimmed.find_first_not_of(' '));
        trimmed.erase(trimmed.find_last_not_of(' ') + 1);
        EXPECT_EQ(ui_.browsedFrom[0], trimmed);
        EXPECT_EQ(ui_.browseOwners[0], owner_);
        EXPECT_EQ(InstallDir(), chosen);
        ExpectLog(ExpectedLogLines({chosen}));
        if (!c.leftBehind.empty()) {
            EXPECT_FALSE(DirectoryExists(c.leftBehind));
        }
    }
}

TEST_F(InstallTest, AbortWhileChoosingTheDirectoryLeavesNothing)
{
    SetInstallDir(root_ + "\\Programs\\\\Orvela");
    ui_.browseAnswers = {{false, ""}, {false, ""}};
    ui_.answers = {IDNO, IDYES};

    install(ui_, state_);

    ASSERT_EQ(Texts(ui_.messages),
              (std::vector<std::string>{"Installation Directory Not Valid",
                                        "Do You really want to abort the Installation?",
                                        "Do You really want to abort the Installation?"}));
    EXPECT_EQ(ui_.messages[1].style, static_cast<UINT>(MB_YESNO | MB_DEFBUTTON2 | MB_ICONQUESTION));
    EXPECT_EQ(ui_.messages[1].owner, owner_);
    EXPECT_EQ(ui_.browsedFrom.size(), 2u);
    EXPECT_TRUE(ui_.started.empty());
    EXPECT_FALSE(DirectoryExists(root_ + "\\Programs"));
    EXPECT_EQ(DescribeInstallationTraces(), "");
    EXPECT_EQ(state_.logFile, INVALID_HANDLE_VALUE);
}

TEST_F(InstallTest, AnEarlierLogIsReplacedOnlyAfterTheUserAgreed)
{
    struct Case {
        const char* name;
        int answer;
    };
    int run = 0;
    for (const Case& c : {Case{"Yes", IDYES}, Case{"No", IDNO}}) {
        SCOPED_TRACE(c.name);
        RemoveInstallationTraces();
        ui_.messages.clear();
        ui_.started.clear();
        SetInstallDir(root_ + "\\Again" + std::to_string(++run));
        ASSERT_TRUE(CreateDirectoryA(InstallDir().c_str(), nullptr));
        const std::string logPath = InstallDir() + "\\setup.log";
        const std::string oldLog = "Orvela Version 1.00 Deinstallation\r\naddfile \"C:\\elsewhere\\x\"\r\n"
                                   "a long earlier log that is longer than the new one will be.............."
                                   "...................................................................\r\n";
        std::string padded = oldLog;
        while (padded.size() < 6000)
            padded += oldLog;
        ASSERT_TRUE(WriteWholeFile(logPath, padded));
        ui_.answers = {c.answer};

        install(ui_, state_);

        ASSERT_FALSE(ui_.messages.empty());
        EXPECT_EQ(ui_.messages[0].text, logPath + " already exists!\n\nOverwrite?");
        EXPECT_EQ(ui_.messages[0].caption, "Warning");
        EXPECT_EQ(ui_.messages[0].style, static_cast<UINT>(MB_YESNO));
        EXPECT_EQ(ui_.messages[0].owner, owner_);
        if (c.answer == IDYES) {
            EXPECT_EQ(ui_.messages.back().text, "Installation completed!");
            LogExpectation expectation{InstallDir()};
            expectation.directoryCreated = false;
            ExpectLog(ExpectedLogLines(expectation));
        } else {
            EXPECT_EQ(Texts(ui_.messages),
                      (std::vector<std::string>{logPath + " already exists!\n\nOverwrite?",
                                                "Could not create Log File", "Installation NOT completed"}));
            EXPECT_EQ(ui_.messages[1].style, kReportStyle);
            EXPECT_EQ(ReadWholeFile(logPath), padded);
            // No log, so no rollback, and nothing installed.
            EXPECT_TRUE(ui_.started.empty());
            EXPECT_FALSE(FileExists(InstallDir() + "\\orvel.exe"));
            EXPECT_EQ(DescribeInstallationTraces(), "");
        }
    }
}

struct DirectoryCase {
    const char* name;
    std::string path;      // as entered
    bool valid;
    bool created;
    std::string finalPath; // the path afterwards, trimmed
};

TEST_F(InstallTest, EnsureDirectoryChecksCreatesAndTrims)
{
    ASSERT_TRUE(CreateDirectoryA((root_ + "\\there").c_str(), nullptr));
    ASSERT_TRUE(WriteWholeFile(root_ + "\\file", "x"));
    char unusedDrive[] = "?:\\Orvela";
    DWORD drives = GetLogicalDrives();
    for (char letter = 'Y'; letter >= 'D'; --letter)
        if (!(drives & (1u << (letter - 'A')))) {
            unusedDrive[0] = letter;
            break;
        }
    // The longest file installed is "standard.ovc": with it, a directory of
    // 246 characters makes a path of exactly 259.
    const std::string longest = root_ + "\\" + std::string(246 - root_.size() - 1, 'm');
    const std::string tooLong = root_ + "\\" + std::string(247 - root_.size() - 1, 'n');
    const DirectoryCase cases[] = {
        {"two new levels", root_ + "\\new\\Orvela", true, true, root_ + "\\new\\Orvela"},
        {"as long as its files allow", longest, true, true, longest},
        {"one character longer", tooLong, false, false, tooLong},
        {"existing", root_ + "\\there", true, false, root_ + "\\there"},
        {"trailing backslash", root_ + "\\tail\\", true, true, root_ + "\\tail\\"},
        {"surrounding spaces", "  " + root_ + "\\spaced  ", true, true, root_ + "\\spaced"},
        {"inner spaces kept", root_ + "\\with space", true, true, root_ + "\\with space"},
        {"bare drive", "C:", true, false, "C:"},
        {"drive root", "C:\\", true, false, "C:\\"},
        {"doubled backslash", root_ + "\\dbl\\\\Orvela", false, false, root_ + "\\dbl\\\\Orvela"},
        {"unknown drive", unusedDrive, false, false, unusedDrive},
        {"below a file", root_ + "\\file\\Orvela", false, false, root_ + "\\file\\Orvela"},
        {"relative", "relative\\Orvela", false, false, "relative\\Orvela"},
        {"only spaces", "    ", false, false, ""},
    };
    for (const DirectoryCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetCurrentDirectoryA(source_.c_str());
        char path[2000];
        std::strcpy(path, c.path.c_str());
        bool created = !c.created;
        EXPECT_EQ(ensureDirectory(path, &created), c.valid);
        EXPECT_EQ(created, c.created);
        EXPECT_EQ(std::string(path), c.finalPath);
        if (c.valid && c.name != std::string("bare drive")) {
            std::string expectedCurrent = c.finalPath;
            if (expectedCurrent.size() > 3 && expectedCurrent.back() == '\\')
                expectedCurrent.pop_back();
            EXPECT_EQ(lstrcmpiA(CurrentDirectory().c_str(), expectedCurrent.c_str()), 0) << CurrentDirectory();
        }
        if (!c.valid) {
            EXPECT_EQ(CurrentDirectory(), source_);
        }
    }
    // A path found invalid creates nothing on the way.
    EXPECT_FALSE(DirectoryExists(root_ + "\\dbl"));
    EXPECT_FALSE(DirectoryExists(tooLong));
    EXPECT_FALSE(DirectoryExists(source_ + "\\relative"));
}

TEST_F(InstallTest, EnsureDirectoryTakesBackTheLevelsOfAFailedPath)
{
    // The third level cannot be made, because a file of that name exists.
    ASSERT_TRUE(CreateDirectoryA((root_ + "\\a").c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryA((root_ + "\\a\\b").c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryA((root_ + "\\a\\b\\c").c_str(), nullptr));
    ASSERT_TRUE(WriteWholeFile(root_ + "\\a\\b\\c\\d", "in the way"));
    ASSERT_TRUE(RemoveDirectoryA((root_ + "\\a\\b\\c").c_str()) == FALSE);
    SetCurrentDirectoryA(source_.c_str());
    std::string path = root_ + "\\a\\new1\\new2\\..\\..\\b\\c\\d\\e";
    char buffer[2000];
    std::strcpy(buffer, path.c_str());
    bool created = true;
    EXPECT_FALSE(ensureDirectory(buffer, &created));
    EXPECT_FALSE(created);
    EXPECT_FALSE(DirectoryExists(root_ + "\\a\\new1\\new2"));
    EXPECT_FALSE(DirectoryExists(root_ + "\\a\\new1"));
    EXPECT_TRUE(DirectoryExists(root_ + "\\a\\b\\c"));
    EXPECT_EQ(CurrentDirectory(), source_);
}

TEST_F(InstallTest, OpenLogFailsWithoutAQuestionWhenTheDirectoryIsMissing)
{
    EXPECT_FALSE(openLog(ui_, state_, owner_, (root_ + "\\missing").c_str()));
    EXPECT_TRUE(ui_.messages.empty());
    EXPECT_EQ(state_.logFile, INVALID_HANDLE_VALUE);
}

} // namespace
