#include "engine/audio/ResumingTransportSource.h"

void ResumingTransportSource::getNextAudioBlock(const juce::AudioSourceChannelInfo& info)
{
    const juce::ScopedLock sl(seekLock);
    // Stopped but not yet faded: the block read now is the fade-out. A block that ends playing at
    // the end of the audio starts while still playing and moves nothing back.
    const bool fadingOut = !isPlaying();
    const auto blockStart = getNextReadPosition();

    juce::AudioTransportSource::getNextAudioBlock(info);

    if (fadingOut && getNextReadPosition() != blockStart)
        setNextReadPosition(juce::jmax<juce::int64>(0, blockStart - resamplerLookAhead));
}

void ResumingTransportSource::setNextReadPosition(juce::int64 newPosition)
{
    const juce::ScopedLock sl(seekLock);
    juce::AudioTransportSource::setNextReadPosition(newPosition);
}
