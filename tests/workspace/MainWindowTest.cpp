/*
 * Tests the workspace's main window: its size limits and how the learning area, waveform strip,
 * status bar, toolbar and side browser are laid out; how window state and key mappings are kept
 * between runs; when the new-course command is offered; and how dropped files and browser drags
 * are accepted or refused. Each test builds an OpenWorkspace. A ModalAnswerer records each modal
 * box or file chooser and gives it a queued answer, so no test blocks. Settings and key mappings
 * live in the global systemModel and commandManager, so tests that check persistence close one
 * workspace by ending its scope and then open a second.
 */
#include "workspace/MainWindow.h"
#include "engine/CourseModel.h"
#include "engine/DocumentManager.h"
#include "engine/GlobalData.h"
#include "engine/SystemModel.h"
#include "workspace/BaseComponent.h"
#include "workspace/CommandCenter.h"
#include "workspace/CourseController.h"
#include "workspace/FunctionZone.h"
#include "workspace/Main.h"
#include "workspace/MainComponent.h"
#include "workspace/StatusBar.h"
#include "workspace/panels/BrowseFileTree.h"
#include "workspace/panels/BrowserListenComponent.h"
#include "workspace/panels/FilesBrowsePanel.h"

#include "harness/AudioFixtures.h"
#include "harness/Deadline.h"
#include "harness/ModalAnswerer.h"
#include "harness/OpenCourse.h"
#include "harness/OpenWorkspace.h"
#include "harness/PlaybackProbe.h"
#include "harness/RawNames.h"
#include "harness/TemporaryHome.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using juce::File;
using juce::String;
using Icon = juce::MessageBoxIconType;

namespace
{
File writeText(const String& name, const String& text)
{
    // homeFile places the file in the test's home folder. A failed write only marks the test
    // failed, and the file is still returned so the caller goes on.
    const auto file = homeFile(name);
    EXPECT_TRUE(file.replaceWithText(text));
    return file;
}

/** The first bytes of a file, as a copy under another name. */
File truncatedCopy(const File& source, const String& name, juce::int64 bytes)
{
    juce::MemoryBlock data;
    EXPECT_TRUE(source.loadFileAsData(data));
    // The size is clamped to the source's own length, so a count larger than the file keeps all of
    // it. A count of 20 keeps just the first 20 bytes, which cuts a WAV inside its header.
    data.setSize((size_t)juce::jmin((juce::int64)data.getSize(), bytes));
    const auto file = homeFile(name);
    EXPECT_TRUE(file.replaceWithData(data.getData(), data.getSize()));
    return file;
}

// One expected modal box. No buttons are stored because expectBoxes always requires a lone OK
// button.
struct Box
{
    String title;
    String message;
    Icon icon;
};

void expectBoxes(const ModalAnswerer& answerer, const std::vector<Box>& expected, const String& what)
{
    // An ASSERT inside a void helper returns only from the helper, so the calling test's later
    // checks still run after a count mismatch.
    ASSERT_EQ(answerer.seen().size(), expected.size()) << what;
    for (size_t i = 0; i < expected.size(); ++i)
    {
        const auto& seen = answerer.seen()[i];
        EXPECT_EQ(seen.title, expected[i].title) << what << ", box " << i;
        EXPECT_EQ(seen.message, expected[i].message) << what << ", box " << i;
        EXPECT_EQ(seen.icon, expected[i].icon) << what << ", box " << i;
        EXPECT_EQ(seen.buttons, juce::StringArray(TRANS("OK"))) << what << ", box " << i;
    }
}

// The child must have a parent. A higher index means a later child, which paints above earlier
// siblings.
int indexAmongChildren(const juce::Component& child)
{
    return child.getParentComponent()->getIndexOfChildComponent(&child);
}
} // namespace

//==============================================================================
TEST(MainWindowLayout, TheWindowCannotShrinkBelowItsLimits)
{
    OpenWorkspace workspace;
    auto& window = workspace.window();
    // "qZ" is the title while no course is open; the drop tests check that failed drops leave it
    // unchanged.
    EXPECT_EQ(window.getName(), "qZ");
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(window.isUsingNativeTitleBar());
    EXPECT_TRUE(window.isResizable());
    // None of the window's direct children may be a resizable corner, since the window uses the
    // native title bar and frame.
    for (auto* child : window.getChildren())
        EXPECT_EQ(dynamic_cast<juce::ResizableCornerComponent*>(child), nullptr);

    auto* limits = window.getConstrainer();
    // The ASSERT stops the test before the null constrainer is dereferenced.
    ASSERT_NE(limits, nullptr);
    EXPECT_EQ(limits->getMinimumWidth(), 616);
    EXPECT_EQ(limits->getMinimumHeight(), 430);
    EXPECT_EQ(limits->getMaximumWidth(), 8192);
    EXPECT_EQ(limits->getMaximumHeight(), 8192);
}

