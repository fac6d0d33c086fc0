#include "engine/audio/AudioDeviceWatcher.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
juce::ListenerList<AudioDeviceWatcher::Listener>& deviceListeners()
{
    static juce::ListenerList<AudioDeviceWatcher::Listener> listeners;
    return listeners;
}

constexpr int maxChannels = 255;
} // namespace

AudioDeviceWatcher::AudioDeviceWatcher(juce::AudioDeviceManager& managerToWatch,
                                       const juce::XmlElement* savedState)
    : manager(managerToWatch),
      startState(savedState != nullptr ? std::make_unique<juce::XmlElement>(*savedState) : nullptr)
{
    // The manager broadcasts when its device starts or stops, also when the device stops on the
    // sound server's thread.
    manager.addChangeListener(this);
}

AudioDeviceWatcher::~AudioDeviceWatcher()
{
    manager.removeChangeListener(this);
}

void AudioDeviceWatcher::addListener(Listener* listener)
{
    deviceListeners().add(listener);
}

void AudioDeviceWatcher::removeListener(Listener* listener)
{
    deviceListeners().remove(listener);
}

void AudioDeviceWatcher::stopEverything()
{
    deviceListeners().call([](Listener& l) { l.audioDeviceLost(); });
}

bool AudioDeviceWatcher::isRunning() const
{
    auto* device = manager.getCurrentAudioDevice();
    return device != nullptr && device->isOpen() && device->isPlaying();
}

void AudioDeviceWatcher::changeListenerCallback(juce::ChangeBroadcaster*)
{
    if (isRunning())
    {
        told = false;
        return;
    }
    // No device at all is what the learner chose in the audio setup (or all there is): not a stop.
    if (manager.getCurrentAudioDevice() != nullptr && !told)
        deviceStoppedByItself();
}

void AudioDeviceWatcher::deviceStoppedByItself()
{
    told = true;
    stopEverything();
    juce::StringArray lines;
    lines.add(TRANS("The audio device has stopped."));
    lines.add(TRANS("Playing and recording were stopped; what was recorded is kept."));
    lines.add(TRANS("Please check the audio device setup."));
    juce::AlertWindow::showMessageBoxAsync(juce::MessageBoxIconType::WarningIcon, TRANS("Ah oh"),
                                           lines.joinIntoString("\r\n"));
}

bool AudioDeviceWatcher::reopenIfStopped()
{
    if (isRunning())
        return true;

    // What the learner chose in this run, else what was saved, else the default device.
    auto state = manager.createStateXml();
    if (state == nullptr && startState != nullptr)
        state = std::make_unique<juce::XmlElement>(*startState);

    manager.closeAudioDevice();
    // The lists were taken while the old server ran; a server started since is found only by a
    // new scan.
    for (auto* type : manager.getAvailableDeviceTypes())
        type->scanForDevices();
    manager.initialise(maxChannels, maxChannels, state.get(), true);

    const bool running = isRunning();
    if (running)
        told = false;
    return running;
}
