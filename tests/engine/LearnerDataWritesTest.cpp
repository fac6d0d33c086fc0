// Writes of the learner's data that fail, on a full disk or in a folder that can't be written:
// each failure is told once in a box saying what and why, the data stays in memory and is written
// once the disk takes it again, and quitting while something is still unsaved asks first.
#include "engine/LearnerDataWrites.h"

#include "engine/CourseModel.h"
#include "engine/DocumentManager.h"
#include "engine/SystemModel.h"
#include "workspace/CourseController.h"
#include "workspace/Main.h"

#include "harness/FileFaults.h"
#include "harness/ModalAnswerer.h"
#include "harness/OpenCourse.h"
#include "harness/ProcessWideObjects.h"

#include <gtest/gtest.h>

using juce::File;
using juce::String;

namespace
{
constexpr int second = OpenCourse::rate;
// Longer than the retry of a failed write, however busy the machine.
constexpr int writeDeadlineMs = 20000;

enum class Fault
{
    fullDisk,
    readOnlyFolder
};

const char* nameOf(Fault fault)
{
    return fault == Fault::fullDisk ? "a full disk" : "a read-only folder";
}

/** A fault of a folder that the test begins and ends: the disk it lies on fills up (a small disk
    of its own, mounted on the folder when this is made, so before any file is put there), or the
    folder can't be written to. */
class FolderFault
{
public:
    FolderFault(Fault kind, const File& folder) : fault(kind), faulty(folder)
    {
        if (fault == Fault::fullDisk)
            disk = std::make_unique<SmallDisk>(faulty, 4 * 1024 * 1024);
    }

    /** False where this machine can't make the fault (not root, or no such file system). */
    bool possible() const { return fault == Fault::readOnlyFolder || disk->holds(); }

    bool begin()
    {
        if (fault == Fault::fullDisk)
            return disk->fill();
        readOnly = std::make_unique<ReadOnlyFolder>(faulty);
        return readOnly->holds();
    }

    void end()
    {
        if (fault == Fault::fullDisk)
            disk->makeRoom();
        readOnly.reset();
    }

    /** The reason the learner is told. */
    String reason() const
    {
        return fault == Fault::fullDisk ? TRANS("The disk is full.")
                                        : TRANS("qZ has no permission to write there.");
    }

private:
    Fault fault;
    File faulty;
    std::unique_ptr<SmallDisk> disk;
    std::unique_ptr<ReadOnlyFolder> readOnly;
};

String onDisk(const CourseModel& model, int index, const juce::Identifier& key)
{
    const auto xml = juce::parseXML(model.getCourseFile());
    if (xml == nullptr)
        return "<none>";
    if (index < 0)
        return xml->getStringAttribute(key);
    const auto* sentence = xml->getChildElement(index);
    return sentence == nullptr ? "<none>" : sentence->getStringAttribute(key);
}

/** A setting as the settings file on the disk holds it. */
String settingOnDisk(const String& key)
{
    juce::PropertiesFile::Options options;
    options.storageFormat = juce::PropertiesFile::storeAsCompressedBinary;
    juce::PropertiesFile file(SystemModel::getSettingsFile(), options);
    return file.getValue(key, "<none>");
}

void expectFailureBox(const ModalAnswerer::Seen& box, const String& what, const String& reason)
{
    EXPECT_EQ(box.title, TRANS("Save failed"));
    EXPECT_TRUE(box.message.contains(what)) << box.message;
    EXPECT_TRUE(box.message.contains(reason)) << box.message;
}
} // namespace

