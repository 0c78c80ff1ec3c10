// Saving and loading scheme files on real files under Wine: every file
// length, damaged magics, files that cannot be opened or created, failing
// reads and writes, and the open and save dialogs' descriptions.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/win32/fake_system_dialogs.h"
#include "tests/win32/test_support.h"
#include "viewer/colours/scheme_file.h"
#include "viewer/colours/scheme_file_win.h"

using namespace testsupport;

namespace {

// Every colour its own, high bytes set, so misplaced or truncated bytes show.
ColourScheme FileColours()
{
    ColourScheme s;
    s.selectedFolderFill = 0xA1B2C3D4;
    s.currentFolderFill = 0x01020304;
    for (uint32_t i = 0; i < 10; ++i) {
        s.depthFill[i] = 0x10000000 * (i + 1) + 0x00101010 * i + 0x0A0B0C;
        s.depthText[i] = 0x05000000 * (i + 1) + 0x00030507 * (i + 1);
    }
    return s;
}

ColourScheme WorkingColours()
{
    ColourScheme s;
    s.selectedFolderFill = 0x00B3B3FF;
    s.currentFolderFill = 0x00D7D700;
    for (uint32_t i = 0; i < 10; ++i) {
        s.depthFill[i] = 0x00112233 + i;
        s.depthText[i] = 0x00DC2828 + (i << 8);
    }
    return s;
}

// The colours in file order, for comparing colour by colour.
std::vector<uint32_t> InFileOrder(const ColourScheme& s)
{
    std::vector<uint32_t> colours(s.depthFill, s.depthFill + 10);
    colours.insert(colours.end(), s.depthText, s.depthText + 10);
    colours.push_back(s.selectedFolderFill);
    colours.push_back(s.currentFolderFill);
    return colours;
}

std::vector<uint8_t> Encoded(const ColourScheme& scheme)
{
    std::vector<uint8_t> bytes(kSchemeFileSize);
    EncodeSchemeFile(scheme, bytes.data());
    return bytes;
}

class SchemeFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        char temp[MAX_PATH];
        GetTempPathA(sizeof temp, temp);
        directory_ = std::string(temp) + "orvela-schemes-" + std::to_string(GetCurrentProcessId());
        ASSERT_TRUE(CreateDirectoryA(directory_.c_str(), nullptr));
        // Never shown: under Wine, without a window manager, hiding a shown
        // window waits two seconds for a manager that never answers.
        owner_ = CreateWindowExA(0, "STATIC", "owner", WS_POPUP, 10, 10, 100, 50, nullptr, nullptr,
                                 GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(owner_, nullptr);
    }
    void TearDown() override
    {
        DestroyWindow(owner_);
        WIN32_FIND_DATAA found;
        HANDLE search = FindFirstFileA((directory_ + "\\*").c_str(), &found);
        if (search != INVALID_HANDLE_VALUE) {
            do {
                std::string path = directory_ + "\\" + found.cFileName;
                SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
                DeleteFileA(path.c_str());
            } while (FindNextFileA(search, &found));
            FindClose(search);
        }
        RemoveDirectoryA(directory_.c_str());
    }

    std::string PathOf(const std::string& name) const { return directory_ + "\\" + name; }

    std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) const
    {
        std::string path = PathOf(name);
        HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        EXPECT_NE(file, INVALID_HANDLE_VALUE) << path;
        DWORD written = 0;
        if (!bytes.empty())
            WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
        CloseHandle(file);
        return path;
    }

    // The file's bytes; false when it does not exist.
    static bool Read(const std::string& path, std::vector<uint8_t>* bytes)
    {
        HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
        if (file == INVALID_HANDLE_VALUE)
            return false;
        bytes->assign(GetFileSize(file, nullptr), 0);
        DWORD read = 0;
        if (!bytes->empty())
            ReadFile(file, bytes->data(), static_cast<DWORD>(bytes->size()), &read, nullptr);
        CloseHandle(file);
        return true;
    }

    std::string directory_;
    HWND owner_ = nullptr;
};

