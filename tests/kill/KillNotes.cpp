/*
 * Keeps the records of tests that kill the program mid-work, all in the current home: course stems
 * one per line in kill-courses.txt, copies of files in kill-originals, and numbered versions
 * recognisable afterwards as text ("version N"), as a colour, or as an Ogg tone whose length
 * stands for the version. Progress files are read for their last "saved N" line and for a "done"
 * line.
 */
#include "kill/KillNotes.h"

#include "common/OggFixtures.h"

#include "workspace/Main.h"

#include <cmath>

namespace
{
const int rate = 44100;
// Retellings of seven lengths, a tenth of a second apart: a version and the next always differ.
const int retellingLengths = 7;
const int retellingStep = rate / 10;

juce::File notesFile()
{
    return juce::File::getSpecialLocation(juce::File::userHomeDirectory).getChildFile("kill-courses.txt");
}

// Version 9 gives (9 % 7 + 1) * 4410 = 13230 samples; versions 7 apart share a length.
int retellingSamples(int version)
{
    return (version % retellingLengths + 1) * retellingStep;
}
} // namespace

void KillNotes::addCourse(const juce::String& stem)
{
    // Appends, so a stem added twice is listed twice.
    notesFile().appendText(stem + "\n");
}

juce::StringArray KillNotes::courses()
{
    juce::StringArray stems;
    stems.addLines(notesFile().loadFileAsString());
    stems.removeEmptyStrings();
    return stems;
}

bool KillNotes::keepOriginal(const juce::File& file)
{
    // The copy is keyed by file name alone, so two files of one name share one original.
    return file.copyFileTo(original(file.getFileName()));
}

juce::File KillNotes::original(const juce::String& fileName)
{
    const auto folder =
        juce::File::getSpecialLocation(juce::File::userHomeDirectory).getChildFile("kill-originals");
    folder.createDirectory();
    return folder.getChildFile(fileName);
}

juce::String KillNotes::versionText(int version)
{
    return "version " + juce::String(version);
}

int KillNotes::versionOfText(const juce::String& text)
{
    // "version 12" gives 12; "version -3" and "version 1a" give -1, as the minus and letter fail
    // the digit check.
    if (!text.startsWith("version ") || !text.substring(8).containsOnly("0123456789"))
        return -1;
    return text.substring(8).getIntValue();
}

juce::Colour KillNotes::versionColour(int version)
{
    // Opaque, with the version's low 24 bits as the colour: version 3 gives 0xff000003, and
    // versions 2^24 apart share a colour.
    return juce::Colour(0xff000000u | (juce::uint32)(version & 0xffffff));
}

bool KillNotes::writeRetelling(const juce::File& file, int version)
{
    return OggFixtures::write(file, OggFixtures::tone(retellingSamples(version), rate), rate, 5);
}

bool KillNotes::isRetellingVersion(const juce::File& file, int version)
{
    std::unique_ptr<juce::AudioFormatReader> reader(formatManager->createReaderFor(file));
    // The length alone tells versions apart; the read below only checks the file is whole.
    if (reader == nullptr || reader->lengthInSamples != retellingSamples(version))
        return false;
    // Read to its end: a cut file would fail before.
    juce::AudioBuffer<float> samples(1, (int)reader->lengthInSamples);
    return reader->read(&samples, 0, samples.getNumSamples(), 0, true, false);
}

int KillNotes::lastSavedVersion(const juce::File& progressFile)
{
    juce::StringArray lines;
    lines.addLines(progressFile.loadFileAsString());
    int last = 0;
    for (const auto& line : lines)
        if (line.startsWith("saved "))
            last = line.substring(6).getIntValue();
    return last;
}

bool KillNotes::reportedDone(const juce::File& progressFile)
{
    juce::StringArray lines;
    lines.addLines(progressFile.loadFileAsString());
    // Only a line that is exactly "done" counts.
    return lines.contains("done");
}
