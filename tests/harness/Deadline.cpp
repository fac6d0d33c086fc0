/*
 * Starts a watcher thread that waits on a condition variable for the destructor to set done. If
 * the seconds pass first, it prints the failure and ends the process without unwinding.
 */
#include "harness/Deadline.h"

#include <cstdio>
#include <cstdlib>

Deadline::Deadline(int seconds, const juce::String& what)
    : watcher(
          [this, seconds, text = what.toStdString()]
          {
              std::unique_lock<std::mutex> held(lock);
              // The predicate covers wakeups without a notify, and a notify that came before the
              // wait began.
              if (finished.wait_for(held, std::chrono::seconds(seconds), [this] { return done; }))
                  return;
              std::fprintf(stderr, "Failure: %s did not end within %d s; it blocks\n", text.c_str(), seconds);
              std::fflush(stderr);
              // The blocked thread can't be unwound: end the process, which fails the test.
              std::_Exit(1);
          })
{
}

Deadline::~Deadline()
{
    {
        const std::lock_guard<std::mutex> held(lock);
        // Setting done under the lock means the watcher can't miss it between its check and its
        // wait.
        done = true;
    }
    finished.notify_all();
    watcher.join();
}