void ExpectMessages(const FakeSystemDialogs& system, HWND owner, const char* text)
{
    if (!text) {
        EXPECT_TRUE(system.messages.empty()) << system.messages[0].text;
        return;
    }
    ASSERT_EQ(system.messages.size(), 1u);
    EXPECT_EQ(system.messages[0].text, text);
    EXPECT_EQ(system.messages[0].owner, owner);
}

TEST_F(SchemeFiles, EveryLengthLoadsTheColoursItHolds)
{
    std::vector<uint8_t> whole = Encoded(FileColours());
    whole.resize(120, 0xEE); // bytes past the 101 are ignored
    const std::vector<uint32_t> before = InFileOrder(WorkingColours());
    const std::vector<uint32_t> after = InFileOrder(FileColours());

    std::vector<size_t> lengths;
    for (size_t n = 0; n <= kSchemeFileSize; ++n)
        lengths.push_back(n);
    lengths.push_back(whole.size());
    for (size_t n : lengths) {
        SCOPED_TRACE(std::to_string(n) + " bytes");
        std::string path = Write("length.ovc", std::vector<uint8_t>(whole.begin(), whole.begin() + n));
        FakeSystemDialogs system;
        ColourScheme scheme = WorkingColours();
        loadSchemeFile(owner_, system, path.c_str(), &scheme, SchemeFileCalls());
        ExpectMessages(system, owner_, n < 13 ? kNotAScheme : nullptr);

        // Colour k sits at 13 + 4k: whole from the file when the file holds
        // all four bytes, its low bytes only when the file ends inside it.
        std::vector<uint32_t> loaded = InFileOrder(scheme);
        for (size_t k = 0; k < loaded.size(); ++k) {
            size_t start = 13 + 4 * k;
            size_t held = n >= 13 && n > start ? (n - start < 4 ? n - start : 4) : 0;
            uint32_t mask = held == 4 ? 0xFFFFFFFF : (uint32_t(1) << (8 * held)) - 1;
            EXPECT_EQ(loaded[k], (after[k] & mask) | (before[k] & ~mask)) << "colour " << k;
        }
        if (n == 60) {
            // The ten depth fills and the first seven bytes of the texts.
            for (int i = 0; i < 10; ++i)
                EXPECT_EQ(scheme.depthFill[i], FileColours().depthFill[i]);
            EXPECT_EQ(scheme.depthText[0], FileColours().depthText[0]);
            EXPECT_EQ(scheme.depthText[1], (FileColours().depthText[1] & 0xFFFFFF) | (WorkingColours().depthText[1] & 0xFF000000));
            EXPECT_EQ(scheme.depthText[2], WorkingColours().depthText[2]);
            EXPECT_EQ(scheme.selectedFolderFill, WorkingColours().selectedFolderFill);
        }
    }
}

