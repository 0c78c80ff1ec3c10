// The smooth-scroll worker: a thread that walks a scroll move in steps of
// about ten pixels, one every 5 ms by its own clock, and hands the steps to
// the view window, which moves its position on the user-interface thread.
// The design that keeps the two threads from ever waiting on each other is
// described in scroll_worker.cpp.
#pragma once

#include <windows.h>

#include <cstdint>

#include "viewer/base/geometry.h"

enum class ScrollCommand : int32_t {
    Quit = 0,    // end the thread
    Animate = 1, // walk to the target
    Stop = 2,    // stop animating, keep waiting
};

// What the worker's last (or running) animation did, by its own ticks.
struct AnimationRecord {
    uint32_t origin = 0;   // GetTickCount at the start, less one period: the first step is due at once
    uint32_t lastStep = 0; // GetTickCount when the latest step was taken
    int32_t steps = 0;     // steps the move takes
    int32_t taken = 0;     // steps taken so far
    int32_t movedX = 0;    // their sum
    int32_t movedY = 0;
    int32_t batches = 0;   // passes that took at least one step
    int32_t largestBatch = 0;
    bool running = false;  // still walking
    bool finished = false; // took its last step (not stopped, restarted or quit before)
};

class ScrollWorker {
public:
    // StartScroller: the worker is created suspended, lowered to below-normal
    // priority and started. Each time steps are ready it posts stepMessage to
    // window, at most once until TakeSteps has collected them.
    ScrollWorker(HWND window, UINT stepMessage);
    // StopScroller: ends the thread and waits for it.
    ~ScrollWorker();
    ScrollWorker(const ScrollWorker&) = delete;
    ScrollWorker& operator=(const ScrollWorker&) = delete;

    // Starts walking a move of (dx, dy) from the position the view shows
    // now, dropping the move that runs. Returns at once.
    void Animate(int32_t dx, int32_t dy);
    // Stops the move where the steps collected so far left it. Returns at once.
    void Stop();
    // On stepMessage, on the user-interface thread: the steps of the current
    // move taken since the last call, summed.
    Point32 TakeSteps();

    AnimationRecord LastAnimation() const;

private:
    struct Order {
        ScrollCommand command;
        uint32_t generation;
        int32_t dx;
        int32_t dy;
    };

    static DWORD WINAPI ThreadMain(void* self);
    void Run();
    // Walks one move; returns the order that ended it: the same one when the
    // move is complete, or the newer one that interrupted it.
    Order RunAnimation(const Order& order);
    Order CurrentOrder();
    void SetOrder(ScrollCommand command, int32_t dx, int32_t dy);
    // Adds a batch of steps of the move of that generation, unless a newer
    // order has replaced it, and notifies the window when needed.
    void Deliver(uint32_t generation, int32_t dx, int32_t dy);
    void Record(uint32_t generation, const AnimationRecord& record);

    HWND window_;
    UINT stepMessage_;
    HANDLE scrollThread_ = nullptr;
    HANDLE wakeEvent_ = nullptr;

    // Everything below is shared by the two threads and guarded by lock_,
    // which is only ever held to copy these few values.
    mutable CRITICAL_SECTION lock_;
    Order order_ = {ScrollCommand::Stop, 0, 0, 0};
    int32_t pendingX_ = 0;
    int32_t pendingY_ = 0;
    bool notified_ = false;
    AnimationRecord record_;
};
