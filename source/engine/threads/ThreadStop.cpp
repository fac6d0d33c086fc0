#include "engine/threads/ThreadStop.h"

void ThreadStop::askAndWait(juce::Thread& thread)
{
    // stopThread signals and notifies the thread; with no time limit it only waits, never kills.
    thread.stopThread(waitUntilEnded);
}
