// What an installation may have created, so that the uninstaller never
// touches anything else, whatever a log says: files directly inside the
// installation directory (the folder that holds the log) and the program
// group, the viewer's own shortcut in the start menu and on the desktop,
// those two folders, and the registry keys that the setup writes.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "setup/uninstall/log_decoder.h"

struct InstallationPlaces {
    std::string installDir;   // the folder of the log
    std::string programGroup; // the shell's programs folder joined with the product name
    std::string startMenu;
    std::string desktop;
};

// Case-insensitive (as the file system and the registry compare names),
// ignoring one trailing backslash.
bool SamePath(const std::string& a, const std::string& b);

// True when path is folder\name with a plain file name.
bool IsFileIn(const std::string& path, const std::string& folder);

// The first record that lies outside the installation, or null.
const LogRecord* FindRecordOutside(const std::vector<LogRecord>& records, const InstallationPlaces& places);

// Applies FindRecordOutside to a decoded log: a record outside turns it
// into a refused one.
void RefuseRecordsOutside(LogDecoding& decoding, const InstallationPlaces& places);
