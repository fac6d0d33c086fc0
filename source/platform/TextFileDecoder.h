#pragma once

#include <juce_core/juce_core.h>

#include "platform/OutsideFile.h"
/** Reads a text file from elsewhere, whatever its encoding: UTF-8 (with or without a byte order
    mark) and UTF-16 (with a byte order mark, or without one when its zero bytes show it) are read
    as they are; anything else (GBK, GB18030,
    Big5 and the other legacy encodings that text on the net is saved in) is recognised by the
    desktop's own detector (uchardet) and converted by the C library's iconv.

    Bytes that the encoding found can't decode become U+FFFD, so a damaged file loses only those
    characters; zero bytes (NUL characters) are left out, so that the text goes on after them. */
class TextFileDecoder
{
public:
    TextFileDecoder() = delete;

    /** The file's text; empty when it can't be read, or when it is no regular file of at most
        maxBytes (the text files from elsewhere that qZ reads are lyrics). */
    static juce::String read(const juce::File& file, juce::int64 maxBytes = OutsideFile::largestLyricsBytes);

    /** The text that the bytes hold. */
    static juce::String decode(const juce::MemoryBlock& bytes);

    /** The iconv name of the encoding that the bytes, which are no UTF-8, seem to be in; empty
        when the detector doesn't know. */
    static juce::String detectEncoding(const juce::MemoryBlock& bytes);

    /** The bytes converted from the iconv encoding to text; false when iconv doesn't know the
        encoding. */
    static bool convert(const juce::MemoryBlock& bytes, const juce::String& encoding, juce::String& text);
};