TEST(MainWindowLayout, TheLearningAreaAndTheWaveformStripKeepTheirMinimumSizes)
{
    OpenWorkspace workspace;
    auto& main = workspace.main();
    auto& browser = workspace.base().getFilesBrowsePanel();

    struct Size
    {
        int width, height;
    };
    // The smallest window content, a usual one and a wide one.
    for (const auto size : {Size{616, 430}, Size{1000, 700}, Size{3000, 2000}})
    {
        // layOut gives the window content this size, so the sizes below come from the real layout
        // pass.
        workspace.layOut(size.width, size.height);
        const auto what = String(size.width) + " x " + String(size.height);
        EXPECT_GE(main.getWidth(), 450) << what;
        EXPECT_EQ(main.getX(), 0) << what;
        // The browser starts 4 px to the right of the learning area and runs to the content's
        // right edge.
        EXPECT_EQ(browser.getX(), main.getRight() + 4) << what;
        EXPECT_EQ(browser.getRight(), size.width) << what;
        // Integer arithmetic: at 616 px wide the browser may take at most 616 * 8 / 10 = 492 px,
        // which leaves at least 124 px for the learning area and the gap.
        EXPECT_LE(browser.getWidth(), size.width * 8 / 10) << what;

        EXPECT_EQ(main.getThumbsViewport().getY(), 0) << what;
        EXPECT_GE(main.getThumbsViewport().getHeight(), 57) << what;
        EXPECT_EQ(main.getSentencesViewport().getY(), main.getThumbsViewport().getBottom() + 4) << what;
        // The sentence list ends 2 px above the status band, whose height comes from
        // GlobalData::statusHeight.
        EXPECT_EQ(main.getSentencesViewport().getBottom(), main.getHeight() - 2 - GlobalData::statusHeight)
            << what;
    }

    // A learning area too low for the preferred strip still keeps 57 px of it.
    main.setSize(600, 200);
    // setSize re-lays out the learning area on its own, with no window involved.
    EXPECT_GE(main.getThumbsViewport().getHeight(), 57);
}

TEST(MainWindowLayout, TheStatusBarLiesAtTheBottomWithTheToolbarCentredOverIt)
{
    OpenWorkspace workspace;
    auto& main = workspace.main();
    for (const int width : {600, 801})
    {
        main.setSize(width, 500);
        // The status bar is 30 px high and sits 1 px above the bottom, so for a height of 500 it
        // starts at y = 469.
        EXPECT_EQ(main.getStatusBar().getBounds(), juce::Rectangle<int>(0, 500 - 1 - 30, width, 30));
        // The halving truncates: 801 - 437 = 364 puts the toolbar at 182.
        EXPECT_EQ(main.getFunctionZone().getBounds(),
                  juce::Rectangle<int>((width - 437) / 2, 500 - 29, 437, 25));
    }
    // The toolbar spans y 471 to 496, inside the status bar's 469 to 499, so it must be the later
    // child to paint on top.
    EXPECT_GT(indexAmongChildren(main.getFunctionZone()), indexAmongChildren(main.getStatusBar()));
    // Neither viewport uses the scrolling keys: keyPressed returns false, so the key press passes
    // on instead of scrolling the list.
    EXPECT_FALSE(main.getSentencesViewport().keyPressed(juce::KeyPress(juce::KeyPress::downKey)));
    EXPECT_FALSE(main.getThumbsViewport().keyPressed(juce::KeyPress(juce::KeyPress::pageDownKey)));
}

