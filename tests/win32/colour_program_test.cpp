// The colours in the real orvel.exe: F5 opens the dialog, whose preview
// shows the scheme; a colour changed through the system's own colour
// chooser and accepted repaints the view and outlives the dialog and the
// program; "&Backup" and "&Restore" go through the system's own file
// dialogs, "&Help" through the help program. And the program file carries
// the scheme files' icon.
#include <windows.h>

#include <gtest/gtest.h>

#include <colordlg.h>
#include <dlgs.h>
#include <shellapi.h>

#include <string>
#include <vector>

#include "tests/win32/help_viewer.h"
#include "tests/win32/stored_settings.h"
#include "tests/win32/test_support.h"
#include "viewer/base/settings.h"
#include "viewer/colours/preview_grid.h"
#include "viewer/colours/scheme_file.h"

using namespace testsupport;

namespace {

const DWORD kTimeout = 20000;

struct OwnedSearch {
    DWORD processId;
    HWND owner;
    HWND found;
};

BOOL CALLBACK MatchOwnedDialog(HWND window, LPARAM parameter)
{
    auto* search = reinterpret_cast<OwnedSearch*>(parameter);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process == search->processId && IsWindowVisible(window) && GetWindow(window, GW_OWNER) == search->owner &&
        ClassName(window) == "#32770") {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

// A dialog that the process shows over the owner: the colour chooser, the
// file dialogs.
HWND WaitForOwnedDialog(DWORD processId, HWND owner, DWORD milliseconds)
{
    DWORD start = GetTickCount();
    for (;;) {
        OwnedSearch search = {processId, owner, nullptr};
        EnumWindows(MatchOwnedDialog, reinterpret_cast<LPARAM>(&search));
        if (search.found || GetTickCount() - start > milliseconds)
            return search.found;
        Sleep(50);
    }
}

// Until the window is destroyed: the program goes on only then.
bool WaitUntilGone(HWND window)
{
    for (int i = 0; i < 200 && IsWindow(window); ++i)
        Sleep(50);
    return !IsWindow(window);
}

// The text of a control in the other process: asked of the control itself,
// as an edit field keeps its own.
std::string ControlText(HWND control)
{
    char text[256] = {};
    DWORD_PTR result;
    SendMessageTimeoutA(control, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text), SMTO_NORMAL, 5000, &result);
    return text;
}

void SetText(HWND control, const std::string& text)
{
    DWORD_PTR result;
    SendMessageTimeoutA(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()), SMTO_NORMAL, 5000, &result);
}

// Types a path into the file dialog's name field and confirms it.
void ChooseFile(HWND fileDialog, const std::string& path)
{
    HWND name = GetDlgItem(fileDialog, cmb13);
    if (!name)
        name = GetDlgItem(fileDialog, edt1);
    ASSERT_NE(name, nullptr);
    SetText(name, path);
    PressDialogButton(fileDialog, IDOK);
    ASSERT_TRUE(WaitUntilGone(fileDialog));
}

PreviewGrid GridOf(HWND dialog)
{
    RECT area;
    GetWindowRect(GetDlgItem(dialog, 103), &area);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&area), 2);
    return MakePreviewGrid({area.left, area.top, area.right, area.bottom});
}

COLORREF CellPixel(HWND dialog, const PreviewGrid& grid, int32_t cell)
{
    CellBox box = CellBoxOf(grid, cell);
    return CaptureClient(dialog).At(box.x + 2, box.y + 2);
}

// What the program stored when it closed.
Settings StoredSettings()
{
    Settings settings = DefaultSettings();
    EXPECT_TRUE(ReadSettings(&settings));
    return settings;
}

// orvel.exe from dist/, its main window and view.
class Program {
public:
    Program()
    {
        EXPECT_TRUE(process_.Start(DistDirectory() + "\\orvel.exe", ""));
        main = WaitForViewerWindow(process_.Id(), kTimeout);
        view = main ? FindWindowExA(main, nullptr, "genvclass", nullptr) : nullptr;
        EXPECT_NE(view, nullptr);
        Sleep(1000); // let it paint
    }
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    DWORD Id() const { return process_.Id(); }

