// The compiler's whole job: a help file from a parsed source. No window
// system.
#pragma once

#include <string>

#include "tools/help/byte_writer.h"
#include "tools/help/help_source.h"

// The complete help file. contentsFileName is the name of the contents file
// that goes with it ("orvel.cnt"). Throws std::runtime_error when the
// source cannot be laid out (a paragraph longer than a topic block).
Bytes CompileHelpFile(const HelpDocument& document, const std::string& contentsFileName);