//==============================================================================
TEST(MainWindowState, AFirstStartIsFullScreenAndTheLastStateComesBack)
{
    String leftState;
    {
        // A first start has no saved state, so the model holds a full-screen default ("fs" prefix)
        // with 800 x 600 bounds at 50, 50.
        OpenWorkspace first({}, OpenWorkspace::Placement::asOnAFirstStart);
        EXPECT_EQ(systemModel->getMainWindowState(), "fs 50, 50, 800, 600");
        EXPECT_TRUE(first.window().getWindowStateAsString().startsWith("fs"));

        first.window().setFullScreen(false);
        first.window().setBounds(120, 80, 700, 500);
        // Leaving full screen finishes asynchronously, so the message loop is pumped for up to
        // 2000 ms before the state is read.
        OpenCourse::pumpUntil([&] { return !first.window().isFullScreen(); }, 2000);
        leftState = first.window().getWindowStateAsString();
        // The state must be windowed here, or the restore check below could not tell a saved state
        // from the default.
        ASSERT_FALSE(leftState.startsWith("fs"));
    }

    // The first workspace has been destroyed at this point, so the state it saved on closing is
    // what this one reads back.
    OpenWorkspace second;
    EXPECT_EQ(systemModel->getMainWindowState(), leftState);
    EXPECT_FALSE(second.window().getWindowStateAsString().startsWith("fs"));
}

//==============================================================================
TEST(MainWindowKeys, SavedKeyMappingsAreRestoredOverTheDefaults)
{
    {
        OpenWorkspace first;
        auto* mappings = commandManager->getKeyMappings();
        const auto defaults = mappings->getKeyPressesAssignedToCommand(CommandCenter::newCourse);
        ASSERT_EQ(defaults.size(), 1);
        // commandModifier is Command on macOS and Ctrl elsewhere, so the default follows the
        // platform.
        EXPECT_EQ(defaults[0], juce::KeyPress('n', juce::ModifierKeys::commandModifier, 0));
        EXPECT_EQ(commandManager->getFirstCommandTarget(CommandCenter::newCourse),
                  first.main().getCommandCenter());

        mappings->clearAllKeyPresses(CommandCenter::newCourse);
        mappings->addKeyPress(CommandCenter::newCourse, juce::KeyPress(juce::KeyPress::F9Key));
        // createXml(true) writes only the mappings that differ from the defaults, so the saved XML
        // holds just the F9 change.
        const auto saved = mappings->createXml(true);
        systemModel->getProperties().setValue(SystemModel::UserKeyMapping, saved.get());
    }

    // The second workspace must apply the saved mapping after its defaults, or F9 would be
    // replaced by the default key.
    OpenWorkspace second;
    const auto restored =
        commandManager->getKeyMappings()->getKeyPressesAssignedToCommand(CommandCenter::newCourse);
    ASSERT_EQ(restored.size(), 1);
    EXPECT_EQ(restored[0], juce::KeyPress(juce::KeyPress::F9Key));
}

TEST(MainWindowKeys, CtrlNAnywhereInTheWindowOpensTheFileChooser)
{
    OpenWorkspace workspace;
    // The key goes through the native peer, so it travels the focus and command-target chain as a
    // real key press would.
    auto* peer = workspace.window().getPeer();
    ASSERT_NE(peer, nullptr);

    ModalAnswerer answerer;
    // The queued cancel closes the file chooser with no file, which is why no course opens
    // afterwards.
    answerer.cancel();
    peer->handleKeyPress(juce::KeyPress('n', juce::ModifierKeys::commandModifier, 'n'));
    ASSERT_TRUE(answerer.waitUntilSeen(1, 5000));
    EXPECT_EQ(answerer.seen()[0].kind, ModalAnswerer::Kind::fileChooser);
    EXPECT_EQ(answerer.seen()[0].title, TRANS("Select an audio file and open it"));
    EXPECT_FALSE(workspace.controller().isCourseOpen());
}

TEST(MainWindowKeys, NewCourseIsOfferedOnlyWithoutACourseAndWithFewerDueCoursesThanTheSetting)
{
    OpenWorkspace workspace;
    // Reads the live command info each time and reports the command offered when the isDisabled
    // flag is clear.
    const auto offered = [&]
    {
        juce::ApplicationCommandInfo info(CommandCenter::newCourse);
        workspace.main().getCommandCenter()->getCommandInfo(CommandCenter::newCourse, info);
        EXPECT_EQ(info.shortName, TRANS("New course"));
        return (info.flags & juce::ApplicationCommandInfo::isDisabled) == 0;
    };

    // No due course, and the default asks for at least one before review comes first.
    EXPECT_TRUE(offered());
    // With no due course, 0 < 1 offers the command. At a setting of 0, 0 < 0 fails and the command
    // is withdrawn. The default is then put back.
    systemModel->atLeastUnreview = 0;
    EXPECT_FALSE(offered());
    systemModel->atLeastUnreview = 1;

    ModalAnswerer answerer;
    answerer.letProgressRun();
    // fileDroped with a 3 s tone opens a course while letProgressRun lets the loading progress box
    // finish. After that the command is withdrawn whatever the setting.
    ASSERT_TRUE(workspace.main().fileDroped(AudioFixtures::writeHomeTone("lesson.wav", 3.0)));
    EXPECT_FALSE(offered());
}

