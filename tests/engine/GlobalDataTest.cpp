/*
 * Checks GlobalData's static conversions between seconds, samples and pixels under the zoom and
 * sample rate it keeps, its minute, second and hour texts, and the addresses of its help pages.
 * Several tests change process-wide values such as the zoom, the rate, the amplification and the
 * translation mappings. TearDown puts all of them back, so every test starts at zoom 1 and 44100
 * Hz with no translation, and the order the tests run in does not matter.
 */
#include "engine/GlobalData.h"

#include "engine/HelpPages.h"
#include "harness/TemporaryHome.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

namespace
{
class GlobalDataTest : public testing::Test
{
protected:
    // Runs after every test, even one whose expectations failed, so a changed zoom, rate or
    // language never reaches the next test.
    void TearDown() override
    {
        GlobalData::resetAllRuningGlobalData();
        juce::LocalisedStrings::setCurrentMappings(nullptr);
    }
};

struct TimeTextCase
{
    double seconds;
    const char* centiseconds;
    const char* milliseconds;
};

struct ZoomCase
{
    double zoom;
    double rate;
    int samples;
    int x;
};
} // namespace

TEST_F(GlobalDataTest, TimeTextsRoundBeforeSplittingIntoMinutes)
{
    // Each time is rounded before it is split into minutes. For 59.999 s the centiseconds round to
    // 60.00, so the text carries over to "1:00.00", not "0:60.00", while the milliseconds keep
    // "0:59.999". 5.004999 s gives "0:05.00" but "0:05.005".
    const TimeTextCase cases[] = {
        {0.0, "0:00.00", "0:00.000"},      {75.456, "1:15.46", "1:15.456"},
        {75.4567, "1:15.46", "1:15.457"},  {59.999, "1:00.00", "0:59.999"},
        {59.9996, "1:00.00", "1:00.000"},  {3600.0, "60:00.00", "60:00.000"},
        {5.004999, "0:05.00", "0:05.005"}, {605.1, "10:05.10", "10:05.100"},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(GlobalData::secondsToCsString(c.seconds), c.centiseconds) << c.seconds;
        EXPECT_EQ(GlobalData::secondsToMsString(c.seconds), c.milliseconds) << c.seconds;
    }
}

TEST_F(GlobalDataTest, HoursTextUsesTranslatedWords)
{
    // 3725 s is 1 h, 2 min and 5 s. Without seconds, the trailing blank of " minutes " stays in
    // the text.
    EXPECT_EQ(GlobalData::secondsToHmsString(3725.0, true), "1 hours 2 minutes 5 seconds");
    EXPECT_EQ(GlobalData::secondsToHmsString(3725.0, false), "1 hours 2 minutes ");
    // 59.6 s is rounded to 60 s before the split, so it reads as 1 minute and 0 seconds.
    EXPECT_EQ(GlobalData::secondsToHmsString(59.6, true), "0 hours 1 minutes 0 seconds");

    // The keys keep their blanks; a translation replaces the words between the numbers.
    juce::LocalisedStrings::setCurrentMappings(new juce::LocalisedStrings(
        juce::String::fromUTF8("language: Chinese\n\" hours \" = \"小时\"\n\" minutes \" = \"分\"\n"
                               "\" seconds\" = \"秒\"\n"),
        false));
    // Each key's blanks are replaced together with its words, so no spaces are left between the
    // numbers.
    EXPECT_EQ(GlobalData::secondsToHmsString(3725.0, true), juce::String::fromUTF8("1小时2分5秒"));
}

TEST_F(GlobalDataTest, OnlySecondsToXRoundsWithItsBias)
{
    EXPECT_EQ(GlobalData::secondsToX(0.0), 0);
    // 0.5 / 70 s lies halfway between pixels 0 and 1 (and 1.5 / 70 between 1 and 2): the bias
    // lifts both over the half, where rounding to even would have gone down for 0.5.
    EXPECT_EQ(GlobalData::secondsToX(0.5 / 70.0), 1);
    // 2.5 px lies halfway between pixels 2 and 3. The bias gives 3, where rounding to even would
    // give 2.
    EXPECT_EQ(GlobalData::secondsToX(2.5 / 70.0), 3);
    // At zoom 1 a second is 70 px, which is the scale every case here uses.
    EXPECT_EQ(GlobalData::secondsToX(1.0), 70);

    // The others truncate toward zero.
    EXPECT_EQ(GlobalData::secondsToSamples(0.99999), 44099);
    // One pixel is 44100 / 70 = 630 samples.
    EXPECT_EQ(GlobalData::xToSamples(1), 630);
    // 629 samples is 0.998 px, which truncates to 0.
    EXPECT_EQ(GlobalData::samplesToX(629), 0);
    EXPECT_DOUBLE_EQ(GlobalData::xToSeconds(35), 0.5);
    EXPECT_DOUBLE_EQ(GlobalData::samplesToSeconds(22050), 0.5);
}

