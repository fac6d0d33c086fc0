/*
 * Carries out the study screen's commands by passing each to the course model, the course
 * controller or the views. perform picks the handler from where the id falls in the gapless
 * command enum, so reordering the enum changes the routing. The replay player is created here and
 * lent to the controller for this object's lifetime. The static hooks and the remembered window
 * position are shared by every instance.
 */
#include "workspace/CommandCenter.h"

#include "engine/CourseModel.h"
#include "engine/DocumentManager.h"
#include "engine/GlobalData.h"
#include "engine/HelpPages.h"
#include "engine/SystemModel.h"
#include "engine/audio/AudioDataPlayer.h"
#include "engine/audio/AudioSentencesPlayer.h"
#include "platform/SystemLauncher.h"
#include "workspace/CourseController.h"
#include "workspace/Main.h"
#include "workspace/containers/PagesContainer.h"
#include "workspace/containers/ThumbsContainer.h"
#include "workspace/sentences/SentenceComponent.h"

// Empty by default, so popupSystemMenu and showRightClickMenu show real menus until someone
// installs a watcher.
std::function<void(CommandCenter::PopupMenuType)> CommandCenter::rightClickMenuRequested;
std::function<void()> CommandCenter::systemMenuRequested;
// Defaults to the platform launcher; a test may assign a recorder here before any page or folder
// is opened.
std::function<bool(const juce::URL&)> CommandCenter::openWithSystem = SystemLauncher::open;
// Empty until the interpretation window is first closed in this run, and then no placement is
// restored.
juce::String CommandCenter::interpretWindowPosition;

namespace
{
/** The amounts in seconds of the boundary adjustments, by key column. */
const double adjustmentSeconds[] = {0.05, 0.1, 0.2, 0.3, 0.5};
} // namespace

//==============================================================================
bool CommandCenter::openOrTell(const juce::URL& address)
{
    // A handler that accepts the URL ends the call at once with no message shown.
    if (openWithSystem(address))
        return true;
    // A local file is shown by its full path, and anything else as the URL with its parameters.
    const auto shown =
        address.isLocalFile() ? address.getLocalFile().getFullPathName() : address.toString(true);
    juce::AlertWindow::showMessageBox(juce::MessageBoxIconType::InfoIcon, TRANS("Ah oh"),
                                      TRANS("The system has no program that can open this:") + "\n" + shown);
    return false;
}

// courseModel is taken from the controller, so the controller must outlive this object.
CommandCenter::CommandCenter(CourseController* courseController)
    : controller(courseController), courseModel(&courseController->getCourseModel()),
      replayPlayer(std::make_unique<AudioDataPlayer>())
{
    // Checks that the command table has one row per id before any command can be looked up.
    checkCommandTable();
    // The controller uses this pointer to let go of the course audio when it opens or resets a
    // course.
    controller->setReplayPlayer(replayPlayer.get());
}

CommandCenter::~CommandCenter()
{
    // Cleared so the controller's releaseReplay, which checks for null, never touches the player
    // freed with this object.
    controller->setReplayPlayer(nullptr);
}

// Ids that perform returns false for, such as quit, go on to the application object.
juce::ApplicationCommandTarget* CommandCenter::getNextCommandTarget()
{
    // The application holds the framework's standard commands, such as quit.
    return juce::JUCEApplication::getInstance();
}

//==============================================================================
bool CommandCenter::perform(const InvocationInfo& info)
{
    const auto id = info.commandID;
    // Ids outside 0x2001 to 0x2045 belong to other targets; returning false lets the framework try
    // the next one.
    if (id < firstCommand || id > lastCommand)
        return false;
    // The twenty adjustments, 0x200E to 0x2021, are checked first because they sit inside the edit
    // ids.
    if (id >= startEarlier005 && id <= endLater05)
    {
        adjustBoundary(id);
        return true;
    }
    if (id >= popupSystemMenuCommand && id <= shareAndDiscuss)
        return performAppCommand(id);
    // This test must come before the course test below, whose id >= coursesManager would also
    // match the play and view ids. For example, reviewCourse (0x2035) fails this test and falls to
    // the course test, while playStop (0x2036) passes it.
    if (id >= playStop)
        return performPlayOrViewCommand(id);
    // The course commands lie in three places in the enum: 0x2005 to 0x200A, giveUpCourse at
    // 0x2024, and 0x202E to 0x2035. Everything that is left, splitting, merging, removing, input
    // status, dictation, undo and redo, is edit.
    if (id >= coursesManager || id == giveUpCourse || (id >= interpretSentence && id <= generateCourseware))
        return performCourseCommand(id);
    return performEditCommand(id);
}

