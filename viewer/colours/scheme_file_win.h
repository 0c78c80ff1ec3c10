// Choosing, saving and loading colour-scheme files for the colour dialog.
// Every window these open is owned by the dialog's window and comes from
// its SystemDialogs; failures are reported there, never returned.
#pragma once

#include <windows.h>

#include "viewer/colours/colour_scheme.h"
#include "viewer/colours/system_dialogs.h"

// The size of the name buffers handed to the file dialogs.
const DWORD kSchemeNameCapacity = 2000;

extern const char kSchemeSaveFailed[];
extern const char kSchemeLoadFailed[];
extern const char kNotAScheme[];

// The file calls that saving and loading make, one call per piece of the
// file; a test puts its own in place to make one of them fail on a real
// file.
struct SchemeFileCalls {
    decltype(&::WriteFile) write = ::WriteFile;
    decltype(&::ReadFile) read = ::ReadFile;
};

// Empty the name buffer and run the system's open or save dialog for
// ".ovc" files; true when the user confirmed a name, which is then the
// full path in the buffer.
bool chooseSchemeFileToOpen(HWND owner, SystemDialogs& system, char* name, DWORD capacity);
bool chooseSchemeFileToSave(HWND owner, SystemDialogs& system, char* name, DWORD capacity);

// Replaces the file at path with the scheme. A file that cannot be written
// whole is deleted again.
void saveSchemeFile(HWND owner, SystemDialogs& system, const char* path, const ColourScheme& scheme,
                    const SchemeFileCalls& calls = SchemeFileCalls());

// Reads the file at path into the scheme. A file without the magic leaves
// the scheme as it was; one that ends early, or whose reading fails part
// way, leaves the colours read up to there changed.
void loadSchemeFile(HWND owner, SystemDialogs& system, const char* path, ColourScheme* scheme,
                    const SchemeFileCalls& calls = SchemeFileCalls());
