#include "viewer/base/registry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A subscriber that logs its calls and can be told to act on the registry
// from inside a handler.
struct Probe {
    Probe(MessageRegistry* r, std::string n, std::vector<std::string>* l) : registry(r), name(std::move(n)), log(l) {}

    void A(uint32_t wParam, int32_t lParam)
    {
        log->push_back(name + ".A(" + std::to_string(wParam) + "," + std::to_string(lParam) + ")");
        if (onA)
            onA(this);
    }
    void B(uint32_t, int32_t) { log->push_back(name + ".B"); }

    MessageRegistry* registry;
    std::string name;
    std::vector<std::string>* log;
    void (*onA)(Probe*) = nullptr;
    Probe* other = nullptr;
};

struct RegistryTest : ::testing::Test {
    MessageRegistry registry;
    std::vector<std::string> log;

    bool Send(uint32_t message, int32_t* result, uint32_t wParam = 0, int32_t lParam = 0)
    {
        return registry.Dispatch(message, wParam, lParam, result);
    }
    std::vector<uint32_t> Messages() const
    {
        std::vector<uint32_t> messages;
        for (int32_t i = 0; i < registry.entryCount; ++i)
            messages.push_back(registry.entries[i]->message);
        return messages;
    }
    int32_t Subscriptions(uint32_t message) const
    {
        int32_t index = registry.FindEntry(message);
        return index < 0 ? -1 : registry.entries[index]->subscriptionCount;
    }
};

TEST_F(RegistryTest, CreationAndUnknownMessages)
{
    EXPECT_EQ(registry.entryCount, 0);
    EXPECT_EQ(registry.growthStep, 10);
    EXPECT_EQ(registry.freeSlots, 10);
    EXPECT_EQ(registry.FindEntry(2), -1);
    int32_t result = 77;
    EXPECT_FALSE(Send(2, &result));
    EXPECT_EQ(result, 77);
}

TEST_F(RegistryTest, HandledAndUnhandledOutcomes)
{
    Probe p(&registry, "p", &log);
    registry.Subscribe(5, &p, &Probe::A, true, 42);
    registry.Subscribe(6, &p, &Probe::A, false, 9);
    int32_t result = 0;
    EXPECT_TRUE(Send(5, &result, 3, -4));
    EXPECT_EQ(result, 42);
    result = 0;
    EXPECT_FALSE(Send(6, &result, 1, 2));
    EXPECT_EQ(result, 0);
    EXPECT_EQ(log, (std::vector<std::string>{"p.A(3,-4)", "p.A(1,2)"}));
}

TEST_F(RegistryTest, EntriesSortedAndOutcomeFixedByFirstSubscription)
{
    Probe p(&registry, "p", &log);
    Probe q(&registry, "q", &log);
    registry.Subscribe(273, &p, &Probe::A, true, 1);
    registry.Subscribe(16, &p, &Probe::A, false, 0);
    registry.Subscribe(2, &p, &Probe::A, true, 0);
    registry.Subscribe(16, &q, &Probe::B, true, 5);
    EXPECT_EQ(Messages(), (std::vector<uint32_t>{2, 16, 273}));
    EXPECT_EQ(Subscriptions(16), 2);

    int32_t result = 0;
    EXPECT_FALSE(Send(16, &result));
    EXPECT_EQ(log, (std::vector<std::string>{"p.A(0,0)", "q.B"}));
}

TEST_F(RegistryTest, FindEntryOverManyMessagesIncludingHighOnes)
{
    Probe p(&registry, "p", &log);
    const uint32_t messages[] = {0xFFFFFFFFu, 0x80000000u, 1, 512, 2, 273, 0, 15, 16, 0x8000, 0x7FFFFFFFu, 3};
    for (uint32_t m : messages)
        registry.Subscribe(m, &p, &Probe::B, true, 0);
    std::vector<uint32_t> sorted = Messages();
    for (size_t i = 1; i < sorted.size(); ++i)
        EXPECT_LT(sorted[i - 1], sorted[i]);
    for (uint32_t m : messages)
        EXPECT_EQ(registry.entries[registry.FindEntry(m)]->message, m);
    for (uint32_t absent : {4u, 17u, 511u, 0x7FFFFFFEu, 0xFFFFFFFEu})
        EXPECT_EQ(registry.FindEntry(absent), -1) << absent;
}

