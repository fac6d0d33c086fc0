/*
 * Checks DocumentManager's static helpers against a pinned clock and the folders under the
 * documents folder. It covers turning stored date texts into local midnights and hyphenated
 * display texts, deciding whether a date is due, time stamps, day counts, where the library
 * folders lie, which files of the temporary folder count as course files, and which scratch files
 * a start deletes. Date tests fix "now" through Clock::setFixedTime before asking anything. File
 * tests depend on the order the file system lists a folder, so makeListing and a retry loop keep
 * recreating files until the listing comes in the order a test needs. Each test begins and ends
 * with the data folder removed.
 */
#include "engine/DocumentManager.h"
#include "engine/Clock.h"

#include <functional>
#include <gtest/gtest.h>

namespace
{
/** Every test starts without a data folder (tests may share one process and so one home). */
class DocumentManagerTest : public testing::Test
{
protected:
    // Deleting before the test as well as after means files left by tests of other fixtures in the
    // same process can't change a result here.
    void SetUp() override { dataFolder().deleteRecursively(); }
    void TearDown() override { dataFolder().deleteRecursively(); }

    // The folder that TempDir, CourseDir and MobileDir all lie under, so one recursive delete
    // removes every folder the tests touch.
    static juce::File dataFolder()
    {
        return juce::File::getSpecialLocation(juce::File::userDocumentsDirectory).getChildFile("qz");
    }
};

// One row of the date table: the stored text, the juce::Time fields it must parse to, and the text
// transTimeString must turn it into.
struct DateCase
{
    const char* text;
    int year;
    int month; // 0-based, as juce::Time counts
    int day;
    const char* display;
};

// 15:30:07 on 2 April 2017, local time.
juce::Time aprilAfternoon()
{
    // Month 3 is April because juce::Time counts months from 0; the last argument asks for local
    // time, as the parsed dates use.
    return juce::Time(2017, 3, 2, 15, 30, 7, 0, true);
}

using Listing = juce::Array<juce::File>;

/** Fills the temporary folder with files named by `names` (each given a different suffix per
    attempt) until the file system happens to list them in an order that `wanted` accepts, since
    the listing order is the file system's and can't be chosen directly. An empty result means no
    attempt gave such an order. */
Listing makeListing(const std::vector<std::function<juce::String(int)>>& names,
                    const std::function<bool(const Listing&)>& wanted)
{
    // Every attempt starts from an empty temporary folder, so files of earlier attempts never
    // appear in the listing.
    const auto temp = DocumentManager::TempDir();
    for (int attempt = 0; attempt < 200; ++attempt)
    {
        temp.deleteRecursively();
        temp.createDirectory();
        // Odd attempts create the names in reverse order, so creation order is tried both ways;
        // attempt / 2 gives each pair of attempts its own suffix, e.g. attempts 4 and 5 both pass
        // 2.
        const bool reversed = attempt % 2 == 1;
        for (size_t i = 0; i < names.size(); ++i)
            temp.getChildFile(names[reversed ? names.size() - 1 - i : i](attempt / 2)).create();

        // Only direct children matching *.ogg are listed; the callers make only .ogg names, so the
        // listing holds names.size() files when every create succeeded.
        const auto listing = temp.findChildFiles(juce::File::findFiles, false, "*.ogg");
        if (wanted(listing))
            return listing;
    }
    // After 200 attempts the empty listing makes the caller's size assertion fail with its own
    // message.
    return {};
}

// A substring test: "a3-retell.ogg" counts as a retelling, "c3.ogg" does not.
bool isRetelling(const juce::File& file)
{
    return file.getFileName().contains("-retell.ogg");
}
} // namespace

// Each row is checked both ways, parsing and display; month names match exactly, so "dec" falls
// back like the unknown "Foo" to month 0 and displays as 01.
TEST_F(DocumentManagerTest, StoredDatesParseToLocalMidnightAndDisplayWithHyphens)
{
    const DateCase cases[] = {
        {"9 Dec 2026", 2026, 11, 9, "2026-12-09"},
        {"9 dec 2026", 2026, 0, 9, "2026-01-09"}, // names compare case included
        {"2 Apr 2017", 2017, 3, 2, "2017-04-02"},
        {"12 Jan 2018", 2018, 0, 12, "2018-01-12"},
        {"28 Feb 2019", 2019, 1, 28, "2019-02-28"},
        {"31 Oct 2020", 2020, 9, 31, "2020-10-31"},
        {"5 Foo 2021", 2021, 0, 5, "2021-01-05"}, // unknown names are January
    };
    for (const auto& c : cases)
    {
        // The expected value is local midnight of the row's day, with hours, minutes, seconds and
        // milliseconds all 0.
        EXPECT_EQ(DocumentManager::timeFromTimeString(c.text),
                  juce::Time(c.year, c.month, c.day, 0, 0, 0, 0, true))
            << c.text;
        EXPECT_EQ(DocumentManager::transTimeString(c.text), c.display) << c.text;
    }
}

