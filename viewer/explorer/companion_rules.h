// The Explorer companion's rules that need no window: its command line,
// where its window goes beside the main window, the view commands, the
// launch's tick count and the width kept at exit. The Win32 side is
// explorer_companion.cpp. No window system here: builds natively too.
#pragma once

#include <cstdint>

#include "viewer/base/geometry.h"

// Explorer's top-level windows have this class, and only these count.
extern const char kExplorerClassName[];
// GetClassNameA reads class names into a buffer of this size: one longer
// than the class above plus its NUL, so a longer name cannot match.
const int32_t kClassNameBufferSize = 15;
bool IsExplorerClassName(const char* className);

// A new Explorer window is looked for on this many timer ticks.
const int32_t kLaunchTicks = 10;
const uint32_t kLaunchTickMilliseconds = 100;
// Counts one tick of a launch down; false when the ticks are used up and
// the launch gives up.
bool TakeLaunchTick(int32_t* triesLeft);

// The Windows directory with one backslash and "explorer.exe /n," after it,
// as a heap string (delete[]); *length receives its length. A directory
// with a space in it is quoted up to "explorer.exe", so that CreateProcess
// cannot take a shorter part of it for the program.
char* MakeCommandPrefix(const char* windowsDirectory, int32_t* length);
// The prefix followed by the folder, as a heap string (delete[]). A folder
// with a space or a comma is quoted: Explorer splits its arguments at
// commas.
char* MakeCommandLine(const char* prefix, int32_t prefixLength, const char* folder);

// View modes 0 (Explorer's default view) to 4 (details), as the menu
// items 132 to 136 name them.
const int32_t kViewModeCount = 5;
const int32_t kDefaultViewMode = 4;
// Explorer's own command for a view mode: 28713 large icons, 28714 small
// icons, 28715 list, 28716 details; 0 for mode 0 and unknown modes, which
// send nothing.
uint32_t ViewModeCommand(int32_t mode);

// Where a window goes: MoveWindow's four values.
struct WindowBox {
    int32_t x;
    int32_t y;
    int32_t width;
    int32_t height;
};

// A companion never gets narrower than this when it fills the screen to
// the right of the main window.
const int32_t kMinimumCompanionWidth = 50;
// At the main window's right edge, as high as it, filling the screen to
// its right edge, but at least kMinimumCompanionWidth wide.
WindowBox ScreenEdgeBox(const Rect32& main, int32_t screenWidth);
// At the main window's right edge, as high as it, the saved width wide.
WindowBox SavedWidthBox(const Rect32& main, int32_t savedWidth);
// The companion keeps its own width and takes the main window's right
// edge, top and height.
WindowBox FollowingBox(const Rect32& main, const Rect32& companion);

// The Explorer width written to the settings at exit: the companion's
// width when both options are on and it is a window in its normal state;
// the stored value when both are on but there is no such window; none (-1)
// when either option is off.
const int32_t kNoExplorerWidth = -1;
int32_t WidthToStore(bool viewExplorer, bool synchronize, bool companionNormal, int32_t companionWidth,
                     int32_t storedWidth);
