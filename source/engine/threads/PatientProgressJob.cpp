#include "engine/threads/PatientProgressJob.h"

#include "engine/threads/ThreadStop.h"

#include <atomic>
#include <memory>

namespace
{
constexpr int stopTestIntervalMs = 50;
} // namespace

PatientProgressJob::PatientProgressJob(const juce::String& title, bool hasProgressBar, bool hasCancelButton,
                                       const juce::String& cancelButtonText)
    : juce::ThreadWithProgressWindow(title, hasProgressBar, hasCancelButton, ThreadStop::waitUntilEnded,
                                     cancelButtonText)
{
}

PatientProgressJob::~PatientProgressJob()
{
    stopJob();
}

void PatientProgressJob::stopJob()
{
    ThreadStop::askAndWait(*this);
}

void PatientProgressJob::showMessageBoxFromJob(juce::MessageBoxIconType icon, const juce::String& title,
                                               const juce::String& text)
{
    // The framework's own way from a thread to the message thread waits without end; after a
    // cancel the message thread waits for the job, and neither would ever go on. The box is
    // posted instead, and the job waits for it only as long as it is wanted.
    struct Shown
    {
        juce::WaitableEvent closed;
        std::atomic<bool> abandoned{false};
    };
    auto shown = std::make_shared<Shown>();
    juce::MessageManager::callAsync(
        [shown, icon, title, text]
        {
            if (!shown->abandoned.load())
                juce::AlertWindow::showMessageBox(icon, title, text);
            shown->closed.signal();
        });

    while (!shown->closed.wait(stopTestIntervalMs))
        if (threadShouldExit())
        {
            shown->abandoned = true;
            return;
        }
}
