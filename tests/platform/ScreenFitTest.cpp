// Windows are kept inside the screen's usable area with their frame: a window the framework
// centred as if it had none reached below a small screen, buttons and all.
#include "platform/ScreenFit.h"

#include <gtest/gtest.h>

using juce::BorderSize;
using juce::Rectangle;

TEST(ScreenFit, AFramedWindowIsMovedAndIfNeedBeMadeSmallerToLieInsideTheArea)
{
    const BorderSize<int> frame(30, 4, 4, 4); // title bar, left, bottom, right
    const Rectangle<int> laptop(0, 0, 1366, 768);
    const struct
    {
        const char* what;
        Rectangle<int> window, area, expected;
    } cases[] = {
        {"inside", {300, 100, 716, 600}, laptop, {300, 100, 716, 600}},
        {"the course library centred on a laptop, frame ignored",
         {325, 89, 716, 680},
         laptop,
         {325, 84, 716, 680}},
        {"over the left edge", {-50, 100, 500, 320}, laptop, {4, 100, 500, 320}},
        {"over the right and top edges", {1000, 0, 500, 320}, laptop, {862, 30, 500, 320}},
        {"taller than the area", {325, 40, 716, 680}, {0, 24, 1366, 600}, {325, 54, 716, 566}},
        {"below a panel at the top", {325, 30, 716, 600}, {0, 32, 1366, 736}, {325, 62, 716, 600}},
    };
    for (const auto& c : cases)
    {
        const auto fitted = ScreenFit::fitWithin(c.window, frame, c.area);
        EXPECT_EQ(fitted, c.expected) << c.what << ": " << fitted.toString();
        EXPECT_TRUE(c.area.contains(frame.addedTo(fitted))) << c.what;
    }
}
