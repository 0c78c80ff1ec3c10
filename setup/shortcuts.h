// Shell links and the shell's special folders. COM must be initialised on
// the calling thread (the main window does so when it is created).
#pragma once

#include <windows.h>

// Creates the shell link shortcutFile that starts target; arguments may be
// null. Returns the status of creating the link object.
HRESULT createShortcut(const char* target, const char* shortcutFile, const char* description, const char* arguments);

// The file-system path of a shell folder (CSIDL_PROGRAMS, ...) into a buffer
// of MAX_PATH bytes or more. False, with the buffer empty, when the shell
// does not know the folder.
bool specialFolderPath(HWND owner, int folder, char* path);
