#include "viewer/frame/toolbar_buttons.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

TEST(ToolbarButtons, EveryRowIsComplete)
{
    std::set<int32_t> commands;
    std::set<int32_t> images;
    for (int32_t i = 0; i < kToolbarButtonCount; ++i) {
        const ToolbarButtonRow& b = kToolbarButtons[i];
        SCOPED_TRACE("button " + std::to_string(i) + (b.tip ? std::string(" ") + b.tip : std::string()));
        if (b.kind == ToolbarButtonKind::Separator) {
            EXPECT_EQ(b.image, 0);
            EXPECT_EQ(b.command, 0);
            EXPECT_EQ(b.tip, nullptr);
            EXPECT_FALSE(b.popup);
            continue;
        }
        EXPECT_NE(b.command, 0);
        ASSERT_NE(b.tip, nullptr);
        EXPECT_NE(b.tip[0], '\0');
        EXPECT_GE(b.image, 0);
        EXPECT_LT(b.image, kToolbarImageCount);
        EXPECT_TRUE(commands.insert(b.command).second) << "command used twice";
        EXPECT_TRUE(images.insert(b.image).second) << "image used twice";
        // A check button that acted on mouse-down would toggle twice.
        if (b.popup) {
            EXPECT_EQ(b.kind, ToolbarButtonKind::Button);
        }
    }
    // Every picture of the bitmap belongs to exactly one button.
    EXPECT_EQ(int32_t(images.size()), kToolbarImageCount);
}

} // namespace
