// The course controller's roads in the whole workspace: a recording with lyrics made into a course
// and shown, start-up with what the last run left, giving up, and the zoom that fills the strip.
#include "workspace/CourseController.h"

#include "engine/Clock.h"
#include "engine/CourseModel.h"
#include "engine/DocumentManager.h"
#include "engine/GlobalData.h"
#include "engine/SystemModel.h"
#include "engine/audio/AudioDataPlayer.h"
#include "workspace/BaseComponent.h"
#include "workspace/CommandCenter.h"
#include "workspace/Main.h"
#include "workspace/MainComponent.h"
#include "workspace/MainWindow.h"
#include "workspace/StatusBar.h"
#include "workspace/containers/Page.h"
#include "workspace/containers/PagesContainer.h"
#include "workspace/containers/ThumbsContainer.h"
#include "workspace/panels/BrowserListenComponent.h"
#include "workspace/sentences/SentenceComponent.h"

#include "harness/AudioFixtures.h"
#include "harness/CourseWorkingSet.h"
#include "harness/ModalAnswerer.h"
#include "harness/OpenCourse.h"
#include "harness/OpenWorkspace.h"
#include "harness/TemporaryHome.h"

#include <gtest/gtest.h>

#include <functional>

using juce::File;
using juce::String;

namespace
{
// Sample counts below are built from this as 2 * (int)rate, so each sentence of the fixtures lasts
// two seconds.
const double rate = 44100.0;

/** A recording of that length and, beside it, a lyrics file with a line every two seconds. */
File writeRecordingWithLyrics(const String& name, double seconds, const juce::StringArray& lines)
{
    // The returned audio file is what the lyrics sit beside: the lyrics file takes the same name
    // with the lrc extension, so the two are found together.
    const auto audio = AudioFixtures::writeHomeTone(name + ".wav", seconds);
    String lyrics;
    for (int i = 0; i < lines.size(); ++i)
        lyrics << "[00:" << String(2 * i).paddedLeft('0', 2) << ".00]" << lines[i] << "\n";
    // EXPECT rather than ASSERT, because gtest's ASSERT macros can only be used in functions
    // returning void and this one returns the file.
    EXPECT_TRUE(audio.withFileExtension("lrc").replaceWithText(lyrics));
    return audio;
}

// The answerer is set up before the drop, so any progress window the drop opens is let run to its
// end; it lasts only for this call.
bool dropAndLetItRun(MainComponent& main, const File& file)
{
    // Any box it is not told to answer is left to it as it stands.
    ModalAnswerer answerer;
    answerer.letProgressRun();
    return main.fileDroped(file);
}

/** A working set left in the temporary folder, as the last run leaves an open course. */
void leaveWorkingSet(const std::vector<CourseWorkingSet::Sentence>& sentences, int nowStatus = 0)
{
    // nowStatus goes straight to writeSentences; the default 0 is what the reopening test uses,
    // where the course comes back in learning.
    CourseWorkingSet set(6.0, rate);
    ASSERT_TRUE(set.wasCreated());
    ASSERT_TRUE(set.writeSentences(sentences, nowStatus));
}

/** Archives a review course due since the given date into the library, as archiving leaves it. */
void archiveReviewCourse(const String& reviewDate)
{
    // Two sentences of two seconds; only the second is made unfamiliar and due, so an opened
    // archive counts one due sentence.
    CourseWorkingSet set(6.0, rate);
    ASSERT_TRUE(set.wasCreated());
    auto sentences = OpenCourse::contiguous({2 * (int)rate, 2 * (int)rate});
    sentences[1].unfamiliar = true;
    sentences[1].reviewDate = reviewDate;
    // Written with status 1, as the review fixtures write their courses.
    ASSERT_TRUE(set.writeSentences(sentences, 1));
    auto course = set.readCourseText();
    // The date is set on the course root as well as on the sentence; the start-up tests see the
    // archive as due with 1 Jan 2020 and not with 2999.
    course->setAttribute(CourseModel::NextReviewDate, reviewDate);
    ASSERT_TRUE(course->writeTo(set.getCourseText()));

    const auto stem = set.getStem();
    // The ogg audio goes into the temporary folder beside the course text, so the archive below
    // carries both under the one stem.
    ASSERT_TRUE(set.writeOggCourseAudio(DocumentManager::TempDir().getChildFile(stem + ".ogg")));
    juce::ZipFile::Builder archive;
    // Every file directly in the temporary folder, not its subfolders, is added at the strongest
    // compression level.
    for (const auto& file : DocumentManager::TempDir().findChildFiles(File::findFiles, false, "*"))
        archive.addFile(file, 9);
    // The archive is named after the stem with the mqz extension and placed in the library folder.
    const auto target = DocumentManager::CourseDir().getChildFile(stem + ".mqz");
    // create() leaves an empty file; setPosition(0) makes the stream write from its start, since a
    // JUCE FileOutputStream otherwise begins at the end of an existing file.
    ASSERT_TRUE(target.create().wasOk());
    {
        // The stream's scope ends before the temporary folder is deleted, so the archive is
        // flushed and closed first.
        juce::FileOutputStream out(target);
        ASSERT_TRUE(out.setPosition(0));
        ASSERT_TRUE(archive.writeToStream(out, nullptr));
    }
    // Only the archive is left, so a start afterwards finds no working set to reopen and sees just
    // the library's due course.
    ASSERT_TRUE(DocumentManager::TempDir().deleteRecursively());
}

String statusField(MainComponent& main, int type)
{
    return main.getStatusBar().getInfo(type);
}
} // namespace

