// Walking the tree under Wine with the real Application in the test process,
// on drive W: (mapped by the test session to a folder of its own): the keys,
// clicks and double-clicks, dragging, the smooth scroll worker, painting and
// hit-testing at a scroll position; and viewer processes closed during a
// glide.
#include <windows.h>

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "tests/win32/test_support.h"
#include "tests/win32/viewer_fixture.h"
#include "viewer/frame/application.h"
#include "viewer/tree/directory_node.h"
#include "viewer/tree/node_origin.h"
#include "viewer/view/box_geometry.h"
#include "viewer/view/stepper.h"

using namespace testsupport;
using namespace viewertest;

namespace {

// W: holds atlas (north with deep, south, east with x) and mosaic with
// twelve tiles of long names, which make the expanded canvas wide.
void BuildDriveW()
{
    std::vector<std::string> folders = {"W:\\atlas",         "W:\\atlas\\north", "W:\\atlas\\north\\deep",
                                        "W:\\atlas\\south",  "W:\\atlas\\east",  "W:\\atlas\\east\\x",
                                        "W:\\mosaic"};
    for (int i = 1; i <= 12; ++i)
        folders.push_back("W:\\mosaic\\tile number " + std::to_string(i) + " of the mosaic");
    MakeFolders(folders);
}

// Settings whose main window is smaller than W:'s expanded canvas.
Settings SmallWindowSettings()
{
    Settings settings = DefaultSettings();
    settings.windowRect = {0, 0, 260, 230};
    return settings;
}

// The canvas as it is now, read back through a DIB.
ScreenCapture CaptureCanvas(const Application& app)
{
    ScreenCapture capture;
    capture.width = app.view.canvasWidth;
    capture.height = app.view.canvasHeight;
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = capture.width;
    info.bmiHeader.biHeight = -capture.height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(app.view.memoryDC, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HDC copy = CreateCompatibleDC(app.view.memoryDC);
    HGDIOBJ previous = SelectObject(copy, bitmap);
    BitBlt(copy, 0, 0, capture.width, capture.height, app.view.memoryDC, 0, 0, SRCCOPY);
    GdiFlush();
    const auto* quads = static_cast<const RGBQUAD*>(bits);
    for (int i = 0; i < capture.width * capture.height; ++i)
        capture.pixels.push_back(RGB(quads[i].rgbRed, quads[i].rgbGreen, quads[i].rgbBlue));
    SelectObject(copy, previous);
    DeleteDC(copy);
    DeleteObject(bitmap);
    return capture;
}

// Pumps until the condition holds; false when it did not within the time.
template <typename Condition>
bool PumpUntil(Condition done, DWORD milliseconds = 5000)
{
    DWORD start = GetTickCount();
    while (!done()) {
        if (GetTickCount() - start > milliseconds)
            return false;
        Pump(1);
    }
    return true;
}

// Every node of the tree, parents before children.
std::vector<DirectoryNode*> AllNodes(DirectoryNode* root)
{
    std::vector<DirectoryNode*> nodes = {root};
    for (size_t i = 0; i < nodes.size(); ++i)
        for (int32_t c = 0; c < nodes[i]->childCount; ++c)
            nodes.push_back(nodes[i]->children[c]);
    return nodes;
}

void Key(const Application& app, UINT virtualKey)
{
    SendMessageA(g_mainWindow, WM_KEYDOWN, virtualKey, 0);
    WaitForGlide(app);
}

// The client point of a node's front face, just above its bottom edge.
POINT FrontFacePoint(const Application& app, const DirectoryNode* node)
{
    BoxShape box = ShapeAt(app, node);
    return {box.x + 3 - app.view.scrollX, CanvasY(box.y + 2, app.view.canvasHeight) - app.view.scrollY};
}

LPARAM At(POINT point)
{
    return MAKELPARAM(point.x, point.y);
}

// The messages of a double-click as the view gets them.
void DoubleClick(const Application& app, POINT point, bool left)
{
    UINT down = left ? WM_LBUTTONDOWN : WM_RBUTTONDOWN;
    WPARAM button = left ? MK_LBUTTON : MK_RBUTTON;
    SendMessageA(app.view.window, down, button, At(point));
    SendMessageA(app.view.window, down + 1, 0, At(point));
    SendMessageA(app.view.window, down + 2, button, At(point));
    SendMessageA(app.view.window, down + 1, 0, At(point));
    WaitForGlide(app);
}

bool SelectionShown(const Application& app, const DirectoryNode* node)
{
    return FrontFacePixel(app, node) == app.settings.selectedFolderFill;
}

class WalkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        DeleteSettingsKey();
        BuildDriveW();
    }
    void TearDown() override { DeleteSettingsKey(); }

