/*
 * Runs queued jobs on worker threads. Each worker loops: it takes the front job under the lock,
 * counts it as running, runs it, and reports its end. An empty queue makes it wait until addJob
 * notifies it. removeAllJobs clears the queue and polls the running count, woken by jobDone, until
 * no job runs. The destructor calls it before asking each worker to stop and waiting for each to
 * end.
 */
#include "engine/threads/PatientThreadPool.h"

#include "engine/threads/ThreadStop.h"

namespace
{
constexpr int jobDoneWaitMs = 20;
} // namespace

class PatientThreadPool::Worker : public juce::Thread
{
public:
    explicit Worker(PatientThreadPool& owner) : juce::Thread("Pool worker"), pool(owner) {}
    ~Worker() override { ThreadStop::askAndWait(*this); }

    void run() override
    {
        while (!threadShouldExit())
        {
            auto job = pool.takeJob();
            if (!job)
            {
                // A job added since the queue was looked at has notified already: no wait then.
                wait(-1);
                continue;
            }
            job();
            pool.jobEnded();
        }
    }

private:
    PatientThreadPool& pool;
};

PatientThreadPool::PatientThreadPool(int numWorkers)
{
    // There is at least one worker, so a count of zero or less still runs jobs.
    for (int i = 0; i < juce::jmax(1, numWorkers); ++i)
        workers.add(new Worker(*this))->startThread();
}

PatientThreadPool::~PatientThreadPool()
{
    removeAllJobs();
    for (auto* worker : workers)
        worker->signalThreadShouldExit();
    // Each worker's destructor waits for it.
    workers.clear();
}

void PatientThreadPool::addJob(std::function<void()> job)
{
    {
        const juce::ScopedLock scoped(lock);
        queue.push_back(std::move(job));
    }
    // Each worker is notified, busy or not; a busy worker finds the notification on its next wait
    // and looks at the queue again.
    for (auto* worker : workers)
        worker->notify();
}

void PatientThreadPool::removeAllJobs()
{
    for (;;)
    {
        {
            const juce::ScopedLock scoped(lock);
            queue.clear();
            if (running == 0)
                return;
        }
        // The wait is bounded because one signal may already have been taken, or may come from a
        // job other than the last; the running count is tested again each time.
        jobDone.wait(jobDoneWaitMs);
    }
}

std::function<void()> PatientThreadPool::takeJob()
{
    const juce::ScopedLock scoped(lock);
    if (queue.empty())
        return {};
    auto job = std::move(queue.front());
    queue.pop_front();
    ++running;
    return job;
}

void PatientThreadPool::jobEnded()
{
    {
        const juce::ScopedLock scoped(lock);
        --running;
    }
    jobDone.signal();
}