TEST_F(GlobalDataTest, ConversionsFollowZoomAndRate)
{
    // Pixels per second are 70 × zoom, whatever the rate. At zoom 0.5 and 22050 Hz, 22050 samples
    // is one second, so 35 px. At zoom 511.99 one second is 35839.3 px, which gives 35839 both by
    // truncation and through the rounding of secondsToX.
    const ZoomCase cases[] = {
        {2.0, 44100.0, 44100, 140},
        {1.0, 44100.0, 44100, 70},
        {0.5, 22050.0, 22050, 35},
        {511.99, 44100.0, 44100, 35839},
    };
    for (const auto& c : cases)
    {
        GlobalData::widthZoomFactor = c.zoom;
        GlobalData::courseAudioSampleRate = c.rate;
        EXPECT_EQ(GlobalData::samplesToX(c.samples), c.x) << c.zoom;
        EXPECT_EQ(GlobalData::secondsToX(GlobalData::samplesToSeconds(c.samples)), c.x) << c.zoom;
    }
    // The rate is still 44100 from the last case, so 140 px at zoom 2 is one second.
    GlobalData::widthZoomFactor = 2.0;
    EXPECT_EQ(GlobalData::xToSamples(140), 44100);
}

TEST_F(GlobalDataTest, RoundTripThroughSamplesCanLoseAPixel)
{
    // Both directions truncate: at zoom 1, 47 px is 29610 samples, which is 46.99999 px.
    EXPECT_EQ(GlobalData::xToSamples(47), 29610);
    EXPECT_EQ(GlobalData::samplesToX(29610), 46);
}

TEST_F(GlobalDataTest, ResetRestoresRunningValues)
{
    GlobalData::widthZoomFactor = 17.0;
    GlobalData::courseAudioSampleRate = 8000.0;
    GlobalData::ampFactor = 4.5f;
    GlobalData::resetAllRuningGlobalData();
    EXPECT_EQ(GlobalData::widthZoomFactor, 1.0);
    EXPECT_EQ(GlobalData::courseAudioSampleRate, 44100.0);
    EXPECT_EQ(GlobalData::ampFactor, 1.0f);
}

TEST_F(GlobalDataTest, HelpAndQuestionPagesLieOnTheWebSite)
{
    // The trailing slash lets page paths be appended directly, as the next two lines do.
    EXPECT_TRUE(GlobalData::WebSite().endsWithChar('/'));
    EXPECT_EQ(GlobalData::UserHelp(), GlobalData::WebSite() + "works/qz/userManual.html");
    EXPECT_EQ(GlobalData::UserQuestion(), GlobalData::WebSite() + "works/qz/faq.html");
}

// qZ has no site of its own: every address is one of its own pages, a local file in the data
// folder of the home the process has (not of the one it started with).
TEST_F(GlobalDataTest, WebAddressesAreQzsOwnPagesInTheDataFolder)
{
    // The addresses are asked for only after the temporary home is in place, so they must follow
    // it.
    const TemporaryHome home;
    const juce::StringArray addresses{GlobalData::HomePage(), GlobalData::UserHelp(),
                                      GlobalData::UserQuestion()};
    for (const auto& address : addresses)
    {
        const juce::URL url(address);
        ASSERT_TRUE(url.isLocalFile()) << address;
        const auto file = url.getLocalFile();
        EXPECT_TRUE(file.isAChildOf(home.getFolder())) << address;
        // Each page's path relative to the site folder must be one of the pages HelpPages lists.
        EXPECT_TRUE(HelpPages::pagePaths().contains(file.getRelativePathFrom(HelpPages::siteFolder())))
            << address;
    }
    EXPECT_EQ(juce::URL(GlobalData::WebSite()).getLocalFile(), HelpPages::siteFolder());
    EXPECT_EQ(GlobalData::WebForum(), GlobalData::HomePage());
    // If removing duplicates leaves the size unchanged, the three addresses are distinct.
    auto unique = addresses;
    unique.removeDuplicates(false);
    EXPECT_EQ(unique.size(), addresses.size());
}
