// The colour dialog inside the test process, with the system's colour
// chooser, file dialogs and help program replaced by a fake of the
// dialog's own: its template, the painted preview, clicks, the buttons and
// the custom colours across openings.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "tests/win32/fake_system_dialogs.h"
#include "viewer/colours/colour_dialog.h"
#include "viewer/colours/scheme_file.h"
#include "viewer/colours/scheme_file_win.h"
#include "viewer/resources/resource.h"

namespace {

const char kHelpPath[] = "C:\\Program Files\\Orvela\\orvel.hlp";

// Every colour of the scheme its own.
Settings TestSettings()
{
    Settings settings = DefaultSettings();
    for (int i = 0; i < kDepthColourCount; ++i) {
        settings.depthFill[i] = {uint8_t(20 + 20 * i), uint8_t(200 - 15 * i), uint8_t(60 + 9 * i)};
        settings.depthText[i] = {uint8_t(250 - 20 * i), uint8_t(10 + 7 * i), uint8_t(240 - 3 * i)};
    }
    settings.selectedFolderFill = RGB(250, 170, 160);
    settings.currentFolderFill = RGB(10, 200, 210);
    return settings;
}

COLORREF PixelAt(HWND window, int32_t x, int32_t y)
{
    HDC context = GetDC(window);
    COLORREF pixel = GetPixel(context, x, y);
    ReleaseDC(window, context);
    return pixel;
}

int CountInBox(HWND window, const CellBox& box, COLORREF colour)
{
    HDC context = GetDC(window);
    int count = 0;
    for (int32_t y = box.y + 1; y < box.y + box.height - 1; ++y)
        for (int32_t x = box.x + 1; x < box.x + box.width - 1; ++x)
            count += GetPixel(context, x, y) == colour;
    ReleaseDC(window, context);
    return count;
}

POINT CentreOf(const CellBox& box)
{
    return {box.x + box.width / 2, box.y + box.height / 4};
}

std::function<void(ColourDialog&)>* g_steps = nullptr;

void CALLBACK RunSteps(HWND, UINT, UINT_PTR timer, DWORD)
{
    ColourDialog* dialog = currentColourDialog;
    if (!dialog || !dialog->window || !IsWindowVisible(dialog->window))
        return; // not up yet: the next tick
    KillTimer(nullptr, timer);
    HWND window = dialog->window;
    std::function<void(ColourDialog&)>* steps = g_steps;
    g_steps = nullptr;
    if (steps)
        (*steps)(*dialog);
    // Whatever the steps left open (also after a failed assertion) goes.
    PostMessageA(window, WM_COMMAND, IDCANCEL, 0);
}

// One opening of the dialog over a window of the test, on a settings block
// of its own.
class DialogRun {
public:
    explicit DialogRun(const Settings& initial = TestSettings()) : settings(initial)
    {
        // Never shown: under Wine, without a window manager, hiding a shown
        // window waits two seconds for a manager that never answers.
        owner = CreateWindowExA(0, "STATIC", "owner", WS_POPUP, 100, 80, 800, 560, nullptr, nullptr,
                                GetModuleHandleA(nullptr), nullptr);
        EXPECT_NE(owner, nullptr);
    }
    ~DialogRun() { DestroyWindow(owner); }
    DialogRun(const DialogRun&) = delete;
    DialogRun& operator=(const DialogRun&) = delete;

    // Opens the dialog, runs the steps from inside its modal loop once it
    // shows, and returns its result.
    INT_PTR Run(std::function<void(ColourDialog&)> steps)
    {
        g_steps = &steps;
        SetTimer(nullptr, 0, 20, RunSteps);
        ColourDialogContext context = {GetModuleHandleA(nullptr), owner, &settings, kHelpPath,
                                       [this] { ++recoloured; }};
        INT_PTR result = runColourDialog(context, system);
        g_steps = nullptr;
        return result;
    }

