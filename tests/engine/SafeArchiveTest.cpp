// The archive helper: an atomic, checked writer that never costs the old archive, and an unpacker
// that treats every archive as hostile and leaves nothing behind when it fails.
#include "engine/SafeArchive.h"
#include "engine/DocumentManager.h"

#include "harness/FileFaults.h"
#include "harness/FolderContents.h"
#include "harness/TemporaryHome.h"

#include <gtest/gtest.h>

using juce::File;
using juce::String;

namespace
{
// The same seed always gives the same bytes, and random bytes barely deflate, so an archive stays
// about as large as its recording. Seeds 1 and 2 give different contents, which shows which
// archive was read back.
juce::MemoryBlock randomBytes(int size, juce::int64 seed)
{
    juce::Random random(seed);
    juce::MemoryBlock block((size_t)size);
    random.fillBitsRandomly(block.getData(), block.getSize());
    return block;
}

// Parent folders are made first; the file is returned so a call can be written and passed on in
// one expression.
File writeFile(const File& file, const juce::MemoryBlock& content)
{
    EXPECT_TRUE(file.getParentDirectory().createDirectory().wasOk());
    EXPECT_TRUE(file.replaceWithData(content.getData(), content.getSize()));
    return file;
}

/** Sources named as a working set's files: a text and a recording that won't deflate. */
juce::Array<File> sources(const File& folder, juce::int64 seed, int audioBytes = 200000)
{
    // The names follow the time-stamped pattern of a working set's files; MemoryBlock("<COURSE/>",
    // 9) copies exactly the nine characters, without a terminator.
    return {writeFile(folder.getChildFile("2017-0402-1530-07.xml"), juce::MemoryBlock("<COURSE/>", 9)),
            writeFile(folder.getChildFile("2017-0402-1530-07.ogg"), randomBytes(audioBytes, seed))};
}

// On a failed read this records a non-fatal failure and returns an empty block, which then fails
// the comparison that follows.
juce::MemoryBlock contentOf(const File& file)
{
    juce::MemoryBlock block;
    EXPECT_TRUE(file.loadFileAsData(block));
    return block;
}

/** An archive whose entries have exactly these names and texts, written with the framework's
    builder as anyone could. */
File archiveWithEntries(const File& target, const std::vector<std::pair<String, String>>& entries)
{
    // Entry names go in exactly as given, so names that SafeArchive::write would never produce can
    // be stored. The builder takes ownership of each stream, and passing true makes the stream
    // keep its own copy of the text's bytes.
    juce::ZipFile::Builder builder;
    for (const auto& [name, text] : entries)
        builder.addEntry(new juce::MemoryInputStream(text.toRawUTF8(), text.getNumBytesAsUTF8(), true), 9,
                         name, juce::Time::getCurrentTime());
    // FileOutputStream writes onto the end of an existing file, so an archive from the previous
    // case has to go first.
    target.deleteFile();
    juce::FileOutputStream out(target);
    EXPECT_TRUE(builder.writeToStream(out, nullptr));
    return target;
}

class SafeArchiveTest : public testing::Test
{
protected:
    // The library holds only the archive under test. The unpack folder is never made up front, so
    // tests can check that a failed unpack did not create it.
    File scratch = makeScratchFolder("archive");
    File library = scratch.getChildFile("library");
    File target = library.getChildFile("2017-0402-1530-07.mqz");
    File unpacked = scratch.getChildFile("temp");
};
} // namespace

TEST_F(SafeArchiveTest, WritesBareEntriesThatReadBackAndReplacesTheOldArchiveWhole)
{
    const auto first = sources(scratch.getChildFile("one"), 1);
    // Written twice to the same target: the second write must replace the first archive
    // completely.
    ASSERT_TRUE(SafeArchive::write(target, first, 9).wasOk());

    const auto second = sources(scratch.getChildFile("two"), 2);
    ASSERT_TRUE(SafeArchive::write(target, second, 9).wasOk());
    EXPECT_EQ(FolderContents::namesIn(library), juce::StringArray("2017-0402-1530-07.mqz"))
        << "no scratch file is left";

    // A null filter takes every entry; the entries come out under bare names, with no folders.
    ASSERT_TRUE(SafeArchive::unpack(target, unpacked, nullptr).wasOk());
    EXPECT_EQ(FolderContents::namesIn(unpacked),
              juce::StringArray({"2017-0402-1530-07.ogg", "2017-0402-1530-07.xml"}));
    // Compared with the second set's recording (seed 2), which shows the unpack read the newer
    // archive and not the first one.
    EXPECT_EQ(contentOf(unpacked.getChildFile("2017-0402-1530-07.ogg")), contentOf(second[1]));
}

