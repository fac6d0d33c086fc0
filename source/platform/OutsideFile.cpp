/*
 * Opens an outside file as a stream only after the opened descriptor itself proves to be a regular
 * file within a size bound, and builds checking, whole-file reading, audio readers and an input
 * source on that one open. open hands back a DescriptorInputStream that owns the descriptor and
 * reads with pread at its own position, so several streams over one file never disturb each other.
 * read, check, createAudioReader and OutsideFileInputSource each call open and act on its null or
 * stream result.
 */
#include "platform/OutsideFile.h"

#include "platform/FolderListing.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
/** Reads an open regular file by position, so that every stream has its own place in it. */
class DescriptorInputStream : public juce::InputStream
{
public:
    // The stream owns the descriptor from here on, and the destructor closes it; the length stays
    // the size fstat reported at open.
    DescriptorInputStream(int openFile, juce::int64 bytes) : descriptor(openFile), length(bytes) {}
    ~DescriptorInputStream() override { ::close(descriptor); }

    juce::int64 getTotalLength() override { return length; }
    bool isExhausted() override { return position >= length; }
    juce::int64 getPosition() override { return position; }

    bool setPosition(juce::int64 newPosition) override
    {
        // Positions outside the file are clamped, not refused: -5 lands at 0, length + 10 at
        // length, where isExhausted turns true.
        position = juce::jlimit((juce::int64)0, length, newPosition);
        return true;
    }

    int read(void* destination, int bytes) override
    {
        if (bytes <= 0)
            return 0;
        ssize_t count;
        // pread reads at an explicit offset and leaves the descriptor's own offset untouched; a
        // call interrupted by a signal is retried.
        do
            count = ::pread(descriptor, destination, (size_t)bytes, (off_t)position);
        while (count < 0 && errno == EINTR);
        // An error returns -1 and leaves the position where it was.
        if (count < 0)
            return -1;
        position += count;
        return (int)count;
    }

private:
    int descriptor;
    juce::int64 length;
    juce::int64 position = 0;

    JUCE_DECLARE_NON_COPYABLE(DescriptorInputStream)
};

juce::String describe(const struct stat& info)
{
    if (S_ISDIR(info.st_mode))
        return "a folder";
    if (S_ISFIFO(info.st_mode))
        return "a pipe";
    if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode))
        return "a device";
    if (S_ISSOCK(info.st_mode))
        return "a socket";
    return "not a regular file";
}
} // namespace

std::unique_ptr<juce::InputStream> OutsideFile::open(const juce::File& file, juce::int64 maxBytes,
                                                     juce::String* failure)
{
    // Every refusal passes through here, putting the quoted full path before the reason when the
    // caller asked for one.
    const auto fail = [&](const juce::String& reason) -> std::unique_ptr<juce::InputStream>
    {
        if (failure != nullptr)
            *failure = "\"" + file.getFullPathName() + "\" " + reason;
        return nullptr;
    };
    if (file == juce::File())
        return fail("names no file");
    // Refused before the name is used anywhere, the reason included.
    if (!FolderListing::hasWholeName(file))
    {
        if (failure != nullptr)
            *failure = "a path that isn't whole UTF-8 text";
        return nullptr;
    }

    // Without O_NONBLOCK, opening a pipe waits until something writes into it.
    int descriptor;
    do
        descriptor = ::open(file.getFullPathName().toRawUTF8(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    while (descriptor < 0 && errno == EINTR);
    if (descriptor < 0)
        return fail("can't be opened: " + juce::String(std::strerror(errno)));

    struct stat info;
    // fstat looks at the descriptor just opened, so the type and size checked belong to the very
    // file the stream will read.
    if (::fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode))
    {
        ::close(descriptor);
        return fail("is " + describe(info));
    }
    // With anySize, the int64 maximum, no size exceeds the bound.
    if ((juce::int64)info.st_size > maxBytes)
    {
        ::close(descriptor);
        return fail("is larger (" + juce::String((juce::int64)info.st_size) +
                    " bytes) than such a file can be");
    }
    return std::make_unique<DescriptorInputStream>(descriptor, (juce::int64)info.st_size);
}

juce::Result OutsideFile::check(const juce::File& file, juce::int64 maxBytes)
{
    juce::String failure;
    // The stream opened only to check is dropped at once, closing its descriptor again.
    return open(file, maxBytes, &failure) != nullptr ? juce::Result::ok() : juce::Result::fail(failure);
}

bool OutsideFile::read(const juce::File& file, juce::int64 maxBytes, juce::MemoryBlock& bytes)
{
    bytes.reset();
    auto stream = open(file, maxBytes);
    if (stream == nullptr)
        return false;
    // Reads go in pieces of at most 1 << 20 bytes so each count fits read's int: a 2.5 MiB file
    // takes 1 MiB, 1 MiB, then 0.5 MiB.
    const auto length = (size_t)stream->getTotalLength();
    bytes.setSize(length);
    size_t done = 0;
    while (done < length)
    {
        const int count = stream->read(static_cast<char*>(bytes.getData()) + done,
                                       (int)juce::jmin(length - done, (size_t)1 << 20));
        if (count < 0)
        {
            bytes.reset();
            return false;
        }
        if (count == 0)
            break; // cut short since it was opened: what is there is the file
        done += (size_t)count;
    }
    // Trims the block to what was read when a read returned 0 early.
    bytes.setSize(done);
    return true;
}

juce::AudioFormatReader* OutsideFile::createAudioReader(juce::AudioFormatManager& formats,
                                                        const juce::File& file)
{
    // The formats look at the name's extension first.
    if (!FolderListing::hasWholeName(file))
        return nullptr;
    // A refused open stops the search at once; when a format gives no reader, the next format that
    // claims the extension tries with a fresh stream.
    for (auto* format : formats)
    {
        if (!format->canHandleFile(file))
            continue;
        auto stream = open(file, anySize);
        if (stream == nullptr)
            return nullptr;
        // With true, the format deletes the stream itself when it can't read it, so release hands
        // ownership over in both cases.
        if (auto* reader = format->createReaderFor(stream.release(), true))
            return reader;
    }
    return nullptr;
}

//==============================================================================
OutsideFileInputSource::OutsideFileInputSource(const juce::File& sourceFile, juce::int64 maxBytes)
    : file(sourceFile), bound(maxBytes)
{
}

juce::InputStream* OutsideFileInputSource::createInputStream()
{
    // Each call opens the file anew with the same bound; the caller owns the stream, which is null
    // when the file is refused.
    return OutsideFile::open(file, bound).release();
}

juce::InputStream* OutsideFileInputSource::createInputStreamFor(const juce::String& relatedItemPath)
{
    return OutsideFile::open(file.getSiblingFile(relatedItemPath), bound).release();
}

juce::int64 OutsideFileInputSource::hashCode() const
{
    return file.hashCode64();
}
