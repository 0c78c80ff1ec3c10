// Texts that the installation shows or stores and that carry a path. A path
// may be as long as the 1999 characters of the installation directory, so
// none of them is formatted into a buffer that could be too small.
#pragma once

#include <cstddef>

#include "setup/text_buffer.h"

// "%s exists!\n\nOverwrite?" for a program file already in place.
void FormatFileExistsQuestion(TextBuffer& text, const char* destinationPath);
// "%s already exists!\n\nOverwrite?" for an earlier installation log.
void FormatLogExistsQuestion(TextBuffer& text, const char* logPath);
// "Could not copy %s" with the plain file name, cut to the capacity.
void FormatCopyError(char* text, size_t capacity, const char* fileName);
// The uninstall entry's command: both paths in double quotes, one blank
// between them.
void FormatUninstallString(TextBuffer& text, const char* uninstallerPath, const char* logPath);
// The arguments of the uninstall shortcut: the log path in double quotes.
void FormatQuotedPath(TextBuffer& text, const char* path);
// The rollback after a stopped installation: the arguments that follow the
// uninstaller of the source directory, "/r0" and the quoted log path.
void FormatRollbackArguments(TextBuffer& text, const char* logPath);
// The file type's icon: the program file and the icon index 1.
void FormatDefaultIconValue(TextBuffer& text, const char* programPath);
