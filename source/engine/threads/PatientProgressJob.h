#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A job on its own thread behind a modal progress window with a Cancel button, which is waited
    for when it is cancelled or goes, never killed (the framework kills a job still running when
    its cancel time is up, and the program ends with it).

    The message thread waits for the job after a cancel, so the job must notice threadShouldExit
    promptly and must never block on the message thread itself: a message box from the job goes
    through showMessageBoxFromJob, which gives up when the job is asked to stop.

    Every job of qZ behind a progress window derives from it. A derived class whose members the job
    uses calls stopJob first in its destructor. */
class PatientProgressJob : public juce::ThreadWithProgressWindow
{
public:
    PatientProgressJob(const juce::String& title, bool hasProgressBar, bool hasCancelButton,
                       const juce::String& cancelButtonText = {});
    ~PatientProgressJob() override;

protected:
    /** Asks the job to stop and waits until it has ended. Message thread. */
    void stopJob();

    /** Shows a modal message box on the message thread and waits, on the job's thread, until it is
        closed or the job is asked to stop. */
    void showMessageBoxFromJob(juce::MessageBoxIconType icon, const juce::String& title,
                               const juce::String& text);

private:
    JUCE_DECLARE_NON_COPYABLE(PatientProgressJob)
};
