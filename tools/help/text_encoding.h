// The help file's text is in the Windows ANSI code page 1252; the source is
// written in UTF-8.
#pragma once

#include <string>

// Converts UTF-8 text to code page 1252. False, with the offending
// character's position in errorAt, when the text is not valid UTF-8 or holds
// a character that the code page cannot spell, or a control character.
bool Utf8ToWindows1252(const std::string& utf8, std::string& out, size_t& errorAt);

// The text with the ASCII letters A to Z made lower case; other bytes stay.
// Context ids and keywords compare without the case of these letters.
std::string AsciiLowerCase(std::string text);
