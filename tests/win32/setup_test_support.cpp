#include "tests/win32/setup_test_support.h"

#include <shlobj.h>

#include <cstdio>
#include <fstream>
#include <sstream>

namespace setuptest {

std::string ReadWholeFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream contents;
    contents << file.rdbuf();
    return contents.str();
}

bool WriteWholeFile(const std::string& path, const std::string& contents)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << contents;
    return file.good();
}

bool FileExists(const std::string& path)
{
    DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool DirectoryExists(const std::string& path)
{
    DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool DeleteTree(const std::string& path)
{
    if (!DirectoryExists(path))
        return !FileExists(path) || DeleteFileA(path.c_str());
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((path + "\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            std::string name = found.cFileName;
            if (name == "." || name == "..")
                continue;
            std::string child = path + "\\" + name;
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                DeleteTree(child);
            else {
                SetFileAttributesA(child.c_str(), FILE_ATTRIBUTE_NORMAL);
                DeleteFileA(child.c_str());
            }
        } while (FindNextFileA(search, &found));
        FindClose(search);
    }
    RemoveDirectoryA(path.c_str());
    return !DirectoryExists(path);
}

std::string MakeScratchDirectory(const char* prefix)
{
    char temp[MAX_PATH];
    GetTempPathA(sizeof temp, temp);
    static unsigned counter = 0;
    for (;;) {
        char name[MAX_PATH + 64];
        std::snprintf(name, sizeof name, "%s%s-%lu-%u", temp, prefix, GetCurrentProcessId(), ++counter);
        if (CreateDirectoryA(name, nullptr))
            return name;
        if (GetLastError() != ERROR_ALREADY_EXISTS)
            return std::string();
    }
}

std::string ShellFolder(int csidl)
{
    char path[MAX_PATH] = "";
    SHGetSpecialFolderPathA(nullptr, path, csidl, FALSE);
    return path;
}

std::string CurrentDirectory()
{
    char path[MAX_PATH * 2] = "";
    GetCurrentDirectoryA(sizeof path, path);
    return path;
}

RegistryString ReadRegistryString(HKEY root, const char* keyPath, const char* valueName)
{
    RegistryString value;
    HKEY key;
    if (RegOpenKeyExA(root, keyPath, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return value;
    std::vector<char> buffer(8192, '\0');
    DWORD size = static_cast<DWORD>(buffer.size() - 1);
    if (RegQueryValueExA(key, valueName, nullptr, &value.type, reinterpret_cast<BYTE*>(buffer.data()), &size) ==
        ERROR_SUCCESS) {
        value.found = true;
        // The stored size counts the terminating NUL of a string value.
        value.text.assign(buffer.data(), size);
        if (!value.text.empty() && value.text.back() == '\0')
            value.text.pop_back();
        else
            value.text += "<no NUL>";
    }
    RegCloseKey(key);
    return value;
}

bool RegistryKeyExists(HKEY root, const char* keyPath)
{
    HKEY key;
    if (RegOpenKeyExA(root, keyPath, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}

namespace {

struct TraceKey {
    HKEY root;
    const char* path;
};

// Deepest first, so that each can be deleted.
const TraceKey kTraceKeys[] = {
    {HKEY_CLASSES_ROOT, ".ovc"},
    {HKEY_CLASSES_ROOT, "Orvela_colorset\\DefaultIcon"},
    {HKEY_CLASSES_ROOT, "Orvela_colorset"},
    {HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\orvel.exe"},
    {HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Orvela ver1.00"},
};

std::vector<std::string> TraceFiles()
{
    return {ShellFolder(CSIDL_STARTMENU) + "\\orvel.exe.lnk", ShellFolder(CSIDL_DESKTOP) + "\\orvel.exe.lnk"};
}

std::string ProgramGroup()
{
    return ShellFolder(CSIDL_PROGRAMS) + "\\Orvela";
}

} // namespace

void RemoveInstallationTraces()
{
    for (const TraceKey& key : kTraceKeys)
        RegDeleteKeyA(key.root, key.path);
    for (const std::string& file : TraceFiles())
        DeleteFileA(file.c_str());
    DeleteTree(ProgramGroup());
}

std::string DescribeInstallationTraces()
{
    std::string traces;
    for (const TraceKey& key : kTraceKeys)
        if (RegistryKeyExists(key.root, key.path))
            traces += std::string("key ") + key.path + "; ";
    for (const std::string& file : TraceFiles())
        if (FileExists(file))
            traces += "file " + file + "; ";
    if (DirectoryExists(ProgramGroup()))
        traces += "folder " + ProgramGroup() + "; ";
    return traces;
}

Shortcut ReadShortcut(const std::string& path)
{
    Shortcut shortcut;
    IShellLinkA* link = nullptr;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                reinterpret_cast<void**>(&link))))
        return shortcut;
    IPersistFile* file = nullptr;
    if (SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)))) {
        WCHAR wide[MAX_PATH * 2];
        MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, wide, MAX_PATH * 2);
        if (SUCCEEDED(file->Load(wide, STGM_READ))) {
            char text[MAX_PATH * 2] = "";
            shortcut.loaded = true;
            // SLGP_RAWPATH: the target as stored, whether or not it exists.
            if (SUCCEEDED(link->GetPath(text, sizeof text, nullptr, SLGP_RAWPATH)))
                shortcut.target = text;
            text[0] = '\0';
            if (SUCCEEDED(link->GetArguments(text, sizeof text)))
                shortcut.arguments = text;
            text[0] = '\0';
            if (SUCCEEDED(link->GetDescription(text, sizeof text)))
                shortcut.description = text;
        }
        file->Release();
    }
    link->Release();
    return shortcut;
}

namespace {

enum class LineKind { Always, CreatedDirectory, Group, StartMenu, Desktop };

struct LogRow {
    LineKind kind;
    const char* text;
};

// The log of a complete installation. {dir}, {programs}, {startmenu} and
// {desktop} stand for the installation directory and the shell folders.
const LogRow kCompleteLog[] = {
    {LineKind::Always, "Orvela Version 1.00 Deinstallation"},
    {LineKind::CreatedDirectory, "adddir \"{dir}\""},
    {LineKind::Group, "adddir \"{programs}\\Orvela\""},
    {LineKind::Group, "addfile \"{programs}\\Orvela\\Orvela.lnk\""},
    {LineKind::Group, "addfile \"{programs}\\Orvela\\ReadMe.lnk\""},
    {LineKind::Group, "addfile \"{programs}\\Orvela\\Orvela Help.lnk\""},
    {LineKind::Group, "addfile \"{programs}\\Orvela\\FAQ.lnk\""},
    {LineKind::Group, "addfile \"{programs}\\Orvela\\Version History.lnk\""},
    {LineKind::Group, "addfile \"{programs}\\Orvela\\Uninstall Orvela.lnk\""},
    {LineKind::Always, "addregkey 80000000,\"\",\".ovc\""},
    {LineKind::Always, "addregval 80000000,\".ovc\",\"\""},
    {LineKind::Always, "addregkey 80000000,\"\",\"Orvela_colorset\""},
    {LineKind::Always, "addregval 80000000,\"Orvela_colorset\",\"\""},
    {LineKind::Always, "addregkey 80000000,\"Orvela_colorset\",\"DefaultIcon\""},
    {LineKind::Always, "addregval 80000000,\"Orvela_colorset\\DefaultIcon\",\"\""},
    {LineKind::Always, "addregkey 80000001,\"Software\",\"Tallowind\\Orvela\\Version1.00\""},
    {LineKind::Always, "addregval 80000001,\"Software\\Tallowind\\Orvela\\Version1.00\",\"userdata\""},
    {LineKind::Always, "addfile \"{dir}\\orvel.hlp\""},
    {LineKind::Always, "addfile \"{dir}\\orvel.cnt\""},
    {LineKind::Always, "addfile \"{dir}\\faq.txt\""},
    {LineKind::Always, "addfile \"{dir}\\standard.ovc\""},
    {LineKind::Always, "addfile \"{dir}\\orvel.gid\""},
    {LineKind::Always, "addfile \"{dir}\\orvel.fts\""},
    {LineKind::Always, "addfile \"{dir}\\orvel.ann\""},
    {LineKind::Always, "addfile \"{dir}\\orvel.exe\""},
    {LineKind::Always, "addfile \"{dir}\\readme.txt\""},
    {LineKind::Always, "addfile \"{dir}\\click.wav\""},
    {LineKind::Always, "addfile \"{dir}\\history.txt\""},
    {LineKind::Always, "addregkey 80000002,\"Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\",\"orvel.exe\""},
    {LineKind::Always,
     "addregval 80000002,\"Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\orvel.exe\",\"\""},
    {LineKind::StartMenu, "addfile \"{startmenu}\\orvel.exe.lnk\""},
    {LineKind::Desktop, "addfile \"{desktop}\\orvel.exe.lnk\""},
    {LineKind::Always, "addfile \"{dir}\\unwise.exe\""},
    {LineKind::Always, "addfile \"{dir}\\setup.log\""},
    {LineKind::Always,
     "addregkey 80000002,\"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\",\"Orvela ver1.00\""},
    {LineKind::Always, "addregval 80000002,\"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Orvela "
                       "ver1.00\",\"UninstallString\""},
    {LineKind::Always, "addregval 80000002,\"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Orvela "
                       "ver1.00\",\"DisplayName\""},
};

static_assert(sizeof kCompleteLog / sizeof kCompleteLog[0] == 37, "the complete log has 37 lines");

void ReplaceAll(std::string& text, const std::string& token, const std::string& value)
{
    for (size_t at = text.find(token); at != std::string::npos; at = text.find(token, at + value.size()))
        text.replace(at, token.size(), value);
}

} // namespace

std::vector<std::string> ExpectedLogLines(const LogExpectation& expectation)
{
    std::vector<std::string> lines;
    for (const LogRow& row : kCompleteLog) {
        bool wanted = row.kind == LineKind::Always ||
                      (row.kind == LineKind::CreatedDirectory && expectation.directoryCreated) ||
                      (row.kind == LineKind::Group && expectation.programGroup) ||
                      (row.kind == LineKind::StartMenu && expectation.startMenu) ||
                      (row.kind == LineKind::Desktop && expectation.desktop);
        if (!wanted)
            continue;
        std::string line = row.text;
        ReplaceAll(line, "{dir}", expectation.installDir);
        ReplaceAll(line, "{programs}", ShellFolder(CSIDL_PROGRAMS));
        ReplaceAll(line, "{startmenu}", ShellFolder(CSIDL_STARTMENU));
        ReplaceAll(line, "{desktop}", ShellFolder(CSIDL_DESKTOP));
        lines.push_back(line);
    }
    return lines;
}

std::string JoinLogLines(const std::vector<std::string>& lines)
{
    std::string log;
    for (const std::string& line : lines)
        log += line + "\r\n";
    return log;
}

std::vector<std::string> SplitLogLines(const std::string& log)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < log.size()) {
        size_t end = log.find("\r\n", start);
        if (end == std::string::npos) {
            lines.push_back(log.substr(start) + "<no CR LF>");
            break;
        }
        lines.push_back(log.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

} // namespace setuptest
