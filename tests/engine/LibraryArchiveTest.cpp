// Packing the working set into the library and unpacking a library archive back into the
// temporary folder, with the faults that must cost the learner nothing.
#include "engine/DocumentManager.h"
#include "engine/SafeArchive.h"

#include "harness/FileFaults.h"
#include "harness/ModalAnswerer.h"
#include "harness/ZeroStream.h"

#include <gtest/gtest.h>

using juce::File;
using juce::String;

namespace
{
// The base name of the working set. Every course file is this plus an ending, and its library
// archive is this plus ".mqz".
const String stem("2017-0402-1530-07");

File inTemp(const String& name)
{
    return DocumentManager::TempDir().getChildFile(name);
}

// The same seed gives the same bytes. A failed ASSERT here ends only this helper, not the calling
// test.
void writeRandom(const File& file, int bytes, juce::int64 seed)
{
    juce::MemoryBlock block((size_t)bytes);
    juce::Random(seed).fillBitsRandomly(block.getData(), block.getSize());
    ASSERT_TRUE(file.getParentDirectory().createDirectory().wasOk());
    ASSERT_TRUE(file.replaceWithData(block.getData(), block.getSize()));
}

// Lists the names in the order they are stored in the zip, which the packing test compares against
// an expected order.
juce::StringArray entriesInOrder(const File& archive)
{
    juce::StringArray names;
    juce::ZipFile zip(archive);
    for (int i = 0; i < zip.getNumEntries(); ++i)
        names.add(zip.getEntry(i)->filename);
    return names;
}

juce::MemoryBlock contentOf(const File& file)
{
    juce::MemoryBlock block;
    file.loadFileAsData(block);
    return block;
}

File archiveOfTheCourse()
{
    return DocumentManager::CourseDir().getChildFile(stem + ".mqz");
}

/** An archive of the course in the library built entry by entry: each name with its stream. */
File buildArchive(const std::vector<std::pair<String, juce::InputStream*>>& entries)
{
    juce::ZipFile::Builder builder;
    for (const auto& [name, stream] : entries)
        builder.addEntry(stream, 1, name, juce::Time::getCurrentTime());
    const auto file = archiveOfTheCourse();
    EXPECT_TRUE(file.getParentDirectory().createDirectory().wasOk());
    file.deleteFile();
    juce::FileOutputStream out(file);
    EXPECT_TRUE(builder.writeToStream(out, nullptr));
    return file;
}

// Keeps its own copy of the text, so the temporary String can go away while the builder still
// reads the stream.
juce::InputStream* bytes(const String& text)
{
    return new juce::MemoryInputStream(text.toRawUTF8(), text.getNumBytesAsUTF8(), true);
}
} // namespace

// Four course files, plus a courseware recording, a CD track and a dot-named partial file that
// packing must leave out.
TEST(LibraryArchive, PackingTakesTheWorkingSetWithoutCoursewareAudioOrCdTracksInReverseListingOrder)
{
    for (const auto* name : {".xml", ".smg", ".ogg", "-retell.ogg"})
        writeRandom(inTemp(stem + name), 1000, 1);
    writeRandom(inTemp("courseware-" + stem + ".ogg"), 1000, 2);
    writeRandom(inTemp("CD-Track01.wav"), 1000, 3);
    writeRandom(inTemp(".2017-0402-1530-07.xml.partial"), 1000, 4);

    ASSERT_TRUE(DocumentManager::packDocument());
    juce::StringArray expected;
    // Inserting each kept name at the front builds the reverse of the listing order, the order the
    // archive must have.
    for (const auto& file : DocumentManager::TempDir().findChildFiles(File::findFiles, false, "*"))
        if (!file.getFileName().contains("courseware-") && !file.getFileName().contains("CD-") &&
            !file.getFileName().startsWithChar('.'))
            expected.insert(0, file.getFileName());
    EXPECT_EQ(expected.size(), 4);
    EXPECT_EQ(entriesInOrder(archiveOfTheCourse()), expected);
    // Packing leaves the working set as it was.
    EXPECT_EQ(DocumentManager::TempDir().getNumberOfChildFiles(File::findFiles), 7);
}

TEST(LibraryArchive, AWorkingSetWithoutItsWaveformFileHasNoNameInTheLibrary)
{
    writeRandom(inTemp(stem + ".xml"), 100, 1);
    // Without the .smg file nothing is packed, and the library folder is not even created.
    EXPECT_FALSE(DocumentManager::packDocument());
    EXPECT_FALSE(DocumentManager::CourseDir().exists());
}

