// What the commands open: the origin-text window and its undoable edit, the audio device window
// and the state it leaves in the settings, today's mobile folder, the web pages, the replay and
// the page arrangement.
#include "workspace/CommandCenter.h"

#include "engine/Clock.h"
#include "engine/CourseModel.h"
#include "engine/DocumentManager.h"
#include "engine/GlobalData.h"
#include "engine/HelpPages.h"
#include "engine/SystemModel.h"
#include "engine/audio/AudioDataPlayer.h"
#include "workspace/CourseController.h"
#include "workspace/Main.h"
#include "workspace/MainComponent.h"
#include "workspace/ShowOriginTextComponent.h"
#include "workspace/WordSelectingTextEditor.h"

#include "harness/CourseWorkingSet.h"
#include "harness/ModalAnswerer.h"
#include "harness/NativeWindowSize.h"
#include "harness/OpenCourse.h"
#include "harness/OpenWorkspace.h"

#include <gtest/gtest.h>

using juce::String;

namespace
{
// Sample rate of every course in these tests, so a length written as 2 * rate is two seconds of
// audio.
const int rate = 44100;

/** A workspace on a learning course of two sentences, with opened addresses recorded. */
class CommandWindowsTest : public testing::Test
{
protected:
    // The lambda runs before the workspace starts. It fixes the clock, then leaves a six-second
    // working set cut into two sentences of two seconds each, which the workspace opens.
    CommandWindowsTest()
        : workspace(
              []
              {
                  // A fixed clock makes anything named after today predictable, such as the day
                  // folder that the mobile-folder test creates. The destructor releases it.
                  Clock::setFixedTime(juce::Time(2017, 3, 2, 15, 30, 7, 0, true));
                  CourseWorkingSet set(6.0, rate);
                  auto sentences = OpenCourse::contiguous({2 * rate, 2 * rate});
                  // Only the first sentence gets a foreign text, and the origin-text test reads it
                  // back from the window.
                  sentences[0].foreign = "Hello there.";
                  // A failed ASSERT inside this lambda returns only from the lambda, so the
                  // workspace would then start without a course. The undo test checks isCourseOpen
                  // for that reason.
                  ASSERT_TRUE(set.writeSentences(sentences));
              })
    {
        // Gives the main component a size before any command runs, so windows and pages are laid
        // out as they would be on screen.
        workspace.layOut(1000, 700);
        // The real opener is kept here and put back in the destructor, because
        // CommandCenter::openWithSystem is static and later tests would otherwise inherit the
        // recorder.
        systemOpener = CommandCenter::openWithSystem;
        // Every address a command opens is recorded instead of going to the system. The recorder
        // reports `accepts`, so a test can play a system that has no program for the page.
        CommandCenter::openWithSystem = [this](const juce::URL& address)
        {
            // toString(false) drops any query parameters. Expected addresses are built the same
            // way, so the comparisons match.
            opened.add(address.toString(false));
            return accepts;
        };
        // Starts the history empty, so that after one undo canUndo must be false, proving the
        // window's edit was a single step.
        undoManager->clearUndoHistory();
    }

    // Restores both pieces of static state the constructor changed, for the tests that run after
    // this one.
    ~CommandWindowsTest() override
    {
        CommandCenter::openWithSystem = systemOpener;
        Clock::clearFixedTime();
    }

    // Dereferenced without a check: the workspace must have created its command center before any
    // test calls this.
    CommandCenter& commands() const { return *workspace.main().getCommandCenter(); }
    CourseModel& model() const { return workspace.model(); }
    // Calls the command center directly with only the id in the invocation info, bypassing the
    // command manager, and returns the command's own success flag.
    bool perform(int id) const
    {
        return commands().perform(juce::ApplicationCommandTarget::InvocationInfo(id));
    }

