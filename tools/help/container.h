// A help file's own file system: a header, the internal files, each behind a
// small header of its sizes, and a B+ tree directory that names them.
#pragma once

#include <map>
#include <string>

#include "tools/help/byte_writer.h"

// The whole help file holding these internal files ("|SYSTEM", ...).
Bytes BuildContainer(const std::map<std::string, Bytes>& files);
