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
} // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);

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
