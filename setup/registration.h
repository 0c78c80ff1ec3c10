// The installation's registry entries: the colour-scheme file type, the
// application path and the uninstall entry. Each records what it creates.
#pragma once

struct SetupState;

void RegisterFileType(SetupState& state);
// The viewer's settings key and value, recorded for removal only: the
// viewer creates them itself.
void RecordViewerSettings(SetupState& state);
void RegisterApplicationPath(SetupState& state);
void RegisterUninstaller(SetupState& state);
