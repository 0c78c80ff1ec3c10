#include "viewer/colours/scheme_file_win.h"

#include "viewer/colours/scheme_file.h"

// The save failure's text speaks of loading; it is the program's own text.
const char kSchemeSaveFailed[] = "Disk Error: Could Not Load File";
const char kSchemeLoadFailed[] = "Disk Error: Could Not Load File Successful";
const char kNotAScheme[] = "Error: This Is No Valid <Orvela Color Scheme>";

namespace {

// One filter pair; the literal's own NUL ends the list.
const char kSchemeFilter[] = "Orvela Colorset (*.ovc)\0*.ovc\0";
const char kSchemeExtension[] = "ovc";
const DWORD kOpenFlags = OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;
const DWORD kSaveFlags = kOpenFlags | OFN_OVERWRITEPROMPT;

bool ChooseSchemeFile(HWND owner, char* name, DWORD capacity, DWORD flags, SystemDialogs& system,
                      BOOL (SystemDialogs::*run)(OPENFILENAMEA*))
{
    name[0] = '\0';
    OPENFILENAMEA request = {};
    request.lStructSize = sizeof request;
    request.hwndOwner = owner;
    request.lpstrFilter = kSchemeFilter;
    request.nFilterIndex = 1;
    request.lpstrFile = name;
    request.nMaxFile = capacity;
    request.Flags = flags;
    request.lpstrDefExt = kSchemeExtension;
    return (system.*run)(&request) != FALSE;
}

// False at the first piece that is not written whole: a short write has
// not stored the file either.
bool WritePieces(HANDLE file, const uint8_t* bytes, const SchemeFileCalls& calls)
{
    for (const SchemeFilePiece& piece : kSchemeFilePieces) {
        DWORD written = 0;
        DWORD size = static_cast<DWORD>(piece.size);
        if (!calls.write(file, bytes + piece.offset, size, &written, nullptr) || written != size)
            return false;
    }
    return true;
}

// The message to show, or null. Each colour piece goes into the scheme as
// far as the file delivered it, so a file that ends early changes only the
// colours it holds.
const char* ReadPieces(HANDLE file, ColourScheme* scheme, const SchemeFileCalls& calls)
{
    uint8_t bytes[kSchemeFileSize];
    DWORD read = 0;
    const SchemeFilePiece& magic = kSchemeFilePieces[0];
    if (!calls.read(file, bytes, static_cast<DWORD>(magic.size), &read, nullptr))
        return kSchemeLoadFailed;
    if (!SchemeMagicMatches(bytes, read))
        return kNotAScheme;
    for (int i = 1; i < kSchemeFilePieceCount; ++i) {
        const SchemeFilePiece& piece = kSchemeFilePieces[i];
        read = 0;
        if (!calls.read(file, bytes + piece.offset, static_cast<DWORD>(piece.size), &read, nullptr))
            return kSchemeLoadFailed;
        ApplySchemeFileBytes(piece.offset, bytes + piece.offset, read, scheme);
    }
    return nullptr;
}

} // namespace

bool chooseSchemeFileToOpen(HWND owner, SystemDialogs& system, char* name, DWORD capacity)
{
    return ChooseSchemeFile(owner, name, capacity, kOpenFlags, system, &SystemDialogs::ChooseFileToOpen);
}

bool chooseSchemeFileToSave(HWND owner, SystemDialogs& system, char* name, DWORD capacity)
{
    return ChooseSchemeFile(owner, name, capacity, kSaveFlags, system, &SystemDialogs::ChooseFileToSave);
}

void saveSchemeFile(HWND owner, SystemDialogs& system, const char* path, const ColourScheme& scheme,
                    const SchemeFileCalls& calls)
{
    uint8_t bytes[kSchemeFileSize];
    EncodeSchemeFile(scheme, bytes);
    HANDLE file = CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        system.ShowExclamation(owner, kSchemeSaveFailed);
        return;
    }
    bool written = WritePieces(file, bytes, calls);
    CloseHandle(file);
    if (written)
        return;
    DeleteFileA(path);
    system.ShowExclamation(owner, kSchemeSaveFailed);
}

void loadSchemeFile(HWND owner, SystemDialogs& system, const char* path, ColourScheme* scheme,
                    const SchemeFileCalls& calls)
{
    HANDLE file = CreateFileA(path, GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        system.ShowExclamation(owner, kSchemeLoadFailed);
        return;
    }
    const char* failure = ReadPieces(file, scheme, calls);
    // Closed before the box, which waits for the user.
    CloseHandle(file);
    if (failure)
        system.ShowExclamation(owner, failure);
}
