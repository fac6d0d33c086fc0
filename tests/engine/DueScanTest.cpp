// The library's due scan and the day folders of mobile files, over archives written by the test.
#include "engine/Clock.h"
#include "engine/CourseModel.h"
#include "engine/DocumentManager.h"

#include "common/LibraryArchives.h"
#include "harness/FileFaults.h"
#include "harness/LoggedLines.h"

#include <gtest/gtest.h>

using juce::File;
using juce::String;

namespace
{
// The folder above library; the day folders mobile-YYYY-MMDD are made directly in it, beside
// library.
File qzFolder()
{
    return File::getSpecialLocation(File::userDocumentsDirectory).getChildFile("qz");
}

/** A library archive holding only its course text, with an unfamiliar sentence for each of the
    review dates; the text is stored as stem + ".xml" unless another entry name is given. */
File archive(const String& stem, const String& reviewDate, int nowStatus = 1,
             const juce::StringArray& unfamiliarDates = {}, const String& entryName = {})
{
    // The root carries the course's review date and status; each unfamiliar sentence gets
    // NeedReview 1 and one of the given dates.
    juce::XmlElement root(CourseModel::COURSE.toString());
    root.setAttribute(CourseModel::NextReviewDate, reviewDate);
    root.setAttribute(CourseModel::NowStatus, nowStatus);
    for (const auto& date : unfamiliarDates)
    {
        auto* sentence = root.createNewChildElement(CourseModel::SENTENCE.toString());
        sentence->setAttribute(CourseModel::NeedReview, 1);
        sentence->setAttribute(CourseModel::NextReviewDate, date);
    }
    // A familiar sentence never counts, whatever its date.
    root.createNewChildElement(CourseModel::SENTENCE.toString())
        ->setAttribute(CourseModel::NextReviewDate, "1 Jan 2017");

    // The XML is first written into memory so the zip entry can be built from a MemoryInputStream;
    // 9 is the compression level, and the entry's time is the fixed clock's.
    juce::MemoryOutputStream text;
    root.writeTo(text);
    juce::ZipFile::Builder builder;
    builder.addEntry(new juce::MemoryInputStream(text.getMemoryBlock(), true), 9,
                     entryName.isEmpty() ? stem + ".xml" : entryName, Clock::now());

    // create() makes the course folder if it is missing before the stream opens the new file.
    const auto file = DocumentManager::CourseDir().getChildFile(stem + ".mqz");
    EXPECT_TRUE(file.create().wasOk());
    juce::FileOutputStream out(file);
    EXPECT_TRUE(builder.writeToStream(out, nullptr));
    return file;
}

// Sorting makes comparisons independent of the file system's listing order; false makes the sort
// case-sensitive.
juce::StringArray names(const juce::Array<File>& files)
{
    juce::StringArray result;
    for (const auto& file : files)
        result.add(file.getFileName());
    result.sort(false);
    return result;
}

// Only folders directly under qz whose names start with "mobile-", sorted the same way, so the
// learner's other folders there don't count.
juce::StringArray dayFolders()
{
    juce::StringArray result;
    for (const auto& folder : qzFolder().findChildFiles(File::findDirectories, false, "mobile-*"))
        result.add(folder.getFileName());
    result.sort(false);
    return result;
}

// A mobile file is M-<stem>.ogg in MobileDir; three bytes of text are enough, since the tests
// check copies by name and size.
void writeMobileFile(const String& stem)
{
    EXPECT_TRUE(DocumentManager::MobileDir().createDirectory().wasOk());
    EXPECT_TRUE(DocumentManager::MobileDir().getChildFile("M-" + stem + ".ogg").replaceWithText("ogg"));
}

class DueScanTest : public testing::Test
{
protected:
    // Noon of 2 April 2017: courses dated 2 April are due, those dated 3 April are due tomorrow.
    void SetUp() override { Clock::setFixedTime(juce::Time(2017, 3, 2, 12, 0, 0, 0, true)); }
};
} // namespace

// Of the five archives only the first is listed. The second is due tomorrow, the third has
// NowStatus -1, the fourth has no review date, and the fifth stores its text under a capital .XML.
// notes.mqz is no zip at all. The count of 2 comes from the first archive's sentences dated 1 and
// 2 April; the one dated 3 April and the familiar sentence don't count.
TEST_F(DueScanTest, OnlyReadableCoursesDueNowAreListedWithTheirDueSentences)
{
    archive("2017-0301-1000-00", "2 Apr 2017", 1, {"1 Apr 2017", "2 Apr 2017", "3 Apr 2017"});
    archive("2017-0302-1000-00", "3 Apr 2017", 1, {"1 Apr 2017"});
    archive("2017-0303-1000-00", "1 Jan 2017", -1, {"1 Jan 2017"});
    archive("2017-0304-1000-00", "", 1, {"1 Jan 2017"});
    archive("2017-0305-1000-00", "1 Jan 2017", 1, {"1 Jan 2017"}, "2017-0305-1000-00.XML");
    const auto notAnArchive = DocumentManager::CourseDir().getChildFile("notes.mqz");
    ASSERT_TRUE(notAnArchive.replaceWithText("not an archive"));

    juce::Array<File> due;
    // Starting at -1 makes a scan that never sets the count visible.
    int sentences = -1;
    DocumentManager::getCoursesNeedReview(due, sentences);
    EXPECT_EQ(names(due), juce::StringArray("2017-0301-1000-00.mqz"));
    EXPECT_EQ(sentences, 2);
}

