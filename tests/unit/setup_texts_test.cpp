// The setup's texts that carry paths: questions, errors, the uninstall
// command, the rollback arguments and the file type's icon.
#include "setup/install_texts.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

const std::string kLongDirectory = "C:\\" + std::string(1996, 'd'); // 1999 characters

TEST(InstallTexts, HaveTheirExactWording)
{
    TextBuffer text;
    FormatFileExistsQuestion(text, "C:\\Orvela\\readme.txt");
    EXPECT_STREQ(text.Text(), "C:\\Orvela\\readme.txt exists!\n\nOverwrite?");
    FormatLogExistsQuestion(text, "C:\\Orvela\\setup.log");
    EXPECT_STREQ(text.Text(), "C:\\Orvela\\setup.log already exists!\n\nOverwrite?");
    FormatUninstallString(text, "C:\\Program Files\\Orvela\\unwise.exe", "C:\\Program Files\\Orvela\\setup.log");
    EXPECT_STREQ(text.Text(), "\"C:\\Program Files\\Orvela\\unwise.exe\" \"C:\\Program Files\\Orvela\\setup.log\"");
    FormatQuotedPath(text, "C:\\Program Files\\Orvela\\setup.log");
    EXPECT_STREQ(text.Text(), "\"C:\\Program Files\\Orvela\\setup.log\"");
    FormatRollbackArguments(text, "C:\\Program Files\\Orvela\\setup.log");
    EXPECT_STREQ(text.Text(), "/r0 \"C:\\Program Files\\Orvela\\setup.log\"");
    FormatDefaultIconValue(text, "C:\\Program Files\\Orvela\\orvel.exe");
    EXPECT_STREQ(text.Text(), "C:\\Program Files\\Orvela\\orvel.exe,1");

    char error[2000];
    FormatCopyError(error, sizeof error, "history.txt");
    EXPECT_STREQ(error, "Could not copy history.txt");
}

// Every text that names a path must carry the whole path, however long the
// installation directory is.
TEST(InstallTexts, KeepVeryLongPathsWhole)
{
    const std::string file = kLongDirectory + "\\readme.txt";
    const std::string log = kLongDirectory + "\\setup.log";
    const std::string uninstaller = kLongDirectory + "\\unwise.exe";
    struct Case {
        const char* name;
        void (*format)(TextBuffer&, const std::string&, const std::string&);
        std::string first;
        std::string second;
        std::string expected;
    };
    const Case cases[] = {
        {"file exists", [](TextBuffer& t, const std::string& a, const std::string&) {
             FormatFileExistsQuestion(t, a.c_str());
         }, file, "", file + " exists!\n\nOverwrite?"},
        {"log exists", [](TextBuffer& t, const std::string& a, const std::string&) {
             FormatLogExistsQuestion(t, a.c_str());
         }, log, "", log + " already exists!\n\nOverwrite?"},
        {"uninstall string", [](TextBuffer& t, const std::string& a, const std::string& b) {
             FormatUninstallString(t, a.c_str(), b.c_str());
         }, uninstaller, log, "\"" + uninstaller + "\" \"" + log + "\""},
        {"rollback", [](TextBuffer& t, const std::string& a, const std::string&) {
             FormatRollbackArguments(t, a.c_str());
         }, log, "", "/r0 \"" + log + "\""},
        {"icon", [](TextBuffer& t, const std::string& a, const std::string&) {
             FormatDefaultIconValue(t, a.c_str());
         }, kLongDirectory + "\\orvel.exe", "", kLongDirectory + "\\orvel.exe,1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextBuffer text;
        c.format(text, c.first, c.second);
        EXPECT_EQ(std::string(text.Text(), text.Length()), c.expected);
    }
}

TEST(InstallTexts, CopyErrorStaysInsideItsBuffer)
{
    char error[24];
    std::memset(error, '#', sizeof error);
    FormatCopyError(error, 20, "a-file-with-a-long-name.txt");
    EXPECT_STREQ(error, "Could not copy a-fi");
    for (size_t i = 20; i < sizeof error; ++i)
        EXPECT_EQ(error[i], '#');
}

} // namespace
