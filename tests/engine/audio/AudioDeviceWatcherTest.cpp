// The sound server ends while qZ plays or records: every player and the recorder stop as the
// learner's stop would, what was recorded stays, the learner is told once, and once a server runs
// again the next Play or Record opens the device again. The server is a JACK dummy server of the
// test's own, ended and started again under a private name.
#include "engine/audio/AudioDataPlayer.h"
#include "engine/audio/AudioDeviceCheck.h"
#include "engine/audio/AudioRecorder.h"
#include "engine/audio/AudioSentencesPlayer.h"
#include "engine/audio/RecordingThumbnail.h"
#include "workspace/Main.h"

#include "harness/AudioFixtures.h"
#include "harness/ModalAnswerer.h"
#include "harness/PlaybackProbe.h"
#include "harness/PrivateJackServer.h"
#include "harness/ProcessWideObjects.h"
#include "harness/TemporaryHome.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
constexpr int deadlineMs = 20000;
constexpr double rate = 44100.0;
/** Far longer than any test runs: nothing ends by itself. */
constexpr double toneSeconds = 120.0;

juce::AudioFormatReader* toneReader()
{
    const auto file = AudioFixtures::writeHomeTone("tone.wav", toneSeconds);
    return formatManager->createReaderFor(file);
}

/** One way of making sound go through the device, driven as the learner drives it. */
class Road
{
public:
    virtual ~Road() = default;
    virtual const char* what() const = 0;
    /** The learner's Play or Record; false when it did not start. */
    virtual bool start() = 0;
    virtual bool isGoing() const = 0;
    /** Seconds played or recorded so far. */
    virtual double progress() const = 0;
    /** Checks what must hold after the device stopped by itself. */
    virtual void expectStoppedAsTheLearnerStops() = 0;
};

class SentencePlayerRoad : public Road, private AudioSentencesPlayer::Listener
{
public:
    SentencePlayerRoad()
    {
        player.addListener(this);
        // The mixer panel forwards its device callback to the sentence player; here it is direct.
        deviceManager->addAudioCallback(&player.sourcePlayer);
        player.setAudioSource(toneReader());
    }
    ~SentencePlayerRoad() override
    {
        deviceManager->removeAudioCallback(&player.sourcePlayer);
        player.removeListener(this);
    }

    const char* what() const override { return "the sentence player"; }
    bool start() override { return player.start(-1.0); }
    bool isGoing() const override { return player.transportSource.isPlaying(); }
    double progress() const override { return player.transportSource.getCurrentPosition(); }
    void expectStoppedAsTheLearnerStops() override
    {
        EXPECT_FALSE(isGoing());
        // The course controller hears of it as of the learner's stop: the toolbar shows play.
        EXPECT_EQ(stops, 1);
    }

private:
    void sentenceFinished(AudioSentencesPlayer*) override {}
    void playerStarted(AudioSentencesPlayer*) override {}
    void playerStopped(AudioSentencesPlayer*) override { ++stops; }

    AudioSentencesPlayer player;
    int stops = 0;
};

class FilePlayerRoad : public Road
{
public:
    FilePlayerRoad()
    {
        player.setAudioSource(toneReader());
        player.onDeviceLost = [this]
        {
            ++ownersStops;
            player.stop();
        };
    }

    const char* what() const override { return "a file player"; }
    bool start() override { return player.start(); }
    bool isGoing() const override { return player.transportSource.isPlaying(); }
    double progress() const override { return player.transportSource.getCurrentPosition(); }
    void expectStoppedAsTheLearnerStops() override
    {
        EXPECT_FALSE(isGoing());
        EXPECT_EQ(ownersStops, 1) << "the owner's own Stop was not run";
    }

private:
    AudioDataPlayer player;
    int ownersStops = 0;
};

class RecorderRoad : public Road
{
public:
    RecorderRoad()
    {
        recorder.onDeviceLost = [this]
        {
            ++ownersStops;
            recorder.stopAndReport();
        };
    }

