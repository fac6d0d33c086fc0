#include "platform/CheckedOggVorbisAudioFormat.h"

// Only the callback-based opening is used here; the header's own stdio callbacks would be unused.
#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#include <cstdio>
#include <limits>

namespace
{
/** The stream as libvorbisfile reads it: byte positions count from where the file starts. */
struct Source
{
    juce::InputStream& input;
    const juce::int64 start;

    static Source& of(void* data) { return *static_cast<Source*>(data); }

    static size_t read(void* buffer, size_t size, size_t count, void* data)
    {
        if (size == 0)
            return 0;
        const auto wanted = juce::jmin(size * count, (size_t)std::numeric_limits<int>::max());
        const int got = of(data).input.read(buffer, (int)wanted);
        return got > 0 ? (size_t)got / size : 0;
    }

    static int seek(void* data, ogg_int64_t offset, int whence)
    {
        auto& source = of(data);
        juce::int64 target = offset;
        if (whence == SEEK_CUR)
            target += source.input.getPosition() - source.start;
        else if (whence == SEEK_END)
        {
            const auto total = source.input.getTotalLength();
            if (total < 0)
                return -1;
            target += total - source.start;
        }
        else if (whence != SEEK_SET)
            return -1;
        return target >= 0 && source.input.setPosition(source.start + target) ? 0 : -1;
    }

    static long tell(void* data)
    {
        auto& source = of(data);
        return (long)(source.input.getPosition() - source.start);
    }
};

/** Whether a file that claims samples gives some at its start. A damaged file can claim a
    length while no packet of it decodes; libvorbisfile's seek in such a file then moves memory
    past the end of its own buffer (seen with libogg 1.3.5 and libvorbisfile 1.3.7). */
bool firstPacketDecodes(OggVorbis_File& file)
{
    if (ov_pcm_total(&file, -1) <= 0)
        return true;
    float** pcm = nullptr;
    int section = 0;
    // A hole (a page missing) may come before the first samples; a few of them are allowed.
    for (int tries = 0; tries < 8; ++tries)
    {
        const long got = ov_read_float(&file, &pcm, 4096, &section);
        if (got != OV_HOLE)
            return got > 0;
    }
    return false;
}
} // namespace

bool CheckedOggVorbisAudioFormat::streamsMatchFirst(juce::InputStream& stream)
{
    const auto start = stream.getPosition();
    Source source{stream, start};
    // No close function: the stream stays the caller's.
    const ov_callbacks callbacks{Source::read, Source::seek, nullptr, Source::tell};
    OggVorbis_File file;
    bool matching = false;
    // On failure the library has cleared the file itself.
    if (ov_open_callbacks(&source, &file, nullptr, 0, callbacks) == 0)
    {
        const auto* first = ov_info(&file, 0);
        const long streams = ov_streams(&file);
        matching = first != nullptr && streams > 0;
        for (long i = 1; matching && i < streams; ++i)
        {
            const auto* info = ov_info(&file, (int)i);
            matching = info != nullptr && info->channels == first->channels && info->rate == first->rate;
        }
        matching = matching && firstPacketDecodes(file);
        ov_clear(&file);
    }
    return stream.setPosition(start) && matching;
}

juce::AudioFormatReader* CheckedOggVorbisAudioFormat::createReaderFor(juce::InputStream* sourceStream,
                                                                      bool deleteStreamIfOpeningFails)
{
    if (sourceStream == nullptr)
        return nullptr;
    if (!streamsMatchFirst(*sourceStream))
    {
        if (deleteStreamIfOpeningFails)
            delete sourceStream;
        return nullptr;
    }
    return juce::OggVorbisAudioFormat::createReaderFor(sourceStream, deleteStreamIfOpeningFails);
}
