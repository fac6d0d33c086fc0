// The interpretation panel on a review course: the due sentence's text and navigation, the
// recording through the JACK device of the test process and the playback that alternates it with
// the sentence, and the modal window that the command opens where it was last left.
#include "dialogs/InterpretComponent.h"

#include "engine/Clock.h"
#include "engine/CourseModel.h"
#include "engine/DocumentManager.h"
#include "engine/SystemModel.h"
#include "engine/audio/AudioDeviceWatcher.h"
#include "engine/audio/AudioRecorder.h"
#include "engine/audio/RecordingThumbnail.h"
#include "harness/CommandWatcher.h"
#include "harness/CourseWorkingSet.h"
#include "harness/JackToneDevice.h"
#include "harness/ModalAnswerer.h"
#include "harness/OpenCourse.h"
#include "harness/OpenWorkspace.h"
#include "harness/Widgets.h"
#include "workspace/CommandCenter.h"
#include "workspace/CourseController.h"
#include "workspace/Main.h"
#include "workspace/MainComponent.h"

#include <gtest/gtest.h>

#include <memory>

using juce::String;

namespace
{
// Opens a four-sentence review course with the clock fixed at 2 April 2017 and drives
// InterpretComponent through it. InterpretTest writes the course audio and opens the course
// through OpenCourse. InterpretRecordingTest adds a JACK tone device to deviceManager before each
// test and closes it afterwards. InterpretWindowTest loads the whole workspace and opens the panel
// through the CommandCenter command, handling the modal window with ModalAnswerer. The recording
// tests wait with OpenCourse::pumpUntil for audio to arrive or finish, and the systemModel
// settings are set before a panel is made.
constexpr int rate = OpenCourse::rate;

/** Four sentences of a review course, the second and the fourth due, the others familiar. */
std::vector<OpenCourse::Sentence> reviewSentences()
{
    // Lengths in samples: one, two, one and two times rate.
    auto sentences = OpenCourse::contiguous({rate, 2 * rate, rate, 2 * rate});
    const char* foreign[] = {"Zero.", "One.", "Two.", "Three."};
    const char* native[] = {"Null", "Eins", "Zwei", "Drei"};
    for (size_t i = 0; i < sentences.size(); ++i)
    {
        sentences[i].foreign = foreign[i];
        sentences[i].native = native[i];
    }
    // The review date, 1 Apr, falls before the fixed 2 Apr, so both sentences are due; sentences 0
    // and 2 stay familiar.
    for (const size_t due : {1u, 3u})
    {
        sentences[due].unfamiliar = true;
        sentences[due].intervalDays = 2;
        sentences[due].reviewDate = "1 Apr 2017";
    }
    return sentences;
}

class InterpretTest : public testing::Test
{
protected:
    InterpretTest()
    {
        // Fixed before opening, so due dates are judged against 2 Apr.
        Clock::setFixedTime(juce::Time(2017, 3, 2, 15, 30, 7, 0, true));
        auto& set = course.workingSet();
        // The audio goes into the temporary folder under the working set's stem before the course
        // is opened.
        EXPECT_TRUE(set.writeOggCourseAudio(DocumentManager::TempDir().getChildFile(set.getStem() + ".ogg")));
        EXPECT_TRUE(course.open(reviewSentences(), 1));
    }