    const char* what() const override { return "the recorder"; }
    bool start() override { return recorder.startRecording(); }
    bool isGoing() const override { return recorder.isRecording(); }
    double progress() const override { return waveform.thumbnail.getTotalLength(); }
    void expectStoppedAsTheLearnerStops() override
    {
        EXPECT_FALSE(isGoing());
        EXPECT_EQ(ownersStops, 1) << "the owner's own Stop was not run";
        EXPECT_TRUE(recorder.hasRecording()) << "what was recorded before the stop is lost";
        std::unique_ptr<juce::AudioFormatReader> kept(
            formatManager->createReaderFor(recorder.getTemporaryFile()));
        ASSERT_NE(kept, nullptr);
        EXPECT_GT(kept->lengthInSamples, 0);
    }

private:
    RecordingThumbnail waveform;
    AudioRecorder recorder{*deviceManager, waveform.thumbnail};
    int ownersStops = 0;
};

class AudioDeviceWatcherTest : public testing::Test
{
protected:
    void SetUp() override
    {
        if (!PrivateJackServer::isAvailable())
            GTEST_SKIP() << "jackd is not installed";
        ASSERT_TRUE(server.start()) << "the private JACK server did not start";
        AudioDeviceCheck::openDevice(*deviceManager, nullptr);
        ASSERT_NE(deviceManager->getCurrentAudioDevice(), nullptr) << "no device on the private server";
    }

    void TearDown() override
    {
        AudioDeviceCheck::forget();
        deviceManager->closeAudioDevice();
    }

    /** Waits until the road has moved on by a tenth of a second from where it stands. */
    static bool movesOn(const Road& road)
    {
        const double from = road.progress();
        return PlaybackProbe::pumpUntil([&] { return road.progress() > from + 0.1; }, deadlineMs);
    }

    PrivateJackServer server;
    ProcessWideObjects objects;
};

using MakeRoad = std::unique_ptr<Road> (*)();

template <typename Kind> std::unique_ptr<Road> make()
{
    return std::make_unique<Kind>();
}
} // namespace

TEST_F(AudioDeviceWatcherTest, TheServerEndingStopsEverythingOnceToldAndTheNextStartOpensTheDeviceAgain)
{
    for (MakeRoad makeRoad : {&make<SentencePlayerRoad>, &make<FilePlayerRoad>, &make<RecorderRoad>})
    {
        auto road = makeRoad();
        SCOPED_TRACE(road->what());
        if (!server.isRunning())
        {
            ASSERT_TRUE(server.start());
        }

        ASSERT_TRUE(road->start());
        ASSERT_TRUE(movesOn(*road)) << "nothing went through the device before the server ended";

        {
            ModalAnswerer answerer;
            answerer.press(TRANS("OK"));
            server.stop();
            ASSERT_TRUE(answerer.waitUntilSeen(1, deadlineMs)) << "the learner was not told";
            EXPECT_EQ(answerer.seen()[0].title, TRANS("Ah oh"));
            EXPECT_TRUE(answerer.seen()[0].message.startsWith(TRANS("The audio device has stopped.")))
                << answerer.seen()[0].message;
            road->expectStoppedAsTheLearnerStops();

            // With no server, the next start says that no device opens (and only that).
            answerer.press(TRANS("OK"));
            EXPECT_FALSE(road->start());
            ASSERT_TRUE(answerer.waitUntilSeen(2, deadlineMs));
            EXPECT_FALSE(road->isGoing());
            answerer.expectDone();
            EXPECT_EQ(answerer.seen().size(), 2u);
        }

        // A server again: the next start opens the device without a word, and sound goes through.
        ASSERT_TRUE(server.start());
        ModalAnswerer answerer;
        ASSERT_TRUE(road->start()) << "the device was not opened again";
        EXPECT_TRUE(road->isGoing());
        EXPECT_TRUE(movesOn(*road)) << "nothing goes through the device opened again";
        answerer.expectDone();
        EXPECT_TRUE(answerer.seen().empty());
    }
}