TEST_F(DueScanTest, TheOpenCourseIsLeftToTheController)
{
    archive("2017-0301-1000-00", "2 Apr 2017", 1, {"1 Apr 2017"});
    // A .smg of the same stem in the temporary folder marks that course as the open one, and the
    // scan leaves it out of both the list and the count.
    ASSERT_TRUE(DocumentManager::TempDir().getChildFile("2017-0301-1000-00.smg").create().wasOk());

    juce::Array<File> due;
    int sentences = -1;
    DocumentManager::getCoursesNeedReview(due, sentences);
    EXPECT_TRUE(due.isEmpty());
    EXPECT_EQ(sentences, 0);
}

// With 2 passed, the five old day folders are trimmed to the two newest, and mobile-2017-0402 is
// made. It holds copies only of the course due on 3 April; library, though it lies in qz, is
// untouched.
TEST_F(DueScanTest, TheFirstStartOfADayCopiesTomorrowsMobileFilesAndTrimsOldDayFolders)
{
    for (auto* day : {"mobile-2017-0327", "mobile-2017-0328", "mobile-2017-0329", "mobile-2017-0330",
                      "mobile-2017-0331", "library"})
        ASSERT_TRUE(qzFolder().getChildFile(day).createDirectory());
    archive("2017-0301-1000-00", "3 Apr 2017");
    archive("2017-0302-1000-00", "2 Apr 2017"); // due today: not copied
    archive("2017-0303-1000-00", "4 Apr 2017"); // later than tomorrow
    for (auto* stem : {"2017-0301-1000-00", "2017-0302-1000-00", "2017-0303-1000-00"})
        writeMobileFile(stem);

    EXPECT_TRUE(DocumentManager::createTomorrowMobileFiles(2));
    EXPECT_EQ(dayFolders(), juce::StringArray({"mobile-2017-0330", "mobile-2017-0331", "mobile-2017-0402"}));
    EXPECT_TRUE(qzFolder().getChildFile("library").isDirectory());
    const auto today = qzFolder().getChildFile("mobile-2017-0402");
    EXPECT_EQ(names(today.findChildFiles(File::findFiles, false, "*")),
              juce::StringArray("M-2017-0301-1000-00.ogg"));

    // Later that day the folder is left as it is, even with more courses due tomorrow.
    archive("2017-0304-1000-00", "3 Apr 2017");
    writeMobileFile("2017-0304-1000-00");
    // Today's folder already exists, so this call neither copies the new course's file nor trims
    // to the smaller number: all three folders stay.
    EXPECT_TRUE(DocumentManager::createTomorrowMobileFiles(0));
    EXPECT_EQ(today.getNumberOfChildFiles(File::findFiles), 1);
    EXPECT_EQ(dayFolders().size(), 3);
}

// The old folder is trimmed, yet no empty mobile-2017-0402 is made, since nothing falls due on 3
// April.
TEST_F(DueScanTest, WithNothingDueTomorrowOldFoldersGoButNoDayFolderIsMade)
{
    ASSERT_TRUE(qzFolder().getChildFile("mobile-2017-0331").createDirectory());
    archive("2017-0301-1000-00", "2 Apr 2017");
    writeMobileFile("2017-0301-1000-00");

    EXPECT_TRUE(DocumentManager::createTomorrowMobileFiles(0));
    EXPECT_TRUE(dayFolders().isEmpty());
}

