#include "engine/DocumentManager.h"

#include "engine/ArchiveJob.h"
#include "engine/Clock.h"
#include "engine/CourseModel.h"
#include "engine/CourseTextNumbers.h"
#include "engine/CoursewareFile.h"
#include "engine/ExAudioFileReader.h"
#include "engine/FileReplacement.h"
#include "engine/SafeXml.h"
#include "engine/SystemModel.h"
#include "engine/WorkingSetStem.h"
#include "platform/FolderListing.h"
#include "platform/OutsideFile.h"

#include <limits>

namespace
{
// A stored date that never comes due.
const int neverYear = 3013;
// Date arithmetic stays within this many days of now, so the year keeps four digits.
const int maxDaysAhead = 999999;

const char* const retellingSuffix = "-retell.ogg";

const juce::String dayFolderPrefix("mobile-");
// The folder in which a day folder is filled before it takes its name.
const juce::String dayScratchSuffix(".partial");

const int archiveCompressionLevel = 9;

juce::String twoDigits(int value)
{
    return juce::String(value).paddedLeft('0', 2);
}
} // namespace

juce::File DocumentManager::dataFolder()
{
    return juce::File::getSpecialLocation(juce::File::userDocumentsDirectory).getChildFile("qz");
}

juce::File DocumentManager::TempDir()
{
    return dataFolder().getChildFile("library/temp");
}

juce::File DocumentManager::CourseDir()
{
    return dataFolder().getChildFile("library/course");
}

juce::File DocumentManager::SiteDir()
{
    return dataFolder().getChildFile("site");
}

juce::File DocumentManager::MobileDir()
{
    return dataFolder().getChildFile("library/mobile");
}

juce::File DocumentManager::TodayMobileDir()
{
    return dataFolder().getChildFile(dayFolderPrefix + getCurrentTimeString(false));
}

juce::File DocumentManager::firstListedFile(const juce::String& pattern)
{
    // The file system's own listing order: whichever it gives first wins.
    for (const auto& file : FolderListing::findChildFiles(TempDir(), juce::File::findFiles, pattern))
        if (!isScratchName(file.getFileName()))
            return file;
    return {};
}

juce::File DocumentManager::oggOfKind(bool wantRetelling)
{
    // Only the first two listed count: a working set holds at most the course audio and the
    // retelling as Ogg files.
    auto files = FolderListing::findChildFiles(TempDir(), juce::File::findFiles, "*.ogg");
    files.removeIf([](const juce::File& file) { return isScratchName(file.getFileName()); });
    for (int i = 0; i < juce::jmin(2, files.size()); ++i)
        if (files[i].getFileName().contains(retellingSuffix) == wantRetelling)
            return files[i];
    return {};
}

juce::File DocumentManager::getCourseFile(CourseFileType type)
{
    switch (type)
    {
    case courseAudio:
        return oggOfKind(false);
    case courseText:
        return firstListedFile("*.xml");
    case waveformFile:
        return firstListedFile("*.smg");
    case retelling:
        return oggOfKind(true);
    }
    return {};
}

bool DocumentManager::createCourseFiles(const juce::File& audioFile)
{
    const auto stem = WorkingSetStem::next();
    bool created = false;
    {
        ExAudioFileReader reader(audioFile, stem, TempDir());
        created = reader.createCourseFiles(true);
    }
    // Whatever a failed or cancelled creation wrote goes, so that the next start finds no half
    // working set to reopen.
    if (!created)
        TempDir().deleteRecursively();
    return created;
}

juce::String DocumentManager::getCurrentTimeString(bool withTime)
{
    return WorkingSetStem::stampOf(Clock::now(), withTime);
}

int DocumentManager::monthIndexFromName(const juce::String& name)
{
    // Compared exactly, case included; anything unknown (and "Jan") is January.
    static const char* const names[] = {"Feb", "Mar", "Apr", "May", "Jun", "Jul",
                                        "Aug", "Sep", "Oct", "Nov", "Dec"};
    for (int i = 0; i < (int)std::size(names); ++i)
        if (name == names[i])
            return i + 1;
    return 0;
}

