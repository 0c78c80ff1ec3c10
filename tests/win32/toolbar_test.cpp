// The main toolbar under Wine, on a main window of the test's own whose
// procedure dispatches through the frame registry like the viewer's.
#include <windows.h>

#include <commctrl.h>
#include <windowsx.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "viewer/base/registry.h"
#include "viewer/frame/globals.h"
#include "viewer/frame/toolbar.h"
#include "viewer/resources/resource.h"

namespace {

const char kMainClass[] = "toolbar_test_main";

LRESULT CALLBACK MainProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    int32_t result;
    if (g_frameRegistry && g_frameRegistry->Dispatch(message, wParam, lParam, &result))
        return result;
    return DefWindowProcA(window, message, wParam, lParam);
}

// Writes the commands that reach the main window, in order, beside the
// test's own marks; notifications go to a list of their own, because the
// control sends several of them on every click.
struct Recorder {
    std::vector<std::string> log;
    std::vector<UINT> notifications;

    void OnCommand(uint32_t wParam, int32_t)
    {
        log.push_back("command " + std::to_string(LOWORD(wParam)) + " code " + std::to_string(HIWORD(wParam)));
    }
    void OnNotify(uint32_t, int32_t lParam)
    {
        notifications.push_back(reinterpret_cast<NMHDR*>(lParam)->code);
    }
};

// One main window for the whole suite: destroying a visible top-level
// window costs Wine two seconds without a window manager. Every test gets a
// fresh toolbar on it.
struct ToolbarTest : ::testing::Test {
    static void SetUpTestSuite()
    {
        WNDCLASSEXA wc = {};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = MainProcedure;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
        wc.lpszClassName = kMainClass;
        RegisterClassExA(&wc);
        g_instance = GetModuleHandleA(nullptr);
        g_frameRegistry = new MessageRegistry;
        main = CreateWindowExA(0, kMainClass, "toolbar test", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 600, 400,
                               nullptr, nullptr, g_instance, nullptr);
    }

    static void TearDownTestSuite()
    {
        DestroyWindow(main);
        delete g_frameRegistry;
        g_frameRegistry = nullptr;
    }

    void SetUp() override
    {
        ASSERT_NE(main, nullptr);
        MoveWindow(main, 50, 50, 600, 400, TRUE);
        g_frameRegistry->Subscribe(WM_COMMAND, &recorder, &Recorder::OnCommand, true, 0);
        g_frameRegistry->Subscribe(WM_NOTIFY, &recorder, &Recorder::OnNotify, true, 0);
        toolbar = new Toolbar(main);
        ASSERT_NE(toolbar, nullptr);
        control = toolbar->window;
    }

    void TearDown() override
    {
        delete toolbar;
        g_frameRegistry->Unsubscribe(WM_COMMAND, &recorder, &Recorder::OnCommand);
        g_frameRegistry->Unsubscribe(WM_NOTIFY, &recorder, &Recorder::OnNotify);
        // In the viewer the control goes with the main window.
        DestroyWindow(control);
    }

    int IndexOf(int command) const
    {
        return static_cast<int>(SendMessageA(toolbar->window, TB_COMMANDTOINDEX, command, 0));
    }

    LPARAM CentreOf(int command) const
    {
        RECT r = {};
        EXPECT_TRUE(SendMessageA(toolbar->window, TB_GETITEMRECT, IndexOf(command), reinterpret_cast<LPARAM>(&r)));
        return MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }

    bool Pressed(int command) const { return SendMessageA(toolbar->window, TB_ISBUTTONPRESSED, command, 0) != 0; }

    // Sends the mouse message to the toolbar as the system would deliver
    // it, with a mark in the log before it.
    void Mouse(UINT message, int command)
    {
        const char* name = message == WM_LBUTTONDOWN ? "down" : message == WM_LBUTTONUP ? "up" : "double";
        recorder.log.push_back(name);
        SendMessageA(toolbar->window, message, message == WM_LBUTTONUP ? 0 : MK_LBUTTON, CentreOf(command));
    }

    int ClientWidth() const
    {
        RECT client;
        GetClientRect(main, &client);
        return client.right;
    }