//==============================================================================
TEST(CourseControllerLoad, ARecordingWithLyricsShowsOneBlockPerLineAndItsTitle)
{
    // juce::Time counts months from zero, so this is 2 April 2017, 15:30:07 local time; it gives
    // the course file name 2017-0402-1530-07.xml and the date in the window title below.
    Clock::setFixedTime(juce::Time(2017, 3, 2, 15, 30, 7, 0, true));
    OpenWorkspace workspace;
    // The workspace gets its size before the drop, so the strip's view width the zoom is measured
    // against is known.
    workspace.layOut(1000, 700);
    auto& main = workspace.main();
    const auto audio = writeRecordingWithLyrics("Lesson 1", 6.0, {"One.", "Two.", "Three."});

    ASSERT_TRUE(dropAndLetItRun(main, audio));
    ASSERT_TRUE(workspace.controller().isCourseOpen());
    // The course text is named after the fixed clock: year, month and day, then hours and minutes,
    // then seconds.
    EXPECT_EQ(workspace.model().getCourseFile().getFileName(), "2017-0402-1530-07.xml");
    EXPECT_EQ(workspace.window().getName(), "qZ - Lesson 1 (2017-04-02)" + TRANS(" - Learning..."));

    // One block per lyrics line on the strip, laid end to end from the left edge.
    auto* strip = main.getThumbsContainer();
    auto& thumbs = workspace.model().getThumbs();
    ASSERT_EQ(thumbs.size(), 3);
    // Blocks are checked end to end: each starts where the one before ended, the first at 0.
    int x = 0;
    for (auto* block : thumbs)
    {
        EXPECT_EQ(block->getParentComponent(), strip);
        EXPECT_TRUE(block->isVisible());
        EXPECT_EQ(block->getX(), x);
        EXPECT_GT(block->getWidth(), 0);
        x = block->getRight();
    }
    // The strip was zoomed in until it fills the view.
    EXPECT_GE(strip->getAllThumbsWidth(), main.getThumbsViewport().getMaximumVisibleWidth());

    // And one block per line on the pages, under one another on the first page.
    auto* pages = main.getPagesContainer();
    ASSERT_EQ(pages->getNumPages(), 1);
    auto& pageViews = workspace.model().getPages();
    ASSERT_EQ(pageViews.size(), 3);
    for (int i = 0; i < pageViews.size(); ++i)
    {
        EXPECT_EQ(pageViews[i]->getParentComponent(), pages->getPage(0));
        EXPECT_TRUE(pageViews[i]->isVisible());
        // For the third line, i = 2, the expected top is sentenceTop + 2 * sentencePitch.
        EXPECT_EQ(pageViews[i]->getY(), Page::sentenceTop + Page::sentencePitch * i);
    }

    // None of the new lines is unfamiliar yet, so the count is "0".
    EXPECT_EQ(statusField(main, StatusBar::unfamiliarCount), "0");
    EXPECT_EQ(statusField(main, StatusBar::sentenceCount), "3");
    EXPECT_EQ(statusField(main, StatusBar::selectedNumber), "1 -");
    // The first sentence is selected; it spans two seconds, the distance between its stamp and the
    // next.
    EXPECT_EQ(statusField(main, StatusBar::selectedLength), "0:02.00");
    // Three lines two seconds apart in a six-second recording give a course of six seconds.
    EXPECT_EQ(statusField(main, StatusBar::courseLength), "0:06.00");
}

