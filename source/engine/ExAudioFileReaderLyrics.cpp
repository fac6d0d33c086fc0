// The lyrics file beside a recording, read into the first sentences of its course.
#include "engine/ExAudioFileReader.h"
#include "platform/FolderListing.h"
#include "platform/TextFileDecoder.h"

juce::File ExAudioFileReader::findLyricsFile(const juce::File& audio)
{
    const auto exact = audio.withFileExtension("lrc");
    if (exact.existsAsFile())
        return exact;
    auto siblings = FolderListing::findChildFiles(audio.getParentDirectory(), juce::File::findFiles, "*");
    siblings.sort();
    for (const auto& file : siblings)
        if (file.hasFileExtension("lrc") &&
            file.getFileNameWithoutExtension() == audio.getFileNameWithoutExtension())
            return file;
    return {};
}

bool ExAudioFileReader::readLyrics(juce::OwnedArray<juce::XmlElement>& sentences,
                                   const LrcParser::KeepGoing& keepGoing) const
{
    const auto lrcFile = findLyricsFile(audioFile);
    if (!lrcFile.existsAsFile())
        return true;
    return LrcParser(sampleRate, lengthInSamples).parse(TextFileDecoder::read(lrcFile), sentences, keepGoing);
}

void ExAudioFileReader::parseLrcTxt(const juce::File& lrcFile, juce::XmlElement* course) const
{
    juce::OwnedArray<juce::XmlElement> sentences;
    LrcParser(sampleRate, lengthInSamples).parse(TextFileDecoder::read(lrcFile), sentences);
    prependAll(sentences, *course);
}

void ExAudioFileReader::prependAll(juce::OwnedArray<juce::XmlElement>& sentences, juce::XmlElement& course)
{
    // The course's children form a list in which every step by index walks from the start:
    // prepended from the last, each one is linked in without a walk.
    for (int i = sentences.size(); --i >= 0;)
        course.prependChildElement(sentences.removeAndReturn(i));
}

juce::String ExAudioFileReader::parseLrcTimeToSamples(const juce::String& time) const
{
    return LrcParser(sampleRate, lengthInSamples).timeToSamples(time);
}