    int ToolbarWidth() const
    {
        RECT r;
        GetWindowRect(toolbar->window, &r);
        return r.right - r.left;
    }

    static HWND main;
    Toolbar* toolbar = nullptr;
    HWND control = nullptr;
    Recorder recorder;
};

HWND ToolbarTest::main = nullptr;

struct ExpectedButton {
    int image;
    int command;
    BYTE style;
    const char* tip;
    bool popup;
};

const ExpectedButton kExpected[] = {
    {0, 140, TBSTYLE_CHECK, "View Menu", false},
    {1, 141, TBSTYLE_CHECK, "View Toolbar", false},
    {0, 0, TBSTYLE_SEP, nullptr, false},
    {2, 142, TBSTYLE_BUTTON, "Mainmenu", true},
    {8, 146, TBSTYLE_BUTTON, "Blend in Deep", true},
    {3, 143, TBSTYLE_BUTTON, "Drivelist", true},
    {0, 0, TBSTYLE_SEP, nullptr, false},
    {5, 130, TBSTYLE_CHECK, "View Explorer", false},
    {6, 131, TBSTYLE_CHECK, "Synchronize Placement", false},
    {0, 0, TBSTYLE_SEP, nullptr, false},
    {4, 102, TBSTYLE_BUTTON, "Refresh Directory", false},
    {0, 0, TBSTYLE_SEP, nullptr, false},
    {7, 105, TBSTYLE_BUTTON, "Display Help", false},
};

TEST_F(ToolbarTest, HoldsTheThirteenButtonsOfTheTable)
{
    ASSERT_EQ(SendMessageA(toolbar->window, TB_BUTTONCOUNT, 0, 0), 13);
    for (int i = 0; i < 13; ++i) {
        const ExpectedButton& e = kExpected[i];
        SCOPED_TRACE("button " + std::to_string(i) + " " + (e.tip ? e.tip : "separator"));
        TBBUTTON b = {};
        ASSERT_TRUE(SendMessageA(toolbar->window, TB_GETBUTTON, i, reinterpret_cast<LPARAM>(&b)));
        EXPECT_EQ(b.idCommand, e.command);
        EXPECT_EQ(b.fsStyle, e.style);
        EXPECT_EQ(b.dwData, DWORD_PTR(e.popup ? 1 : 0));
        if (e.style != TBSTYLE_SEP) {
            EXPECT_EQ(b.iBitmap, e.image);
            EXPECT_TRUE(b.fsState & TBSTATE_ENABLED);
        }
    }
}

TEST_F(ToolbarTest, IsAHiddenChildWithTooltipsAndControlIdOne)
{
    HWND w = toolbar->window;
    char className[64] = {};
    GetClassNameA(w, className, sizeof className);
    EXPECT_STREQ(className, TOOLBARCLASSNAMEA);
    EXPECT_EQ(GetParent(w), main);
    EXPECT_EQ(GetDlgCtrlID(w), 1);
    LONG style = GetWindowLongA(w, GWL_STYLE);
    EXPECT_TRUE(style & WS_CHILD);
    EXPECT_TRUE(style & TBSTYLE_TOOLTIPS);
    EXPECT_FALSE(style & WS_VISIBLE);
    EXPECT_NE(SendMessageA(w, TB_GETTOOLTIPS, 0, 0), 0);

    toolbar->Show(true);
    EXPECT_TRUE(IsWindowVisible(w));
    EXPECT_TRUE(toolbar->IsShown());
    toolbar->Show(false);
    EXPECT_FALSE(IsWindowVisible(w));
}

TEST_F(ToolbarTest, KeepsOneTipEntryPerButtonInTableOrder)
{
    int i = 0;
    for (TipEntry* tip = toolbar->tips.FirstAs<TipEntry>(); tip; tip = toolbar->tips.NextAs(tip), ++i) {
        ASSERT_LT(i, 13);
        SCOPED_TRACE(i);
        EXPECT_EQ(tip->command, kExpected[i].command);
        if (kExpected[i].tip)
            EXPECT_STREQ(tip->text, kExpected[i].tip);
        else
            EXPECT_EQ(tip->text, nullptr);
    }
    EXPECT_EQ(i, 13);
}

