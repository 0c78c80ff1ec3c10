// The names that the installation writes to disk and registry. They are read
// back by the uninstaller and by the viewer, so they never change.
#pragma once

inline constexpr char kProductName[] = "Orvela";
inline constexpr char kLogHeaderText[] = "Orvela Version 1.00 Deinstallation";
inline constexpr char kLogFileName[] = "setup.log";
inline constexpr char kProgramFileName[] = "orvel.exe";
inline constexpr char kUninstallerFileName[] = "unwise.exe";

inline constexpr char kFileTypeExtension[] = "ovc";
inline constexpr char kFileTypeClass[] = "Orvela_colorset";
inline constexpr char kFileTypeDescription[] = "Orvela Colorset";

// The viewer's own settings, recorded for removal but never written here.
inline constexpr char kViewerSettingsParent[] = "Software";
inline constexpr char kViewerSettingsKey[] = "Tallowind\\Orvela\\Version1.00";
inline constexpr char kViewerSettingsValue[] = "userdata";

inline constexpr char kCurrentVersionKey[] = "Software\\Microsoft\\Windows\\CurrentVersion";
inline constexpr char kAppPathsKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths";
inline constexpr char kUninstallKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
inline constexpr char kUninstallEntryName[] = "Orvela ver1.00";
inline constexpr char kUninstallDisplayName[] = "Orvela  ver1.00 (Remove only)";

// Every path the setup keeps (the installation directory, the program
// group) fits this many bytes with its NUL.
inline constexpr int kPathCapacity = 2000;
// A kept path joined with a file name or a shell folder joined with a kept
// name: room for the longest kept path plus one more full path level.
inline constexpr int kJoinedPathCapacity = kPathCapacity + 260;