namespace
{
/** A named pipe in the home folder. */
File makePipe(const String& name)
{
    const auto pipe = homeFile(name);
    // mkfifo makes a FIFO readable and writable by the owner only. It returns 0 on success, so any
    // other value fails with the pipe's name.
    EXPECT_EQ(mkfifo(pipe.getFullPathName().toRawUTF8(), 0600), 0) << name;
    return pipe;
}
} // namespace

//==============================================================================
TEST(DroppedFiles, EachKindOfFileShowsItsBoxAndChangesNothingElse)
{
    OpenWorkspace workspace;
    auto& main = workspace.main();

    const auto tone = AudioFixtures::writeHomeTone("lesson.wav", 3.0);
    const auto folder = homeFile("recordings");
    ASSERT_TRUE(folder.createDirectory());
    juce::MemoryBlock wavBytes;
    ASSERT_TRUE(tone.loadFileAsData(wavBytes));

    const Box unrecognised{TRANS("Ah oh"), TRANS("Can't recognize and load this file."), Icon::InfoIcon};
    // A recording named in GBK, as a zip made on a Chinese Windows unpacks: its name isn't text.
    const auto gbkName = RawNames::gbkLesson + ".wav";
    // The tone is written under a plain name and then moved onto the raw byte name, because a
    // juce::String can't hold bytes that aren't text.
    ASSERT_TRUE(RawNames::moveTo(AudioFixtures::writeHomeTone("gbk.wav", 3.0), gbkName));
    const auto gbkTone = RawNames::fileOf(RawNames::pathIn(tone.getParentDirectory(), gbkName));
    // A byte count equal to the file's size gives a whole copy: valid WAV data under a courseware
    // extension, which must still fail as courseware.
    const auto courseware = truncatedCopy(tone, "lesson.qzc", (juce::int64)wavBytes.getSize());
    const auto upperCourseware = truncatedCopy(tone, "LESSON.QZC", (juce::int64)wavBytes.getSize());
    struct Case
    {
        String what;
        File file;
        std::vector<Box> boxes;
    };
    const std::vector<Case> cases{
        {"a folder", folder, {}},
        // Courseware goes to its own road, which never takes it for audio.
        {"courseware",
         courseware,
         {{TRANS("Ah oh"), TRANS("Courseware load failed!") + "\r\n\r\n" + courseware.getFullPathName(),
           Icon::InfoIcon}}},
        {"a CD track outside a CD drive",
         writeText("Track01.cda", "not a track"),
         {{TRANS("Ah oh"), TRANS("This file isn't a valid CD audio."), Icon::InfoIcon}}},
        {"a text file", writeText("notes.txt", "hello"), {unrecognised}},
        {"a recording under a name that isn't text", gbkTone, {unrecognised}},
        {"text named as audio", writeText("notes.wav", "hello"), {unrecognised}},
        {"audio cut inside its header", truncatedCopy(tone, "cut.wav", 20), {unrecognised}},
        // Courseware is told by its extension in any letter case, and never taken for audio.
        {"courseware named in capitals",
         upperCourseware,
         {{TRANS("Ah oh"), TRANS("Courseware load failed!") + "\r\n\r\n" + upperCourseware.getFullPathName(),
           Icon::InfoIcon}}},
        // Opening a pipe for reading would wait for a writer for good.
        {"a pipe named as audio", makePipe("pipe.wav"), {unrecognised}},
        {"a pipe named as courseware",
         makePipe("pipe.qzc"),
         {{TRANS("Ah oh"),
           TRANS("Courseware load failed!") + "\r\n\r\n" + homeFile("pipe.qzc").getFullPathName(),
           Icon::InfoIcon}}},
        {"audio of 0.4 s",
         AudioFixtures::writeHomeTone("short.wav", 0.4),
         {{TRANS("Ah oh"), TRANS("Invalid audio file!"), Icon::InfoIcon},
          {TRANS("Ah oh"), TRANS("File load failed!"), Icon::WarningIcon}}},
    };

    // Puts one time limit on the whole loop, so a case that hangs, such as a pipe opened for
    // reading, fails instead of stalling the run.
    const Deadline deadline(60, "dropping each kind of file");
    for (const auto& c : cases)
    {
        ModalAnswerer answerer;
        // One OK is queued for each expected box, so a case with two boxes gets two answers, one
        // per box.
        for (size_t i = 0; i < c.boxes.size(); ++i)
            answerer.press(TRANS("OK"));
        // A single path is dropped at an arbitrary point; the position plays no part in the
        // checks.
        main.filesDropped({c.file.getFullPathName()}, 10, 10);
        expectBoxes(answerer, c.boxes, c.what);
        answerer.expectDone();

        EXPECT_FALSE(workspace.controller().isCourseOpen()) << c.what;
        // Each refused file must leave the temporary folder empty, otherwise the next case would
        // be refused as stray files.
        EXPECT_TRUE(OpenWorkspace::filesInTemporaryFolder().isEmpty())
            << c.what << ": " << OpenWorkspace::filesInTemporaryFolder().joinIntoString(", ");
        EXPECT_EQ(workspace.window().getName(), "qZ") << c.what;
    }
}

