#include "viewer/base/registry.h"

bool MessageEntry::TryRemove(Subscription* subscription)
{
    if (subscription->callDepth != 0) {
        subscription->removalPending = true;
        return false;
    }
    subscription->UnlinkAndDelete();
    --subscriptionCount;
    return true;
}

MessageRegistry::MessageRegistry() : entries(new MessageEntry*[10]) {}

MessageRegistry::~MessageRegistry()
{
    for (int32_t remaining = entryCount; remaining > 0; --remaining)
        RemoveEntry(0);
    delete[] entries;
}

int32_t MessageRegistry::FindEntry(uint32_t message) const
{
    if (entryCount == 0)
        return -1;
    if (message < entries[0]->message || message > entries[entryCount - 1]->message)
        return -1;
    int32_t low = 0;
    int32_t high = entryCount - 1;
    int32_t middle = high / 2;
    for (;;) {
        uint32_t found = entries[middle]->message;
        if (found == message)
            return middle;
        if (message < found)
            high = middle - 1;
        else
            low = middle + 1;
        if (low > high)
            return -1;
        middle = (low + high) / 2;
    }
}

void MessageRegistry::InsertEntry(int32_t index, MessageEntry* entry)
{
    if (freeSlots != 0) {
        for (int32_t i = entryCount; i > index; --i)
            entries[i] = entries[i - 1];
        entries[index] = entry;
        --freeSlots;
        ++entryCount;
        return;
    }
    MessageEntry** grown = new MessageEntry*[entryCount + growthStep + 1];
    for (int32_t i = 0; i < index; ++i)
        grown[i] = entries[i];
    grown[index] = entry;
    for (int32_t i = index; i < entryCount; ++i)
        grown[i + 1] = entries[i];
    delete[] entries;
    entries = grown;
    freeSlots = growthStep;
    ++entryCount;
}

void MessageRegistry::RemoveEntry(int32_t index)
{
    delete entries[index];
    for (int32_t i = index + 1; i < entryCount; ++i)
        entries[i - 1] = entries[i];
    --entryCount;
    ++freeSlots;
}

void MessageRegistry::SubscribeRef(uint32_t message, const HandlerRef& handler, bool handled, int32_t result)
{
    int32_t index = 0;
    while (index < entryCount && entries[index]->message < message)
        ++index;
    if (index == entryCount || entries[index]->message != message)
        InsertEntry(index, new MessageEntry(this, message, handled, result));

    MessageEntry* entry = entries[index];
    ++entry->subscriptionCount;
    entry->subscriptions.Append(new Subscription(handler));
}

void MessageRegistry::UnsubscribeRef(uint32_t message, const HandlerRef& handler)
{
    int32_t index = FindEntry(message);
    if (index < 0)
        return;
    MessageEntry* entry = entries[index];
    for (auto* s = entry->subscriptions.FirstAs<Subscription>(); s; s = entry->subscriptions.NextAs(s)) {
        if (s->handler == handler) {
            entry->TryRemove(s);
            break;
        }
    }
    if (entry->subscriptionCount == 0)
        RemoveEntry(index);
}

void MessageRegistry::SetOutcome(uint32_t message, bool handled, int32_t result)
{
    int32_t index = FindEntry(message);
    if (index < 0)
        return;
    entries[index]->handled = handled;
    entries[index]->result = result;
}

bool MessageRegistry::Dispatch(uint32_t message, uint32_t wParam, int32_t lParam, int32_t* result)
{
    int32_t index = FindEntry(message);
    if (index < 0)
        return false;
    // Handlers may add or remove other entries, which shifts the array, so
    // hold on to the entry itself rather than its index.
    MessageEntry* entry = entries[index];
    LinkedList& list = entry->subscriptions;

    auto* s = list.FirstAs<Subscription>();
    while (s) {
        if (s->removalPending) {
            auto* following = list.NextAs(s);
            entry->TryRemove(s);
            s = following;
            continue;
        }
        ++s->callDepth;
        s->handler.invoke(s->handler.object, s->handler.method, wParam, lParam);
        --s->callDepth;
        // Taken only now, so subscriptions appended by the handler are
        // reached in this same pass.
        s = list.NextAs(s);
    }

    // Read after the walk: a handler's SetOutcome decides this dispatch.
    bool answer = entry->handled;
    if (answer)
        *result = entry->result;

    if (entry->subscriptionCount == 0)
        RemoveEntry(FindEntry(message));
    return answer;
}