// The copies are gathered in .mobile-2017-0402.partial, and the day folder appears only when every
// copy succeeded. A failed fill removes its scratch folder, and one left by a kill is filled again
// from the start instead of being reused as it is.
TEST_F(DueScanTest, TheDayFolderAppearsOnlyWithWholeCopiesAndAFailedFillIsMadeAgainAtTheNextStart)
{
    archive("2017-0301-1000-00", "3 Apr 2017");
    archive("2017-0302-1000-00", "3 Apr 2017");
    writeMobileFile("2017-0301-1000-00");
    const auto large = DocumentManager::MobileDir().getChildFile("M-2017-0302-1000-00.ogg");
    // 50000 repeats of "ogg " make 200000 bytes, twice the limit set below, so the copy of this
    // file can't be completed under it.
    ASSERT_TRUE(large.replaceWithText(String::repeatedString("ogg ", 50000)));
    const auto scratch = qzFolder().getChildFile(".mobile-2017-0402.partial");

    {
        // The disk fills up during the second copy.
        FileSizeLimit full(100000);
        EXPECT_FALSE(DocumentManager::createTomorrowMobileFiles(2));
    }
    EXPECT_TRUE(dayFolders().isEmpty()) << "a day folder with a copy missing would stay so all day";
    EXPECT_FALSE(scratch.exists());

    // A kill during the fill leaves the scratch folder with a copy cut short.
    ASSERT_TRUE(scratch.createDirectory().wasOk());
    // "og" is shorter than the real file, so a fill that kept this copy would leave it cut short;
    // the size check below shows it was copied again.
    ASSERT_TRUE(scratch.getChildFile(large.getFileName()).replaceWithText("og"));
    EXPECT_TRUE(DocumentManager::createTomorrowMobileFiles(2));
    EXPECT_EQ(dayFolders(), juce::StringArray("mobile-2017-0402"));
    const auto today = qzFolder().getChildFile("mobile-2017-0402");
    EXPECT_EQ(today.getChildFile(large.getFileName()).getSize(), large.getSize());
    EXPECT_EQ(today.getNumberOfChildFiles(File::findFiles), 2);
    EXPECT_FALSE(scratch.exists());
}

// Trimming takes only names of the exact form mobile-YYYY-MMDD with a real month and day; every
// near miss in the table, including month 13 and day 00, is left alone.
TEST_F(DueScanTest, OnlyFoldersNamedAsDayFoldersAreEverTrimmed)
{
    const struct
    {
        const char* name;
        bool dayFolder;
    } folders[] = {
        {"Automobile-manuals", false},    {"immobile-verbs", false},    {"mobile-", false},
        {"mobile-notes", false},          {"Mobile-2024-0301", false},  {"my-mobile-2024-0301", false},
        {"mobile-2024-0301-old", false},  {"mobile-2024-03011", false}, {"mobile-24-0301", false},
        {"mobile-2024_0301", false},      {"mobile-2024-1301", false},  {"mobile-2024-0300", false},
        {".mobile-lists.partial", false}, {"mobile-2024-0301", true},   {"mobile-2024-0302", true},
        {"mobile-2016-1231", true},
    };
    // Each folder gets a file, so kept() shows whether the folder with its content survived.
    for (const auto& folder : folders)
        ASSERT_TRUE(qzFolder().getChildFile(folder.name).getChildFile("list.txt").create().wasOk());

    const auto kept = [](const char* name)
    { return qzFolder().getChildFile(name).getChildFile("list.txt").existsAsFile(); };

    // Many of the learner's folders sort before the day folders; of those only the oldest goes.
    EXPECT_TRUE(DocumentManager::createTomorrowMobileFiles(2));
    for (const auto& folder : folders)
        EXPECT_EQ(kept(folder.name), juce::String(folder.name) != "mobile-2016-1231") << folder.name;

    // The first call made no folder for today, since nothing is due tomorrow, so this call trims
    // again, this time down to none of the day folders.
    EXPECT_TRUE(DocumentManager::createTomorrowMobileFiles(0));
    for (const auto& folder : folders)
        EXPECT_EQ(kept(folder.name), !folder.dayFolder) << folder.name;
}

TEST_F(DueScanTest, ACourseTextLargerThanACourseTextCanBeIsSkippedUnreadAndTheArchiveNamed)
{
    // A megabyte's archive whose course text would take a gigabyte to read, and a small one.
    LibraryArchives::Course large("2017-0301-1000-00", "Large", "1 Mar 2017", "2 Apr 2017");
    // The notes enlarge only the large course's text; both courses share the due date 2 Apr 2017,
    // so size alone separates them.
    large.notes = String::repeatedString("a", 32 * 1024 * 1024);
    LibraryArchives::Course small("2017-0302-1000-00", "Small", "2 Mar 2017", "2 Apr 2017");
    ASSERT_TRUE(LibraryArchives::add({large, small}));

    // LoggedLines gathers the log while it lives: the scan must name the skipped archive's full
    // path and not the small one's.
    LoggedLines log;
    juce::Array<File> due;
    int sentences = -1;
    DocumentManager::getCoursesNeedReview(due, sentences);
    EXPECT_EQ(names(due), juce::StringArray("2017-0302-1000-00.mqz"));
    EXPECT_TRUE(log.contains(LibraryArchives::archiveOf(large.stem).getFullPathName()));
    EXPECT_FALSE(log.contains(LibraryArchives::archiveOf(small.stem).getFullPathName()));
}
