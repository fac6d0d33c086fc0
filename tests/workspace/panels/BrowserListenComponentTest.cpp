// The preview strip: what it loads from recordings, courseware and hostile files, its repeat rule
// and the end-of-preview message, the play button, and which parts show at which width.
#include "workspace/panels/BrowserListenComponent.h"

#include "engine/SystemModel.h"
#include "harness/AudioFixtures.h"
#include "harness/JackToneDevice.h"
#include "harness/PlaybackProbe.h"
#include "harness/ProcessWideObjects.h"
#include "harness/TemporaryHome.h"
#include "workspace/Main.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using juce::File;
using juce::String;

namespace
{
/** A ZIP archive holding these entries, each from a file or a text, in this order. */
File writeArchive(const String& name, const std::vector<std::pair<String, File>>& entries)
{
    // The archive is written into the test home under this name, and any older file of that name
    // is deleted first.
    const auto file = homeFile(name);
    file.deleteFile();
    juce::ZipFile::Builder builder;
    for (const auto& [entryName, source] : entries)
        builder.addFile(source, 6, entryName);
    juce::FileOutputStream out(file);
    // A failed write is recorded as a failure, but the file is still returned to the caller.
    EXPECT_TRUE(builder.writeToStream(out, nullptr));
    return file;
}

/** Counts the strip's end-of-preview messages. */
struct Ends : juce::ChangeListener
{
    // Each change message the strip sends counts as one end of a preview.
    void changeListenerCallback(juce::ChangeBroadcaster*) override { ++count; }
    int count = 0;
};

class PreviewStripTest : public testing::Test
{
protected:
    // The listener is removed in the destructor body, which runs before ends and strip are
    // destroyed, so the strip never holds a pointer to a destroyed listener.
    PreviewStripTest() { strip.addChangeListener(&ends); }
    ~PreviewStripTest() override { strip.removeChangeListener(&ends); }

    /** Jumps the transport to the end of the audio and lets the position timer see it. Without a
        device the transport never moves by itself. */
    void reachEnd()
    {
        // Setting the position to the length puts the transport at its end; the 120 ms pump gives
        // the strip's timer time to notice.
        auto& transport = strip.getPlayer().transportSource;
        transport.setPosition(transport.getLengthInSeconds());
        pump(120);
    }

    static void pump(int milliseconds)
    {
        // Runs the message loop for this many milliseconds, so timers and posted messages get
        // handled.
        juce::MessageManager::getInstance()->runDispatchLoopUntil(milliseconds);
    }

    bool playing() { return strip.getPlayer().transportSource.isPlaying(); }

    // Declared first, so it is built before the strip and destroyed after it.
    ProcessWideObjects objects;
    BrowserListenComponent strip;
    Ends ends;
};
} // namespace

//==============================================================================
TEST_F(PreviewStripTest, ARecordingLoadsStoppedAtItsStartWithItsLength)
{
    // A 2.5 s tone gives the length text "0:02.50", that is minutes, seconds and hundredths.
    const auto file = AudioFixtures::writeHomeTone("tone.wav", 2.5);
    EXPECT_TRUE(strip.setAudioFile(file));
    EXPECT_EQ(strip.getCurrentFile(), file);
    EXPECT_EQ(strip.getLengthLabel().getText(), "0:02.50");
    EXPECT_EQ(strip.getTimeLabel().getText(), "0:00.00");
    EXPECT_FALSE(playing());

    // Even without a device, start and stop switch the transport's playing state.
    strip.start();
    EXPECT_TRUE(playing());
    strip.stop();
    EXPECT_FALSE(playing());
}

