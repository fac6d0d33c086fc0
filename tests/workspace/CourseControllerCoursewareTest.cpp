// Courseware in the whole workspace: generating it from the open course (the save chooser, the
// rendered audio, the stripped course text, the file that replaces an old one only when whole)
// and loading it as a new learning course, with the refusals and the hostile files that must leave
// no working set behind to block the next course.
#include "workspace/CourseController.h"

#include "engine/ArchiveJob.h"
#include "engine/Clock.h"
#include "engine/CourseModel.h"
#include "engine/CoursewareFile.h"
#include "engine/DocumentManager.h"
#include "engine/SystemModel.h"
#include "workspace/Main.h"
#include "workspace/MainComponent.h"
#include "workspace/MainWindow.h"

#include "harness/CourseWorkingSet.h"
#include "harness/FileFaults.h"
#include "harness/FolderContents.h"
#include "harness/ModalAnswerer.h"
#include "harness/OpenCourse.h"
#include "harness/OpenWorkspace.h"
#include "harness/ZeroStream.h"

#include <gtest/gtest.h>

#include <numeric>

using juce::File;
using juce::String;

namespace
{
// Sample rate of the course that leaveCourse writes; at this rate sentenceSamples is one and a
// half seconds (66150 / 44100).
const int rate = 44100;
// Four sentences of a second and a half fill the six seconds of the recording.
const int sentenceSamples = 66150;
// The title set on the open course; the test expects the chooser to offer it as offeredName, with
// the slash, a path separator, turned into a hyphen and ".qzc" added.
const String courseName = "Listening/Unit 3";
const String offeredName = "Listening-Unit 3.qzc";

/** A course left in the temporary folder for the workspace to reopen: four sentences with both
    texts, the second and the fourth unfamiliar with review figures; a review course has its
    rendered audio beside it. */
void leaveCourse(int nowStatus)
{
    // Six seconds at 44100 Hz is 264600 samples, exactly the four sentences of 66150 that follow.
    CourseWorkingSet set(6.0, rate);
    ASSERT_TRUE(set.wasCreated());
    // Back-to-back sentences, so sentence i starts at i * 66150; the first test checks that on
    // load.
    auto sentences =
        OpenCourse::contiguous({sentenceSamples, sentenceSamples, sentenceSamples, sentenceSamples});
    for (int i = 0; i < 4; ++i)
    {
        auto& s = sentences[(size_t)i];
        s.foreign = "Sentence " + String(i);
        s.native = "Satz " + String(i);
        // Sentences 1 and 3 are rebuilt with the review flag and figures; after a load the flag
        // must survive and the figures must be gone.
        if (i % 2 == 1)
            s = {s.start, s.end, s.foreign, s.native, true, 5, 3, 2, "4 Apr 2017"};
    }
    // Only a review course gets its rendered audio written beside it in the temporary folder,
    // named after the working set's stem.
    if (nowStatus != 0)
    {
        ASSERT_TRUE(set.writeOggCourseAudio(DocumentManager::TempDir().getChildFile(set.getStem() + ".ogg")));
    }
    // The status goes into the course text; the generated courseware must carry 0 whatever is
    // passed here.
    ASSERT_TRUE(set.writeSentences(sentences, nowStatus));
}

/** A learning course of two seconds at that rate cut into sentences of uneven lengths. */
void leaveUnevenCourse(double courseRate)
{
    // A two-second recording at the given rate, so the sentence lengths change with the rate in
    // generateAndLoadBack.
    CourseWorkingSet set(2.0, courseRate);
    ASSERT_TRUE(set.wasCreated());
    auto sentences = OpenCourse::unevenlyCut(set.getLengthInSamples(), 24);
    for (size_t i = 0; i < sentences.size(); ++i)
        sentences[i].foreign = "Sentence " + String((int)i);
    ASSERT_TRUE(set.writeSentences(sentences));
}

// Reads one entry of a ZIP archive as XML. A name that isn't in the archive gives no stream and so
// null, and text that doesn't parse gives null from parseXML.
std::unique_ptr<juce::XmlElement> entryText(const File& archive, const String& name)
{
    juce::ZipFile zip(archive);
    std::unique_ptr<juce::InputStream> stream(zip.createStreamForEntry(zip.getIndexOfFileName(name)));
    return stream == nullptr ? nullptr : juce::parseXML(stream->readEntireStreamAsString());
}

// Where the chooser's offered file lands in a folder; every test writes and checks this one path.
File targetIn(const File& folder)
{
    return folder.getChildFile(offeredName);
}

class CoursewareTest : public testing::Test
{
protected:
    // A fixed clock makes the time-stamped stem of a loaded course and its learn date predictable,
    // so the tests can compare them with DocumentManager::getCurrentTimeString and Clock::now.
    CoursewareTest() { Clock::setFixedTime(juce::Time(2017, 3, 2, 15, 30, 7, 0, true)); }

