#include "setup/uninstall/relocation.h"

#include <windows.h>

#include <vector>

#include "setup/uninstall/command_line.h"
#include "setup/uninstall/places_win.h"

namespace {

const DWORD kFirstProcessTimeout = 60000;

// A handle owned here, closed on every path.
class OwnedHandle {
public:
    explicit OwnedHandle(HANDLE handle = nullptr) : handle_(handle == INVALID_HANDLE_VALUE ? nullptr : handle) {}
    ~OwnedHandle()
    {
        if (handle_)
            CloseHandle(handle_);
    }
    OwnedHandle(const OwnedHandle&) = delete;
    OwnedHandle& operator=(const OwnedHandle&) = delete;

    HANDLE Get() const { return handle_; }
    explicit operator bool() const { return handle_ != nullptr; }

private:
    HANDLE handle_;
};

// A new file in the temporary folder holding this program; empty when none
// could be made.
std::string CopyIntoTemporaryFolder(const std::string& program, std::string* folder)
{
    char temp[MAX_PATH];
    DWORD length = GetTempPathA(sizeof temp, temp);
    if (length == 0 || length >= sizeof temp)
        return std::string();
    char copy[MAX_PATH];
    if (!GetTempFileNameA(temp, "unw", 0, copy))
        return std::string();
    if (!CopyFileA(program.c_str(), copy, FALSE)) {
        DeleteFileA(copy);
        return std::string();
    }
    *folder = temp;
    return copy;
}

} // namespace

bool HandOverToTemporaryCopy(bool silent, const std::string& logPath)
{
    const std::string program = OwnProgramPath();
    std::string folder;
    const std::string copy = program.empty() ? std::string() : CopyIntoTemporaryFolder(program, &folder);
    if (copy.empty())
        return false;

    SECURITY_ATTRIBUTES inherited = {sizeof inherited, nullptr, TRUE};
    // From here on the copy is deleted when the last handle to it closes:
    // this one if the copy does not start, else the one its process inherits.
    OwnedHandle deleteOnClose(CreateFileA(copy.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_DELETE, &inherited,
                                          OPEN_EXISTING, FILE_FLAG_DELETE_ON_CLOSE, nullptr));
    if (!deleteOnClose) {
        DeleteFileA(copy.c_str());
        return false;
    }
    HANDLE self = nullptr;
    if (!DuplicateHandle(GetCurrentProcess(), GetCurrentProcess(), GetCurrentProcess(), &self, SYNCHRONIZE, TRUE,
                         0))
        return false;
    OwnedHandle selfForCopy(self);

    std::string commandLine =
        "\"" + copy + "\" " + ContinuationArguments(reinterpret_cast<uintptr_t>(self), silent, logPath);
    std::vector<char> buffer(commandLine.begin(), commandLine.end());
    buffer.push_back('\0');
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessA(copy.c_str(), buffer.data(), nullptr, nullptr, TRUE, 0, nullptr, folder.c_str(), &startup,
                        &process))
        return false;
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return true;
}

void WaitForFirstProcess(uintptr_t processHandle)
{
    HANDLE process = reinterpret_cast<HANDLE>(processHandle);
    WaitForSingleObject(process, kFirstProcessTimeout);
    CloseHandle(process);
}
