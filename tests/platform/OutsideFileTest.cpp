// Files from elsewhere that are not what their names say: pipes, devices, folders, links to them
// and files far larger than their kind can be. Every reader of outside files refuses them at
// once; none blocks on a pipe or reads a device without end.
#include "platform/OutsideFile.h"

#include "engine/SafeArchive.h"
#include "engine/SafeXml.h"
#include "platform/CueSheet.h"
#include "platform/TextFileDecoder.h"

#include "harness/Deadline.h"
#include "harness/TemporaryHome.h"

#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
using juce::File;
using juce::String;

/** Far beyond any bound but the recordings' and the archives': only its size is on the disk. */
const juce::int64 sparseBytes = (juce::int64)8 << 30;

struct SpecialFile
{
    const char* what;
    std::function<bool(const File& made)> make;
};

const SpecialFile specialFiles[] = {
    {"a pipe", [](const File& made) { return mkfifo(made.getFullPathName().toRawUTF8(), 0600) == 0; }},
    {"a link to a pipe",
     [](const File& made)
     {
         const auto pipe = made.getSiblingFile(made.getFileName() + ".pipe");
         return mkfifo(pipe.getFullPathName().toRawUTF8(), 0600) == 0 && pipe.createSymbolicLink(made, true);
     }},
    {"a link to /dev/zero",
     [](const File& made) { return File("/dev/zero").createSymbolicLink(made, true); }},
    {"a folder", [](const File& made) { return made.createDirectory().wasOk(); }},
    {"a link to nothing",
     [](const File& made) { return made.getSiblingFile("nothing-there").createSymbolicLink(made, true); }},
};

/** A reader of outside files, given a file with the extension it reads; true when it took it. */
struct Reader
{
    const char* what;
    const char* extension;
    std::function<bool(const File&)> takes;
};

std::vector<Reader> readers(juce::AudioFormatManager& formats)
{
    return {
        {"the stream", ".bin",
         [](const File& f) { return OutsideFile::open(f, OutsideFile::anySize) != nullptr; }},
        {"the lyrics", ".lrc", [](const File& f) { return TextFileDecoder::read(f).isNotEmpty(); }},
        {"a course text", ".xml", [](const File& f) { return SafeXml::parse(f) != nullptr; }},
        {"an archive", ".mqz", [](const File& f) { return SafeArchive::open(f) != nullptr; }},
        {"a recording", ".wav",
         [&formats](const File& f) {
             return std::unique_ptr<juce::AudioFormatReader>(OutsideFile::createAudioReader(formats, f)) !=
                    nullptr;
         }},
        {"a cue sheet", ".cue", [](const File& f) { return CueSheet::check(f).wasOk(); }},
    };
}
} // namespace

TEST(OutsideFile, EveryReaderRefusesPipesDevicesFoldersAndBrokenLinksAtOnce)
{
    const Deadline deadline(60, "reading special files");
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    const auto folder = makeScratchFolder("special");

    int made = 0;
    for (const auto& reader : readers(formats))
    {
        for (const auto& special : specialFiles)
        {
            const auto file = folder.getChildFile("case" + String(made++) + reader.extension);
            ASSERT_TRUE(special.make(file)) << special.what;
            EXPECT_FALSE(reader.takes(file)) << reader.what << " took " << special.what;
        }
    }
}

TEST(OutsideFile, AFileIsReadWithinItsBoundAndRefusedBeyondIt)
{
    const Deadline deadline(60, "reading large files");
    const auto folder = makeScratchFolder("bounds");

    const auto small = folder.getChildFile("small.txt");
    ASSERT_TRUE(small.replaceWithText("[00:01.00]line", false, false, "\n"));
    juce::MemoryBlock bytes;
    EXPECT_TRUE(OutsideFile::read(small, 14, bytes));
    EXPECT_EQ(bytes.toString(), "[00:01.00]line");
    EXPECT_FALSE(OutsideFile::read(small, 13, bytes));
    EXPECT_TRUE(bytes.isEmpty());

    // Lyrics far larger than lyrics can be are passed over without being read.
    const auto sparse = folder.getChildFile("huge.lrc");
    ASSERT_TRUE(sparse.create().wasOk());
    ASSERT_EQ(truncate(sparse.getFullPathName().toRawUTF8(), sparseBytes), 0);
    EXPECT_TRUE(TextFileDecoder::read(sparse).isEmpty());
    EXPECT_FALSE(OutsideFile::check(sparse, OutsideFile::largestLyricsBytes).wasOk());
    // A link is followed to what it names.
    const auto link = folder.getChildFile("link.txt");
    ASSERT_TRUE(small.createSymbolicLink(link, true));
    EXPECT_TRUE(OutsideFile::read(link, 100, bytes));
    EXPECT_EQ(bytes.toString(), "[00:01.00]line");

    // The reason names what the file is.
    String failure;
    ASSERT_EQ(mkfifo(folder.getChildFile("pipe").getFullPathName().toRawUTF8(), 0600), 0);
    EXPECT_EQ(OutsideFile::open(folder.getChildFile("pipe"), 100, &failure), nullptr);
    EXPECT_TRUE(failure.contains("a pipe")) << failure;
    EXPECT_EQ(OutsideFile::open(sparse, OutsideFile::largestLyricsBytes, &failure), nullptr);
    EXPECT_TRUE(failure.contains("larger")) << failure;
}

TEST(OutsideFile, AStreamReadsAndSeeksLikeAFileStream)
{
    const auto file = makeScratchFolder("stream").getChildFile("data.bin");
    juce::MemoryBlock data;
    for (int i = 0; i < 100000; ++i)
        data.append(&i, 1);
    ASSERT_TRUE(file.replaceWithData(data.getData(), data.getSize()));

    const auto stream = OutsideFile::open(file, OutsideFile::anySize);
    ASSERT_NE(stream, nullptr);
    juce::FileInputStream expected(file);
    EXPECT_EQ(stream->getTotalLength(), expected.getTotalLength());
    for (const juce::int64 position :
         {(juce::int64)0, (juce::int64)99990, (juce::int64)500, (juce::int64)100000})
    {
        ASSERT_TRUE(stream->setPosition(position));
        expected.setPosition(position);
        char got[64] = {}, wanted[64] = {};
        EXPECT_EQ(stream->read(got, 64), expected.read(wanted, 64)) << position;
        EXPECT_EQ(memcmp(got, wanted, 64), 0) << position;
        EXPECT_EQ(stream->getPosition(), expected.getPosition()) << position;
        EXPECT_EQ(stream->isExhausted(), expected.isExhausted()) << position;
    }
}
