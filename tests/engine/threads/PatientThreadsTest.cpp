// Every kind of thread qZ runs, made slow on purpose to notice a stop: longer than the framework
// would have waited before killing it (which ends the whole process), it is waited for instead.
#include "engine/threads/PatientProgressJob.h"
#include "engine/threads/PatientThreadPool.h"
#include "engine/threads/PatientThumbnailCache.h"
#include "engine/threads/PatientTimeSliceThread.h"
#include "engine/threads/ThreadStop.h"

#include "harness/ModalAnswerer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>

namespace
{
constexpr int enterTimeoutMs = 20000;

/** One piece of work that takes this long and cannot be interrupted, as a slow disk or a busy
    machine makes it. */
struct SlowWork
{
    explicit SlowWork(int milliseconds) : ms(milliseconds) {}

    void perform()
    {
        entered.signal();
        juce::Thread::sleep(ms);
        finished = true;
    }

    const int ms;
    juce::WaitableEvent entered;
    std::atomic<bool> finished{false};
};

class SlowClient : public juce::TimeSliceClient
{
public:
    explicit SlowClient(SlowWork& workToDo) : work(workToDo) {}
    int useTimeSlice() override
    {
        work.perform();
        return 100;
    }

private:
    SlowWork& work;
};

/** A job that looks at its stop only between slow steps. */
class SlowJob : public PatientProgressJob
{
public:
    explicit SlowJob(SlowWork& workToDo) : PatientProgressJob("Slow", true, true), work(workToDo) {}
    ~SlowJob() override { stopJob(); }

    void run() override
    {
        while (!threadShouldExit())
            work.perform();
    }

private:
    SlowWork& work;
};

class SlowThread : public juce::Thread
{
public:
    explicit SlowThread(SlowWork& workToDo) : juce::Thread("Slow"), work(workToDo) {}
    ~SlowThread() override { ThreadStop::askAndWait(*this); }

    void run() override
    {
        while (!threadShouldExit())
            work.perform();
    }

private:
    SlowWork& work;
};

struct Kind
{
    const char* what;
    /** Longer than the time the framework was given before. */
    int slowMs;
    /** Starts the thread on the work, waits until the work is under way, and stops the thread as
        its owner does. */
    std::function<void(SlowWork&)> startAndStop;
};

bool waitUntilEntered(SlowWork& work)
{
    return work.entered.wait(enterTimeoutMs);
}

void timeSliceThreadStoppedByItsOwner(SlowWork& work)
{
    SlowClient client(work);
    PatientTimeSliceThread thread("slow time slices");
    thread.addTimeSliceClient(&client);
    thread.startThread();
    ASSERT_TRUE(waitUntilEntered(work));
    thread.stop();
    EXPECT_FALSE(thread.isThreadRunning());
}

void timeSliceThreadDestroyed(SlowWork& work)
{
    SlowClient client(work);
    {
        PatientTimeSliceThread thread("slow time slices");
        thread.addTimeSliceClient(&client);
        thread.startThread();
        ASSERT_TRUE(waitUntilEntered(work));
    }
}

void thumbnailCacheDestroyed(SlowWork& work)
{
    SlowClient client(work);
    {
        PatientThumbnailCache cache(3);
        cache.getTimeSliceThread().addTimeSliceClient(&client);
        ASSERT_TRUE(waitUntilEntered(work));
    }
}

void progressJobCancelled(SlowWork& work)
{
    SlowJob job(work);
    ModalAnswerer answerer;
    answerer.handle(
        [&work](juce::Component& window)
        {
            // Cancelled while a step is under way.
            if (waitUntilEntered(work))
                if (auto* cancel = ModalAnswerer::findButton(window, TRANS("Cancel")))
                    cancel->triggerClick();
        });
    EXPECT_FALSE(job.runThread());
    answerer.expectDone();
}

void progressJobDestroyedWhileRunning(SlowWork& work)
{
    SlowJob job(work);
    job.startThread();
    ASSERT_TRUE(waitUntilEntered(work));
}

void poolDestroyedWhileAJobRuns(SlowWork& work)
{
    PatientThreadPool pool(2);
    pool.addJob([&work] { work.perform(); });
    ASSERT_TRUE(waitUntilEntered(work));
}

void plainThreadDestroyed(SlowWork& work)
{
    SlowThread thread(work);
    thread.startThread();
    ASSERT_TRUE(waitUntilEntered(work));
}
} // namespace

TEST(PatientThreads, AThreadSlowToNoticeItsStopIsWaitedForAndNeverKilled)
{
    const Kind kinds[] = {
        {"a player's read-ahead, the recorder's writer, the mixer's meters (1000 and 500 ms)", 1500,
         timeSliceThreadStoppedByItsOwner},
        {"the side browser's folder scans, on destruction (2000 ms)", 2500, timeSliceThreadDestroyed},
        {"a waveform thumbnail cache's thread (2000 ms)", 2500, thumbnailCacheDestroyed},
        {"a rendering, silence detection or CD extraction cancelled by the learner (3000 ms)", 4000,
         progressJobCancelled},
        {"a job behind a progress window whose owner goes while it runs (3000 ms)", 4000,
         progressJobDestroyedWhileRunning},
        {"the instance channel's or the waveform reader's own thread (2000 ms)", 2500, plainThreadDestroyed},
        {"a pool's worker (the compressor's and the waveform reader's, 500 ms once idle)", 1500,
         poolDestroyedWhileAJobRuns},
    };
    for (const auto& kind : kinds)
    {
        SCOPED_TRACE(kind.what);
        SlowWork work(kind.slowMs);
        kind.startAndStop(work);
        // Had the thread been killed, the process would have ended; it was waited for instead.
        EXPECT_TRUE(work.finished.load());
    }
}
