/*
 * Checks that a cue sheet can be read as a single raw disc image beside it. The sheet must be an
 * existing file ending in exactly ".cue", readable within a size limit, and must name exactly one
 * data file through its FILE lines: the sheet's own name with ".bin", of type BINARY. check runs
 * these tests in order and returns the first failure as a message. Only when they all pass does
 * checkDataFile look at the data file itself, which must resolve into the sheet's folder, be a
 * regular file and hold whole sectors.
 */
#include "platform/CueSheet.h"

#include "platform/OutsideFile.h"
#include <filesystem>

namespace
{
// A real sheet is a few kilobytes even for 99 tracks with texts.
const juce::int64 largestSheetBytes = 64 * 1024;
// Bytes in one raw CD sector: a data file of 2352000 bytes is 1000 sectors and passes, while one
// of 2352001 bytes fails.
const juce::int64 sectorBytes = 2352;

/** The path with every link resolved; empty when it can't be resolved. */
std::filesystem::path resolved(const juce::File& file)
{
    std::error_code error;
    // canonical fails both for a path that doesn't exist and for a loop of links, so either case
    // gives the empty path that checkDataFile refuses.
    auto path = std::filesystem::canonical(file.getFullPathName().toStdString(), error);
    return error ? std::filesystem::path() : path;
}
} // namespace

juce::File CueSheet::dataFileOf(const juce::File& cueSheet)
{
    // disc.cue gives disc.bin in the same folder; check compares the sheet's FILE name with this
    // file name exactly, case included.
    return cueSheet.withFileExtension("bin");
}

bool CueSheet::readFileLines(const juce::File& cueSheet, juce::Array<FileLine>& lines)
{
    juce::MemoryBlock bytes;
    if (!OutsideFile::read(cueSheet, largestSheetBytes, bytes))
        return false;

    juce::StringArray text;
    text.addLines(juce::String::createStringFromData(bytes.getData(), (int)bytes.getSize()));
    for (const auto& rawLine : text)
    {
        const auto line = rawLine.trim();
        const auto keyword =
            line.upToFirstOccurrenceOf(" ", false, false).upToFirstOccurrenceOf("\t", false, false);
        // Only FILE lines count, with the keyword in any case; every other line is skipped, so a
        // sheet without a FILE line yields no entry and check refuses it.
        if (!keyword.equalsIgnoreCase("FILE"))
            continue;

        // FILE "name with blanks.bin" BINARY, or FILE name.bin BINARY.
        const auto rest = line.substring(keyword.length()).trim();
        FileLine entry;
        if (rest.startsWithChar('"'))
        {
            // For FILE "my disc.bin" BINARY the name is my disc.bin and the type BINARY.
            entry.name = rest.substring(1).upToFirstOccurrenceOf("\"", false, false);
            entry.type = rest.substring(1).fromFirstOccurrenceOf("\"", false, false).trim();
        }
        else
        {
            entry.name = rest.upToFirstOccurrenceOf(" ", false, false);
            entry.type = rest.fromFirstOccurrenceOf(" ", false, false).trim();
        }
        lines.add(entry);
    }
    return true;
}

juce::Result CueSheet::check(const juce::File& cueSheet)
{
    // libcdio recognises a sheet by this extension, written so.
    if (!cueSheet.existsAsFile() || cueSheet.getFileExtension() != ".cue")
        return juce::Result::fail("not a cue sheet");

    juce::Array<FileLine> lines;
    if (!readFileLines(cueSheet, lines))
        return juce::Result::fail("the cue sheet is no regular file, or too large to be one");
    if (lines.size() != 1)
        return juce::Result::fail("the cue sheet names " + juce::String(lines.size()) +
                                  " data files; exactly one is read");

    const auto expected = dataFileOf(cueSheet).getFileName();
    if (lines[0].name != expected)
        return juce::Result::fail("the cue sheet names the data file \"" + lines[0].name +
                                  "\" instead of \"" + expected + "\" beside it");
    if (!lines[0].type.equalsIgnoreCase("BINARY"))
        return juce::Result::fail("the data file is of type \"" + lines[0].type +
                                  "\"; only raw samples (BINARY) are read");
    return checkDataFile(cueSheet);
}

juce::Result CueSheet::checkDataFile(const juce::File& cueSheet)
{
    const auto data = dataFileOf(cueSheet);
    if (!data.existsAsFile())
        return juce::Result::fail("the data file \"" + data.getFileName() + "\" is missing");

    const auto folder = resolved(cueSheet.getParentDirectory());
    const auto target = resolved(data);
    // Comparing resolved paths refuses a data file that is a link to somewhere else, and one whose
    // folder can't be resolved.
    if (folder.empty() || target.empty() || target.parent_path() != folder)
        return juce::Result::fail("the data file \"" + data.getFileName() +
                                  "\" lies outside the cue sheet's folder");
    if (!std::filesystem::is_regular_file(target))
        return juce::Result::fail("the data file \"" + data.getFileName() + "\" is not a regular file");

    const auto size = data.getSize();
    if (size <= 0 || size % sectorBytes != 0)
        return juce::Result::fail("the data file \"" + data.getFileName() +
                                  "\" does not hold whole CD sectors; it may have been cut off");
    return juce::Result::ok();
}
