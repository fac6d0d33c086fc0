/*
 * Builds a fixed-size tool window with a volume slider, sentence-loop sliders and toggle, a
 * course-loop toggle with its counter, and two level meters. The panel is also an audio device
 * callback: it forwards every block to the sentence player's source player and copies the output
 * into the meters, and a thread of its own analyses them. Slider and toggle changes go straight
 * into the player's gains, the waveform scale and the controller's loop setters. The constructor
 * builds the widgets, then sets their first values without notifications, starts the meters and
 * only then joins the device manager, since the callbacks use the meters. The destructor undoes
 * these steps in reverse.
 */
#include "workspace/panels/MixerAndLoopPanel.h"

#include "engine/GlobalData.h"
#include "engine/audio/AudioSentencesPlayer.h"
#include "workspace/CourseController.h"
#include "workspace/Main.h"
#include "workspace/panels/LevelMeterComponent.h"

namespace
{
// Width and height of the window; every widget has fixed bounds inside it, so resized has nothing
// to do.
constexpr int panelSize = 305;
const juce::Colour panelBackground(0xff333333);
const juce::Colour widgetText(0xffcccccc);
// Room for device blocks reserved in the meters before any device starts; a device announces its
// own block size when it starts.
constexpr int meterBlockRoom = 4096;
// The first value of the course-loop counter; setInitialValues sets it without notification, so
// the controller gets no limit from it until the learner changes it.
constexpr int courseLoopStart = 2;
// Alpha that setEnabledLook gives a disabled widget, dimming it to half.
constexpr float disabledAlpha = 0.5f;

std::unique_ptr<juce::Slider> makeVerticalSlider(double minimum, double maximum, const juce::String& suffix,
                                                 double doubleClickValue, int focusOrder)
{
    auto slider = std::make_unique<juce::Slider>(juce::Slider::LinearVertical, juce::Slider::TextBoxBelow);
    slider->setTextBoxStyle(juce::Slider::TextBoxBelow, false, 80, 20);
    // A step of 1 keeps every value whole; a double-click returns doubleClickValue, which is 100 %
    // for the volume slider.
    slider->setRange(minimum, maximum, 1.0);
    slider->setTextValueSuffix(suffix);
    slider->setDoubleClickReturnValue(true, doubleClickValue);
    slider->setExplicitFocusOrder(focusOrder);
    slider->setColour(juce::Slider::trackColourId, juce::Colour(0xccaaaaaa));
    slider->setColour(juce::Slider::textBoxTextColourId, widgetText);
    slider->setColour(juce::Slider::textBoxBackgroundColourId, juce::Colours::transparentBlack);
    slider->setColour(juce::Slider::textBoxOutlineColourId, juce::Colours::transparentBlack);
    return slider;
}

// Their texts are set by setWidgetsText.
std::unique_ptr<juce::Label> makeLabel(const juce::Font& font, juce::Colour colour)
{
    auto label = std::make_unique<juce::Label>();
    label->setFont(font);
    label->setJustificationType(juce::Justification::centred);
    label->setEditable(false, false, false);
    label->setColour(juce::Label::textColourId, colour);
    return label;
}

std::unique_ptr<juce::GroupComponent> makeGroup(juce::Colour outline)
{
    auto group = std::make_unique<juce::GroupComponent>();
    group->setTextLabelPosition(juce::Justification::centred);
    group->setColour(juce::GroupComponent::outlineColourId, outline);
    group->setColour(juce::GroupComponent::textColourId, widgetText);
    return group;
}

std::unique_ptr<juce::ToggleButton> makeToggle(int focusOrder)
{
    auto toggle = std::make_unique<juce::ToggleButton>();
    toggle->setColour(juce::ToggleButton::textColourId, widgetText);
    toggle->setExplicitFocusOrder(focusOrder);
    // Clicking a toggle leaves keyboard focus where it was.
    toggle->setMouseClickGrabsKeyboardFocus(false);
    return toggle;
}
} // namespace

