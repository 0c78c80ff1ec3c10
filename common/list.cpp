#include "common/list.h"

#include <cstring>

void ListNode::UnlinkAndDelete()
{
    next->prev = prev;
    prev->next = next;
    delete this;
}

LinkedList::LinkedList() : head(new ListNode), tail(new ListNode)
{
    head->next = tail;
    tail->prev = head;
    tail->next = nullptr;
}

LinkedList::~LinkedList()
{
    Clear();
    delete head;
    delete tail;
}

void LinkedList::Append(ListNode* element)
{
    element->next = tail;
    element->prev = tail->prev;
    tail->prev->next = element;
    tail->prev = element;
}

ListNode* LinkedList::First() const
{
    return head->next == tail ? nullptr : head->next;
}

ListNode* LinkedList::Next(const ListNode* element) const
{
    return element->next == tail ? nullptr : element->next;
}

void LinkedList::Clear()
{
    ListNode* node = head->next;
    while (node != tail) {
        ListNode* following = node->next;
        delete node;
        node = following;
    }
    head->next = tail;
    tail->prev = head;
}

char* DupString(const char* text)
{
    size_t size = std::strlen(text) + 1;
    char* copy = new char[size];
    std::memcpy(copy, text, size);
    return copy;
}

void CopyString(char* destination, const char* source)
{
    std::memmove(destination, source, std::strlen(source) + 1);
}

void AppendPathComponent(char* destination, const char* component)
{
    size_t length = std::strlen(destination);
    if (length != 0 && destination[length - 1] != '\\')
        destination[length++] = '\\';
    CopyString(destination + length, component);
}