    Settings settings;
    HWND owner = nullptr;
    FakeSystemDialogs system;
    int recoloured = 0;
};

void Click(HWND window, UINT down, POINT at)
{
    LPARAM where = MAKELPARAM(at.x, at.y);
    SendMessageA(window, down, down == WM_LBUTTONDOWN ? MK_LBUTTON : MK_RBUTTON, where);
    SendMessageA(window, down + 1, 0, where);
}

uint32_t Triple(const RgbTriple& t)
{
    return ColourOf(t);
}

bool SameScheme(const ColourScheme& a, const ColourScheme& b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

std::vector<uint8_t> Encoded(const Settings& settings)
{
    std::vector<uint8_t> bytes(kSettingsBlockSize);
    EncodeSettings(settings, bytes.data());
    return bytes;
}

std::string TempPath(const char* name)
{
    char temp[MAX_PATH];
    GetTempPathA(sizeof temp, temp);
    return std::string(temp) + "orvela-dialog-" + std::to_string(GetCurrentProcessId()) + "-" + name;
}

TEST(ColourDialog, TemplateHoldsItsControlsWhereTheyBelong)
{
    DialogRun run;
    run.Run([&](ColourDialog& dialog) {
        HWND window = dialog.window;
        EXPECT_EQ(dialog.window, window);
        char caption[64] = {};
        GetWindowTextA(window, caption, sizeof caption);
        EXPECT_STREQ(caption, "Config Colors");
        LONG style = GetWindowLongA(window, GWL_STYLE);
        EXPECT_EQ(style & (WS_CAPTION | WS_SYSMENU | WS_POPUP), WS_CAPTION | WS_SYSMENU | WS_POPUP);
        EXPECT_TRUE(GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_DLGMODALFRAME);
        EXPECT_EQ(GetWindow(window, GW_OWNER), run.owner);

        struct Control {
            int id;
            const char* className;
            const char* text;
            RECT units; // left, top, width, height in dialog units
            LONG styleBits;
            bool visible;
        };
        const Control controls[] = {
            {-1, "Static", "Left click for font color", {8, 4, 108, 9}, SS_LEFT | WS_GROUP, true},
            {-1, "Static", "Right click for background color", {184, 4, 108, 9}, SS_RIGHT | WS_GROUP, true},
            {IDC_COLOURS_PREVIEW, "Static", "", {8, 16, 284, 132}, SS_BLACKFRAME, false},
            {IDOK, "Button", "&OK", {8, 152, 44, 16}, BS_DEFPUSHBUTTON | WS_TABSTOP, true},
            {IDC_COLOURS_ACCEPT, "Button", "&Accept", {60, 152, 40, 16}, WS_TABSTOP, true},
            {IDCANCEL, "Button", "&Cancel", {108, 152, 40, 16}, WS_TABSTOP | WS_GROUP, true},
            {IDC_COLOURS_BACKUP, "Button", "&Backup", {156, 152, 40, 16}, WS_TABSTOP, true},
            {IDC_COLOURS_RESTORE, "Button", "&Restore", {204, 152, 40, 16}, WS_TABSTOP, true},
            {IDC_COLOURS_HELP, "Button", "&Help", {252, 152, 40, 16}, WS_TABSTOP, true},
        };
        HWND child = GetWindow(window, GW_CHILD);
        for (const Control& c : controls) {
            SCOPED_TRACE(c.text);
            ASSERT_NE(child, nullptr);
            EXPECT_EQ(GetDlgCtrlID(child), static_cast<WORD>(c.id)); // the template keeps 16 bits
            char name[32] = {};
            GetClassNameA(child, name, sizeof name);
            EXPECT_STRCASEEQ(name, c.className);
            char text[64] = {};
            GetWindowTextA(child, text, sizeof text);
            EXPECT_STREQ(text, c.text);
            LONG childStyle = GetWindowLongA(child, GWL_STYLE);
            EXPECT_EQ(childStyle & 0x1F, c.styleBits & 0x1F);
            EXPECT_EQ(childStyle & (WS_TABSTOP | WS_GROUP), c.styleBits & (WS_TABSTOP | WS_GROUP));
            EXPECT_EQ(IsWindowVisible(child) != FALSE, c.visible);
            // Position and size are converted to pixels each on its own.
            RECT expected = c.units;
            MapDialogRect(window, &expected);
            RECT actual;
            GetWindowRect(child, &actual);
            MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&actual), 2);
            EXPECT_EQ(actual.left, expected.left);
            EXPECT_EQ(actual.top, expected.top);
            EXPECT_EQ(actual.right - actual.left, expected.right);
            EXPECT_EQ(actual.bottom - actual.top, expected.bottom);
            if (c.id == IDC_COLOURS_PREVIEW) {
                // The preview's cells are laid out from this rectangle.
                EXPECT_EQ(dialog.grid.preview.left, actual.left);
                EXPECT_EQ(dialog.grid.preview.top, actual.top);
                EXPECT_EQ(dialog.grid.preview.right, actual.right);
                EXPECT_EQ(dialog.grid.preview.bottom, actual.bottom);
            }
            child = GetWindow(child, GW_HWNDNEXT);
        }
        EXPECT_EQ(child, nullptr);

        // Centred over the main window.
        RECT own, over;
        GetWindowRect(window, &own);
        GetWindowRect(run.owner, &over);
        EXPECT_NEAR((own.left + own.right) / 2, (over.left + over.right) / 2, 1);
        EXPECT_NEAR((own.top + own.bottom) / 2, (over.top + over.bottom) / 2, 1);
    });
}