    // Declared first, so it is built before `opened` and `accepts`. The recorder installed in the
    // constructor body captures only `this` and runs after all members exist.
    OpenWorkspace workspace;
    juce::StringArray opened;
    // What the recorder answers: true means the system took the address; false makes the commands
    // behave as when no program opens it.
    bool accepts = true;

private:
    std::function<bool(const juce::URL&)> systemOpener;
};

/** Whether the window manager has put its frame around the window. */
bool isFramed(const juce::Component& window)
{
    // A window without a peer is not on the desktop yet, so it cannot be framed.
    auto* peer = window.getPeer();
    if (peer == nullptr)
        return false;
    // The frame size stays empty until the window manager reports it. A reported frame with no top
    // or bottom edge still counts as unframed.
    const auto frame = peer->getFrameSizeIfPresent();
    return frame && frame->getTopAndBottom() > 0;
}
} // namespace

//==============================================================================
TEST(ShowOriginTextComponent, ShowsTheTextLargeAndCentredAboveTwoButtons)
{
    // Needs no workspace: the component is built straight on a course of two one-second sentences.
    OpenCourse course;
    auto sentences = OpenCourse::contiguous({rate, rate});
    sentences[1].foreign = "Good morning.";
    ASSERT_TRUE(course.open(sentences));

    // Built for sentence index 1, so the label must show that sentence's text.
    ShowOriginTextComponent content(&course.model(), 1);
    // At the default 560 x 100 the label is inset 3 px on each side (560 - 6 = 554 wide). The two
    // 60-px buttons, 10 px apart, sit centred about x = 280 (215 to 275 and 285 to 345) and 5 px
    // above the bottom (100 - 25 - 5 = 70).
    EXPECT_EQ(content.getWidth(), 560);
    EXPECT_EQ(content.getHeight(), 100);
    auto& label = content.getTextLabel();
    EXPECT_EQ(label.getText(), "Good morning.");
    EXPECT_EQ(label.getFont().getHeight(), 25.0f);
    EXPECT_EQ(label.getJustificationType(), juce::Justification::centred);
    EXPECT_EQ(label.getBounds(), juce::Rectangle<int>(3, 3, 554, 60));
    EXPECT_EQ(content.getCloseButton().getBounds(), juce::Rectangle<int>(215, 70, 60, 25));
    EXPECT_EQ(content.getModifyButton().getBounds(), juce::Rectangle<int>(285, 70, 60, 25));
    EXPECT_EQ(content.getCloseButton().getButtonText(), TRANS("Close"));
    EXPECT_EQ(content.getCloseButton().getTooltip(), TRANS("Shortcut: ") + "[return], [ESC]");
    EXPECT_EQ(content.getModifyButton().getButtonText(), TRANS("Modify"));
    EXPECT_EQ(content.getModifyButton().getTooltip(), TRANS("Shortcut: ") + "[M]");

    // The layout follows the size the window gives it.
    content.setSize(700, 140);
    // At 700 x 140 the same rules give a 694 x 100 label and buttons at y = 140 - 30 = 110,
    // centred about x = 350 (285 and 355).
    EXPECT_EQ(label.getBounds(), juce::Rectangle<int>(3, 3, 694, 100));
    EXPECT_EQ(content.getCloseButton().getPosition(), juce::Point<int>(285, 110));
    EXPECT_EQ(content.getModifyButton().getPosition(), juce::Point<int>(355, 110));
}