TEST(LearnerDataWrites, ACourseTextThatCantBeWrittenIsToldOnceKeptAndWrittenOnceTheDiskTakesIt)
{
    for (const auto fault : {Fault::fullDisk, Fault::readOnlyFolder})
    {
        SCOPED_TRACE(nameOf(fault));
        FolderFault folderFault(fault, DocumentManager::TempDir());
        if (!folderFault.possible())
            continue;
        auto course = std::make_unique<OpenCourse>();
        ASSERT_TRUE(course->open(OpenCourse::contiguous({second, second})));
        auto& model = course->model();
        ASSERT_TRUE(folderFault.begin());

        // A typed text and the notes, the way the page and the notes editor give them.
        ModalAnswerer answerer;
        answerer.press(TRANS("OK"));
        model.setValue(0, CourseModel::EnglishText, "Typed on a full disk.", true);
        course->courseController().setCourseNotes("Notes on a full disk.");
        ASSERT_TRUE(answerer.waitUntilSeen(1, writeDeadlineMs));
        expectFailureBox(answerer.seen()[0], model.getCourseFile().getFullPathName(), folderFault.reason());
        EXPECT_EQ(onDisk(model, 0, CourseModel::EnglishText), "");
        EXPECT_EQ(onDisk(model, -1, CourseModel::Notes), "");
        EXPECT_TRUE(model.hasUnsavedCourseText());

        // The same failure again, at the next change, is not told again.
        model.setValue(1, CourseModel::EnglishText, "Typed later.", true);
        EXPECT_FALSE(model.saveCourseTextFile());
        OpenCourse::runPostedMessages();
        EXPECT_EQ(answerer.seen().size(), 1u);

        // Once the disk takes it, everything kept in memory is written, with no word.
        folderFault.end();
        EXPECT_TRUE(OpenCourse::pumpUntil(
            [&]
            {
                return onDisk(model, 0, CourseModel::EnglishText) == "Typed on a full disk." &&
                       onDisk(model, 1, CourseModel::EnglishText) == "Typed later." &&
                       onDisk(model, -1, CourseModel::Notes) == "Notes on a full disk.";
            },
            writeDeadlineMs));
        EXPECT_FALSE(model.hasUnsavedCourseText());
        answerer.expectDone();
        EXPECT_EQ(answerer.seen().size(), 1u);
        course.reset();
    }
}

TEST(LearnerDataWrites, SettingsThatCantBeWrittenAreToldOnceKeptAndWrittenOnceTheDiskTakesThem)
{
    for (const auto fault : {Fault::fullDisk, Fault::readOnlyFolder})
    {
        SCOPED_TRACE(nameOf(fault));
        FolderFault folderFault(fault, SystemModel::getSettingsFile().getParentDirectory());
        if (!folderFault.possible())
            continue;
        ProcessWideObjects objects;
        systemModel->updateSystemAttrib();
        ASSERT_TRUE(folderFault.begin());

        // A preference, as its window's OK stores it.
        ModalAnswerer answerer;
        answerer.press(TRANS("OK"));
        systemModel->pageWidth = 700;
        systemModel->updateSystemAttrib();
        ASSERT_TRUE(answerer.waitUntilSeen(1, writeDeadlineMs));
        expectFailureBox(answerer.seen()[0], SystemModel::getSettingsFile().getFullPathName(),
                         folderFault.reason());
        EXPECT_EQ(settingOnDisk(SystemModel::PageWidth), "660");

        // Key mappings, as their editor stores them when it closes, fail the same way, untold.
        systemModel->getProperties().setValue(SystemModel::UserKeyMapping, "<KEYMAPPINGS/>");
        systemModel->updateSystemAttrib();
        OpenCourse::runPostedMessages();
        EXPECT_EQ(answerer.seen().size(), 1u);

        folderFault.end();
        EXPECT_TRUE(OpenCourse::pumpUntil(
            [&]
            {
                return settingOnDisk(SystemModel::PageWidth) == "700" &&
                       settingOnDisk(SystemModel::UserKeyMapping) == "<KEYMAPPINGS/>";
            },
            writeDeadlineMs));
        answerer.expectDone();
        EXPECT_EQ(answerer.seen().size(), 1u);
    }
}