juce::Time DocumentManager::timeFromTimeString(const juce::String& dateText)
{
    if (dateText.isEmpty())
        return juce::Time(neverYear, 0, 1, 0, 0, 0, 0, true);

    // "2 Apr 2017": the day before the first blank, the month name before the last five
    // characters, the year in the last four.
    const int length = dateText.length();
    const int year = dateText.getLastCharacters(4).getIntValue();
    const int day = dateText.upToFirstOccurrenceOf(" ", false, false).getIntValue();
    const int month = monthIndexFromName(dateText.substring(length - 8, length - 5));
    return juce::Time(year, month, day, 0, 0, 0, 0, true);
}

juce::String DocumentManager::transTimeString(const juce::String& dateText)
{
    if (dateText.isEmpty())
        return {};

    const int length = dateText.length();
    const int month = monthIndexFromName(dateText.substring(length - 8, length - 5));
    return dateText.getLastCharacters(4) + "-" + twoDigits(month + 1) + "-" +
           dateText.upToFirstOccurrenceOf(" ", false, false).paddedLeft('0', 2);
}

bool DocumentManager::isStoredDateText(const juce::String& dateText)
{
    const auto parts = juce::StringArray::fromTokens(dateText, " ", {});
    if (parts.size() != 3 || parts[1].length() != 3 || parts[2].length() != 4 ||
        !parts[2].containsOnly("0123456789") || !parts[0].containsOnly("0123456789") || parts[0].length() > 2)
        return false;
    const int day = parts[0].getIntValue();
    return day >= 1 && day <= 31;
}

juce::Time DocumentManager::dueTimeFromTimeString(const juce::String& dateText)
{
    return timeFromTimeString(isStoredDateText(dateText) ? dateText : juce::String());
}

bool DocumentManager::isDue(const juce::Time& time)
{
    return time <= Clock::now();
}

int DocumentManager::getDaysFromDate(const juce::Time& time)
{
    return (int)(time - Clock::now()).inDays();
}

juce::Time DocumentManager::getDateAfterDays(int days)
{
    const auto now = Clock::now();
    if (days == 0)
        return now;
    // The local calendar does the counting (through mktime), so a day of 23 or 25 hours is
    // still one day.
    const int limited = juce::jlimit(-maxDaysAhead, maxDaysAhead, days);
    return juce::Time(now.getYear(), now.getMonth(), now.getDayOfMonth() + limited, now.getHours(),
                      now.getMinutes(), now.getSeconds(), now.getMilliseconds(), true);
}