TEST(DroppedFiles, OnlyTheFirstOfSeveralFilesIsUsed)
{
    OpenWorkspace workspace;
    const auto unreadable = writeText("notes.txt", "hello");
    const auto tone = AudioFixtures::writeHomeTone("lesson.wav", 3.0);

    ModalAnswerer answerer;
    answerer.press(TRANS("OK"));
    // The readable tone comes second, so the text error and the still-closed course show that the
    // later path is never tried.
    workspace.main().filesDropped({unreadable.getFullPathName(), tone.getFullPathName()}, 0, 0);
    expectBoxes(answerer, {{TRANS("Ah oh"), TRANS("Can't recognize and load this file."), Icon::InfoIcon}},
                "text, then audio");
    EXPECT_FALSE(workspace.controller().isCourseOpen());
}

TEST(DroppedFiles, AnOpenCourseOrStrayFilesRefuseEveryDrop)
{
    OpenWorkspace workspace;
    auto& main = workspace.main();
    const auto tone = AudioFixtures::writeHomeTone("lesson.wav", 3.0);
    const auto other = AudioFixtures::writeHomeTone("other.wav", 3.0);

    // Stray files left in the temporary folder stop a new course.
    const auto stray = DocumentManager::TempDir().getChildFile("stray.txt");
    // Any file in the temporary folder is enough to stop a new course, whatever its content.
    ASSERT_TRUE(stray.create().wasOk());
    {
        ModalAnswerer answerer;
        answerer.press(TRANS("OK"));
        EXPECT_FALSE(main.fileDroped(tone));
        expectBoxes(answerer,
                    {{TRANS("Ah oh"),
                      TRANS("The application's temp folder isn't empty.") + "\r\n\r\n" +
                          TRANS("Please check it out."),
                      Icon::InfoIcon}},
                    "stray files");
    }
    // The refusal leaves the stray file in place rather than clearing the folder.
    EXPECT_EQ(OpenWorkspace::filesInTemporaryFolder(), juce::StringArray("stray.txt"));
    EXPECT_FALSE(workspace.controller().isCourseOpen());
    // The folder is removed so that the next drop can open a course.
    ASSERT_TRUE(DocumentManager::TempDir().deleteRecursively());

    {
        ModalAnswerer answerer;
        answerer.letProgressRun();
        ASSERT_TRUE(main.fileDroped(tone));
    }
    // Course file, working files and title are recorded here so the refused drops below can be
    // shown to change none of them.
    const auto courseText = workspace.model().getCourseFile();
    const auto workingSet = OpenWorkspace::filesInTemporaryFolder();
    const auto title = workspace.window().getName();

    // A folder is ignored even now; anything else is refused while the course is open.
    for (const auto& file : {other, homeFile("notes.txt"), homeFile("Track01.cda")})
    {
        ModalAnswerer answerer;
        answerer.press(TRANS("OK"));
        // Audio, text and CD names are all refused with the same archive request before their
        // content matters.
        EXPECT_FALSE(main.fileDroped(file));
        expectBoxes(answerer,
                    {{TRANS("Ah oh"), TRANS("Please archive current course first, then do this again."),
                      Icon::InfoIcon}},
                    file.getFileName());
    }
    {
        ModalAnswerer answerer;
        // The home directory stands for a folder. It is turned down without any box.
        EXPECT_FALSE(main.fileDroped(File::getSpecialLocation(File::userHomeDirectory)));
        EXPECT_TRUE(answerer.seen().empty());
    }
    EXPECT_EQ(workspace.model().getCourseFile(), courseText);
    EXPECT_EQ(OpenWorkspace::filesInTemporaryFolder(), workingSet);
    EXPECT_EQ(workspace.window().getName(), title);
}

