/*
 * Builds the preferences window around a scrolling panel and three buttons, and decides when the
 * settings in memory are stored, read back or reset. The panel writes each edit into the settings
 * at once and broadcasts it; changeListenerCallback records the edit in changed and passes it on
 * to this window's own listener. OK stores only when changed is set. Cancel, Discard and a close
 * with no edits read the stored settings back, and Reset stores the defaults and reloads the
 * panel. Each of these clears changed, and all but Reset hide the window.
 */
#include "dialogs/SystemSetupModule.h"

#include "dialogs/SystemSetupPanel.h"
#include "engine/SystemModel.h"
#include "workspace/Main.h"

namespace
{
// The strip under the viewport that holds the title and the buttons: the viewport gets 460 - 35 =
// 425 pixels of height.
constexpr int bottomBarHeight = 35;
constexpr int buttonHeight = 25;
// Button tops sit at 460 - 30 = 430, so a 25-pixel button ends 5 pixels above the window's bottom
// edge.
constexpr int buttonTopFromBottom = 30;
constexpr int smallButtonWidth = 70;
constexpr int resetButtonWidth = 130;
constexpr int rightMargin = 10;
constexpr int scrollBarThickness = 15;
} // namespace

SystemSetupModule::SystemSetupModule() : ToolWindow(CommandKeys::withModifiersOnly)
{
    for (auto* button : {&okButton, &cancelButton, &resetButton})
    {
        button->addListener(this);
        addAndMakeVisible(button);
    }
    addAndMakeVisible(titleLabel);
    addAndMakeVisible(viewport);

    // Made before any text is set, because setWidgetsText at the end of this constructor reaches
    // into the panel.
    panel = new SystemSetupPanel(this);
    panel->addChangeListener(this);
    viewport.setViewedComponent(panel, true);
    // A vertical scroll bar only; the panel is never scrolled sideways.
    viewport.setScrollBarsShown(true, false);
    viewport.setScrollBarThickness(scrollBarThickness);

    setSize(windowWidth, windowHeight);
    viewport.setBounds(0, 0, windowWidth, windowHeight - bottomBarHeight);

    titleLabel.setFont(juce::Font(26.0f, juce::Font::bold));
    titleLabel.setColour(juce::Label::textColourId, juce::Colours::grey);
    titleLabel.setBounds(20, windowHeight - 34, 200, 33);

    // Right to left from the corner, a pixel between the buttons.
    const int top = windowHeight - buttonTopFromBottom;
    // Worked through: reset starts at 615 - 10 - 130 = 475, Cancel at 475 - 1 - 70 = 404, OK at
    // 404 - 1 - 70 = 333.
    resetButton.setBounds(windowWidth - rightMargin - resetButtonWidth, top, resetButtonWidth, buttonHeight);
    cancelButton.setBounds(resetButton.getX() - 1 - smallButtonWidth, top, smallButtonWidth, buttonHeight);
    okButton.setBounds(cancelButton.getX() - 1 - smallButtonWidth, top, smallButtonWidth, buttonHeight);

    setWidgetsText();
}

SystemSetupModule::~SystemSetupModule()
{
    // The viewport, a member, deletes the panel only after this body has run, so the panel is
    // still alive here.
    panel->removeChangeListener(this);
}

void SystemSetupModule::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colours::lightgrey);
    g.setColour(juce::Colours::darkslategrey);
    // The separating line runs along the viewport's bottom edge, y = 425.
    const auto y = static_cast<float>(viewport.getBottom());
    g.drawLine(0.5f, y, static_cast<float>(getWidth() - 1), y);
}

void SystemSetupModule::setWidgetsText()
{
    panel->setWidgetsText();
    // The text pass empties the translated combo boxes.
    panel->initValue();
    okButton.setButtonText(TRANS("OK"));
    cancelButton.setButtonText(TRANS("Cancel"));
    resetButton.setButtonText(TRANS("Reset all to defaults"));
    titleLabel.setText(TRANS("Preferences panel"), juce::dontSendNotification);
}

void SystemSetupModule::initValue()
{
    panel->initValue();
}

void SystemSetupModule::closeByLearner()
{
    askSaveOrNot();
}

void SystemSetupModule::changeListenerCallback(juce::ChangeBroadcaster* source)
{
    // Only the panel's broadcasts count as edits.
    if (source != panel)
        return;
    changed = true;
    sendChangeMessage();
}

void SystemSetupModule::buttonClicked(juce::Button* button)
{
    if (button == &okButton)
        saveAndExit();
    else if (button == &cancelButton)
        cancel();
    else if (button == &resetButton)
        resetAll();
}

//==============================================================================
void SystemSetupModule::saveAndExit()
{
    // With no edit nothing is written, so the settings file stays as it was, byte for byte.
    if (changed)
    {
        systemModel->updateSystemAttrib();
        sendChangeMessage();
        changed = false;
    }
    setVisible(false);
}

void SystemSetupModule::cancel()
{
    // The stored settings replace the live edits, and the message lets the listener re-apply them.
    systemModel->initSystemVar();
    sendChangeMessage();
    changed = false;
    setVisible(false);
}

void SystemSetupModule::askSaveOrNot()
{
    // The learner is asked only when there are edits; Save goes through saveAndExit, which hides
    // the window itself.
    if (changed && ask(TRANS("Confirm"), TRANS("System property has been changed, do you want to save?"),
                       TRANS("Save"), TRANS("Discard")))
    {
        saveAndExit();
        return;
    }
    readStoredSettingsBack();
    changed = false;
    setVisible(false);
}

void SystemSetupModule::readStoredSettingsBack()
{
    systemModel->initSystemVar();
    // Delivered before returning: a controller that hides the window stops listening right after.
    sendChangeMessage();
    dispatchPendingMessages();
}

void SystemSetupModule::resetAll()
{
    // Declining leaves the settings and the changed flag as they were.
    if (!juce::AlertWindow::showOkCancelBox(juce::MessageBoxIconType::QuestionIcon, TRANS("Confirm"),
                                            TRANS("Are you sure restore all system properties to defaults?"),
                                            {}, {}, nullptr, nullptr))
        return;
    // The defaults are stored, so nothing is left unsaved; the panel is reloaded because its
    // widgets still show the old values, and the window stays open.
    systemModel->resetAllSystemAttrib();
    panel->initValue();
    sendChangeMessage();
    changed = false;
}
