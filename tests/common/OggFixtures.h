#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_core/juce_core.h>

/** Ogg Vorbis files for tests, benchmarks and the kill driver, written by the framework's own
    encoder. */
namespace OggFixtures
{
/** A mono 440 Hz tone at half scale, that many samples long. */
juce::AudioBuffer<float> tone(int samples, double rate);

/** Writes the samples as a 16-bit Ogg Vorbis file of that quality index, replacing the file
    (the folder is made when missing); false when the file could not be replaced or written. */
bool write(const juce::File& file, const juce::AudioBuffer<float>& samples, double rate, int quality);
} // namespace OggFixtures
