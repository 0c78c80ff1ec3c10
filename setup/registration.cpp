#include "setup/registration.h"

#include <windows.h>

#include <cstring>

#include "setup/install_log.h"
#include "setup/install_texts.h"
#include "setup/path_join.h"
#include "setup/product.h"
#include "setup/setup_state.h"

namespace {

// A key created or opened for writing, closed when it goes out of scope.
class WritableKey {
public:
    WritableKey(HKEY parent, const char* name)
    {
        if (!parent || RegCreateKeyExA(parent, name, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr, &key_,
                            nullptr) != ERROR_SUCCESS)
            key_ = nullptr;
    }
    ~WritableKey() { Close(); }
    WritableKey(const WritableKey&) = delete;
    WritableKey& operator=(const WritableKey&) = delete;

    bool IsOpen() const { return key_ != nullptr; }
    HKEY Handle() const { return key_; }
    void Close()
    {
        if (key_)
            RegCloseKey(key_);
        key_ = nullptr;
    }
    // A REG_SZ value with its terminating NUL; an empty name sets the
    // default value.
    bool SetString(const char* valueName, const char* text, size_t length)
    {
        return key_ && RegSetValueExA(key_, valueName, 0, REG_SZ, reinterpret_cast<const BYTE*>(text),
                                      static_cast<DWORD>(length + 1)) == ERROR_SUCCESS;
    }
    bool SetString(const char* valueName, const char* text) { return SetString(valueName, text, std::strlen(text)); }

private:
    HKEY key_ = nullptr;
};

void JoinKey(char* result, size_t capacity, const char* parent, const char* name)
{
    JoinPath(result, capacity, parent, name);
}

} // namespace

void RegisterFileType(SetupState& state)
{
    // Lines are written whatever the registry answers: the uninstaller
    // removes what is there and skips what is not.
    char extensionKey[8] = ".";
    std::strcat(extensionKey, kFileTypeExtension);
    {
        WritableKey extension(HKEY_CLASSES_ROOT, extensionKey);
        LogAddRegKey(state, HKEY_CLASSES_ROOT, "", extensionKey);
        extension.SetString("", kFileTypeClass);
        extension.Close();
        LogAddRegVal(state, HKEY_CLASSES_ROOT, extensionKey, "");
    }

    WritableKey typeClass(HKEY_CLASSES_ROOT, kFileTypeClass);
    LogAddRegKey(state, HKEY_CLASSES_ROOT, "", kFileTypeClass);
    typeClass.SetString("", kFileTypeDescription);
    LogAddRegVal(state, HKEY_CLASSES_ROOT, kFileTypeClass, "");

    // Without the class key the icon key is not made either (a null parent
    // is refused).
    WritableKey icon(typeClass.Handle(), "DefaultIcon");
    LogAddRegKey(state, HKEY_CLASSES_ROOT, kFileTypeClass, "DefaultIcon");
    char program[kJoinedPathCapacity];
    JoinPath(program, sizeof program, state.installDir, kProgramFileName);
    TextBuffer iconValue;
    FormatDefaultIconValue(iconValue, program);
    icon.SetString("", iconValue.Text(), iconValue.Length());
    char iconKey[64];
    JoinKey(iconKey, sizeof iconKey, kFileTypeClass, "DefaultIcon");
    LogAddRegVal(state, HKEY_CLASSES_ROOT, iconKey, "");
}

void RecordViewerSettings(SetupState& state)
{
    char settingsKey[64];
    JoinKey(settingsKey, sizeof settingsKey, kViewerSettingsParent, kViewerSettingsKey);
    LogAddRegKey(state, HKEY_CURRENT_USER, kViewerSettingsParent, kViewerSettingsKey);
    LogAddRegVal(state, HKEY_CURRENT_USER, settingsKey, kViewerSettingsValue);
}

void RegisterApplicationPath(SetupState& state)
{
    char keyPath[128];
    JoinKey(keyPath, sizeof keyPath, kAppPathsKey, kProgramFileName);
    WritableKey key(HKEY_LOCAL_MACHINE, keyPath);
    if (!key.IsOpen())
        return;
    LogAddRegKey(state, HKEY_LOCAL_MACHINE, kAppPathsKey, kProgramFileName);
    char program[kJoinedPathCapacity];
    JoinPath(program, sizeof program, state.installDir, kProgramFileName);
    bool set = key.SetString("", program);
    key.Close();
    if (set)
        LogAddRegVal(state, HKEY_LOCAL_MACHINE, keyPath, "");
}

void RegisterUninstaller(SetupState& state)
{
    char keyPath[128];
    JoinKey(keyPath, sizeof keyPath, kUninstallKey, kUninstallEntryName);
    WritableKey key(HKEY_LOCAL_MACHINE, keyPath);
    if (!key.IsOpen())
        return;
    LogAddRegKey(state, HKEY_LOCAL_MACHINE, kUninstallKey, kUninstallEntryName);

    char uninstaller[kJoinedPathCapacity];
    char log[kJoinedPathCapacity];
    JoinPath(uninstaller, sizeof uninstaller, state.installDir, kUninstallerFileName);
    LogPath(state.installDir, log, sizeof log);
    TextBuffer command;
    FormatUninstallString(command, uninstaller, log);
    if (!key.SetString("UninstallString", command.Text(), command.Length()))
        return;
    LogAddRegVal(state, HKEY_LOCAL_MACHINE, keyPath, "UninstallString");
    if (key.SetString("DisplayName", kUninstallDisplayName))
        LogAddRegVal(state, HKEY_LOCAL_MACHINE, keyPath, "DisplayName");
}
