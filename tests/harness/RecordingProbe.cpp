/*
 * Drives a recording callback as a device would and measures the file it wrote. FakeDevice reports
 * a fixed rate, channel counts and 512-frame buffers, so a callback can be told them before feed
 * pushes input through it block by block, paced to the clock or not. measure opens the file with
 * the program's formatManager and measures channel 0 over the middle eighty per cent.
 */
#include "harness/RecordingProbe.h"

#include "harness/PlaybackProbe.h"
#include "workspace/Main.h"

#include <algorithm>
#include <vector>

RecordingProbe::FakeDevice::FakeDevice(double sampleRate, int numInputs, int numOutputs)
    : juce::AudioIODevice("Fake", "Fake"), rate(sampleRate), inputs(numInputs), outputs(numOutputs)
{
}

juce::StringArray RecordingProbe::FakeDevice::getOutputChannelNames()
{
    juce::StringArray names;
    for (int i = 0; i < outputs; ++i)
        names.add("out " + juce::String(i + 1));
    return names;
}

juce::StringArray RecordingProbe::FakeDevice::getInputChannelNames()
{
    juce::StringArray names;
    for (int i = 0; i < inputs; ++i)
        names.add("in " + juce::String(i + 1));
    return names;
}

juce::BigInteger RecordingProbe::FakeDevice::getActiveOutputChannels() const
{
    juce::BigInteger bits;
    // Every channel counted by the constructor is active: with 2 outputs, bits 0 and 1.
    bits.setRange(0, outputs, true);
    return bits;
}

juce::BigInteger RecordingProbe::FakeDevice::getActiveInputChannels() const
{
    juce::BigInteger bits;
    bits.setRange(0, inputs, true);
    return bits;
}

float RecordingProbe::FakeDevice::feed(juce::AudioIODeviceCallback& callback,
                                       const juce::AudioBuffer<float>& input, bool realTime, int blockSize)
{
    const auto started = juce::Time::getMillisecondCounterHiRes();
    // jmax keeps the buffer valid with no outputs, while the callback is still told the real
    // count.
    juce::AudioBuffer<float> out(juce::jmax(1, outputs), blockSize);
    // A fixed seed gives the same noise every run; an output the callback leaves untouched keeps
    // its noise and raises the result.
    juce::Random random(7);
    float loudest = 0.0f;
    for (int start = 0; start < input.getNumSamples(); start += blockSize)
    {
        // The last block may be short: 1000 input samples at 512 give blocks of 512 and 488.
        const int n = juce::jmin(blockSize, input.getNumSamples() - start);
        juce::Array<const float*> ins;
        // Only channels that both the device and the input have are passed: a mono input on a
        // 2-input device gives the callback one channel.
        for (int c = 0; c < juce::jmin(inputs, input.getNumChannels()); ++c)
            ins.add(input.getReadPointer(c, start));
        for (int c = 0; c < out.getNumChannels(); ++c)
            for (int i = 0; i < n; ++i)
                out.setSample(c, i, random.nextFloat() * 2.0f - 1.0f);

        callback.audioDeviceIOCallbackWithContext(ins.getRawDataPointer(), ins.size(),
                                                  out.getArrayOfWritePointers(), outputs, n, {});
        loudest = juce::jmax(loudest, out.getMagnitude(0, n));

        // Each due time counts from the start, so a sleep that overshoots does not add up over
        // blocks; at 44100 Hz the second 512-frame block is due about 23.2 ms after starting.
        const double due = started + 1000.0 * (start + n) / rate;
        while (realTime && juce::Time::getMillisecondCounterHiRes() < due)
            juce::Thread::sleep(1);
    }
    return loudest;
}

namespace
{
/** The median of the frequencies of tenth-second windows: a tone from a JACK client that missed a
    cycle on a busy machine jumps in phase there, which shifts a frequency taken over the whole
    stretch but only one or two windows of many. */
double medianFrequency(const juce::AudioBuffer<float>& samples, int start, int end, double sampleRate)
{
    // At 44100 Hz a window is 4410 samples.
    const int window = juce::jmax(1, juce::roundToInt(sampleRate / 10.0));
    std::vector<double> frequencies;
    for (int from = start; from + window <= end; from += window)
        frequencies.push_back(PlaybackProbe::frequencyOf(samples, 0, from, from + window, sampleRate));
    // A stretch shorter than one window is measured whole.
    if (frequencies.empty())
        return PlaybackProbe::frequencyOf(samples, 0, start, end, sampleRate);
    std::sort(frequencies.begin(), frequencies.end());
    // With an even count the upper middle is taken: of four values, index 2.
    return frequencies[frequencies.size() / 2];
}
} // namespace

RecordingProbe::Measure RecordingProbe::measure(const juce::File& file)
{
    Measure result;
    std::unique_ptr<juce::AudioFormatReader> reader(formatManager->createReaderFor(file));
    if (reader == nullptr)
        return result;

    result.opened = true;
    result.numChannels = (int)reader->numChannels;
    result.bitsPerSample = (int)reader->bitsPerSample;
    result.sampleRate = reader->sampleRate;
    result.length = reader->lengthInSamples;

    juce::AudioBuffer<float> samples((int)reader->numChannels, (int)reader->lengthInSamples);
    reader->read(&samples, 0, samples.getNumSamples(), 0, true, true);
    // For 44100 samples the margin is 4410 and the middle 35280 samples, from 4410 to 39690; an
    // empty file stops below with the format fields filled and the measures zero.
    const int margin = samples.getNumSamples() / 10;
    const int middle = samples.getNumSamples() - 2 * margin;
    if (middle <= 0)
        return result;
    result.frequency = medianFrequency(samples, margin, margin + middle, reader->sampleRate);
    result.rms = samples.getRMSLevel(0, margin, middle);
    result.peak = samples.getMagnitude(0, margin, middle);
    return result;
}
