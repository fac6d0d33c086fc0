// The whole workspace on a machine without any audio device: the device manager is opened as at
// start-up while no sound card and no JACK server can be reached. What needs no sound (opening a
// course, editing its texts, archiving it, a review typed on the keyboard) works as usual; what
// needs sound tells the learner that there is none instead of playing into nothing.
#include "engine/Clock.h"
#include "engine/CourseModel.h"
#include "engine/DocumentManager.h"
#include "engine/SystemModel.h"
#include "engine/audio/AudioDataPlayer.h"
#include "engine/audio/AudioDeviceCheck.h"
#include "workspace/CommandCenter.h"
#include "workspace/CourseController.h"
#include "workspace/Main.h"
#include "workspace/BaseComponent.h"
#include "workspace/MainComponent.h"
#include "workspace/panels/BrowserListenComponent.h"
#include "workspace/panels/FilesBrowsePanel.h"
#include "workspace/sentences/PageSentence.h"
#include "workspace/sentences/ReviewSentence.h"

#include "harness/AudioFixtures.h"
#include "harness/CommandWatcher.h"
#include "harness/CourseWorkingSet.h"
#include "harness/ModalAnswerer.h"
#include "harness/OpenCourse.h"
#include "harness/OpenWorkspace.h"

#include <gtest/gtest.h>

#include <cstdlib>

using juce::String;

namespace
{
// Sample rate for the course; 66150 samples at this rate is 1.5 s.
constexpr int rate = 44100;

/** Four sentences of a second and a half; the last two unfamiliar with texts, the others none.
    As a review course (state 1) the unfamiliar ones are due, a day late on the fixed day, and its
    rendered audio lies beside. */
void leaveCourse(int nowStatus)
{
    // Four sentences of 66150 samples at 44100 make 264600 samples, which is 6 s.
    CourseWorkingSet set(6.0, rate);
    ASSERT_TRUE(set.wasCreated());
    auto sentences = OpenCourse::contiguous({66150, 66150, 66150, 66150});
    // Indexes 2 and 3 are the unfamiliar sentences, each with one correct review and a two-day
    // interval.
    for (size_t i : {2u, 3u})
    {
        sentences[i].unfamiliar = true;
        sentences[i].foreign = i == 2 ? "The dog runs." : "Birds sing.";
        sentences[i].intervalDays = 2;
        sentences[i].reviewDate = "1 Apr 2017";
        sentences[i].reviews = 1;
        sentences[i].correct = 1;
    }
    // A status of 0 leaves a learning course; any other status writes a review course and puts its
    // rendered audio as an .ogg beside the course text.
    ASSERT_TRUE(set.writeSentences(sentences, nowStatus));
    if (nowStatus != 0)
    {
        ASSERT_TRUE(set.writeOggCourseAudio(set.getCourseText().getSiblingFile(set.getStem() + ".ogg")));
    }
}

class NoAudioDeviceTest : public testing::Test
{
protected:
    NoAudioDeviceTest()
    {
        // Fixing the clock keeps the review dates predictable from run to run.
        Clock::setFixedTime(juce::Time(2017, 3, 2, 15, 30, 7, 0, true));
        // The JACK library connects to the server this variable names: none runs under it.
        if (const char* value = std::getenv("JACK_DEFAULT_SERVER"))
            previousServer = value;
        // The final 1 replaces any existing value; JACK_NO_START_SERVER keeps the library from
        // launching a server of its own.
        setenv("JACK_DEFAULT_SERVER", "qz-no-such-server", 1);
        setenv("JACK_NO_START_SERVER", "1", 1);
    }

    ~NoAudioDeviceTest() override
    {
        // Restores the earlier value, or removes the variable if it was unset or empty.
        if (previousServer.isEmpty())
            unsetenv("JACK_DEFAULT_SERVER");
        else
            setenv("JACK_DEFAULT_SERVER", previousServer.toRawUTF8(), 1);
        Clock::clearFixedTime();
    }

    /** The workspace started as the application starts it, the device manager opened first. */
    std::unique_ptr<OpenWorkspace> start(int nowStatus)
    {
        // Settings and course files are written first and the device is opened last, as at
        // start-up.
        return std::make_unique<OpenWorkspace>(
            [nowStatus]
            {
                // A review asks for typed answers first.
                systemModel->transWhenReview = true;
                systemModel->transFirst = 1;
                leaveCourse(nowStatus);
                AudioDeviceCheck::openDevice(*deviceManager, nullptr);
            });
    }

    // The tests skip when a real device opened, since they check only the no-device path.
    static bool machineHasASoundCard() { return deviceManager->getCurrentAudioDevice() != nullptr; }

    String previousServer;
};
} // namespace

TEST_F(NoAudioDeviceTest, OpeningEditingAndArchivingACourseNeedNoSound)
{
    auto workspace = start(0);
    if (machineHasASoundCard())
        GTEST_SKIP() << "this machine has a sound card";
    EXPECT_TRUE(AudioDeviceCheck::isMissing());

    auto& controller = workspace->controller();
    auto& model = workspace->model();
    ASSERT_TRUE(controller.isCourseOpen());
    ASSERT_EQ(model.getNumSentences(), 4);

    // Page 1 is a learning page; editing its text through the page has to reach the model.
    auto* page = dynamic_cast<PageSentence*>(model.getPages()[1]);
    ASSERT_NE(page, nullptr);
    page->setOrginText("A cat.", true);
    EXPECT_EQ(model.getValue(1, CourseModel::EnglishText).toString(), "A cat.");

    const auto stem =
        DocumentManager::getCourseFile(DocumentManager::courseText).getFileNameWithoutExtension();
    EXPECT_TRUE(workspace->archiveAsTheLearnerDoes()) << "the course stays open";
    EXPECT_TRUE(DocumentManager::CourseDir().getChildFile(stem + ".mqz").existsAsFile());
}

