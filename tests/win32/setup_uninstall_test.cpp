// The real unwise.exe under Wine on installations made by the test: what it
// removes and what it leaves, its question and report, its own file taken
// away through its temporary copy, and damaged logs that it refuses without
// removing anything.
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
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

const char kCaption[] = "Orvela - Evalution Version";
const char kHeader[] = "Orvela Version 1.00 Deinstallation";
const char kSettingsKey[] = "Software\\Tallowind\\Orvela\\Version1.00";

// The uninstaller's copies in the temporary folder.
std::set<std::string> TemporaryCopies()
{
    char temp[MAX_PATH];
    GetTempPathA(sizeof temp, temp);
    std::set<std::string> copies;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((std::string(temp) + "unw*.tmp").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return copies;
    do
        copies.insert(found.cFileName);
    while (FindNextFileA(search, &found));
    FindClose(search);
    return copies;
}

bool SetString(HKEY root, const char* keyPath, const char* name, const char* value)
{
    HKEY key;
    if (RegCreateKeyExA(root, keyPath, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) != ERROR_SUCCESS)
        return false;
    LONG status = RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value),
                                 static_cast<DWORD>(lstrlenA(value) + 1));
    RegCloseKey(key);
    return status == ERROR_SUCCESS;
}

// The keys that the tests make beside the product's own, deepest first.
const struct {
    HKEY root;
    const char* path;
} kTestKeys[] = {
    {HKEY_CLASSES_ROOT, "Orvela_colorset\\shell\\open"},
    {HKEY_CLASSES_ROOT, "Orvela_colorset\\shell"},
    {HKEY_CLASSES_ROOT, "Orvela_colorset"},
    {HKEY_CURRENT_USER, "Software\\Tallowind\\Orvela\\Version1.00"},
    {HKEY_CURRENT_USER, "Software\\Tallowind\\Orvela"},
    {HKEY_CURRENT_USER, "Software\\Tallowind\\Other"},
    {HKEY_CURRENT_USER, "Software\\Tallowind"},
};

class UninstallTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CleanRegistry();
        root_ = MakeScratchDirectory("orvela-uninstall");
        ASSERT_FALSE(root_.empty());
        dir_ = root_ + "\\Orvela";
        log_ = dir_ + "\\setup.log";
        ASSERT_TRUE(CreateDirectoryA(dir_.c_str(), nullptr));
        program_ = dir_ + "\\unwise.exe";
        ASSERT_TRUE(CopyFileA((testsupport::DistDirectory() + "\\unwise.exe").c_str(), program_.c_str(), FALSE));
        copiesBefore_ = TemporaryCopies();
    }

    void TearDown() override
    {
        uninstaller_.reset();
        CleanRegistry();
        for (int attempt = 0; attempt < 40 && !DeleteTree(root_); ++attempt)
            Sleep(50);
        EXPECT_FALSE(DirectoryExists(root_));
    }

    static void CleanRegistry()
    {
        RemoveInstallationTraces();
        for (const auto& key : kTestKeys)
            RegDeleteKeyA(key.root, key.path);
    }

    void WriteLog(const std::vector<std::string>& lines)
    {
        std::string log = std::string(kHeader) + "\r\n";
        for (const std::string& line : lines)
            log += line + "\r\n";
        ASSERT_TRUE(WriteWholeFile(log_, log));
    }

    std::string FileLine(const std::string& path) const { return "addfile \"" + path + "\""; }

    bool Start(const std::string& arguments)
    {
        uninstaller_.reset(new ChildProcess);
        return uninstaller_->Start(program_, arguments, root_.c_str());
    }

    DWORD ExitCode()
    {
        DWORD code = 99;
        EXPECT_TRUE(uninstaller_->Wait(kWizardTimeout, &code));
        return code;
    }

    // The report comes from the uninstaller's copy; once it is answered,
    // the copy ends and takes its file with it.
    MessageBoxInfo AnswerQuestionAndReadReport()
    {
        MessageBoxInfo question = WaitForBox(uninstaller_->Id(), kCaption);
        EXPECT_EQ(question.text, "Do you want to remove Orvela and all of its components from this computer?");
        EXPECT_TRUE(Answer(question, IDYES));
        EXPECT_EQ(ExitCode(), 0u);
        MessageBoxInfo report = WaitForBox(0, kCaption);
        EXPECT_NE(report.window, nullptr);
        return report;
    }

    void CloseReportAndWaitForTheCopy(const MessageBoxInfo& report)
    {
        DWORD copyId = 0;
        GetWindowThreadProcessId(report.window, &copyId);
        EXPECT_NE(copyId, uninstaller_->Id());
        HANDLE copy = OpenProcess(SYNCHRONIZE, FALSE, copyId);
        ASSERT_NE(copy, nullptr);
        EXPECT_TRUE(Answer(report, IDOK));
        EXPECT_EQ(WaitForSingleObject(copy, kWizardTimeout), WAIT_OBJECT_0);
        CloseHandle(copy);
        EXPECT_EQ(TemporaryCopies(), copiesBefore_);
    }

    std::string root_;
    std::string dir_;
    std::string log_;
    std::string program_;
    std::set<std::string> copiesBefore_;
    std::unique_ptr<ChildProcess> uninstaller_;
};

