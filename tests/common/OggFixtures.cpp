/*
 * Generates a mono sine tone and encodes sample buffers as Ogg Vorbis with the framework's own
 * writer.
 */
#include "common/OggFixtures.h"

#include <juce_audio_formats/juce_audio_formats.h>

juce::AudioBuffer<float> OggFixtures::tone(int samples, double rate)
{
    juce::AudioBuffer<float> tone(1, samples);
    for (int i = 0; i < samples; ++i)
        tone.setSample(0, i, 0.5f * (float)std::sin(juce::MathConstants<double>::twoPi * 440.0 * i / rate));
    return tone;
}

bool OggFixtures::write(const juce::File& file, const juce::AudioBuffer<float>& samples, double rate,
                        int quality)
{
    // The old file is deleted first, because a file output stream on an existing file would append
    // to it.
    if (!file.deleteFile() || !file.getParentDirectory().createDirectory())
        return false;
    auto stream = std::make_unique<juce::FileOutputStream>(file);
    if (stream->failedToOpen())
        return false;
    std::unique_ptr<juce::AudioFormatWriter> writer(juce::OggVorbisAudioFormat().createWriterFor(
        stream.get(), rate, (unsigned int)samples.getNumChannels(), 16, {}, quality));
    if (writer == nullptr)
        return false;
    // On success the writer owns the stream and deletes it, so the smart pointer must let it go.
    stream.release();
    return writer->writeFromAudioSampleBuffer(samples, 0, samples.getNumSamples());
}