TEST_F(PreviewStripTest, WhatCannotBePlayedLeavesThePlayerEmptyAndNeverEndsAPreview)
{
    const auto tone = AudioFixtures::writeHomeTone("inside.wav", 1.0);
    const auto text = homeFile("course.xml");
    ASSERT_TRUE(text.replaceWithText("<COURSE/>"));
    const auto notZip = homeFile("fake.qzc");
    ASSERT_TRUE(notZip.replaceWithText("PK but not really an archive"));
    const auto notAudio = homeFile("text.wav");
    ASSERT_TRUE(notAudio.replaceWithText("not audio at all"));
    const auto fifo = homeFile("pipe.wav");
    // mkfifo makes a named pipe that only the owner can read and write; nothing ever writes to it.
    ASSERT_EQ(mkfifo(fifo.getFullPathName().toRawUTF8(), 0600), 0);
    const auto noAudioEntry = writeArchive("textonly.qzc", {{"course.xml", text}, {"course.smg", text}});
    const auto empty = homeFile("empty.wav");
    ASSERT_TRUE(empty.create().wasOk());
    const auto noSamples = homeFile("nosamples.wav");
    ASSERT_TRUE(AudioFixtures::writeWav(noSamples, juce::AudioBuffer<float>(1, 0), 44100.0));

    const struct
    {
        const char* what;
        File file;
    } cases[] = {
        {"nothing", File()},
        {"a missing file", homeFile("gone.wav")},
        {"a text named as a recording", notAudio},
        {"an empty file named as a recording", empty},
        {"a recording without samples", noSamples},
        {"a FIFO named as a recording (opening it would block)", fifo},
        {"courseware that is no ZIP", notZip},
        {"courseware without an audio entry", noAudioEntry},
        {"a CD track outside a disc's folder", homeFile("Track01.cda")},
        {"a folder", File::getSpecialLocation(File::userHomeDirectory)},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Each case first loads the good tone, so a failed load must also clear the previous file,
        // its length and the player.
        ASSERT_TRUE(strip.setAudioFile(tone));
        EXPECT_FALSE(strip.setAudioFile(c.file));
        EXPECT_FALSE(strip.hasAudio());
        EXPECT_EQ(strip.getLengthLabel().getText(), "0:00.00");
        ends.count = 0;
        // start on an empty player must not play, and the 100 ms pump gives a wrong end message
        // time to arrive.
        strip.start();
        EXPECT_FALSE(playing());
        // Nothing to play never counts as played to its end: a play-through can't run on past it.
        pump(100);
        EXPECT_EQ(ends.count, 0);
        EXPECT_EQ(strip.getTimeLabel().getText(), "0:00.00");
    }
}

TEST_F(PreviewStripTest, CoursewarePlaysItsAudioEntryStraightOutOfTheArchive)
{
    const auto tone = AudioFixtures::writeHomeTone("course.wav", 1.5);
    const auto text = homeFile("course.xml");
    ASSERT_TRUE(text.replaceWithText("<COURSE/>"));
    const auto archive =
        writeArchive("lesson.qzc", {{"stem.xml", text}, {"stem.wav", tone}, {"stem.smg", text}});

    // The archive's .wav entry is the middle of its three entries, and the 1.5 s length comes from
    // that entry.
    ASSERT_TRUE(strip.setAudioFile(archive));
    EXPECT_EQ(strip.getLengthLabel().getText(), "0:01.50");

    // The reader reads from the archive while it plays: the samples that come out are the tone's.
    auto& player = strip.getPlayer();
    // Prepares the player at 44100 Hz with 512-sample blocks, then waits, with 10000 as the limit,
    // until its reader source's read position reaches 16384.
    player.sourcePlayer.prepareToPlay(44100.0, 512);
    ASSERT_TRUE(
        PlaybackProbe::pumpUntil([&] { return player.readerSource->getNextReadPosition() >= 16384; }, 10000));
    strip.start();
    // Pulls 20 blocks of 512 samples, 10240 in all, on two channels; channel 0 is compared with
    // the tone at every 97th sample, starting at sample 0.
    const auto out = PlaybackProbe::pull(player.sourcePlayer, 2, 20, 512);
    std::unique_ptr<juce::AudioFormatReader> original(formatManager->createReaderFor(tone));
    juce::AudioBuffer<float> expected(1, 20 * 512);
    original->read(&expected, 0, expected.getNumSamples(), 0, true, false);
    for (int i = 0; i < expected.getNumSamples(); i += 97)
        ASSERT_FLOAT_EQ(out.getSample(0, i), expected.getSample(0, i)) << "sample " << i;

    // Loading the next file lets the archive go only after the player let go of its reader.
    strip.stop();
    // The plain tone file loads after the archive and again reports 1.5 s.
    EXPECT_TRUE(strip.setAudioFile(tone));
    EXPECT_EQ(strip.getLengthLabel().getText(), "0:01.50");

    // Courseware named in capitals is courseware as well.
    const auto capitals = homeFile("LESSON.QZC");
    ASSERT_TRUE(archive.copyFileTo(capitals));
    EXPECT_TRUE(strip.setAudioFile(capitals));
    EXPECT_EQ(strip.getLengthLabel().getText(), "0:01.50");
}