TEST(CourseControllerLoad, TheZoomStopsAtItsMaximumForACourseTooShortToFillTheStrip)
{
    OpenWorkspace workspace(
        []
        {
            CourseWorkingSet set(6.0, rate);
            ASSERT_TRUE(set.wasCreated());
            // One sentence of only 10 samples, far too short to fill the strip at any zoom.
            ASSERT_TRUE(set.writeSentences(OpenCourse::contiguous({10})));
            // Left in the temporary folder, it is opened at the start.
        });
    ASSERT_TRUE(workspace.controller().isCourseOpen());
    // Checked exactly: the zoom must sit on the cap itself, not near it.
    EXPECT_DOUBLE_EQ(GlobalData::widthZoomFactor, ThumbsContainer::maximumZoom);
    EXPECT_LT(workspace.main().getThumbsContainer()->getAllThumbsWidth(),
              workspace.main().getThumbsViewport().getMaximumVisibleWidth());

    // A wider window, as when the window manager's answer comes after the course opened: the
    // strip still can't be filled, and the zoom stays at its maximum. Back at the first width
    // (the window manager's frame widens and narrows a new window by a few pixels) it is still
    // the maximum.
    const int width = workspace.base().getWidth();
    const int height = workspace.base().getHeight();
    // Widths width+400, width, width+6 and width in turn; after each relayout the zoom must still
    // be the cap.
    for (int step : {400, 0, 6, 0})
    {
        workspace.layOut(width + step, height);
        EXPECT_DOUBLE_EQ(GlobalData::widthZoomFactor, ThumbsContainer::maximumZoom) << "at " << width + step;
    }
}

TEST(CourseControllerLoad, TheOpenDialogTakesEachKindOfFileToItsRoad)
{
    OpenWorkspace workspace;
    auto& controller = workspace.controller();
    // A cda name holding only text, so it fails as CD audio.
    const auto track = homeFile("Track01.cda");
    ASSERT_TRUE(track.replaceWithText("not a track"));
    // A tone of 0.4 seconds, which the open road refuses with two boxes.
    const auto shortAudio = AudioFixtures::writeHomeTone("short.wav", 0.4);
    const auto recording = writeRecordingWithLyrics("lesson", 6.0, {"One.", "Two."});
    // Upper-case QZC extension over text that isn't a ZIP archive.
    const auto courseware = homeFile("UNIT3.QZC");
    ASSERT_TRUE(courseware.replaceWithText("no ZIP archive"));

    struct Alert
    {
        String title, message;
        juce::MessageBoxIconType icon;
    };
    // The first box seen is always the file chooser; the alerts must follow in this order, so the
    // count is the alerts plus one.
    const auto expectAlerts = [](const ModalAnswerer& answerer, const std::vector<Alert>& alerts)
    {
        ASSERT_EQ(answerer.seen().size(), alerts.size() + 1);
        EXPECT_EQ(answerer.seen()[0].kind, ModalAnswerer::Kind::fileChooser);
        EXPECT_EQ(answerer.seen()[0].title, TRANS("Select an audio file and open it"));
        for (size_t i = 0; i < alerts.size(); ++i)
        {
            EXPECT_EQ(answerer.seen()[i + 1].title, alerts[i].title);
            EXPECT_EQ(answerer.seen()[i + 1].message, alerts[i].message);
            EXPECT_EQ(answerer.seen()[i + 1].icon, alerts[i].icon);
        }
    };

    {
        // Cancel in the chooser: nothing is loaded and no alert follows.
        ModalAnswerer answerer;
        answerer.cancel();
        EXPECT_FALSE(controller.learnNewCourse());
        expectAlerts(answerer, {});
    }
    {
        ModalAnswerer answerer;
        answerer.chooseFile(track);
        answerer.press(TRANS("OK"));
        EXPECT_FALSE(controller.learnNewCourse());
        expectAlerts(answerer, {{TRANS("Ah oh"), TRANS("This file isn't a valid CD audio."),
                                 juce::MessageBoxIconType::InfoIcon}});
    }
    {
        // Courseware is told by its extension in any letter case, and never taken for audio.
        ModalAnswerer answerer;
        answerer.chooseFile(courseware);
        answerer.press(TRANS("OK"));
        EXPECT_FALSE(controller.learnNewCourse());
        expectAlerts(answerer, {{TRANS("Ah oh"),
                                 TRANS("Courseware load failed!") + "\r\n\r\n" + courseware.getFullPathName(),
                                 juce::MessageBoxIconType::InfoIcon}});
    }
    {
        // The open dialog names its failure "Message", where a drop says "Ah oh".
        ModalAnswerer answerer;
        answerer.chooseFile(shortAudio);
        answerer.press(TRANS("OK"));
        // Two OKs, one for each of the two boxes this file brings.
        answerer.press(TRANS("OK"));
        EXPECT_FALSE(controller.learnNewCourse());
        expectAlerts(answerer,
                     {{TRANS("Ah oh"), TRANS("Invalid audio file!"), juce::MessageBoxIconType::InfoIcon},
                      {TRANS("Message"), TRANS("File load failed!"), juce::MessageBoxIconType::WarningIcon}});
    }
    // After all four refusals nothing is open and no working set was left behind.
    EXPECT_FALSE(controller.isCourseOpen());
    EXPECT_FALSE(DocumentManager::TempDir().exists());

    ModalAnswerer answerer;
    answerer.chooseFile(recording);
    answerer.letProgressRun();
    // The two lyrics lines become the two sentences.
    EXPECT_TRUE(controller.learnNewCourse());
    EXPECT_EQ(workspace.model().getNumSentences(), 2);
}

