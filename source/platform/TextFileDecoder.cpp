#include "platform/TextFileDecoder.h"

#include "platform/OutsideFile.h"
#include <cerrno>
#include <iconv.h>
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
    if (hasUtf16ByteOrderMark(bytes))
        return convert(bytes, "UTF-16", text) ? text : bytes.toString();

    auto* data = static_cast<const char*>(bytes.getData());
    const bool utf8Mark = startsWith(bytes, {0xef, 0xbb, 0xbf});
    const auto* start = utf8Mark ? data + 3 : data;
    const auto size = (int)(bytes.getSize() - (size_t)(start - data));
    if (utf8Mark || juce::CharPointer_UTF8::isValidString(start, size))
        return juce::String(juce::CharPointer_UTF8(start), juce::CharPointer_UTF8(start + size));

    const auto encoding = detectEncoding(bytes);
    if (encoding.isNotEmpty() && convert(bytes, encoding, text))
        return text;
    // Nothing known: every byte as the character of its value, as before.
    return bytes.toString();
}

juce::String TextFileDecoder::detectEncoding(const juce::MemoryBlock& bytes)
{
    auto detector = uchardet_new();
    if (detector == nullptr)
        return {};
    juce::String detected;
    if (uchardet_handle_data(detector, static_cast<const char*>(bytes.getData()), bytes.getSize()) == 0)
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

    text = juce::String::fromUTF8(static_cast<const char*>(utf8.getData()), (int)utf8.getDataSize());
    return true;
}
