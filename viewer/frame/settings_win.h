// The settings block in the registry: HKEY_CURRENT_USER
// Software\Tallowind\Orvela\Version1.00, value "userdata" (REG_BINARY,
// 96 bytes), and the program directory from the command line.
#pragma once

#include "viewer/base/settings.h"

extern const char kSettingsKey[];
extern const char kSettingsValue[];

// Fills *settings from the registry, creating the key when it is missing.
// A new key, a missing value, a value of another type or size: defaults.
void LoadSettings(Settings* settings);
// Writes the whole block; failures are silent and the settings are lost.
void SaveSettings(const Settings& settings);

// The directory of the program file as a heap string (delete[]), taken from
// the quoted program path at the start of commandLine. When the line does
// not yield one (no quotes, no backslash) it comes from the module's file
// name instead; empty when even that fails.
char* DeriveProgramDirectory(const char* commandLine);