    // The lambda leaves the course before the workspace reopens it; the title is set afterwards
    // because the offered file name comes from it.
    std::unique_ptr<OpenWorkspace> start(int nowStatus = 0)
    {
        auto workspace = std::make_unique<OpenWorkspace>([nowStatus] { leaveCourse(nowStatus); });
        workspace->controller().setCourseTitle(courseName);
        return workspace;
    }

    /** Generates as the learner does: the offered name in the chooser, then the render and the
        waveform jobs run; `more` queues what comes between (the overwrite question). */
    static void generate(CourseController& controller, ModalAnswerer& answerer,
                         const std::function<void()>& more = {})
    {
        // The answers are queued before generateCourseware runs and are consumed in order:
        // chooser, then whatever `more` adds, then the two progress windows.
        answerer.chooseFile(targetIn(CoursewareFile::saveFolder()));
        if (more)
            more();
        answerer.letProgressRun();
        answerer.letProgressRun();
        // Runs last, since it opens the modal windows that the queued answers above reply to.
        controller.generateCourseware();
    }

    /** Generates courseware from an uneven course at the course rate, rendered at the render rate,
        and loads it back: every sentence must hold exactly the samples its audio became. */
    static void generateAndLoadBack(double courseRate, double renderRate)
    {
        // Both folders are emptied first because this runs fifteen times in a row, and a leftover
        // file would turn into an overwrite question or a refused load.
        DocumentManager::TempDir().deleteRecursively();
        CoursewareFile::saveFolder().deleteRecursively();
        OpenWorkspace workspace([courseRate] { leaveUnevenCourse(courseRate); });
        // The render rate is read when generating, so setting it after the workspace opens is
        // enough.
        systemModel->audioRenderSampleRate = renderRate;
        auto& controller = workspace.controller();
        auto& model = workspace.model();
        ASSERT_TRUE(controller.isCourseOpen());

        // The expected lengths are taken from the open course before it is reset, since the model
        // is emptied before the load.
        const auto expected = OpenCourse::renderedLengths(model, renderRate);
        {
            ModalAnswerer answerer;
            generate(controller, answerer);
            answerer.expectDone();
        }
        // The temporary folder is deleted after the reset because a load refuses a folder that
        // still holds files.
        controller.resetToEmpty();
        ASSERT_TRUE(DocumentManager::TempDir().deleteRecursively());

        {
            // Nothing is expected: a refusal's box would be reported.
            ModalAnswerer answerer;
            EXPECT_TRUE(controller.loadCourseware(targetIn(CoursewareFile::saveFolder())));
            answerer.expectDone();
        }
        ASSERT_TRUE(controller.isCourseOpen());
        // An empty string means every sentence lies on its expected samples; otherwise the string
        // describes the mismatch and is printed.
        const auto laidOut = OpenCourse::laidOutOtherwise(*model.getCourseTree().createXml(), expected);
        EXPECT_TRUE(laidOut.isEmpty()) << laidOut;
        // The accumulator starts as int64, so std::accumulate sums in 64 bits whatever the element
        // type.
        EXPECT_EQ(model.getReader()->lengthInSamples,
                  std::accumulate(expected.begin(), expected.end(), (juce::int64)0));
        controller.resetToEmpty();
    }

    /** A courseware file generated from a fresh learning course, kept outside the data folder. */
    File makeCourseware()
    {
        // The file is copied out of the save folder, so tests that delete or use the save folder
        // don't touch it.
        auto workspace = start();
        ModalAnswerer answerer;
        generate(workspace->controller(), answerer);
        answerer.expectDone();
        const auto kept = File::getSpecialLocation(File::userHomeDirectory).getChildFile(offeredName);
        EXPECT_TRUE(targetIn(CoursewareFile::saveFolder()).copyFileTo(kept));
        // The workspace is destroyed before its temporary folder is deleted, so the next workspace
        // starts with the empty folder a load requires.
        workspace.reset();
        EXPECT_TRUE(DocumentManager::TempDir().deleteRecursively());
        return kept;
    }
};
} // namespace

