// The test workspace: its window opens where it is first placed and stays there, so that a test
// that takes positions right after the start is not overtaken by a maximise that the window
// manager carries out later.
#include "harness/OpenWorkspace.h"

#include "harness/OpenCourse.h"
#include "workspace/MainWindow.h"

#include <gtest/gtest.h>

TEST(OpenWorkspace, TheWindowKeepsTheBoundsItOpensWith)
{
    OpenWorkspace workspace;
    const auto opened = workspace.window().getBounds();
    EXPECT_FALSE(workspace.window().isFullScreen());

    // Nothing should come: the window manager's answer to a maximise comes within this time.
    EXPECT_FALSE(OpenCourse::pumpUntil([&] { return workspace.window().getBounds() != opened; }, 2000))
        << "moved from " << opened.toString() << " to " << workspace.window().getBounds().toString();
}