TEST_F(CommandWindowsTest, OriginTextModifiedInTheWindowIsOneUndoStep)
{
    ASSERT_TRUE(workspace.controller().isCourseOpen());
    // The command acts on the selected sentence, so sentence 0 and its text are what the window
    // shows.
    model().selectSentence(0, true);

    // One answer does it all: an editor left open between two answers closes as soon as another
    // test's window takes the focus of the shared display, committing its unchanged text.
    ModalAnswerer answerer;
    answerer.handle(
        [](juce::Component& window)
        {
            EXPECT_EQ(window.getName(), TRANS("Origin text"));
            auto* content = ModalAnswerer::findContent<ShowOriginTextComponent>(window);
            ASSERT_NE(content, nullptr);
            auto& label = content->getTextLabel();
            EXPECT_EQ(label.getText(), "Hello there.");

            // The click arrives as a message, and the editor opens from it.
            content->getModifyButton().triggerClick();
            ASSERT_TRUE(OpenCourse::pumpUntil([&label] { return label.getCurrentTextEditor() != nullptr; }));
            auto* editor = dynamic_cast<WordSelectingTextEditor*>(label.getCurrentTextEditor());
            ASSERT_NE(editor, nullptr) << "the label's editor selects words by qZ's rule";
            editor->setText("Hello here.");
            // Passing false keeps the editor's contents, committing "Hello here." to the label and
            // from there to the model.
            label.hideEditor(false);
            content->getCloseButton().triggerClick();
        });

    // Blocks inside the window's modal loop; the answerer's handler above runs within this call.
    ASSERT_TRUE(perform(CommandCenter::showOriginText));
    // Fails if the queued handler was never used, for example when no window opened.
    answerer.expectDone();

    EXPECT_EQ(model().getValue(0, CourseModel::EnglishText).toString(), "Hello here.");
    // The undo command's display name joins "Undo" and the last action's name with two spaces, so
    // it shows which edit would be undone.
    juce::ApplicationCommandInfo undo(CommandCenter::undoCommand);
    commands().getCommandInfo(CommandCenter::undoCommand, undo);
    EXPECT_EQ(undo.shortName, TRANS("Undo") + "  " + TRANS("Modify foreign text"));

    // One undo restores the original text and empties the history, proving the whole edit was one
    // step.
    ASSERT_TRUE(perform(CommandCenter::undoCommand));
    EXPECT_EQ(model().getValue(0, CourseModel::EnglishText).toString(), "Hello there.");
    EXPECT_FALSE(undoManager->canUndo());
}

TEST_F(CommandWindowsTest, EveryDialogIsTheSizeItsContentWasMade)
{
    // The audio device window is left out: its content sizes itself to the devices it lists.
    model().selectSentence(0, true);
    // Each command with the width and height its dialog's content is made at.
    const struct
    {
        int command;
        int width;
        int height;
    } dialogs[] = {
        {CommandCenter::showOriginText, 560, 100},
        {CommandCenter::coursesManager, 716, 680},
        {CommandCenter::editShortcuts, 550, 500},
    };
    // Every dialog gets its own answerer, so a window left open by one case cannot answer the
    // next.
    for (const auto& dialog : dialogs)
    {
        // Prints the command id with any failure inside this iteration.
        SCOPED_TRACE(dialog.command);
        ModalAnswerer answerer;
        answerer.handle(
            [&dialog](juce::Component& window)
            {
                // A reference dynamic_cast throws rather than returning null, so a window of
                // another type ends the case at once.
                auto* content = dynamic_cast<juce::DialogWindow&>(window).getContentComponent();
                ASSERT_NE(content, nullptr);
                const juce::Rectangle<int> made(dialog.width, dialog.height);
                // The window manager may size the window for a moment while it frames it; once
                // framed, it has read the smallest size the window asks for.
                OpenCourse::pumpUntil([&] { return isFramed(window) && content->getBounds() == made; },
                                      30000);
                // pumpUntil can time out after 30 s without failing, so the conditions are checked
                // again here.
                EXPECT_TRUE(isFramed(window));
                EXPECT_EQ(content->getBounds(), made);
                // The window's own bounds equal its content's: it draws no title bar or border
                // itself, and any frame comes from the window manager.
                EXPECT_EQ(window.getLocalBounds(), content->getBounds())
                    << "the frame is the window manager's";
                // The minimum size actually handed to the window manager, which must not force the
                // window above its made size.
                const auto smallest = nativeMinimumSize(window);
                EXPECT_TRUE(smallest.getWidth() <= made.getWidth() &&
                            smallest.getHeight() <= made.getHeight())
                    << "the window manager is asked to keep the window at least " << smallest.getWidth()
                    << " x " << smallest.getHeight();
                // What the window asks for less its frame, and all of it while the frame is not
                // yet known: the manager may read it at either moment.
                const auto* limits = dynamic_cast<juce::ResizableWindow&>(window).getConstrainer();
                // A dialog without a constrainer could not report its limits, so the remaining
                // checks would be meaningless.
                ASSERT_NE(limits, nullptr);
                EXPECT_LE(limits->getMinimumWidth(), made.getWidth());
                EXPECT_LE(limits->getMinimumHeight(), made.getHeight());
                // Closes the dialog the same way its close button does, ending the modal state so
                // perform can return.
                dynamic_cast<juce::DocumentWindow&>(window).closeButtonPressed();
            });
        ASSERT_TRUE(perform(dialog.command));
        answerer.expectDone();
    }
}

