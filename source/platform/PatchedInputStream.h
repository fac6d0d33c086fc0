#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <memory>

/** Reads another stream as it is, except for four bytes at one position, which read as given.
    For handing a reader a header whose size field is set right without changing the file. */
class PatchedInputStream : public juce::InputStream
{
public:
    /** Takes the source over; release() gives it back. */
    PatchedInputStream(juce::InputStream* source, juce::int64 patchPosition,
                       const std::array<char, 4>& patchBytes);
    ~PatchedInputStream() override;

    /** Lets go of the source without deleting it. */
    juce::InputStream* release() { return source.release(); }

    juce::int64 getTotalLength() override { return source->getTotalLength(); }
    bool isExhausted() override { return source->isExhausted(); }
    int read(void* destBuffer, int maxBytesToRead) override;
    juce::int64 getPosition() override { return source->getPosition(); }
    bool setPosition(juce::int64 newPosition) override { return source->setPosition(newPosition); }

private:
    std::unique_ptr<juce::InputStream> source;
    const juce::int64 patchAt;
    const std::array<char, 4> patch;

    JUCE_DECLARE_NON_COPYABLE(PatchedInputStream)
};
