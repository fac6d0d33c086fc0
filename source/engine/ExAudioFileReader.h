#pragma once

#include "engine/LrcParser.h"
#include "engine/threads/PatientProgressJob.h"

#include <juce_audio_utils/juce_audio_utils.h>

/** Turns an audio file into the files of a course's working set: checks that the audio can be
    read and is long enough, writes the first course text (one sentence per timed line of a lyrics
    file of the same name beside the audio, else one sentence over the whole recording) and, on a
    job thread behind a modal progress window, the compressed waveform overview (decoding and
    compressing side by side, see WaveformFileWriter). The lyrics are read on the job as well, so
    that Cancel also stops a long lyrics file.

    Reads audio through the process-wide formatManager. */
class ExAudioFileReader : public PatientProgressJob
{
public:
    ExAudioFileReader(const juce::File& audioFile, const juce::String& courseName,
                      const juce::File& courseDir);
    ~ExAudioFileReader() override;

    /** The whole job; true only when every file was written and the learner did not cancel.
        Failures other than a cancel are shown to the learner here. */
    bool createCourseFiles(bool withText);

    /** Writes courseName + ".xml" into courseDir, with the lyrics the job read (or reads them
        now when no job ran); the writer's result. */
    bool createTextFile();

    /** The lyrics file beside the audio: the same name with the extension "lrc", in any letter
        case (the lower-case one first); a nonexistent file when there is none. */
    static juce::File findLyricsFile(const juce::File& audio);

    /** Adds the sentences of a lyrics file (in any encoding that TextFileDecoder reads) to the
        course element, which has none yet. */
    void parseLrcTxt(const juce::File& lrcFile, juce::XmlElement* course) const;

    /** A time tag's text to a sample position of the audio, as decimal text (see LrcParser). */
    juce::String parseLrcTimeToSamples(const juce::String& time) const;

    void run() override;

private:
    /** The sentences of the lyrics file beside the audio, if there is one; false when keepGoing
        stopped the reading. */
    bool readLyrics(juce::OwnedArray<juce::XmlElement>& sentences,
                    const LrcParser::KeepGoing& keepGoing) const;
    static void prependAll(juce::OwnedArray<juce::XmlElement>& sentences, juce::XmlElement& course);

    juce::File audioFile;
    juce::File courseDir;
    juce::String courseName;
    double sampleRate = 0.0;
    juce::int64 lengthInSamples = 0;
    // The checked audio, read again by the job for the waveform overview.
    std::unique_ptr<juce::AudioFormatReader> reader;

    // Whether the job reads the lyrics for the course text.
    bool withText = false;
    // Set by the job thread, read after it has finished.
    std::atomic<bool> waveformWritten{false};
    std::atomic<bool> lyricsRead{false};
    juce::OwnedArray<juce::XmlElement> lyricsSentences;

    JUCE_DECLARE_NON_COPYABLE(ExAudioFileReader)
};
