// Cue sheets come from elsewhere: only one that names the data file beside it, as raw samples in
// whole sectors, is let through to libcdio.
#include "platform/CueSheet.h"

#include "harness/TemporaryHome.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>

using juce::File;
using juce::String;

namespace
{
// Data files in these cases are sized in multiples of this. 10 * 2352 = 23520 bytes passes the
// whole-sector check, while 23520 + 1000 stops part-way through the eleventh sector.
const int sectorBytes = 2352;

// Leaves a file of exactly size bytes, so each case sets the data file's length itself. A failed
// ASSERT here returns from this helper only, and the calling test goes on.
void writeBytes(const File& file, size_t size)
{
    // Replacing a file with no data would delete it.
    juce::MemoryBlock zeros(size, true);
    const bool written =
        size == 0 ? file.create().wasOk() : file.replaceWithData(zeros.getData(), zeros.getSize());
    ASSERT_TRUE(written);
}

// A one-track sheet with CRLF line ends around the given FILE line, so most cases differ only in
// how the data file is named and typed. Cases that need more lines append them after it.
String sheetNaming(const String& fileLine)
{
    return "TITLE \"Lesson\"\r\n" + fileLine + "\r\n  TRACK 01 AUDIO\r\n    INDEX 01 00:00:00\r\n";
}
} // namespace

TEST(CueSheet, TakesOnlyASheetThatNamesItsOwnWholeDataFileBesideIt)
{
    // Each case is a sheet, files made beside it, and a piece of the error message that shows it
    // was refused for the reason it sets up.
    struct Case
    {
        const char* name;
        String sheet;
        std::function<void(const File& folder)> prepare;
        const char* problem; // nullptr: accepted
    };
    // The ordinary data file: ten whole sectors named lesson.bin in the sheet's folder. Cases
    // reuse it so that only the sheet or one other file is at fault.
    const auto dataBeside = [](const File& folder)
    { writeBytes(folder.getChildFile("lesson.bin"), 10 * sectorBytes); };

    const std::vector<Case> cases{
        {"quoted name", sheetNaming("FILE \"lesson.bin\" BINARY"), dataBeside, nullptr},
        {"bare name, lower-case type", sheetNaming("file lesson.bin binary"), dataBeside, nullptr},
        {"a name leading out of the folder", sheetNaming("FILE \"../lesson.bin\" BINARY"),
         [&](const File& folder)
         {
             dataBeside(folder);
             // A real file waits under the named path outside, so the refusal comes from the name
             // leading out, not from a missing file.
             writeBytes(folder.getSiblingFile("lesson.bin"), 10 * sectorBytes);
         },
         "instead of"},
        {"an absolute name", sheetNaming("FILE \"/etc/passwd\" BINARY"), dataBeside, "instead of"},
        {"another file of the folder", sheetNaming("FILE \"other.bin\" BINARY"),
         [&](const File& folder)
         {
             dataBeside(folder);
             // other.bin is whole sectors too, so its one fault is that it isn't named after the
             // sheet.
             writeBytes(folder.getChildFile("other.bin"), 10 * sectorBytes);
         },
         "instead of"},
        {"a data file linked to one outside", sheetNaming("FILE \"lesson.bin\" BINARY"),
         [](const File& folder)
         {
             const auto outside = folder.getSiblingFile("elsewhere.bin");
             writeBytes(outside, 10 * sectorBytes);
             // lesson.bin inside the folder becomes a link to the outside file. Its name is right,
             // but what it resolves to lies outside the folder.
             ASSERT_TRUE(outside.createSymbolicLink(folder.getChildFile("lesson.bin"), true));
         },
         "outside"},
        {"a missing data file", sheetNaming("FILE \"lesson.bin\" BINARY"), [](const File&) {}, "missing"},
        {"a data file cut off part-way through a sector", sheetNaming("FILE \"lesson.bin\" BINARY"),
         [](const File& folder) { writeBytes(folder.getChildFile("lesson.bin"), 10 * sectorBytes + 1000); },
         "whole CD sectors"},
        {"an empty data file", sheetNaming("FILE \"lesson.bin\" BINARY"),
         [](const File& folder) { writeBytes(folder.getChildFile("lesson.bin"), 0); }, "whole CD sectors"},
        {"samples in a WAV file", sheetNaming("FILE \"lesson.bin\" WAVE"), dataBeside, "BINARY"},
        {"two data files",
         sheetNaming("FILE \"lesson.bin\" BINARY") + "FILE \"lesson.bin\" BINARY\r\n  TRACK 02 AUDIO\r\n",
         dataBeside, "2 data files"},
        {"no data file", "TITLE \"Lesson\"\n", dataBeside, "0 data files"},
        {"a sheet too large to be one",
         sheetNaming("FILE \"lesson.bin\" BINARY") + String::repeatedString("REM x\n", 20000), dataBeside,
         "too large"},
        // Opening a pipe for reading waits for a writer: the check must not.
        {"a pipe named like a sheet", "",
         [dataBeside](const File& folder)
         {
             const auto sheet = folder.getChildFile("lesson.cue");
             // The sheet the loop wrote is replaced by a FIFO of the same name. The data file is
             // still made, so the sheet's kind is the only fault.
             sheet.deleteFile();
             ASSERT_EQ(mkfifo(sheet.getFullPathName().toRawUTF8(), 0600), 0);
             dataBeside(folder);
         },
         "no regular file"},
    };

    for (const auto& c : cases)
    {
        // The image folder sits one level below the scratch folder, so files made with
        // getSiblingFile land in the scratch folder.
        const auto folder = makeScratchFolder("cue").getChildFile("image");
        ASSERT_TRUE(folder.createDirectory().wasOk());
        const auto sheet = folder.getChildFile("lesson.cue");
        // The sheet is written before prepare runs, so a case's preparation can replace it.
        ASSERT_TRUE(sheet.replaceWithText(c.sheet));
        c.prepare(folder);

        const auto result = CueSheet::check(sheet);
        if (c.problem == nullptr)
            EXPECT_TRUE(result.wasOk()) << c.name << ": " << result.getErrorMessage();
        else
            EXPECT_TRUE(result.getErrorMessage().contains(c.problem))
                << c.name << ": " << result.getErrorMessage();
    }
}

TEST(CueSheet, TheDataFileIsNamedAfterTheSheet)
{
    // Only the extension changes; the folder and the name with its space stay as written.
    EXPECT_EQ(CueSheet::dataFileOf(File("/discs/Lesson 1.cue")), File("/discs/Lesson 1.bin"));
    // A sheet must end in ".cue" as written: libcdio doesn't take other spellings.
    const auto folder = makeScratchFolder("cue");
    const auto shouting = folder.getChildFile("LESSON.CUE");
    ASSERT_TRUE(shouting.replaceWithText(sheetNaming("FILE \"LESSON.bin\" BINARY")));
    EXPECT_TRUE(CueSheet::check(shouting).failed());
}
