// The tests' home: a test that runs after another in the same process (a filter over several
// suites, or a repeat) finds nothing that the earlier one left in its home or data folders.
#include "harness/TemporaryHome.h"

#include "engine/DocumentManager.h"

#include <gtest/gtest.h>

namespace
{
juce::File leftBehind()
{
    return DocumentManager::TempDir().getChildFile("left-behind.xml");
}
} // namespace

// The two run in this order in one process: the first leaves a file where a course's working
// files go, as a load-failure test leaves its broken course text.
TEST(TestHome, ATestMayLeaveFilesInItsDataFolder)
{
    ASSERT_TRUE(leftBehind().getParentDirectory().createDirectory());
    ASSERT_TRUE(leftBehind().replaceWithText("<COURSE"));
}

TEST(TestHome, TheNextTestStartsInAnEmptyHomeOfItsOwn)
{
    EXPECT_FALSE(leftBehind().exists());
    EXPECT_EQ(homeFile({}).getNumberOfChildFiles(juce::File::findFilesAndDirectories |
                                                 juce::File::ignoreHiddenFiles),
              0);
}
