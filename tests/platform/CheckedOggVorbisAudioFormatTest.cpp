// The Ogg Vorbis format's check of chained streams, on files that oggenc makes and on chains of
// them as `cat a.ogg b.ogg` makes them: a chain whose streams share the first one's channels and
// rate opens and reads to its end, one whose later stream has fewer channels (on which the
// framework's reader crashes) or another rate (which it plays at the wrong speed) is refused.
#include "platform/CheckedOggVorbisAudioFormat.h"

#include "harness/AudioFixtures.h"
#include "harness/TemporaryHome.h"

#include <gtest/gtest.h>

namespace
{
/** A second of a tone at that rate and channel count, encoded by oggenc as the stream of that
    serial number (each stream of a chain has its own). */
juce::MemoryBlock encodeTone(const juce::File& folder, double rate, int channels, int serial)
{
    const auto name = juce::String(serial);
    const auto wav = folder.getChildFile(name + ".wav");
    const auto ogg = folder.getChildFile(name + ".ogg");
    EXPECT_TRUE(AudioFixtures::writeWav(
        wav, AudioFixtures::silenceThenSine(channels, rate, 0.0, 1.0, 440.0, 0.5f), rate));
    EXPECT_TRUE(AudioFixtures::runTool({"oggenc", "--quiet", "--serial", juce::String(serial), "-o",
                                        ogg.getFullPathName(), wav.getFullPathName()}));
    juce::MemoryBlock bytes;
    EXPECT_TRUE(ogg.loadFileAsData(bytes));
    return bytes;
}

juce::MemoryBlock chain(std::initializer_list<const juce::MemoryBlock*> parts)
{
    juce::MemoryBlock bytes;
    for (const auto* part : parts)
        bytes.append(part->getData(), part->getSize());
    return bytes;
}
} // namespace

TEST(CheckedOggVorbisAudioFormatTest, ChainedStreamsOpenOnlyWhenTheyShareTheFirstOnesLayout)
{
    const auto folder = makeScratchFolder("ogg-chains");
    const auto stereo = encodeTone(folder, 44100.0, 2, 1);
    const auto otherStereo = encodeTone(folder, 44100.0, 2, 2);
    const auto mono = encodeTone(folder, 44100.0, 1, 3);
    const auto slowStereo = encodeTone(folder, 22050.0, 2, 4);
    const struct
    {
        const char* what;
        juce::MemoryBlock bytes;
        int channels; // 0: refused
        juce::int64 length;
    } cases[] = {
        {"stereo alone", stereo, 2, 44100},
        {"mono alone", mono, 1, 44100},
        {"stereo, then stereo again", chain({&stereo, &otherStereo}), 2, 88200},
        {"stereo, then mono", chain({&stereo, &mono}), 0, 0},
        {"mono, then stereo", chain({&mono, &stereo}), 0, 0},
        {"44.1 kHz, then 22.05 kHz", chain({&stereo, &slowStereo}), 0, 0},
        {"stereo, stereo, then mono", chain({&stereo, &otherStereo, &mono}), 0, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        CheckedOggVorbisAudioFormat format;
        std::unique_ptr<juce::AudioFormatReader> reader(
            format.createReaderFor(new juce::MemoryInputStream(c.bytes, true), true));
        ASSERT_EQ(reader != nullptr, c.channels > 0);
        if (reader == nullptr)
            continue;
        EXPECT_EQ((int)reader->numChannels, c.channels);
        EXPECT_EQ(reader->sampleRate, 44100.0);
        EXPECT_EQ(reader->lengthInSamples, c.length);
        juce::AudioBuffer<float> block(c.channels, 4096);
        for (juce::int64 at = 0; at < reader->lengthInSamples; at += block.getNumSamples())
            ASSERT_TRUE(reader->read(&block, 0, block.getNumSamples(), at, true, true));
        // The tone goes on past the join, in the second stream.
        ASSERT_TRUE(reader->read(&block, 0, block.getNumSamples(), c.length - 8192, true, true));
        EXPECT_GT(block.getMagnitude(0, block.getNumSamples()), 0.3f);
    }
}

TEST(CheckedOggVorbisAudioFormatTest, AStreamThatIsNotOursStaysWithTheCaller)
{
    const auto folder = makeScratchFolder("ogg-chains");
    const auto stereo = encodeTone(folder, 44100.0, 2, 1);
    const auto mono = encodeTone(folder, 44100.0, 1, 2);
    const auto bytes = chain({&stereo, &mono});
    juce::MemoryInputStream stream(bytes, false);
    CheckedOggVorbisAudioFormat format;
    EXPECT_EQ(format.createReaderFor(&stream, false), nullptr);
    EXPECT_EQ(stream.getPosition(), 0); // still there, and where it was
}
