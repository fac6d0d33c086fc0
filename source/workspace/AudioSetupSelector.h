#pragma once

#include <juce_audio_utils/juce_audio_utils.h>

/** The content of "Setup audio devices": the framework's device selector, whose buffer-size list
    the framework writes without the translation lookup ("512 samples (11.6 ms)"). Each time the
    selector has rebuilt its lists after a change of the device manager, this gives those items
    their text in the interface language. */
class AudioSetupSelector : public juce::AudioDeviceSelectorComponent, private juce::AsyncUpdater
{
public:
    explicit AudioSetupSelector(juce::AudioDeviceManager& manager);
    ~AudioSetupSelector() override;

    /** A buffer-size item's text in the interface language; any other text as it is. */
    static juce::String translateBufferSizeText(const juce::String& text);

private:
    /** Hears the device manager's changes, on which the selector rebuilds its lists. */
    struct ChangeHook : public juce::ChangeListener
    {
        explicit ChangeHook(AudioSetupSelector& selector) : owner(selector) {}
        void changeListenerCallback(juce::ChangeBroadcaster*) override { owner.triggerAsyncUpdate(); }
        AudioSetupSelector& owner;
    };

    /** Runs after every listener of the change, the selector's own included, has rebuilt. */
    void handleAsyncUpdate() override;
    void translateListTexts();

    juce::AudioDeviceManager& deviceManager;
    ChangeHook changeHook;

    JUCE_DECLARE_NON_COPYABLE(AudioSetupSelector)
};
