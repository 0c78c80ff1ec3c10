// The installation that runs after Finish: every step in its order, each
// recorded in the log, and the stop that takes an unfinished installation
// back.
#pragma once

class SetupInteraction;
struct SetupState;

// Runs to completion ("Installation completed!") or to a stop: the log is
// closed, the uninstaller is started on it, and the stop's message and
// "Installation NOT completed" are shown.
void install(SetupInteraction& ui, SetupState& state);
