#include "engine/threads/PatientTimeSliceThread.h"

#include "engine/threads/ThreadStop.h"

PatientTimeSliceThread::PatientTimeSliceThread(const juce::String& name) : juce::TimeSliceThread(name) {}

PatientTimeSliceThread::~PatientTimeSliceThread()
{
    // Stopped here, the base class's own stop finds nothing left to kill.
    stop();
}

void PatientTimeSliceThread::stop()
{
    ThreadStop::askAndWait(*this);
}
