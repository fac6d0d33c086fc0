#include "platform/Utf8Bytes.h"

#include <cstdint>
#include <cstring>

namespace
{
/** How many bytes follow the lead byte, and the range the first of them must lie in so that the
    character is in its shortest form and within Unicode; zero for a byte that leads nothing. */
struct Lead
{
    int following;
    std::uint8_t lowest, highest;
};

Lead leadOf(std::uint8_t byte)
{
    if (byte >= 0xc2 && byte <= 0xdf)
        return {1, 0x80, 0xbf};
    if (byte == 0xe0)
        return {2, 0xa0, 0xbf};
    if (byte >= 0xe1 && byte <= 0xef)
        return {2, 0x80, 0xbf};
    if (byte == 0xf0)
        return {3, 0x90, 0xbf};
    if (byte >= 0xf1 && byte <= 0xf3)
        return {3, 0x80, 0xbf};
    if (byte == 0xf4)
        return {3, 0x80, 0x8f};
    return {0, 0, 0};
}

bool isContinuation(std::uint8_t byte)
{
    return (byte & 0xc0) == 0x80;
}
} // namespace

bool Utf8Bytes::isWholeText(const void* data, size_t size)
{
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    for (size_t i = 0; i < size;)
    {
        const auto byte = bytes[i];
        if (byte == 0)
            return false;
        if (byte < 0x80)
        {
            ++i;
            continue;
        }
        const auto lead = leadOf(byte);
        if (lead.following == 0 || size - i <= (size_t)lead.following)
            return false;
        if (bytes[i + 1] < lead.lowest || bytes[i + 1] > lead.highest)
            return false;
        for (int k = 2; k <= lead.following; ++k)
            if (!isContinuation(bytes[i + (size_t)k]))
                return false;
        i += (size_t)lead.following + 1;
    }
    return true;
}

bool Utf8Bytes::isWholeText(const char* text)
{
    return isWholeText(text, std::strlen(text));
}