// An empty text stands for "no date": it parses to 1 January 3013, a time far beyond any clock the
// tests set, so isDue is false, and it displays as an empty string.
TEST_F(DocumentManagerTest, EmptyDateIsThe3013DateThatNeverComesDue)
{
    const auto never = juce::Time(3013, 0, 1, 0, 0, 0, 0, true);
    EXPECT_EQ(DocumentManager::timeFromTimeString({}), never);
    EXPECT_FALSE(DocumentManager::isDue(DocumentManager::timeFromTimeString({})));
    EXPECT_EQ(DocumentManager::transTimeString({}), "");
}

// isDue compares with Clock's now and includes equality: at midnight of 2 April a text of 2 April,
// which parses to that same midnight, is due, while 3 April is not.
TEST_F(DocumentManagerTest, StoredDateIsDueFromTheFirstMomentOfItsDay)
{
    const auto midnight = juce::Time(2017, 3, 2, 0, 0, 0, 0, true);
    Clock::setFixedTime(midnight);
    EXPECT_TRUE(DocumentManager::isDue(DocumentManager::timeFromTimeString("2 Apr 2017")));
    EXPECT_FALSE(DocumentManager::isDue(DocumentManager::timeFromTimeString("3 Apr 2017")));

    // At 15:30:07 the same day, today and earlier days stay due and tomorrow still isn't.
    Clock::setFixedTime(aprilAfternoon());
    EXPECT_TRUE(DocumentManager::isDue(DocumentManager::timeFromTimeString("2 Apr 2017")));
    EXPECT_TRUE(DocumentManager::isDue(DocumentManager::timeFromTimeString("1 Apr 2017")));
    EXPECT_FALSE(DocumentManager::isDue(DocumentManager::timeFromTimeString("3 Apr 2017")));

    // Now itself is due, the next millisecond is not.
    EXPECT_TRUE(DocumentManager::isDue(aprilAfternoon()));
    // juce::Time has millisecond resolution, so one millisecond is the smallest step past now.
    EXPECT_FALSE(DocumentManager::isDue(aprilAfternoon() + juce::RelativeTime::milliseconds(1)));
}

// Stamps are year-monthday-hourminute-seconds with every field zero-padded, e.g. 3:04:09 on 5
// January 2021 is 2021-0105-0304-09; false gives only year-monthday.
TEST_F(DocumentManagerTest, StampsArePaddedFields)
{
    Clock::setFixedTime(aprilAfternoon());
    EXPECT_EQ(DocumentManager::getCurrentTimeString(true), "2017-0402-1530-07");
    EXPECT_EQ(DocumentManager::getCurrentTimeString(false), "2017-0402");

    Clock::setFixedTime(juce::Time(2021, 0, 5, 3, 4, 9, 0, true));
    EXPECT_EQ(DocumentManager::getCurrentTimeString(true), "2021-0105-0304-09");

    // Milliseconds are dropped, not rounded: 23:59:59.999 on 31 December stays 2359-59 instead of
    // rolling over into the next year.
    Clock::setFixedTime(juce::Time(2020, 11, 31, 23, 59, 59, 999, true));
    EXPECT_EQ(DocumentManager::getCurrentTimeString(true), "2020-1231-2359-59");
}

// getDaysFromDate measures from Clock's now and truncates toward zero: +36 h is 1.5 days, giving
// 1; -36 h gives -1, not -2; ±23.9 h both give 0; +72 h gives 3.
TEST_F(DocumentManagerTest, DayCountsTruncateTowardZero)
{
    Clock::setFixedTime(aprilAfternoon());
    const struct
    {
        double hours;
        int days;
    } cases[] = {{36.0, 1}, {23.9, 0}, {-23.9, 0}, {-36.0, -1}, {72.0, 3}};
    for (const auto& c : cases)
        EXPECT_EQ(DocumentManager::getDaysFromDate(aprilAfternoon() + juce::RelativeTime::hours(c.hours)),
                  c.days)
            << c.hours;

    // A date text of the day after tomorrow lies 1 day and some hours ahead of this afternoon.
    EXPECT_EQ(DocumentManager::getDaysFromDate(DocumentManager::timeFromTimeString("4 Apr 2017")), 1);
}

