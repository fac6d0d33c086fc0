// The desktop's Xft.dpi in the X resources scales the interface (the framework reads only
// GNOME's own setting); the windows' sizes at 96, 144 and 192 dpi are checked on displays of
// their own by the end-to-end test screens.sh.
#include "platform/DisplayScale.h"

#include <gtest/gtest.h>

TEST(DisplayScale, XftDpiIsReadFromTheResourcesAsTheSessionWroteThem)
{
    const struct
    {
        const char* resources;
        double dpi;
    } cases[] = {
        {"Xft.dpi:\t192\n", 192.0},
        {"Xcursor.size: 24\nXft.antialias: 1\nXft.dpi: 144\nXft.hinting: 1\n", 144.0},
        {"*dpi: 120\n", 120.0},
        {"! Xft.dpi: 192\n", 0.0},
        {"Xft.antialias: 1\n", 0.0},
        {"Xft.dpi: large\n", 0.0},
        {"Xft.dpi: -96\n", 0.0},
        {"", 0.0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DisplayScale::xftDpiIn(c.resources), c.dpi) << c.resources;
}

TEST(DisplayScale, TheScaleIsTheDpiOverNinetySixAndNeverBelowOne)
{
    const struct
    {
        double dpi, scale;
    } cases[] = {{0.0, 1.0}, {72.0, 1.0}, {96.0, 1.0}, {120.0, 1.25}, {144.0, 1.5}, {192.0, 2.0}};
    for (const auto& c : cases)
        EXPECT_EQ(DisplayScale::scaleForDpi(c.dpi), c.scale) << c.dpi;
}