    // The viewer on W:, read blendDepth levels deep.
    Application& Open(RunningViewer& viewer, UINT blendCommand)
    {
        viewer.Command(blendCommand);
        viewer.ChangeDriveTo('W');
        EXPECT_STREQ(viewer.app->rootNode->name, "W:\\");
        return *viewer.app;
    }
};

TEST_F(WalkTest, ArrowKeysMoveTheSelectionEnterUnfoldsItEscFoldsItAgain)
{
    WriteSettings(LargeWindowSettings());
    RunningViewer viewer;
    Application& app = Open(viewer, IDM_BLEND_0 + 1);
    DirectoryNode* root = app.rootNode;
    ASSERT_EQ(root->childCount, 2);

    // At the root only Up moves.
    for (UINT key : {VK_LEFT, VK_RIGHT, VK_DOWN, VK_HOME}) {
        Key(app, key);
        EXPECT_EQ(app.selectedNode, root) << key;
    }
    EXPECT_TRUE(SelectionShown(app, root));

    Key(app, VK_UP);
    DirectoryNode* first = root->children[0];
    ASSERT_EQ(app.selectedNode, first);
    EXPECT_TRUE(SelectionShown(app, first));
    EXPECT_EQ(FrontFacePixel(app, root), Fill(app, 0));
    ASSERT_TRUE(first->hasUnscanned);

    // Enter: the first child becomes current and its children are read and
    // drawn in depth 2's fill where the new layout puts them.
    Key(app, VK_RETURN);
    EXPECT_EQ(app.currentNode, first);
    ASSERT_GT(first->childCount, 1);
    EXPECT_FALSE(first->collapsed);
    for (int32_t i = 0; i < first->childCount; ++i)
        EXPECT_EQ(FrontFacePixel(app, first->children[i]), Fill(app, 2)) << first->children[i]->name;
    EXPECT_GT(CaptureCanvas(app).Count(Fill(app, 2)), 0);
    EXPECT_GT(CaptureClient(app.view.window).Count(Fill(app, 2)), 0);

    // Up, then Right round the children: back to the first; Left wraps to
    // the last; Down returns to the parent at its own origin.
    Key(app, VK_UP);
    DirectoryNode* child = first->children[0];
    EXPECT_EQ(app.selectedNode, child);
    for (int32_t i = 1; i <= first->childCount; ++i) {
        Key(app, VK_RIGHT);
        EXPECT_EQ(app.selectedNode, first->children[i % first->childCount]);
    }
    Key(app, VK_LEFT);
    EXPECT_EQ(app.selectedNode, first->children[first->childCount - 1]);
    EXPECT_TRUE(SelectionShown(app, first->children[first->childCount - 1]));
    EXPECT_EQ(FrontFacePixel(app, child), Fill(app, 2));
    Key(app, VK_DOWN);
    EXPECT_EQ(app.selectedNode, first);
    LayoutPoint at = NodeOrigin(*first, app.metrics);
    EXPECT_EQ(app.selectedX, at.x);
    EXPECT_EQ(app.selectedY, at.y);

    // Esc folds it: the children stay in memory but are drawn no more.
    Key(app, VK_ESCAPE);
    EXPECT_TRUE(first->collapsed);
    EXPECT_GT(first->childCount, 1);
    EXPECT_EQ(app.currentNode, first);
    EXPECT_EQ(CaptureCanvas(app).Count(Fill(app, 2)), 0);
    EXPECT_EQ(CaptureClient(app.view.window).Count(Fill(app, 2)), 0);
    // Up on the folded node does nothing.
    Key(app, VK_UP);
    EXPECT_EQ(app.selectedNode, first);
}

TEST_F(WalkTest, EnterUnfoldsBlendDepthLevelsAndWithZeroReadsNothing)
{
    WriteSettings(LargeWindowSettings());
    RunningViewer viewer;
    Application& app = Open(viewer, IDM_BLEND_0);
    DirectoryNode* root = app.rootNode;
    ASSERT_TRUE(root->collapsed);
    ASSERT_TRUE(root->hasUnscanned);

    HBITMAP canvas = app.view.canvas;
    Key(app, VK_RETURN);
    EXPECT_EQ(app.currentNode, root);
    EXPECT_TRUE(root->hasUnscanned);
    EXPECT_EQ(root->childCount, 0);
    EXPECT_EQ(app.view.canvas, canvas); // no full redraw either

    viewer.Command(IDM_BLEND_0 + 1);
    Key(app, VK_RETURN);
    EXPECT_EQ(app.currentNode, root);
    ASSERT_EQ(root->childCount, 2);
    EXPECT_FALSE(root->collapsed);
    for (int32_t i = 0; i < root->childCount; ++i) {
        EXPECT_EQ(FrontFacePixel(app, root->children[i]), Fill(app, 1));
        EXPECT_TRUE(root->children[i]->hasUnscanned); // one level only
    }
}

