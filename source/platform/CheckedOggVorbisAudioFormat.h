#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

/** The framework's Ogg Vorbis format, with every file checked before its reader gets it.

    An Ogg file may be a chain of Vorbis streams, one after the other (`cat a.ogg b.ogg` makes
    one). The framework's reader takes the channel count and sample rate of the first stream for
    the whole file: a later stream with fewer channels makes it copy channels that the decoder
    never gave (a crash), one with another rate plays at the wrong speed. So the streams are
    first listed through libvorbisfile here, and a file is handed on only when every stream has
    the first one's channel count and rate, and whose start decodes when it claims a length;
    otherwise it opens as no Ogg Vorbis file at all. */
class CheckedOggVorbisAudioFormat : public juce::OggVorbisAudioFormat
{
public:
    juce::AudioFormatReader* createReaderFor(juce::InputStream* sourceStream,
                                             bool deleteStreamIfOpeningFails) override;

    /** Whether the stream, from its current position on, is Ogg Vorbis whose every chained
        stream has the first one's channel count and sample rate, and whose first samples decode
        when it claims any; the stream is left where it was. */
    static bool streamsMatchFirst(juce::InputStream& stream);
};