TEST_F(CommandWindowsTest, TheLibraryWindowIsFittedAgainAfterABurstOfStaleSizes)
{
    // While it frames a window the manager may send the size the window had before it was fitted,
    // the framework's with its own title bar and border, several times in a row.
    const juce::Rectangle<int> made(716, 680);
    // A throwaway dialog given content of the made size shows what a framework window would
    // measure with its own title bar and border.
    juce::Component madeContent;
    madeContent.setSize(made.getWidth(), made.getHeight());
    juce::DialogWindow framework("", juce::Colours::grey, true, false);
    framework.setResizable(true, false);
    // Resizing to fit the content makes the window larger than the content, and that larger size
    // is the stale size the manager may send back.
    framework.setContentNonOwned(&madeContent, true);
    const auto unfitted = framework.getLocalBounds();
    // Detaches the content so the throwaway window no longer refers to it.
    framework.clearContentComponent();
    // If both sizes matched, the burst below would change nothing and the test would prove
    // nothing.
    ASSERT_NE(unfitted, made);

    ModalAnswerer answerer;
    answerer.handle(
        [&](juce::Component& window)
        {
            auto* content = dynamic_cast<juce::DialogWindow&>(window).getContentComponent();
            ASSERT_NE(content, nullptr);
            OpenCourse::pumpUntil([&] { return isFramed(window) && content->getBounds() == made; }, 30000);
            // Five stale sizes in a row imitate the manager repeating the unfitted size while it
            // frames the window.
            for (int answer = 0; answer < 5; ++answer)
                window.setSize(unfitted.getWidth(), unfitted.getHeight());
            // The dialog must restore its made size after the burst, so the pump waits for the
            // content to return to 716 x 680.
            OpenCourse::pumpUntil([&] { return content->getBounds() == made; }, 30000);
            EXPECT_EQ(content->getBounds(), made);
            EXPECT_EQ(window.getLocalBounds(), made);
            dynamic_cast<juce::DocumentWindow&>(window).closeButtonPressed();
        });
    ASSERT_TRUE(perform(CommandCenter::coursesManager));
    answerer.expectDone();
}