TEST(ColourDialog, PreviewShowsEveryCellInTheSchemeColours)
{
    DialogRun run;
    run.Run([&](ColourDialog& dialog) {
        HWND window = dialog.window;
        UpdateWindow(window);
        for (int32_t cell = 0; cell < kPreviewCellCount; ++cell) {
            SCOPED_TRACE(cell);
            CellBox box = CellBoxOf(dialog.grid, cell);
            EXPECT_EQ(PixelAt(window, box.x, box.y), RGB(0, 0, 0));
            EXPECT_EQ(PixelAt(window, box.x + box.width - 1, box.y + box.height - 1), RGB(0, 0, 0));
            EXPECT_EQ(PixelAt(window, box.x + 2, box.y + 2), CellFill(dialog.scheme, cell));
            // The label in its colour: depth texts, black on the folder cells.
            EXPECT_GT(CountInBox(window, box, CellLabelColour(dialog.scheme, cell)), 10);
            if (cell < kDepthColourCount) {
                EXPECT_EQ(CountInBox(window, box, RGB(0, 0, 0)), 0);
            }
        }
        // The working copy is what the settings hold.
        EXPECT_EQ(dialog.scheme.depthFill[7], Triple(run.settings.depthFill[7]));
        EXPECT_EQ(dialog.scheme.depthText[2], Triple(run.settings.depthText[2]));
        EXPECT_EQ(dialog.scheme.currentFolderFill, run.settings.currentFolderFill);
    });
}

