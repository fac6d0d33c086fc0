// The test program's main: every test gets a home folder of its own (so no test touches the real
// documents folder, nor finds what an earlier test of the same process left in its data folders)
// and the framework's GUI initialiser.
#include "common/XErrors.h"
#include "harness/TemporaryHome.h"

#include "engine/Clock.h"
#include "platform/DisplayCheck.h"
#include "platform/XEventQueueDrain.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <memory>

namespace
{
/** Gives every test a fresh home inside the process's own, removed after it, and puts "now" back
    to the real time after it: several tests may run in one process (a filter or a repeat). */
class PerTestState : public testing::EmptyTestEventListener
{
    void OnTestStart(const testing::TestInfo&) override { home = std::make_unique<TemporaryHome>(); }

    void OnTestEnd(const testing::TestInfo&) override
    {
        Clock::clearFixedTime();
        home.reset();
    }

    std::unique_ptr<TemporaryHome> home;
};

/** Under CTest with a pool of displays (the test command starts one for each test that runs at
    once), the display this test was given, named "id:x193,slots:1"; tests side by side on one
    display take each other's keyboard focus and windows. Without a pool, the current display. */
void takeAllottedDisplay()
{
    const char* given = std::getenv("CTEST_RESOURCE_GROUP_0_DISPLAY");
    unsigned number = 0;
    if (given != nullptr && std::sscanf(given, "id:x%u,", &number) == 1)
        setenv("DISPLAY", (":" + std::to_string(number)).c_str(), 1);
}
} // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    takeAllottedDisplay();

    // The window tests need a display; without one the framework would crash in its first window.
    // Listing the tests (as CTest does to find them) opens no window.
    const auto noDisplay = testing::GTEST_FLAG(list_tests) ? std::string() : DisplayCheck::whyNoDisplay();
    if (!noDisplay.empty())
    {
        std::fprintf(stderr, "qz_tests: %s (the test command starts a virtual display)\n", noDisplay.c_str());
        return 1;
    }
    testing::UnitTest::GetInstance()->listeners().Append(new PerTestState());

    TemporaryHome home;
    ignoreXErrors();
    juce::ScopedJuceInitialiser_GUI gui;
    // The tests' windows, like the program's, see every event X sends them.
    XEventQueueDrain xEventQueueDrain;
    return RUN_ALL_TESTS();
}