// getDateAfterDays adds whole days to Clock's now without moving to midnight: 2 April plus 30 days
// is 2 May, still at 15:30:07, and 0 days returns now itself.
TEST_F(DocumentManagerTest, DateAfterDaysKeepsTheTimeOfDay)
{
    Clock::setFixedTime(aprilAfternoon());
    const auto later = DocumentManager::getDateAfterDays(30);
    EXPECT_EQ(later.toString(true, false), "2 May 2017");
    EXPECT_EQ(later.toString(false, true, true, true), "15:30:07");
    EXPECT_EQ(DocumentManager::getDateAfterDays(0), aprilAfternoon());
}

TEST_F(DocumentManagerTest, DataFoldersLieUnderTheDocumentsFolderAndAreNotMadeInAdvance)
{
    const auto documents = juce::File::getSpecialLocation(juce::File::userDocumentsDirectory);
    // The test's own home, not the real one.
    ASSERT_TRUE(documents.isAChildOf(juce::File(juce::SystemStats::getEnvironmentVariable("HOME", {}))));

    // All three folders share documents/qz/library, which is why the start-up cleanup test reaches
    // the settings folder as TempDir's parent.
    EXPECT_EQ(DocumentManager::TempDir(), documents.getChildFile("qz/library/temp"));
    EXPECT_EQ(DocumentManager::CourseDir(), documents.getChildFile("qz/library/course"));
    EXPECT_EQ(DocumentManager::MobileDir(), documents.getChildFile("qz/library/mobile"));
    // Asking for the paths must not create the folders.
    EXPECT_FALSE(DocumentManager::TempDir().exists());
    EXPECT_FALSE(DocumentManager::CourseDir().exists());
    EXPECT_FALSE(DocumentManager::MobileDir().exists());
}

// With no temporary folder, every course file type answers juce::File(), the empty path.
TEST_F(DocumentManagerTest, NoWorkingSetGivesNonexistentFiles)
{
    for (auto type : {DocumentManager::courseAudio, DocumentManager::courseText,
                      DocumentManager::waveformFile, DocumentManager::retelling})
        EXPECT_EQ(DocumentManager::getCourseFile(type), juce::File()) << (int)type;

    // Folders named like course files are not files.
    DocumentManager::TempDir().getChildFile("a.xml").createDirectory();
    // Folders whose names match *.xml and *.ogg must not be taken for course files, so these
    // lookups also give the empty path.
    DocumentManager::TempDir().getChildFile("a.ogg").createDirectory();
    EXPECT_EQ(DocumentManager::getCourseFile(DocumentManager::courseText), juce::File());
    EXPECT_EQ(DocumentManager::getCourseFile(DocumentManager::courseAudio), juce::File());
    // 4 lies past the four listed types; such a type also gives the empty path instead of failing.
    EXPECT_EQ(DocumentManager::getCourseFile((DocumentManager::CourseFileType)4), juce::File());
}

// Lookup goes by extension: .xml is the course text and .smg the waveform, whatever the stem,
// while notes.txt and the retelling .ogg play no part for these types.
TEST_F(DocumentManagerTest, CourseTextAndWaveformAreFoundByTheirOwnExtension)
{
    const auto temp = DocumentManager::TempDir();
    for (auto name :
         {"2017-0402-1530-07.smg", "2017-0402-1530-07.xml", "2017-0402-1530-07-retell.ogg", "notes.txt"})
        ASSERT_TRUE(temp.getChildFile(name).create().wasOk());

    EXPECT_EQ(DocumentManager::getCourseFile(DocumentManager::courseText),
              temp.getChildFile("2017-0402-1530-07.xml"));
    EXPECT_EQ(DocumentManager::getCourseFile(DocumentManager::waveformFile),
              temp.getChildFile("2017-0402-1530-07.smg"));

    // With two of a kind the file system's first wins.
    ASSERT_TRUE(temp.getChildFile("other.xml").create().wasOk());
    // With two .xml files, whichever the folder listing gives first is returned, so the
    // expectation asks the file system rather than naming a file.
    EXPECT_EQ(DocumentManager::getCourseFile(DocumentManager::courseText),
              temp.findChildFiles(juce::File::findFiles, false, "*.xml").getFirst());
}

