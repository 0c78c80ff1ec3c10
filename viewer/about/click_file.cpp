#include "viewer/about/click_file.h"

#include <windows.h>

#include <cstring>

#include "common/list.h"
#include "viewer/about/wave_check.h"
#include "viewer/base/fatal.h"

namespace {

const char kClickFileName[] = "click.wav";
const size_t kPathSize = 2000;

// Closes the file on every path out of the read.
class FileHandle {
public:
    explicit FileHandle(HANDLE handle) : handle_(handle) {}
    ~FileHandle()
    {
        if (handle_ != INVALID_HANDLE_VALUE)
            CloseHandle(handle_);
    }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;

    HANDLE Get() const { return handle_; }

private:
    HANDLE handle_;
};

} // namespace

std::vector<uint8_t> ReadClickSound(const char* programDirectory)
{
    // Directory, one backslash, the name and the terminator must fit.
    Check(std::strlen(programDirectory) + 1 + sizeof kClickFileName <= kPathSize);
    char path[kPathSize];
    CopyString(path, programDirectory);
    AppendPathComponent(path, kClickFileName);

    FileHandle file(CreateFileA(path, GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    Check(file.Get() != INVALID_HANDLE_VALUE);
    DWORD size = GetFileSize(file.Get(), nullptr);
    Check(size != INVALID_FILE_SIZE);
    std::vector<uint8_t> sound(size);
    DWORD read = 0;
    Check(ReadFile(file.Get(), sound.data(), size, &read, nullptr) != FALSE && read == size);
    // The sound service trusts the sizes written in the file, so a damaged
    // one would make it read past the buffer.
    Check(IsCompleteWave(sound.data(), sound.size()));
    return sound;
}
