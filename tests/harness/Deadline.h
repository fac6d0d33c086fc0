#pragma once

#include <juce_core/juce_core.h>

#include <condition_variable>
#include <mutex>
#include <thread>

/** Ends the test process with a failure when it is still alive this long after the deadline was
    set and the deadline was not passed: for tests of code that could block for good (a read that
    waits on a pipe), which no assertion in the blocked thread could report.

        const Deadline deadline(60, "making a course of a pipe");
*/
class Deadline
{
public:
    Deadline(int seconds, const juce::String& what);
    /** Passing the deadline's scope in time disarms it. */
    ~Deadline();

private:
    std::mutex lock;
    std::condition_variable finished;
    bool done = false;
    std::thread watcher;

    JUCE_DECLARE_NON_COPYABLE(Deadline)
};
