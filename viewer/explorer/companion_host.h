// What the Explorer companion needs from the program around it, besides
// the main window, its menu, its registry and the settings it is given.
#pragma once

#include <cstdint>
#include <memory>

class CompanionHost {
public:
    // Sets the toolbar's check button of this command.
    virtual void CheckToolbarButton(int32_t command, bool checked) = 0;
    // The full path of the folder the viewer has made current: the folder
    // a new companion window opens.
    virtual std::unique_ptr<char[]> CurrentFolderPath() const = 0;
    // A recoverable error: a message box with the program caption and the
    // exclamation icon, owned by the main window.
    virtual void ShowExclamation(const char* text) = 0;

protected:
    ~CompanionHost() = default;
};