TEST(DroppedFiles, OnlyTheSideBrowsersOwnDragsAreTaken)
{
    OpenWorkspace workspace;
    auto& main = workspace.main();
    // An empty file list is still of interest, so interest doesn't depend on what is being
    // dragged.
    EXPECT_TRUE(main.isInterestedInFileDrag({}));

    // No row has been dragged out of the browser, so its drag brings the nonexistent file: a file
    // that no reader opens. A drag of anything else is not looked at.
    juce::Component source;
    const juce::DragAndDropTarget::SourceDetails otherDrag("SomethingElse", &source, {});
    // Any drag source is accepted at this stage; filtering happens in itemDropped, by the
    // description string.
    EXPECT_TRUE(main.isInterestedInDragSource(otherDrag));
    {
        ModalAnswerer answerer;
        main.itemDropped(otherDrag);
        EXPECT_TRUE(answerer.seen().empty());
    }
    {
        ModalAnswerer answerer;
        answerer.press(TRANS("OK"));
        // The browser's own description leads to a load attempt, and with no dragged row that
        // attempt fails as an unrecognised file.
        main.itemDropped({"FileDragInFileBrowser", &source, {}});
        expectBoxes(answerer,
                    {{TRANS("Ah oh"), TRANS("Can't recognize and load this file."), Icon::InfoIcon}},
                    "the browser's drag");
    }
}

TEST(DroppedFiles, ABrowserDragOpensTheDraggedRowWhereverThePlayThroughHasMovedTheSelection)
{
    const auto folder = homeFile("lessons");
    const auto first = folder.getChildFile("1 first.wav");
    OpenWorkspace workspace(
        [&]
        {
            // The setup runs before the workspace is built, so the browser's root is already set,
            // and the settings reloaded, when the tree first fills.
            ASSERT_TRUE(folder.createDirectory().wasOk());
            ASSERT_TRUE(AudioFixtures::writeTone(first, 1.0));
            ASSERT_TRUE(AudioFixtures::writeTone(folder.getChildFile("2 second.wav"), 1.0));
            systemModel->getProperties().setValue(SystemModel::FileBrowseRoot, folder.getFullPathName());
            OpenWorkspace::reloadSettings();
        });
    auto& browser = workspace.base().getFilesBrowsePanel();
    auto& rows = *browser.getTree().getRootItem();
    // The tree fills asynchronously, so the loop waits up to 10000 ms for both rows.
    ASSERT_TRUE(PlaybackProbe::pumpUntil([&] { return rows.getNumSubItems() == 2; }, 10000));
    systemModel->fbAfterPlay = 2;

    // A press on the first row starts its preview; the tree asks the row for its description as
    // the drag begins. The preview ends while the row is dragged, and the play-through moves on.
    rows.getSubItem(0)->setSelected(true, true);
    // Asking the row for its drag description is what records it as the dragged row, before the
    // selection moves.
    ASSERT_EQ(rows.getSubItem(0)->getDragSourceDescription().toString(), "FileDragInFileBrowser");
    auto& transport = browser.getPlayer().getPlayer().transportSource;
    // Seeking to the end ends the 1 s preview at once instead of waiting for it to play out.
    transport.setPosition(transport.getLengthInSeconds());
    ASSERT_TRUE(PlaybackProbe::pumpUntil([&] { return rows.getSubItem(1)->isSelected(); }, 5000));

    ModalAnswerer answerer;
    answerer.letProgressRun();
    // The drop comes from the tree while the second row is selected, so the course must follow the
    // recorded drag, not the current selection.
    workspace.main().itemDropped({"FileDragInFileBrowser", &browser.getTree(), {}});
    ASSERT_TRUE(workspace.controller().isCourseOpen());
    EXPECT_EQ(workspace.model().getCourseTree()[CourseModel::AudioFile].toString(), first.getFullPathName());
}