TEST_F(SafeArchiveTest, AWriteThatCanNotFinishKeepsTheOldArchive)
{
    // Only 1000 audio bytes, so the old archive fits well under the 50000-byte limit below, while
    // the new one, with 200000 random bytes, can't.
    const auto old = sources(scratch.getChildFile("old"), 1, 1000);
    ASSERT_TRUE(SafeArchive::write(target, old, 9).wasOk());
    const auto oldArchive = contentOf(target);
    const auto fresh = sources(scratch.getChildFile("new"), 2);

    {
        // A full disk: writes stop short long before the new archive is whole.
        FileSizeLimit full(50000);
        EXPECT_TRUE(SafeArchive::write(target, fresh, 9).failed());
    }
    EXPECT_EQ(contentOf(target), oldArchive);
    EXPECT_EQ(FolderContents::namesIn(library), juce::StringArray("2017-0402-1530-07.mqz"));

    // A job told to stop writes nothing either.
    SafeArchive::Monitor stopping;
    // Asked to stop from the very start, the write must fail before it replaces anything.
    stopping.shouldStop = [] { return true; };
    EXPECT_TRUE(SafeArchive::write(target, fresh, 9, stopping).failed());
    EXPECT_EQ(contentOf(target), oldArchive);
    EXPECT_EQ(FolderContents::namesIn(library), juce::StringArray("2017-0402-1530-07.mqz"));

    {
        // Neither a scratch file nor a rename can happen in a read-only library. GTEST_SKIP ends
        // the test, but the checks made before it still count.
        ReadOnlyFolder readOnly(library);
        if (!readOnly.holds())
            GTEST_SKIP() << "this file system can't make a folder read-only";
        EXPECT_TRUE(SafeArchive::write(target, fresh, 9).failed());
    }
    EXPECT_EQ(contentOf(target), oldArchive);
}

TEST_F(SafeArchiveTest, RefusesSourcesThatCanNotBeStoredUnderTheirOwnNames)
{
    const auto folder = scratch.getChildFile("set");
    auto files = sources(folder, 1, 100);
    const auto link = folder.getChildFile("2017-0402-1530-07.smg");
    // A link named like a working set's file and pointing at the recording: a source that is a
    // link is to be refused.
    ASSERT_TRUE(files[1].createSymbolicLink(link, true));

    // Three wrong sets: one holding a link, one naming the same file twice (which would give two
    // entries of one name), and one with a missing file. Each must fail before any archive
    // appears.
    for (const auto& wrong : {juce::Array<File>{files[0], link}, juce::Array<File>{files[0], files[0]},
                              juce::Array<File>{folder.getChildFile("missing.xml")}})
        EXPECT_TRUE(SafeArchive::write(target, wrong, 9).failed());
    EXPECT_FALSE(target.exists());
}

TEST_F(SafeArchiveTest, ScratchFilesOfAKilledWriteGoAndTheArchiveStaysReadable)
{
    ASSERT_TRUE(SafeArchive::write(target, sources(scratch.getChildFile("set"), 1), 9).wasOk());
    // Killed halfway through the next write: its scratch file holds the first bytes of an archive.
    const auto partial = contentOf(target);
    // scratchFileFor gives the name the writer uses for its scratch file; half of a real archive
    // stands in for a write that was killed midway.
    writeFile(SafeArchive::scratchFileFor(target),
              juce::MemoryBlock(partial.getData(), partial.getSize() / 2));
    // An unrelated hidden file, which removeLeftovers must keep while it removes the scratch file.
    writeFile(library.getChildFile(".keep"), juce::MemoryBlock("x", 1));

    SafeArchive::removeLeftovers(library);
    EXPECT_EQ(FolderContents::namesIn(library), juce::StringArray({".keep", "2017-0402-1530-07.mqz"}));
    EXPECT_TRUE(SafeArchive::unpack(target, unpacked, nullptr).wasOk());
}

