#pragma once

#include <juce_core/juce_core.h>

#include <deque>
#include <functional>

/** A few worker threads that run queued jobs, and that are waited for when the pool goes, never
    killed. The framework's pool stops its workers with half a second each once their jobs are
    done, and kills one that a busy machine has not let run by then, which ends the program.

    Jobs cannot be interrupted from here: one that takes long tests a stop flag of its owner's. */
class PatientThreadPool
{
public:
    explicit PatientThreadPool(int numWorkers);
    /** Drops the jobs not yet begun, waits for the running ones and stops the workers. */
    ~PatientThreadPool();

    /** Queues the job; a free worker runs it. Any thread. */
    void addJob(std::function<void()> job);

    /** Drops the jobs not yet begun and returns once the running ones have ended. */
    void removeAllJobs();

private:
    class Worker;

    /** The next job for a worker, counted as running; an empty one when there is none. */
    std::function<void()> takeJob();
    void jobEnded();

    juce::CriticalSection lock;
    std::deque<std::function<void()>> queue;
    int running = 0;
    juce::WaitableEvent jobDone;
    juce::OwnedArray<Worker> workers;

    JUCE_DECLARE_NON_COPYABLE(PatientThreadPool)
};
