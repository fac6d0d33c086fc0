#pragma once

#include <juce_core/juce_core.h>

#include <functional>

/** Reads the text of a lyrics file into the first sentences of a course over audio of a given
    sample rate and length: one sentence at each time a line is tagged with, the lines of one time
    as its foreign and native texts, metadata and offset tags applied, word times removed.

    Reads in one pass over the text, so a file from elsewhere costs time in proportion to its
    size; the sort of the times is the only step beyond that. Has no state besides the audio's
    rate and length, so it can run on any thread. */
class LrcParser
{
public:
    LrcParser(double sampleRate, juce::int64 lengthInSamples);

    /** Asked between pieces of the work; false stops the parse. */
    using KeepGoing = std::function<bool()>;

    /** Adds the sentences of the text to the sentences, in time order, with the attributes the
        course text gives them. False, with nothing added, when keepGoing said stop. */
    bool parse(const juce::String& text, juce::OwnedArray<juce::XmlElement>& sentences,
               const KeepGoing& keepGoing = {}) const;

    /** A time tag's text, "mm:ss", "mm:ss.fff" (a decimal fraction of a second) or "mm:ss:xx"
        (hundredths), to a sample position of the audio, as decimal text; an empty text when the
        tag is no time (a metadata tag such as "ti:Title" or "length:03:12"). */
    juce::String timeToSamples(const juce::String& time) const;

private:
    struct TimedLine;
    struct Sentence;

    juce::int64 microsecondsToSamples(juce::int64 microseconds) const;
    std::vector<Sentence> sentencesAtTheirTimes(std::vector<TimedLine>& timed,
                                                juce::int64 offsetMicroseconds) const;
    void setEnds(std::vector<Sentence>& sentences) const;
    static juce::XmlElement* makeElement(const Sentence& sentence);

    double sampleRate;
    juce::int64 lengthInSamples;
};
