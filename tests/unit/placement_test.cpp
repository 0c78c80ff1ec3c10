#include "viewer/base/placement.h"

#include <gtest/gtest.h>

namespace {

TEST(CenteredPosition, CentresAndKeepsOnScreen)
{
    struct Case {
        const char* name;
        int32_t width, height;
        Rect32 reference;
        int32_t x, y;
    };
    const Case cases[] = {
        {"centred", 200, 100, {100, 100, 500, 300}, 200, 150},
        {"pushed left at the right edge", 200, 100, {900, 100, 1100, 300}, 824, 150},
        {"pushed up at the bottom edge", 200, 100, {100, 700, 500, 900}, 200, 668},
        {"partly off the top-left", 200, 100, {-300, -200, -100, -100}, 0, 0},
        {"wider than the screen", 1100, 100, {500, 0, 1524, 768}, -76, 334},
        // (101 - 102) / 2 is 0, not -1: the division truncates toward zero.
        {"negative odd difference truncates toward zero", 102, 102, {10, 10, 111, 111}, 10, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Point32 at = CenteredPosition(c.width, c.height, c.reference, 1024, 768);
        EXPECT_EQ(at.x, c.x);
        EXPECT_EQ(at.y, c.y);
    }
}

} // namespace
