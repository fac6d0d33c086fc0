#pragma once

#include <juce_audio_devices/juce_audio_devices.h>

/** The framework's transport, except that playing again after a stop goes on with what was heard
    last.

    When stopped, the framework's transport reads one more block, fades its first 256 samples out
    and clears the rest, and would then go on after that whole block: the faded part and the
    cleared rest of it were never heard at full level. This transport moves back to the first
    sample of that block as soon as the block is read, so a pause never swallows a piece of a word.
    Seeks, starts and the natural end behave as the framework's. */
class ResumingTransportSource : public juce::AudioTransportSource
{
public:
    ResumingTransportSource() = default;

    void getNextAudioBlock(const juce::AudioSourceChannelInfo& info) override;
    void setNextReadPosition(juce::int64 newPosition) override;

    /** How far before the read position of the faded block playing goes on, in output samples:
        the transport's resampler reads a few samples ahead of what it has put out (3 at equal
        rates, up to twice that for audio at half the output rate). */
    static constexpr juce::int64 resamplerLookAhead = 8;

private:
    // Held across a block and its move back, so that a seek made on the message thread right
    // after a stop is never undone by the move back of the fade-out's block.
    juce::CriticalSection seekLock;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ResumingTransportSource)
};