//==============================================================================
int DocumentManager::FileNameComparator::compareElements(const juce::File& first, const juce::File& second)
{
    const int order = first.getFileName().compare(second.getFileName());
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

juce::Array<juce::File> DocumentManager::listLibrary()
{
    // Every file counts as a candidate, whatever its extension: only its content decides.
    return FolderListing::findChildFiles(CourseDir(), juce::File::findFiles, "*");
}

std::unique_ptr<juce::XmlElement> DocumentManager::readArchivedCourseText(const juce::File& archive)
{
    juce::String why;
    auto course = readCourseTextEntry(archive, why);
    if (course == nullptr)
        juce::Logger::writeToLog("qZ: the course archive " + archive.getFullPathName() +
                                 " is skipped: " + why);
    return course;
}

std::unique_ptr<juce::XmlElement> DocumentManager::readCourseTextEntry(const juce::File& archive,
                                                                       juce::String& why)
{
    const auto zip = SafeArchive::open(archive);
    const auto name = archive.getFileNameWithoutExtension() + ".xml";
    const int index = zip == nullptr ? -1 : zip->getIndexOfFileName(name);
    why = zip == nullptr ? "it is no ZIP archive, or is cut short" : "it holds no " + name;
    if (index < 0)
        return nullptr;

    // Bounded as a courseware file's course text: an entry may claim, or unpack to, gigabytes.
    const auto largest = CoursewareFile::largestCourseText;
    why = "its course text is too large, damaged or no XML";
    if (zip->getEntry(index)->uncompressedSize > largest)
        return nullptr;
    std::unique_ptr<juce::InputStream> stream(zip->createStreamForEntry(index));
    juce::MemoryBlock bytes;
    if (stream == nullptr || (juce::int64)stream->readIntoMemoryBlock(bytes, largest + 1) > largest)
        return nullptr;
    auto course = SafeXml::parse(bytes);
    if (course != nullptr)
        CourseTextNumbers::keepWithinInt(*course);
    return course;
}

bool DocumentManager::isOpenCourse(const juce::File& archive)
{
    // The open course's own due sentences are counted by the controller from its working set.
    const auto waveform = getCourseFile(waveformFile);
    return TempDir().isDirectory() && waveform.existsAsFile() &&
           waveform.getFileNameWithoutExtension() == archive.getFileNameWithoutExtension();
}

int DocumentManager::countDueSentences(const juce::XmlElement& course)
{
    int count = 0;
    for (auto* sentence : course.getChildIterator())
        if (sentence->getStringAttribute(CourseModel::NeedReview) == "1" &&
            isDue(dueTimeFromTimeString(sentence->getStringAttribute(CourseModel::NextReviewDate))))
            ++count;
    return count;
}

void DocumentManager::getCoursesNeedReview(juce::Array<juce::File>& courses, int& dueSentences)
{
    courses.clear();
    dueSentences = 0;
    for (const auto& candidate : listLibrary())
    {
        const auto course = readArchivedCourseText(candidate);
        if (course == nullptr ||
            !isDue(dueTimeFromTimeString(course->getStringAttribute(CourseModel::NextReviewDate))) ||
            course->getIntAttribute(CourseModel::NowStatus) == -1 || isOpenCourse(candidate))
            continue;
        courses.add(candidate);
        dueSentences += countDueSentences(*course);
    }
}

bool DocumentManager::createTomorrowMobileFiles(int keepPreviousDays)
{
    juce::Array<juce::File> dueTomorrow;
    for (const auto& candidate : listLibrary())
    {
        const auto course = readArchivedCourseText(candidate);
        if (course == nullptr)
            continue;
        // Dates are stored at local midnight: not due yet, but due a day earlier, is tomorrow.
        const auto next = dueTimeFromTimeString(course->getStringAttribute(CourseModel::NextReviewDate));
        if (isDue(next) || !isDue(next - juce::RelativeTime::days(1)) ||
            course->getIntAttribute(CourseModel::NowStatus) == -1 || isOpenCourse(candidate))
            continue;
        dueTomorrow.add(candidate);
    }
    return createTodayMobileFiles(dueTomorrow, keepPreviousDays);
}

bool DocumentManager::createTodayMobileFiles(const juce::Array<juce::File>& courses, int keepPreviousDays)
{
    // The copies are made in a scratch folder that takes the day folder's name once all are
    // whole: a kill or a failed copy leaves no day folder, and the next start fills it again.
    for (const auto& left :
         FolderListing::findChildFiles(dataFolder(), juce::File::findDirectories, ".mobile-*.partial"))
        if (isDayFolderName(left.getFileName().substring(1).dropLastCharacters(dayScratchSuffix.length())))
            left.deleteRecursively();

    const auto dayFolder = TodayMobileDir();
    // The folder is filled once a day; later starts that day leave it as it is.
    if (dayFolder.isDirectory())
        return true;
    const auto scratch = dataFolder().getChildFile("." + dayFolder.getFileName() + dayScratchSuffix);

    auto earlier = FolderListing::findChildFiles(dataFolder(), juce::File::findDirectories, "*");
    FileNameComparator byName;
    earlier.sort(byName);
    // The learner's own folders beside them ("Automobile-manuals") are never day folders.
    earlier.removeIf([](const juce::File& folder) { return !isDayFolderName(folder.getFileName()); });
    for (int i = 0; i < earlier.size() - juce::jmax(0, keepPreviousDays); ++i)
        earlier.getReference(i).deleteRecursively();

    bool copied = true;
    for (const auto& course : courses)
    {
        const auto source = MobileDir().getChildFile("M-" + course.getFileNameWithoutExtension() + ".ogg");
        if (!source.existsAsFile())
            continue;
        // The framework's copy counts the bytes handed to its buffer, not those that reached the
        // disk: a full disk would leave a cut copy reported as whole.
        copied = FileReplacement::copyOnto(source, scratch.getChildFile(source.getFileName())) && copied;
    }
    if (!copied)
    {
        scratch.deleteRecursively();
        return false;
    }
    // With nothing due tomorrow no day folder is made.
    return !scratch.isDirectory() || scratch.moveFileTo(dayFolder);
}

bool DocumentManager::isDayFolderName(const juce::String& name)
{
    // "mobile-2017-0402": the prefix, a four-digit year, a blank of "-", and month and day of
    // two digits each, as getCurrentTimeString writes them.
    const auto stamp = name.fromFirstOccurrenceOf(dayFolderPrefix, false, false);
    if (!name.startsWith(dayFolderPrefix) || stamp.length() != 9 || stamp[4] != '-')
        return false;
    const auto year = stamp.substring(0, 4), monthAndDay = stamp.substring(5);
    if (!year.containsOnly("0123456789") || !monthAndDay.containsOnly("0123456789"))
        return false;
    const int month = monthAndDay.substring(0, 2).getIntValue(), day = monthAndDay.substring(2).getIntValue();
    return month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

//==============================================================================
bool DocumentManager::archiveJobWorked(const juce::Result& result, bool* cancelled)
{
    if (cancelled != nullptr)
        *cancelled = ArchiveJob::wasCancelled(result);
    return result.wasOk();
}

bool DocumentManager::packDocument(bool* cancelled)
{
    const auto stem = getCourseFile(waveformFile).getFileNameWithoutExtension();
    if (stem.isEmpty())
        return false;

    // Courseware audio and CD tracks are left out: archiving rendered the course audio anew.
    // Scratch files are never part of the course.
    const auto listed = FolderListing::findChildFiles(TempDir(), juce::File::findFiles, "*");
    juce::Array<juce::File> files;
    for (int i = listed.size(); --i >= 0;)
    {
        const auto name = listed[i].getFileName();
        if (!name.contains("courseware-") && !name.contains("CD-") && !isScratchName(name))
            files.add(listed[i]);
    }

    return packDocument(stem, files, cancelled);
}

bool DocumentManager::packDocument(const juce::String& stem, const juce::Array<juce::File>& files,
                                   bool* cancelled)
{
    const auto target = CourseDir().getChildFile(stem + ".mqz");
    return archiveJobWorked(
        ArchiveJob::perform(TRANS("Writing the course archive..."), ArchiveJob::sizeOf(files),
                            [&](const SafeArchive::Monitor& monitor)
                            { return SafeArchive::write(target, files, archiveCompressionLevel, monitor); }),
        cancelled);
}

bool DocumentManager::archiveHoldsCourseText(const juce::File& courseText)
{
    const auto archive = CourseDir().getChildFile(courseText.getFileNameWithoutExtension() + ".mqz");
    const auto zip = SafeArchive::open(archive);
    const int index = zip == nullptr ? -1 : zip->getIndexOfFileName(courseText.getFileName());
    // Of another size, the entry can't be the same text; it is never read beyond that size.
    if (index < 0 || zip->getEntry(index)->uncompressedSize != courseText.getSize())
        return false;
    std::unique_ptr<juce::InputStream> stream(zip->createStreamForEntry(index));
    juce::MemoryBlock archived, text;
    if (stream == nullptr || !OutsideFile::read(courseText, OutsideFile::largestCourseTextBytes, text))
        return false;
    stream->readIntoMemoryBlock(archived, (ssize_t)text.getSize() + 1);
    return archived == text;
}

void DocumentManager::clearWorkingSet()
{
    for (const auto& text : FolderListing::findChildFiles(TempDir(), juce::File::findFiles, "*.xml"))
        text.deleteFile();
    TempDir().deleteRecursively();
}

bool DocumentManager::isScratchName(const juce::String& name)
{
    if (name.startsWithChar('.') || name.endsWith(".partial"))
        return true;
    // The framework's temporary file beside its target: the target's stem, "_temp" and a
    // random number in hexadecimal, maybe a count of its own, then the target's extension.
    const auto stem = name.upToLastOccurrenceOf(".", false, false);
    const int mark = stem.lastIndexOf("_temp");
    return mark >= 0 && stem.length() > mark + 5 &&
           stem.substring(mark + 5).containsOnly("0123456789abcdefABCDEF_()");
}

bool DocumentManager::isWorkingSetName(const juce::String& name)
{
    // Course texts, waveform files, course audio, retellings and courseware audio.
    return SafeArchive::isBareName(name) && !isScratchName(name) &&
           (name.endsWith(".xml") || name.endsWith(".smg") || name.endsWith(".ogg"));
}

juce::int64 DocumentManager::largestCourseEntry(const juce::String& stem, const juce::String& name)
{
    // The course text and the waveform file are bounded as a courseware file's are; the
    // recordings by the archive's own 32-bit sizes.
    if (name == stem + ".xml")
        return CoursewareFile::largestCourseText;
    if (name == stem + ".smg")
        return CoursewareFile::largestWaveformFile;
    if (name == stem + ".ogg" || name == stem + retellingSuffix)
        return std::numeric_limits<juce::uint32>::max();
    return 0;
}

bool DocumentManager::unpackDocument(const juce::File& archive, bool* cancelled)
{
    if (cancelled != nullptr)
        *cancelled = false;
    // Only the files of the course the archive is named after, each of a size a course's file
    // can have; anything else in the archive is never written.
    const auto stem = archive.getFileNameWithoutExtension();
    const auto zip = SafeArchive::open(archive);
    if (zip == nullptr)
        return false;
    for (int i = 0; i < zip->getNumEntries(); ++i)
    {
        const auto* entry = zip->getEntry(i);
        const auto largest = largestCourseEntry(stem, entry->filename);
        if (largest > 0 && entry->uncompressedSize > largest)
            return false;
    }
    const auto isCourseFile = [&stem](const juce::String& name)
    { return largestCourseEntry(stem, name) > 0; };
    return archiveJobWorked(
        ArchiveJob::perform(TRANS("Reading the course archive..."), archive.getSize(),
                            [&](const SafeArchive::Monitor& monitor)
                            { return SafeArchive::unpack(archive, TempDir(), isCourseFile, monitor); }),
        cancelled);
}

bool DocumentManager::isScratchNameOf(const juce::String& name, const juce::File& target)
{
    // The framework writes the target into "<stem>_temp<hex>" (with a count of its own when
    // that name is taken) and the target's extension, then renames it over the target.
    const auto prefix = target.getFileNameWithoutExtension() + "_temp";
    const auto extension = target.getFileExtension();
    if (!name.startsWith(prefix) || !name.endsWith(extension) ||
        name.length() <= prefix.length() + extension.length())
        return false;
    const auto mark = name.substring(prefix.length(), name.length() - extension.length());
    const juce::String hexDigits("0123456789abcdef");
    return hexDigits.containsChar(mark[0]) && mark.containsOnly(hexDigits + "_()");
}

void DocumentManager::removeInterruptedWrites()
{
    // The temporary folder is qZ's own: whatever a write left in it goes.
    SafeArchive::removeLeftovers(TempDir());
    for (const auto& file : FolderListing::findChildFiles(TempDir(), juce::File::findFiles, "*"))
        if (isScratchName(file.getFileName()))
            file.deleteFile();

    // Beside the learner's own files only the scratch files of what qZ writes there: the
    // archives, the mobile files and the settings file.
    const std::pair<juce::File, juce::String> archiveScratches[] = {{CourseDir(), ".*.mqz.partial"},
                                                                    {MobileDir(), ".M-*.ogg.partial"}};
    for (const auto& [folder, pattern] : archiveScratches)
        for (const auto& file : FolderListing::findChildFiles(folder, juce::File::findFiles, pattern))
            file.deleteFile();
    const auto settings = SystemModel::getSettingsFile();
    for (const auto& file :
         FolderListing::findChildFiles(settings.getParentDirectory(), juce::File::findFiles, "*"))
        if (isScratchNameOf(file.getFileName(), settings))
            file.deleteFile();
}
