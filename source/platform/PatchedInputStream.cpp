/*
 * Wraps a source stream and overwrites four bytes at a fixed position in whatever each read
 * returns, passing every other call straight to the source.
 */
#include "platform/PatchedInputStream.h"

PatchedInputStream::PatchedInputStream(juce::InputStream* sourceStream, juce::int64 patchPosition,
                                       const std::array<char, 4>& patchBytes)
    : source(sourceStream), patchAt(patchPosition), patch(patchBytes)
{
}

PatchedInputStream::~PatchedInputStream() = default;

int PatchedInputStream::read(void* destBuffer, int maxBytesToRead)
{
    const auto from = source->getPosition();
    const int got = source->read(destBuffer, maxBytesToRead);
    auto* dest = static_cast<char*>(destBuffer);
    for (int i = 0; i < (int)patch.size(); ++i)
    {
        // Where patch byte i lands in this read: patchAt 8 and from 6 put byte 0 at dest[2].
        const auto offset = patchAt + i - from;
        if (offset >= 0 && offset < got)
            dest[offset] = patch[(size_t)i];
    }
    return got;
}
