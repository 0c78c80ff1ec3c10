#include "setup/uninstall/places_win.h"

#include <windows.h>
#include <shlobj.h>

#include "setup/product.h"

namespace {

std::string ShellFolder(int csidl)
{
    char path[MAX_PATH] = "";
    if (!SHGetSpecialFolderPathA(nullptr, path, csidl, FALSE))
        return std::string();
    return path;
}

} // namespace

std::string FullPath(const std::string& path)
{
    char full[MAX_PATH];
    DWORD length = GetFullPathNameA(path.c_str(), sizeof full, full, nullptr);
    if (length == 0 || length >= sizeof full)
        return path;
    char longPath[MAX_PATH];
    length = GetLongPathNameA(full, longPath, sizeof longPath);
    if (length == 0 || length >= sizeof longPath)
        return full;
    return longPath;
}

std::string OwnProgramPath()
{
    char path[MAX_PATH];
    DWORD length = GetModuleFileNameA(nullptr, path, sizeof path);
    if (length == 0 || length >= sizeof path)
        return std::string();
    return FullPath(path);
}

InstallationPlaces FindInstallationPlaces(const std::string& logPath)
{
    InstallationPlaces places;
    size_t slash = logPath.find_last_of('\\');
    if (slash != std::string::npos)
        places.installDir = logPath.substr(0, slash + 1);
    std::string programs = ShellFolder(CSIDL_PROGRAMS);
    if (!programs.empty())
        places.programGroup = programs + "\\" + kProductName;
    places.startMenu = ShellFolder(CSIDL_STARTMENU);
    places.desktop = ShellFolder(CSIDL_DESKTOP);
    return places;
}

void LeaveCurrentDirectory()
{
    char temp[MAX_PATH];
    DWORD length = GetTempPathA(sizeof temp, temp);
    if (length > 0 && length < sizeof temp && SetCurrentDirectoryA(temp))
        return;
    char windows[MAX_PATH];
    if (GetWindowsDirectoryA(windows, sizeof windows))
        SetCurrentDirectoryA(windows);
}
