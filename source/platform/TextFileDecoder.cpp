#include "platform/TextFileDecoder.h"

#include "platform/OutsideFile.h"
#include "platform/Utf8Bytes.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iconv.h>
#include <string>
#include <uchardet/uchardet.h>

namespace
{
bool startsWith(const juce::MemoryBlock& bytes, std::initializer_list<juce::uint8> mark)
{
    if (bytes.getSize() < mark.size())
        return false;
    return std::equal(mark.begin(), mark.end(), static_cast<const juce::uint8*>(bytes.getData()));
}

bool hasUtf16ByteOrderMark(const juce::MemoryBlock& bytes)
{
    return startsWith(bytes, {0xff, 0xfe}) || startsWith(bytes, {0xfe, 0xff});
}

/** The byte order of UTF-16 text that has no mark, told by its zero bytes: nearly every line of
    lyrics or subtitles holds characters below U+0100 (the time tags alone), whose high byte is
    zero, so one byte of the pairs is zero far more often than the other. Text in any 8-bit
    encoding has no zero bytes, or as many in both places (a file padded with zeros). Null when
    the zero bytes tell nothing. */
const char* utf16ByteOrderByZeroBytes(const juce::MemoryBlock& bytes)
{
    const auto* data = static_cast<const juce::uint8*>(bytes.getData());
    const size_t pairs = bytes.getSize() / 2;
    size_t zeros[2] = {};
    for (size_t i = 0; i < pairs * 2; ++i)
        zeros[i & 1] += data[i] == 0 ? 1 : 0;
    const auto leads = [pairs](size_t high, size_t low)
    { return high >= 4 && high * 10 >= pairs && low * 4 < high; };
    if (pairs > 0 && leads(zeros[1], zeros[0]))
        return "UTF-16LE";
    if (pairs > 0 && leads(zeros[0], zeros[1]))
        return "UTF-16BE";
    return nullptr;
}

/** Whether the bytes are UTF-8 throughout, zero bytes aside (they are dropped), checked piece by
    piece between them. */
bool isValidUtf8(const char* data, size_t size)
{
    const char* end = data + size;
    while (data < end)
    {
        const auto* zero = static_cast<const char*>(std::memchr(data, 0, (size_t)(end - data)));
        const auto* pieceEnd = zero != nullptr ? zero : end;
        if (!Utf8Bytes::isWholeText(data, (size_t)(pieceEnd - data)))
            return false;
        data = pieceEnd + 1;
    }
    return true;
}

/** The text of UTF-8 bytes without their zero bytes. A zero byte is no character of any text (it
    comes from padding, or from a piece of another encoding pasted in) and would end the
    framework's text there, with every later line. */
juce::String utf8WithoutZeroBytes(const char* data, size_t size)
{
    if (std::memchr(data, 0, size) == nullptr)
        return juce::String::fromUTF8(data, (int)size);
    std::string kept;
    kept.reserve(size);
    for (const char* p = data; p < data + size; ++p)
        if (*p != 0)
            kept += *p;
    return juce::String::fromUTF8(kept.data(), (int)kept.size());
}

/** What the detector is given of a large text: its lines that hold bytes beyond ASCII (the only
    ones that tell encodings apart), whole, up to a bound. The detector takes about half a second
    a megabyte, and a few hundred kilobytes of such lines tell the encoding of any lyrics file. */
std::string detectorSample(const juce::MemoryBlock& bytes)
{
    constexpr size_t largestSample = 256 * 1024;
    const auto* data = static_cast<const char*>(bytes.getData());
    const auto size = bytes.getSize();
    if (size <= largestSample)
        return std::string(data, size);
    std::string sample;
    for (size_t start = 0; start < size && sample.size() < largestSample;)
    {
        const auto* lineEnd = static_cast<const char*>(std::memchr(data + start, '\n', size - start));
        const size_t end = lineEnd != nullptr ? (size_t)(lineEnd - data) + 1 : size;
        const bool beyondAscii =
            std::any_of(data + start, data + end, [](char c) { return (juce::uint8)c >= 0x80; });
        if (beyondAscii)
            sample.append(data + start, juce::jmin(end - start, largestSample - sample.size()));
        start = end;
    }
    return sample;
}

// The detector names an encoding by the characters it saw; files saved under that name by
// Windows use its larger code page, of which the named one is a part: GBK and GB2312 text is
// GB18030 text, and Big5 as saved on Windows holds a few characters of code page 950 besides.
juce::String widestOf(const juce::String& detected)
{
    const auto name = detected.toUpperCase();
    if (name == "GB2312" || name == "GBK" || name == "EUC-CN")
        return "GB18030";
    if (name == "BIG5")
        return "CP950";
    return name;
}

struct Converter
{
    explicit Converter(const juce::String& from) : handle(iconv_open("UTF-8", from.toRawUTF8())) {}
    ~Converter()
    {
        if (isOpen())
            iconv_close(handle);
    }
    bool isOpen() const { return handle != (iconv_t)-1; }