TEST_F(ToolbarTest, ImagesComeFromTheNineImageBitmap)
{
    HBITMAP bitmap = static_cast<HBITMAP>(
        LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDB_TOOLBAR), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    ASSERT_NE(bitmap, nullptr);
    DIBSECTION dib = {};
    ASSERT_EQ(GetObjectA(bitmap, sizeof dib, &dib), int(sizeof dib));
    EXPECT_EQ(dib.dsBm.bmWidth, 9 * 18);
    EXPECT_EQ(dib.dsBm.bmHeight, 17);
    EXPECT_TRUE(dib.dsBmih.biBitCount == 4 || dib.dsBmih.biBitCount == 8) << dib.dsBmih.biBitCount;

    // Every image has something drawn on the button face.
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ previous = SelectObject(dc, bitmap);
    for (int image = 0; image < 9; ++image) {
        int drawn = 0;
        for (int y = 0; y < 17; ++y)
            for (int x = 0; x < 18; ++x)
                drawn += GetPixel(dc, image * 18 + x, y) != RGB(192, 192, 192);
        EXPECT_GT(drawn, 20) << "image " << image;
    }
    SelectObject(dc, previous);
    DeleteDC(dc);
    DeleteObject(bitmap);

    EXPECT_EQ(SendMessageA(toolbar->window, TB_GETBITMAP, 146, 0), 8);
}

// Asks the toolbar for a tip the way its tooltip does.
struct TipReply {
    LRESULT result;
    NMTTDISPINFOA info;
};

char g_untouched[] = "untouched";

TipReply AskTip(HWND toolbar, UINT_PTR id, UINT code = TTN_NEEDTEXTA)
{
    TipReply reply = {};
    reply.info.hdr.hwndFrom = reinterpret_cast<HWND>(SendMessageA(toolbar, TB_GETTOOLTIPS, 0, 0));
    reply.info.hdr.idFrom = id;
    reply.info.hdr.code = code;
    reply.info.lpszText = g_untouched;
    reply.info.hinst = reinterpret_cast<HINSTANCE>(GetModuleHandleA(nullptr));
    reply.result = SendMessageA(toolbar, WM_NOTIFY, id, reinterpret_cast<LPARAM>(&reply.info));
    return reply;
}

TEST_F(ToolbarTest, TipsAnswerFromTheTable)
{
    for (const ExpectedButton& e : kExpected) {
        if (!e.tip)
            continue;
        SCOPED_TRACE(e.tip);
        TipReply reply = AskTip(toolbar->window, e.command);
        EXPECT_EQ(reply.result, 0);
        ASSERT_NE(reply.info.lpszText, nullptr);
        EXPECT_STREQ(reply.info.lpszText, e.tip);
        EXPECT_EQ(reply.info.hinst, nullptr);
    }
    TipReply drives = AskTip(toolbar->window, 143);
    EXPECT_STREQ(drives.info.lpszText, "Drivelist");
}

// The control's tooltip asks in the wide form; the answer is a copy of the
// table's text in the reply's own buffer.
TEST_F(ToolbarTest, TipsAnswerTheWideRequestToo)
{
    struct Case {
        UINT_PTR id;
        const wchar_t* text; // null: nothing answered
    };
    const Case cases[] = {{143, L"Drivelist"}, {131, L"Synchronize Placement"}, {0, nullptr}, {999, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.id));
        NMTTDISPINFOW info = {};
        info.hdr.hwndFrom = reinterpret_cast<HWND>(SendMessageA(control, TB_GETTOOLTIPS, 0, 0));
        info.hdr.idFrom = c.id;
        info.hdr.code = TTN_NEEDTEXTW;
        wchar_t untouched[] = L"untouched";
        info.lpszText = untouched;
        EXPECT_EQ(SendMessageA(control, WM_NOTIFY, c.id, reinterpret_cast<LPARAM>(&info)), 0);
        if (c.text) {
            EXPECT_EQ(info.lpszText, info.szText);
            EXPECT_EQ(std::wstring(info.szText), c.text);
            EXPECT_EQ(info.hinst, nullptr);
        } else {
            EXPECT_EQ(info.lpszText, untouched);
            EXPECT_EQ(info.szText[0], L'\0');
        }
    }
}

