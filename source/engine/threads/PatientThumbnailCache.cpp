/*
 * Stops the cache's time-slice thread with no time limit before the base class's destructor runs.
 */
#include "engine/threads/PatientThumbnailCache.h"

#include "engine/threads/ThreadStop.h"

PatientThumbnailCache::PatientThumbnailCache(int maxThumbnailsToStore)
    : juce::AudioThumbnailCache(maxThumbnailsToStore)
{
}

PatientThumbnailCache::~PatientThumbnailCache()
{
    ThreadStop::askAndWait(getTimeSliceThread());
}