TEST_F(RegistryTest, ArrayGrowsByTenPlusOne)
{
    Probe p(&registry, "p", &log);
    for (uint32_t m = 1; m <= 10; ++m)
        registry.Subscribe(m * 10, &p, &Probe::B, true, 0);
    EXPECT_EQ(registry.entryCount, 10);
    EXPECT_EQ(registry.freeSlots, 0);

    registry.Subscribe(55, &p, &Probe::B, true, 0); // inserted in the middle
    EXPECT_EQ(registry.entryCount, 11);
    EXPECT_EQ(registry.freeSlots, 10);
    EXPECT_EQ(registry.entryCount + registry.freeSlots, 21);
    EXPECT_EQ(Messages(), (std::vector<uint32_t>{10, 20, 30, 40, 50, 55, 60, 70, 80, 90, 100}));

    for (uint32_t m = 101; m <= 111; ++m)
        registry.Subscribe(m, &p, &Probe::B, true, 0);
    EXPECT_EQ(registry.entryCount + registry.freeSlots, 32);
    EXPECT_EQ(registry.freeSlots, 10);
}

TEST_F(RegistryTest, UnsubscribeRemovesFirstMatchAndLastOneRemovesTheEntry)
{
    Probe p(&registry, "p", &log);
    Probe q(&registry, "q", &log);
    registry.Subscribe(7, &p, &Probe::A, true, 0);
    registry.Subscribe(7, &p, &Probe::A, true, 0); // duplicate: called twice
    registry.Subscribe(7, &q, &Probe::A, true, 0);
    int32_t result;
    Send(7, &result);
    EXPECT_EQ(log.size(), 3u);

    registry.Unsubscribe(7, &p, &Probe::B); // not subscribed: nothing
    registry.Unsubscribe(7, &q, &Probe::B);
    EXPECT_EQ(Subscriptions(7), 3);
    registry.Unsubscribe(7, &p, &Probe::A);
    EXPECT_EQ(Subscriptions(7), 2);
    registry.Unsubscribe(7, &p, &Probe::A);
    registry.Unsubscribe(7, &q, &Probe::A);
    EXPECT_EQ(registry.FindEntry(7), -1);
    EXPECT_EQ(registry.freeSlots, 10);
    EXPECT_FALSE(Send(7, &result));

    // No entry at all: both calls are harmless.
    registry.Unsubscribe(99, &p, &Probe::A);
    registry.SetOutcome(99, true, 1);
    EXPECT_EQ(registry.entryCount, 0);
}

TEST_F(RegistryTest, HandlerSubscribingDuringDispatchIsCalledInTheSamePass)
{
    Probe p(&registry, "p", &log);
    Probe q(&registry, "q", &log);
    p.other = &q;
    p.onA = [](Probe* self) {
        self->onA = nullptr; // only once
        self->registry->Subscribe(8, self->other, &Probe::B, true, 0);
        // Messages below 8 push its entry up the array, and the eleventh
        // entry makes the array grow into a new allocation. None of them
        // is handled, so an outcome read from the entry's old slot shows.
        for (uint32_t m = 0; m < 8; ++m)
            self->registry->Subscribe(m, self->other, &Probe::B, false, 0);
        for (uint32_t m = 100; m < 103; ++m)
            self->registry->Subscribe(m, self->other, &Probe::B, false, 0);
    };
    registry.Subscribe(8, &p, &Probe::A, true, 42);
    ASSERT_EQ(registry.FindEntry(8), 0);
    int32_t result = 0;
    EXPECT_TRUE(Send(8, &result));
    EXPECT_EQ(result, 42);
    EXPECT_EQ(log, (std::vector<std::string>{"p.A(0,0)", "q.B"}));
    // The premise: the entry really moved, and the array was replaced.
    EXPECT_EQ(registry.FindEntry(8), 8);
    EXPECT_EQ(registry.entries[0]->message, 0u);
    EXPECT_EQ(registry.entryCount + registry.freeSlots, 21);
}

TEST_F(RegistryTest, SelfUnsubscribeIsDeferredUntilTheNextDispatch)
{
    Probe p(&registry, "p", &log);
    Probe q(&registry, "q", &log);
    p.onA = [](Probe* self) { self->registry->Unsubscribe(11, self, &Probe::A); };
    registry.Subscribe(11, &p, &Probe::A, true, 0);
    registry.Subscribe(11, &q, &Probe::B, true, 0);
    int32_t result;
    Send(11, &result);
    // Still in the list while it ran, marked for removal.
    ASSERT_EQ(Subscriptions(11), 2);
    auto* first = registry.entries[registry.FindEntry(11)]->subscriptions.FirstAs<Subscription>();
    EXPECT_TRUE(first->removalPending);

    log.clear();
    Send(11, &result);
    EXPECT_EQ(log, std::vector<std::string>{"q.B"});
    EXPECT_EQ(Subscriptions(11), 1);
}

