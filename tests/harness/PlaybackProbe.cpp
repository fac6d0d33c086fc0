/*
 * Supports playback tests with known signals and checks on what a playback callback produced. The
 * ramp encodes its position in each sample so that the checks can tell which part of a source was
 * heard at full level and where playback resumed after a pause. pull drives a device callback
 * block by block as a device would, and the remaining helpers measure the heard audio, while
 * follow and expectPlaysThrough watch a transport's position against the wall clock.
 */
#include "harness/PlaybackProbe.h"

#include <gtest/gtest.h>

#include <vector>

juce::AudioBuffer<float> PlaybackProbe::noise(int numChannels, int length)
{
    // A fixed seed gives the same noise on every run, each sample in [-0.5, 0.5).
    juce::Random random(2017);
    juce::AudioBuffer<float> samples(numChannels, length);

    for (int channel = 0; channel < numChannels; ++channel)
        for (int i = 0; i < length; ++i)
            samples.setSample(channel, i, random.nextFloat() - 0.5f);

    return samples;
}

juce::AudioBuffer<float> PlaybackProbe::pull(juce::AudioIODeviceCallback& callback, int numChannels,
                                             int numBlocks, int blockSize)
{
    juce::AudioBuffer<float> all(numChannels, numBlocks * blockSize);
    juce::AudioBuffer<float> block(numChannels, blockSize);
    const juce::AudioIODeviceCallbackContext context{};

    for (int b = 0; b < numBlocks; ++b)
    {
        // A device hands over whatever its buffers held last.
        for (int channel = 0; channel < numChannels; ++channel)
            juce::FloatVectorOperations::fill(block.getWritePointer(channel), 99.0f, blockSize);

        // No input channels are given, only outputs.
        callback.audioDeviceIOCallbackWithContext(nullptr, 0, block.getArrayOfWritePointers(), numChannels,
                                                  blockSize, context);

        for (int channel = 0; channel < numChannels; ++channel)
            all.copyFrom(channel, b * blockSize, block, channel, 0, blockSize);
    }

    return all;
}

juce::AudioBuffer<float> PlaybackProbe::ramp(int numChannels, int length)
{
    jassert(length <= maxRampLength);
    juce::AudioBuffer<float> samples(numChannels, length);
    for (int channel = 0; channel < numChannels; ++channel)
        for (int i = 0; i < length; ++i)
            samples.setSample(channel, i, (float)(i + 1000) / 32768.0f);
    return samples;
}

namespace
{
/** The ramp position a sample names, or -1 when it was not heard at full level. */
int rampPosition(float sample)
{
    // A sample at full level scales back to a whole number; position 5 played at half level gives
    // 502.5 and is rejected.
    const auto level = sample * 32768.0f;
    const auto whole = (int)level;
    return (float)whole == level && whole >= 1000 && whole < 1000 + PlaybackProbe::maxRampLength
               ? whole - 1000
               : -1;
}

/** Whether the sample at i names the position after the one before it. */
bool followsOn(const std::vector<float>& heard, size_t i)
{
    // Needs both samples to be ramp positions, the second exactly one after the first.
    return i > 0 && rampPosition(heard[i - 1]) >= 0 &&
           rampPosition(heard[i]) == rampPosition(heard[i - 1]) + 1;
}
} // namespace

