// Taking back a stopped installation.
#pragma once

struct SetupState;

// Starts the uninstaller of the source directory on the closed log with
// "/r0" and does not wait for it. The setup first leaves the installation
// directory, its current directory since the directory check, so that the
// uninstaller can remove it while the setup still shows its messages.
void StartRollback(const SetupState& state);