TEST_F(WalkTest, LeftDoubleClickDoesWhatEnterDoes)
{
    WriteSettings(LargeWindowSettings());
    std::vector<std::vector<COLORREF>> canvases;
    for (bool byMouse : {false, true}) {
        SCOPED_TRACE(byMouse ? "double-click" : "Enter");
        RunningViewer viewer;
        Application& app = Open(viewer, IDM_BLEND_0 + 1);
        DirectoryNode* first = app.rootNode->children[0];
        POINT point = FrontFacePoint(app, first);
        if (byMouse) {
            DoubleClick(app, point, true);
        } else {
            SendMessageA(app.view.window, WM_LBUTTONDOWN, MK_LBUTTON, At(point));
            SendMessageA(app.view.window, WM_LBUTTONUP, 0, At(point));
            Key(app, VK_RETURN);
        }
        EXPECT_EQ(app.selectedNode, first);
        EXPECT_EQ(app.currentNode, first);
        EXPECT_GT(first->childCount, 1);
        EXPECT_FALSE(first->collapsed);
        canvases.push_back(CaptureCanvas(app).pixels);
    }
    EXPECT_TRUE(canvases[0] == canvases[1]);
}

TEST_F(WalkTest, DoubleClicksOnTheCurrentBoxAndRightDoubleClickCollapse)
{
    WriteSettings(LargeWindowSettings());
    RunningViewer viewer;
    Application& app = Open(viewer, IDM_BLEND_0 + 1);
    DirectoryNode* first = app.rootNode->children[0];
    DoubleClick(app, FrontFacePoint(app, first), true);
    ASSERT_EQ(app.currentNode, first);

    // Again on the current box: its band is drawn again, nothing is read,
    // laid out or redrawn in full.
    HBITMAP canvas = app.view.canvas;
    BoxShape box = ShapeAt(app, first);
    int32_t t = app.metrics.textHeight;
    DoubleClick(app, FrontFacePoint(app, first), true);
    EXPECT_EQ(app.view.canvas, canvas);
    EXPECT_EQ(app.currentNode, first);
    EXPECT_EQ(CanvasPixel(app, box.x + box.width / 2, box.y + t + 6), app.settings.currentFolderFill);

    // A grandchild made current, then a right double-click on the first
    // child: the current mark moves up to it, then it folds.
    DirectoryNode* child = first->children[0];
    DoubleClick(app, FrontFacePoint(app, child), true);
    ASSERT_EQ(app.currentNode, child);
    DoubleClick(app, FrontFacePoint(app, first), false);
    EXPECT_EQ(app.selectedNode, first);
    EXPECT_EQ(app.currentNode, first);
    EXPECT_TRUE(first->collapsed);
    box = ShapeAt(app, first);
    EXPECT_EQ(app.currentX, box.x);
    EXPECT_EQ(app.currentY, box.y);
    EXPECT_EQ(CanvasPixel(app, box.x + box.width / 2, box.y + t + 6), app.settings.currentFolderFill);
    EXPECT_EQ(CaptureCanvas(app).Count(Fill(app, 2)), 0);

    // A right click selects without taking the mouse.
    DirectoryNode* other = app.rootNode->children[1];
    SendMessageA(app.view.window, WM_RBUTTONDOWN, MK_RBUTTON, At(FrontFacePoint(app, other)));
    EXPECT_EQ(app.selectedNode, other);
    EXPECT_EQ(GetCapture(), nullptr);
    SendMessageA(app.view.window, WM_RBUTTONUP, 0, At(FrontFacePoint(app, other)));
}

// The view of a small window on W: expanded, scrolled to the middle.
class ScrolledWalkTest : public WalkTest {
protected:
    void SetUp() override
    {
        WalkTest::SetUp();
        WriteSettings(SmallWindowSettings());
        viewer_ = std::make_unique<RunningViewer>();
        app_ = &Open(*viewer_, IDM_BLEND_ALL);
        DepthView& view = app_->view;
        ASSERT_GT(view.canvasWidth, view.clientWidth + 100);
        ASSERT_GT(view.canvasHeight, view.clientHeight + 60);
        view.ScrollBy((view.canvasWidth - view.clientWidth) / 2 - view.scrollX,
                      (view.canvasHeight - view.clientHeight) / 2 - view.scrollY);
        Pump(20);
    }
    void TearDown() override
    {
        viewer_.reset();
        WalkTest::TearDown();
    }

