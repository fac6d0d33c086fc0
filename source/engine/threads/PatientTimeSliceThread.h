#pragma once

#include <juce_core/juce_core.h>

/** A time-slice thread that is waited for when it stops, never killed: the framework's own stops
    after two seconds on destruction, and ends the program when a client is still busy then.

    Used for every time-slice thread of qZ: the players' read-ahead, the recorder's writer, the
    mixer's meters and the side browser's folder scans. Its clients test nothing themselves: the
    thread notices a stop between two time slices, so a slice must stay short. */
class PatientTimeSliceThread : public juce::TimeSliceThread
{
public:
    explicit PatientTimeSliceThread(const juce::String& name);
    ~PatientTimeSliceThread() override;

    /** Stops the thread once its running slice has ended; message thread or any thread but its
        own. */
    void stop();

private:
    JUCE_DECLARE_NON_COPYABLE(PatientTimeSliceThread)
};