TEST_F(ToolbarTest, SeparatorsAndUnknownIdsAnswerNothing)
{
    for (UINT_PTR id : {UINT_PTR(0), UINT_PTR(999)}) {
        SCOPED_TRACE(id);
        TipReply reply = AskTip(toolbar->window, id);
        EXPECT_EQ(reply.result, 0);
        EXPECT_EQ(reply.info.lpszText, g_untouched);
        EXPECT_EQ(reply.info.hinst, GetModuleHandleA(nullptr));
    }
}

// The control's own procedure hands a wide tooltip request on to the main
// window; the toolbar keeps every notification to itself, answered or not.
TEST_F(ToolbarTest, NotificationsGoNoFurther)
{
    // The control creates its tooltip on first demand and reports that.
    HWND tip = reinterpret_cast<HWND>(SendMessageA(control, TB_GETTOOLTIPS, 0, 0));
    struct Case {
        UINT code;
        UINT_PTR id;
    };
    const Case cases[] = {
        {UINT(TTN_NEEDTEXTA), 143}, {UINT(TTN_NEEDTEXTW), 143}, {UINT(TTN_NEEDTEXTW), 0},
        {UINT(TTN_NEEDTEXTW), 999}, {UINT(TTN_SHOW), 143},      {UINT(TTN_POP), 143},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.code)) + " for " + std::to_string(c.id));
        // Room for either form of the record.
        union {
            NMTTDISPINFOA ansi;
            NMTTDISPINFOW wide;
        } record = {};
        record.wide.hdr = {tip, c.id, c.code};
        recorder.notifications.clear();
        EXPECT_EQ(SendMessageA(control, WM_NOTIFY, c.id, reinterpret_cast<LPARAM>(&record)), 0);
        EXPECT_TRUE(recorder.notifications.empty()) << int(recorder.notifications.front());
    }
}

// Rests the real mouse pointer on a button and pumps messages until the
// tooltip shows or the time is up; returns the text it shows, if any.
std::string Hover(HWND control, LPARAM centre, DWORD milliseconds)
{
    POINT p = {GET_X_LPARAM(centre), GET_Y_LPARAM(centre)};
    ClientToScreen(control, &p);
    HWND tip = reinterpret_cast<HWND>(SendMessageA(control, TB_GETTOOLTIPS, 0, 0));
    DWORD end = GetTickCount() + milliseconds;
    for (int step = 0; GetTickCount() < end; ++step) {
        // A few small moves, as a hand would make, then rest.
        if (step < 3)
            SetCursorPos(p.x + step, p.y);
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        if (IsWindowVisible(tip)) {
            char text[100] = {};
            GetWindowTextA(tip, text, sizeof text);
            return text;
        }
        Sleep(20);
    }
    return std::string();
}

TEST_F(ToolbarTest, HoveringShowsTheTipOfTheButtonOnly)
{
    toolbar->Show(true);
    HWND tip = reinterpret_cast<HWND>(SendMessageA(control, TB_GETTOOLTIPS, 0, 0));
    ASSERT_NE(tip, nullptr);
    DWORD wait = 4 * static_cast<DWORD>(SendMessageA(tip, TTM_GETDELAYTIME, TTDT_INITIAL, 0)) + 500;

    RECT separator = {};
    ASSERT_TRUE(SendMessageA(control, TB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&separator)));
    LPARAM separatorCentre = MAKELPARAM((separator.left + separator.right) / 2, (separator.top + separator.bottom) / 2);
    EXPECT_EQ(Hover(control, separatorCentre, wait), "");
    EXPECT_EQ(Hover(control, CentreOf(143), wait), "Drivelist");
    SetCursorPos(0, 0);
}