TEST_F(SafeArchiveTest, HostileArchivesFailWholeAndWriteNothingAnywhere)
{
    // Where "../x.xml" would land from the unpack folder: scratch/temp/../x.xml is scratch/x.xml.
    const File outside = scratch.getChildFile("x.xml");
    const auto linkTarget = writeFile(scratch.getChildFile("secret.txt"), juce::MemoryBlock("secret", 6));
    const auto linkFolder = scratch.getChildFile("links");
    ASSERT_TRUE(linkFolder.createDirectory().wasOk());
    // The links folder holds x.ogg as a link to secret.txt; the builder below stores that link.
    ASSERT_TRUE(linkTarget.createSymbolicLink(linkFolder.getChildFile("x.ogg"), true));

    // Each case puts a harmless entry ahead of the hostile one, so failing whole means the
    // harmless entry must not be left behind either.
    const std::vector<std::pair<const char*, std::vector<std::pair<String, String>>>> cases = {
        {"a parent folder", {{"a.xml", "<COURSE/>"}, {"../x.xml", "<COURSE/>"}}},
        {"an absolute path", {{"a.xml", "<COURSE/>"}, {"/etc/x.xml", "<COURSE/>"}}},
        {"a folder part", {{"a.xml", "<COURSE/>"}, {"dir/x.xml", "<COURSE/>"}}},
        {"a backslash folder part", {{"a.xml", "<COURSE/>"}, {"dir\\x.xml", "<COURSE/>"}}},
        {"a folder entry", {{"a.xml", "<COURSE/>"}, {"dir/", ""}}},
        {"a hidden name", {{"a.xml", "<COURSE/>"}, {".x.xml", "<COURSE/>"}}},
        {"a repeated name", {{"a.xml", "<COURSE/>"}, {"a.xml", "<OTHER/>"}}},
        // The framework's string functions read past such a name's end.
        {"a name ending inside a UTF-8 sequence",
         {{"a.xml", "<COURSE/>"}, {String::fromUTF8("x.ogg\xe4", 6), "ogg"}}},
    };
    for (const auto& [what, entries] : cases)
    {
        // One file name serves every case; archiveWithEntries deletes the old file before writing
        // the new one.
        const auto archive = archiveWithEntries(scratch.getChildFile("hostile.mqz"), entries);
        EXPECT_TRUE(SafeArchive::unpack(archive, unpacked, nullptr).failed()) << what;
        // The unpack folder must not even have been created, let alone hold the harmless entry.
        EXPECT_FALSE(unpacked.exists()) << what;
        EXPECT_FALSE(outside.exists()) << what;
    }

    // A symbolic link, stored as the builder stores links.
    juce::ZipFile::Builder builder;
    builder.addFile(linkFolder.getChildFile("x.ogg"), 9);
    const auto linked = scratch.getChildFile("linked.mqz");
    {
        juce::FileOutputStream out(linked);
        ASSERT_TRUE(builder.writeToStream(out, nullptr));
    }
    EXPECT_TRUE(SafeArchive::unpack(linked, unpacked, nullptr).failed());
    EXPECT_FALSE(unpacked.exists());
}