TEST(CourseControllerLoad, TheOpenDialogListsFlacRecordingsBesideTheOthersAndOpensThem)
{
    OpenWorkspace workspace;
    // A folder of three files: a wav, a flac and a text file that the chooser is expected to leave
    // out.
    const auto folder = homeFile("recordings");
    ASSERT_TRUE(folder.createDirectory().wasOk());
    const auto tone = AudioFixtures::silenceThenSine(1, rate, 0.0, 2.0, 440.0, 0.5f);
    const auto talk = folder.getChildFile("talk.wav");
    ASSERT_TRUE(AudioFixtures::writeWav(talk, tone, rate));
    const auto song = folder.getChildFile("song.flac");
    const auto source = homeFile("song-source.wav");
    ASSERT_TRUE(AudioFixtures::writeWav(source, tone, rate));
    // The flac is encoded from a wav by the flac command-line tool, so the test depends on that
    // tool being installed.
    ASSERT_TRUE(AudioFixtures::runTool(
        {"flac", "--silent", "--force", "-o", song.getFullPathName(), source.getFullPathName()}));
    ASSERT_TRUE(folder.getChildFile("notes.txt").replaceWithText("not audio"));

    // What the chooser's list shows once it has read the folder, as the learner sees it.
    juce::StringArray listed;
    ModalAnswerer answerer;
    // This runs on the chooser's window before the file is chosen, and reads its list as shown.
    answerer.handle(
        [&](juce::Component& window)
        {
            auto* browser = ModalAnswerer::findContent<juce::FileBrowserComponent>(window);
            auto* rows = ModalAnswerer::findContent<juce::FileListComponent>(window);
            ASSERT_NE(browser, nullptr);
            ASSERT_NE(rows, nullptr);
            browser->setRoot(folder);
            auto& list = rows->directoryContentsList;
            // The list loads on its own thread; the message loop is pumped in 20 ms slices until
            // it stops loading or ten seconds pass.
            const auto giveUp = juce::Time::getMillisecondCounter() + 10000;
            while (list.isStillLoading() && juce::Time::getMillisecondCounter() < giveUp)
                juce::MessageManager::getInstance()->runDispatchLoopUntil(20);
            for (int i = 0; i < list.getNumFiles(); ++i)
                listed.add(list.getFile(i).getFileName());
        });
    answerer.chooseFile(song);
    answerer.letProgressRun();
    EXPECT_TRUE(workspace.controller().learnNewCourse());

    // Sorted with case counted, so the joined names compare in a fixed order whatever order the
    // list read them in.
    listed.sort(false);
    EXPECT_EQ(listed.joinIntoString(", "), "song.flac, talk.wav");
    EXPECT_TRUE(workspace.controller().isCourseOpen());
    // The opened course names the flac itself as its audio.
    EXPECT_EQ(workspace.model().getCourseTree()[CourseModel::AudioFile].toString(), song.getFullPathName());
}