TEST_F(ToolbarTest, PopupButtonsActOnMouseDown)
{
    toolbar->Show(true);
    struct Case {
        const char* name;
        int command;
        UINT message;
    };
    const Case cases[] = {
        {"Mainmenu", 142, WM_LBUTTONDOWN},
        {"Blend in Deep", 146, WM_LBUTTONDOWN},
        {"Drivelist", 143, WM_LBUTTONDOWN},
        {"Blend in Deep, double click", 146, WM_LBUTTONDBLCLK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        recorder.log.clear();
        Mouse(c.message, c.command);
        EXPECT_FALSE(Pressed(c.command));
        EXPECT_NE(GetCapture(), toolbar->window);
        Mouse(WM_LBUTTONUP, c.command);
        const std::string command = "command " + std::to_string(c.command) + " code 0";
        const std::string mark = c.message == WM_LBUTTONDOWN ? "down" : "double";
        EXPECT_EQ(recorder.log, (std::vector<std::string>{mark, command, "up"}));
    }
}

TEST_F(ToolbarTest, OtherButtonsActOnRelease)
{
    toolbar->Show(true);
    struct Case {
        const char* name;
        int command;
        bool checks;
    };
    const Case cases[] = {
        {"Refresh Directory", 102, false},
        {"Display Help", 105, false},
        {"View Toolbar", 141, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        recorder.log.clear();
        Mouse(WM_LBUTTONDOWN, c.command);
        EXPECT_TRUE(Pressed(c.command));
        Mouse(WM_LBUTTONUP, c.command);
        EXPECT_FALSE(Pressed(c.command));
        const std::string command = "command " + std::to_string(c.command) + " code 0";
        EXPECT_EQ(recorder.log, (std::vector<std::string>{"down", "up", command}));
        EXPECT_EQ(toolbar->IsButtonChecked(c.command), c.checks);
    }
}

TEST_F(ToolbarTest, ChecksButtonsForTheApplication)
{
    for (int command : {130, 131, 140, 141}) {
        SCOPED_TRACE(command);
        toolbar->CheckButton(command, true);
        EXPECT_TRUE(SendMessageA(toolbar->window, TB_ISBUTTONCHECKED, command, 0));
        toolbar->CheckButton(command, false);
        EXPECT_FALSE(toolbar->IsButtonChecked(command));
    }
}

TEST_F(ToolbarTest, KeepsTheWidthOfTheClientArea)
{
    struct Case {
        const char* name;
        bool shown;
        int width, height;
    };
    const Case cases[] = {
        {"hidden, wider", false, 800, 500},
        {"shown, narrower", true, 420, 300},
        {"shown, wider", true, 900, 600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        toolbar->Show(c.shown);
        MoveWindow(main, 30, 30, c.width, c.height, TRUE);
        EXPECT_EQ(ToolbarWidth(), ClientWidth());
        RECT r;
        GetWindowRect(toolbar->window, &r);
        POINT topLeft = {r.left, r.top};
        ScreenToClient(main, &topLeft);
        EXPECT_EQ(topLeft.x, 0);
        EXPECT_EQ(topLeft.y, 0);
    }
}

TEST_F(ToolbarTest, DestructionGivesTheControlItsOwnBehaviourBack)
{
    LONG_PTR ownProcedure = reinterpret_cast<LONG_PTR>(toolbar->previousProcedure);
    ShowWindow(control, SW_SHOW);
    delete toolbar;
    toolbar = nullptr;

    EXPECT_EQ(GetWindowLongPtrA(control, GWLP_WNDPROC), ownProcedure);
    EXPECT_LT(g_frameRegistry->FindEntry(WM_SIZE), 0);

    // The popup button is an ordinary button again: nothing on mouse-down.
    recorder.log.clear();
    RECT r = {};
    SendMessageA(control, TB_GETITEMRECT, SendMessageA(control, TB_COMMANDTOINDEX, 146, 0),
                 reinterpret_cast<LPARAM>(&r));
    LPARAM centre = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    SendMessageA(control, WM_LBUTTONDOWN, MK_LBUTTON, centre);
    EXPECT_TRUE(recorder.log.empty());
    SendMessageA(control, WM_LBUTTONUP, 0, centre);
    EXPECT_EQ(recorder.log, (std::vector<std::string>{"command 146 code 0"}));
}

} // namespace
