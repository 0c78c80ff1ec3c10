// What the folder browser's path field proposes when the user selects a
// folder in its tree: the selected folder with the name that the field
// already ends in (or the default name) as its last level.
#pragma once

#include <cstddef>

// The folder name to keep: the field's text after its last backslash when
// there is one and something follows it, otherwise defaultName. Returns a
// pointer into fieldText or defaultName.
const char* ProposedFolderName(const char* fieldText, const char* defaultName);

// result = selectedPath when it is longer than the name and already ends
// with it (its last characters, compared case-sensitively), otherwise
// selectedPath joined with the name. When that would not fit the capacity,
// the selected path alone (cut to the capacity).
void ProposeFolderPath(const char* selectedPath, const char* fieldText, const char* defaultName, char* result,
                       size_t capacity);
