#pragma once

#include <juce_audio_utils/juce_audio_utils.h>

/** A waveform thumbnail cache whose thread is waited for when the cache goes, never killed. The
    framework's cache owns its time-slice thread as a plain member, which stops with a time limit
    of two seconds; a thumbnail still reading its file then would end the program. */
class PatientThumbnailCache : public juce::AudioThumbnailCache
{
public:
    explicit PatientThumbnailCache(int maxThumbnailsToStore);
    ~PatientThumbnailCache() override;

private:
    JUCE_DECLARE_NON_COPYABLE(PatientThumbnailCache)
};
