#include "setup/interaction.h"

#include <shellapi.h>

#include "setup/folder_browser.h"
#include "setup/setup_state.h"

namespace {

class SystemDialogs : public SetupInteraction {
public:
    int ShowMessage(HWND owner, const char* text, const char* caption, UINT style) override
    {
        return MessageBoxA(owner, text, caption, style);
    }

    bool BrowseForFolder(HWND owner, char* path, const char* defaultName, char* result, int capacity) override
    {
        return browseForFolder(owner, path, defaultName, result, capacity);
    }

    void Execute(const char* file, const char* parameters) override
    {
        ShellExecuteA(nullptr, nullptr, file, parameters, nullptr, SW_SHOWNORMAL);
    }
};

} // namespace

SetupInteraction& SystemInteraction()
{
    static SystemDialogs system;
    return system;
}

int ShowSetupMessage(SetupInteraction& ui, const SetupState& state, HWND owner, const char* text, UINT style)
{
    return ui.ShowMessage(owner, text, state.caption, style);
}

int confirmAbort(SetupInteraction& ui, const SetupState& state, HWND owner)
{
    return ShowSetupMessage(ui, state, owner, "Do You really want to abort the Installation?",
                            MB_YESNO | MB_DEFBUTTON2 | MB_ICONQUESTION);
}
