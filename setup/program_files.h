// The files that the installation copies from its source directory, and
// those that the help system will create beside them later.
#pragma once

class SetupInteraction;
struct SetupState;

// Copies sourceDir + name to installDir\name and records it. An existing
// file is replaced only when the user agrees; a kept file is not recorded.
// A copy that fails stops the installation with "Could not copy <name>".
void copyProgramFile(SetupInteraction& ui, SetupState& state, const char* name);

// Records installDir\name without copying anything.
void logLaterFile(SetupState& state, const char* name);

// Stops the installation with "Could not copy unwise.exe" when the source
// directory lacks the uninstaller. Called before anything is created:
// without it, a stopped installation could not be taken back.
void RequireUninstaller(SetupState& state);
