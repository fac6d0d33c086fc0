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

#include <cstdlib>

namespace
{
juce::Point<int> sizeOf(const juce::Component& component)
{
    return {component.getWidth(), component.getHeight()};
}

/** Fits a dialog to its content again when the window manager hands it back the size it had
    before it was fitted. The manager answers every request late, and while it frames the window it
    sends the size it first saw again, each answer of a burst in turn: fitting the window at each
    one made a new request that crossed the next stale answer, and the window could end at the
    unfitted size once a bound on the fittings was spent. So the window is fitted only once the
    answers have paused, and again each time they end on the unfitted size. Only that size is
    undone (within a pixel, which the conversion of a scaled display's pixels may round away),
    never a size the learner or the screen gives the window; it lives as long as the window. */
class UnfittedSizeUndoer : private juce::ComponentListener, private juce::Timer
{
public:
    UnfittedSizeUndoer(juce::DialogWindow& dialog, juce::Point<int> unfittedSize)
        : window(dialog), unfitted(unfittedSize), fitted(sizeOf(dialog))
    {
        window.addComponentListener(this);
    }

private:
    bool isUnfitted() const
    {
        const auto size = sizeOf(window);
        return std::abs(size.x - unfitted.x) <= 1 && std::abs(size.y - unfitted.y) <= 1;
    }

    void componentMovedOrResized(juce::Component&, bool, bool wasResized) override
    {
        // Restarted by each answer of a burst: the fitting waits for the last one.
        if (wasResized && isUnfitted() && undone < mostUndos)
            startTimer(settleMilliseconds);
    }

    void timerCallback() override
    {
        stopTimer();
        if (isUnfitted() && undone < mostUndos)
        {
            ++undone;
            window.setSize(fitted.x, fitted.y);
        }
    }

    void componentBeingDeleted(juce::Component&) override
    {
        stopTimer();
        window.removeComponentListener(this);
        delete this;
    }

    // How long the manager's answers pause before the window is fitted again.
    static constexpr int settleMilliseconds = 50;
    // A bound against a window manager that insists; each fitting follows a pause of its answers.
    static constexpr int mostUndos = 10;
    juce::DialogWindow& window;
    const juce::Point<int> unfitted, fitted;
    int undone = 0;
};

/** Lets the window be as small as its content was made. The framework's windows may not be
    smaller than 128 x 128 pixels, frame included, and it tells the window manager that minimum less
    the frame (all of it while the frame is not yet known): the manager then stretched a lower
    content, such as the origin text's 100 pixels, to 103 or 128 pixels as soon as it framed the
    window, and its layout followed. */
void allowContentSize(juce::DialogWindow& window, int width, int height)
{
    const auto* limits = window.getConstrainer();
    if (limits == nullptr || (limits->getMinimumWidth() <= width && limits->getMinimumHeight() <= height))
        return;
    window.setResizeLimits(juce::jmin(limits->getMinimumWidth(), width),
                           juce::jmin(limits->getMinimumHeight(), height), limits->getMaximumWidth(),
                           limits->getMaximumHeight());
}

/** The dialog of the options, the size its content was made. The framework sizes a dialog to its
    content with a title bar and border of its own drawn inside the window, then hands the frame to
    the window manager and keeps that size: the content grew by the frame it no longer has (8 x 34
    pixels), an empty band under the interpretation panel's buttons and a library window larger
    than it was made. */
juce::DialogWindow* createFittedDialog(juce::DialogWindow::LaunchOptions& options)
{
    const int width = options.content->getWidth(), height = options.content->getHeight();
    auto* window = options.create();
    const auto unfitted = sizeOf(*window);
    allowContentSize(*window, width, height);
    window->setContentComponentSize(width, height);
    window->centreAroundComponent(options.componentToCentreAround, window->getWidth(), window->getHeight());
    if (sizeOf(*window) != unfitted)
        new UnfittedSizeUndoer(*window, unfitted);
    return window;
}

/** The framework's modal run of the options' dialog, at the size its content was made. */
int runFittedModal(juce::DialogWindow::LaunchOptions& options)
{
    auto* window = createFittedDialog(options);
    window->enterModalState(true, nullptr, true);
    return window->runModalLoop();
}
} // namespace

// A fixed-size modal window, opened where it was last closed during this run.
void CommandCenter::PopupInterpretModalWindow()
{
    stopSentencePlayer();
    const int selected = courseModel->getSelectedIndex();
    if (selected < 0 || selected >= courseModel->getNumSentences())
        return;

    launchOptions.dialogTitle = TRANS("Interpret and contrast audition");
    launchOptions.content.setOwned(new InterpretComponent(courseModel, selected));
    std::unique_ptr<juce::DialogWindow> window(createFittedDialog(launchOptions));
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
    runFittedModal(launchOptions);
}

void CommandCenter::popupShowOriginTextModalWindow()
{
    // Without a selected sentence index -1 would name the course itself.
    const int selected = courseModel->getSelectedIndex();
    if (selected < 0 || selected >= courseModel->getNumSentences())
        return;
    launchOptions.dialogTitle = TRANS("Origin text");
    launchOptions.content.setOwned(new ShowOriginTextComponent(courseModel, selected));
    runFittedModal(launchOptions);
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
    runFittedModal(launchOptions);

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
    runFittedModal(launchOptions);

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
