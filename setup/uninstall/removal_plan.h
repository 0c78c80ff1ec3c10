// The order in which an installation is taken back: its records in reverse,
// so that everything goes before the folder or key that holds it.
#pragma once

#include <string>
#include <vector>

#include "setup/uninstall/log_decoder.h"

// One thing to remove: a file, a directory (only when empty), a registry
// value, or a key (see KeyLevels).
struct RemovalStep {
    RecordKind kind = RecordKind::File;
    uint32_t root = 0;
    std::string path;
    std::string name;
};

// The records in reverse order. The log itself is taken out of its place
// among them (where a complete installation lists it) and removed just
// before the folder that holds it, or last: until then it is still there
// to run the uninstallation again, and a rolled-back installation, whose
// log does not list itself, loses it all the same.
std::vector<RemovalStep> PlanRemoval(const std::vector<LogRecord>& records, const std::string& logPath);

// The keys that a key record stands for, deepest first: the key that it
// names, then every parent that its subkey adds below the parent key, never
// that parent key itself. For ("Software", "A\B\C"): Software\A\B\C,
// Software\A\B, Software\A.
std::vector<std::string> KeyLevels(const std::string& parent, const std::string& subkey);

// True when the running program's own file would be in the way of the
// removal: the log names it, or names the folder that holds it. A program
// cannot delete its own file, nor can its folder go while it is there.
bool ProgramIsInTheWay(const std::vector<LogRecord>& records, const std::string& programPath);