TEST_F(SchemeFiles, FilesThatAreNoSchemeOrCannotBeReadChangeNothing)
{
    std::vector<uint8_t> good = Encoded(FileColours());
    std::vector<uint8_t> otherCase = good;
    otherCase[0] = 'O';
    otherCase[11] = 'y';
    std::vector<uint8_t> noNul = good;
    noNul[12] = 'Z';
    std::string locked = Write("locked.ovc", good);
    HANDLE holder = CreateFileA(locked.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);

    struct Case {
        const char* name;
        std::string path;
        const char* message;
    };
    const Case cases[] = {
        {"magic in another letter case", Write("case.ovc", otherCase), kNotAScheme},
        {"magic without its NUL", Write("nonul.ovc", noNul), kNotAScheme},
        {"missing file", PathOf("missing.ovc"), kSchemeLoadFailed},
        {"a folder", directory_, kSchemeLoadFailed},
        {"held open elsewhere without sharing", locked, kSchemeLoadFailed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeSystemDialogs system;
        ColourScheme scheme = WorkingColours();
        loadSchemeFile(owner_, system, c.path.c_str(), &scheme, SchemeFileCalls());
        ExpectMessages(system, owner_, c.message);
        EXPECT_EQ(InFileOrder(scheme), InFileOrder(WorkingColours()));
    }
    CloseHandle(holder);
}

// Read or write calls that fail (or fall short) from the given call on.
int g_failingCall = 0;
int g_calls = 0;
bool g_shortInstead = false;

BOOL WINAPI FailingRead(HANDLE file, void* buffer, DWORD size, DWORD* read, OVERLAPPED* overlapped)
{
    if (++g_calls >= g_failingCall) {
        *read = 0;
        SetLastError(ERROR_READ_FAULT);
        return FALSE;
    }
    return ReadFile(file, buffer, size, read, overlapped);
}

BOOL WINAPI FailingWrite(HANDLE file, const void* buffer, DWORD size, DWORD* written, OVERLAPPED* overlapped)
{
    if (++g_calls >= g_failingCall) {
        if (g_shortInstead)
            return WriteFile(file, buffer, size / 2, written, overlapped);
        *written = 0;
        SetLastError(ERROR_DISK_FULL);
        return FALSE;
    }
    return WriteFile(file, buffer, size, written, overlapped);
}

TEST_F(SchemeFiles, AFailingReadKeepsWhatWasReadBeforeIt)
{
    std::string path = Write("whole.ovc", Encoded(FileColours()));
    struct Case {
        const char* name;
        int failingCall;
        bool fillsLoaded;
    };
    const Case cases[] = {
        {"reading the magic fails", 1, false},
        {"reading the depth texts fails", 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_calls = 0;
        g_failingCall = c.failingCall;
        SchemeFileCalls calls;
        calls.read = FailingRead;
        FakeSystemDialogs system;
        ColourScheme scheme = WorkingColours();
        loadSchemeFile(owner_, system, path.c_str(), &scheme, calls);
        ExpectMessages(system, owner_, kSchemeLoadFailed);
        ColourScheme expected = WorkingColours();
        if (c.fillsLoaded) {
            for (int i = 0; i < 10; ++i)
                expected.depthFill[i] = FileColours().depthFill[i];
        }
        EXPECT_EQ(InFileOrder(scheme), InFileOrder(expected));
    }
}

TEST_F(SchemeFiles, ASavedFileHoldsTheSchemeAndLoadsBack)
{
    // Saving over a longer file replaces it whole.
    std::string path = Write("saved.ovc", std::vector<uint8_t>(300, 0x55));
    FakeSystemDialogs system;
    saveSchemeFile(owner_, system, path.c_str(), FileColours(), SchemeFileCalls());
    ExpectMessages(system, owner_, nullptr);
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(Read(path, &bytes));
    EXPECT_EQ(bytes, Encoded(FileColours()));
    ASSERT_EQ(bytes.size(), 101u);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 13), std::string("oRv7301IdKeY\0", 13));

    ColourScheme loaded = WorkingColours();
    loadSchemeFile(owner_, system, path.c_str(), &loaded, SchemeFileCalls());
    ExpectMessages(system, owner_, nullptr);
    EXPECT_EQ(InFileOrder(loaded), InFileOrder(FileColours())); // high bytes included
}

