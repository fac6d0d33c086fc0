#pragma once

#include <juce_core/juce_core.h>

/** How every thread of qZ is stopped: asked, then waited for however long it takes.

    The framework's stopThread kills a thread that is still running when its time is up, and a
    killed thread takes the whole program with it (its forced unwind ends in terminate). A busy
    machine can keep any thread from noticing a stop within a fixed time, so no stop of qZ's has
    one. Every thread must therefore notice a stop on its own, promptly: its loops test
    threadShouldExit and it never waits on the message thread without testing it too. */
namespace ThreadStop
{
/** The time to pass to the framework's stops (stopThread, a progress window's cancel time):
    none, wait until the thread has ended. */
constexpr int waitUntilEnded = -1;

/** Asks the thread to stop, wakes it if it waits, and returns once it has ended. Never from the
    thread itself. */
void askAndWait(juce::Thread& thread);
} // namespace ThreadStop