TEST(LibraryArchive, ALargeCourseIsPackedBehindTheProgressWindowAndAFullDiskKeepsTheOldArchive)
{
    writeRandom(inTemp(stem + ".xml"), 100, 1);
    writeRandom(inTemp(stem + ".smg"), 100, 2);
    // At 9 MiB, packing is large enough to show a progress window. letProgressRun lets that window
    // run instead of answering it.
    writeRandom(inTemp(stem + ".ogg"), 9 * 1024 * 1024, 3);
    {
        ModalAnswerer answerer;
        answerer.letProgressRun();
        ASSERT_TRUE(DocumentManager::packDocument());
        answerer.expectDone();
        ASSERT_EQ(answerer.seen().size(), 1u);
        EXPECT_EQ(answerer.seen()[0].title, TRANS("Writing the course archive..."));
    }
    const auto packed = contentOf(archiveOfTheCourse());

    // The next day's results, and no room for them.
    writeRandom(inTemp(stem + ".xml"), 200, 4);
    const auto workingSet = contentOf(inTemp(stem + ".xml"));
    {
        // Limits file sizes to 1 MiB, so writing the new archive fails partway. cancelled starts
        // as true to show that the call sets it to false.
        FileSizeLimit full(1024 * 1024);
        ModalAnswerer answerer;
        answerer.letProgressRun();
        bool cancelled = true;
        EXPECT_FALSE(DocumentManager::packDocument(&cancelled));
        EXPECT_FALSE(cancelled) << "a fault is no cancel: the learner must hear of it";
    }
    EXPECT_EQ(contentOf(archiveOfTheCourse()), packed);
    // Exactly one file is left in the library, so the failed write left no partial archive behind.
    EXPECT_EQ(DocumentManager::CourseDir().getNumberOfChildFiles(File::findFiles), 1);
    EXPECT_EQ(contentOf(inTemp(stem + ".xml")), workingSet);

    // Read back behind its window too, into an empty temporary folder.
    ASSERT_TRUE(DocumentManager::TempDir().deleteRecursively());
    ModalAnswerer answerer;
    answerer.letProgressRun();
    ASSERT_TRUE(DocumentManager::unpackDocument(archiveOfTheCourse()));
    EXPECT_EQ(answerer.seen().at(0).title, TRANS("Reading the course archive..."));
    EXPECT_EQ(inTemp(stem + ".ogg").getSize(), 9 * 1024 * 1024);
}

TEST(LibraryArchive, AFileNamedLikeAnArchiveThatIsNoneOpensNothing)
{
    const auto notAnArchive = DocumentManager::CourseDir().getChildFile(stem + ".mqz");
    // Random bytes under an archive's name. Unpacking them must fail without creating the
    // temporary folder, and such a file must not be counted as a course due for review.
    writeRandom(notAnArchive, 20000, 5);
    EXPECT_FALSE(DocumentManager::unpackDocument(notAnArchive));
    EXPECT_FALSE(DocumentManager::TempDir().exists());

    juce::Array<File> due;
    int sentences = -1;
    DocumentManager::getCoursesNeedReview(due, sentences);
    EXPECT_TRUE(due.isEmpty());
}

TEST(LibraryArchive, ReviewingAnArchiveUnpacksOnlyTheFilesOfItsCourse)
{
    std::vector<std::pair<String, juce::InputStream*>> entries;
    for (const auto* ending : {".xml", ".smg", ".ogg", "-retell.ogg"})
        entries.push_back({stem + ending, bytes(String("the course's ") + ending)});
    for (const auto* other : {"2017-0101-0000-00.xml", "2017-0101-0000-00.smg", "notes.xml", "song.ogg"})
        entries.push_back({other, bytes("not the course's")});
    // Twenty thousand more small entries, none of which belongs to the course.
    for (int i = 0; i < 20000; ++i)
        entries.push_back({String(i) + ".ogg", bytes("o")});

    ASSERT_TRUE(DocumentManager::unpackDocument(buildArchive(entries)));
    juce::StringArray unpacked;
    for (const auto& file :
         DocumentManager::TempDir().findChildFiles(File::findFiles | File::findDirectories, true, "*"))
        unpacked.add(file.getFileName());
    // The sort is case-sensitive. Since '-' sorts before '.', "-retell.ogg" comes first, then
    // ".ogg", ".smg" and ".xml".
    unpacked.sort(false);
    EXPECT_EQ(unpacked, juce::StringArray(stem + "-retell.ogg", stem + ".ogg", stem + ".smg", stem + ".xml"));
    // Confirms that the file written is the course's own entry, not one with a similar name.
    EXPECT_EQ(inTemp(stem + ".smg").loadFileAsString(), "the course's .smg");
}

TEST(LibraryArchive, AnArchiveWhoseCourseFileIsLargerThanSuchAFileCanBeIsNotUnpacked)
{
    // Each case makes one entry a single byte over its bound (32 MiB + 1 for .xml, 256 MiB + 1 for
    // .smg), while the other of the two holds a short text.
    const struct
    {
        const char* ending;
        juce::int64 size;
    } cases[] = {
        {".xml", 32 * 1024 * 1024 + 1},  // a course text, bounded as a courseware file's
        {".smg", 256 * 1024 * 1024 + 1}, // a waveform file, the same way
    };
    for (const auto& c : cases)
    {
        std::vector<std::pair<String, juce::InputStream*>> entries{{stem + ".ogg", bytes("audio")}};
        for (const auto* ending : {".xml", ".smg"})
            entries.push_back({stem + ending, String(ending) == c.ending
                                                  ? (juce::InputStream*)new ZeroStream(c.size)
                                                  : bytes("<COURSE/>")});
        EXPECT_FALSE(DocumentManager::unpackDocument(buildArchive(entries))) << c.ending;
        // The rejected archive leaves no temporary folder behind.
        EXPECT_FALSE(DocumentManager::TempDir().exists()) << c.ending;
    }
}