TEST(CourseControllerLoad, AChainedOggWhoseLaterStreamHasFewerChannelsIsRefusedOnEveryRoad)
{
    OpenWorkspace workspace;
    // `cat stereo.ogg mono.ogg`, as oggenc makes the two.
    juce::MemoryBlock chained;
    // Stereo first, then mono, so the later stream has fewer channels.
    for (const int channels : {2, 1})
    {
        const auto wav = homeFile("part" + String(channels) + ".wav");
        const auto ogg = wav.withFileExtension("ogg");
        ASSERT_TRUE(AudioFixtures::writeWav(
            wav, AudioFixtures::silenceThenSine(channels, rate, 0.0, 2.0, 440.0, 0.5f), rate));
        // Each part gets its own serial number, the channel count, so the two ogg streams differ
        // in serial as chained streams do.
        ASSERT_TRUE(AudioFixtures::runTool({"oggenc", "--quiet", "--serial", String(channels), "-o",
                                            ogg.getFullPathName(), wav.getFullPathName()}));
        juce::MemoryBlock part;
        ASSERT_TRUE(ogg.loadFileAsData(part));
        // The bytes of the two files are joined one after the other.
        chained.append(part.getData(), part.getSize());
    }
    const auto chain = homeFile("chained.ogg");
    ASSERT_TRUE(chain.replaceWithData(chained.getData(), chained.getSize()));

    {
        // Clicked in the side browser: nothing to play.
        BrowserListenComponent preview;
        // The side browser's preview refuses the file and reports false.
        EXPECT_FALSE(preview.setAudioFile(chain));
    }
    {
        ModalAnswerer answerer;
        answerer.press(TRANS("OK"));
        EXPECT_FALSE(workspace.main().fileDroped(chain));
        answerer.expectDone();
        ASSERT_EQ(answerer.seen().size(), 1u);
        // A drop shows one box with this message.
        EXPECT_EQ(answerer.seen()[0].message, TRANS("Can't recognize and load this file."));
    }
    {
        ModalAnswerer answerer;
        answerer.chooseFile(chain);
        answerer.press(TRANS("OK"));
        answerer.press(TRANS("OK"));
        // The open dialog shows the chooser and then two boxes, hence two OKs and three boxes
        // seen.
        EXPECT_FALSE(workspace.controller().learnNewCourse());
        answerer.expectDone();
        ASSERT_EQ(answerer.seen().size(), 3u);
        EXPECT_EQ(answerer.seen()[1].message, TRANS("Invalid audio file!"));
        EXPECT_EQ(answerer.seen()[2].message, TRANS("File load failed!"));
    }
    EXPECT_FALSE(workspace.controller().isCourseOpen());
    // No road left a working set behind.
    EXPECT_FALSE(DocumentManager::TempDir().exists());
}

