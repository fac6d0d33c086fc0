#pragma once

#include "platform/PatchedInputStream.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <array>
#include <memory>

/** One of the framework's uncompressed formats (WAV, AIFF), refusing the files its reader would
    hang on or spend minutes and much memory over.

    The framework's WAV and AIFF readers copy samples through a block of 5760 bytes, a whole
    number of frames (one sample of every channel) at a time. A file whose frame is larger, such
    as one whose header claims 65535 channels, makes them copy no frame at all, forever.

    They also take a metadata chunk's size as it stands: a cue chunk of a few bytes that claims
    sixteen megabytes is read as hundreds of thousands of cue points. So every chunk other than
    the samples themselves must end within the file (the samples may be cut short, as a copy
    that was broken off leaves them).

    Such files open as none of the format; every other file is the framework's reader's as
    before, except for its length.

    A WAV file's header may promise other samples than the file holds: a file written to a pipe
    can't go back to fill in the size of its samples and leaves 0xFFFFFFFF (or 0) there, and a
    copy that was broken off keeps the size of the whole. The framework's reader believes the
    header, which makes such a file hours of silence, or nothing. Its length is the whole frames
    that the file really holds: up to the file's end where the size is a placeholder, and no
    further than the file's end otherwise. */
template <typename Format> class CheckedPcmAudioFormat : public Format
{
public:
    /** The framework readers' block. */
    static constexpr juce::int64 largestFrameBytes = 480 * 3 * 4;

    juce::AudioFormatReader* createReaderFor(juce::InputStream* sourceStream,
                                             bool deleteStreamIfOpeningFails) override
    {
        if (sourceStream == nullptr)
            return nullptr;
        const auto start = sourceStream->getPosition();
        bool fits = chunksEndWithinStream(*sourceStream);
        // Where the reader must see another size of the samples than the header's (an offset
        // from the start), or -1.
        juce::int64 sizeAt = -1;
        juce::uint32 trueSize = 0;
        if (fits)
        {
            const auto samples = findWavSamples(*sourceStream);
            const auto held = wavBytesHeld(samples.claimedBytes, samples.start, samples.total);
            if (samples.start > 0 && held != (juce::int64)samples.claimedBytes && held <= 0xffffffffll)
            {
                sizeAt = samples.start - 4 - start;
                trueSize = (juce::uint32)held;
            }
            // A first look through a stream that leaves the source to the caller.
            std::unique_ptr<juce::AudioFormatReader> probe(openWithSize(
                new juce::SubregionStream(sourceStream, start, -1, false), sizeAt, trueSize, true));
            fits = probe != nullptr && probe->numChannels > 0 && probe->bitsPerSample > 0 &&
                   (juce::int64)probe->numChannels * probe->bitsPerSample / 8 <= largestFrameBytes;
        }
        const bool rewound = sourceStream->setPosition(start);
        if (!fits || !rewound)
        {
            if (deleteStreamIfOpeningFails)
                delete sourceStream;
            return nullptr;
        }
        return openWithSize(sourceStream, sizeAt >= 0 ? start + sizeAt : -1, trueSize,
                            deleteStreamIfOpeningFails);
    }

    /** The framework's reader of the stream, which sees `size` as the four bytes at `sizeAt` (none
        changed for -1). */
    juce::AudioFormatReader* openWithSize(juce::InputStream* stream, juce::int64 sizeAt, juce::uint32 size,
                                          bool deleteStreamIfOpeningFails)
    {
        if (sizeAt < 0)
            return Format::createReaderFor(stream, deleteStreamIfOpeningFails);
        const std::array<char, 4> sizeBytes{(char)(size & 0xff), (char)((size >> 8) & 0xff),
                                            (char)((size >> 16) & 0xff), (char)((size >> 24) & 0xff)};
        auto* patched = new PatchedInputStream(stream, sizeAt, sizeBytes);
        auto* reader = Format::createReaderFor(patched, false);
        if (reader == nullptr)
        {
            if (!deleteStreamIfOpeningFails)
                patched->release();
            delete patched;
        }
        return reader;
    }

    /** Where a WAV file's samples start, what its header says of their size and the file's
        length; a start of 0 for any other file and for one of unknown length. */
    struct WavSamples
    {
        juce::int64 start = 0;
        juce::uint32 claimedBytes = 0;
        juce::int64 total = 0;
    };

    /** The first "data" chunk of a RIFF WAV file from the stream's position on, as the framework's
        reader takes it; the stream is left where it was. */
    static WavSamples findWavSamples(juce::InputStream& stream)
    {
        const auto start = stream.getPosition();
        WavSamples found;
        found.total = stream.getTotalLength();
        char magic[12] = {};
        if (found.total > 0 && stream.read(magic, 12) == 12 && memcmp(magic, "RIFF", 4) == 0 &&
            memcmp(magic + 8, "WAVE", 4) == 0)
        {
            for (auto position = start + 12; position + 8 <= found.total;)
            {
                char id[4] = {};
                if (!stream.setPosition(position) || stream.read(id, 4) != 4)
                    break;
                const auto size = (juce::uint32)stream.readInt();
                if (memcmp(id, "data", 4) == 0)
                {
                    found.start = position + 8;
                    found.claimedBytes = size;
                    break;
                }
                position += 8 + (juce::int64)size + (size & 1);
            }
        }
        stream.setPosition(start);
        return found;
    }

    /** The bytes of samples that a WAV file holds whose samples start at `start` in a file of
        `total` bytes, where its header claims `claimed`: all to the file's end for the sizes
        that writers to a pipe leave (0 and 0xFFFFFFFF), never more than the file holds. */
    static juce::int64 wavBytesHeld(juce::uint32 claimed, juce::int64 start, juce::int64 total)
    {
        const auto held = juce::jmax((juce::int64)0, total - start);
        return claimed == 0 || claimed == 0xffffffffu ? held : juce::jmin((juce::int64)claimed, held);
    }

    /** Whether every chunk of a RIFF (little-endian) or FORM (big-endian) file from the stream's
        position on, other than its samples ("data", "SSND"), ends within the stream. Other
        containers (RF64, which keeps its sizes elsewhere) and streams of unknown length pass. */
    static bool chunksEndWithinStream(juce::InputStream& stream)
    {
        const auto start = stream.getPosition();
        const auto total = stream.getTotalLength();
        char magic[4] = {};
        bool fits = true;
        if (total > 0 && stream.read(magic, 4) == 4)
        {
            const bool riff = memcmp(magic, "RIFF", 4) == 0, form = memcmp(magic, "FORM", 4) == 0;
            if ((riff || form) && stream.setPosition(start + 12))
            {
                for (auto position = start + 12; fits && position + 8 <= total;)
                {
                    char id[4] = {};
                    stream.read(id, 4);
                    const auto size =
                        (juce::int64)(juce::uint32)(riff ? stream.readInt() : stream.readIntBigEndian());
                    const bool samples = memcmp(id, "data", 4) == 0 || memcmp(id, "SSND", 4) == 0;
                    // Samples of size 0 run to the end of a file written to a pipe: what follows
                    // is samples, no chunks.
                    if (samples && size == 0)
                        break;
                    fits = samples || position + 8 + size <= total;
                    position += 8 + size + (size & 1);
                    if (!stream.setPosition(juce::jmin(position, total)))
                        break;
                }
            }
        }
        return stream.setPosition(start) && fits;
    }
};
