// The installation log "setup.log" read back into records: the exact format
// that the setup writes (setup/log_lines.h), and nothing else. A log that
// strays from it in any line is refused as a whole, so that nothing is
// removed on the strength of a line that may have been damaged.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

enum class RecordKind { File, Directory, RegistryKey, RegistryValue };

struct LogRecord {
    RecordKind kind = RecordKind::File;
    size_t line = 0;   // 1-based line number in the log
    uint32_t root = 0; // registry records: LogClassesRoot, LogCurrentUser or LogLocalMachine
    // File and directory records: the full path. Key records: the parent key
    // below the root (may be empty). Value records: the key's full path.
    std::string path;
    // Key records: the created subkey, possibly several levels. Value
    // records: the value name (empty for the default value).
    std::string name;
};

enum class LogProblem {
    None,
    Empty,
    NoHeader,
    UnknownEntry,
    BadFields,      // missing or unbalanced quotes, missing comma, text after the last field
    UnknownRootKey,
    EmptyField,     // a path, key or subkey that is empty where the setup never writes one
    FieldTooLong,   // longer than the system's path limit
    BadCharacter,   // a NUL or a lone CR or LF inside a line
    MissingLineEnd, // the last line does not end with CR LF
    Outside,        // names something outside the installation (see installation_scope.h)
};

struct LogDecoding {
    LogProblem problem = LogProblem::None;
    size_t problemLine = 0; // 1-based; 0 when the problem is not tied to a line
    std::vector<LogRecord> records; // empty unless problem is None
};

// The longest path or key text that a record may hold: the system's path
// limit without the terminating NUL.
inline constexpr size_t kMaxRecordField = 259;

LogDecoding DecodeLog(const std::string& text);