void PlaybackProbe::expectGoesOnFromTheFadeOut(const std::vector<float>& heard, int pauseEnd)
{
    // The positions in the ramp of the last sample at full level before the pause and of the
    // first sample after it that starts a stretch of at least 1024.
    struct
    {
        int lastBefore = -1;
        int firstAfter = -1;
    } found;
    // pauseEnd is clamped into 0..heard.size(), so a negative or too large value still indexes
    // safely.
    const auto end = juce::jlimit<size_t>(0, heard.size(), (size_t)juce::jmax(0, pauseEnd));
    // Searches backwards from just before the pause end for the last sample continuing its
    // predecessor.
    for (size_t i = end; i-- > 1;)
        if (followsOn(heard, i))
        {
            found.lastBefore = rampPosition(heard[i]);
            break;
        }

    constexpr size_t stretch = 1024;
    for (size_t i = end; i + stretch <= heard.size(); ++i)
    {
        size_t n = 1;
        // Counts how many of the next 1023 samples each follow on from the one before, starting
        // from i.
        while (n < stretch && followsOn(heard, i + n))
            ++n;
        if (n == stretch && rampPosition(heard[i]) >= 0)
        {
            found.firstAfter = rampPosition(heard[i]);
            break;
        }
    }

    ASSERT_GE(found.lastBefore, 0) << "nothing heard before the pause";
    ASSERT_GE(found.firstAfter, 0) << "nothing heard after the pause";
    // Playback must resume no later than where the fade-out left off, and at most 16 positions
    // before it: with 5000 before, 4990 passes and 4980 fails the second check.
    EXPECT_LE(found.firstAfter, found.lastBefore) << "a piece after the fade-out was never heard";
    EXPECT_GE(found.firstAfter, found.lastBefore - 16);
}

int PlaybackProbe::endOfSound(const juce::AudioBuffer<float>& samples, float threshold)
{
    // Scans from the last sample backwards over every channel; the result is one past the last
    // loud sample, or 0 when nothing exceeds the threshold.
    for (int i = samples.getNumSamples(); --i >= 0;)
        for (int channel = 0; channel < samples.getNumChannels(); ++channel)
            if (std::abs(samples.getSample(channel, i)) > threshold)
                return i + 1;

    return 0;
}

double PlaybackProbe::frequencyOf(const juce::AudioBuffer<float>& samples, int channel, int start, int end,
                                  double sampleRate)
{
    std::vector<double> crossings;
    const auto* data = samples.getReadPointer(channel);

    // Only upward crossings count, placed between samples by linear interpolation: -0.2 then 0.6
    // give i - 1 + 0.25.
    for (int i = juce::jmax(1, start); i < end; ++i)
        if (data[i - 1] < 0.0f && data[i] >= 0.0f)
            crossings.push_back(i - 1 + data[i - 1] / (data[i - 1] - data[i]));

    if (crossings.size() < 2)
        return 0.0;

    // Whole periods over their span: three crossings 200 samples apart end to end at 44100 give 2
    // * 44100 / 200 = 441 Hz.
    return (double)(crossings.size() - 1) * sampleRate / (crossings.back() - crossings.front());
}

bool PlaybackProbe::pumpUntil(const std::function<bool()>& condition, int timeoutMs)
{
    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32)timeoutMs;

    while (!condition())
    {
        if (juce::Time::getMillisecondCounter() >= deadline)
            return false;
        juce::MessageManager::getInstance()->runDispatchLoopUntil(10);
    }

    return true;
}

PlaybackProbe::Progress PlaybackProbe::follow(const juce::AudioTransportSource& transport,
                                              const std::function<bool()>& ended, int timeoutMs)
{
    Progress progress;
    const auto startedMs = juce::Time::getMillisecondCounterHiRes();
    const auto length = transport.getLengthInSeconds();

    progress.ended = pumpUntil(
        [&]
        {
            // Each check records whether the position was seen strictly between 0 and 90 percent
            // of the length, and the largest lead of the position over the wall-clock time elapsed
            // since the start.
            const auto position = transport.getCurrentPosition();
            const auto elapsed = (juce::Time::getMillisecondCounterHiRes() - startedMs) / 1000.0;
            progress.seenPartWay |= position > 0.0 && position < 0.9 * length;
            progress.mostAheadOfClock = juce::jmax(progress.mostAheadOfClock, position - elapsed);
            return ended();
        },
        timeoutMs);

    return progress;
}

void PlaybackProbe::expectPlaysThrough(const juce::AudioTransportSource& transport,
                                       const std::function<bool()>& finished, int timeoutMs)
{
    const auto progress = follow(transport, finished, timeoutMs);
    EXPECT_TRUE(progress.ended) << "the play did not finish";
    EXPECT_TRUE(progress.seenPartWay) << "the position was never seen between the start and the end";
    // A lead of up to 0.2 seconds over the clock is allowed.
    EXPECT_LT(progress.mostAheadOfClock, 0.2) << "played faster than real time";
}