TEST_F(SafeArchiveTest, FilesThatAreNotWholeArchivesFailAndLeaveNothing)
{
    ASSERT_TRUE(SafeArchive::write(target, sources(scratch.getChildFile("set"), 1), 9).wasOk());
    const auto whole = contentOf(target);
    // The recording's deflated bytes lie between the small text's entry and the directory.
    auto damaged = whole;
    // One byte in the middle is flipped with 0x5a; per the note above, that byte is inside the
    // recording's deflated data, so the directory at the end stays readable.
    static_cast<char*>(damaged.getData())[whole.getSize() / 2] ^= 0x5a;

    const std::vector<std::pair<const char*, juce::MemoryBlock>> cases = {
        {"not a ZIP archive", juce::MemoryBlock("ID3 this is a recording", 23)},
        {"an empty file", juce::MemoryBlock()},
        {"cut short", juce::MemoryBlock(whole.getData(), whole.getSize() - 100)},
        {"cut in half", juce::MemoryBlock(whole.getData(), whole.getSize() / 2)},
        {"damaged inside", damaged},
    };
    for (const auto& [what, bytes] : cases)
    {
        const auto file = writeFile(scratch.getChildFile("course.mqz"), bytes);
        EXPECT_TRUE(SafeArchive::unpack(file, unpacked, nullptr).failed()) << what;
        // Only the damaged archive still opens, because its directory is intact; its fault shows
        // up while an entry is inflated. Each other case must fail at open.
        EXPECT_EQ(SafeArchive::open(file) == nullptr, std::string(what) != "damaged inside") << what;
        EXPECT_FALSE(unpacked.exists()) << what;
    }

    // Into a folder that was there, a failed unpack leaves only what was there before.
    writeFile(unpacked.getChildFile("2017-0402-1530-07.xml"), juce::MemoryBlock("old", 3));
    EXPECT_TRUE(SafeArchive::unpack(writeFile(scratch.getChildFile("course.mqz"), damaged), unpacked, nullptr)
                    .failed());
    EXPECT_EQ(FolderContents::namesIn(unpacked), juce::StringArray("2017-0402-1530-07.xml"));
    EXPECT_EQ(contentOf(unpacked.getChildFile("2017-0402-1530-07.xml")), juce::MemoryBlock("old", 3));
}

TEST_F(SafeArchiveTest, UnpackingTakesOnlyTheWorkingSetsKindsAndReplacesThem)
{
    // Three working-set names, a readme, and s.XML, which differs from s.xml only in case.
    const auto archive = archiveWithEntries(scratch.getChildFile("course.mqz"), {{"s.xml", "<COURSE/>"},
                                                                                 {"s.smg", "overview"},
                                                                                 {"s-retell.ogg", "voice"},
                                                                                 {"readme.txt", "hello"},
                                                                                 {"s.XML", "<X/>"}});
    // An older s.xml that the archive's entry must replace.
    writeFile(unpacked.getChildFile("s.xml"), juce::MemoryBlock("old", 3));

    ASSERT_TRUE(SafeArchive::unpack(archive, unpacked, DocumentManager::isWorkingSetName).wasOk());
    // The readme and s.XML are passed over without failing the unpack, and s.xml holds the
    // archive's text, not the text of s.XML.
    EXPECT_EQ(FolderContents::namesIn(unpacked), juce::StringArray({"s-retell.ogg", "s.smg", "s.xml"}));
    EXPECT_EQ(unpacked.getChildFile("s.xml").loadFileAsString(), "<COURSE/>");

    const auto nothingOfOurs =
        archiveWithEntries(scratch.getChildFile("other.mqz"), {{"readme.txt", "hello"}});
    // An archive with no entry the filter accepts fails, instead of succeeding with nothing
    // written.
    EXPECT_TRUE(SafeArchive::unpack(nothingOfOurs, unpacked, DocumentManager::isWorkingSetName).failed());
}

TEST_F(SafeArchiveTest, AnUnpackThatTheDiskHasNoRoomForWritesNothing)
{
    // 3 MiB of random audio that won't deflate makes an archive about three times the 1 MiB disk
    // given to the unpack folder.
    const auto files = sources(scratch.getChildFile("course"), 3, 3 * 1024 * 1024);
    ASSERT_TRUE(SafeArchive::write(target, files, 9).wasOk());
    SmallDisk disk(unpacked, 1024 * 1024);
    if (!disk.holds())
        GTEST_SKIP() << "only a test run as root can put a small disk on a folder";

    const auto result = SafeArchive::unpack(target, unpacked, nullptr);
    EXPECT_TRUE(result.failed());
    // Found before any entry is written, not by a write that filled the disk.
    EXPECT_TRUE(result.getErrorMessage().contains("no room")) << result.getErrorMessage();
    EXPECT_TRUE(FolderContents::namesIn(unpacked).isEmpty());
}
