/*
 * Turns the frames of a plain PCM file into per-channel minimum and maximum levels, one point for
 * every 64 frames, with one worker per core. An atomic counter hands out pieces in order, and each
 * worker reads its piece through its own stream and reduces it with the layout's decoder.
 * pieceDone publishes how many points from the start are finished, so they can be consumed while
 * later pieces are still being made.
 */
#include "engine/PcmWaveformPoints.h"

#include "engine/WaveformPoint.h"
#include "platform/OutsideFile.h"

#include <algorithm>
#include <cstring>

namespace
{
// A piece is about a megabyte of samples (4096 points of 16-bit stereo), small beside the
// compressor's pieces so that the points ready from the start grow in fine steps; files of many
// channels take fewer points a piece.
const int pieceBytes = 1 << 20;
const int mostPointsPerPiece = 4096;

// Keeps a piece near a megabyte. 16-bit stereo has 4-byte frames, so 256 bytes a point and 4096
// points a piece; 24-bit audio with six channels takes 910 points.
int piecePoints(const PcmSampleLayout& layout)
{
    return juce::jlimit(1, mostPointsPerPiece,
                        pieceBytes / (PcmWaveformPoints::samplesPerPoint * layout.bytesPerFrame()));
}

int numWorkers()
{
    return juce::jmax(1, juce::SystemStats::getNumCpus());
}
} // namespace

// The piece count rounds up: 10000 points at 4096 a piece make 3 pieces.
PcmWaveformPoints::PcmWaveformPoints(const juce::File& file, const PcmSampleLayout& sampleLayout,
                                     int pointsToMake, juce::int8* levelsToFill, std::atomic<int>& done_,
                                     juce::WaitableEvent& ready)
    : layout(sampleLayout), wholePoints(pointsToMake), levels(levelsToFill), pointsDone(done_),
      pointsReady(ready), pointsPerPiece(piecePoints(sampleLayout)),
      numPieces((pointsToMake + pointsPerPiece - 1) / pointsPerPiece), done((size_t)numPieces, false),
      pool(numWorkers())
{
    // One stream per worker, so no two workers share a read position; opened stays false once any
    // open fails.
    for (int i = 0; i < numWorkers(); ++i)
    {
        streams.push_back(OutsideFile::open(file, OutsideFile::anySize));
        opened = opened && streams.back() != nullptr;
    }
}

PcmWaveformPoints::~PcmWaveformPoints()
{
    // Set before the jobs are removed, so each worker's loop ends after the piece it is on.
    stopping = true;
    // The workers write into the levels and read the streams.
    pool.removeAllJobs();
}

void PcmWaveformPoints::start()
{
    // Each stream goes to exactly one job, which reads only through it.
    for (auto& stream : streams)
    {
        auto* in = stream.get();
        pool.addJob([this, in] { work(*in); });
    }
}

void PcmWaveformPoints::work(juce::InputStream& in)
{
    const size_t frameBytes = (size_t)layout.bytesPerFrame();
    juce::HeapBlock<juce::uint8> frames((size_t)pointsPerPiece * samplesPerPoint * frameBytes);
    while (!stopping)
    {
        // The counter hands each piece to one worker, in rising order, so the early pieces finish
        // first.
        const int piece = nextPiece++;
        if (piece >= numPieces)
            return;
        const int first = piece * pointsPerPiece;
        // The last piece may be short: with the 10000 points above, piece 2 starts at point 8192
        // and makes 1808.
        const int count = std::min(pointsPerPiece, wholePoints - first);
        layout.readFrames(in, (juce::int64)first * samplesPerPoint, count * samplesPerPoint, frames);
        reduce(frames, first, count);
        pieceDone(piece);
    }
}

void PcmWaveformPoints::reduce(const juce::uint8* frames, int firstPoint, int count) const
{
    const int channels = layout.numChannels;
    const size_t frameBytes = (size_t)layout.bytesPerFrame();
    const size_t sampleBytes = (size_t)layout.bytesPerSample;
    const bool floats = layout.encoding == PcmSampleLayout::Encoding::float32;
    layout.withDecoder(
        [&](auto decoder)
        {
            using Decoder = decltype(decoder);
            float values[samplesPerPoint];
            for (int point = 0; point < count; ++point)
                for (int channel = 0; channel < channels; ++channel)
                {
                    const auto* sample =
                        frames + (size_t)point * samplesPerPoint * frameBytes + (size_t)channel * sampleBytes;
                    // Points lie one after the other, each with two bytes per channel, channels in
                    // order.
                    auto* dest =
                        levels + ((size_t)(firstPoint + point) * (size_t)channels + (size_t)channel) * 2;
                    if (floats)
                    {
                        // The framework's reader leaves the floats' bits as they are.
                        for (int i = 0; i < samplesPerPoint; ++i)
                        {
                            const auto bits = Decoder::decode(sample + (size_t)i * frameBytes);
                            std::memcpy(values + i, &bits, sizeof(float));
                        }
                        // findMinAndMax gives the range of the 64 floats of this channel.
                        WaveformPoint::store(
                            dest, juce::FloatVectorOperations::findMinAndMax(values, samplesPerPoint));
                        continue;
                    }
                    // Integer samples keep their own minimum and maximum, which fromIntegers turns
                    // into the point.
                    int low = Decoder::decode(sample), high = low;
                    for (int i = 1; i < samplesPerPoint; ++i)
                    {
                        const int value = Decoder::decode(sample + (size_t)i * frameBytes);
                        low = std::min(low, value);
                        high = std::max(high, value);
                    }
                    WaveformPoint::store(dest, WaveformPoint::fromIntegers(low, high));
                }
        });
}

void PcmWaveformPoints::pieceDone(int piece)
{
    {
        const juce::ScopedLock lock(doneLock);
        done[(size_t)piece] = true;
        // Only the unbroken run of done pieces from the start counts. With pieces 0 and 2 done and
        // 1 not, 4096 points are reported; when 1 finishes, the run covers 3 pieces and the count
        // becomes min(10000, 12288).
        while (piecesDoneFromStart < numPieces && done[(size_t)piecesDoneFromStart])
            ++piecesDoneFromStart;
        // Release order makes the levels written for these points visible to a thread that loads
        // the count with acquire.
        pointsDone.store(std::min(wholePoints, piecesDoneFromStart * pointsPerPiece),
                         std::memory_order_release);
    }
    // Signalled outside the lock, so a waiter woken by it does not then block on the lock.
    pointsReady.signal();
}
