#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

#include <memory>

/** The one way qZ opens a file that comes from the learner or from elsewhere: recordings, lyrics,
    courseware, library archives, cue sheets, the side browser's files and dropped files.

    Such a file is hostile until checked. A name can lead to a pipe, whose open waits for a
    writer that never comes and would freeze the interface; to a device such as /dev/zero, which
    never ends; or to a file far larger than its kind can be. So the file is opened without
    waiting (O_NONBLOCK), and only once the opened file itself, links followed, is found to be a
    regular file within the size bound given is it read; the stream reads that very file, so
    nothing can be swapped in between the check and the read. A file whose path isn't text (see
    FolderListing) is refused before its name is used at all. */
class OutsideFile
{
public:
    OutsideFile() = delete;

    /** No size bound: recordings and archives may be as long as the learner has them. */
    static constexpr juce::int64 anySize = std::numeric_limits<juce::int64>::max();
    /** Lyrics: ten thousand long lines, in UTF-16, are far below this. */
    static constexpr juce::int64 largestLyricsBytes = 4 * 1024 * 1024;
    /** A course text of tens of thousands of sentences. */
    static constexpr juce::int64 largestCourseTextBytes = 256 * 1024 * 1024;

    /** A stream over the file when it is a regular file of at most maxBytes; otherwise null, and
        the reason (for logs and tests, not for the learner) in *failure. Never blocks. */
    static std::unique_ptr<juce::InputStream> open(const juce::File& file, juce::int64 maxBytes,
                                                   juce::String* failure = nullptr);

    /** Whether open would take the file now; for the libraries that open a file by its name. */
    static juce::Result check(const juce::File& file, juce::int64 maxBytes = anySize);

    /** The file's whole content; false (and no bytes) when open refuses it or a read fails. */
    static bool read(const juce::File& file, juce::int64 maxBytes, juce::MemoryBlock& bytes);

    /** An audio reader over the file, made by the formats that claim its extension, as the
        format manager would make one, but over a stream opened here; null when the file is
        refused or no format reads it. */
    static juce::AudioFormatReader* createAudioReader(juce::AudioFormatManager& formats,
                                                      const juce::File& file);
};

/** An input source over an outside file, each stream opened through OutsideFile: for the
    framework's classes that open their files again and again (ZIP archives, waveform overviews). */
class OutsideFileInputSource : public juce::InputSource
{
public:
    explicit OutsideFileInputSource(const juce::File& sourceFile,
                                    juce::int64 maxBytes = OutsideFile::anySize);

    juce::InputStream* createInputStream() override;
    juce::InputStream* createInputStreamFor(const juce::String& relatedItemPath) override;
    juce::int64 hashCode() const override;

private:
    juce::File file;
    juce::int64 bound;
};
