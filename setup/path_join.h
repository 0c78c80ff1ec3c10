// Joining paths into fixed buffers without ever writing past them.
#pragma once

#include <cstddef>

// destination = base joined with component by AppendPathComponent (exactly
// one backslash between them). False, with the destination empty, when the
// result would not fit the capacity.
bool JoinPath(char* destination, size_t capacity, const char* base, const char* component);