TEST_F(UninstallTest, RemovesEverythingItselfAndItsFolderIncluded)
{
    ASSERT_TRUE(WriteWholeFile(dir_ + "\\orvel.exe", "program"));
    ASSERT_TRUE(SetString(HKEY_CURRENT_USER, kSettingsKey, "userdata", "settings"));
    WriteLog({"adddir \"" + dir_ + "\"", "addregkey 80000001,\"Software\",\"Tallowind\\Orvela\\Version1.00\"",
              "addregval 80000001,\"" + std::string(kSettingsKey) + "\",\"userdata\"", FileLine(dir_ + "\\orvel.exe"),
              FileLine(dir_ + "\\orvel.gid"), FileLine(program_), FileLine(log_)});

    ASSERT_TRUE(Start("\"" + log_ + "\""));
    MessageBoxInfo report = AnswerQuestionAndReadReport();
    EXPECT_EQ(report.text, "Orvela has been removed from this computer.");
    CloseReportAndWaitForTheCopy(report);

    EXPECT_FALSE(DirectoryExists(dir_));
    EXPECT_FALSE(RegistryKeyExists(HKEY_CURRENT_USER, "Software\\Tallowind"));
}

TEST_F(UninstallTest, LeavesWhatIsNotTheInstallationsAndReportsIt)
{
    // Files: read-only, never made, held open by another program, and one
    // that the user made.
    const std::string faq = dir_ + "\\faq.txt";
    const std::string history = dir_ + "\\history.txt";
    ASSERT_TRUE(WriteWholeFile(faq, "faq"));
    ASSERT_TRUE(SetFileAttributesA(faq.c_str(), FILE_ATTRIBUTE_READONLY));
    ASSERT_TRUE(WriteWholeFile(history, "history"));
    ASSERT_TRUE(WriteWholeFile(dir_ + "\\mine.ovc", "the user's scheme"));
    // Keys: one with a value of someone else's (it goes with the key), one
    // with a key of someone else's below it (it stays), and a parent that
    // holds someone else's key (it stays).
    ASSERT_TRUE(SetString(HKEY_CLASSES_ROOT, ".ovc", "", "Orvela_colorset"));
    ASSERT_TRUE(SetString(HKEY_CLASSES_ROOT, ".ovc", "Content Type", "application/x-scheme"));
    ASSERT_TRUE(SetString(HKEY_CLASSES_ROOT, "Orvela_colorset", "", "Orvela Colorset"));
    ASSERT_TRUE(SetString(HKEY_CLASSES_ROOT, "Orvela_colorset\\DefaultIcon", "", "x,1"));
    ASSERT_TRUE(SetString(HKEY_CLASSES_ROOT, "Orvela_colorset\\shell\\open", "", "someone else's verb"));
    ASSERT_TRUE(SetString(HKEY_CURRENT_USER, kSettingsKey, "userdata", "settings"));
    ASSERT_TRUE(SetString(HKEY_CURRENT_USER, "Software\\Tallowind\\Other", "", "another program of the maker"));
    WriteLog({"adddir \"" + dir_ + "\"", "addregkey 80000000,\"\",\".ovc\"", "addregval 80000000,\".ovc\",\"\"",
              "addregkey 80000000,\"\",\"Orvela_colorset\"", "addregval 80000000,\"Orvela_colorset\",\"\"",
              "addregkey 80000000,\"Orvela_colorset\",\"DefaultIcon\"",
              "addregval 80000000,\"Orvela_colorset\\DefaultIcon\",\"\"",
              "addregkey 80000001,\"Software\",\"Tallowind\\Orvela\\Version1.00\"",
              "addregval 80000001,\"" + std::string(kSettingsKey) + "\",\"userdata\"", FileLine(faq),
              FileLine(dir_ + "\\orvel.gid"), FileLine(history), FileLine(program_), FileLine(log_)});
    HANDLE held = CreateFileA(history.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);

    ASSERT_TRUE(Start("\"" + log_ + "\""));
    MessageBoxInfo report = AnswerQuestionAndReadReport();
    CloseHandle(held);
    EXPECT_EQ(report.text, "Orvela has been removed, except for what follows:\n\n" + history +
                               " (in use)\nHKEY_CLASSES_ROOT\\Orvela_colorset (the key holds other keys)\n" + dir_ +
                               " (the folder is not empty)");
    CloseReportAndWaitForTheCopy(report);

    for (const char* gone : {"faq.txt", "unwise.exe", "setup.log"})
        EXPECT_FALSE(FileExists(dir_ + "\\" + gone)) << gone;
    for (const char* kept : {"history.txt", "mine.ovc"})
        EXPECT_TRUE(FileExists(dir_ + "\\" + kept)) << kept;
    EXPECT_FALSE(RegistryKeyExists(HKEY_CLASSES_ROOT, ".ovc"));
    EXPECT_FALSE(RegistryKeyExists(HKEY_CLASSES_ROOT, "Orvela_colorset\\DefaultIcon"));
    EXPECT_FALSE(ReadRegistryString(HKEY_CLASSES_ROOT, "Orvela_colorset", "").found);
    EXPECT_TRUE(RegistryKeyExists(HKEY_CLASSES_ROOT, "Orvela_colorset\\shell\\open"));
    EXPECT_FALSE(RegistryKeyExists(HKEY_CURRENT_USER, "Software\\Tallowind\\Orvela"));
    EXPECT_TRUE(RegistryKeyExists(HKEY_CURRENT_USER, "Software\\Tallowind\\Other"));
}