void CommandCenter::adjustBoundary(juce::CommandID commandID)
{
    // offset runs 0 to 19 in enum order: five start-earlier, five start-later, five end-earlier
    // and five end-later ids. adjustmentSeconds must list the amounts in the same order as each
    // column.
    const int offset = commandID - startEarlier005;
    const int column = offset / 5; // start earlier, start later, end earlier, end later
    // Example: endLater02 has offset 17, so column 3 and amount 0.2 s. That is 0.2 times the
    // course sample rate, truncated to whole samples, and it moves the end later.
    const int samples = (int)(adjustmentSeconds[offset % 5] * GlobalData::courseAudioSampleRate);
    const bool later = column == 1 || column == 3;
    if (column < 2)
        courseModel->changeCurrentSentenceStart(later ? samples : -samples);
    else
        courseModel->changeCurrentSentenceEnd(later ? samples : -samples);
}

bool CommandCenter::performEditCommand(juce::CommandID commandID)
{
    // Read once before the switch; only the merge and remove cases use it.
    const int selected = courseModel->getSelectedIndex();
    switch (commandID)
    {
    case autoSplit:
        courseModel->autoSplitSelectedSentence();
        break;
    case manualSplit:
        manualSplitCurrentSentence();
        break;
    case mergeSentence:
        courseModel->mergeSentences(selected);
        break;
    case removeSentence:
        courseModel->removeSentence(selected);
        break;
    case switchInputStatus:
        // With no current sentence the command does nothing but still counts as handled.
        if (auto* page = courseModel->getCurrentSentence(false))
            page->switchTextInputStatus();
        break;
    case dictateOn:
        controller->makePlayerEnterDictateMode();
        break;
    case dictateOff:
        controller->makePlayerExitDictateMode();
        break;
    case undoCommand:
        undoManager->undo();
        break;
    case redoCommand:
        undoManager->redo();
        break;
    default:
        return false;
    }
    return true;
}

bool CommandCenter::performCourseCommand(juce::CommandID commandID)
{
    switch (commandID)
    {
    case interpretSentence:
        PopupInterpretModalWindow();
        break;
    case translateSentence:
        courseModel->transCurrentDueSentence();
        break;
    case joinOrExitReview:
        courseModel->browseInfoAndSetUnfamiliar();
        break;
    case showOriginText:
        popupShowOriginTextModalWindow();
        break;
    case replaySentence:
        playOrStopCurrentSentence();
        break;
    case generateCourseware:
        controller->generateCourseware();
        break;
    case giveUpCourse:
        controller->giveUpCurrentCourse();
        break;
    case coursesManager:
        popupCourseManagerModalWindow();
        break;
    case browseTodayLrf:
        browseTodayMobileDir();
        break;
    case notesAndRetell:
        controller->showOrHideNoteEditor();
        break;
    case audioEffectsAndLoops:
        controller->showOrHideMixerAndLoopSetup();
        break;
    case archiveCourse:
        courseJoinLibrary();
        break;
    case rebuildMobileAudio:
        rebuildCourseMobileFile();
        break;
    case newCourse:
        controller->learnNewCourse();
        break;
    case reviewCourse:
        controller->reviewCourse();
        break;
    default:
        return false;
    }
    return true;
}

bool CommandCenter::performAppCommand(juce::CommandID commandID)
{
    switch (commandID)
    {
    case popupSystemMenuCommand:
        popupSystemMenu();
        return true;
    case preferences:
        controller->showOrHideSystemSetup();
        return true;
    case setupAudioDevices:
        popupAudioSetupModalWindow();
        return true;
    case editShortcuts:
        popupKeyMappingModalWindow();
        return true;
    case statisticsInfo:
        // systemModel and the other names used here come from the included headers, not from this
        // class.
        systemModel->popStatisticsWindow();
        return true;
    case aboutApplication:
        popupAboutModalWindow();
        return true;
    case faq:
        // The FAQ and help commands report whether a handler took the page, while shareAndDiscuss
        // below reports handled whatever the result.
        return openWebPage(GlobalData::UserQuestion());
    case helpDocument:
        return openWebPage(GlobalData::UserHelp());
    case shareAndDiscuss:
        openWebPage(GlobalData::WebForum());
        return true;
    default:
        return false;
    }
}

