/*
 * Replaces files whole: each copy or write goes first into a ".partial" sibling of the target, and
 * only a finished, checked partial file is renamed over it, so the target holds either the old
 * contents or the new ones. writeOnto feeds a caller's writer into a checked stream, copyOnto
 * copies through OutsideFile, moveOnto renames and falls back to copyOnto across file systems, and
 * deleteLeftovers clears the partial files an interrupted run left.
 */
#include "engine/FileReplacement.h"

#include "engine/CheckedFileOutputStream.h"
#include "platform/FolderListing.h"
#include "platform/OutsideFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace
{
const juce::String partialExtension(".partial");
const size_t writeBufferSize = 16384;

bool renameOnto(const juce::File& source, const juce::File& target)
{
    // rename() replaces an existing target in one step, which the framework's move does not
    // (it deletes the target first).
    return std::rename(source.getFullPathName().toRawUTF8(), target.getFullPathName().toRawUTF8()) == 0;
}

// Must be called straight after the failing call, since any later library call may overwrite
// errno.
juce::Result failureFromErrno()
{
    return juce::Result::fail(std::strerror(errno));
}

/** Why a checked write did not give the whole file: the stream's own words when it had any. */
juce::Result failureOf(const CheckedFileOutputStream::Outcome& outcome, bool opened, bool writerDone)
{
    const auto text = outcome.getFailureText();
    if (text.isNotEmpty())
        return juce::Result::fail(text);
    // The checks go from earliest to latest failure: an unopened file, then a writer that returned
    // false, then a file that came out short.
    if (!opened)
        return juce::Result::fail("The file could not be opened for writing.");
    if (!writerDone)
        return juce::Result::fail("The data could not be put into the file.");
    return juce::Result::fail("The file on the disk is shorter than what was written.");
}

bool writeCopy(const juce::File& source, const juce::File& copy)
{
    const auto stream = OutsideFile::open(source, OutsideFile::anySize);
    if (stream == nullptr)
        return false;
    auto& in = *stream;
    // FileOutputStream appends to an existing file, so a stale copy is removed first.
    copy.deleteFile();
    juce::FileOutputStream out(copy);
    if (!out.openedOk())
        return false;
    const auto length = in.getTotalLength();
    // With -1 the stream copies to its end; any count other than the source's length means a short
    // read or write.
    if (out.writeFromInputStream(in, -1) != length)
        return false;
    out.flush();
    return out.getStatus().wasOk();
}
} // namespace

juce::File FileReplacement::partialFileFor(const juce::File& target)
{
    return target.getSiblingFile(target.getFileName() + partialExtension);
}

bool FileReplacement::copyOnto(const juce::File& source, const juce::File& target)
{
    if (!source.existsAsFile() || !target.getParentDirectory().createDirectory().wasOk())
        return false;

    const auto partial = partialFileFor(target);
    // The size on disk is checked as well, after the stream has been closed.
    const bool copied = writeCopy(source, partial) && partial.getSize() == source.getSize();
    if (copied && renameOnto(partial, target))
        return true;
    partial.deleteFile();
    return false;
}

juce::Result FileReplacement::writeOnto(const juce::File& target,
                                        const std::function<bool(juce::OutputStream&)>& writer)
{
    const auto folderMade = target.getParentDirectory().createDirectory();
    if (folderMade.failed())
        return folderMade;

    const auto partial = partialFileFor(target);
    // deleteFile also succeeds when there is no partial file, so only one that can't be removed
    // stops the write.
    if (!partial.deleteFile())
        return failureFromErrno();
    std::shared_ptr<const CheckedFileOutputStream::Outcome> outcome;
    bool opened = false;
    bool written = false;
    {
        CheckedFileOutputStream out(partial, writeBufferSize);
        outcome = out.getOutcome();
        opened = out.openedOk();
        written = opened && writer(out);
    }
    auto result = juce::Result::ok();
    if (!written || !outcome->wroteWholeFile())
        result = failureOf(*outcome, opened, written);
    else if (!renameOnto(partial, target))
        result = failureFromErrno();
    if (result.failed())
        partial.deleteFile();
    return result;
}

bool FileReplacement::moveOnto(const juce::File& source, const juce::File& target)
{
    if (!source.existsAsFile() || !target.getParentDirectory().createDirectory().wasOk())
        return false;
    if (renameOnto(source, target))
        return true;
    // Another file system: the rename can't cross it, a copy beside the target can.
    if (!copyOnto(source, target))
        return false;
    // The source goes only once the copy is in place; a failed delete still counts as a move.
    source.deleteFile();
    return true;
}

void FileReplacement::deleteLeftovers(const juce::File& folder)
{
    for (const auto& file :
         FolderListing::findChildFiles(folder, juce::File::findFiles, "*" + partialExtension))
        file.deleteFile();
}