    OpenCourse course;
};

TEST_F(InterpretTest, ShowsTheDueSentencesForeignTextOrItsTranslationBySetting)
{
    for (const bool foreign : {true, false})
    {
        SCOPED_TRACE(foreign ? "foreign" : "native");
        // Set before the panel is made; each pass builds a new panel.
        systemModel->showForeignOnInterpret = foreign;
        InterpretComponent panel(&course.model(), 1);
        EXPECT_EQ(panel.getWidth(), 620);
        EXPECT_EQ(panel.getHeight(), 200);
        EXPECT_EQ(Widgets::byId<juce::Label>(panel, "text").getText(), foreign ? "One." : "Eins");
        EXPECT_FALSE(Widgets::isEnabled(panel, "play")) << "nothing recorded yet";
        EXPECT_EQ(Widgets::byId<juce::Button>(panel, "play").getButtonText(), TRANS("Play"));
    }
}

TEST_F(InterpretTest, StepsThroughTheDueSentencesOnly)
{
    // Index 1 is the first due sentence, which leaves first and previous with nowhere to go.
    ASSERT_TRUE(course.model().selectFirstDueSentence());
    ASSERT_EQ(course.model().getSelectedIndex(), 1);
    InterpretComponent panel(&course.model(), 1);
    EXPECT_FALSE(Widgets::isEnabled(panel, "first"));
    EXPECT_FALSE(Widgets::isEnabled(panel, "previous"));
    EXPECT_TRUE(Widgets::isEnabled(panel, "next"));

    Widgets::click(panel, "next");
    EXPECT_EQ(course.model().getSelectedIndex(), 3) << "the familiar sentence between is passed over";
    EXPECT_EQ(Widgets::byId<juce::Label>(panel, "text").getText(), "Three.");
    EXPECT_FALSE(Widgets::isEnabled(panel, "next")) << "the last due sentence";
    EXPECT_TRUE(Widgets::isEnabled(panel, "first"));
    EXPECT_TRUE(Widgets::isEnabled(panel, "previous"));
    EXPECT_FALSE(Widgets::isEnabled(panel, "play"));

    Widgets::click(panel, "first");
    EXPECT_EQ(course.model().getSelectedIndex(), 1);
    EXPECT_EQ(Widgets::byId<juce::Label>(panel, "text").getText(), "One.");
}

//==============================================================================
/** What the panel's player finished, in order, told by the length of what it held. */
struct Finishes : AudioDataPlayer::Listener
{
    // Registered after the panel, so called before it swaps the source.
    void playFinished(AudioDataPlayer* p) override
    {
        // The transport's length tells which clip ended: the recording of about a second, or
        // sentence 1.
        seconds.push_back(p->transportSource.getLengthInSeconds());
    }
    void playerStarted(AudioDataPlayer*) override {}
    void playerStopped(AudioDataPlayer*) override {}
    std::vector<double> seconds;
};

/** The panel recording from the tone client of the process through its JACK device. */
class InterpretRecordingTest : public InterpretTest
{
protected:
    void SetUp() override
    {
        // GTEST_SKIP in SetUp skips the test body, and nothing further is set up.
        if (!JackToneDevice::isServerExpected())
            GTEST_SKIP() << "no JACK server expected on this machine";
        tone = std::make_unique<JackToneDevice>(440.0, 0.5f);
        ASSERT_TRUE(tone->isRunning());
        // An empty string means the device opened.
        ASSERT_EQ(tone->openAsDevice(*deviceManager, true), "");
    }

    void TearDown() override
    {
        // The device goes before the tone client it plays through.
        deviceManager->closeAudioDevice();
        tone.reset();
    }