TEST_F(SchemeFiles, ASaveThatFailsReportsItAndLeavesNoPartialFile)
{
    const std::vector<uint8_t> old(50, 0x77);
    std::string held = Write("held.ovc", old);
    HANDLE holder = CreateFileA(held.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    struct Case {
        const char* name;
        std::string path;
        int failingCall; // 0: the calls work
        bool shortWrite;
        bool oldFileStays;
    };
    const Case cases[] = {
        {"folder missing", PathOf("missing\\x.ovc"), 0, false, false},
        {"a folder", directory_, 0, false, false},
        {"held open elsewhere without sharing: kept as it was", held, 0, false, true},
        {"the third write fails", PathOf("third.ovc"), 3, false, false},
        {"the second write falls short", PathOf("short.ovc"), 2, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_calls = 0;
        g_failingCall = c.failingCall;
        g_shortInstead = c.shortWrite;
        SchemeFileCalls calls;
        if (c.failingCall)
            calls.write = FailingWrite;
        FakeSystemDialogs system;
        saveSchemeFile(owner_, system, c.path.c_str(), FileColours(), calls);
        ExpectMessages(system, owner_, kSchemeSaveFailed);
        if (c.oldFileStays) {
            CloseHandle(holder);
            std::vector<uint8_t> bytes;
            EXPECT_TRUE(Read(c.path, &bytes));
            EXPECT_EQ(bytes, old);
        } else if (c.path != directory_) {
            EXPECT_EQ(GetFileAttributesA(c.path.c_str()), INVALID_FILE_ATTRIBUTES);
        }
        if (c.failingCall) {
            EXPECT_EQ(g_calls, c.failingCall); // no write after the failing one
        }
    }
}

TEST_F(SchemeFiles, FailuresAreShownInABoxOwnedByTheDialog)
{
    BoxAnswerer answers;
    ColourScheme scheme = WorkingColours();
    loadSchemeFile(owner_, RealSystemDialogs(), PathOf("missing.ovc").c_str(), &scheme, SchemeFileCalls());
    std::vector<MessageBoxInfo> boxes = answers.Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Orvela - Evalution Version");
    EXPECT_EQ(boxes[0].text, "Disk Error: Could Not Load File Successful");
    EXPECT_EQ(boxes[0].owner, owner_);
    EXPECT_EQ(GetDlgItem(boxes[0].window, IDCANCEL), nullptr); // OK only
}

TEST_F(SchemeFiles, FileDialogsAskForOvcFiles)
{
    struct Case {
        const char* name;
        bool save;
        std::string chosen;
        DWORD flags;
    };
    const std::string chosen = PathOf("chosen.ovc");
    const Case cases[] = {
        {"open", false, chosen, 0x00081804},
        {"save", true, chosen, 0x00081806},
        {"open, cancelled", false, "", 0x00081804},
        {"save, cancelled", true, "", 0x00081806},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeSystemDialogs system;
        system.chosenFile = c.chosen;
        std::vector<char> name(kSchemeNameCapacity, 'x');
        name.back() = '\0';
        bool confirmed = c.save ? chooseSchemeFileToSave(owner_, system, name.data(), kSchemeNameCapacity)
                                : chooseSchemeFileToOpen(owner_, system, name.data(), kSchemeNameCapacity);
        EXPECT_EQ(confirmed, !c.chosen.empty());
        EXPECT_EQ(std::string(name.data()), c.chosen);
        ASSERT_EQ(system.fileCalls.size(), 1u);
        const FakeSystemDialogs::FileCall& call = system.fileCalls[0];
        EXPECT_EQ(call.save, c.save);
        EXPECT_EQ(call.nameOnEntry, "");
        EXPECT_EQ(call.filter, std::string("Orvela Colorset (*.ovc)\0*.ovc\0\0", 31));
        const OPENFILENAMEA& r = call.request;
        EXPECT_EQ(r.lStructSize, sizeof(OPENFILENAMEA));
        EXPECT_EQ(r.hwndOwner, owner_);
        EXPECT_EQ(r.Flags, c.flags);
        EXPECT_EQ(r.nFilterIndex, 1u);
        EXPECT_EQ(r.nMaxFile, 2000u);
        EXPECT_STREQ(r.lpstrDefExt, "ovc");
        EXPECT_EQ(r.lpstrCustomFilter, nullptr);
        EXPECT_EQ(r.lpstrFileTitle, nullptr);
        EXPECT_EQ(r.lpstrInitialDir, nullptr);
        EXPECT_EQ(r.lpstrTitle, nullptr);
    }
}

} // namespace