TEST(CourseControllerLoad, ANewCourseAfterAFailedReopenAsksBeforeTheLeftCourseGoes)
{
    // The course left from the last run, whose recording was moved away since: its reopening
    // fails at the start, and its texts and marks are still in the temporary folder.
    String leftStem;
    auto sentences = OpenCourse::contiguous({2 * (int)rate, 2 * (int)rate});
    // The second sentence carries typed text and is due, as a course in progress would.
    sentences[1].foreign = "Typed by the learner.";
    sentences[1].unfamiliar = true;
    sentences[1].reviewDate = "1 Jan 2020";
    // Made inside the setup, before the workspace starts, so it catches the box the failed
    // reopening shows; held by pointer so it outlives the setup.
    std::unique_ptr<ModalAnswerer> startUp;
    OpenWorkspace workspace(
        [&]
        {
            // And a course of the library due for review, which the start doesn't open.
            systemModel->atLeastUnreview = 5;
            // The course file name follows the clock, as the first load test shows, so moving the
            // clock by an hour between the archive and the left course keeps their names apart.
            Clock::setFixedTime(juce::Time(2026, 4, 1, 9, 0, 0, 0, true));
            archiveReviewCourse("1 Jan 2020");
            Clock::setFixedTime(juce::Time(2026, 4, 1, 10, 0, 0, 0, true));
            CourseWorkingSet set(6.0, rate);
            ASSERT_TRUE(set.wasCreated());
            ASSERT_TRUE(set.writeSentences(sentences));
            leftStem = set.getStem();
            // The recording is moved away, so reopening the left course fails.
            ASSERT_TRUE(set.getAudioFile().moveFileTo(set.getAudioFile().getSiblingFile("moved.wav")));
            startUp = std::make_unique<ModalAnswerer>();
            startUp->press(TRANS("OK"));
        });
    ASSERT_NE(startUp, nullptr);
    startUp->expectDone();
    ASSERT_EQ(startUp->seen().size(), 1u);
    EXPECT_EQ(startUp->seen()[0].title, TRANS("Load course failed."));
    // Released here so later boxes are not caught by it.
    startUp.reset();
    auto& controller = workspace.controller();
    ASSERT_FALSE(controller.isCourseOpen());
    const auto leftFiles = OpenWorkspace::filesInTemporaryFolder();
    // Only the left course's two files remain; its recording was moved out.
    ASSERT_EQ(leftFiles.joinIntoString(" "), leftStem + ".smg " + leftStem + ".xml");
    // One due sentence from the left course and one from the library's archive.
    EXPECT_EQ(controller.getNumDueSentences(), 2);

    const auto recording = writeRecordingWithLyrics("another", 6.0, {"One.", "Two.", "Three."});
    // The same question is asked on every road that would replace the left course.
    const auto question = TRANS("Are you sure you want to give up this course?") + "\r\n\r\n" +
                          TRANS("This action can't be undo.");
    {
        // Kept: nothing is written beside it.
        ModalAnswerer answerer;
        answerer.chooseFile(recording);
        answerer.press(TRANS("Cancel"));
        EXPECT_FALSE(controller.learnNewCourse());
        answerer.expectDone();
        ASSERT_EQ(answerer.seen().size(), 2u);
        EXPECT_EQ(answerer.seen()[1].kind, ModalAnswerer::Kind::question);
        EXPECT_EQ(answerer.seen()[1].message, question);
        // Cancel at the question leaves the temporary folder exactly as it was.
        EXPECT_EQ(OpenWorkspace::filesInTemporaryFolder(), leftFiles);
        EXPECT_FALSE(controller.isCourseOpen());
    }
    {
        // The due course isn't unpacked over it either.
        ModalAnswerer answerer;
        answerer.press(TRANS("Cancel"));
        // Reviewing asks the question straight away, with no chooser, and Cancel leaves the due
        // course in the library.
        EXPECT_FALSE(controller.reviewCourse());
        answerer.expectDone();
        ASSERT_EQ(answerer.seen().size(), 1u);
        EXPECT_EQ(answerer.seen()[0].message, question);
        EXPECT_EQ(OpenWorkspace::filesInTemporaryFolder(), leftFiles);
        EXPECT_EQ(controller.getNumDueCourses(), 1);
    }
    {
        // Given up: the chosen recording becomes the one course of the temporary folder.
        Clock::setFixedTime(juce::Time(2026, 4, 1, 11, 0, 0, 0, true));
        ModalAnswerer answerer;
        answerer.chooseFile(recording);
        answerer.press(TRANS("OK"));
        answerer.letProgressRun();
        EXPECT_TRUE(controller.learnNewCourse());
        answerer.expectDone();
        // Three boxes: the chooser, the question, and one more before the course opened.
        ASSERT_EQ(answerer.seen().size(), 3u);
        EXPECT_EQ(answerer.seen()[1].message, question);
    }
    ASSERT_TRUE(controller.isCourseOpen());
    EXPECT_EQ(workspace.model().getCourseTree()[CourseModel::AudioFile].toString(),
              recording.getFullPathName());
    EXPECT_EQ(workspace.model().getNumSentences(), 3);
    const auto files = OpenWorkspace::filesInTemporaryFolder();
    // Two files sharing one stem: the new course alone, with the left course text gone.
    ASSERT_EQ(files.size(), 2);
    EXPECT_FALSE(files.contains(leftStem + ".xml"));
    EXPECT_EQ(files[0].upToLastOccurrenceOf(".", false, false),
              files[1].upToLastOccurrenceOf(".", false, false));
    // Only the archive's due sentence is left once the left course has gone.
    EXPECT_EQ(controller.getNumDueSentences(), 1);
}

