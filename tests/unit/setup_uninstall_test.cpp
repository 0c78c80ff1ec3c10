// The uninstaller's window-free half: reading the log that the setup
// writes, refusing damaged logs and records outside the installation, the
// order of removal, the command lines, and what it says.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "setup/log_lines.h"
#include "setup/uninstall/command_line.h"
#include "setup/uninstall/installation_scope.h"
#include "setup/uninstall/log_decoder.h"
#include "setup/uninstall/removal_plan.h"
#include "setup/uninstall/uninstall_texts.h"

namespace {

const char kHeader[] = "Orvela Version 1.00 Deinstallation\r\n";
const std::string kDir = "C:\\Program Files\\Orvela";
const std::string kPrograms = "C:\\users\\me\\Start Menu\\Programs";

InstallationPlaces Places()
{
    InstallationPlaces places;
    places.installDir = kDir + "\\";
    places.programGroup = kPrograms + "\\Orvela";
    places.startMenu = "C:\\users\\me\\Start Menu";
    places.desktop = "C:\\users\\me\\Desktop";
    return places;
}

std::string Line(void (*format)(TextBuffer&))
{
    TextBuffer buffer;
    format(buffer);
    return std::string(buffer.Text(), buffer.Length());
}

LogRecord Record(RecordKind kind, uint32_t root, const std::string& path, const std::string& name = "")
{
    LogRecord record;
    record.kind = kind;
    record.root = root;
    record.path = path;
    record.name = name;
    return record;
}

LogRecord File(const std::string& path)
{
    return Record(RecordKind::File, 0, path);
}

LogRecord Dir(const std::string& path)
{
    return Record(RecordKind::Directory, 0, path);
}

// The lines that the setup's own writers produce for these records.
std::string Encode(const std::vector<LogRecord>& records)
{
    std::string log = Line(FormatHeaderLine);
    for (const LogRecord& record : records) {
        TextBuffer line;
        switch (record.kind) {
        case RecordKind::File:
            FormatFileLine(line, record.path.c_str());
            break;
        case RecordKind::Directory:
            FormatDirectoryLine(line, record.path.c_str());
            break;
        case RecordKind::RegistryKey:
            FormatRegKeyLine(line, record.root, record.path.c_str(), record.name.c_str());
            break;
        case RecordKind::RegistryValue:
            FormatRegValueLine(line, record.root, record.path.c_str(), record.name.c_str());
            break;
        }
        log.append(line.Text(), line.Length());
    }
    return log;
}

// A log of every kind of line the setup writes, all inside the installation.
const std::vector<LogRecord> kInstallation = {
    Dir(kDir),
    Dir(kPrograms + "\\Orvela"),
    File(kPrograms + "\\Orvela\\Uninstall Orvela.lnk"),
    Record(RecordKind::RegistryKey, LogClassesRoot, "", ".ovc"),
    Record(RecordKind::RegistryValue, LogClassesRoot, ".ovc", ""),
    Record(RecordKind::RegistryKey, LogClassesRoot, "Orvela_colorset", "DefaultIcon"),
    Record(RecordKind::RegistryValue, LogClassesRoot, "Orvela_colorset\\DefaultIcon", ""),
    Record(RecordKind::RegistryKey, LogCurrentUser, "Software", "Tallowind\\Orvela\\Version1.00"),
    Record(RecordKind::RegistryValue, LogCurrentUser, "Software\\Tallowind\\Orvela\\Version1.00", "userdata"),
    File(kDir + "\\orvel.gid"),
    File(kDir + "\\orvel.exe"),
    Record(RecordKind::RegistryKey, LogLocalMachine, "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths",
           "orvel.exe"),
    File("C:\\users\\me\\Start Menu\\orvel.exe.lnk"),
    File("C:\\users\\me\\Desktop\\orvel.exe.lnk"),
    File(kDir + "\\unwise.exe"),
    File(kDir + "\\setup.log"),
    Record(RecordKind::RegistryKey, LogLocalMachine, "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall",
           "Orvela ver1.00"),
    Record(RecordKind::RegistryValue, LogLocalMachine,
           "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Orvela ver1.00", "UninstallString"),
};

TEST(DecodeLog, ReadsBackEveryLineTheSetupWrites)
{
    LogDecoding decoding = DecodeLog(Encode(kInstallation));
    ASSERT_EQ(decoding.problem, LogProblem::None);
    ASSERT_EQ(decoding.records.size(), kInstallation.size());
    for (size_t i = 0; i < kInstallation.size(); ++i) {
        SCOPED_TRACE(i);
        const LogRecord& got = decoding.records[i];
        EXPECT_EQ(got.kind, kInstallation[i].kind);
        EXPECT_EQ(got.root, kInstallation[i].root);
        EXPECT_EQ(got.path, kInstallation[i].path);
        EXPECT_EQ(got.name, kInstallation[i].name);
        EXPECT_EQ(got.line, i + 2);
    }
    EXPECT_EQ(FindRecordOutside(decoding.records, Places()), nullptr);

    LogDecoding headerOnly = DecodeLog(kHeader);
    EXPECT_EQ(headerOnly.problem, LogProblem::None);
    EXPECT_TRUE(headerOnly.records.empty());
}

TEST(DecodeLog, RefusesDamagedLogsNamingTheLine)
{
    const std::string h = kHeader;
    const std::string ok = "addfile \"" + kDir + "\\orvel.exe\"\r\n";
    struct Case {
        const char* name;
        std::string text;
        LogProblem problem;
        size_t line;
    };
    const Case cases[] = {
        {"empty", "", LogProblem::Empty, 0},
        {"no header", ok, LogProblem::NoHeader, 1},
        {"another product's header", "Orvela Version 2.00 Deinstallation\r\n" + ok, LogProblem::NoHeader, 1},
        {"byte-order mark before the header", "\xEF\xBB\xBF" + h + ok, LogProblem::NoHeader, 1},
        {"unknown verb", h + ok + "delfile \"" + kDir + "\\x\"\r\n", LogProblem::UnknownEntry, 3},
        {"verb without its blank", h + "addfile\"" + kDir + "\\x\"\r\n", LogProblem::UnknownEntry, 2},
        {"two blanks", h + "addfile  \"" + kDir + "\\x\"\r\n", LogProblem::BadFields, 2},
        {"unbalanced quotes", h + "addfile \"" + kDir + "\\x\r\n", LogProblem::BadFields, 2},
        {"unquoted path", h + "adddir " + kDir + "\r\n", LogProblem::BadFields, 2},
        {"text after the field", h + "addfile \"" + kDir + "\\x\" \"y\"\r\n", LogProblem::BadFields, 2},
        {"registry field without comma", h + "addregkey 80000000\"\",\".ovc\"\r\n", LogProblem::BadFields, 2},
        {"third registry field", h + "addregval 80000000,\".ovc\",\"\",\"\"\r\n", LogProblem::BadFields, 2},
        {"root with leading zero", h + "addregkey 080000000,\"\",\".ovc\"\r\n", LogProblem::BadFields, 2},
        {"root with prefix", h + "addregkey 0x80000000,\"\",\".ovc\"\r\n", LogProblem::BadFields, 2},
        {"root in capitals", h + "addregkey 8000000A,\"\",\".ovc\"\r\n", LogProblem::BadFields, 2},
        {"root too long", h + "addregkey 180000000,\"\",\".ovc\"\r\n", LogProblem::BadFields, 2},
        {"unknown root", h + "addregkey 80000003,\"\",\".ovc\"\r\n", LogProblem::UnknownRootKey, 2},
        {"empty path", h + "addfile \"\"\r\n", LogProblem::EmptyField, 2},
        {"key without subkey", h + "addregkey 80000000,\".ovc\",\"\"\r\n", LogProblem::EmptyField, 2},
        {"value without key", h + "addregval 80000000,\"\",\"x\"\r\n", LogProblem::EmptyField, 2},
        {"a 5,000-character path", h + "addfile \"" + kDir + "\\" + std::string(4975, 'x') + "\"\r\n",
         LogProblem::FieldTooLong, 2},
        {"a 5,000-character line of text", h + std::string(5000, 'x') + "\r\n", LogProblem::UnknownEntry, 2},
        {"NUL inside a line", h + "addfile \"" + kDir + std::string("\\a\0b\"\r\n", 7), LogProblem::BadCharacter, 2},
        {"line feeds only", "Orvela Version 1.00 Deinstallation\n" + ok, LogProblem::BadCharacter, 1},
        {"last line cut short", h + ok + "addfile \"" + kDir, LogProblem::MissingLineEnd, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogDecoding decoding = DecodeLog(c.text);
        EXPECT_EQ(decoding.problem, c.problem);
        EXPECT_EQ(decoding.problemLine, c.line);
        EXPECT_TRUE(decoding.records.empty());
    }
}

TEST(InstallationScope, AcceptsOnlyWhatTheInstallationCreates)
{
    const InstallationPlaces places = Places();
    const std::string uninstallKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
    struct Case {
        const char* name;
        LogRecord record;
        bool inside;
    };
    const Case cases[] = {
        {"file in the installation directory", File(kDir + "\\faq.txt"), true},
        {"other case, as the file system compares", File("c:\\PROGRAM FILES\\orvela\\FAQ.TXT"), true},
        {"file in a folder below it", File(kDir + "\\sub\\faq.txt"), false},
        {"file reaching up with ..", File(kDir + "\\..\\faq.txt"), false},
        {"the parent folder through a forward slash", File(kDir + "\\../faq.txt"), false},
        {"a stream of the directory", File(kDir + "\\:stream"), false},
        {"file of another folder", File("C:\\Windows\\system32\\kernel32.dll"), false},
        {"a folder whose name starts like it", File(kDir + "Plus\\faq.txt"), false},
        {"relative path", File("faq.txt"), false},
        {"shortcut in the program group", File(kPrograms + "\\Orvela\\FAQ.lnk"), true},
        {"the viewer's shortcut in the start menu", File("C:\\users\\me\\Start Menu\\orvel.exe.lnk"), true},
        {"another shortcut in the start menu", File("C:\\users\\me\\Start Menu\\other.lnk"), false},
        {"another file on the desktop", File("C:\\users\\me\\Desktop\\notes.txt"), false},
        {"the installation directory", Dir(kDir), true},
        {"the installation directory with a backslash", Dir(kDir + "\\"), true},
        {"the folder above it", Dir("C:\\Program Files"), false},
        {"a folder inside it", Dir(kDir + "\\sub"), false},
        {"the program group", Dir(kPrograms + "\\Orvela"), true},
        {"the programs folder itself", Dir(kPrograms), false},
        {"the settings key, in other case",
         Record(RecordKind::RegistryKey, LogCurrentUser, "software", "tallowind\\Orvela\\Version1.00"), true},
        {"the settings key from another base", Record(RecordKind::RegistryKey, LogCurrentUser, "",
                                                     "Software\\Tallowind\\Orvela\\Version1.00"),
         false},
        {"a product key under another root", Record(RecordKind::RegistryKey, LogCurrentUser, "", ".ovc"), false},
        {"the uninstall entry", Record(RecordKind::RegistryKey, LogLocalMachine, uninstallKey, "Orvela ver1.00"), true},
        {"another uninstall entry", Record(RecordKind::RegistryKey, LogLocalMachine, uninstallKey, "Other"), false},
        {"a value of the uninstall entry",
         Record(RecordKind::RegistryValue, LogLocalMachine, uninstallKey + "\\Orvela ver1.00", "DisplayName"), true},
        {"a value of the system",
         Record(RecordKind::RegistryValue, LogLocalMachine, "Software\\Microsoft\\Windows\\CurrentVersion",
                "ProgramFilesDir"),
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<LogRecord> records = {c.record};
        EXPECT_EQ(FindRecordOutside(records, places) == nullptr, c.inside);
    }
}

TEST(InstallationScope, OneRecordOutsideRefusesTheWholeLog)
{
    std::vector<LogRecord> records = kInstallation;
    records.push_back(File("C:\\Windows\\win.ini"));
    LogDecoding decoding = DecodeLog(Encode(records));
    ASSERT_EQ(decoding.problem, LogProblem::None);
    RefuseRecordsOutside(decoding, Places());
    EXPECT_EQ(decoding.problem, LogProblem::Outside);
    EXPECT_EQ(decoding.problemLine, records.size() + 1);
    EXPECT_TRUE(decoding.records.empty());

    // Without the shell folders, the shortcuts are outside too.
    InstallationPlaces bare;
    bare.installDir = kDir;
    std::vector<LogRecord> shortcut = {File("C:\\users\\me\\Desktop\\orvel.exe.lnk")};
    EXPECT_NE(FindRecordOutside(shortcut, bare), nullptr);
}

std::vector<std::string> Describe(const std::vector<RemovalStep>& steps)
{
    std::vector<std::string> texts;
    for (const RemovalStep& step : steps)
        texts.push_back(DescribeStep(step));
    return texts;
}

TEST(PlanRemoval, TakesRecordsBackInReverseWithTheLogJustBeforeItsFolder)
{
    const std::string log = kDir + "\\setup.log";
    struct Case {
        const char* name;
        std::vector<LogRecord> records;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"complete installation: the log lists itself",
         {Dir(kDir), File(kDir + "\\a"), File(log), File(kDir + "\\unwise.exe")},
         {kDir + "\\unwise.exe", kDir + "\\a", log, kDir}},
        {"stopped installation: the log does not list itself",
         {Dir(kDir), Dir(kPrograms + "\\Orvela"), File(kDir + "\\a")},
         {kDir + "\\a", kPrograms + "\\Orvela", log, kDir}},
        {"an existing directory: the log goes last", {File(kDir + "\\a"), File(log)}, {kDir + "\\a", log}},
        {"header only", {}, {log}},
        {"the log named in other case",
         {Dir(kDir + "\\"), File("c:\\program files\\orvela\\SETUP.LOG")},
         {log, kDir + "\\"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Describe(PlanRemoval(c.records, log)), c.expected);
    }
}

TEST(KeyLevels, AreTheNamedKeyAndTheParentsItsSubkeyAdds)
{
    struct Case {
        std::string parent;
        std::string subkey;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"Software", "Tallowind\\Orvela\\Version1.00",
         {"Software\\Tallowind\\Orvela\\Version1.00", "Software\\Tallowind\\Orvela", "Software\\Tallowind"}},
        {"", ".ovc", {".ovc"}},
        {"", "Orvela_colorset\\DefaultIcon", {"Orvela_colorset\\DefaultIcon", "Orvela_colorset"}},
        {"Orvela_colorset", "DefaultIcon", {"Orvela_colorset\\DefaultIcon"}},
        {"Software", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.parent + " + " + c.subkey);
        EXPECT_EQ(KeyLevels(c.parent, c.subkey), c.expected);
    }
}

TEST(ProgramIsInTheWay, WhenTheLogNamesItsFileOrItsFolder)
{
    const std::vector<LogRecord> installation = {Dir(kDir), File(kDir + "\\unwise.exe")};
    const std::vector<LogRecord> existingDir = {File(kDir + "\\unwise.exe")};
    const std::vector<LogRecord> rollback = {Dir(kDir), File(kDir + "\\orvel.exe")};
    EXPECT_TRUE(ProgramIsInTheWay(installation, kDir + "\\UNWISE.EXE"));
    EXPECT_TRUE(ProgramIsInTheWay(existingDir, kDir + "\\unwise.exe"));
    EXPECT_TRUE(ProgramIsInTheWay(rollback, kDir + "\\unwise.exe"));
    EXPECT_FALSE(ProgramIsInTheWay(rollback, "D:\\source\\unwise.exe"));
    EXPECT_FALSE(ProgramIsInTheWay(existingDir, "D:\\source\\unwise.exe"));
}

TEST(ParseUninstallCommand, KnowsTheThreeWaysAndTheCopy)
{
    struct Case {
        const char* name;
        std::string line;
        bool valid;
        bool silent;
        uintptr_t firstProcess;
        std::string log;
    };
    const std::string log = kDir + "\\setup.log";
    const Case cases[] = {
        {"uninstall entry", "\"" + kDir + "\\unwise.exe\" \"" + log + "\"", true, false, 0, log},
        {"shortcut, program unquoted", kDir + "\\unwise.exe \"" + log + "\"", false, false, 0, ""},
        {"shortcut, plain program", "unwise.exe \"" + log + "\"", true, false, 0, log},
        {"rollback", "\"D:\\src\\unwise.exe\" /r0 \"" + log + "\"", true, true, 0, log},
        {"log without quotes", "unwise.exe /r0 C:\\Orvela\\setup.log", true, true, 0, "C:\\Orvela\\setup.log"},
        {"blanks around", "  unwise.exe   \"" + log + "\"  ", true, false, 0, log},
        {"the copy", "\"C:\\temp\\unw1.tmp\" /continue=1f4 \"" + log + "\"", true, false, 0x1f4, log},
        {"the silent copy", "x.tmp /continue=8 /r0 \"" + log + "\"", true, true, 8, log},
        {"no log", "unwise.exe", false, false, 0, ""},
        {"switch only", "unwise.exe /r0", false, false, 0, ""},
        {"empty log", "unwise.exe \"\"", false, false, 0, ""},
        {"unknown switch", "unwise.exe /r1 \"" + log + "\"", false, false, 0, ""},
        {"switch after the log", "unwise.exe \"" + log + "\" /r0", false, false, 0, ""},
        {"two logs", "unwise.exe \"a\" \"b\"", false, false, 0, ""},
        {"unclosed quote", "unwise.exe \"" + kDir, false, false, 0, ""},
        {"bad handle", "unwise.exe /continue=xyz \"a\"", false, false, 0, ""},
        {"empty command line", "", false, false, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UninstallCommand command = ParseUninstallCommand(c.line);
        EXPECT_EQ(command.valid, c.valid);
        if (!c.valid)
            continue;
        EXPECT_EQ(command.silent, c.silent);
        EXPECT_EQ(command.firstProcess, c.firstProcess);
        EXPECT_EQ(command.logPath, c.log);
    }

    for (bool silent : {false, true}) {
        UninstallCommand copy = ParseUninstallCommand("x.tmp " + ContinuationArguments(0x2a4, silent, log));
        EXPECT_TRUE(copy.valid);
        EXPECT_EQ(copy.silent, silent);
        EXPECT_EQ(copy.firstProcess, 0x2a4u);
        EXPECT_EQ(copy.logPath, log);
    }
}

TEST(UninstallTexts, NameTheLogTheLineAndWhatStayed)
{
    LogDecoding refused;
    refused.problem = LogProblem::Outside;
    refused.problemLine = 7;
    EXPECT_EQ(FormatRefusedLog("C:\\x\\setup.log", refused),
              "The installation log\nC:\\x\\setup.log\ncannot be used (line 7: the line names something that the "
              "installation did not create).\n\nNothing has been removed.");
    refused.problem = LogProblem::Empty;
    refused.problemLine = 0;
    EXPECT_EQ(FormatRefusedLog("C:\\x\\setup.log", refused),
              "The installation log\nC:\\x\\setup.log\ncannot be used (it is empty).\n\nNothing has been removed.");

    EXPECT_EQ(FormatRemovalReport({}), "Orvela has been removed from this computer.");
    RemovalStep folder;
    folder.kind = RecordKind::Directory;
    folder.path = kDir;
    RemovalStep key;
    key.kind = RecordKind::RegistryKey;
    key.root = LogClassesRoot;
    key.name = ".ovc";
    RemovalStep value;
    value.kind = RecordKind::RegistryValue;
    value.root = LogCurrentUser;
    value.path = "Software\\Tallowind\\Orvela\\Version1.00";
    value.name = "userdata";
    EXPECT_EQ(FormatRemovalReport({{folder, LeftReason::NotEmpty}, {key, LeftReason::HasSubkeys},
                                   {value, LeftReason::AccessDenied}}),
              "Orvela has been removed, except for what follows:\n\n" + kDir +
                  " (the folder is not empty)\nHKEY_CLASSES_ROOT\\.ovc (the key holds other keys)\nvalue \"userdata\" "
                  "of HKEY_CURRENT_USER\\Software\\Tallowind\\Orvela\\Version1.00 (access denied)");

    std::vector<LeftItem> many(20, LeftItem{folder, LeftReason::InUse});
    std::string report = FormatRemovalReport(many);
    EXPECT_EQ(report.substr(report.size() - 14), "... and 5 more");
}

} // namespace