TEST_F(UninstallTest, NoKeepsEverything)
{
    WriteLog({"adddir \"" + dir_ + "\"", FileLine(program_), FileLine(log_)});
    ASSERT_TRUE(Start("\"" + log_ + "\""));
    EXPECT_TRUE(Answer(WaitForBox(uninstaller_->Id(), kCaption), IDNO));
    EXPECT_EQ(ExitCode(), 1u);
    EXPECT_TRUE(FileExists(program_));
    EXPECT_TRUE(FileExists(log_));
    EXPECT_EQ(TemporaryCopies(), copiesBefore_);
}

// Each box costs about two seconds under Wine without a window manager, so
// the reason is read from a box for a few cases and the rest run silently;
// the decoding of every case is tested natively.
TEST_F(UninstallTest, DamagedLogsAreRefusedWithoutRemovingAnything)
{
    const std::string program = dir_ + "\\orvel.exe";
    const std::string outside = root_ + "\\outside.txt";
    ASSERT_TRUE(WriteWholeFile(program, "program"));
    ASSERT_TRUE(WriteWholeFile(outside, "not the installation's"));
    const std::string header = std::string(kHeader) + "\r\n";
    const std::string valid = "adddir \"" + dir_ + "\"\r\n" + FileLine(program) + "\r\n";
    struct Case {
        const char* name;
        bool exists;
        std::string log;
        const char* problem; // the text between the parentheses; null: not read from a box
    };
    const Case cases[] = {
        {"missing", false, "", ""},
        {"empty", true, "", nullptr},
        {"no header", true, valid, nullptr},
        {"unknown verb", true, header + valid + "delfile \"" + program + "\"\r\n", nullptr},
        {"unbalanced quotes", true, header + valid + "addfile \"" + program + "\r\n",
         "line 4: the line's quotes or commas are damaged"},
        {"a 5,000-character line", true, header + valid + FileLine(dir_ + "\\" + std::string(4970, 'x')) + "\r\n",
         nullptr},
        {"a file outside", true, header + valid + FileLine(outside) + "\r\n",
         "line 4: the line names something that the installation did not create"},
        {"a value of the system", true,
         header + valid + "addregval 80000002,\"Software\\Microsoft\\Windows\\CurrentVersion\",\"ProgramFilesDir\"\r\n",
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DeleteFileA(log_.c_str());
        if (c.exists) {
            ASSERT_TRUE(WriteWholeFile(log_, c.log));
        }

        // As the rollback: silently.
        ASSERT_TRUE(Start("/r0 \"" + log_ + "\""));
        EXPECT_EQ(ExitCode(), 1u);

        // Started by the uninstall entry: the reason.
        if (c.problem) {
            ASSERT_TRUE(Start("\"" + log_ + "\""));
            MessageBoxInfo box = WaitForBox(uninstaller_->Id(), kCaption);
            std::string reason = c.exists ? "be used (" + std::string(c.problem) + ")" : std::string("be read");
            EXPECT_EQ(box.text,
                      "The installation log\n" + log_ + "\ncannot " + reason + ".\n\nNothing has been removed.");
            EXPECT_TRUE(Answer(box, IDOK));
            EXPECT_EQ(ExitCode(), 1u);
        }

        EXPECT_TRUE(FileExists(program));
        EXPECT_TRUE(FileExists(program_));
        EXPECT_TRUE(FileExists(outside));
        EXPECT_EQ(FileExists(log_), c.exists);
        EXPECT_TRUE(ReadRegistryString(HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Windows\\CurrentVersion",
                                       "ProgramFilesDir")
                        .found);
    }
    EXPECT_EQ(TemporaryCopies(), copiesBefore_);
}

TEST_F(UninstallTest, AStartWithoutALogExplainsItself)
{
    ASSERT_TRUE(Start(""));
    MessageBoxInfo box = WaitForBox(uninstaller_->Id(), kCaption);
    EXPECT_EQ(box.text.rfind("unwise.exe removes an installation of Orvela.", 0), 0u) << box.text;
    EXPECT_TRUE(Answer(box, IDOK));
    EXPECT_EQ(ExitCode(), 1u);
}

} // namespace