TEST_F(PreviewStripTest, AHugeFileNamedAsCoursewareIsNotReadIntoMemory)
{
    // Sparse files of 2 GiB: one holding nothing, one whose end record claims that its directory
    // starts right at the beginning, which would have the whole file read in as the directory.
    constexpr juce::int64 length = (juce::int64)2 << 30;
    const auto makeSparse = [&](const String& name, bool withEndRecord)
    {
        const auto file = homeFile(name);
        {
            juce::FileOutputStream out(file);
            EXPECT_TRUE(out.openedOk());
            if (withEndRecord)
            {
                // The first two ints fill bytes 0 to 7, and the end record written below names
                // offset 4, where the second int lies, as the start of its directory.
                out.writeInt(0);
                out.writeInt(0x02014b50);
                // The end record fills the last 22 bytes: a signature, two disk numbers of 0,
                // entry counts of 1 and 1, a directory size of length - 26, a directory offset of
                // 4 and a comment length of 0. Since 4 + (length - 26) = length - 22, the claimed
                // directory runs right up to the end record.
                out.setPosition(length - 22);
                out.writeInt(0x06054b50);
                out.writeShort(0);
                out.writeShort(0);
                out.writeShort(1);
                out.writeShort(1);
                out.writeInt((int)(length - 22 - 4));
                out.writeInt(4);
                out.writeShort(0);
            }
        }
        // truncate gives both files exactly 2 GiB, whether or not an end record was written.
        EXPECT_EQ(truncate(file.getFullPathName().toRawUTF8(), (off_t)length), 0);
        return file;
    };

    for (const bool withEndRecord : {false, true})
    {
        SCOPED_TRACE(withEndRecord ? "a directory claiming the whole file" : "no archive");
        const auto huge = makeSparse("huge.qzc", withEndRecord);
        rusage before{}, after{};
        getrusage(RUSAGE_SELF, &before);
        EXPECT_FALSE(strip.setAudioFile(huge));
        getrusage(RUSAGE_SELF, &after);
        // On Linux ru_maxrss is the peak resident size in kilobytes, so a rise below 64 × 1024 KB,
        // which is 64 MiB, shows that the 2 GiB were not read in.
        EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 64 * 1024) << "kilobytes taken while looking";
        // Each 2 GiB file is deleted at the end of its round.
        huge.deleteFile();
    }
}

//==============================================================================
struct RepeatCase
{
    bool autoLoop;
    int loopTimes;
    int heard; // times the file is heard before the end-of-preview message
};

TEST_F(PreviewStripTest, TheRepeatSettingsDecideHowOftenAPreviewIsHeardBeforeItEnds)
{
    // With autoLoop off the file is heard once whatever loopTimes says; with it on the file is
    // heard loopTimes times.
    const RepeatCase cases[] = {{false, 3, 1}, {true, 1, 1}, {true, 3, 3}};
    const auto file = AudioFixtures::writeHomeTone("tone.wav", 1.0);

    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "loop " << c.autoLoop << ", times " << c.loopTimes);
        systemModel->fbAutoLoop = c.autoLoop;
        systemModel->fbLoopTimes = c.loopTimes;
        ends.count = 0;
        // Each case loads the file again, which sets the repeats afresh.
        ASSERT_TRUE(strip.setAudioFile(file));
        strip.start();

        for (int time = 1; time < c.heard; ++time)
        {
            reachEnd();
            EXPECT_EQ(ends.count, 0) << "after hearing it " << time << " times";
            EXPECT_TRUE(playing()) << "a repeat plays on";
            EXPECT_LT(strip.getPlayer().transportSource.getCurrentPosition(), 0.5) << "a repeat starts over";
        }
        reachEnd();
        EXPECT_EQ(ends.count, 1);
        EXPECT_EQ(strip.getPlayer().transportSource.getCurrentPosition(), 0.0) << "back at the start";
        pump(100);
        EXPECT_EQ(ends.count, 1) << "the message comes once";

        // The repeats are used up until the file is loaded again: the button plays it once.
        strip.getPlayButton().triggerClick();
        pump(50);
        EXPECT_TRUE(playing());
        reachEnd();
        EXPECT_EQ(ends.count, 2);
    }
}

TEST_F(PreviewStripTest, ThePlayButtonTogglesAndTheBarMovesThePlayback)
{
    ASSERT_TRUE(strip.setAudioFile(AudioFixtures::writeHomeTone("tone.wav", 4.0)));
    strip.getPlayButton().triggerClick();
    pump(50);
    EXPECT_TRUE(playing());

    // The slider value is a fraction of the length: 0.5 of 4 s puts the transport at 2.0 s, shown
    // as "0:02.00".
    strip.getPositionSlider().setValue(0.5, juce::sendNotificationSync);
    EXPECT_NEAR(strip.getPlayer().transportSource.getCurrentPosition(), 2.0, 0.01);
    EXPECT_EQ(strip.getTimeLabel().getText(), "0:02.00");

    strip.getPlayButton().triggerClick();
    pump(50);
    EXPECT_FALSE(playing());
}