    std::unique_ptr<JackToneDevice> tone;
};

TEST_F(InterpretRecordingTest, ARecordingPlaysInTurnWithTheSentenceUntilStopped)
{
    // Sentence 1 is selected before the panel is made, and the panel records against it.
    course.model().selectSentence(1, true);
    {
        InterpretComponent panel(&course.model(), 1);
        auto& waveform = Widgets::byId<RecordingThumbnail>(panel, "waveform");
        Widgets::click(panel, "record");
        // Green while recording; red again once it stops.
        EXPECT_EQ(
            Widgets::byId<juce::Component>(panel, "record").findColour(juce::TextButton::buttonColourId),
            juce::Colours::green);
        EXPECT_FALSE(Widgets::isEnabled(panel, "next")) << "no moving on while recording";
        // Waits up to 30 s for a second of input to reach the waveform.
        ASSERT_TRUE(OpenCourse::pumpUntil([&] { return waveform.thumbnail.getTotalLength() >= 1.0; }, 30000));
        {
            ModalAnswerer noReport; // a recording that lost blocks would say so here
            Widgets::click(panel, "record");
        }
        EXPECT_EQ(
            Widgets::byId<juce::Component>(panel, "record").findColour(juce::TextButton::buttonColourId),
            juce::Colours::red);
        // Once stopped, the player holds the recording, so its length is what was captured, give
        // or take 0.3 s.
        const double recorded = panel.getPlayer().transportSource.getLengthInSeconds();
        EXPECT_NEAR(recorded, 1.0, 0.3);

        Finishes finishes;
        // Added after the panel's own listener, which the panel registers when it is made.
        panel.getPlayer().addListener(&finishes);
        Widgets::click(panel, "play");
        EXPECT_EQ(Widgets::byId<juce::Button>(panel, "play").getButtonText(), TRANS("Stop"));
        // Four finishes are two rounds of recording then sentence.
        ASSERT_TRUE(OpenCourse::pumpUntil([&] { return finishes.seconds.size() >= 4; }, 30000));
        const double sentence = course.model().getSentenceLengthSeconds(1);
        // Even finishes are the recording and odd ones the sentence, so playback starts with the
        // recording and alternates.
        for (size_t i = 0; i < 4; ++i)
            EXPECT_NEAR(finishes.seconds[i], i % 2 == 0 ? recorded : sentence, 0.05) << "playback " << i;

        // A new recording ends the playback and holds navigation until it stops.
        Widgets::click(panel, "record");
        // Starting a recording stops the transport.
        EXPECT_FALSE(panel.getPlayer().transportSource.isPlaying());
        EXPECT_FALSE(Widgets::isEnabled(panel, "play"));
        EXPECT_FALSE(Widgets::isEnabled(panel, "next"));
        {
            ModalAnswerer noReport;
            Widgets::click(panel, "record");
        }
        EXPECT_TRUE(Widgets::isEnabled(panel, "play"));
        EXPECT_TRUE(Widgets::isEnabled(panel, "next"));
        panel.getPlayer().removeListener(&finishes);
    }
}

TEST_F(InterpretRecordingTest, ADeviceThatStopsByItselfEndsTheRecordingAndThePlaybackAsTheirButtonsWould)
{
    course.model().selectSentence(1, true);
    {
        InterpretComponent panel(&course.model(), 1);
        auto& waveform = Widgets::byId<RecordingThumbnail>(panel, "waveform");
        Widgets::click(panel, "record");
        ASSERT_TRUE(OpenCourse::pumpUntil([&] { return waveform.thumbnail.getTotalLength() >= 1.0; }, 30000));
        {
            ModalAnswerer noReport;
            // Stops the device from outside the panel; the answerer catches any report it raises.
            AudioDeviceWatcher::stopEverything();
        }
        EXPECT_EQ(
            Widgets::byId<juce::Component>(panel, "record").findColour(juce::TextButton::buttonColourId),
            juce::Colours::red);
        EXPECT_TRUE(Widgets::isEnabled(panel, "play")) << "the recording is there to play";
        EXPECT_TRUE(Widgets::isEnabled(panel, "next"));
        // More than half a second cued shows that the recording was kept, not discarded.
        EXPECT_GT(panel.getPlayer().transportSource.getLengthInSeconds(), 0.5) << "the recording is cued";

        Widgets::click(panel, "play");
        ASSERT_EQ(Widgets::byId<juce::Button>(panel, "play").getButtonText(), TRANS("Stop"));
        // Stopping the device during playback returns the button to Play, as pressing Stop would.
        AudioDeviceWatcher::stopEverything();
        EXPECT_EQ(Widgets::byId<juce::Button>(panel, "play").getButtonText(), TRANS("Play"));
        EXPECT_FALSE(panel.getPlayer().transportSource.isPlaying());
    }
}

//==============================================================================
/** The whole workspace on the review course, with the command center that opens the window. */
class InterpretWindowTest : public testing::Test
{
protected:
    InterpretWindowTest()
        : workspace(
              []
              {
                  // Runs before the workspace loads, so the clock is fixed and the sentences and
                  // audio exist when it opens the course.
                  Clock::setFixedTime(juce::Time(2017, 3, 2, 15, 30, 7, 0, true));
                  CourseWorkingSet set(6.0, rate);
                  ASSERT_TRUE(set.writeSentences(reviewSentences(), 1));
                  ASSERT_TRUE(set.writeOggCourseAudio(
                      DocumentManager::TempDir().getChildFile(set.getStem() + ".ogg")));
              })
    {
        workspace.layOut(1000, 700);
        CommandWatcher::deliverPostedMessages(); // what the load started
        // The position is static and outlives a test, so it is cleared here, and the first opening
        // in each test starts with no remembered place.
        CommandCenter::interpretWindowPosition = {};
    }

