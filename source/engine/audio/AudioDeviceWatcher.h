#pragma once

#include <juce_audio_devices/juce_audio_devices.h>

#include <memory>

/** Watches the audio device that qZ opened and notices when it stops by itself: the sound server
    ends, a headset is unplugged. The device then stays the manager's current one, closed, and
    whatever played or recorded through it would go on waiting for blocks that never come.

    When that happens every player and recorder is stopped as if the learner had stopped it (what
    was recorded is kept), and the learner is told once. The next Play or Record opens a device
    again: the one last chosen (or saved), else the default. Message thread only. */
class AudioDeviceWatcher : private juce::ChangeListener
{
public:
    /** Something that plays or records through the device. */
    class Listener
    {
    public:
        virtual ~Listener() = default;
        /** The device has stopped by itself: stop as the learner's own stop would. */
        virtual void audioDeviceLost() = 0;
    };

    /** Watches the manager's device; the saved state is the device to open again when the manager
        has none chosen explicitly. */
    AudioDeviceWatcher(juce::AudioDeviceManager& manager, const juce::XmlElement* savedState);
    ~AudioDeviceWatcher() override;

    /** Whether the manager has a device that runs. */
    bool isRunning() const;

    /** Opens a device again when there is none running; true when one runs afterwards. Says
        nothing. */
    bool reopenIfStopped();

    /** Players and recorders register here for their whole life; the list outlives any watcher,
        so that they may be made before the device is opened, or without one. */
    static void addListener(Listener* listener);
    static void removeListener(Listener* listener);

    /** Stops every player and recorder as the device's stop does; for the watcher, and for tests
        that have no device of their own. */
    static void stopEverything();

private:
    void changeListenerCallback(juce::ChangeBroadcaster* source) override;
    void deviceStoppedByItself();

    juce::AudioDeviceManager& manager;
    std::unique_ptr<juce::XmlElement> startState;
    /** The stop was told, and nothing has run since. */
    bool told = false;

    JUCE_DECLARE_NON_COPYABLE(AudioDeviceWatcher)
};
