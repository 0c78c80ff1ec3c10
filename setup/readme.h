// The readme text that the wizard's second page shows.
#pragma once

struct SetupState;

// Reads "readme.txt" of the current directory whole into state.readmeText.
// When it cannot be read, says "Fatal: Copyright information corrupted!" and
// returns false: the setup does not go on without it.
bool loadReadme(SetupState& state);