MixerAndLoopPanel::MixerAndLoopPanel(CourseController* courseController)
    : ToolWindow(CommandKeys::all), controller(courseController), player(&controller->getSentencePlayer()),
      sourcePlayer(&player->sourcePlayer)
{
    buildWidgets();
    for (auto* slider : {volumeSlider.get(), timesSlider.get(), intervalSlider.get(), courseLoopSlider.get()})
        slider->addListener(this);
    sentenceLoopToggle->addListener(this);
    courseLoopToggle->addListener(this);

    // A new toggle starts off, so the loop sliders start disabled and dimmed.
    enableSentenceLoopSliders(sentenceLoopToggle->getToggleState());
    setEnabledLook(*courseLoopSlider, courseLoopToggle->getToggleState());
    setInitialValues();
    // The meters must exist before the callback is added, because a running device can call
    // audioDeviceAboutToStart and the IO callback on them right away.
    startMeters();

    // Without a device manager the panel passes no audio and the meters stay still.
    if (deviceManager != nullptr)
        deviceManager->addAudioCallback(this);

    setSize(panelSize, panelSize);
    setWidgetsText();
}

MixerAndLoopPanel::~MixerAndLoopPanel()
{
    // No block may reach the meters once they are going, nor the meter thread analyse them.
    if (deviceManager != nullptr)
        deviceManager->removeAudioCallback(this);
    meterThread->stop();
    meterThread->removeAllClients();
    leftMeter.reset();
    rightMeter.reset();
}

void MixerAndLoopPanel::buildWidgets()
{
    const juce::Colour groupOutlines[] = {juce::Colour(0xffaaaaaa), juce::Colour(0xff888888)};
    const juce::Font labelFont(15.0f, juce::Font::plain);

    volumeGroup = makeGroup(groupOutlines[0]);
    volumeGroup->setBounds(11, 39, 80, 257);
    volumeSlider = makeVerticalSlider(0.0, 600.0, "%", 100.0, 7);
    // Puts 100 % at the middle of the track: the lower half covers 0–100 % and the upper half
    // 100–600 %.
    volumeSlider->setSkewFactorFromMidPoint(100.0);
    volumeSlider->setBounds(20, 60, 60, 228);

    titleLabel = makeLabel(juce::Font(25.0f, juce::Font::bold), juce::Colour(0xffbcbcbc));
    titleLabel->setBounds(9, 8, 288, 24);

    loopGroup = makeGroup(groupOutlines[1]);
    loopGroup->setBounds(149, 39, 145, 235);
    timesSlider = makeVerticalSlider(1.0, 50.0, {}, 1.0, 9);
    timesSlider->setBounds(175, 78, 40, 165);
    timesLabel = makeLabel(labelFont, widgetText);
    timesLabel->setBounds(167, 53, 50, 20);
    intervalSlider = makeVerticalSlider(0.0, 500.0, "%", 100.0, 10);
    intervalSlider->setBounds(231, 78, 40, 165);
    intervalLabel = makeLabel(labelFont, widgetText);
    intervalLabel->setBounds(219, 53, 65, 20);

    sentenceLoopToggle = makeToggle(8);
    sentenceLoopToggle->setBounds(164, 243, 123, 25);
    courseLoopToggle = makeToggle(11);
    courseLoopToggle->setBounds(96, 275, 100, 25);

    courseLoopSlider = std::make_unique<juce::Slider>(juce::Slider::IncDecButtons, juce::Slider::TextBoxLeft);
    courseLoopSlider->setTextBoxStyle(juce::Slider::TextBoxLeft, false, 35, 20);
    courseLoopSlider->setRange(1.0, 50.0, 1.0);
    courseLoopSlider->setColour(juce::Slider::textBoxBackgroundColourId, juce::Colour(0xffeaeaea));
    courseLoopSlider->setExplicitFocusOrder(12);
    courseLoopSlider->setBounds(208, 278, 87, 22);

    // The casts give the initializer list a single element type.
    for (juce::Component* widget :
         {(juce::Component*)volumeGroup.get(), (juce::Component*)volumeSlider.get(),
          (juce::Component*)titleLabel.get(), (juce::Component*)loopGroup.get(),
          (juce::Component*)timesSlider.get(), (juce::Component*)timesLabel.get(),
          (juce::Component*)intervalSlider.get(), (juce::Component*)intervalLabel.get(),
          (juce::Component*)sentenceLoopToggle.get(), (juce::Component*)courseLoopToggle.get(),
          (juce::Component*)courseLoopSlider.get()})
        addAndMakeVisible(widget);
}

