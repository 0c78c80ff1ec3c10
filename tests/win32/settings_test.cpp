// The settings block in the real registry of the test prefix, and the
// program directory as the running process derives it.
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/win32/test_support.h"
#include "viewer/frame/settings_win.h"

namespace {

std::vector<uint8_t> Encoded(const Settings& settings)
{
    std::vector<uint8_t> bytes(kSettingsBlockSize);
    EncodeSettings(settings, bytes.data());
    return bytes;
}

// Nothing like the defaults, so that any byte taken from a stored value
// shows in the result.
Settings Unusual()
{
    Settings s = DefaultSettings();
    s.menuShown = false;
    s.explorerOpen = false;
    s.explorerViewMode = 1;
    s.windowRect = {40, 30, 840, 630};
    s.explorerWidth = 350;
    for (int i = 0; i < kDepthColourCount; ++i) {
        s.depthFill[i] = {uint8_t(i), uint8_t(2 * i), uint8_t(3 * i)};
        s.depthText[i] = {uint8_t(250 - i), 7, uint8_t(i)};
    }
    s.selectedFolderFill = 0x00010203;
    s.currentFolderFill = 0x00A0B0C0;
    return s;
}

bool KeyExists()
{
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, kSettingsKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}

struct StoredValue {
    LONG status = ERROR_FILE_NOT_FOUND;
    DWORD type = 0;
    std::vector<uint8_t> bytes;
};

StoredValue ReadValue()
{
    StoredValue value;
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, kSettingsKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return value;
    value.bytes.resize(512);
    DWORD size = static_cast<DWORD>(value.bytes.size());
    value.status = RegQueryValueExA(key, kSettingsValue, nullptr, &value.type, value.bytes.data(), &size);
    value.bytes.resize(value.status == ERROR_SUCCESS ? size : 0);
    RegCloseKey(key);
    return value;
}

void WriteValue(DWORD type, const std::vector<uint8_t>& bytes)
{
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, kSettingsKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(RegSetValueExA(key, kSettingsValue, 0, type, bytes.data(), static_cast<DWORD>(bytes.size())),
              ERROR_SUCCESS);
    RegCloseKey(key);
}

// Each test starts and ends without the viewer's keys in the prefix.
struct SettingsRegistry : ::testing::Test {
    void SetUp() override { RemoveKeys(); }
    void TearDown() override { RemoveKeys(); }

    static void RemoveKeys()
    {
        RegDeleteKeyA(HKEY_CURRENT_USER, kSettingsKey);
        RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\Tallowind\\Orvela");
        RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\Tallowind");
    }
};

TEST_F(SettingsRegistry, FirstRunGivesDefaultsAndCreatesTheKey)
{
    ASSERT_FALSE(KeyExists());
    Settings loaded = Unusual();
    LoadSettings(&loaded);
    EXPECT_EQ(Encoded(loaded), Encoded(DefaultSettings()));
    EXPECT_TRUE(KeyExists());
    EXPECT_EQ(ReadValue().status, ERROR_FILE_NOT_FOUND);

    // The key now exists but still holds no value: defaults again.
    loaded = Unusual();
    LoadSettings(&loaded);
    EXPECT_EQ(Encoded(loaded), Encoded(DefaultSettings()));
}

TEST_F(SettingsRegistry, RoundTripThroughTheRegistry)
{
    const Settings saved = Unusual();
    SaveSettings(saved);
    StoredValue stored = ReadValue();
    ASSERT_EQ(stored.status, ERROR_SUCCESS);
    EXPECT_EQ(stored.type, DWORD(REG_BINARY));
    EXPECT_EQ(stored.bytes, Encoded(saved));

    Settings loaded = DefaultSettings();
    LoadSettings(&loaded);
    EXPECT_EQ(Encoded(loaded), Encoded(saved));
}

TEST_F(SettingsRegistry, DamagedValuesGiveDefaultsAndAreRewrittenWhole)
{
    // Every case starts from a valid, unusual block, so a value that was
    // partly used would show in the loaded settings.
    const std::vector<uint8_t> good = Encoded(Unusual());
    std::vector<uint8_t> longer = good;
    longer.push_back(0x55);
    struct Case {
        const char* name;
        DWORD type;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {"95 bytes", REG_BINARY, std::vector<uint8_t>(good.begin(), good.end() - 1)},
        {"97 bytes", REG_BINARY, longer},
        {"empty", REG_BINARY, {}},
        {"text", REG_SZ, std::vector<uint8_t>(95, 'x')},
        {"96 bytes of the wrong type", REG_DWORD_BIG_ENDIAN, good},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> bytes = c.bytes;
        if (c.type == REG_SZ)
            bytes.push_back(0);
        WriteValue(c.type, bytes);
        Settings loaded = Unusual();
        LoadSettings(&loaded);
        EXPECT_EQ(Encoded(loaded), Encoded(DefaultSettings()));

        SaveSettings(loaded);
        StoredValue stored = ReadValue();
        ASSERT_EQ(stored.status, ERROR_SUCCESS);
        EXPECT_EQ(stored.type, DWORD(REG_BINARY));
        EXPECT_EQ(stored.bytes, Encoded(DefaultSettings()));
    }
}

std::string Text(char* owned)
{
    std::unique_ptr<char[]> holder(owned);
    return holder ? std::string(holder.get()) : std::string("(null)");
}

TEST(ProgramDirectory, FromTheCommandLineOrTheModuleName)
{
    const std::string own = testsupport::ModuleDirectory();
    struct Case {
        const char* name;
        std::string commandLine;
        std::string expected;
    };
    const Case cases[] = {
        {"quoted path", "\"D:\\Tools\\orvel.exe\"", "D:\\Tools"},
        {"quoted path in a root", "\"D:\\orvel.exe\" x", "D:\\"},
        {"unquoted path: the module's directory", "D:\\Tools\\orvel.exe", own},
        {"no backslash: the module's directory", "\"orvel.exe\"", own},
        {"empty line: the module's directory", "", own},
        {"this process", GetCommandLineA(), own},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Text(DeriveProgramDirectory(c.commandLine.c_str())), c.expected);
    }
}

} // namespace