TEST(ColourDialog, ClicksPickColoursThroughTheChooser)
{
    struct Case {
        const char* name;
        UINT down; // 0: a button-up alone
        int32_t cell;
        bool confirm;
        uint32_t ColourScheme::*folder; // the colour that changes, or
        uint32_t (ColourScheme::*depth)[kDepthColourCount];
    };
    const Case cases[] = {
        {"left on depth 3: its text", WM_LBUTTONDOWN, 3, true, nullptr, &ColourScheme::depthText},
        {"right on depth 3: its fill", WM_RBUTTONDOWN, 3, true, nullptr, &ColourScheme::depthFill},
        {"right on depth 9", WM_RBUTTONDOWN, 9, true, nullptr, &ColourScheme::depthFill},
        {"right on the selected folder", WM_RBUTTONDOWN, kSelectedFolderCell, true,
         &ColourScheme::selectedFolderFill, nullptr},
        {"right on the current folder", WM_RBUTTONDOWN, kCurrentFolderCell, true, &ColourScheme::currentFolderFill,
         nullptr},
        {"chooser cancelled", WM_RBUTTONDOWN, 5, false, nullptr, &ColourScheme::depthFill},
        {"left on the selected folder: nothing", WM_LBUTTONDOWN, kSelectedFolderCell, true, nullptr, nullptr},
        {"left on the current folder: nothing", WM_LBUTTONDOWN, kCurrentFolderCell, true, nullptr, nullptr},
        {"left button-up without its down: nothing", 0, 4, true, nullptr, nullptr},
    };
    const COLORREF chosen = RGB(90, 33, 170);
    DialogRun run;
    run.system.chosenColour = chosen;
    run.Run([&](ColourDialog& dialog) {
        HWND window = dialog.window;
        const ColourScheme fetched = dialog.scheme;
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            dialog.scheme = fetched;
            InvalidateRect(window, nullptr, TRUE);
            UpdateWindow(window);
            run.system.colourCalls.clear();
            run.system.confirmColour = c.confirm;
            uint32_t* target = c.folder ? &(dialog.scheme.*c.folder)
                                        : c.depth ? &(dialog.scheme.*c.depth)[c.cell] : nullptr;
            const uint32_t start = target ? *target : 0;
            CellBox box = CellBoxOf(dialog.grid, c.cell);
            POINT at = CentreOf(box);
            if (c.down)
                Click(window, c.down, at);
            else
                SendMessageA(window, WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));

            if (!target) {
                EXPECT_TRUE(run.system.colourCalls.empty());
                EXPECT_TRUE(SameScheme(dialog.scheme, fetched));
                continue;
            }
            ASSERT_EQ(run.system.colourCalls.size(), 1u);
            const CHOOSECOLORA& request = run.system.colourCalls[0].request;
            EXPECT_EQ(request.lStructSize, 36u);
            EXPECT_EQ(request.hwndOwner, window);
            EXPECT_EQ(request.rgbResult, start);
            EXPECT_EQ(request.Flags, DWORD(CC_RGBINIT | CC_FULLOPEN));
            EXPECT_NE(request.lpCustColors, nullptr);
            const uint32_t now = c.confirm ? chosen : start;
            EXPECT_EQ(*target, now);
            // Painted at once, not left to a later WM_PAINT.
            EXPECT_FALSE(GetUpdateRect(window, nullptr, FALSE));
            if (c.depth == &ColourScheme::depthText)
                EXPECT_GT(CountInBox(window, box, now), 10);
            else
                EXPECT_EQ(PixelAt(window, box.x + 2, box.y + 2), now);
        }
    });
    // Only the working copy changed.
    EXPECT_EQ(Encoded(run.settings), Encoded(TestSettings()));
    EXPECT_EQ(run.recoloured, 0);
}

TEST(ColourDialog, ClicksOutsideTheCellsPickNothing)
{
    DialogRun run;
    run.Run([&](ColourDialog& dialog) {
        const PreviewGrid& g = dialog.grid;
        struct Case {
            const char* name;
            POINT at;
        };
        const Case cases[] = {
            {"right of row 0", {g.preview.left + g.previewWidth, g.preview.top + 3}},
            {"right of the depth rows", {g.preview.left + g.previewWidth, g.preview.top + g.cellHeight + 5}},
            {"below the rows", {g.preview.left + 5, g.preview.top + 3 * g.cellHeight}},
            {"left of the preview", {g.preview.left - 1, g.preview.top + g.cellHeight + 5}},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            Click(dialog.window, WM_LBUTTONDOWN, c.at);
            Click(dialog.window, WM_RBUTTONDOWN, c.at);
            EXPECT_TRUE(run.system.colourCalls.empty());
        }
    });
}

