/*
 * Provides Linux file-system faults for tests. They are a folder that refuses new files, a file
 * made immutable, a lowered file-size limit, and a small tmpfs mounted over a folder that can be
 * filled. Each destructor undoes only what its constructor managed, as recorded in its booleans.
 * The immutable flag and the mount need privileges and may fail.
 */
#include "harness/FileFaults.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <unistd.h>
#include <vector>

namespace
{
bool setImmutable(const juce::File& fileOrFolder, bool on)
{
    // Read-only access is enough for the flag ioctls, and it opens folders as well as files.
    const int fd = ::open(fileOrFolder.getFullPathName().toRawUTF8(), O_RDONLY);
    if (fd < 0)
        return false;
    int flags = 0;
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (done)
    {
        // Read, change, write: every other inode flag is kept.
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return done;
}
} // namespace

ReadOnlyFolder::ReadOnlyFolder(const juce::File& readOnly) : folder(readOnly)
{
    folder.createDirectory();
    folder.setReadOnly(true, false);
    // Permission bits may not stop creation, as when running as root. Only then is the immutable
    // attribute tried.
    if (!holds())
        immutable = setImmutable(folder, true);
}

ReadOnlyFolder::~ReadOnlyFolder()
{
    if (immutable)
        setImmutable(folder, false);
    // Write permission is restored whether or not the immutable flag was set.
    folder.setReadOnly(false, false);
}

bool ReadOnlyFolder::holds() const
{
    // Tests by creating a probe file, which is deleted again so the folder's contents stay as they
    // were.
    const auto probe = folder.getChildFile(".probe");
    const bool made = probe.create().wasOk();
    if (made)
        probe.deleteFile();
    return !made;
}

UnmovableFile::UnmovableFile(const juce::File& unmovable) : file(unmovable)
{
    immutable = setImmutable(file, true);
}

UnmovableFile::~UnmovableFile()
{
    if (immutable)
        setImmutable(file, false);
}

FileSizeLimit::FileSizeLimit(juce::int64 bytes)
{
    // Past the limit a write fails with EFBIG, after the signal, which must not end the test.
    previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    // The old limits are saved for the destructor. Only the soft limit is lowered: with 1024
    // bytes, writes past 1024 bytes fail.
    getrlimit(RLIMIT_FSIZE, &previous);
    rlimit limit = previous;
    limit.rlim_cur = (rlim_t)bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
}

FileSizeLimit::~FileSizeLimit()
{
    setrlimit(RLIMIT_FSIZE, &previous);
    // The limit is restored before the handler, so a write in between can't raise a fatal signal.
    std::signal(SIGXFSZ, previousHandler);
}

SmallDisk::SmallDisk(const juce::File& folderToHold, juce::int64 bytes) : folder(folderToHold)
{
    // For 65536 bytes, the options read "size=65536,mode=0755", which caps the disk at that size.
    const auto options = "size=" + juce::String(bytes) + ",mode=0755";
    mounted =
        folder.createDirectory().wasOk() && ::mount("tmpfs", folder.getFullPathName().toRawUTF8(), "tmpfs",
                                                    MS_NOSUID | MS_NODEV, options.toRawUTF8()) == 0;
}

SmallDisk::~SmallDisk()
{
    // A detached unmount succeeds even while files inside are still open.
    if (mounted)
        ::umount2(folder.getFullPathName().toRawUTF8(), MNT_DETACH);
}

bool SmallDisk::fill()
{
    // Written unbuffered, block by block, until the disk refuses one.
    const auto filler = folder.getChildFile(".filler");
    const int fd = ::open(filler.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        return false;
    const std::vector<char> block(4096, 0);
    // Partial writes keep the loop going. It stops at the first write that returns 0 or fails.
    while (::write(fd, block.data(), block.size()) > 0)
    {
    }
    // errno is read before close can change it. The disk counts as full only when the refusal was
    // for lack of space.
    const bool full = errno == ENOSPC;
    ::close(fd);
    return full;
}

void SmallDisk::makeRoom()
{
    // Deleting the filler frees the space that fill took.
    folder.getChildFile(".filler").deleteFile();
}