bool CommandCenter::performPlayOrViewCommand(juce::CommandID commandID)
{
    // May be null; only the page zoom cases use it, and each checks it first.
    auto* pages = controller->getPagesContainer();
    switch (commandID)
    {
    case playStop:
        controller->playOrStop();
        break;
    case sentenceLoop:
        controller->setSentenceLoopMode();
        break;
    case courseLoop:
        controller->setCourseLoopMode();
        break;
    case gotoSentenceStart:
        controller->gotoStartOfSentence();
        break;
    case gotoCourseStart:
        controller->gotoStartOfCourse();
        break;
    case gotoLastSentence:
        controller->gotoEnd();
        break;
    case gotoPrevSentence:
        controller->gotoPrevSentence();
        break;
    case gotoNextSentence:
        controller->gotoNextSentence();
        break;
    case pageUp:
        controller->gotoPrevPage();
        break;
    case pageDown:
        controller->gotoNextPage();
        break;
    case zoomInWaveform:
    case zoomOutWaveform:
        // One helper serves both ids, and the flag is true only for zoom in.
        zoomWaveform(commandID == zoomInWaveform);
        break;
    case zoomInPages:
    case zoomOutPages:
        if (pages != nullptr)
            pages->zoomAllPages(commandID == zoomInPages);
        break;
    case pagesNoZoom:
        if (pages != nullptr)
            pages->resetPagesZoom();
        break;
    case pagesArrange:
        flipPagesArrangement();
        break;
    default:
        return false;
    }
    return true;
}

void CommandCenter::zoomWaveform(bool in)
{
    // Nothing happens while no waveform strip is registered. The zoom is centred on the current
    // cursor position.
    if (auto* strip = controller->getThumbsContainer())
        strip->zoomThumbs(in, controller->getCursorPosition());
}

void CommandCenter::flipPagesArrangement()
{
    systemModel->pagesHorArrange = !systemModel->pagesHorArrange;
    if (auto* pages = controller->getPagesContainer())
        pages->resized();
    // Saved at once, so the arrangement survives a crash as well as a restart.
    systemModel->updateSystemAttrib();
}

//==============================================================================
void CommandCenter::stopSentencePlayer()
{
    if (controller->isSentencePlayerPlaying())
        controller->stopSentencePlayer();
}

void CommandCenter::manualSplitCurrentSentence()
{
    // true asks for the waveform-strip view of the sentence. Its x is needed to turn the cursor
    // into an offset inside that sentence.
    const auto* thumb = courseModel->getCurrentSentence(true);
    if (thumb == nullptr)
        return;
    // Example: the cursor at x 340 over a thumb starting at x 300 splits the selected sentence 40
    // pixels into it, converted to samples at the current zoom.
    courseModel->splitSentence(courseModel->getSelectedIndex(),
                               GlobalData::xToSamples(controller->getCursorPosition() - thumb->getX()));
}

void CommandCenter::releaseCourseAudio()
{
    stopSentencePlayer();
    // The replay reads the course audio on its own thread, which the render jobs read too, and
    // archiving or closing the day ends with the course audio gone.
    replayPlayer->setAudioSource(nullptr);
}

void CommandCenter::courseJoinLibrary()
{
    // With no course open, nothing is stopped or released.
    if (!isCourseOpen())
        return;
    // Done before either branch, because both end with the course audio gone.
    releaseCourseAudio();
    if (courseModel->isLearning())
        controller->newCourseAddToLibrary();
    else
        controller->currentCourseReviewFinished();
}

void CommandCenter::rebuildCourseMobileFile()
{
    // Only an archived course (one in review) has a mobile file to rebuild.
    if (!isCourseOpen() || courseModel->isLearning())
        return;
    // Released before the confirmation box, so the replay is detached even when the learner
    // cancels.
    releaseCourseAudio();
    const juce::String lineBreak("\r\n");
    if (juce::AlertWindow::showOkCancelBox(
            juce::MessageBoxIconType::QuestionIcon, TRANS("Confirm"),
            TRANS("Are you sure you want to rebuild the mobile audio file of this course?") + lineBreak +
                lineBreak + TRANS("This action can't undo and the old one will be replaced."),
            {}, {}, nullptr, nullptr))
        controller->renderMobileAudio();
}

void CommandCenter::browseTodayMobileDir()
{
    stopSentencePlayer();
    // The folder is opened only if it exists; otherwise the learner is told there is nothing to
    // listen to today.
    const auto dayFolder = DocumentManager::TodayMobileDir();
    if (dayFolder.isDirectory())
        openOrTell(juce::URL(dayFolder));
    else
        juce::AlertWindow::showMessageBox(juce::MessageBoxIconType::InfoIcon, TRANS("Message"),
                                          TRANS("There is no audio file need to listen today."));
}

void CommandCenter::playOrStopCurrentSentence()
{
    // A new reader every time, so a second press starts the sentence again instead of stopping it.
    replayPlayer->setAudioSource(courseModel->getSentenceAudioReader(courseModel->getSelectedIndex()));
    // start follows setting the source, so it plays from the start of the new reader.
    replayPlayer->start();
}

bool CommandCenter::openWebPage(const juce::String& address)
{
    // Written each time: the pages follow the interface language and come back when deleted. A
    // page that can't be written is still opened, in case an earlier one is there.
    HelpPages::write(systemModel != nullptr ? systemModel->language : 0);
    return openOrTell(juce::URL(address));
}