TEST(ColourDialog, AcceptStoresAndRepaintsThenCancelKeepsIt)
{
    DialogRun run;
    const COLORREF accepted = RGB(11, 222, 33);
    const COLORREF dropped = RGB(44, 55, 66);
    INT_PTR result = run.Run([&](ColourDialog& dialog) {
        HWND window = dialog.window;
        run.system.chosenColour = accepted;
        Click(window, WM_RBUTTONDOWN, CentreOf(CellBoxOf(dialog.grid, 2)));
        SendMessageA(window, WM_COMMAND, MAKEWPARAM(IDC_COLOURS_ACCEPT, BN_CLICKED), 0);
        EXPECT_EQ(run.recoloured, 1);
        EXPECT_EQ(Triple(run.settings.depthFill[2]), accepted);
        EXPECT_TRUE(IsWindowVisible(window)); // stays open

        run.system.chosenColour = dropped;
        Click(window, WM_RBUTTONDOWN, CentreOf(CellBoxOf(dialog.grid, 4)));
        SendMessageA(GetDlgItem(window, IDCANCEL), BM_CLICK, 0, 0);
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(run.recoloured, 1);
    EXPECT_EQ(Triple(run.settings.depthFill[2]), accepted);
    EXPECT_EQ(Triple(run.settings.depthFill[4]), Triple(TestSettings().depthFill[4]));
}

TEST(ColourDialog, EveryWayOfClosingGivesItsResult)
{
    struct Case {
        const char* name;
        void (*close)(HWND window);
        INT_PTR result;
    };
    const Case cases[] = {
        {"OK", [](HWND w) { SendMessageA(GetDlgItem(w, IDOK), BM_CLICK, 0, 0); }, IDOK},
        {"Enter", [](HWND w) { PostMessageA(GetFocus(), WM_KEYDOWN, VK_RETURN, 0); (void)w; }, IDOK},
        {"Cancel", [](HWND w) { SendMessageA(GetDlgItem(w, IDCANCEL), BM_CLICK, 0, 0); }, IDCANCEL},
        {"Escape", [](HWND w) { PostMessageA(GetFocus(), WM_KEYDOWN, VK_ESCAPE, 0); (void)w; }, IDCANCEL},
        {"close box", [](HWND w) { PostMessageA(w, WM_SYSCOMMAND, SC_CLOSE, 0); }, IDCANCEL},
    };
    const COLORREF chosen = RGB(123, 45, 67);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DialogRun run;
        run.system.chosenColour = chosen;
        INT_PTR result = run.Run([&](ColourDialog& dialog) {
            Click(dialog.window, WM_RBUTTONDOWN, CentreOf(CellBoxOf(dialog.grid, kCurrentFolderCell)));
            c.close(dialog.window);
        });
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(run.settings.currentFolderFill, c.result == IDOK ? chosen : TestSettings().currentFolderFill);
        EXPECT_EQ(run.recoloured, 0); // after OK the caller repaints
    }
}

TEST(ColourDialog, HelpOpensTheColourTopicOverTheMainWindow)
{
    DialogRun run;
    run.Run([&](ColourDialog& dialog) {
        SendMessageA(GetDlgItem(dialog.window, IDC_COLOURS_HELP), BM_CLICK, 0, 0);
        EXPECT_TRUE(IsWindowVisible(dialog.window));
    });
    ASSERT_EQ(run.system.helpCalls.size(), 1u);
    const FakeSystemDialogs::HelpCall& call = run.system.helpCalls[0];
    EXPECT_EQ(call.owner, run.owner);
    EXPECT_EQ(call.file, kHelpPath);
    EXPECT_EQ(call.command, UINT(HELP_CONTEXT));
    EXPECT_EQ(call.data, 1u);
}

TEST(ColourDialog, BackupAndRestoreGoThroughSchemeFiles)
{
    const std::string path = TempPath("scheme.ovc");
    ColourScheme stored = {};
    for (int i = 0; i < kDepthColourCount; ++i) {
        stored.depthFill[i] = RGB(5 * i, 100, 200 - 5 * i);
        stored.depthText[i] = RGB(200, 10 * i, 0);
    }
    stored.selectedFolderFill = RGB(1, 2, 250);
    stored.currentFolderFill = RGB(250, 2, 1);
    uint8_t bytes[kSchemeFileSize];
    EncodeSchemeFile(stored, bytes);

    struct Case {
        const char* name;
        bool backup;
        std::string chosen; // empty: the file dialog is cancelled
        bool fileHoldsTheScheme; // before the button, for restoring
        const char* message;
    };
    const Case cases[] = {
        {"restore cancelled", false, "", true, nullptr},
        {"restore of a file that is no scheme", false, path, false, kNotAScheme},
        {"restore", false, path, true, nullptr},
        {"backup cancelled", true, "", false, nullptr},
        {"backup", true, path, false, nullptr},
    };
    DialogRun run;
    run.Run([&](ColourDialog& dialog) {
        HWND window = dialog.window;
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            DeleteFileA(path.c_str());
            if (!c.backup) {
                FILE* out = std::fopen(path.c_str(), "wb");
                ASSERT_NE(out, nullptr);
                if (c.fileHoldsTheScheme)
                    std::fwrite(bytes, 1, sizeof bytes, out);
                else
                    std::fputs("no scheme", out);
                std::fclose(out);
            }
            run.system.chosenFile = c.chosen;
            run.system.fileCalls.clear();
            run.system.messages.clear();
            const ColourScheme before = dialog.scheme;
            UpdateWindow(window);
            // Something else over the preview, which restoring paints over.
            HDC context = GetDC(window);
            RECT preview = {dialog.grid.preview.left, dialog.grid.preview.top, dialog.grid.preview.right,
                            dialog.grid.preview.bottom};
            FillRect(context, &preview, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
            ReleaseDC(window, context);

            SendMessageA(GetDlgItem(window, c.backup ? IDC_COLOURS_BACKUP : IDC_COLOURS_RESTORE), BM_CLICK, 0, 0);
            ASSERT_EQ(run.system.fileCalls.size(), 1u);
            EXPECT_EQ(run.system.fileCalls[0].save, c.backup);
            EXPECT_EQ(run.system.fileCalls[0].request.hwndOwner, window);
            if (c.message) {
                ASSERT_EQ(run.system.messages.size(), 1u);
                EXPECT_EQ(run.system.messages[0].text, c.message);
                EXPECT_EQ(run.system.messages[0].owner, window);
            } else {
                EXPECT_TRUE(run.system.messages.empty());
            }

            bool loaded = !c.backup && !c.chosen.empty() && c.fileHoldsTheScheme;
            EXPECT_TRUE(SameScheme(dialog.scheme, loaded ? stored : before));
            if (!c.backup) {
                UpdateWindow(window);
                CellBox cell = CellBoxOf(dialog.grid, 6);
                EXPECT_EQ(PixelAt(window, cell.x + 2, cell.y + 2), dialog.scheme.depthFill[6]);
            }
            std::vector<uint8_t> written(200);
            FILE* in = std::fopen(path.c_str(), "rb");
            size_t size = in ? std::fread(written.data(), 1, written.size(), in) : 0;
            if (in)
                std::fclose(in);
            if (c.backup && !c.chosen.empty()) {
                uint8_t expected[kSchemeFileSize];
                EncodeSchemeFile(dialog.scheme, expected);
                ASSERT_EQ(size, kSchemeFileSize);
                EXPECT_EQ(std::memcmp(written.data(), expected, size), 0);
            } else if (c.backup) {
                EXPECT_EQ(in, nullptr);
            }
        }
    });
    // Files change only the working copy.
    EXPECT_EQ(Encoded(run.settings), Encoded(TestSettings()));
    DeleteFileA(path.c_str());
}

TEST(ColourDialog, CustomColoursSurviveALaterOpening)
{
    const COLORREF custom = RGB(17, 171, 71);
    {
        DialogRun run;
        run.system.customSlot = 5;
        run.system.customColour = custom;
        run.Run([&](ColourDialog& dialog) { Click(dialog.window, WM_LBUTTONDOWN, CentreOf(CellBoxOf(dialog.grid, 0))); });
        ASSERT_EQ(run.system.colourCalls.size(), 1u);
        EXPECT_NE(run.system.colourCalls[0].customColours[5], custom);
    }
    DialogRun run;
    run.Run([&](ColourDialog& dialog) {
        Click(dialog.window, WM_RBUTTONDOWN, CentreOf(CellBoxOf(dialog.grid, 1)));
        Click(dialog.window, WM_RBUTTONDOWN, CentreOf(CellBoxOf(dialog.grid, 2)));
    });
    ASSERT_EQ(run.system.colourCalls.size(), 2u);
    for (const FakeSystemDialogs::ColourCall& call : run.system.colourCalls) {
        EXPECT_EQ(call.customColours[5], custom);
        EXPECT_EQ(call.customColours[4], RGB(255, 255, 255));
    }
}

} // namespace