TEST_F(CommandWindowsTest, AudioDeviceWindowLeavesTheDeviceStateInTheSettings)
{
    auto& settings = systemModel->getProperties();
    // A stale value shows the window writes the key on close instead of leaving whatever was
    // there.
    settings.setValue(SystemModel::AudioDeviceState, "stale");

    {
        ModalAnswerer answerer;
        answerer.handle(
            [](juce::Component& window)
            {
                EXPECT_EQ(window.getName(), TRANS("Setup audio devices"));
                EXPECT_NE(ModalAnswerer::findContent<juce::AudioDeviceSelectorComponent>(window), nullptr);
                // Closes the window with result 0 without touching the device list.
                window.exitModalState(0);
            });
        ASSERT_TRUE(perform(CommandCenter::setupAudioDevices));
        answerer.expectDone();
    }

    // No device was ever chosen explicitly: the state is written, empty.
    ASSERT_TRUE(deviceManager->createStateXml() == nullptr);
    EXPECT_TRUE(settings.containsKey(SystemModel::AudioDeviceState));
    EXPECT_EQ(settings.getValue(SystemModel::AudioDeviceState), "");

    // After an explicit choice the device manager's own state is stored.
    if (juce::SystemStats::getEnvironmentVariable("QZ_AUDIO_DEVICE_EXPECTED", {}) != "1")
        GTEST_SKIP() << "the explicit choice needs a running audio device (QZ_AUDIO_DEVICE_EXPECTED=1)";
    // Opening, reading, closing and then applying the setup with its second argument true makes it
    // an explicit choice, so createStateXml stops returning null. An empty string from
    // setAudioDeviceSetup means no error.
    deviceManager->initialiseWithDefaultDevices(0, 2);
    const auto setup = deviceManager->getAudioDeviceSetup();
    deviceManager->closeAudioDevice();
    ASSERT_EQ(deviceManager->setAudioDeviceSetup(setup, true), "");
    const auto state = deviceManager->createStateXml();
    ASSERT_TRUE(state != nullptr);
    ModalAnswerer second;
    // This time the window is cancelled, and the stored state must still be the device manager's.
    second.cancel();
    ASSERT_TRUE(perform(CommandCenter::setupAudioDevices));
    second.expectDone();
    const auto stored = settings.getXmlValue(SystemModel::AudioDeviceState);
    ASSERT_TRUE(stored != nullptr);
    EXPECT_TRUE(stored->isEquivalentTo(state.get(), false));
    // Releases the device so later tests do not find it in use.
    deviceManager->closeAudioDevice();
}

TEST_F(CommandWindowsTest, TodaysMobileFolderOpensOrItsAbsenceIsTold)
{
    ModalAnswerer answerer;
    // With no day folder yet, the command shows one message box, which OK closes, and opens
    // nothing.
    answerer.press(TRANS("OK"));
    ASSERT_TRUE(perform(CommandCenter::browseTodayLrf));
    answerer.expectDone();
    ASSERT_EQ(answerer.seen().size(), 1u);
    EXPECT_EQ(answerer.seen()[0].title, TRANS("Message"));
    EXPECT_EQ(answerer.seen()[0].message, TRANS("There is no audio file need to listen today."));
    EXPECT_TRUE(opened.isEmpty());

    // The folder is named from the clock fixed in the fixture's constructor, so this is the one
    // the command looks for.
    const auto dayFolder = juce::File::getSpecialLocation(juce::File::userDocumentsDirectory)
                               .getChildFile("qz/mobile-2017-0402");
    ASSERT_TRUE(dayFolder.createDirectory().wasOk());
    // No answers are queued, so the command must open the folder without showing any box.
    ModalAnswerer none;
    ASSERT_TRUE(perform(CommandCenter::browseTodayLrf));
    none.expectDone();
    // Exactly one address is opened: the day folder's URL.
    EXPECT_EQ(opened, juce::StringArray(juce::URL(dayFolder).toString(false)));
}

