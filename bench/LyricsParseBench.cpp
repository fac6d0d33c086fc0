// Reading lyrics files from elsewhere into sentences (decoding and parsing, in memory) against a
// plain split of the same bytes into lines, in the same run. Three kinds of file, each at two
// sizes ten times apart: long time tags on every line (the past end of any recording), ordinary
// timed lines, and random bytes. Linear reading keeps the time per megabyte about the same at
// both sizes (growth ratio near 10) and the ratio to the line split a modest constant.
#include "engine/LrcParser.h"
#include "platform/TextFileDecoder.h"

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>

namespace
{
// The fastest of this many runs counts.
constexpr int runs = 3;
// One hour of audio at 44100 Hz.
constexpr double sampleRate = 44100.0;
constexpr juce::int64 lengthInSamples = 44100 * 3600;

using Clock = std::chrono::steady_clock;

double fastestSeconds(const std::function<void()>& work)
{
    double fastest = 1.0e30;
    for (int i = 0; i < runs; ++i)
    {
        const auto start = Clock::now();
        work();
        fastest = juce::jmin(fastest, std::chrono::duration<double>(Clock::now() - start).count());
    }
    return fastest;
}

juce::MemoryBlock longTagLines(int lines)
{
    juce::MemoryOutputStream out;
    const std::string line = "[99999999999:99999999999.999999999]" + std::string(20, 'x') + "\r\n";
    for (int i = 0; i < lines; ++i)
        out.write(line.data(), line.size());
    return out.getMemoryBlock();
}

juce::MemoryBlock timedLines(int lines)
{
    juce::MemoryOutputStream out;
    for (int i = 0; i < lines; ++i)
    {
        const auto seconds = i % 3600;
        out << "[" << juce::String(seconds / 60).paddedLeft('0', 2) << ":"
            << juce::String(seconds % 60).paddedLeft('0', 2) << ".50]Please listen and repeat after me.\n";
    }
    return out.getMemoryBlock();
}

juce::MemoryBlock randomBytes(int size)
{
    juce::MemoryBlock bytes((size_t)size);
    juce::Random random(2026);
    random.fillBitsRandomly(bytes.getData(), bytes.getSize());
    return bytes;
}

/** The reference: every line of the bytes as a separate piece, as a plain reader would split them. */
size_t splitLines(const juce::MemoryBlock& bytes)
{
    const auto* data = static_cast<const char*>(bytes.getData());
    size_t count = 0;
    std::string line;
    for (size_t i = 0; i < bytes.getSize(); ++i)
    {
        if (data[i] == '\n' || data[i] == '\r')
        {
            count += line.empty() ? 0 : 1;
            line.clear();
            continue;
        }
        line += data[i];
    }
    return count;
}

int readLyrics(const juce::MemoryBlock& bytes)
{
    juce::OwnedArray<juce::XmlElement> sentences;
    LrcParser(sampleRate, lengthInSamples).parse(TextFileDecoder::decode(bytes), sentences);
    return sentences.size();
}

double measure(const char* kind, const juce::MemoryBlock& bytes)
{
    int sentences = 0;
    size_t lines = 0;
    const double own = fastestSeconds([&] { sentences = readLyrics(bytes); });
    const double split = fastestSeconds([&] { lines = splitLines(bytes); });
    const double megabytes = (double)bytes.getSize() / 1.0e6;
    std::printf("  %-16s %7.2f MB  %9.3f s (%7.3f s/MB)  line split %7.3f s  ratio %6.1f  "
                "(%zu lines, %d sentences)\n",
                kind, megabytes, own, own / megabytes, split, split > 0.0 ? own / split : 0.0, lines,
                sentences);
    return own;
}
} // namespace

int main()
{
    std::printf(
        "Reading lyrics (decoding and parsing in memory) against a plain line split of the same bytes\n");
    const double longTagsSmall = measure("long time tags", longTagLines(20000));
    const double longTagsLarge = measure("long time tags", longTagLines(200000));
    const double timedSmall = measure("timed lines", timedLines(20000));
    const double timedLarge = measure("timed lines", timedLines(200000));
    const double randomSmall = measure("random bytes", randomBytes(2000000));
    const double randomLarge = measure("random bytes", randomBytes(20000000));
    std::printf("  growth for ten times the size (linear: about 10): long tags %.1f, timed lines %.1f, "
                "random bytes %.1f\n",
                longTagsLarge / longTagsSmall, timedLarge / timedSmall, randomLarge / randomSmall);
    return 0;
}