TEST_F(PreviewStripTest, PlayingAfterAPauseGoesOnFromTheFirstSampleOfTheFadeOut)
{
    // Needs a JACK server; when none is expected, the test is skipped.
    if (!JackToneDevice::isServerExpected())
        GTEST_SKIP() << "no audio device expected on this machine";
    JackToneDevice jack(440.0, 0.0f);
    ASSERT_TRUE(jack.isRunning());
    // An empty string means the device opened without error.
    ASSERT_EQ(jack.openAsDevice(*deviceManager, false), "");
    systemModel->fbAutoLoop = false;
    const auto file = homeFile("ramp.wav");
    // The ramp file is written at the device's own sample rate.
    ASSERT_TRUE(AudioFixtures::writeWav(file, PlaybackProbe::ramp(2, PlaybackProbe::maxRampLength),
                                        jack.getSampleRate()));
    ASSERT_TRUE(strip.setAudioFile(file));

    // The device keeps its output frames, up to 10 s worth at its rate.
    jack.startKeeping((int)jack.getSampleRate() * 10);
    strip.getPlayButton().triggerClick();
    ASSERT_TRUE(PlaybackProbe::pumpUntil(
        [&] { return strip.getPlayer().transportSource.getCurrentPosition() > 0.2; }, 10000));
    // The second click pauses once more than 0.2 s has played; pauseEnd is the count of frames
    // kept 200 ms later, after the pause has settled.
    strip.getPlayButton().triggerClick();
    pump(200);
    EXPECT_FALSE(playing());
    const int pauseEnd = jack.getFramesKept();
    strip.getPlayButton().triggerClick();
    // The third click resumes playback, and the test waits for the single end message and then 100
    // ms more.
    ASSERT_TRUE(PlaybackProbe::pumpUntil([&] { return ends.count == 1; }, 10000));
    pump(100);

    // The output kept after pauseEnd must go on from the first sample of the fade-out.
    PlaybackProbe::expectGoesOnFromTheFadeOut(jack.getKept(), pauseEnd);
}

//==============================================================================
struct WidthCase
{
    int width;
    bool time, length, bar, button;
};

TEST(PreviewStripLayout, PartsHideAsTheStripNarrows)
{
    ProcessWideObjects objects;
    BrowserListenComponent strip;
    // Each threshold is tried from both sides: the bar hides below 200 px, the length below 150,
    // the time below 85 and the button below 20. At 200 the bar spans 63 to 63 + 57 = 120, the
    // length label 115 to 180 and the button 182 to 194.
    const WidthCase cases[] = {
        {330, true, true, true, true},   {200, true, true, true, true},   {199, true, true, false, true},
        {150, true, true, false, true},  {149, true, false, false, true}, {85, true, false, false, true},
        {84, false, false, false, true}, {20, false, false, false, true}, {19, false, false, false, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "width " << c.width);
        strip.setSize(c.width, 30);
        EXPECT_EQ(strip.getTimeLabel().isVisible(), c.time);
        EXPECT_EQ(strip.getLengthLabel().isVisible(), c.length);
        EXPECT_EQ(strip.getPositionSlider().isVisible(), c.bar);
        EXPECT_EQ(strip.getPlayButton().isVisible(), c.button);
        if (c.time)
        {
            EXPECT_EQ(strip.getTimeLabel().getBounds(), juce::Rectangle<int>(5, 5, 65, 20));
        }
        if (c.length)
        {
            EXPECT_EQ(strip.getLengthLabel().getBounds(), juce::Rectangle<int>(c.width - 85, 5, 65, 20));
        }
        if (c.bar)
        {
            EXPECT_EQ(strip.getPositionSlider().getBounds(), juce::Rectangle<int>(63, 5, c.width - 143, 20));
        }
        if (c.button)
        {
            EXPECT_EQ(strip.getPlayButton().getBounds(), juce::Rectangle<int>(c.width - 18, 10, 12, 12));
        }
    }

    // Widening again shows what was hidden.
    strip.setSize(330, 30);
    EXPECT_TRUE(strip.getPositionSlider().isVisible());
    EXPECT_TRUE(strip.getPlayButton().isVisible());

    // Disabling the strip disables the button and draws the slider at half opacity; enabling it
    // brings back full opacity.
    strip.setEnabled(false);
    EXPECT_FALSE(strip.getPlayButton().isEnabled());
    EXPECT_NEAR(strip.getPositionSlider().getAlpha(), 0.5f, 0.01f);
    strip.setEnabled(true);
    EXPECT_NEAR(strip.getPositionSlider().getAlpha(), 1.0f, 0.01f);
}
