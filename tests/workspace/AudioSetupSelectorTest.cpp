// The audio device setup's buffer-size list in the interface language: the framework writes its
// items without the translation lookup, and writes them anew whenever the device changes.
#include "workspace/AudioSetupSelector.h"

#include "engine/SystemModel.h"
#include "workspace/Main.h"

#include "harness/JackToneDevice.h"
#include "harness/ProcessWideObjects.h"

#include <gtest/gtest.h>

using juce::String;

namespace
{
/** The texts of every item of every drop-down list inside the component. */
juce::StringArray listItemTexts(juce::Component& parent)
{
    juce::StringArray texts;
    for (auto* child : parent.getChildren())
    {
        if (auto* box = dynamic_cast<juce::ComboBox*>(child))
            for (int i = 0; i < box->getNumItems(); ++i)
                texts.add(box->getItemText(i));
        texts.addArray(listItemTexts(*child));
    }
    return texts;
}

/** The text shown by the list whose items are buffer sizes; empty when there is none. */
String shownBufferSize(juce::Component& parent, int bufferSize)
{
    for (auto* child : parent.getChildren())
    {
        if (auto* box = dynamic_cast<juce::ComboBox*>(child);
            box != nullptr && box->indexOfItemId(bufferSize) >= 0)
            return box->getText();
        if (auto text = shownBufferSize(*child, bufferSize); text.isNotEmpty())
            return text;
    }
    return {};
}

void expectNoEnglishBufferSizes(juce::Component& selector, const char* when)
{
    for (auto& text : listItemTexts(selector))
        EXPECT_FALSE(text.contains("samples")) << when << ": \"" << text << "\"";
}
} // namespace

TEST(AudioSetupSelectorTest, BufferSizeTextsReadInTheInterfaceLanguage)
{
    ProcessWideObjects objects;
    struct Case
    {
        const char* text;
        const char* simplified;
    };
    const Case cases[] = {
        {"512 samples (11.6 ms)", "512 个采样（11.6 毫秒）"},
        {"64 samples (1.5 ms)", "64 个采样（1.5 毫秒）"},
        // Texts that aren't the framework's buffer sizes stay as they are.
        {"44100 Hz", "44100 Hz"},
        {"system", "system"},
        {"some samples (11.6 ms)", "some samples (11.6 ms)"},
        {"512 samples (11.6 ms) and more", "512 samples (11.6 ms) and more"},
        {"512 samples (fast ms)", "512 samples (fast ms)"},
    };
    for (auto& c : cases)
        EXPECT_EQ(AudioSetupSelector::translateBufferSizeText(c.text), String::fromUTF8(c.simplified))
            << c.text;

    systemModel->language = 3;
    systemModel->setAppLanguage();
    EXPECT_EQ(AudioSetupSelector::translateBufferSizeText("512 samples (11.6 ms)"),
              String::fromUTF8("512 個取樣（11.6 毫秒）"));

    systemModel->language = 1;
    systemModel->setAppLanguage();
    EXPECT_EQ(AudioSetupSelector::translateBufferSizeText("512 samples (11.6 ms)"), "512 samples (11.6 ms)");
}

TEST(AudioSetupSelectorTest, TheListStaysTranslatedWhenTheDeviceChanges)
{
    if (!JackToneDevice::isServerExpected())
        GTEST_SKIP() << "needs a running audio device (QZ_AUDIO_DEVICE_EXPECTED=1)";
    ProcessWideObjects objects;
    JackToneDevice device(440.0, 0.1f);
    ASSERT_TRUE(device.isRunning());
    ASSERT_EQ(device.openAsDevice(*deviceManager, false), "");
    auto* audioDevice = deviceManager->getCurrentAudioDevice();
    ASSERT_NE(audioDevice, nullptr);
    const int bufferSize = audioDevice->getCurrentBufferSizeSamples();

    AudioSetupSelector selector(*deviceManager);
    ASSERT_TRUE(listItemTexts(selector).joinIntoString("|").contains(String::fromUTF8("个采样")));
    expectNoEnglishBufferSizes(selector, "when opened");
    EXPECT_TRUE(
        shownBufferSize(selector, bufferSize).startsWith(String(bufferSize) + String::fromUTF8(" 个采样")))
        << shownBufferSize(selector, bufferSize);

    // Every change of the device manager makes the selector write its lists again.
    deviceManager->sendChangeMessage();
    juce::MessageManager::getInstance()->runDispatchLoopUntil(200);
    expectNoEnglishBufferSizes(selector, "after a change");
    EXPECT_TRUE(
        shownBufferSize(selector, bufferSize).startsWith(String(bufferSize) + String::fromUTF8(" 个采样")))
        << shownBufferSize(selector, bufferSize);
    deviceManager->closeAudioDevice();
}
