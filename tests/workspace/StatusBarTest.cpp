// The status bar: which labels fit into which width and where they go, what the controller's
// texts look like, and the text colour from the settings.
#include "workspace/StatusBar.h"

#include "engine/SystemModel.h"
#include "workspace/Main.h"

#include "harness/ProcessWideObjects.h"

#include <gtest/gtest.h>

namespace
{
// Child indexes of the two separator labels, which the reset test below expects to read "/".
const int separatorA = 6;
const int separatorB = 7;

class StatusBarTest : public testing::Test
{
protected:
    // Every setSize in this file keeps the height at 30, so only the width decides what fits.
    StatusBarTest() { bar.setSize(1000, 30); }

    // Assumes every child is a juce::Label; any other child makes this reference dynamic_cast
    // throw std::bad_cast.
    juce::Label& label(int index) const { return dynamic_cast<juce::Label&>(*bar.getChildComponent(index)); }

    // Joins the indexes of the visible children as digits in child order, for example "234" when
    // only children 2, 3 and 4 show, and an empty string when none shows.
    juce::String visibleLabels() const
    {
        juce::String shown;
        for (int i = 0; i < bar.getNumChildComponents(); ++i)
            if (label(i).isVisible())
                shown << i;
        return shown;
    }

    // Declared before bar, so it is constructed first and destroyed after the bar.
    ProcessWideObjects objects;
    StatusBar bar;
};
} // namespace

TEST_F(StatusBarTest, EachWidthShowsTheLabelsThatFitAndPlacesThem)
{
    // Each boundary is tried from both sides: 830 shows all eight labels, 740 to 829 show five,
    // 650 to 739 show three and 600 to 649 show only label 4. For 829 the play position ends at
    // 829 - 5 - 70 - 15 = 739, where 70 and 15 are the widths of the course length and the second
    // separator that the last three expectations imply.
    struct Case
    {
        int width;
        const char* visible; // label indexes in order
        int playPositionRight;
    };
    // The right group ends 5 px from the edge; the play position alone ends 10 px from it.
    for (const auto c : {Case{830, "01234567", 830 - 5 - 70 - 15}, Case{829, "23457", 829 - 5 - 70 - 15},
                         Case{740, "23457", 740 - 5 - 70 - 15}, Case{739, "234", 739 - 10},
                         Case{650, "234", 650 - 10}, Case{649, "4", 649 - 10}, Case{600, "4", 600 - 10}})
    {
        bar.setSize(c.width, 30);
        EXPECT_EQ(visibleLabels(), c.visible) << c.width;
        EXPECT_EQ(label(StatusBar::playPosition).getRight(), c.playPositionRight) << c.width;
        for (int i = 0; i < 8; ++i)
        {
            if (label(i).isVisible())
            {
                // Every shown label sits 5 px below the top of the 30 px bar.
                EXPECT_EQ(label(i).getY(), 5) << c.width << " label " << i;
            }
        }
    }

    bar.setSize(830, 30);
    // Left group from x = 0: selected number, its length, the unfamiliar count, "/" and the count.
    int x = 0;
    // Each label must start where the one before it ends, so the left group has no gaps.
    const int leftGroup[] = {StatusBar::selectedNumber, StatusBar::selectedLength, StatusBar::unfamiliarCount,
                             separatorA, StatusBar::sentenceCount};
    for (int i : leftGroup)
    {
        EXPECT_EQ(label(i).getX(), x) << "label " << i;
        x = label(i).getRight();
    }
    // The right group runs leftwards from 830 - 5: the course length, then the second separator,
    // then the play position, each ending where the next one starts.
    EXPECT_EQ(label(StatusBar::courseLength).getRight(), 825);
    EXPECT_EQ(label(separatorB).getRight(), label(StatusBar::courseLength).getX());
    EXPECT_EQ(label(StatusBar::playPosition).getRight(), label(separatorB).getX());
}

TEST_F(StatusBarTest, TextsWrittenWhileNothingFitsShowWhenTheBarWidensAgain)
{
    // 599 is one below the narrowest case above, so both texts are set while no label is visible.
    bar.setSize(599, 30);
    EXPECT_EQ(visibleLabels(), "");
    bar.setInfo(StatusBar::playPosition, "1:23.45");
    bar.setInfo(StatusBar::unfamiliarCount, "7");

    // The hidden labels must have kept their texts and must show them again.
    bar.setSize(830, 30);
    EXPECT_EQ(visibleLabels(), "01234567");
    EXPECT_EQ(label(StatusBar::playPosition).getText(), "1:23.45");
    EXPECT_EQ(label(StatusBar::unfamiliarCount).getText(), "7");
}

TEST_F(StatusBarTest, TheSelectedNumberGetsADashAndTheResetClearsEveryField)
{
    // The selected number gets " -" appended, so "1" reads "1 -"; the length below is shown as
    // given.
    bar.setInfo(StatusBar::selectedNumber, "1");
    bar.setInfo(StatusBar::selectedLength, "0:02.50");
    // Index 6 is a separator, so the call must leave its "/" unchanged.
    bar.setInfo(separatorA, "x"); // not a field: ignored
    EXPECT_EQ(label(StatusBar::selectedNumber).getText(), "1 -");
    EXPECT_EQ(label(StatusBar::selectedLength).getText(), "0:02.50");
    EXPECT_EQ(label(separatorA).getText(), "/");

    // After the reset each label must match both this table and a newly built bar, which keeps the
    // reset and the start-up texts from drifting apart.
    bar.resetTimeLabels();
    // The same texts as a bar shows at start.
    const juce::String expected[] = {"0", "0", "0", "00:00.00", "00:00.00", "00:00.00", "/", "/"};
    const StatusBar fresh;
    for (int i = 0; i < 8; ++i)
    {
        EXPECT_EQ(label(i).getText(), expected[i]) << "label " << i;
        EXPECT_EQ(dynamic_cast<juce::Label&>(*fresh.getChildComponent(i)).getText(), expected[i])
            << "label " << i;
    }
}

TEST_F(StatusBarTest, TheSettingsTextColourRecoloursEveryLabelWithTheSeparators)
{
    // systemModel comes with the process-wide objects; applySystemColour must copy this colour
    // onto all eight labels, the separators included.
    systemModel->statusbarTextColour = juce::Colour(0xff12ab34);
    bar.applySystemColour();
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(label(i).findColour(juce::Label::textColourId), juce::Colour(0xff12ab34)) << "label " << i;
}
