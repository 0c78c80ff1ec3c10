// The installation log's line format, byte for byte, as the uninstaller
// reads it.
#include "setup/log_lines.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Line(const TextBuffer& buffer)
{
    return std::string(buffer.Text(), buffer.Length());
}

TEST(LogLines, EachKindHasItsExactBytes)
{
    struct Case {
        const char* name;
        void (*format)(TextBuffer&);
        const char* expected;
    };
    const Case cases[] = {
        {"header", [](TextBuffer& b) { FormatHeaderLine(b); }, "Orvela Version 1.00 Deinstallation\r\n"},
        {"file", [](TextBuffer& b) { FormatFileLine(b, "C:\\Program Files\\Orvela\\orvel.exe"); },
         "addfile \"C:\\Program Files\\Orvela\\orvel.exe\"\r\n"},
        {"directory", [](TextBuffer& b) { FormatDirectoryLine(b, "C:\\Program Files\\Orvela"); },
         "adddir \"C:\\Program Files\\Orvela\"\r\n"},
        {"key below the root", [](TextBuffer& b) { FormatRegKeyLine(b, LogClassesRoot, "", ".ovc"); },
         "addregkey 80000000,\"\",\".ovc\"\r\n"},
        {"key of several levels",
         [](TextBuffer& b) { FormatRegKeyLine(b, LogCurrentUser, "Software", "Tallowind\\Orvela\\Version1.00"); },
         "addregkey 80000001,\"Software\",\"Tallowind\\Orvela\\Version1.00\"\r\n"},
        {"default value", [](TextBuffer& b) { FormatRegValueLine(b, LogClassesRoot, ".ovc", ""); },
         "addregval 80000000,\".ovc\",\"\"\r\n"},
        {"named value under HKLM",
         [](TextBuffer& b) {
             FormatRegValueLine(b, LogLocalMachine,
                                "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Orvela ver1.00",
                                "UninstallString");
         },
         "addregval 80000002,\"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Orvela ver1.00\","
         "\"UninstallString\"\r\n"},
        {"small root value without leading zeros", [](TextBuffer& b) { FormatRegKeyLine(b, 0x1a, "", "x"); },
         "addregkey 1a,\"\",\"x\"\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextBuffer line;
        c.format(line);
        EXPECT_EQ(Line(line), c.expected);
        EXPECT_FALSE(line.Spilled());
    }
}

// The installation directory may hold 1999 characters; a line naming a file
// in it is longer than the 2000-byte line buffer and must still come out
// whole, with its CR LF.
TEST(LogLines, ALineLongerThanTheBufferIsKeptWhole)
{
    const std::string directory = "C:\\" + std::string(1996, 'd');
    ASSERT_EQ(directory.size(), 1999u);
    struct Case {
        const char* name;
        size_t pathLength;
    };
    for (const Case& c : {Case{"fits with its NUL", 1987}, Case{"one byte over", 1988},
                          Case{"the directory alone", 1999}, Case{"a file in it", 1999 + 10}}) {
        SCOPED_TRACE(c.name);
        std::string path = (directory + "\\orvel.exe").substr(0, c.pathLength);
        if (path.size() < c.pathLength)
            path.append(c.pathLength - path.size(), 'x');
        TextBuffer line;
        FormatFileLine(line, path.c_str());
        std::string expected = "addfile \"" + path + "\"\r\n";
        EXPECT_EQ(line.Length(), expected.size());
        EXPECT_EQ(Line(line), expected);
        EXPECT_EQ(line.Spilled(), expected.size() >= TextBuffer::kCapacity);
        EXPECT_EQ(line.Text()[line.Length()], '\0');
    }
}

TEST(LogLines, RegistryLineWithTwoLongFieldsIsKeptWhole)
{
    std::string key(1500, 'k');
    std::string value(1500, 'v');
    TextBuffer line;
    FormatRegValueLine(line, LogLocalMachine, key.c_str(), value.c_str());
    EXPECT_EQ(Line(line), "addregval 80000002,\"" + key + "\",\"" + value + "\"\r\n");
}

TEST(TextBuffer, ReformattingAfterASpillGoesBackToTheFixedBuffer)
{
    TextBuffer text;
    std::string longText(5000, 'a');
    text.Format("%s", longText.c_str());
    EXPECT_TRUE(text.Spilled());
    EXPECT_EQ(std::string(text.Text()), longText);
    text.Format("%s!", "short");
    EXPECT_FALSE(text.Spilled());
    EXPECT_EQ(std::string(text.Text()), "short!");
    EXPECT_EQ(text.Length(), 6u);
}

} // namespace