    iconv_t handle;
    JUCE_DECLARE_NON_COPYABLE(Converter)
};
} // namespace

juce::String TextFileDecoder::read(const juce::File& file, juce::int64 maxBytes)
{
    juce::MemoryBlock bytes;
    if (!OutsideFile::read(file, maxBytes, bytes))
        return {};
    return decode(bytes);
}

juce::String TextFileDecoder::decode(const juce::MemoryBlock& bytes)
{
    if (bytes.isEmpty())
        return {};

    juce::String text;
    // UTF-16 goes through iconv as well, which also joins the surrogate pairs of characters
    // beyond the basic plane (the framework's own reading keeps them as two broken halves).
    // Without a mark its zero bytes show it, which the detector doesn't look at.
    if (hasUtf16ByteOrderMark(bytes) && convert(bytes, "UTF-16", text))
        return text;
    if (const auto* utf16 = utf16ByteOrderByZeroBytes(bytes); utf16 != nullptr && convert(bytes, utf16, text))
        return text;

    auto* data = static_cast<const char*>(bytes.getData());
    const bool utf8Mark = startsWith(bytes, {0xef, 0xbb, 0xbf});
    const auto* start = utf8Mark ? data + 3 : data;
    const auto size = bytes.getSize() - (size_t)(start - data);
    if (isValidUtf8(start, size))
        return utf8WithoutZeroBytes(start, size);
    // The mark says UTF-8: a damaged byte costs only its own character, as in text without one.
    if (utf8Mark && convert(juce::MemoryBlock(start, size), "UTF-8", text))
        return text;

    const auto encoding = detectEncoding(bytes);
    if (encoding.isNotEmpty() && convert(bytes, encoding, text))
        return text;
    // Nothing known: every byte as the character of its value.
    return convert(bytes, "ISO-8859-1", text) ? text : juce::String();
}

juce::String TextFileDecoder::detectEncoding(const juce::MemoryBlock& bytes)
{
    auto detector = uchardet_new();
    if (detector == nullptr)
        return {};
    const auto sample = detectorSample(bytes);
    juce::String detected;
    if (uchardet_handle_data(detector, sample.data(), sample.size()) == 0)
    {
        uchardet_data_end(detector);
        detected = juce::String(uchardet_get_charset(detector));
    }
    uchardet_delete(detector);
    return widestOf(detected);
}

bool TextFileDecoder::convert(const juce::MemoryBlock& bytes, const juce::String& encoding,
                              juce::String& text)
{
    Converter converter(encoding);
    if (!converter.isOpen())
        return false;

    juce::MemoryOutputStream utf8;
    // iconv only reads its input, though its interface takes it as changeable.
    auto* in = const_cast<char*>(static_cast<const char*>(bytes.getData()));
    size_t inLeft = bytes.getSize();
    char block[4096];
    while (inLeft > 0)
    {
        char* out = block;
        size_t outLeft = sizeof(block);
        const auto done = iconv(converter.handle, &in, &inLeft, &out, &outLeft);
        const int error = errno;
        utf8.write(block, sizeof(block) - outLeft);
        if (done != (size_t)-1 || error == E2BIG)
            continue;
        // A byte that starts no character of the encoding, or a character cut off at the end:
        // it stands as the replacement character and the conversion goes on after it.
        utf8.write("\xef\xbf\xbd", 3);
        ++in;
        --inLeft;
        iconv(converter.handle, nullptr, nullptr, nullptr, nullptr);
    }
    // The shift state's closing bytes, which stateful encodings write at the end.
    char* out = block;
    size_t outLeft = sizeof(block);
    iconv(converter.handle, nullptr, nullptr, &out, &outLeft);
    utf8.write(block, sizeof(block) - outLeft);

    text = utf8WithoutZeroBytes(static_cast<const char*>(utf8.getData()), utf8.getDataSize());
    return true;
}