// makeListing keeps retrying until the retelling is listed first, then courseAudio must skip it
// and take the plain .ogg in second place, while retelling takes the first.
TEST_F(DocumentManagerTest, RetellingListedFirstLeavesTheSecondAsCourseAudio)
{
    const auto listing =
        makeListing({[](int n) { return "2017-0402-1530-07-" + juce::String(n) + "-retell.ogg"; },
                     [](int n) { return "2017-0402-1530-07-" + juce::String(n) + ".ogg"; }},
                    [](const Listing& files) { return files.size() == 2 && isRetelling(files[0]); });
    ASSERT_EQ(listing.size(), 2) << "the file system never listed the retelling first";

    EXPECT_EQ(DocumentManager::getCourseFile(DocumentManager::courseAudio), listing[1]);
    EXPECT_EQ(DocumentManager::getCourseFile(DocumentManager::retelling), listing[0]);
}

// With two retellings listed before the plain file, courseAudio comes back empty: only the first
// two .ogg entries are looked at, so the third is never reached, while retelling still finds the
// first.
TEST_F(DocumentManagerTest, OnlyTheFirstTwoOggFilesListedAreExamined)
{
    const auto listing =
        makeListing({[](int n) { return "a" + juce::String(n) + "-retell.ogg"; },
                     [](int n) { return "b" + juce::String(n) + "-retell.ogg"; },
                     [](int n) { return "c" + juce::String(n) + ".ogg"; }},
                    [](const Listing& files) { return files.size() == 3 && !isRetelling(files[2]); });
    ASSERT_EQ(listing.size(), 3) << "the file system never listed the plain audio last";

    EXPECT_EQ(DocumentManager::getCourseFile(DocumentManager::courseAudio), juce::File());
    EXPECT_EQ(DocumentManager::getCourseFile(DocumentManager::retelling), listing[0]);
}

// removeInterruptedWrites uses a different rule per folder, as the table shows. In the library
// folder only system_temp followed by hex digits, optionally with _n or (n), then .dat goes;
// "system_temp.dat" and "system_tempxyz.dat" stay. In the course and mobile folders only
// dot-prefixed .partial copies of .mqz archives or M-….ogg files go. In the temporary folder every
// row except the plain course text goes.
TEST_F(DocumentManagerTest, AtStartOnlyTheScratchFilesQzItselfWritesAreDeletedBesideTheLearnersFiles)
{
    const auto library = DocumentManager::TempDir().getParentDirectory();
    const struct
    {
        juce::File folder;
        const char* name;
        bool deleted;
    } files[] = {
        // The settings file's folder: only the framework's scratch file of the settings goes.
        {library, "system_temp1a2b3c4d.dat", true},
        {library, "system_tempfe01_2.dat", true},
        {library, "system_temp0(3).dat", true},
        {library, ".keep", false},
        {library, ".notes", false},
        {library, "vocab_temp42.txt", false},
        {library, "words.partial", false},
        {library, ".words.txt.partial", false},
        {library, "notes_temp1a.dat", false},
        {library, "system_temp.dat", false},
        {library, "system_tempxyz.dat", false},
        {library, "system.dat", false},
        // The library and the mobile files: only the scratch files of archives and mobile files.
        {DocumentManager::CourseDir(), ".2017-0402-1530-07.mqz.partial", true},
        {DocumentManager::CourseDir(), ".notes.partial", false},
        {DocumentManager::CourseDir(), "words.partial", false},
        {DocumentManager::CourseDir(), ".keep", false},
        {DocumentManager::MobileDir(), ".M-2017-0402-1530-07.ogg.partial", true},
        {DocumentManager::MobileDir(), ".song.mp3.partial", false},
        {DocumentManager::MobileDir(), ".keep", false},
        // The temporary folder is qZ's own: anything of a write's kind goes.
        {DocumentManager::TempDir(), ".2017-0402-1530-07.xml.partial", true},
        {DocumentManager::TempDir(), "2017-0402-1530-07.xml.partial", true},
        {DocumentManager::TempDir(), "2017-0402-1530-07_temp1a2b.xml", true},
        {DocumentManager::TempDir(), ".keep", true},
        {DocumentManager::TempDir(), "2017-0402-1530-07.xml", false},
    };
    // create() makes any missing folders on the way, so one loop builds all three folders and
    // their files; a row that can't be made stops the test.
    for (const auto& file : files)
        ASSERT_TRUE(file.folder.getChildFile(file.name).create().wasOk()) << file.name;

    DocumentManager::removeInterruptedWrites();
    // The folder name is printed beside the file name because ".keep" and "words.partial" appear
    // in more than one folder.
    for (const auto& file : files)
        EXPECT_EQ(file.folder.getChildFile(file.name).existsAsFile(), !file.deleted)
            << file.folder.getFileName() << "/" << file.name;
}

