// The lines of the installation log "setup.log", which the uninstaller reads:
// 8-bit text, every line ending in CR LF, string fields in double quotes
// without escaping, root keys as the hexadecimal value of the predefined
// handle without prefix. A line holding a very long path is still formatted
// whole (see TextBuffer).
#pragma once

#include <cstdint>

#include "setup/text_buffer.h"

// The predefined root key handles as numbers, independent of <windows.h>.
enum LogRootKey : uint32_t {
    LogClassesRoot = 0x80000000u,
    LogCurrentUser = 0x80000001u,
    LogLocalMachine = 0x80000002u,
};

void FormatHeaderLine(TextBuffer& line);
void FormatFileLine(TextBuffer& line, const char* path);
void FormatDirectoryLine(TextBuffer& line, const char* path);
// parent may be empty; subkey may name several levels.
void FormatRegKeyLine(TextBuffer& line, uint32_t root, const char* parent, const char* subkey);
// An empty valueName stands for the key's default value.
void FormatRegValueLine(TextBuffer& line, uint32_t root, const char* key, const char* valueName);
