// A new course made of files that are not what their names say: a recording that is a pipe, a
// device or a folder, or under a name that isn't text, is refused with the message of any
// unreadable recording; lyrics beside a
// recording that are a pipe, a device or far too large are passed over and the course is made
// without them. Nothing blocks: a pipe opened for reading would wait for a writer for good.
#include "engine/Clock.h"
#include "engine/CourseModel.h"
#include "engine/DocumentManager.h"
#include "workspace/Main.h"

#include "harness/AudioFixtures.h"
#include "harness/Deadline.h"
#include "harness/ModalAnswerer.h"
#include "harness/RawNames.h"
#include "harness/TemporaryHome.h"

#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
using juce::File;

// Sample rate for writing the fixture recordings and for the expected end of the one sentence: a
// three-second recording ends at 3 * 44100 = 132300 samples.
const double rate = 44100.0;

// A case pairs a label, streamed into every failed expectation, with a function that turns the
// given path into the odd file and reports whether it managed to.
struct SpecialCase
{
    const char* what;
    std::function<bool(const File& made)> make;
};

// Owner read and write only; true only when mkfifo returns 0, so a name that already exists fails
// the case's ASSERT instead of being reused.
bool makePipe(const File& made)
{
    return mkfifo(made.getFullPathName().toRawUTF8(), 0600) == 0;
}

class OutsideCourseFilesTest : public testing::Test
{
protected:
    // The global formatManager is pointed at this fixture's own manager, and the old pointer is
    // kept so TearDown can put it back. The fixed clock keeps the course's time-named files the
    // same on every run.
    void SetUp() override
    {
        formats.registerBasicFormats();
        previousFormats = formatManager;
        formatManager = &formats;
        Clock::setFixedTime(juce::Time(2017, 3, 2, 15, 30, 7, 0, true));
        inputs = makeScratchFolder("inputs");
    }

    // Must undo SetUp's pointer swap: the manager it points at is a member and goes when the
    // fixture does.
    void TearDown() override
    {
        formatManager = previousFormats;
        Clock::clearFixedTime();
    }

    // A three-second recording, the length the lyrics test checks the one sentence against; the
    // EXPECT records a failed write without stopping the test.
    File makeRecording(const juce::String& name) const
    {
        const auto file = inputs.getChildFile(name);
        EXPECT_TRUE(AudioFixtures::writeWav(
            file, AudioFixtures::silenceThenSine(1, rate, 0.0, 3.0, 440.0, 0.5f), rate));
        return file;
    }

    juce::AudioFormatManager formats;
    juce::AudioFormatManager* previousFormats = nullptr;
    File inputs;
};
} // namespace

TEST_F(OutsideCourseFilesTest, ARecordingThatIsNoRegularFileIsRefusedAsInvalidAudio)
{
    const SpecialCase cases[] = {
        {"a pipe", makePipe},
        {"a link to a pipe",
         [](const File& made)
         {
             // The pipe gets a name of its own beside the recording path, and the recording path
             // becomes a link to it, so the code under test opens the pipe only by following the
             // link.
             const auto pipe = made.getSiblingFile("real-pipe");
             return makePipe(pipe) && pipe.createSymbolicLink(made, true);
         }},
        {"a link to /dev/zero",
         [](const File& made) { return File("/dev/zero").createSymbolicLink(made, true); }},
        {"a folder", [](const File& made) { return made.createDirectory().wasOk(); }},
    };
    // Each case gets its own file name, recording0.wav, recording1.wav and so on, so a file left
    // by an earlier case can't collide with the next one.
    int index = 0;
    for (const auto& c : cases)
    {
        const auto recording = inputs.getChildFile("recording" + juce::String(index++) + ".wav");
        ASSERT_TRUE(c.make(recording)) << c.what;

        // Covers the whole case, from the moment the call starts; its label names the special file
        // that was being opened if the call never returns.
        const Deadline deadline(60, juce::String("making a course of ") + c.what);
        // Primed to press OK on the single error box; expectDone then checks that the box really
        // came.
        ModalAnswerer answerer;
        answerer.press("OK");
        EXPECT_FALSE(DocumentManager::createCourseFiles(recording)) << c.what;
        answerer.expectDone();
        ASSERT_EQ(answerer.seen().size(), 1u) << c.what;
        EXPECT_EQ(answerer.seen()[0].title, "Ah oh") << c.what;
        EXPECT_EQ(answerer.seen()[0].message, "Invalid audio file!") << c.what;
        // A refused recording must leave no temporary working folder behind for the next case.
        EXPECT_FALSE(DocumentManager::TempDir().exists()) << c.what;
    }
}

