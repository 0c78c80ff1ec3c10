// Intrusive doubly linked list with heap sentinels, and the small string
// helpers used beside it. No window system here: builds natively too.
#pragma once

class ListNode {
public:
    ListNode() = default;
    ListNode(const ListNode&) = delete;
    ListNode& operator=(const ListNode&) = delete;
    virtual ~ListNode() = default;

    // Unlinks this node from whatever list holds it and deletes it through
    // the virtual destructor, so derived records free what they own.
    void UnlinkAndDelete();

    ListNode* next = nullptr;
    ListNode* prev = nullptr;
};

class LinkedList {
public:
    LinkedList();
    ~LinkedList();
    LinkedList(const LinkedList&) = delete;
    LinkedList& operator=(const LinkedList&) = delete;

    void Append(ListNode* element);
    ListNode* First() const;
    ListNode* Next(const ListNode* element) const;
    void Clear();

    // Typed iteration for lists whose elements are all of one record type.
    template <typename T> T* FirstAs() const { return static_cast<T*>(First()); }
    template <typename T> T* NextAs(const T* element) const { return static_cast<T*>(Next(element)); }

    ListNode* head;
    ListNode* tail;
};

// A heap copy (new[]) of text; the caller frees it with delete[].
char* DupString(const char* text);
void CopyString(char* destination, const char* source);
// Joins with exactly one backslash; an empty destination becomes the bare
// component. The destination must have room.
void AppendPathComponent(char* destination, const char* component);