    // F5, through the program's accelerator table; the dialog is moved off
    // the drawing, which starts at the view's top left.
    HWND OpenColourDialog()
    {
        PostMessageA(main, WM_KEYDOWN, VK_F5, 0);
        PostMessageA(main, WM_KEYUP, VK_F5, 0);
        HWND dialog = WaitForWindow(process_.Id(), "#32770", "Config Colors", kTimeout);
        if (dialog) {
            SetWindowPos(dialog, nullptr, 420, 300, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            Sleep(800);
        }
        return dialog;
    }

    // Closes the program normally, which writes the settings.
    void Close()
    {
        PostMessageA(main, WM_CLOSE, 0, 0);
        DWORD exitCode = 99;
        ASSERT_TRUE(process_.Wait(kTimeout, &exitCode));
        EXPECT_EQ(exitCode, 0u);
    }

    HWND main = nullptr;
    HWND view = nullptr;

private:
    ChildProcess process_;
};

// Presses the colour dialog's "&Backup" or "&Restore" and chooses the path
// in the system's file dialog that it opens.
void ThroughFileDialog(const Program& program, HWND dialog, int button, const std::string& path)
{
    PressDialogButton(dialog, button);
    HWND fileDialog = WaitForOwnedDialog(program.Id(), dialog, kTimeout);
    ASSERT_NE(fileDialog, nullptr);
    ChooseFile(fileDialog, path);
    Sleep(300);
}

// Confirms a dialog of the program with its button and waits until it is
// gone.
void Press(HWND dialog, int button)
{
    PressDialogButton(dialog, button);
    EXPECT_TRUE(WaitUntilGone(dialog));
    Sleep(500);
}

TEST(ColoursInTheProgram, AColourChangedAcceptedAndBackedUpOutlivesCancelAndTheProgram)
{
    DeleteSettingsKey();
    char temp[MAX_PATH];
    GetTempPathA(sizeof temp, temp);
    const std::string backup = std::string(temp) + "orvela-backup-" + std::to_string(GetCurrentProcessId()) + ".ovc";
    DeleteFileA(backup.c_str());
    const Settings defaults = DefaultSettings();
    const COLORREF oldDepth1 = ColourOf(defaults.depthFill[1]);
    const COLORREF changed = RGB(200, 30, 160);

    Program program;
    ASSERT_NE(program.view, nullptr);
    ASSERT_GT(CaptureClient(program.view).Count(oldDepth1), 100); // the folders of C: at depth 1
    HWND dialog = program.OpenColourDialog();
    ASSERT_NE(dialog, nullptr);
    const PreviewGrid grid = GridOf(dialog);
    ScreenCapture preview = CaptureClient(dialog);
    for (int32_t depth = 0; depth < kDepthColourCount; ++depth) {
        CellBox box = CellBoxOf(grid, depth);
        EXPECT_EQ(preview.At(box.x + 2, box.y + 2), ColourOf(defaults.depthFill[depth])) << depth;
    }
    EXPECT_EQ(CellPixel(dialog, grid, kSelectedFolderCell), defaults.selectedFolderFill);
    EXPECT_EQ(CellPixel(dialog, grid, kCurrentFolderCell), defaults.currentFolderFill);

    // A right click on depth 1 opens the system's chooser at its fill; the
    // new colour is typed into its red, green and blue fields.
    CellBox depth1 = CellBoxOf(grid, 1);
    LPARAM at = MAKELPARAM(depth1.x + depth1.width / 2, depth1.y + 4);
    PostMessageA(dialog, WM_RBUTTONDOWN, MK_RBUTTON, at);
    PostMessageA(dialog, WM_RBUTTONUP, 0, at);
    HWND chooser = WaitForOwnedDialog(program.Id(), dialog, kTimeout);
    ASSERT_NE(chooser, nullptr);
    EXPECT_EQ(ControlText(GetDlgItem(chooser, COLOR_GREEN)), "179");
    SetText(GetDlgItem(chooser, COLOR_RED), std::to_string(GetRValue(changed)));
    SetText(GetDlgItem(chooser, COLOR_GREEN), std::to_string(GetGValue(changed)));
    SetText(GetDlgItem(chooser, COLOR_BLUE), std::to_string(GetBValue(changed)));
    Press(chooser, IDOK);
    EXPECT_EQ(CellPixel(dialog, grid, 1), changed);
    EXPECT_GT(CaptureClient(program.view).Count(oldDepth1), 100); // not yet accepted

    // "&Accept" repaints the view in the new colour.
    PressDialogButton(dialog, 104);
    Sleep(1000);
    ScreenCapture accepted = CaptureClient(program.view);
    EXPECT_GT(accepted.Count(changed), 100);
    EXPECT_EQ(accepted.Count(oldDepth1), 0);

    // "&Backup" through the system's save dialog.
    ThroughFileDialog(program, dialog, 106, backup);
    uint8_t saved[200];
    DWORD size = 0;
    for (int i = 0; i < 100 && size < kSchemeFileSize; ++i) {
        Sleep(50);
        HANDLE file = CreateFileA(backup.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            ReadFile(file, saved, sizeof saved, &size, nullptr);
            CloseHandle(file);
        }
    }
    DeleteFileA(backup.c_str());
    ASSERT_EQ(size, kSchemeFileSize);
    EXPECT_TRUE(SchemeMagicMatches(saved, size));
    EXPECT_EQ(saved[17] | saved[18] << 8 | saved[19] << 16, int(changed)); // depth fill 1

    // "&Restore" of the installed sample scheme through the open dialog
    // changes the preview only.
    ThroughFileDialog(program, dialog, 107, DistDirectory() + "\\standard.ovc");
    EXPECT_EQ(CellPixel(dialog, grid, 1), oldDepth1);

    // "&Cancel" keeps what was accepted, in the view and after the program.
    Press(dialog, IDCANCEL);
    ScreenCapture afterwards = CaptureClient(program.view);
    EXPECT_GT(afterwards.Count(changed), 100);
    EXPECT_EQ(afterwards.Count(oldDepth1), 0);
    program.Close();
    Settings stored = StoredSettings();
    EXPECT_EQ(ColourOf(stored.depthFill[1]), changed);
    EXPECT_EQ(ColourOf(stored.depthFill[2]), ColourOf(defaults.depthFill[2]));
}

TEST(ColoursInTheProgram, HelpOpensTheColourTopicAndOkAfterRestoringTheSampleRepaintsTheView)
{
    const COLORREF earlier = RGB(30, 40, 250);
    Settings settings = DefaultSettings();
    settings.depthFill[1] = {GetRValue(earlier), GetGValue(earlier), GetBValue(earlier)};
    WriteSettings(settings);
    const COLORREF sample = ColourOf(DefaultSettings().depthFill[1]);

    Program program;
    ASSERT_NE(program.view, nullptr);
    ASSERT_GT(CaptureClient(program.view).Count(earlier), 100);
    HWND dialog = program.OpenColourDialog();
    ASSERT_NE(dialog, nullptr);
    const PreviewGrid grid = GridOf(dialog);
    EXPECT_EQ(CellPixel(dialog, grid, 1), earlier);

    ThroughFileDialog(program, dialog, 107, DistDirectory() + "\\standard.ovc");
    EXPECT_EQ(CellPixel(dialog, grid, 1), sample);

    // "&Help" opens the help file beside the program at the colour topic.
    helpviewer::QuitHelp(kTimeout);
    PressDialogButton(dialog, 105);
    helpviewer::HelpWindow page = helpviewer::WaitForHelpPage("Colours and scheme files", kTimeout);
    EXPECT_NE(page.window, nullptr);
    EXPECT_TRUE(helpviewer::QuitHelp(kTimeout));

    Press(dialog, IDOK);
    ScreenCapture view = CaptureClient(program.view);
    EXPECT_GT(view.Count(sample), 100);
    EXPECT_EQ(view.Count(earlier), 0);
    program.Close();
    EXPECT_EQ(ColourOf(StoredSettings().depthFill[1]), sample);
}

TEST(ColoursInTheProgram, ProgramFileCarriesTheSchemeFileIconSecond)
{
    const std::string program = DistDirectory() + "\\orvel.exe";
    HINSTANCE self = GetModuleHandleA(nullptr);
    EXPECT_EQ(reinterpret_cast<UINT_PTR>(ExtractIconA(self, program.c_str(), UINT(-1))), 2u);
    HICON icons[2] = {ExtractIconA(self, program.c_str(), 0), ExtractIconA(self, program.c_str(), 1)};
    ASSERT_NE(icons[0], nullptr);
    ASSERT_NE(icons[1], nullptr);

    // Drawn on white: the second shows the scheme preview's folder cells in
    // pink and cyan, where the program icon has neither.
    COLORREF pink[2], cyan[2];
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 32, 32);
    HGDIOBJ previous = SelectObject(memory, bitmap);
    for (int i = 0; i < 2; ++i) {
        RECT all = {0, 0, 32, 32};
        FillRect(memory, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        DrawIconEx(memory, 0, 0, icons[i], 32, 32, 0, nullptr, DI_NORMAL);
        pink[i] = GetPixel(memory, 9, 14);
        cyan[i] = GetPixel(memory, 17, 14);
        DestroyIcon(icons[i]);
    }
    SelectObject(memory, previous);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    EXPECT_EQ(pink[1], RGB(255, 179, 179));
    EXPECT_EQ(cyan[1], RGB(0, 215, 215));
    EXPECT_NE(pink[0], pink[1]);
}

} // namespace
