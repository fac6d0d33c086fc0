#include "engine/SafeXml.h"

#include "platform/OutsideFile.h"
#include "platform/Utf8Bytes.h"

#include <cstring>
namespace
{
size_t afterByteOrderMark(const juce::uint8* bytes, size_t size)
{
    return size >= 3 && bytes[0] == 0xef && bytes[1] == 0xbb && bytes[2] == 0xbf ? 3 : 0;
}

/** No "<?" but at the very start (after a byte-order mark and blanks): the declaration. */
bool hasNoLaterInstruction(const juce::uint8* bytes, size_t size)
{
    auto start = afterByteOrderMark(bytes, size);
    while (start < size &&
           (bytes[start] == ' ' || bytes[start] == '\t' || bytes[start] == '\r' || bytes[start] == '\n'))
        ++start;
    for (size_t i = start + 1; i + 1 < size; ++i)
        if (bytes[i] == '<' && bytes[i + 1] == '?')
            return false;
    return true;
}
/** Every "&" starts a reference as qZ's own writer writes them: one of the five named ones, or a
    character given by its decimal or hexadecimal number (not zero, not past the last character of
    Unicode), ended by ";". The framework's
    parser reads past its buffer over others: it steps over the character that ends a reference,
    also over the end of the text, and parses what an unknown reference names as elements of its
    own. */
bool hasOnlyWellFormedReferences(const juce::uint8* bytes, size_t size)
{
    static const char* const named[] = {"amp;", "lt;", "gt;", "quot;", "apos;"};
    constexpr juce::int64 lastCharacter = 0x10ffff;
    for (size_t i = 0; i < size; ++i)
    {
        if (bytes[i] != '&')
            continue;
        const auto* rest = reinterpret_cast<const char*>(bytes + i + 1);
        const auto left = size - i - 1;
        bool known = false;
        for (const auto* name : named)
            known = known || (left >= std::strlen(name) && std::strncmp(rest, name, std::strlen(name)) == 0);
        if (known)
            continue;
        if (left < 3 || rest[0] != '#')
            return false;
        size_t k = 1;
        const bool hex = rest[k] == 'x' || rest[k] == 'X';
        if (hex)
            ++k;
        bool digits = false;
        juce::int64 character = 0;
        for (; k < left && rest[k] != ';'; ++k)
        {
            const int digit =
                hex ? juce::CharacterFunctions::getHexDigitValue((juce::juce_wchar)(juce::uint8)rest[k])
                    : (rest[k] >= '0' && rest[k] <= '9' ? rest[k] - '0' : -1);
            character = character * (hex ? 16 : 10) + digit;
            if (digit < 0 || character > lastCharacter)
                return false;
            digits = true;
        }
        if (k >= left || !digits || character == 0)
            return false;
    }
    return true;
}
} // namespace

bool SafeXml::isParsable(const void* data, size_t size)
{
    const auto* bytes = static_cast<const juce::uint8*>(data);
    return Utf8Bytes::isWholeText(bytes, size) && hasNoLaterInstruction(bytes, size) &&
           hasOnlyWellFormedReferences(bytes, size);
}

std::unique_ptr<juce::XmlElement> SafeXml::parse(const juce::File& file)
{
    juce::MemoryBlock bytes;
    if (!OutsideFile::read(file, OutsideFile::largestCourseTextBytes, bytes))
        return nullptr;
    return parse(bytes);
}

std::unique_ptr<juce::XmlElement> SafeXml::parse(const juce::MemoryBlock& bytes)
{
    if (!isParsable(bytes.getData(), bytes.getSize()))
        return nullptr;
    const auto* data = static_cast<const juce::uint8*>(bytes.getData());
    const auto start = afterByteOrderMark(data, bytes.getSize());
    return juce::parseXML(
        juce::String::fromUTF8(reinterpret_cast<const char*>(data + start), (int)(bytes.getSize() - start)));
}

std::unique_ptr<juce::XmlElement> SafeXml::parse(const juce::String& text)
{
    const auto* utf8 = text.toRawUTF8();
    if (!isParsable(utf8, text.getNumBytesAsUTF8()))
        return nullptr;
    return juce::parseXML(text);
}
