// Per-window dispatch table: objects subscribe member functions to window
// message numbers; the window procedure hands each message to Dispatch.
// No window system here: builds natively too.
#pragma once

#include <cstdint>
#include <cstring>

#include "common/list.h"

class MessageRegistry;

// A subscriber's member function, type-erased but still comparable, so that
// Unsubscribe can find the (object, handler) pair it was given.
struct HandlerRef {
    using Invoker = void (*)(void* object, const unsigned char* method, uint32_t wParam, int32_t lParam);
    enum { MethodSize = 2 * sizeof(void*) };

    void* object = nullptr;
    Invoker invoke = nullptr;
    alignas(void*) unsigned char method[MethodSize] = {};

    template <typename T>
    static HandlerRef Make(T* object, void (T::*handler)(uint32_t, int32_t))
    {
        using Method = void (T::*)(uint32_t, int32_t);
        static_assert(sizeof(Method) <= MethodSize, "member-function pointer does not fit");
        HandlerRef ref;
        ref.object = object;
        ref.invoke = [](void* target, const unsigned char* bits, uint32_t wParam, int32_t lParam) {
            Method m;
            std::memcpy(&m, bits, sizeof m);
            (static_cast<T*>(target)->*m)(wParam, lParam);
        };
        std::memcpy(ref.method, &handler, sizeof handler);
        return ref;
    }

    bool operator==(const HandlerRef& other) const
    {
        return object == other.object && invoke == other.invoke &&
               std::memcmp(method, other.method, MethodSize) == 0;
    }
};

class Subscription : public ListNode {
public:
    explicit Subscription(const HandlerRef& ref) : handler(ref) {}

    HandlerRef handler;
    bool removalPending = false;
    int32_t callDepth = 0;
};

class MessageEntry {
public:
    MessageEntry(MessageRegistry* registry, uint32_t messageNumber, bool isHandled, int32_t value)
        : message(messageNumber), handled(isHandled), result(value), owner(registry) {}
    virtual ~MessageEntry() = default;
    MessageEntry(const MessageEntry&) = delete;
    MessageEntry& operator=(const MessageEntry&) = delete;

    // Removes the subscription now, or marks it when its handler is running.
    bool TryRemove(Subscription* subscription);

    LinkedList subscriptions;
    uint32_t message;
    int32_t subscriptionCount = 0;
    bool handled;
    int32_t result;
    MessageRegistry* owner;
};

class MessageRegistry {
public:
    MessageRegistry();
    ~MessageRegistry();
    MessageRegistry(const MessageRegistry&) = delete;
    MessageRegistry& operator=(const MessageRegistry&) = delete;

    template <typename T>
    void Subscribe(uint32_t message, T* object, void (T::*handler)(uint32_t, int32_t), bool handled, int32_t result)
    {
        SubscribeRef(message, HandlerRef::Make(object, handler), handled, result);
    }
    template <typename T>
    void Unsubscribe(uint32_t message, T* object, void (T::*handler)(uint32_t, int32_t))
    {
        UnsubscribeRef(message, HandlerRef::Make(object, handler));
    }

    void SubscribeRef(uint32_t message, const HandlerRef& handler, bool handled, int32_t result);
    void UnsubscribeRef(uint32_t message, const HandlerRef& handler);
    void SetOutcome(uint32_t message, bool handled, int32_t result);
    bool Dispatch(uint32_t message, uint32_t wParam, int32_t lParam, int32_t* result);
    int32_t FindEntry(uint32_t message) const;

    int32_t entryCount = 0;
    int32_t growthStep = 10;
    int32_t freeSlots = 10;
    MessageEntry** entries;

private:
    void InsertEntry(int32_t index, MessageEntry* entry);
    void RemoveEntry(int32_t index);
};