TEST_F(RegistryTest, LastSelfUnsubscribeRemovesTheEntryOnTheNextDispatch)
{
    Probe p(&registry, "p", &log);
    p.onA = [](Probe* self) { self->registry->Unsubscribe(12, self, &Probe::A); };
    registry.Subscribe(12, &p, &Probe::A, true, 3);
    int32_t result = 0;
    EXPECT_TRUE(Send(12, &result));
    EXPECT_EQ(result, 3);
    EXPECT_EQ(Subscriptions(12), 1);

    log.clear();
    EXPECT_TRUE(Send(12, &result)); // the pending one is destroyed, not called
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(registry.FindEntry(12), -1);
    EXPECT_FALSE(Send(12, &result));
}

TEST_F(RegistryTest, HandlerUnsubscribingALaterOneSkipsIt)
{
    Probe p(&registry, "p", &log);
    Probe q(&registry, "q", &log);
    p.other = &q;
    p.onA = [](Probe* self) { self->registry->Unsubscribe(13, self->other, &Probe::B); };
    registry.Subscribe(13, &p, &Probe::A, true, 0);
    registry.Subscribe(13, &q, &Probe::B, true, 0);
    int32_t result;
    Send(13, &result);
    EXPECT_EQ(log, std::vector<std::string>{"p.A(0,0)"});
    EXPECT_EQ(Subscriptions(13), 1);
}

TEST_F(RegistryTest, SetOutcomeInsideAHandlerDecidesTheRunningDispatch)
{
    Probe p(&registry, "p", &log);
    p.onA = [](Probe* self) { self->registry->SetOutcome(16, false, 0); };
    registry.Subscribe(16, &p, &Probe::A, true, 5);
    int32_t result = -1;
    EXPECT_FALSE(Send(16, &result));
    EXPECT_EQ(result, -1);

    p.onA = [](Probe* self) { self->registry->SetOutcome(16, true, 8); };
    EXPECT_TRUE(Send(16, &result));
    EXPECT_EQ(result, 8);
}

TEST_F(RegistryTest, NestedDispatchOfTheSameMessage)
{
    Probe p(&registry, "p", &log);
    Probe q(&registry, "q", &log);
    // p re-sends the message once (as SendMessage from a handler would), and
    // unsubscribes itself in the inner call while the outer call still runs.
    p.onA = [](Probe* self) {
        self->onA = [](Probe* inner) {
            inner->onA = nullptr;
            inner->registry->Unsubscribe(20, inner, &Probe::A);
        };
        int32_t ignored;
        self->registry->Dispatch(20, 1, 1, &ignored);
    };
    registry.Subscribe(20, &p, &Probe::A, true, 0);
    registry.Subscribe(20, &q, &Probe::B, true, 0);
    int32_t result;
    EXPECT_TRUE(Send(20, &result));
    EXPECT_EQ(log, (std::vector<std::string>{"p.A(0,0)", "p.A(1,1)", "q.B", "q.B"}));
    // Running twice when it asked to go: kept and marked until it is idle.
    EXPECT_EQ(Subscriptions(20), 2);

    log.clear();
    Send(20, &result);
    EXPECT_EQ(log, std::vector<std::string>{"q.B"});
    EXPECT_EQ(Subscriptions(20), 1);
}

TEST_F(RegistryTest, HandlersOfDifferentObjectsAndMethodsAreDistinct)
{
    Probe p(&registry, "p", &log);
    Probe q(&registry, "q", &log);
    registry.Subscribe(30, &p, &Probe::A, true, 0);
    registry.Subscribe(30, &p, &Probe::B, true, 0);
    registry.Subscribe(30, &q, &Probe::A, true, 0);
    registry.Unsubscribe(30, &p, &Probe::B);
    int32_t result;
    Send(30, &result);
    EXPECT_EQ(log, (std::vector<std::string>{"p.A(0,0)", "q.A(0,0)"}));
}

TEST(RegistryDestruction, DestroysEveryLiveEntry)
{
    // Under AddressSanitizer a leak of entries or subscriptions fails here.
    std::vector<std::string> log;
    auto* registry = new MessageRegistry;
    Probe p(registry, "p", &log);
    for (uint32_t m = 0; m < 25; ++m) {
        registry->Subscribe(m, &p, &Probe::A, true, 0);
        registry->Subscribe(m, &p, &Probe::B, true, 0);
    }
    EXPECT_EQ(registry->entryCount, 25);
    delete registry;
    EXPECT_TRUE(log.empty());
}

} // namespace
