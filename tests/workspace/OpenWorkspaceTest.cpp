// The test workspace: its window opens as a plain window and keeps the size that a test lays it
// out in, so that a test that takes positions right after the start is not overtaken by a
// maximise that the window manager carries out later (the window manager's frame may still move
// it, which lays nothing out anew).
#include "harness/OpenWorkspace.h"

#include "harness/OpenCourse.h"
#include "workspace/BaseComponent.h"
#include "workspace/MainWindow.h"

#include <gtest/gtest.h>

TEST(OpenWorkspace, TheWindowKeepsTheSizeItIsLaidOutIn)
{
    OpenWorkspace workspace;
    EXPECT_FALSE(workspace.window().isFullScreen());
    workspace.layOut(1000, 700);
    const auto laidOut = workspace.base().getBounds();

    // Nothing should come: the window manager's answer to a maximise comes within this time.
    EXPECT_FALSE(OpenCourse::pumpUntil(
        [&]
        {
            return workspace.base().getBounds().getWidth() != 1000 ||
                   workspace.base().getBounds().getHeight() != 700;
        },
        2000))
        << "laid out anew from " << laidOut.toString() << " to " << workspace.base().getBounds().toString();
}