TEST_F(OutsideCourseFilesTest, ARecordingUnderANameThatIsntTextIsRefusedAsInvalidAudio)
{
    // As a zip made on a Chinese Windows unpacks: the recording's own name, or its folder's, in GBK.
    const auto named = makeRecording("named.wav");
    // The name is given as raw bytes, since a juce::String can't hold a name that isn't valid
    // UTF-8.
    ASSERT_TRUE(RawNames::moveTo(named, RawNames::gbkLesson + ".wav"));
    const auto folder = inputs.getChildFile("folder");
    ASSERT_TRUE(folder.createDirectory().wasOk());
    const auto inFolder = makeRecording("folder/talk.wav");
    // The folder case also has lyrics beside its recording, so it is refused even though a lyrics
    // file is there.
    ASSERT_TRUE(inFolder.getSiblingFile("talk.lrc").replaceWithText("[00:01.00]hello\n"));
    // The folder is renamed only after its contents were written through ordinary paths, which
    // can't spell the raw name.
    ASSERT_TRUE(RawNames::moveTo(folder, RawNames::gbkLesson));

    const struct
    {
        const char* what;
        // Kept as raw bytes in a std::string; RawNames::fileOf makes the File from them at the
        // call.
        std::string path;
    } cases[] = {
        {"a name in GBK", RawNames::pathIn(inputs, RawNames::gbkLesson + ".wav")},
        {"a folder named in GBK", RawNames::pathIn(inputs, RawNames::gbkLesson) + "/talk.wav"},
    };
    for (const auto& c : cases)
    {
        ModalAnswerer answerer;
        answerer.press("OK");
        // Each case expects exactly one box with the same title and message as any unreadable
        // recording.
        EXPECT_FALSE(DocumentManager::createCourseFiles(RawNames::fileOf(c.path))) << c.what;
        answerer.expectDone();
        ASSERT_EQ(answerer.seen().size(), 1u) << c.what;
        EXPECT_EQ(answerer.seen()[0].title, "Ah oh") << c.what;
        EXPECT_EQ(answerer.seen()[0].message, "Invalid audio file!") << c.what;
        EXPECT_FALSE(DocumentManager::TempDir().exists()) << c.what;
    }
}

TEST_F(OutsideCourseFilesTest, LyricsThatAreNoRegularFileOrFarTooLargeArePassedOver)
{
    const SpecialCase cases[] = {
        {"a pipe", makePipe},
        {"a link to /dev/zero",
         [](const File& made) { return File("/dev/zero").createSymbolicLink(made, true); }},
        {"a sparse file of 8 GiB",
         [](const File& made) {
             // create makes an empty file, and truncate then lengthens it without writing data:
             // (off_t)8 << 30 is 8589934592 bytes. The cast comes first because 8 << 30 would
             // overflow an int.
             return made.create().wasOk() &&
                    truncate(made.getFullPathName().toRawUTF8(), (off_t)8 << 30) == 0;
         }},
        {"a folder", [](const File& made) { return made.createDirectory().wasOk(); }},
    };
    int index = 0;
    for (const auto& c : cases)
    {
        const auto recording = makeRecording("lesson" + juce::String(index++) + ".wav");
        // withFileExtension puts the special file beside the recording under the same base name,
        // for example lesson0.lrc beside lesson0.wav.
        ASSERT_TRUE(c.make(recording.withFileExtension("lrc"))) << c.what;

        const Deadline deadline(60, juce::String("making a course beside lyrics that are ") + c.what);
        ModalAnswerer answerer;
        // No box is answered here; the call is expected to succeed, and expectDone checks the
        // answerer's state once it returns.
        answerer.letProgressRun();
        ASSERT_TRUE(DocumentManager::createCourseFiles(recording)) << c.what;
        answerer.expectDone();

        // One sentence over the whole recording, as without lyrics.
        const auto course = juce::parseXML(DocumentManager::getCourseFile(DocumentManager::courseText));
        ASSERT_NE(course, nullptr) << c.what;
        ASSERT_EQ(course->getNumChildElements(), 1) << c.what;
        EXPECT_EQ(course->getChildElement(0)->getIntAttribute(CourseModel::StartSamples), 0) << c.what;
        EXPECT_EQ(course->getChildElement(0)->getIntAttribute(CourseModel::EndSamples), (int)(3 * rate))
            << c.what;
        EXPECT_TRUE(course->getChildElement(0)->getStringAttribute(CourseModel::EnglishText).isEmpty())
            << c.what;
        // The working folder is removed between cases so the next course is made fresh; the ASSERT
        // stops the loop if it can't be removed.
        ASSERT_TRUE(DocumentManager::TempDir().deleteRecursively());
    }
}
