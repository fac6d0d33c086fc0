#include "engine/audio/AudioDeviceCheck.h"

#include "engine/audio/AudioDeviceWatcher.h"
#include "platform/JackMessages.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
juce::AudioDeviceManager* openedManager = nullptr;
std::unique_ptr<AudioDeviceWatcher> watcher;
} // namespace

void AudioDeviceCheck::openDevice(juce::AudioDeviceManager& manager, const juce::XmlElement* savedState)
{
    // Looking for devices without a JACK server makes the JACK library print its attempts.
    JackMessages::silence();
    // Without any device the framework returns no error and leaves the current device null.
    manager.initialise(255, 255, savedState, true);
    openedManager = &manager;
    watcher = std::make_unique<AudioDeviceWatcher>(manager, savedState);
}

void AudioDeviceCheck::forget()
{
    watcher.reset();
    openedManager = nullptr;
}

bool AudioDeviceCheck::isMissing()
{
    return openedManager != nullptr && openedManager->getCurrentAudioDevice() == nullptr;
}

bool AudioDeviceCheck::reopenIfStopped()
{
    return watcher == nullptr || watcher->reopenIfStopped();
}

bool AudioDeviceCheck::canPlay()
{
    if (reopenIfStopped())
        return true;
    juce::AlertWindow::showMessageBox(juce::MessageBoxIconType::WarningIcon, TRANS("Ah oh"),
                                      TRANS("There is no audio device to play the sound through.") + "\r\n" +
                                          TRANS("Please check the audio device setup."));
    return false;
}