// The web commands open qZ's own pages, written first into the data folder in the interface
// language; when no browser takes a page, a box says so with the page's file.
TEST_F(CommandWindowsTest, WebCommandsOpenTheirPagesAndTellWhenNoProgramTookThem)
{
    // reportsRefusal is true for the two help pages, whose commands return false when the system
    // takes nothing. The forum command returns true either way, but a box still appears.
    const struct
    {
        int id;
        String address;
        bool reportsRefusal;
    } cases[] = {{CommandCenter::faq, GlobalData::UserQuestion(), true},
                 {CommandCenter::helpDocument, GlobalData::UserHelp(), true},
                 {CommandCenter::shareAndDiscuss, GlobalData::WebForum(), false}};
    // Each interface-language setting with the lang attribute its pages must carry.
    const struct
    {
        int setting;
        const char* htmlLanguage;
    } languages[] = {{1, "lang=\"en\""}, {2, "lang=\"zh-CN\""}, {3, "lang=\"zh-TW\""}};
    const auto savedLanguage = systemModel->language;
    // Three languages, three pages, taken and refused: eighteen runs.
    for (const auto& language : languages)
        for (const auto& c : cases)
            for (const bool accepted : {true, false})
            {
                SCOPED_TRACE(c.address + " in language " + String(language.setting) +
                             (accepted ? ", taken" : ", refused"));
                systemModel->language = language.setting;
                // Deleting the site folder each time shows the command writes the pages again
                // instead of reusing earlier ones.
                HelpPages::siteFolder().deleteRecursively();
                accepts = accepted;
                opened.clear();
                ModalAnswerer answerer;
                if (!accepted)
                    answerer.press(TRANS("OK"));
                // Expected return value: true if the page was taken, or if this command does not
                // report a refusal.
                EXPECT_EQ(perform(c.id), accepted || !c.reportsRefusal);
                answerer.expectDone();
                if (!accepted)
                {
                    ASSERT_EQ(answerer.seen().size(), 1u);
                    // The refusal box names the page's local file, one line below the translated
                    // sentence.
                    EXPECT_EQ(answerer.seen()[0].message,
                              TRANS("The system has no program that can open this:") + "\n" +
                                  juce::URL(c.address).getLocalFile().getFullPathName());
                }
                // The address is handed to the system whether or not a program takes it.
                EXPECT_EQ(opened, juce::StringArray(c.address));

                // Every page is there, in the interface language, and the address is its file.
                const auto page = juce::URL(c.address).getLocalFile();
                EXPECT_TRUE(page.isAChildOf(HelpPages::siteFolder()));
                // All pages, not just the opened one, are checked for the current language and for
                // the exact text pageText produces.
                for (const auto& path : HelpPages::pagePaths())
                {
                    const auto text = HelpPages::siteFolder().getChildFile(path).loadFileAsString();
                    EXPECT_TRUE(text.contains(language.htmlLanguage)) << path;
                    EXPECT_EQ(text, HelpPages::pageText(path, language.setting)) << path;
                }
            }
    systemModel->language = savedLanguage;
}

TEST_F(CommandWindowsTest, ReplayStartsTheSentenceAgainFromItsStart)
{
    // Sentence 1 is two seconds long, so the replay player should hold just that length.
    model().selectSentence(1, true);
    ASSERT_TRUE(perform(CommandCenter::replaySentence));
    auto& player = commands().getReplayPlayer();
    EXPECT_TRUE(player.transportSource.isPlaying());
    EXPECT_NEAR(player.transportSource.getLengthInSeconds(), 2.0, 0.001);

    // Moving to 1.5 s and replaying again must start over from close to 0, not continue from the
    // current position.
    player.transportSource.setPosition(1.5);
    ASSERT_TRUE(perform(CommandCenter::replaySentence));
    EXPECT_TRUE(player.transportSource.isPlaying());
    EXPECT_LT(player.transportSource.getCurrentPosition(), 0.1);
    // Stops playback so it does not carry on after the test ends.
    player.stop();
}

TEST_F(CommandWindowsTest, PagesArrangementFlipsAndIsSavedAtOnce)
{
    const bool before = systemModel->pagesHorArrange;
    ASSERT_TRUE(perform(CommandCenter::pagesArrange));
    EXPECT_EQ(systemModel->pagesHorArrange, !before);

    // Reading the settings back from storage proves the flip was saved immediately, not only
    // changed in memory.
    OpenWorkspace::reloadSettings();
    EXPECT_EQ(systemModel->pagesHorArrange, !before);
}

TEST_F(CommandWindowsTest, ArchivingWithNoCourseDoesNothing)
{
    // Leaves the workspace without a course, the case both commands must tolerate.
    workspace.controller().resetToEmpty();
    ASSERT_FALSE(workspace.controller().isCourseOpen());
    // With no answers queued, any box either command shows would break expectDone or the empty
    // check below.
    ModalAnswerer none;
    // Both commands report that they were handled even though there is nothing to archive or
    // rebuild.
    EXPECT_TRUE(perform(CommandCenter::archiveCourse));
    EXPECT_TRUE(perform(CommandCenter::rebuildMobileAudio));
    none.expectDone();
    EXPECT_TRUE(none.seen().empty());
}
