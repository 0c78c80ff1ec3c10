// The modal "Config Colors" dialog (template 7): a preview of the scheme's
// twelve cells, where a left click on a depth cell picks its text colour
// and a right click on any cell its fill, through the system's colour
// chooser. It edits a working copy of the scheme; "&OK" and "&Accept" store
// it into the settings block and have the view repainted, "&Backup" and
// "&Restore" write it to and read it from a scheme file.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>

#include "viewer/base/settings.h"
#include "viewer/colours/colour_scheme.h"
#include "viewer/colours/preview_grid.h"
#include "viewer/colours/system_dialogs.h"

// What the dialog needs from the program that opens it.
struct ColourDialogContext {
    HINSTANCE instance;     // holds the dialog template
    HWND mainWindow;        // the dialog's owner and the help program's window
    Settings* settings;     // where the colours are fetched from and stored
    const char* helpPath;   // the help file, opened at the colour topic
    std::function<void()> recolour; // repaints the view in the stored colours
};

class ColourDialog {
public:
    // Makes itself the currentColourDialog, which the dialog procedure
    // hands every message to.
    ColourDialog(const ColourDialogContext& context, SystemDialogs& system);
    ~ColourDialog();
    ColourDialog(const ColourDialog&) = delete;
    ColourDialog& operator=(const ColourDialog&) = delete;

    // TRUE when the message was handled.
    INT_PTR HandleMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

    HWND window = nullptr;
    // The preview rectangle (preview) and the cell sizes derived from it.
    PreviewGrid grid = {};
    ColourScheme scheme = {};

private:
    INT_PTR OnInitDialog(WPARAM wParam, LPARAM lParam);
    INT_PTR OnPaint(WPARAM wParam, LPARAM lParam);
    INT_PTR OnCommand(WPARAM wParam, LPARAM lParam);
    INT_PTR OnLeftButtonDown(WPARAM wParam, LPARAM lParam);
    INT_PTR OnLeftButtonUp(WPARAM wParam, LPARAM lParam);
    INT_PTR OnRightButtonDown(WPARAM wParam, LPARAM lParam);
    INT_PTR OnRightButtonUp(WPARAM wParam, LPARAM lParam);

    void CommandOk();
    void CommandCancel();
    void CommandAccept();
    void CommandHelp();
    void backupScheme();
    // Repaints the preview also when no file was chosen.
    void restoreScheme();

    void LeftClick(int32_t x, int32_t y);
    void RightClick(int32_t x, int32_t y);
    // The chooser starts from the colour and the result replaces it; a
    // cancelled chooser leaves it.
    void ChooseColour(uint32_t* colour);
    // Repaints one cell at once, on the dialog's own device context.
    void ChooseAndRepaint(int32_t cell, uint32_t* colour);

    ColourDialogContext context_;
    SystemDialogs& system_;
    // True between a button-down that the dialog received and its button-up,
    // so a press that began elsewhere does not pick a colour.
    bool leftPressed = false;
    bool rightPressed = false;

    struct MessageRoute {
        UINT message;
        INT_PTR (ColourDialog::*handler)(WPARAM wParam, LPARAM lParam);
    };
    static const MessageRoute kMessages[];
    struct CommandRoute {
        int id;
        void (ColourDialog::*handler)();
    };
    static const CommandRoute kCommands[];
};

// The one open dialog, or null.
extern ColourDialog* currentColourDialog;

// Runs the dialog over the main window: IDOK after "&OK" (or Enter),
// IDCANCEL after "&Cancel" (or Escape, or the close box). A dialog that
// cannot be made ends the program.
INT_PTR runColourDialog(const ColourDialogContext& context, SystemDialogs& system = RealSystemDialogs());
