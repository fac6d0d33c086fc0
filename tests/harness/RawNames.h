#pragma once

#include <juce_core/juce_core.h>

#include <string>

/** Names that aren't UTF-8 text, as folders unpacked from a zip made on a Chinese Windows carry
    them (GBK). They are made on the disk from raw bytes, never through the framework's text. */
namespace RawNames
{
/** "第一课" in GBK: it ends in CE, which in UTF-8 leads a two-byte character. */
const std::string gbkLesson = "\xb5\xda\xd2\xbb\xbf\xce";
/** "来来来来来来" in GBK: each "C0 B4" reads as an over-long UTF-8 form of "4", so the name
    decodes to half its bytes. */
const std::string gbkComing = "\xc0\xb4\xc0\xb4\xc0\xb4\xc0\xb4\xc0\xb4\xc0\xb4";
/** Begins with an over-long form of a zero. */
const std::string overlongZero = "\xe0\x80\x80 after a zero";

/** The raw path of a name in a folder. */
std::string pathIn(const juce::File& folder, const std::string& rawName);

/** Renames a made file or folder to the raw name beside it. */
bool moveTo(const juce::File& made, const std::string& rawName);

/** A file of a raw path whose bytes the framework copies whole: no over-long forms in it. */
juce::File fileOf(const std::string& rawPath);

/** Removes a folder holding such names, with its contents, when it goes: the framework's own
    recursive delete lists the folder through its text and writes past a name with an over-long
    form. Declare it after the TemporaryHome that holds the folder. */
class RemovedAtEnd
{
public:
    explicit RemovedAtEnd(const juce::File& folder) : path(folder.getFullPathName().toStdString()) {}
    ~RemovedAtEnd();

private:
    std::string path;
};
} // namespace RawNames
