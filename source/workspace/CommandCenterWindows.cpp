#include "workspace/CommandCenter.h"

#include "dialogs/CourseManagerPanel.h"
#include "dialogs/InterpretComponent.h"
#include "dialogs/KeyMappingEditor.h"
#include "engine/CourseModel.h"
#include "engine/SystemModel.h"
#include "workspace/AnimateSplash.h"
#include "workspace/AudioSetupSelector.h"
#include "workspace/CourseController.h"
#include "workspace/Main.h"
#include "workspace/ShowOriginTextComponent.h"
#include "workspace/ToolWindow.h"

// A fixed-size modal window, opened where it was last closed during this run.
void CommandCenter::PopupInterpretModalWindow()
{
    stopSentencePlayer();
    const int selected = courseModel->getSelectedIndex();
    if (selected < 0 || selected >= courseModel->getNumSentences())
        return;

    launchOptions.dialogTitle = TRANS("Interpret and contrast audition");
    launchOptions.content.setOwned(new InterpretComponent(courseModel, selected));
    std::unique_ptr<juce::DialogWindow> window(launchOptions.create());
    window->setResizable(false, false);
    std::unique_ptr<ToolWindow::Placement> restorer;
    if (interpretWindowPosition.isNotEmpty())
        restorer = std::make_unique<ToolWindow::Placement>(*window, interpretWindowPosition);
    window->runModalLoop();
    restorer.reset();
    interpretWindowPosition = window->getWindowStateAsString();
}

void CommandCenter::popupCourseManagerModalWindow()
{
    stopSentencePlayer();
    launchOptions.dialogTitle = TRANS("Courses manager");
    launchOptions.content.setOwned(new CourseManagerPanel());
    launchOptions.runModal();
}

void CommandCenter::popupShowOriginTextModalWindow()
{
    // Without a selected sentence index -1 would name the course itself.
    const int selected = courseModel->getSelectedIndex();
    if (selected < 0 || selected >= courseModel->getNumSentences())
        return;
    launchOptions.dialogTitle = TRANS("Origin text");
    launchOptions.content.setOwned(new ShowOriginTextComponent(courseModel, selected));
    launchOptions.runModal();
}

void CommandCenter::popupAudioSetupModalWindow()
{
    stopSentencePlayer();
    if (deviceManager == nullptr)
        return;

    AudioSetupSelector selector(*deviceManager);
    selector.setSize(500, 320);
    launchOptions.dialogTitle = TRANS("Setup audio devices");
    launchOptions.content.setNonOwned(&selector);
    launchOptions.runModal();

    // Written after every closing, changed or not; no explicit settings leave an empty value.
    const auto state = deviceManager->createStateXml();
    systemModel->getProperties().setValue(SystemModel::AudioDeviceState, state.get());
}

void CommandCenter::popupKeyMappingModalWindow()
{
    auto& mappings = *commandManager->getKeyMappings();
    KeyMappingEditor editor(mappings);
    editor.setSize(550, 500);
    launchOptions.dialogTitle = TRANS("View and edit shortcuts");
    launchOptions.content.setNonOwned(&editor);
    launchOptions.runModal();

    // Written after every closing, changed or not: only what differs from the defaults, so that
    // later changes of the defaults still reach the learner.
    const auto differences = mappings.createXml(true);
    systemModel->getProperties().setValue(SystemModel::UserKeyMapping, differences.get());
}

void CommandCenter::popupAboutModalWindow()
{
    // The window owns itself: it deletes itself when it closes.
    (new AnimateSplash())->show(aboutWindowSeconds);
}
