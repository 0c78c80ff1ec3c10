#include "viewer/about/about_lines.h"
#include "viewer/about/typed_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "viewer/resources/resource.h"

namespace {

TEST(TypedText, ShowsOneMoreCharacterEachStepAndClicksForAllButBlanks)
{
    struct Case {
        const char* name;
        const char* text;
        int clicks;
    };
    const Case cases[] = {
        {"one word", "Velmorin", 8},
        {"blanks inside", "a b  c", 3},
        {"leading and trailing blanks", " x ", 1},
        {"only blanks", "   ", 0},
        {"one character", "O", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string text = c.text;
        TypedText typed(c.text);
        EXPECT_EQ(typed.length, static_cast<int32_t>(text.size()));
        EXPECT_STREQ(typed.Shown(), "");
        int clicks = 0;
        for (size_t step = 1; step <= text.size(); ++step) {
            ASSERT_FALSE(typed.Finished());
            char character = typed.TypeNext();
            EXPECT_EQ(character, text[step - 1]);
            EXPECT_EQ(typed.Shown(), text.substr(0, step));
            clicks += ClicksFor(character);
        }
        EXPECT_TRUE(typed.Finished());
        EXPECT_EQ(clicks, c.clicks);
    }
}

TEST(TypedText, AnEmptyTextIsFinishedAtOnce)
{
    TypedText typed("");
    EXPECT_TRUE(typed.Finished());
    EXPECT_STREQ(typed.Shown(), "");
}

// Plays the whole sequence on a simulated clock, as the box's timers and
// done messages would: each line ticks at its period, and its done message
// starts the next line at once.
TEST(AboutLines, TypeTheAuthorThenPresentsThenTheProductAtTheirPaces)
{
    struct Completed {
        int32_t controlId;
        std::string shown;
        uint32_t atMs;
        int clicks;
        uint32_t doneMessage;
    };
    std::vector<Completed> completed;
    uint32_t clock = 0;
    for (const TypedLine* line = &FirstAboutLine(); line; line = AboutLineAfter(line->doneMessage)) {
        ASSERT_LT(completed.size(), 3u) << "the sequence does not end";
        TypedText typed(line->text);
        int clicks = 0;
        while (!typed.Finished()) {
            clock += line->periodMs;
            char typedCharacter = typed.TypeNext();
            clicks += line->clicks && ClicksFor(typedCharacter);
        }
        completed.push_back({line->controlId, typed.Shown(), clock, clicks, line->doneMessage});
    }
    const Completed expected[] = {
        {IDC_ABOUT_AUTHOR, "Velmorin", 8 * 200, 8, 0x400 + 10},
        {IDC_ABOUT_PRESENTS, "presents", 8 * 200 + 8 * 120, 0, 0x400 + 11},
        {IDC_ABOUT_PRODUCT, "Orvela", 8 * 200 + 8 * 120 + 6 * 200, 6, 0x400 + 12},
    };
    ASSERT_EQ(completed.size(), 3u);
    for (size_t i = 0; i < completed.size(); ++i) {
        SCOPED_TRACE(expected[i].shown);
        EXPECT_EQ(completed[i].controlId, expected[i].controlId);
        EXPECT_EQ(completed[i].shown, expected[i].shown);
        EXPECT_EQ(completed[i].atMs, expected[i].atMs);
        EXPECT_EQ(completed[i].clicks, expected[i].clicks);
        EXPECT_EQ(completed[i].doneMessage, expected[i].doneMessage);
    }
    EXPECT_STREQ(kAboutVersion, "Version 1.00");
    // Messages that end no line start none.
    for (uint32_t message : {0u, 0x400u + 9, 0x400u + 13})
        EXPECT_EQ(AboutLineAfter(message), nullptr) << message;
}

} // namespace
