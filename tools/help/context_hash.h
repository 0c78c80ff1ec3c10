// Context ids ("colours", "keys", ...) are found in a help file by a hash of
// their name, not by the name itself.
#pragma once

#include <cstdint>
#include <string>

// True for a name that every help program accepts as a context id: letters,
// digits, '_' and '.', at least one character.
bool IsValidContextId(const std::string& id);

// The hash under which a context id is stored. Letters count without their
// case, so "Colours" and "colours" name the same topic. Only defined for
// valid ids.
int32_t ContextHash(const std::string& id);