    std::unique_ptr<RunningViewer> viewer_;
    Application* app_ = nullptr;
};

TEST_F(ScrolledWalkTest, DraggingMovesTheCanvasWithThePointerInsideTheCanvas)
{
    Application& app = *app_;
    DepthView& view = app.view;
    const HCURSOR arrow = GetCursor();
    const HCURSOR dragCursor = LoadCursorA(nullptr, IDC_SIZEALL);

    POINT pointer = {view.clientWidth / 2, view.clientHeight / 2};
    SendMessageA(view.window, WM_LBUTTONDOWN, MK_LBUTTON, At(pointer));
    EXPECT_EQ(GetCapture(), view.window);
    struct Move {
        const char* name;
        int32_t dx, dy;
    };
    const Move moves[] = {{"right and down", 12, 7}, {"left", -25, 0}, {"up", 0, -9}};
    for (const Move& move : moves) {
        SCOPED_TRACE(move.name);
        Point32 before = {view.scrollX, view.scrollY};
        pointer.x += move.dx;
        pointer.y += move.dy;
        SendMessageA(view.window, WM_MOUSEMOVE, MK_LBUTTON, At(pointer));
        EXPECT_EQ(view.scrollX, before.x - move.dx);
        EXPECT_EQ(view.scrollY, before.y - move.dy);
        EXPECT_EQ(GetCursor(), dragCursor);
        EXPECT_EQ(ScrollBar(view.window, SB_HORZ).nPos, view.scrollX);
        EXPECT_EQ(ScrollBar(view.window, SB_VERT).nPos, view.scrollY);
    }
    // Far past the top-left edge: stopped at it; further dragging does
    // nothing; dragging back moves at once.
    pointer.x += 5000;
    pointer.y += 5000;
    SendMessageA(view.window, WM_MOUSEMOVE, MK_LBUTTON, At(pointer));
    EXPECT_EQ(view.scrollX, 0);
    EXPECT_EQ(view.scrollY, 0);
    pointer.x += 30;
    SendMessageA(view.window, WM_MOUSEMOVE, MK_LBUTTON, At(pointer));
    EXPECT_EQ(view.scrollX, 0);
    pointer.x -= 10;
    pointer.y -= 4;
    SendMessageA(view.window, WM_MOUSEMOVE, MK_LBUTTON, At(pointer));
    EXPECT_EQ(view.scrollX, 10);
    EXPECT_EQ(view.scrollY, 4);
    // And past the bottom-right one.
    pointer.x -= 20000;
    pointer.y -= 20000;
    SendMessageA(view.window, WM_MOUSEMOVE, MK_LBUTTON, At(pointer));
    EXPECT_EQ(view.scrollX, view.canvasWidth - view.clientWidth);
    EXPECT_EQ(view.scrollY, view.canvasHeight - view.clientHeight);

    SendMessageA(view.window, WM_LBUTTONUP, 0, At(pointer));
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(GetCursor(), arrow);
    // Moves without the button pan nothing.
    Point32 after = {view.scrollX, view.scrollY};
    SendMessageA(view.window, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
    EXPECT_EQ(view.scrollX, after.x);
    EXPECT_EQ(view.scrollY, after.y);
}

TEST_F(ScrolledWalkTest, HoldingStillShowsTheDragCursorAQuickClickOnlySelects)
{
    Application& app = *app_;
    DepthView& view = app.view;
    const HCURSOR arrow = GetCursor();
    const HCURSOR dragCursor = LoadCursorA(nullptr, IDC_SIZEALL);
    Point32 scroll = {view.scrollX, view.scrollY};

    // Held still: after 150 ms the drag cursor, nothing moved.
    LPARAM middle = MAKELPARAM(view.clientWidth / 2, view.clientHeight / 2);
    SendMessageA(view.window, WM_LBUTTONDOWN, MK_LBUTTON, middle);
    Pump(60);
    EXPECT_EQ(GetCursor(), arrow);
    Pump(250);
    EXPECT_EQ(GetCursor(), dragCursor);
    SendMessageA(view.window, WM_LBUTTONUP, 0, middle);
    EXPECT_EQ(GetCursor(), arrow);
    EXPECT_EQ(view.scrollX, scroll.x);
    EXPECT_EQ(view.scrollY, scroll.y);

    // A quick click on a visible box selects it, and after the hold time the
    // cursor is still the arrow: the timer went with the release.
    DirectoryNode* target = nullptr;
    for (DirectoryNode* node : AllNodes(app.rootNode)) {
        POINT p = FrontFacePoint(app, node);
        if (!target && node != app.selectedNode && p.x >= 0 && p.y >= 0 && p.x < view.clientWidth &&
            p.y < view.clientHeight)
            target = node;
    }
    ASSERT_NE(target, nullptr);
    SendMessageA(view.window, WM_LBUTTONDOWN, MK_LBUTTON, At(FrontFacePoint(app, target)));
    SendMessageA(view.window, WM_LBUTTONUP, 0, At(FrontFacePoint(app, target)));
    Pump(250);
    EXPECT_EQ(app.selectedNode, target);
    EXPECT_EQ(GetCursor(), arrow);
    EXPECT_EQ(view.scrollX, scroll.x);
    EXPECT_EQ(view.scrollY, scroll.y);
}

TEST_F(ScrolledWalkTest, ScreenAndClicksFollowTheScrollPosition)
{
    Application& app = *app_;
    DepthView& view = app.view;
    ASSERT_GT(view.scrollX, 0);
    ASSERT_GT(view.scrollY, 0);
    view.RefreshWindow();
    Pump(50);

    // The client area shows the canvas from the scroll position on.
    ScreenCapture screen = CaptureClient(view.window);
    ScreenCapture canvas = CaptureCanvas(app);
    int differing = 0;
    for (int y = 0; y < screen.height; ++y)
        for (int x = 0; x < screen.width; ++x)
            differing += screen.At(x, y) != canvas.At(x + view.scrollX, y + view.scrollY);
    EXPECT_EQ(differing, 0);

    // A click selects the box drawn under the pointer, for every box
    // whose front face is in view.
    int clicked = 0;
    for (DirectoryNode* node : AllNodes(app.rootNode)) {
        POINT p = FrontFacePoint(app, node);
        if (p.x < 0 || p.y < 0 || p.x >= view.clientWidth || p.y >= view.clientHeight)
            continue;
        SCOPED_TRACE(node->name);
        SendMessageA(view.window, WM_LBUTTONDOWN, MK_LBUTTON, At(p));
        SendMessageA(view.window, WM_LBUTTONUP, 0, At(p));
        EXPECT_EQ(app.selectedNode, node);
        ++clicked;
    }
    EXPECT_GE(clicked, 2);
}

// Samples the view after every message while a glide runs: true when the
// thumbs always showed the position.
bool ThumbsFollowGlide(const Application& app)
{
    bool followed = true;
    const DepthView& view = app.view;
    DWORD start = GetTickCount();
    while (view.LastAnimation().running && GetTickCount() - start < 10000) {
        MSG msg;
        if (!PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            Sleep(1);
            continue;
        }
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
        followed = followed && ScrollBar(view.window, SB_HORZ).nPos == view.scrollX &&
                   ScrollBar(view.window, SB_VERT).nPos == view.scrollY;
    }
    Pump(20);
    return followed;
}

TEST_F(ScrolledWalkTest, ScrollBarsGlideStepByStepAndThumbsFollow)
{
    Application& app = *app_;
    DepthView& view = app.view;
    view.ScrollBy(-view.scrollX, -view.scrollY);
    const ScrollExtent extent = {view.canvasWidth, view.canvasHeight, view.clientWidth, view.clientHeight};

    struct Case {
        const char* name;
        UINT message;
        WPARAM code;
        int32_t dx, dy;
    };
    const Case cases[] = {
        {"line right", WM_HSCROLL, SB_LINERIGHT, 20, 0},
        {"line down", WM_VSCROLL, SB_LINEDOWN, 0, 30},
        {"page right", WM_HSCROLL, SB_PAGERIGHT, view.clientWidth / 2, 0},
        {"page down", WM_VSCROLL, SB_PAGEDOWN, 0, view.clientHeight / 2},
        {"line left", WM_HSCROLL, SB_LINELEFT, -20, 0},
        {"page up", WM_VSCROLL, SB_PAGEUP, 0, -(view.clientHeight / 2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Point32 expected = ClampTarget(extent, {view.scrollX, view.scrollY}, c.dx, c.dy);
        Point32 from = {view.scrollX, view.scrollY};
        // The bar sends SB_ENDSCROLL as soon as the button goes up; the
        // glide goes on to its end.
        SendMessageA(view.window, c.message, c.code, 0);
        SendMessageA(view.window, c.message, SB_ENDSCROLL, 0);
        EXPECT_TRUE(ThumbsFollowGlide(app));
        EXPECT_EQ(view.scrollX, expected.x);
        EXPECT_EQ(view.scrollY, expected.y);
        AnimationRecord record = view.LastAnimation();
        EXPECT_TRUE(record.finished);
        EXPECT_EQ(record.steps, StepCount(expected.x - from.x, expected.y - from.y));
        EXPECT_EQ(record.taken, record.steps);
        EXPECT_EQ(record.movedX, expected.x - from.x);
        EXPECT_EQ(record.movedY, expected.y - from.y);
        // It glides: a step is taken only when its 5 ms are due.
        EXPECT_GE(record.lastStep - record.origin, kStepPeriod * record.steps);
    }
}

TEST_F(ScrolledWalkTest, AGlideRestartsFromWhereItIsAndStopsWhereItIs)
{
    Application& app = *app_;
    DepthView& view = app.view;
    view.ScrollBy(-view.scrollX, -view.scrollY);
    const int32_t lastX = view.canvasWidth - view.clientWidth;
    const int32_t lastY = view.canvasHeight - view.clientHeight;

    // Restarted halfway toward a target outside the canvas: it ends exactly
    // at the clamped target.
    view.ScrollTo(lastX, 0);
    ASSERT_TRUE(PumpUntil([&] { return view.scrollX >= lastX / 3; }));
    Point32 restart = {view.scrollX, view.scrollY};
    view.ScrollTo(lastX / 2, 100000);
    WaitForGlide(app);
    EXPECT_EQ(view.scrollX, lastX / 2);
    EXPECT_EQ(view.scrollY, lastY);
    AnimationRecord record = view.LastAnimation();
    EXPECT_EQ(record.movedX, lastX / 2 - restart.x);
    EXPECT_EQ(record.movedY, lastY);

    // Stopped: it stays where the screen shows it.
    view.ScrollTo(0, 0);
    ASSERT_TRUE(PumpUntil([&] { return view.scrollY <= lastY - 20; }));
    view.StopScrolling();
    Point32 stopped = {view.scrollX, view.scrollY};
    Pump(200);
    EXPECT_EQ(view.scrollX, stopped.x);
    EXPECT_EQ(view.scrollY, stopped.y);
    EXPECT_FALSE(view.LastAnimation().running);

    // A press stops a glide too.
    view.ScrollTo(lastX, lastY);
    ASSERT_TRUE(PumpUntil([&] { return view.scrollY != stopped.y; }));
    SendMessageA(view.window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    Point32 pressed = {view.scrollX, view.scrollY};
    Pump(200);
    SendMessageA(view.window, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    EXPECT_EQ(view.scrollX, pressed.x);
    EXPECT_EQ(view.scrollY, pressed.y);
}

TEST_F(WalkTest, ACanvasThatFitsNeverScrolls)
{
    WriteSettings(LargeWindowSettings());
    RunningViewer viewer;
    Application& app = Open(viewer, IDM_BLEND_0 + 1);
    DepthView& view = app.view;
    ASSERT_LE(view.canvasWidth, view.clientWidth);
    ASSERT_LE(view.canvasHeight, view.clientHeight);
    for (WPARAM code : {SB_LINERIGHT, SB_PAGERIGHT}) {
        SendMessageA(view.window, WM_HSCROLL, code, 0);
        SendMessageA(view.window, WM_VSCROLL, code, 0);
        WaitForGlide(app);
        EXPECT_EQ(view.scrollX, 0);
        EXPECT_EQ(view.scrollY, 0);
        // One step of nothing.
        EXPECT_EQ(view.LastAnimation().steps, 1);
        EXPECT_EQ(view.LastAnimation().movedX, 0);
    }
}

// Real input, as the system delivers it from the devices.
//
// Under Wine on Xvfb a burst of injected input is now and then lost as a
// whole: in one series, 4 of 24 runs of these tests lost one, and a traced
// run showed neither press nor release of two clicks reaching the test's
// thread, while the move before them did. The real input tests therefore
// send again, at most kInputAttempts times in all, when what they sent has
// had no effect after a generous wait: a lost burst has no effect at all,
// so sending it again tests the same thing.
const int kInputAttempts = 3;

template <typename Send, typename Done>
bool SendUntil(Send send, Done done, DWORD milliseconds = 1500)
{
    for (int attempt = 0; attempt < kInputAttempts; ++attempt) {
        send();
        if (PumpUntil(done, milliseconds))
            return true;
    }
    return false;
}

void SendMouse(DWORD flags, HWND window, POINT client)
{
    POINT screen = client;
    ClientToScreen(window, &screen);
    const LONG width = GetSystemMetrics(SM_CXSCREEN);
    const LONG height = GetSystemMetrics(SM_CYSCREEN);
    INPUT input = {};
    input.type = INPUT_MOUSE;
    input.mi.dx = (screen.x * 65536 + width - 1) / width;
    input.mi.dy = (screen.y * 65536 + height - 1) / height;
    input.mi.dwFlags = flags | MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    SendInput(1, &input, sizeof input);
}

// Moves the pointer and waits until the system has it there: Wine takes a
// real move through the X server, and a press sent before the move has come
// back lands where the pointer was.
bool MovePointerTo(HWND window, POINT client)
{
    POINT screen = client;
    ClientToScreen(window, &screen);
    SendMouse(0, window, client);
    return PumpUntil([&] {
        POINT at = {};
        GetCursorPos(&at);
        return at.x == screen.x && at.y == screen.y;
    }, 2000);
}

void SendKey(WORD virtualKey)
{
    INPUT input[2] = {};
    input[0].type = input[1].type = INPUT_KEYBOARD;
    input[0].ki.wVk = input[1].ki.wVk = virtualKey;
    input[1].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(2, input, sizeof input[0]);
}

// Moves the pressed pointer to `to` in two moves and lets go, from a thread
// of its own, a little after it starts.
struct DelayedDrag {
    HWND window;
    POINT from;
    POINT to;

    static DWORD WINAPI Run(void* parameter)
    {
        auto* drag = static_cast<DelayedDrag*>(parameter);
        Sleep(200);
        SendMouse(0, drag->window, {drag->from.x, (drag->from.y + drag->to.y) / 2});
        Sleep(100);
        SendMouse(0, drag->window, drag->to);
        Sleep(100);
        SendMouse(MOUSEEVENTF_LEFTUP, drag->window, drag->to);
        return 0;
    }
};

TEST_F(WalkTest, RealKeysAndDoubleClicksWalkTheTree)
{
    WriteSettings(LargeWindowSettings());
    RunningViewer viewer;
    Application& app = Open(viewer, IDM_BLEND_0 + 1);
    SetForegroundWindow(g_mainWindow);
    SetFocus(g_mainWindow);
    Pump(50);
    // Keys go to the main window, which keeps the focus.
    // Real input comes back through the X server, a little later at times.
    ASSERT_TRUE(SendUntil([] { SendKey(VK_UP); }, [&] { return app.selectedNode == app.rootNode->children[0]; }));
    WaitForGlide(app);

    // Two clicks on the second box: the system makes the second one a
    // double-click, which opens it.
    DirectoryNode* second = app.rootNode->children[1];
    ASSERT_TRUE(second->hasUnscanned);
    POINT p = FrontFacePoint(app, second);
    ASSERT_TRUE(MovePointerTo(app.view.window, p));
    const auto doubleClick = [&] {
        for (int click = 0; click < 2; ++click) {
            SendMouse(MOUSEEVENTF_LEFTDOWN, app.view.window, p);
            SendMouse(MOUSEEVENTF_LEFTUP, app.view.window, p);
        }
    };
    EXPECT_TRUE(SendUntil(doubleClick, [&] { return app.currentNode == second; }));
    WaitForGlide(app);
    EXPECT_EQ(app.selectedNode, second);
    EXPECT_GT(second->childCount, 0);
    // Without a window manager another window of the process is briefly in
    // front at times; the main window gets the keyboard back by itself.
    EXPECT_TRUE(PumpUntil([] { return GetFocus() == g_mainWindow; }, 3000));
}

TEST_F(ScrolledWalkTest, ARealDragPansTheCanvas)
{
    Application& app = *app_;
    DepthView& view = app.view;
    Point32 before = {view.scrollX, view.scrollY};
    POINT p = {view.clientWidth / 2, view.clientHeight / 2};
    ASSERT_TRUE(MovePointerTo(view.window, p));
    ASSERT_TRUE(SendUntil([&] { SendMouse(MOUSEEVENTF_LEFTDOWN, view.window, p); },
                          [&] { return GetCapture() == view.window; }));
    for (int i = 1; i <= 5; ++i)
        ASSERT_TRUE(MovePointerTo(view.window, {p.x + 4 * i, p.y + 3 * i}));
    SendMouse(MOUSEEVENTF_LEFTUP, view.window, {p.x + 20, p.y + 15});
    EXPECT_TRUE(PumpUntil([] { return GetCapture() == nullptr; }, 2000));
    Pump(50);
    EXPECT_EQ(view.scrollX, before.x - 20);
    EXPECT_EQ(view.scrollY, before.y - 15);
    EXPECT_EQ(GetCapture(), nullptr);
}

// The thumb's position does not fit the 16 bits that WM_VSCROLL carries on
// a canvas taller than 32767 pixels; the view reads it in full.
TEST_F(ScrolledWalkTest, TheThumbIsFollowedPast32767Pixels)
{
    Application& app = *app_;
    DepthView& view = app.view;
    ASSERT_TRUE(view.ResizeCanvas(view.canvasWidth, 40000));
    view.FillCanvas(reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1), 0, 0);
    view.ResetScroll();
    Pump(50);
    const int32_t last = view.canvasHeight - view.clientHeight;
    ASSERT_EQ(view.scrollY, 0);

    SCROLLBARINFO bar = {};
    bar.cbSize = sizeof bar;
    ASSERT_TRUE(GetScrollBarInfo(view.window, OBJID_VSCROLL, &bar));
    POINT origin = {0, 0};
    ClientToScreen(view.window, &origin);
    POINT thumb = {(bar.rcScrollBar.left + bar.rcScrollBar.right) / 2 - origin.x,
                   bar.rcScrollBar.top + (bar.xyThumbTop + bar.xyThumbBottom) / 2 - origin.y};
    POINT end = {thumb.x, bar.rcScrollBar.bottom - 2 - origin.y};
    // The bar tracks the thumb in a loop of its own: the rest of the drag
    // comes from another thread while this one is inside it.
    const auto dragThumb = [&] {
        if (!MovePointerTo(view.window, thumb))
            return;
        DelayedDrag drag = {view.window, thumb, end};
        HANDLE mover = CreateThread(nullptr, 0, DelayedDrag::Run, &drag, 0, nullptr);
        if (!mover)
            return;
        SendMouse(MOUSEEVENTF_LEFTDOWN, view.window, thumb);
        Pump(600);
        WaitForSingleObject(mover, 5000);
        CloseHandle(mover);
    };
    SendUntil(dragThumb, [&] { return view.scrollY == last; });
    EXPECT_GT(last, 32767);
    EXPECT_EQ(view.scrollY, last);
    EXPECT_EQ(ScrollBar(view.window, SB_VERT).nPos, last);
}

// Until the child's about box or main window shows, or it has ended. By
// then it has read its key click, which it opens for itself alone: two
// viewers starting at the same moment would fail to read it.
bool WaitUntilStarted(const ChildProcess& child, DWORD milliseconds)
{
    DWORD start = GetTickCount();
    while (GetTickCount() - start < milliseconds) {
        if (FindAboutBox(child.Id()) || WaitForWindow(child.Id(), "orvelclass", nullptr, 0) ||
            WaitForSingleObject(child.Handle(), 0) == WAIT_OBJECT_0)
            return true;
        Sleep(10);
    }
    return false;
}

// Closing the viewer during a glide, a hundred times: each process must end
// by itself with exit code 0. The worker never waits for the window's
// thread, so the close, which waits for the worker, cannot hang. The probe
// keeps the window's thread busy for up to 12 ms as the close begins, while
// the worker goes on; a worker that scrolled the window itself hung in 8 of
// 20 such runs. Five run at a time: under Wine without a window manager
// the about box and the main window each wait 2 s to be withdrawn.
TEST(CloseDuringGlide, EndsCleanlyEveryTime)
{
    const std::string probe = ModuleDirectory() + "\\scroll_probe.exe";
    const int kRuns = 100;
    const size_t kAtOnce = 5;
    struct Run {
        int number;
        std::unique_ptr<ChildProcess> child;
    };
    std::deque<Run> running;
    auto finishOldest = [&running] {
        Run& run = running.front();
        SCOPED_TRACE(run.number);
        DWORD exitCode = 99;
        EXPECT_TRUE(run.child->Wait(30000, &exitCode)) << "hung";
        EXPECT_EQ(exitCode, 0u);
        running.pop_front();
    };
    for (int number = 0; number < kRuns; ++number) {
        if (running.size() == kAtOnce)
            finishOldest();
        SCOPED_TRACE(number);
        running.push_back({number, std::make_unique<ChildProcess>()});
        ASSERT_TRUE(running.back().child->Start(probe, "close " + std::to_string(number)));
        ASSERT_TRUE(WaitUntilStarted(*running.back().child, 20000));
    }
    while (!running.empty())
        finishOldest();
}

} // namespace