TEST(LearnerDataWrites, FailuresMetTogetherAreToldInOneBox)
{
    // The course text and the settings on one disk that fills up: the save of the course text
    // also stores the time spent with it in the settings.
    FolderFault folderFault(Fault::fullDisk, SystemModel::getSettingsFile().getParentDirectory());
    if (!folderFault.possible())
        GTEST_SKIP() << "only root can mount the small disk";
    auto course = std::make_unique<OpenCourse>();
    ASSERT_TRUE(course->open(OpenCourse::contiguous({second, second})));
    auto& model = course->model();
    systemModel->updateSystemAttrib();
    ASSERT_TRUE(folderFault.begin());

    ModalAnswerer answerer;
    answerer.press(TRANS("OK"));
    model.setValue(0, CourseModel::EnglishText, "Typed on a full disk.", true);
    EXPECT_FALSE(model.saveCourseTextFile());
    systemModel->pageWidth = 700;
    systemModel->updateSystemAttrib();
    ASSERT_TRUE(answerer.waitUntilSeen(1, writeDeadlineMs));
    OpenCourse::runPostedMessages();
    answerer.expectDone();

    ASSERT_EQ(answerer.seen().size(), 1u);
    const auto& box = answerer.seen()[0];
    EXPECT_TRUE(box.message.contains(model.getCourseFile().getFullPathName())) << box.message;
    EXPECT_TRUE(box.message.contains(SystemModel::getSettingsFile().getFullPathName())) << box.message;
    folderFault.end();
    course.reset();
}

TEST(LearnerDataWrites, QuittingWithAnEditStillUnsavedAsksFirst)
{
    const struct
    {
        const char* what;
        /** The buttons pressed, in English. */
        juce::StringArray answers;
        bool roomBeforeLastAnswer;
        bool quits;
    } cases[] = {
        {"cancel", {"Cancel"}, false, false},
        {"quit without saving", {"Quit without saving"}, false, true},
        {"try again, still full, then cancel", {"Try again", "Cancel"}, false, false},
        {"try again once the disk has room", {"Try again"}, true, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        FolderFault folderFault(Fault::fullDisk, DocumentManager::TempDir());
        if (!folderFault.possible())
            GTEST_SKIP() << "only root can mount the small disk";
        auto course = std::make_unique<OpenCourse>();
        ASSERT_TRUE(course->open(OpenCourse::contiguous({second, second})));
        auto& model = course->model();
        ASSERT_TRUE(folderFault.begin());
        model.setValue(0, CourseModel::EnglishText, "Typed before quitting.", true);

        ModalAnswerer answerer;
        for (int i = 0; i < c.answers.size(); ++i)
        {
            // Translated once the settings have installed the interface language.
            const auto answer = TRANS(c.answers[i]);
            const bool makeRoom = c.roomBeforeLastAnswer && i == c.answers.size() - 1;
            answerer.handle(
                [&folderFault, answer, makeRoom](juce::Component& window)
                {
                    if (makeRoom)
                        folderFault.end();
                    if (auto* button = ModalAnswerer::findButton(window, answer))
                        button->triggerClick();
                });
        }
        const bool quits = LearnerDataWrites::mayQuit();
        answerer.expectDone();

        EXPECT_EQ(quits, c.quits);
        ASSERT_EQ(answerer.seen().size(), (size_t)c.answers.size());
        for (const auto& question : answerer.seen())
        {
            EXPECT_EQ(question.title, TRANS("Confirm"));
            EXPECT_TRUE(question.message.contains(model.getCourseFile().getFullPathName()))
                << question.message;
            EXPECT_TRUE(question.message.contains(TRANS("The disk is full."))) << question.message;
            EXPECT_EQ(question.buttons,
                      juce::StringArray(TRANS("Try again"), TRANS("Quit without saving"), TRANS("Cancel")));
        }
        const bool written = onDisk(model, 0, CourseModel::EnglishText) == "Typed before quitting.";
        EXPECT_EQ(written, c.roomBeforeLastAnswer);
        EXPECT_EQ(model.hasUnsavedCourseText(), !c.roomBeforeLastAnswer);

        // With everything on the disk, quitting asks nothing.
        folderFault.end();
        {
            ModalAnswerer none;
            EXPECT_TRUE(LearnerDataWrites::mayQuit());
            none.expectDone();
        }
        course.reset();
    }
}
