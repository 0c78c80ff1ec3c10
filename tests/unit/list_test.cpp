#include "common/list.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

struct Tracked : ListNode {
    Tracked(int v, std::vector<int>* log) : value(v), deleted(log) {}
    ~Tracked() override { deleted->push_back(value); }
    int value;
    std::vector<int>* deleted;
};

std::vector<int> Values(const LinkedList& list)
{
    std::vector<int> values;
    for (auto* n = list.FirstAs<Tracked>(); n; n = list.NextAs(n))
        values.push_back(n->value);
    return values;
}

TEST(LinkedList, NewListIsEmptyWithLinkedSentinels)
{
    LinkedList list;
    EXPECT_EQ(list.First(), nullptr);
    EXPECT_EQ(list.head->next, list.tail);
    EXPECT_EQ(list.tail->prev, list.head);
    EXPECT_EQ(list.tail->next, nullptr);
}

TEST(LinkedList, ElementsComeBackInAppendOrder)
{
    std::vector<int> deleted;
    LinkedList list;
    auto* only = new Tracked(1, &deleted);
    list.Append(only);
    EXPECT_EQ(list.First(), only);
    EXPECT_EQ(list.Next(only), nullptr);

    list.Append(new Tracked(2, &deleted));
    list.Append(new Tracked(3, &deleted));
    EXPECT_EQ(Values(list), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(list.tail->prev, list.head->next->next->next);
}

TEST(LinkedList, ClearDeletesEveryElementAndLeavesAUsableList)
{
    std::vector<int> deleted;
    LinkedList list;
    list.Clear(); // on an empty list
    EXPECT_EQ(list.First(), nullptr);
    for (int i = 0; i < 3; ++i)
        list.Append(new Tracked(i, &deleted));
    list.Clear();
    EXPECT_EQ(deleted, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(list.First(), nullptr);
    EXPECT_EQ(list.tail->prev, list.head);

    list.Append(new Tracked(7, &deleted));
    EXPECT_EQ(Values(list), std::vector<int>{7});
}

TEST(LinkedList, DestroyingTheListDeletesItsElements)
{
    std::vector<int> deleted;
    {
        LinkedList list;
        list.Append(new Tracked(4, &deleted));
        list.Append(new Tracked(5, &deleted));
    }
    EXPECT_EQ(deleted, (std::vector<int>{4, 5}));
}

TEST(LinkedList, UnlinkAndDeleteDuringIteration)
{
    struct Case {
        const char* name;
        int count;
        std::vector<int> remove;
        std::vector<int> left;
    };
    const Case cases[] = {
        {"only element", 1, {1}, {}},
        {"first", 3, {1}, {2, 3}},
        {"middle", 3, {2}, {1, 3}},
        {"last", 3, {3}, {1, 2}},
        {"all", 3, {1, 2, 3}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int> deleted;
        LinkedList list;
        for (int i = 1; i <= c.count; ++i)
            list.Append(new Tracked(i, &deleted));
        for (auto* n = list.FirstAs<Tracked>(); n;) {
            auto* following = list.NextAs(n); // fetched before the node goes
            for (int r : c.remove) {
                if (n->value == r) {
                    n->UnlinkAndDelete();
                    break;
                }
            }
            n = following;
        }
        EXPECT_EQ(Values(list), c.left);
        EXPECT_EQ(deleted, c.remove);
        if (c.left.empty()) {
            EXPECT_EQ(list.head->next, list.tail);
        }
    }
}

TEST(StringHelpers, DupStringMakesAnIndependentCopy)
{
    const char* cases[] = {"", "a", "C:\\Program Files\\Orvela"};
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        char* copy = DupString(text);
        EXPECT_STREQ(copy, text);
        EXPECT_NE(copy, text);
        delete[] copy;
    }
}

TEST(StringHelpers, CopyStringCopiesWithTerminator)
{
    char buffer[16];
    std::memset(buffer, 'x', sizeof buffer);
    CopyString(buffer, "abc");
    EXPECT_STREQ(buffer, "abc");
    EXPECT_EQ(buffer[4], 'x');
    CopyString(buffer, "");
    EXPECT_STREQ(buffer, "");
}

TEST(StringHelpers, AppendPathComponentJoinsWithExactlyOneBackslash)
{
    struct Case {
        const char* destination;
        const char* component;
        const char* expected;
    };
    const Case cases[] = {
        {"", "orvel.hlp", "orvel.hlp"},
        {"C:\\", "Windows", "C:\\Windows"},
        {"C:\\Tools", "orvel.exe", "C:\\Tools\\orvel.exe"},
        {"C:\\Tools\\", "orvel.exe", "C:\\Tools\\orvel.exe"},
        {"C:", "x", "C:\\x"},
        {"a\\b", "", "a\\b\\"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.destination) + " + " + c.component);
        char buffer[64];
        std::strcpy(buffer, c.destination);
        AppendPathComponent(buffer, c.component);
        EXPECT_STREQ(buffer, c.expected);
    }
}

} // namespace
