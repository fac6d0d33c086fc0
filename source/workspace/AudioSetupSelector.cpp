#include "workspace/AudioSetupSelector.h"

namespace
{
// The parts of the framework's text of a buffer size, "512 samples (11.6 ms)".
const juce::String samplesPart(" samples (");
const juce::String millisecondsPart(" ms)");

void forEachComboBox(juce::Component& parent, const std::function<void(juce::ComboBox&)>& visit)
{
    for (auto* child : parent.getChildren())
    {
        if (auto* box = dynamic_cast<juce::ComboBox*>(child))
            visit(*box);
        forEachComboBox(*child, visit);
    }
}
} // namespace

AudioSetupSelector::AudioSetupSelector(juce::AudioDeviceManager& manager)
    // Channels: no input needed, up to 255; at least 2 outputs, up to 255; no MIDI, channels one by
    // one, the advanced settings always shown.
    : juce::AudioDeviceSelectorComponent(manager, 0, 255, 2, 255, false, false, false, false),
      deviceManager(manager), changeHook(*this)
{
    deviceManager.addChangeListener(&changeHook);
    translateListTexts();
}

AudioSetupSelector::~AudioSetupSelector()
{
    deviceManager.removeChangeListener(&changeHook);
    cancelPendingUpdate();
}

juce::String AudioSetupSelector::translateBufferSizeText(const juce::String& text)
{
    const auto samples = text.upToFirstOccurrenceOf(samplesPart, false, false);
    const auto milliseconds = text.fromFirstOccurrenceOf(samplesPart, false, false)
                                  .upToLastOccurrenceOf(millisecondsPart, false, false);
    const bool isBufferSize = samples.isNotEmpty() && samples.containsOnly("0123456789") &&
                              milliseconds.isNotEmpty() && milliseconds.containsOnly("0123456789.") &&
                              text == samples + samplesPart + milliseconds + millisecondsPart;
    if (!isBufferSize)
        return text;
    return TRANS("BSIZE samples (BTIME ms)").replace("BSIZE", samples).replace("BTIME", milliseconds);
}

void AudioSetupSelector::handleAsyncUpdate()
{
    translateListTexts();
}

void AudioSetupSelector::translateListTexts()
{
    forEachComboBox(*this,
                    [](juce::ComboBox& box)
                    {
                        // Asked first: a box counts an item as selected only while it shows
                        // the item's text.
                        const int selected = box.getSelectedId();
                        bool changed = false;
                        for (int i = 0; i < box.getNumItems(); ++i)
                        {
                            const auto text = box.getItemText(i);
                            const auto translated = translateBufferSizeText(text);
                            if (translated != text)
                            {
                                box.changeItemText(box.getItemId(i), translated);
                                changed = true;
                            }
                        }
                        // The shown text is the selected item's, copied when it was selected.
                        if (changed && selected != 0)
                            box.setSelectedId(selected, juce::dontSendNotification);
                    });
}