TEST_F(CoursewareTest, ACourseLearntOrReviewedGoesIntoCoursewareAndComesBackAsANewLearningCourse)
{
    // Status 0 is a course being learnt and 1 a course under review; both must give the same
    // courseware.
    for (const int nowStatus : {0, 1})
    {
        SCOPED_TRACE(nowStatus == 0 ? "a course being learnt" : "a course under review");
        auto workspace = start(nowStatus);
        auto& controller = workspace->controller();
        // A snapshot of the course, compared after generating to prove the course itself wasn't
        // changed.
        const auto openCourse = workspace->model().getCourseTree().toXmlString();
        const auto target = targetIn(CoursewareFile::saveFolder());
        {
            ModalAnswerer answerer;
            generate(controller, answerer);
            answerer.expectDone();
            // Checked before indexing seen()[0], so a missing chooser fails here instead of
            // reading past the end.
            ASSERT_GE(answerer.seen().size(), 1u);
            const auto& chooser = answerer.seen()[0];
            EXPECT_EQ(chooser.kind, ModalAnswerer::Kind::fileChooser);
            EXPECT_EQ(chooser.title, TRANS("Generate courseware"));
            EXPECT_EQ(chooser.folder, CoursewareFile::saveFolder());
            EXPECT_EQ(chooser.fileName, offeredName);
            // Three windows: the chooser and the two progress windows queued by generate.
            EXPECT_EQ(answerer.seen().size(), 3u);
        }

        // The file holds the three entries; nothing is left of the scratch folder, and the open
        // course is as it was.
        const String stem = "Listening-Unit 3";
        EXPECT_EQ(FolderContents::entriesOf(target),
                  juce::StringArray(stem + ".ogg", stem + ".smg", stem + ".xml"));
        // Generating works in a scratch folder, which must be gone afterwards.
        EXPECT_FALSE(CoursewareFile::scratchFolder().exists());
        EXPECT_EQ(workspace->model().getCourseTree().toXmlString(), openCourse);
        EXPECT_TRUE(controller.isCourseOpen());

        const auto text = entryText(target, stem + ".xml");
        ASSERT_NE(text, nullptr);
        // Default -1, so a missing attribute fails instead of passing as 0.
        EXPECT_EQ(text->getIntAttribute(CourseModel::NowStatus, -1), 0);
        // CourseLength is the last sample index: 4 * 66150 - 1 = 264599.
        EXPECT_EQ(text->getIntAttribute(CourseModel::CourseLength), 4 * sentenceSamples - 1);
        EXPECT_FALSE(text->hasAttribute(CourseModel::NextReviewDate.toString()));
        EXPECT_FALSE(text->hasAttribute(CourseModel::AudioFile.toString()));

        // Given up, and opened again from the file.
        controller.resetToEmpty();
        ASSERT_TRUE(controller.loadCourseware(target));
        // With the clock fixed this is the stem the load gives the new working set.
        const auto newStem = DocumentManager::getCurrentTimeString(true);
        EXPECT_EQ(OpenWorkspace::filesInTemporaryFolder(),
                  juce::StringArray(newStem + ".smg", newStem + ".xml", "courseware-" + newStem + ".ogg"));
        auto& model = workspace->model();
        EXPECT_TRUE(model.isLearning());
        // On load, the audio is the full 264600 samples, one more than the stored CourseLength.
        EXPECT_EQ(model.getReader()->lengthInSamples, 4 * sentenceSamples);
        EXPECT_EQ(
            model.getValue(-1, CourseModel::AudioFile).toString(),
            DocumentManager::TempDir().getChildFile("courseware-" + newStem + ".ogg").getFullPathName());
        // The loaded course counts as learnt from now, not from the sender's date.
        EXPECT_EQ(model.getValue(-1, CourseModel::LearnDate).toString(),
                  Clock::now().toString(true, true, true, true));
        EXPECT_TRUE(workspace->window().getName().startsWith("qZ - " + courseName + " ("));
        ASSERT_EQ(model.getNumSentences(), 4);
        for (int i = 0; i < 4; ++i)
        {
            EXPECT_EQ(model.getValue(i, CourseModel::EnglishText).toString(), "Sentence " + String(i));
            EXPECT_EQ(model.getValue(i, CourseModel::ChineseText).toString(), "Satz " + String(i));
            // Only the review flag is carried over, for sentences 1 and 3.
            EXPECT_EQ((bool)model.getValue(i, CourseModel::NeedReview), i % 2 == 1);
            EXPECT_EQ((int)model.getValue(i, CourseModel::StartSamples), i * sentenceSamples);
            // The review figures of sentences 1 and 3 must not come back as properties.
            for (const auto* key : {&CourseModel::NextIntervalDays, &CourseModel::NextReviewDate,
                                    &CourseModel::TotalReviews, &CourseModel::CorrectTimes})
                EXPECT_FALSE(model.getCourseTree().getChild(i).hasProperty(*key)) << key->toString();
        }
        controller.resetToEmpty();
        workspace.reset();
        // Emptying the save folder lets the next status find no file and get no overwrite
        // question.
        ASSERT_TRUE(CoursewareFile::saveFolder().deleteRecursively());
    }
}