    void open(const ModalAnswerer::Handler& handler) const
    {
        // Armed before the command runs, because the window is opened during perform.
        ModalAnswerer answerer;
        answerer.handle(handler);
        EXPECT_TRUE(workspace.main().getCommandCenter()->perform(
            juce::ApplicationCommandTarget::InvocationInfo(CommandCenter::interpretSentence)));
        // Fails if the handler never received a window.
        answerer.expectDone();
    }

    OpenWorkspace workspace;
};

void close(juce::Component& window)
{
    // Closes as the title-bar button would; the cast on a reference throws std::bad_cast for any
    // other kind of window.
    dynamic_cast<juce::DocumentWindow&>(window).closeButtonPressed();
}

TEST_F(InterpretWindowTest, TheWindowEndsJustBelowItsButtons)
{
    workspace.model().selectSentence(1, true);
    open(
        [](juce::Component& window)
        {
            auto* content = dynamic_cast<juce::DialogWindow&>(window).getContentComponent();
            ASSERT_NE(content, nullptr);
            int lowest = 0;
            for (const char* id : {"record", "play", "next", "previous", "first"})
            {
                auto* button = content->findChildWithID(id);
                ASSERT_NE(button, nullptr) << id;
                lowest = juce::jmax(lowest, button->getBottom());
            }
            // The record button, the lowest, keeps the margin it was laid out with; no band. The
            // window manager may size the window for a moment while it maps it.
            OpenCourse::pumpUntil([&] { return content->getHeight() - lowest <= 6; }, 30000);
            // Allows a margin of up to 6 pixels below the lowest button.
            EXPECT_LE(content->getHeight() - lowest, 6);
            EXPECT_GE(content->getHeight(), lowest);
            // The content fills the whole window, so the measured gap is the window's own.
            EXPECT_EQ(window.getLocalBounds(), content->getBounds());
            close(window);
        });
}

TEST_F(InterpretWindowTest, OpensModalFixedInSizeAndReopensWhereItWasLeft)
{
    workspace.model().selectSentence(1, true);
    juce::Rectangle<int> left;
    open(
        [&left](juce::Component& window)
        {
            EXPECT_EQ(window.getName(), TRANS("Interpret and contrast audition"));
            auto* dialog = dynamic_cast<juce::DialogWindow*>(&window);
            ASSERT_NE(dialog, nullptr);
            EXPECT_FALSE(dialog->isResizable());
            EXPECT_NE(dynamic_cast<InterpretComponent*>(dialog->getContentComponent()), nullptr);
            // An offset of 37 by 23 from wherever it opened, so a reopening at the default place
            // would not pass.
            const auto target = window.getPosition() + juce::Point<int>(37, 23);
            window.setTopLeftPosition(target);
            // The window manager may apply the move later.
            EXPECT_TRUE(OpenCourse::pumpUntil([&] { return window.getPosition() == target; }));
            left = window.getBounds();
            close(window);
        });
    // Closing stores the window's place.
    EXPECT_TRUE(CommandCenter::interpretWindowPosition.isNotEmpty());

    // Twice, so that a window that creeps by its frame at each reopening shows.
    for (int reopening = 1; reopening <= 2; ++reopening)
        open(
            [&left, reopening](juce::Component& window)
            {
                // Waits for the window manager to settle the window before comparing it with the
                // saved bounds.
                OpenCourse::pumpUntil([&] { return window.getBounds() == left; });
                EXPECT_EQ(window.getBounds(), left) << "reopening " << reopening;
                close(window);
            });
}
} // namespace