void MixerAndLoopPanel::setInitialValues()
{
    // The slider works in percent, so a gain of 1.5 shows as 150.
    volumeSlider->setValue(player->gain.load() * 100.0, juce::dontSendNotification);
    timesSlider->setValue(controller->getSentenceRepeatLimit(), juce::dontSendNotification);
    intervalSlider->setValue(controller->getPauseFactor() * 100.0, juce::dontSendNotification);
    // Within the counter's range of 1 to 50.
    courseLoopSlider->setValue(courseLoopStart, juce::dontSendNotification);

    // The controller keeps its sentence loop through a cleared workspace; a new panel starts with
    // the toggle off, so the loop goes off with it rather than run unseen.
    controller->setSentenceLooping(false, controller->getSentenceRepeatLimit(), controller->getPauseFactor());
}

void MixerAndLoopPanel::startMeters()
{
    meterThread = std::make_unique<PatientTimeSliceThread>("Mixer meter thread");
    leftMeter = std::make_unique<LevelMeterComponent>();
    rightMeter = std::make_unique<LevelMeterComponent>();

    // The meters stand right of the volume group, one beside the other, a little shorter.
    const auto group = volumeGroup->getBounds();
    // With the volume group at (11, 39, 80, 257), the left meter lands at x 111, y 49, 10 wide and
    // 222 high, and the right meter at x 121.
    leftMeter->setBounds(group.getRight() + 20, group.getY() + 10, 10, group.getHeight() - 35);
    rightMeter->setBounds(leftMeter->getBounds().translated(leftMeter->getWidth(), 0));

    for (auto* meter : {leftMeter.get(), rightMeter.get()})
    {
        // Each meter gets room for a full block before the thread starts and before any device
        // reports its size.
        meter->reserveSamples(meterBlockRoom);
        addAndMakeVisible(meter);
        // A timeout of 0 makes the thread serve each meter on its first pass.
        meterThread->addTimeSliceClient(meter, 0);
    }
    meterThread->startThread();
}

//==============================================================================
void MixerAndLoopPanel::setWidgetsText()
{
    volumeGroup->setText(TRANS("Volume"));
    loopGroup->setText(TRANS("Loop"));
    titleLabel->setText(TRANS("Mixer And Loop Setup"), juce::dontSendNotification);
    timesLabel->setText(TRANS("Times"), juce::dontSendNotification);
    intervalLabel->setText(TRANS("Interval"), juce::dontSendNotification);
    sentenceLoopToggle->setButtonText(TRANS("Sentence loop"));
    courseLoopToggle->setButtonText(TRANS("Course loop"));
}

void MixerAndLoopPanel::closeByLearner()
{
    // Only hides the panel; its audio callback keeps running.
    setVisible(false);
}

void MixerAndLoopPanel::paint(juce::Graphics& g)
{
    g.fillAll(panelBackground);
}

void MixerAndLoopPanel::resized() {}

//==============================================================================
void MixerAndLoopPanel::audioDeviceIOCallbackWithContext(const float* const* inputChannelData,
                                                         int numInputChannels,
                                                         float* const* outputChannelData,
                                                         int numOutputChannels, int numSamples,
                                                         const juce::AudioIODeviceCallbackContext& context)
{
    // The source player fills the output buffers first, so the meters see the audio actually
    // played.
    sourcePlayer->audioDeviceIOCallbackWithContext(inputChannelData, numInputChannels, outputChannelData,
                                                   numOutputChannels, numSamples, context);
    // With no output channel there is nothing to meter.
    if (numOutputChannels < 1)
        return;
    // A mono device shows its one channel on both meters.
    leftMeter->copySamples(outputChannelData[0], numSamples);
    rightMeter->copySamples(outputChannelData[numOutputChannels >= 2 ? 1 : 0], numSamples);
}