//==============================================================================
TEST(CourseControllerStart, ACourseLeftInTheTemporaryFolderIsReopened)
{
    auto sentences = OpenCourse::contiguous({2 * (int)rate, 2 * (int)rate, 2 * (int)rate});
    // Two of them due: the left course's due sentences are counted with the library's.
    for (int i : {0, 2})
    {
        // The first and third sentences are made due; the middle one is not.
        sentences[(size_t)i].unfamiliar = true;
        sentences[(size_t)i].reviewDate = "1 Jan 2020";
    }
    OpenWorkspace workspace(
        [&]
        {
            leaveWorkingSet(sentences);
            // With zero due courses needed, the setting doesn't keep the left course from being
            // reopened.
            systemModel->atLeastUnreview = 0;
        });

    ASSERT_TRUE(workspace.controller().isCourseOpen());
    EXPECT_TRUE(workspace.model().isLearning());
    EXPECT_EQ(workspace.model().getNumSentences(), 3);
    // Both due sentences of the reopened course are counted.
    EXPECT_EQ(workspace.controller().getNumDueSentences(), 2);
    EXPECT_TRUE(workspace.window().getName().endsWith(TRANS(" - Learning...")));
}

TEST(CourseControllerStart, StrayFilesWithoutACourseTextAreDeleted)
{
    OpenWorkspace workspace(
        []
        {
            // Files with no course text beside them; the start deletes the whole temporary folder
            // and opens nothing.
            ASSERT_TRUE(DocumentManager::TempDir().getChildFile("2017-0402-1530-07.smg").create().wasOk());
            ASSERT_TRUE(DocumentManager::TempDir().getChildFile("CD-Track01.wav").create().wasOk());
        });
    EXPECT_FALSE(workspace.controller().isCourseOpen());
    EXPECT_FALSE(DocumentManager::TempDir().exists());
    // With no course, the title is the bare name.
    EXPECT_EQ(workspace.window().getName(), "qZ");
}

TEST(CourseControllerStart, EnoughDueCoursesOpenTheFirstForReview)
{
    OpenWorkspace workspace(
        []
        {
            archiveReviewCourse("1 Jan 2020");
            // One due course meets a setting of one, so the start opens it for review.
            systemModel->atLeastUnreview = 1;
        });

    ASSERT_TRUE(workspace.controller().isCourseOpen());
    EXPECT_FALSE(workspace.model().isLearning());
    // The opened course leaves the due list.
    EXPECT_EQ(workspace.controller().getNumDueCourses(), 0);
    // The archive's single due sentence.
    EXPECT_EQ(workspace.controller().getNumDueSentences(), 1);
    EXPECT_TRUE(workspace.window().getName().endsWith(TRANS(" - Reviewing...")));
}

TEST(CourseControllerStart, FewerDueCoursesThanTheSettingOpenNothing)
{
    OpenWorkspace workspace(
        []
        {
            archiveReviewCourse("1 Jan 2020");
            // Two needed and only one due, so nothing opens and the course stays in the due list.
            systemModel->atLeastUnreview = 2;
        });
    EXPECT_FALSE(workspace.controller().isCourseOpen());
    EXPECT_EQ(workspace.controller().getNumDueCourses(), 1);
    EXPECT_FALSE(DocumentManager::TempDir().exists());
}

TEST(CourseControllerStart, ACourseNotYetDueIsNotOffered)
{
    OpenWorkspace workspace(
        []
        {
            // A date far in the future, so the course is never counted as due.
            archiveReviewCourse("1 Jan 2999");
            systemModel->atLeastUnreview = 0;
        });
    EXPECT_FALSE(workspace.controller().isCourseOpen());
    EXPECT_EQ(workspace.controller().getNumDueCourses(), 0);
}

