/*
 * Gathers the lower-case extensions of every format the format manager knows, once at
 * construction, then judges each entry. Folders always pass. Any other entry needs an extension
 * and must be a regular file; after that, ".qzc" passes, ".cda" passes only on a CD drive, and the
 * rest must match a gathered extension.
 */
#include "workspace/panels/BrowseFileFilter.h"

#include "engine/audio/AudioCDExtractor.h"
#include "workspace/Main.h"

#include <sys/stat.h>

BrowseFileFilter::BrowseFileFilter() : juce::FileFilter("Audio file filter")
{
    // Without a format manager the list stays empty, so only folders, ".qzc" and CD ".cda" files
    // pass.
    if (formatManager == nullptr)
        return;
    for (int i = 0; i < formatManager->getNumKnownFormats(); ++i)
        for (const auto& extension : formatManager->getKnownFormat(i)->getFileExtensions())
            audioExtensions.addIfNotAlreadyThere(extension.toLowerCase());
}

BrowseFileFilter::~BrowseFileFilter() = default;

bool BrowseFileFilter::isRegularFile(const juce::File& file)
{
    // stat follows links, so a link to a recording counts and a link loop fails with ELOOP.
    struct stat info;
    return stat(file.getFullPathName().toRawUTF8(), &info) == 0 && S_ISREG(info.st_mode);
}

bool BrowseFileFilter::isFileSuitable(const juce::File& file) const
{
    if (file.isDirectory())
        return true;

    const auto extension = file.getFileExtension();
    if (extension.isEmpty() || !isRegularFile(file))
        return false;
    if (file.hasFileExtension(".qzc"))
        return true;
    if (file.hasFileExtension(".cda"))
        return AudioCDExtractor::isOnCdDrive(file);
    return audioExtensions.contains(extension.toLowerCase());
}

bool BrowseFileFilter::isDirectorySuitable(const juce::File&) const
{
    return true;
}