void MixerAndLoopPanel::audioDeviceAboutToStart(juce::AudioIODevice* device)
{
    sourcePlayer->audioDeviceAboutToStart(device);
    // A null device reserves 0 samples.
    const int blockSize = device != nullptr ? device->getCurrentBufferSizeSamples() : 0;
    leftMeter->reserveSamples(blockSize);
    rightMeter->reserveSamples(blockSize);
}

void MixerAndLoopPanel::audioDeviceStopped()
{
    sourcePlayer->audioDeviceStopped();
}

//==============================================================================
void MixerAndLoopPanel::sliderValueChanged(juce::Slider* slider)
{
    if (slider == volumeSlider.get())
    {
        // Percent to gain: 250 on the slider gives 2.5.
        const float volume = (float)(slider->getValue() / 100.0);
        player->gain = volume;
        // The effect source may be absent; its gain follows the main gain only when it exists.
        if (player->effectSource != nullptr)
            player->effectSource->gain = volume;
        // The waveforms are drawn at the loudness heard.
        GlobalData::ampFactor = volume;
        controller->updateThumbsWhenVolumeChanged();
    }
    else if (slider == timesSlider.get())
        sendSentenceLooping((int)slider->getValue(), controller->getPauseFactor());
    else if (slider == intervalSlider.get())
        sendSentenceLooping(controller->getSentenceRepeatLimit(), slider->getValue() / 100.0);
    else if (slider == courseLoopSlider.get())
        controller->setCourseLoopLimit((int)slider->getValue());
}

void MixerAndLoopPanel::buttonClicked(juce::Button* button)
{
    if (button == sentenceLoopToggle.get())
    {
        enableSentenceLoopSliders(button->getToggleState());
        // Sends both sliders' values together with the new toggle state, so the loop turns on with
        // what the sliders show.
        sendSentenceLooping((int)timesSlider->getValue(), intervalSlider->getValue() / 100.0);
    }
    else if (button == courseLoopToggle.get())
    {
        controller->setCourseLoopOn(button->getToggleState());
        setEnabledLook(*courseLoopSlider, button->getToggleState());
    }
    else
        return;
    controller->setLittleIBackground();
}

void MixerAndLoopPanel::setSentenceLoopMode()
{
    // The notification runs buttonClicked, so a keyboard command goes through the same path as a
    // click.
    sentenceLoopToggle->setToggleState(!sentenceLoopToggle->getToggleState(), juce::sendNotification);
}

void MixerAndLoopPanel::setCourseLoopMode()
{
    courseLoopToggle->setToggleState(!courseLoopToggle->getToggleState(), juce::sendNotification);
}

bool MixerAndLoopPanel::isSentenceLoopOn() const
{
    return sentenceLoopToggle->getToggleState();
}

bool MixerAndLoopPanel::isCourseLoopOn() const
{
    return courseLoopToggle->getToggleState();
}

void MixerAndLoopPanel::sendSentenceLooping(int repeatLimit, double pauseFactor)
{
    // Each loop value change is sent along with the toggle's current state.
    controller->setSentenceLooping(sentenceLoopToggle->getToggleState(), repeatLimit, pauseFactor);
}

void MixerAndLoopPanel::enableSentenceLoopSliders(bool enabled)
{
    setEnabledLook(*timesSlider, enabled);
    setEnabledLook(*intervalSlider, enabled);
}

void MixerAndLoopPanel::setEnabledLook(juce::Component& component, bool enabled)
{
    component.setEnabled(enabled);
    // The dimming shows the disabled state in addition to blocking input.
    component.setAlpha(enabled ? 1.0f : disabledAlpha);
}