//==============================================================================
TEST(CourseControllerClose, GivingUpAsksAndOnlyOkClearsTheWorkspace)
{
    OpenWorkspace workspace;
    auto& main = workspace.main();
    ASSERT_TRUE(dropAndLetItRun(main, writeRecordingWithLyrics("lesson", 6.0, {"One.", "Two."})));
    const auto workingSet = OpenWorkspace::filesInTemporaryFolder();
    const auto title = workspace.window().getName();

    {
        ModalAnswerer answerer;
        answerer.press(TRANS("Cancel"));
        // Cancel at the confirmation: course, files and title stay as they were.
        workspace.controller().giveUpCurrentCourse();
        ASSERT_EQ(answerer.seen().size(), 1u);
        EXPECT_EQ(answerer.seen()[0].title, TRANS("Confirm"));
        EXPECT_EQ(answerer.seen()[0].message, TRANS("Are you sure you want to give up this course?") +
                                                  "\r\n\r\n" + TRANS("This action can't be undo."));
        EXPECT_EQ(answerer.seen()[0].icon, juce::MessageBoxIconType::QuestionIcon);
    }
    EXPECT_TRUE(workspace.controller().isCourseOpen());
    EXPECT_EQ(OpenWorkspace::filesInTemporaryFolder(), workingSet);
    EXPECT_EQ(workspace.window().getName(), title);

    {
        ModalAnswerer answerer;
        answerer.press(TRANS("OK"));
        // OK clears the course, the temporary folder, the title, the strip, the pages and the
        // status bar, and resets the zoom to 1.0.
        workspace.controller().giveUpCurrentCourse();
    }
    EXPECT_FALSE(workspace.controller().isCourseOpen());
    EXPECT_FALSE(DocumentManager::TempDir().exists());
    EXPECT_EQ(workspace.window().getName(), "qZ");
    EXPECT_EQ(workspace.model().getThumbs().size(), 0);
    EXPECT_EQ(main.getPagesContainer()->getNumPages(), 0);
    // Every status field goes back to zero.
    EXPECT_EQ(workspace.statusTexts(),
              juce::StringArray({"0", "0", "0", "00:00.00", "00:00.00", "00:00.00"}));
    EXPECT_DOUBLE_EQ(GlobalData::widthZoomFactor, 1.0);

    // With the workspace empty, the next recording can be opened.
    EXPECT_TRUE(dropAndLetItRun(main, homeFile("lesson.wav")));
}

TEST(CourseControllerClose, AWorkingSetDeletedWhileOpenIsNeverMadeAgainBySaving)
{
    {
        OpenWorkspace workspace;
        ASSERT_TRUE(dropAndLetItRun(workspace.main(), writeRecordingWithLyrics("lesson", 6.0, {"One."})));
        // The working set is deleted while the course is still open.
        ASSERT_TRUE(DocumentManager::TempDir().deleteRecursively());

        // An edit starts the delayed save; closing the workspace saves once more.
        workspace.controller().setCourseTitle("Renamed");
        // 400 ms of message loop lets the delayed save started by the edit run.
        juce::MessageManager::getInstance()->runDispatchLoopUntil(400);
        EXPECT_FALSE(DocumentManager::TempDir().exists());
    }
    // Closing the workspace at the scope's end saved once more, and still nothing was made.
    EXPECT_FALSE(DocumentManager::TempDir().exists());

    // And the next start finds nothing to reopen.
    OpenWorkspace next;
    EXPECT_FALSE(next.controller().isCourseOpen());
}

TEST(CourseControllerClose, TheReplayLetsGoOfTheCourseAudioBeforeItGoes)
{
    // The replay reads through a reader over the model's own: left holding it while the course
    // is cleared or another is loaded, its thread would read freed memory.
    const struct
    {
        const char* road;
        // Each road gets the controller and either clears it or loads the course again.
        std::function<void(CourseController&)> run;
    } roads[] = {
        {"giving up", [](CourseController& controller) { controller.resetToEmpty(); }},
        {"loading again", [](CourseController& controller)
         { controller.loadGivenCourse(DocumentManager::getCourseFile(DocumentManager::courseText)); }},
    };
    for (const auto& road : roads)
    {
        OpenWorkspace workspace(
            [] {
                leaveWorkingSet(OpenCourse::contiguous({2 * (int)rate, 2 * (int)rate}));
            });
        ASSERT_TRUE(workspace.controller().isCourseOpen()) << road.road;
        auto& replay = workspace.main().getCommandCenter()->getReplayPlayer();
        // Playing the replay makes the replay player open a reader, which must be there before the
        // road runs.
        ASSERT_TRUE(commandManager->invokeDirectly(CommandCenter::replaySentence, false)) << road.road;
        ASSERT_NE(replay.readerSource, nullptr) << road.road;

        road.run(workspace.controller());
        // After either road the replay holds no reader and is not playing.
        EXPECT_EQ(replay.readerSource, nullptr) << road.road;
        EXPECT_FALSE(replay.transportSource.isPlaying()) << road.road;
        // The working set is removed after each road, so the next road's start finds only the one
        // its own setup leaves.
        DocumentManager::TempDir().deleteRecursively();
    }
}