TEST_F(NoAudioDeviceTest, AReviewIsAnsweredOnTheKeyboardWithoutSound)
{
    auto workspace = start(1);
    if (machineHasASoundCard())
        GTEST_SKIP() << "this machine has a sound card";

    auto& controller = workspace->controller();
    auto& model = workspace->model();
    ASSERT_FALSE(model.isLearning());
    // The two unfamiliar sentences are the ones due.
    ASSERT_EQ(controller.getNumDueSentences(), 2);

    for (int index : {2, 3})
    {
        SCOPED_TRACE(index);
        auto* review = dynamic_cast<ReviewSentence*>(model.getPages()[index]);
        ASSERT_NE(review, nullptr);
        auto& field = review->getAnswerField();
        ASSERT_TRUE(field.isOpenForInput()) << index;
        // Types the sentence's own text, which is the correct answer.
        field.insertTextAtCaret(model.getValue(index, CourseModel::EnglishText).toString());
        ModalAnswerer answerer;
        // Only the last correct answer of the review brings up a box, and it is dismissed.
        if (index == 3)
            answerer.cancel(); // the day's "Congratulations!"
        EXPECT_TRUE(field.keyPressed(juce::KeyPress(juce::KeyPress::returnKey)));
        // Posted messages are delivered while the answerer is alive, so any box the answer brings
        // up is answered here; expectDone then checks that every answer was used.
        CommandWatcher::deliverPostedMessages();
        answerer.expectDone();
    }
    // Both correct answers leave no sentence due.
    EXPECT_EQ(controller.getNumDueSentences(), 0);
}

TEST_F(NoAudioDeviceTest, WhatNeedsSoundSaysThatThereIsNoDevice)
{
    const struct
    {
        const char* what;
        CommandCenter::CommandId command;
    } cases[] = {
        {"playing the sentence", CommandCenter::playStop},
        {"replaying the sentence", CommandCenter::replaySentence},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Each case starts a fresh workspace, so one case's box can't leak into the next.
        auto workspace = start(0);
        if (machineHasASoundCard())
            GTEST_SKIP() << "this machine has a sound card";

        ModalAnswerer answerer;
        // TRANS makes the expected text match whichever translation is loaded.
        answerer.press(TRANS("OK"));
        commandManager->invokeDirectly(c.command, false);
        // Waits up to 5 s in case the box opens after the command has returned.
        ASSERT_TRUE(answerer.waitUntilSeen(1, 5000));
        answerer.expectDone();
        EXPECT_EQ(answerer.seen()[0].title, TRANS("Ah oh"));
        EXPECT_EQ(answerer.seen()[0].message, TRANS("There is no audio device to play the sound through.") +
                                                  "\r\n" + TRANS("Please check the audio device setup."));
        // Neither the sentence player nor the replay player started.
        EXPECT_FALSE(workspace->controller().isSentencePlayerPlaying());
        EXPECT_FALSE(workspace->main().getCommandCenter()->getReplayPlayer().transportSource.isPlaying());
    }
}

TEST_F(NoAudioDeviceTest, APreviewInTheBrowserSaysThatThereIsNoDeviceAndItsButtonStaysPlay)
{
    auto workspace = start(0);
    if (machineHasASoundCard())
        GTEST_SKIP() << "this machine has a sound card";

    auto& strip = workspace->base().getFilesBrowsePanel().getPlayer();
    ASSERT_TRUE(strip.setAudioFile(AudioFixtures::writeHomeTone("preview.wav", 1.5)));
    auto& button = strip.getPlayButton();
    // Snapshots the button's pixels, so comparing the images before and after start shows whether
    // its symbol changed.
    const auto looksLike = [&button] { return button.createComponentSnapshot(button.getLocalBounds()); };
    const auto beforeStart = looksLike();

    ModalAnswerer answerer;
    answerer.press(TRANS("OK"));
    strip.start();
    ASSERT_TRUE(answerer.waitUntilSeen(1, 5000));
    answerer.expectDone();
    EXPECT_EQ(answerer.seen()[0].message, TRANS("There is no audio device to play the sound through.") + "\r\n" +
                                              TRANS("Please check the audio device setup."));
    EXPECT_FALSE(strip.getPlayer().transportSource.isPlaying());
    const auto afterStart = looksLike();
    ASSERT_EQ(afterStart.getBounds(), beforeStart.getBounds());
    // Any pixel that differs means the button no longer shows Play; the coordinates name the first
    // such pixel.
    for (int y = 0; y < beforeStart.getHeight(); ++y)
        for (int x = 0; x < beforeStart.getWidth(); ++x)
            ASSERT_EQ(afterStart.getPixelAt(x, y), beforeStart.getPixelAt(x, y))
                << "the button shows another symbol than Play (" << x << ", " << y << ")";
}