TEST_F(CoursewareTest, CoursewareOfEveryRenderRateLoadsBackWithEachSentenceOnItsOwnAudio)
{
    // Every rate the preferences offer, from recordings at the usual rates.
    const double renderRates[] = {11025.0, 22050.0, 44100.0, 48000.0, 96000.0};
    // Three recording rates times five render rates make fifteen round trips.
    const double courseRates[] = {44100.0, 48000.0, 96000.0};
    for (const double courseRate : courseRates)
        for (const double renderRate : renderRates)
        {
            SCOPED_TRACE(String(courseRate) + " Hz rendered at " + String(renderRate) + " Hz");
            generateAndLoadBack(courseRate, renderRate);
        }
}

TEST_F(CoursewareTest, AnOldCoursewareFileIsReplacedOnlyByAWholeNewOne)
{
    const String old("an older courseware file");
    // Each case pairs a failure with the one message box it must raise; an empty list means none.
    const struct
    {
        const char* what;
        bool readOnlyFolder;
        double renderRate;
        bool replaced;
        juce::StringArray messages;
    } cases[] = {
        {"written", false, 44100.0, true, {}},
        {"a folder that can't be written",
         true,
         44100.0,
         false,
         {"Unknown error: the courseware file write failed!"}},
        {"a sample rate that can't be rendered", false, 12345.0, false, {"Render audio data unsuccessful."}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        auto workspace = start();
        systemModel->audioRenderSampleRate = c.renderRate;
        const auto target = targetIn(CoursewareFile::saveFolder());
        // The old file is plain text, not a ZIP, so it reads as zero entries while it is still
        // there.
        ASSERT_TRUE(target.create().wasOk());
        ASSERT_TRUE(target.replaceWithText(old));
        const auto openCourse = workspace->model().getCourseTree().toXmlString();
        {
            // Scoped to this block, so the read-only folder holds only while courseware is
            // generated.
            std::unique_ptr<ReadOnlyFolder> readOnly;
            if (c.readOnlyFolder)
            {
                readOnly = std::make_unique<ReadOnlyFolder>(CoursewareFile::saveFolder());
                // Skipped where the platform won't make the folder read-only, since the case would
                // prove nothing.
                if (!readOnly->holds())
                    GTEST_SKIP() << "the folder can't be made read-only here";
            }
            ModalAnswerer answerer;
            answerer.chooseFile(target);
            // The overwrite answer comes right after the chooser, so seen()[1] must be that
            // question.
            answerer.press(TRANS("Overwrite"));
            // A rate the encoder can't take is told by the render job itself, before it starts.
            if (c.renderRate != 44100.0)
                answerer.press(TRANS("OK"));
            else
            {
                answerer.letProgressRun();
                answerer.letProgressRun();
            }
            // One more OK for each expected failure message; for 12345 Hz that is a second OK
            // after the render job's own.
            for (int i = 0; i < c.messages.size(); ++i)
                answerer.press(TRANS("OK"));
            workspace->controller().generateCourseware();
            answerer.expectDone();
            ASSERT_GE(answerer.seen().size(), 2u);
            EXPECT_EQ(answerer.seen()[1].buttons.contains(TRANS("Overwrite")), true);
            if (!c.messages.isEmpty())
            {
                EXPECT_EQ(answerer.seen().back().title, TRANS("Message"));
                EXPECT_EQ(answerer.seen().back().message, TRANS(c.messages[0]));
            }
        }
        // The old text stays exactly when the file was not replaced, so a failed write must leave
        // it whole.
        EXPECT_EQ(target.loadFileAsString() == old, !c.replaced);
        // A replaced file opens as a ZIP with three entries; the old text gives none.
        EXPECT_EQ(FolderContents::entriesOf(target).size(), c.replaced ? 3 : 0);
        // One file in the folder: a failed or finished write leaves nothing beside the target.
        EXPECT_EQ(CoursewareFile::saveFolder().getNumberOfChildFiles(File::findFiles), 1);
        EXPECT_FALSE(CoursewareFile::scratchFolder().exists());
        EXPECT_EQ(workspace->model().getCourseTree().toXmlString(), openCourse);
        workspace.reset();
        ASSERT_TRUE(DocumentManager::TempDir().deleteRecursively());
        ASSERT_TRUE(CoursewareFile::saveFolder().deleteRecursively());
    }

    // Cancelled in the chooser: nothing is made.
    auto workspace = start();
    ModalAnswerer answerer;
    // A cancelled chooser must start no job, so no progress answers are queued.
    answerer.cancel();
    workspace->controller().generateCourseware();
    answerer.expectDone();
    // The save folder exists even though it stays empty.
    EXPECT_TRUE(CoursewareFile::saveFolder().isDirectory());
    EXPECT_EQ(CoursewareFile::saveFolder().getNumberOfChildFiles(File::findFiles), 0);
    EXPECT_FALSE(CoursewareFile::scratchFolder().exists());
}

TEST_F(CoursewareTest, ANameTypedWithoutTheExtensionAsksBeforeTheFileItEndsUpAsIsReplaced)
{
    const String old("an older courseware file");
    const struct
    {
        const char* what;
        bool fileThere;
        // Null means no question is expected and nothing is pressed.
        const char* answer; // to the question, when one comes
        bool written;
    } cases[] = {
        {"no file of that name: written without a question", false, nullptr, true},
        {"a file of that name, overwritten", true, "Overwrite", true},
        {"a file of that name, kept", true, "Cancel", false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        auto workspace = start();
        const auto target = targetIn(CoursewareFile::saveFolder());
        if (c.fileThere)
        {
            ASSERT_TRUE(target.create().wasOk());
            ASSERT_TRUE(target.replaceWithText(old));
        }
        {
            ModalAnswerer answerer;
            // The chooser gets the name without ".qzc"; generating adds it back and so lands on
            // the existing file.
            answerer.chooseFile(target.withFileExtension({}));
            if (c.answer != nullptr)
                answerer.press(TRANS(c.answer));
            // The two progress windows come only when the file is written, not after Cancel.
            if (c.written)
            {
                answerer.letProgressRun();
                answerer.letProgressRun();
            }
            workspace->controller().generateCourseware();
            answerer.expectDone();
            if (c.answer != nullptr)
            {
                // The chooser's own question, about the file that would be replaced.
                ASSERT_GE(answerer.seen().size(), 2u);
                const auto& question = answerer.seen()[1];
                EXPECT_EQ(question.kind, ModalAnswerer::Kind::question);
                EXPECT_EQ(question.title, TRANS("File already exists"));
                // The message is the translated template with FLNM replaced by the full path of
                // the file with its extension.
                EXPECT_EQ(
                    question.message,
                    TRANS("There's already a file called: FLNM").replace("FLNM", target.getFullPathName()) +
                        "\n\n" + TRANS("Are you sure you want to overwrite it?"));
                EXPECT_EQ(question.buttons, juce::StringArray(TRANS("Overwrite"), TRANS("Cancel")));
            }
        }
        // Cancel must leave the old text in place; the other two answers write a new archive.
        EXPECT_EQ(target.loadFileAsString() == old, !c.written);
        EXPECT_EQ(FolderContents::entriesOf(target).size(), c.written ? 3 : 0);
        EXPECT_EQ(CoursewareFile::saveFolder().getNumberOfChildFiles(File::findFiles), 1);
        EXPECT_FALSE(CoursewareFile::scratchFolder().exists());
        workspace.reset();
        ASSERT_TRUE(DocumentManager::TempDir().deleteRecursively());
        ASSERT_TRUE(CoursewareFile::saveFolder().deleteRecursively());
    }
}

TEST_F(CoursewareTest, ABadFileOrAStrayWorkingSetIsRefusedAndTheNextCourseStillOpens)
{
    const auto good = makeCourseware();
    const auto home = File::getSpecialLocation(File::userHomeDirectory);

    // A sender's file whose course text has a sentence far past the audio.
    const auto outside = home.getChildFile("outside.qzc");
    {
        // The good archive is rebuilt entry by entry, with only its course text edited.
        juce::ZipFile zip(good);
        juce::ZipFile::Builder builder;
        for (int i = 0; i < zip.getNumEntries(); ++i)
        {
            std::unique_ptr<juce::InputStream> in(zip.createStreamForEntry(i));
            auto bytes = in->readEntireStreamAsString();
            const auto name = zip.getEntry(i)->filename;
            if (name.endsWith(".xml"))
                bytes = bytes.replace("EndSamples=\"264599\"", "EndSamples=\"9264599\"");
            // The bytes are copied into the stream, since `bytes` dies at the end of each loop
            // turn while the builder writes later.
            builder.addEntry(new juce::MemoryInputStream(bytes.toRawUTF8(), bytes.getNumBytesAsUTF8(), true),
                             9, name, juce::Time::getCurrentTime());
        }
        juce::FileOutputStream out(outside);
        ASSERT_TRUE(builder.writeToStream(out, nullptr));
    }
    const auto notAZip = home.getChildFile("notes.qzc");
    // Plain text with a .qzc name, so only its content, not its name, can get it refused.
    ASSERT_TRUE(notAZip.replaceWithText("these are no courseware"));

    OpenWorkspace workspace;
    auto& controller = workspace.controller();
    ASSERT_FALSE(controller.isCourseOpen());
    // The refusal message is this line, a blank line, then the full path of the refused file.
    const String failed = TRANS("Courseware load failed!") + "\r\n\r\n";
    const struct
    {
        const char* what;
        File file;
        String title, message;
    } refusals[] = {
        {"not a ZIP file", notAZip, TRANS("Ah oh"), failed + notAZip.getFullPathName()},
        {"a sentence outside the audio", outside, TRANS("Ah oh"), failed + outside.getFullPathName()},
    };
    // Each refusal must show one box, open no course and leave the temporary folder empty, or the
    // next load would be blocked.
    for (const auto& r : refusals)
    {
        SCOPED_TRACE(r.what);
        ModalAnswerer answerer;
        answerer.press(TRANS("OK"));
        EXPECT_FALSE(controller.loadCourseware(r.file));
        answerer.expectDone();
        ASSERT_EQ(answerer.seen().size(), 1u);
        EXPECT_EQ(answerer.seen()[0].title, r.title);
        EXPECT_EQ(answerer.seen()[0].message, r.message);
        EXPECT_FALSE(controller.isCourseOpen());
        EXPECT_TRUE(OpenWorkspace::filesInTemporaryFolder().isEmpty());
    }

    // A stray file in the temporary folder stops a load, and stays.
    const auto stray = DocumentManager::TempDir().getChildFile("stray.wav");
    ASSERT_TRUE(stray.create().wasOk());
    {
        ModalAnswerer answerer;
        answerer.press(TRANS("OK"));
        EXPECT_FALSE(controller.loadCourseware(good));
        answerer.expectDone();
        ASSERT_EQ(answerer.seen().size(), 1u);
        EXPECT_EQ(answerer.seen()[0].title, TRANS("Message"));
        EXPECT_EQ(answerer.seen()[0].message, TRANS("Error: the temp folder is not empty!"));
        // The refusal must not delete what it didn't create.
        EXPECT_EQ(OpenWorkspace::filesInTemporaryFolder(), juce::StringArray("stray.wav"));
    }
    // Removed by hand so the good file can load next.
    ASSERT_TRUE(stray.deleteFile());

    // After the refusals, the good file opens at once; a drop while it is open is refused.
    ASSERT_TRUE(controller.loadCourseware(good));
    EXPECT_TRUE(controller.isCourseOpen());
    {
        ModalAnswerer answerer;
        answerer.press(TRANS("OK"));
        // A dropped file is refused while a course is open, with its own message and no load.
        EXPECT_FALSE(workspace.main().fileDroped(good));
        answerer.expectDone();
        ASSERT_EQ(answerer.seen().size(), 1u);
        EXPECT_EQ(answerer.seen()[0].message,
                  TRANS("Please archive current course first, then do this again."));
    }
}

TEST_F(CoursewareTest, CoursewareNamedInCapitalsOpensWhenDropped)
{
    // As another writer or a copy to a memory stick names it: the file and its entries in capitals.
    const auto good = makeCourseware();
    // Both the file name and the entries are renamed, so the load can't depend on lowercase names.
    const auto capitals = File::getSpecialLocation(File::userHomeDirectory).getChildFile("UNIT3.QZC");
    {
        juce::ZipFile zip(good);
        juce::ZipFile::Builder builder;
        for (int i = 0; i < zip.getNumEntries(); ++i)
        {
            juce::MemoryBlock bytes;
            std::unique_ptr<juce::InputStream> in(zip.createStreamForEntry(i));
            in->readIntoMemoryBlock(bytes);
            const auto name = zip.getEntry(i)->filename;
            // The suffix keeps its dot: "Listening-Unit 3.ogg" becomes "UNIT3.OGG".
            builder.addEntry(new juce::MemoryInputStream(bytes, true), 9,
                             "UNIT3" + name.fromLastOccurrenceOf(".", true, false).toUpperCase(),
                             juce::Time::getCurrentTime());
        }
        juce::FileOutputStream out(capitals);
        ASSERT_TRUE(builder.writeToStream(out, nullptr));
    }

    OpenWorkspace workspace;
    {
        ModalAnswerer answerer;
        // No answers are queued, so any message box here would be reported by expectDone.
        EXPECT_TRUE(workspace.main().fileDroped(capitals));
        answerer.expectDone();
    }
    ASSERT_TRUE(workspace.controller().isCourseOpen());
    // The working set takes lowercase names built from the new stem, whatever the archive's names.
    const auto newStem = DocumentManager::getCurrentTimeString(true);
    EXPECT_EQ(OpenWorkspace::filesInTemporaryFolder(),
              juce::StringArray(newStem + ".smg", newStem + ".xml", "courseware-" + newStem + ".ogg"));
    EXPECT_EQ(workspace.model().getNumSentences(), 4);
    EXPECT_EQ(workspace.model().getReader()->lengthInSamples, 4 * sentenceSamples);
}

TEST_F(CoursewareTest, ALoadTheLearnerCancelsSaysNothingAndLeavesNoWorkingSet)
{
    // The same course with an audio entry that takes seconds to unpack, and a waveform entry large
    // enough for the progress window.
    const auto good = makeCourseware();
    const auto slow = File::getSpecialLocation(File::userHomeDirectory).getChildFile("slow.qzc");
    {
        juce::ZipFile zip(good);
        juce::ZipFile::Builder builder;
        // Random bytes with a fixed seed give the same padding on every run.
        juce::MemoryBlock padding((size_t)ArchiveJob::bytesWorthAWindow);
        juce::Random(7).fillBitsRandomly(padding.getData(), padding.getSize());
        for (int i = 0; i < zip.getNumEntries(); ++i)
        {
            const auto name = zip.getEntry(i)->filename;
            // The audio entry is compressed at level 1; the waveform entry is stored at level 0,
            // so its size stays bytesWorthAWindow.
            if (name.endsWith(".ogg"))
                builder.addEntry(new ZeroStream(1 << 30), 1, name, juce::Time());
            else if (name.endsWith(".smg"))
                builder.addEntry(new juce::MemoryInputStream(padding, false), 0, name, juce::Time());
            else
                builder.addEntry(zip.createStreamForEntry(i), 9, name, juce::Time());
        }
        juce::FileOutputStream out(slow);
        ASSERT_TRUE(builder.writeToStream(out, nullptr));
    }

    OpenWorkspace workspace;
    auto& controller = workspace.controller();
    {
        ModalAnswerer answerer;
        // Cancels at the first progress window, while the slow audio entry is still being
        // unpacked.
        answerer.cancelProgressAfter(0);
        EXPECT_FALSE(controller.loadCourseware(slow));
        answerer.expectDone();
        // Only the progress window appears: a cancel raises no message.
        ASSERT_EQ(answerer.seen().size(), 1u) << "a cancel shows no message";
        EXPECT_EQ(answerer.seen()[0].kind, ModalAnswerer::Kind::progress);
    }
    EXPECT_FALSE(controller.isCourseOpen());
    // A cancelled load must leave nothing behind, or the next load would hit the non-empty
    // temporary folder.
    EXPECT_TRUE(OpenWorkspace::filesInTemporaryFolder().isEmpty());
    // The good file then loads without any box, which shows the cancel left nothing in the way.
    EXPECT_TRUE(controller.loadCourseware(good));
    controller.resetToEmpty();
}
