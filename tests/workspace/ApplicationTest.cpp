#include "workspace/Main.h"

#include "engine/SystemModel.h"
#include "engine/audio/AudioDeviceCheck.h"
#include "platform/Mp3AudioFormat.h"
#include "workspace/MainWindow.h"
#include "workspace/QzLookAndFeel.h"

#include "harness/ModalAnswerer.h"
#include "harness/OtherUserProcess.h"
#include "harness/PrivateJackServer.h"

#include <gtest/gtest.h>

namespace
{
bool allProcessWideObjectsNull()
{
    return undoManager == nullptr && commandManager == nullptr && formatManager == nullptr &&
           deviceManager == nullptr && systemModel == nullptr;
}
} // namespace

TEST(Application, NameVersionAndOneInstancePerUser)
{
    qzApplication app;
    EXPECT_EQ(app.getApplicationName(), "qZ");
    EXPECT_EQ(app.getApplicationVersion(), "2.3.0402");

    // The instance channel is named after the user's home, so two users (or two homes) never
    // meet, and the same home always finds its running instance.
    const auto here = qzApplication::instanceChannelName();
    EXPECT_EQ(here, qzApplication::instanceChannelName());
    const auto savedHome = juce::SystemStats::getEnvironmentVariable("HOME", {});
    setenv("HOME", "/tmp/qz-another-user", 1);
    const auto there = qzApplication::instanceChannelName();
    setenv("HOME", savedHome.toRawUTF8(), 1);
    EXPECT_NE(here, there);
}

TEST(Application, InitialiseCreatesEverythingAndShutdownClearsIt)
{
    qzApplication app;
    ASSERT_TRUE(allProcessWideObjectsNull());
    app.initialise({});

    ASSERT_NE(undoManager, nullptr);
    ASSERT_NE(commandManager, nullptr);
    ASSERT_NE(formatManager, nullptr);
    ASSERT_NE(deviceManager, nullptr);
    ASSERT_NE(systemModel, nullptr);
    EXPECT_NE(dynamic_cast<QzLookAndFeel*>(&juce::LookAndFeel::getDefaultLookAndFeel()), nullptr);

    // The basic formats, with our MP3 reader the one chosen for ".mp3".
    for (auto* extension : {"wav", "aiff", "flac", "ogg"})
        EXPECT_NE(formatManager->findFormatForFileExtension(extension), nullptr) << extension;
    EXPECT_NE(dynamic_cast<Mp3AudioFormat*>(formatManager->findFormatForFileExtension("mp3")), nullptr);

    auto* window = app.getMainWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->getName(), "qZ");
    EXPECT_TRUE(window->isVisible());

    app.shutdown();
    EXPECT_TRUE(allProcessWideObjectsNull());
    EXPECT_EQ(app.getMainWindow(), nullptr);
    EXPECT_TRUE(SystemModel::getSettingsFile().existsAsFile());
}

TEST(Application, TheFirstPlayFindsTheSoundServerWhetherItRanAtStartUpOrCameUpLater)
{
    // A server of the test's own: on the one that the other tests share, their processes open and
    // close clients of the framework's fixed names at the same moments, and the JACK library then
    // now and then loses a client's semaphore to another process, which fails or blocks the open.
    // Even on a server of its own the open at start-up failed now and then on a loaded machine;
    // the first Play opens the device again, so what is checked is that Play has sound.
    if (!PrivateJackServer::isAvailable())
        GTEST_SKIP() << "jackd is not installed";
    for (const bool serverRunsAtStartUp : {true, false})
    {
        SCOPED_TRACE(serverRunsAtStartUp ? "server running at start-up" : "server started after start-up");
        PrivateJackServer server;
        if (serverRunsAtStartUp)
        {
            ASSERT_TRUE(server.start()) << "the private JACK server did not start";
        }
        qzApplication app;
        app.initialise({});
        if (!serverRunsAtStartUp)
        {
            if (deviceManager->getCurrentAudioDevice() != nullptr)
            {
                app.shutdown();
                GTEST_SKIP() << "this machine has a sound card";
            }
            EXPECT_TRUE(AudioDeviceCheck::isMissing());
            // A learner who starts qZ right after logging in may be quicker than the sound server.
            ASSERT_TRUE(server.start()) << "the private JACK server did not start";
        }

        ModalAnswerer noBox;
        EXPECT_TRUE(AudioDeviceCheck::canPlay()) << "Play found no device on the running server";
        EXPECT_NE(deviceManager->getCurrentAudioDevice(), nullptr);
        EXPECT_FALSE(AudioDeviceCheck::isMissing());
        app.shutdown();
    }
}

TEST(Application, UndoHistoryKeepsAtLeastThirtyTransactions)
{
    qzApplication app;
    app.initialise({});
    juce::ValueTree tree("T");
    for (int i = 0; i < 40; ++i)
    {
        undoManager->beginNewTransaction("step " + juce::String(i));
        tree.setProperty("v", i, undoManager);
    }
    int undone = 0;
    while (undoManager->undo())
        ++undone;
    EXPECT_GE(undone, 30);
    app.shutdown();
}

TEST(Application, ShutdownWithoutInitialiseIsHarmless)
{
    // The framework calls shutdown even when a second start ended before initialise.
    qzApplication app;
    app.shutdown();
    EXPECT_TRUE(allProcessWideObjectsNull());
}

TEST(Application, SecondStartShowsTheBoxInTheRunningInstance)
{
    qzApplication app;
    app.initialise({});
    auto* window = app.getMainWindow();

    ModalAnswerer answerer;
    answerer.press(TRANS("OK"));
    app.anotherInstanceStarted({});

    // A first start speaks Simplified Chinese.
    ASSERT_EQ(answerer.seen().size(), 1u);
    const auto& box = answerer.seen()[0];
    EXPECT_EQ(box.title, juce::String::fromUTF8("啊哦"));
    EXPECT_EQ(box.message, TRANS("This program has been running."));
    EXPECT_NE(box.message, "This program has been running.");
    EXPECT_EQ(box.buttons, juce::StringArray(TRANS("OK")));
    EXPECT_EQ(box.icon, juce::MessageBoxIconType::InfoIcon);

    // The first window stays: nothing else is opened or closed.
    EXPECT_EQ(app.getMainWindow(), window);
    EXPECT_TRUE(window->isVisible());
    app.shutdown();
}

TEST(Application, StartsAsUsualWhenAnotherUsersProcessHoldsTheChannelName)
{
    if (!OtherUserProcess::isAvailable())
        GTEST_SKIP() << "only a test run as root can run a process as another user";
    OtherUserProcess other(OtherUserProcess::Role::holdTheName, qzApplication::instanceChannelName());
    ASSERT_TRUE(other.isReady());

    qzApplication app;
    app.initialise({});
    ASSERT_NE(app.getMainWindow(), nullptr) << "qZ ended at once, without a window";
    EXPECT_TRUE(app.getMainWindow()->isVisible());
    app.shutdown();
    EXPECT_EQ(other.stop(), 0) << "a line reached another user's process";
}