// isScratchName and isWorkingSetName must disagree on every name. "my_template.xml" stays a
// working-set name because "late" after _temp holds letters that aren't hex digits.
// "lesson_temp.xml" stays one because nothing follows _temp.
TEST_F(DocumentManagerTest, ScratchFilesOfKilledWritesAreNeverTakenForCourseFiles)
{
    const struct
    {
        const char* name;
        bool scratch;
    } names[] = {
        {"2017-0402-1530-07_temp1a2b3c4d.xml", true}, // the framework's XML and settings writes
        {"2017-0402-1530-07_tempfe01_2.xml", true},
        {"2017-0402-1530-07_temp0(3).xml", true},
        {".2017-0402-1530-07.mqz.partial", true}, // archives, unpacks and mobile files
        {"2017-0402-1530-07.xml.partial", true},  // course texts, copies and recordings
        {"2017-0402-1530-07.xml", false},
        {"2017-0402-1530-07-retell.ogg", false},
        {"courseware-2017-0402-1530-07.ogg", false},
        {"my_template.xml", false},
        {"lesson_temp.xml", false},
    };
    for (const auto& n : names)
    {
        EXPECT_EQ(DocumentManager::isScratchName(n.name), n.scratch) << n.name;
        EXPECT_EQ(DocumentManager::isWorkingSetName(n.name), !n.scratch) << n.name;
    }

    // A kill while the course text was written left the framework's scratch file beside it, and
    // the file system may list it first.
    const auto temp = DocumentManager::TempDir();
    // Each attempt uses its own two-digit seconds field, e.g. attempt 5 gives 2017-0402-1530-05,
    // and the scratch suffix is the hex of attempt + 0x1000, e.g. _temp1005. The loop stops at the
    // first attempt whose listing puts the scratch file before the course text.
    juce::File text, scratch;
    for (int attempt = 0; attempt < 200 && scratch == juce::File(); ++attempt)
    {
        temp.deleteRecursively();
        ASSERT_TRUE(temp.createDirectory().wasOk());
        const auto stem = "2017-0402-1530-" + juce::String(attempt).paddedLeft('0', 2);
        text = temp.getChildFile(stem + ".xml");
        const auto candidate =
            temp.getChildFile(stem + "_temp" + juce::String::toHexString(attempt + 0x1000) + ".xml");
        // The scratch copy holds cut-off XML, as a kill during the write would leave it, and is
        // written before the whole course text; getCourseFile must still return the course text.
        ASSERT_TRUE(candidate.replaceWithText("<COURSE AudioFile=\"/lesson.wav\"><SENT"));
        ASSERT_TRUE(text.replaceWithText("<COURSE AudioFile=\"/lesson.wav\"/>"));
        if (temp.findChildFiles(juce::File::findFiles, false, "*.xml").getFirst() == candidate)
            scratch = candidate;
    }
    ASSERT_NE(scratch, juce::File()) << "the file system never listed the scratch file first";
    EXPECT_EQ(DocumentManager::getCourseFile(DocumentManager::courseText), text);

    // The settings file is written by the framework in the same way.
    const auto settings = temp.getSiblingFile("system.dat");
    // "7f3e2a1" is all hex digits, so this name has the same form as the library-folder scratch
    // files in the table, beside the real settings file system.dat.
    const auto settingsScratch = temp.getSiblingFile("system_temp7f3e2a1.dat");
    ASSERT_TRUE(settings.replaceWithText("settings"));
    ASSERT_TRUE(settingsScratch.replaceWithText("sett"));

    // Only the two scratch files go; the course text and the settings file survive.
    DocumentManager::removeInterruptedWrites();
    EXPECT_FALSE(scratch.exists());
    EXPECT_TRUE(text.existsAsFile());
    EXPECT_FALSE(settingsScratch.exists());
    EXPECT_TRUE(settings.existsAsFile());
}
