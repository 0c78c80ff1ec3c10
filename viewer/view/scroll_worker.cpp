// Why the worker and the user-interface thread can never deadlock
//
// Scrolling the window from the worker (ScrollWindowEx, UpdateWindow,
// SetScrollInfo) makes the system send messages to the thread that owns the
// window and wait for them: UpdateWindow waits for the user-interface thread
// to paint, and SetScrollInfo may send frame messages. The user-interface
// thread in turn waits for the worker when the view closes (StopScroller
// joins it without processing messages). If the worker could wait for the
// user-interface thread while that thread waits for the worker, closing the
// window during a scroll would hang.
//
// So the worker never calls anything that waits for another thread, except
// its own wake event:
// - It never touches the window. It only computes steps by its own clock,
//   adds them to a pending sum and posts stepMessage to the view window,
//   once until the sum is collected. PostMessage queues and returns; it
//   never waits for the receiver. The view window's own thread collects the
//   sum (TakeSteps) and scrolls the window itself, with ScrollWindowEx,
//   UpdateWindow and SetScrollInfo all on the thread that owns the window.
//   Only that thread ever changes the scroll position, so there is nothing
//   to interleave either.
// - The two threads share a few values (the order, the pending sum, the
//   record) under lock_, a leaf lock: whoever holds it copies some integers
//   and lets go, and calls nothing while holding it, so it cannot be part of
//   a wait cycle.
// - The worker's only blocking calls are WaitForSingleObject on wakeEvent_.
//   StopScroller writes Quit under the lock before it signals the event and
//   joins; the auto-reset event stays signalled until the worker consumes
//   it, and every wait of the worker (5 ms between steps, or until woken
//   when idle) ends on it and then reads the order. So the join always ends.
// The user-interface thread waits for the worker in exactly one place, the
// join, and the worker never waits for the user-interface thread: the wait
// graph has no cycle, so a deadlock is impossible, not merely unlikely.
//
// Every order carries a generation. A move's steps are accepted only while
// its order is the current one, and a new order (Animate, Stop, Quit) clears
// the pending sum, so steps of a move that was stopped or replaced never
// reach the screen after the user-interface thread gave the new order: a
// press that stops a glide stops it where the screen shows it, and a
// restarted move starts from the position on screen.
#include "viewer/view/scroll_worker.h"

#include "viewer/base/fatal.h"
#include "viewer/view/stepper.h"

namespace {

class Locked {
public:
    explicit Locked(CRITICAL_SECTION* lock) : lock_(lock) { EnterCriticalSection(lock_); }
    ~Locked() { LeaveCriticalSection(lock_); }
    Locked(const Locked&) = delete;
    Locked& operator=(const Locked&) = delete;

private:
    CRITICAL_SECTION* lock_;
};

} // namespace

ScrollWorker::ScrollWorker(HWND window, UINT stepMessage) : window_(window), stepMessage_(stepMessage)
{
    InitializeCriticalSection(&lock_);
    wakeEvent_ = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    Check(wakeEvent_ != nullptr);
    scrollThread_ = CreateThread(nullptr, 0, ThreadMain, this, CREATE_SUSPENDED, nullptr);
    Check(scrollThread_ != nullptr);
    // The user-interface thread wins when both are ready.
    SetThreadPriority(scrollThread_, THREAD_PRIORITY_BELOW_NORMAL);
    ResumeThread(scrollThread_);
}

ScrollWorker::~ScrollWorker()
{
    SetOrder(ScrollCommand::Quit, 0, 0);
    WaitForSingleObject(scrollThread_, INFINITE);
    CloseHandle(scrollThread_);
    CloseHandle(wakeEvent_);
    DeleteCriticalSection(&lock_);
}

void ScrollWorker::SetOrder(ScrollCommand command, int32_t dx, int32_t dy)
{
    {
        Locked hold(&lock_);
        order_ = {command, order_.generation + 1, dx, dy};
        pendingX_ = pendingY_ = 0;
        // A new move counts as running from the order on, before the worker
        // has woken up to it.
        if (command == ScrollCommand::Animate)
            record_ = AnimationRecord();
        record_.running = command == ScrollCommand::Animate;
    }
    SetEvent(wakeEvent_);
}

void ScrollWorker::Animate(int32_t dx, int32_t dy)
{
    SetOrder(ScrollCommand::Animate, dx, dy);
}

void ScrollWorker::Stop()
{
    SetOrder(ScrollCommand::Stop, 0, 0);
}

Point32 ScrollWorker::TakeSteps()
{
    Locked hold(&lock_);
    Point32 steps = {pendingX_, pendingY_};
    pendingX_ = pendingY_ = 0;
    notified_ = false;
    return steps;
}

AnimationRecord ScrollWorker::LastAnimation() const
{
    Locked hold(&lock_);
    return record_;
}

ScrollWorker::Order ScrollWorker::CurrentOrder()
{
    Locked hold(&lock_);
    return order_;
}

DWORD WINAPI ScrollWorker::ThreadMain(void* self)
{
    static_cast<ScrollWorker*>(self)->Run();
    return 0;
}

void ScrollWorker::Run()
{
    // Several orders given before the worker wakes collapse into the last
    // one; an order already acted on is not acted on again.
    uint32_t handled = 0;
    for (;;) {
        WaitForSingleObject(wakeEvent_, INFINITE);
        Order order = CurrentOrder();
        while (order.generation != handled) {
            handled = order.generation;
            if (order.command == ScrollCommand::Quit)
                return;
            if (order.command == ScrollCommand::Stop)
                break;
            order = RunAnimation(order);
        }
    }
}

ScrollWorker::Order ScrollWorker::RunAnimation(const Order& order)
{
    ScrollAnimation animation;
    animation.Start(order.dx, order.dy, GetTickCount());
    AnimationRecord record;
    record.origin = animation.Origin();
    record.steps = animation.Steps();
    record.running = true;
    Record(order.generation, record);
    for (;;) {
        Order now = CurrentOrder();
        if (now.generation != order.generation)
            return now;
        ScrollAnimation::Batch batch = animation.Advance(GetTickCount());
        if (batch.steps > 0) {
            record.lastStep = GetTickCount();
            record.taken += batch.steps;
            record.movedX += batch.dx;
            record.movedY += batch.dy;
            ++record.batches;
            if (batch.steps > record.largestBatch)
                record.largestBatch = batch.steps;
            record.running = !batch.finished;
            record.finished = batch.finished;
            // Posted before the record says the move has ended, so whoever
            // sees that finds the last steps in the window's queue.
            Deliver(order.generation, batch.dx, batch.dy);
            Record(order.generation, record);
        }
        if (batch.finished)
            return order;
        // A signal ends the wait early; the next pass reads the new order.
        WaitForSingleObject(wakeEvent_, kStepPeriod);
    }
}

void ScrollWorker::Record(uint32_t generation, const AnimationRecord& record)
{
    Locked hold(&lock_);
    if (order_.generation == generation)
        record_ = record;
}

void ScrollWorker::Deliver(uint32_t generation, int32_t dx, int32_t dy)
{
    bool notify = false;
    {
        Locked hold(&lock_);
        if (order_.generation != generation || (dx == 0 && dy == 0))
            return;
        pendingX_ += dx;
        pendingY_ += dy;
        notify = !notified_;
        notified_ = true;
    }
    if (notify && !PostMessageA(window_, stepMessage_, 0, 0)) {
        // A full queue: the next batch tries again.
        Locked hold(&lock_);
        notified_ = false;
    }
}
