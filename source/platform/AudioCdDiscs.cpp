/*
 * Finds audio CDs in drives, and as cue-sheet images in the folder named by an environment
 * variable. Each disc is mirrored as a folder of text-only .cda placeholders under the documents
 * folder, one per audio track. visitDiscs opens every disc for direct reading and hands its
 * description and reader to a visitor. refreshPlaceholders uses it to write the placeholders, then
 * clears folders of discs no longer found. openDisc maps a placeholder folder back to its source
 * by the folder's name.
 */
#include "platform/AudioCdDiscs.h"

#include "platform/FolderListing.h"
#include "platform/OutsideFile.h"
#include <cdio/cdio.h>

#include <algorithm>
#include <filesystem>
#include <set>

namespace
{
const char* const defaultLabel = "Audio CD";

juce::String placeholderText(int trackNumber, const juce::String& source)
{
    return "qZ: track " + juce::String(trackNumber) + " of the audio CD read from " + source +
           ".\nThis file holds no audio: qZ reads the track from the disc.\n";
}

// A disc folder named after a cue sheet ends in .cue; any other name is taken as a drive's device
// name.
bool isImageFolderName(const juce::String& name)
{
    return name.endsWith(".cue");
}
} // namespace

juce::File AudioCdDiscs::placeholderRoot()
{
    return juce::File::getSpecialLocation(juce::File::userDocumentsDirectory).getChildFile("qz/audio-cd");
}

juce::File AudioCdDiscs::imagesFolder()
{
    const auto named = juce::SystemStats::getEnvironmentVariable(imagesVariable, {});
    // An unset or relative value gives the default File: findImages then finds nothing, and
    // openDisc turns image folders down.
    if (!juce::File::isAbsolutePath(named))
        return {};
    return juce::File(named);
}

bool AudioCdDiscs::isOnCdDrive(const juce::File& file)
{
    // A placeholder lies at root/discFolder/TrackNN.cda, so only its grandparent is compared.
    return file.getParentDirectory().getParentDirectory() == placeholderRoot();
}

juce::String AudioCdDiscs::trackFileName(int trackNumber)
{
    // Pads to two digits: track 7 gives "Track07.cda", track 12 gives "Track12.cda".
    return "Track" + juce::String(trackNumber).paddedLeft('0', 2) + ".cda";
}

juce::File AudioCdDiscs::folderOfImage(const juce::File& cueSheet)
{
    return placeholderRoot().getChildFile(cueSheet.getFileName());
}

juce::StringArray AudioCdDiscs::findDrives()
{
    // The same drive can be listed under a link (/dev/cdrom) and its own name (/dev/sr0).
    std::set<std::string> paths;
    if (char** devices = cdio_get_devices(DRIVER_DEVICE))
    {
        for (char** device = devices; *device != nullptr; ++device)
        {
            std::error_code error;
            // Resolving links lets the set keep one path per drive; a device that can't be
            // resolved is left out.
            const auto path = std::filesystem::canonical(*device, error);
            if (!error)
                paths.insert(path.string());
        }
        cdio_free_device_list(devices);
    }

    juce::StringArray drives;
    for (const auto& path : paths)
        drives.add(juce::String::fromUTF8(path.c_str()));
    return drives;
}

juce::Array<juce::File> AudioCdDiscs::findImages()
{
    const auto folder = imagesFolder();
    if (!folder.isDirectory())
        return {};
    auto sheets = FolderListing::findChildFiles(folder, juce::File::findFiles, "*.cue");
    // Sorted, the images are visited in the same order on every scan.
    sheets.sort();
    return sheets;
}

void AudioCdDiscs::visitDiscs(const DiscVisitor& visit)
{
    const auto visitWith =
        [&visit](const juce::File& folder, const juce::String& source, const AudioCdDiscReader& reader)
    {
        const auto title = reader.getTitle();
        visit({folder, title.isEmpty() ? juce::String(defaultLabel) : title, source,
               (int)reader.getTracks().size()},
              reader);
    };

    for (const auto& drive : findDrives())
    {
        const auto name = juce::File(drive).getFileName();
        // A drive whose name ends in .cue is skipped, since openDisc would look for its folder
        // among the images.
        if (isImageFolderName(name))
            continue;
        if (auto reader = AudioCdDiscReader::openDrive(drive, AudioCdDiscReader::Reading::direct))
            visitWith(placeholderRoot().getChildFile(name), drive, *reader);
    }

    for (const auto& sheet : findImages())
    {
        juce::String problem;
        // An image that fails is logged with the reader's reason; a drive that fails is passed
        // over without a word.
        if (auto reader = AudioCdDiscReader::openImage(sheet, AudioCdDiscReader::Reading::direct, &problem))
            visitWith(folderOfImage(sheet), sheet.getFullPathName(), *reader);
        else
            juce::Logger::writeToLog("qZ: the audio-CD image " + sheet.getFullPathName() +
                                     " is left out: " + problem);
    }
}

std::unique_ptr<AudioCdDiscReader> AudioCdDiscs::openDisc(const juce::File& discFolder)
{
    if (discFolder.getParentDirectory() != placeholderRoot())
        return nullptr;

    const auto name = discFolder.getFileName();
    if (isImageFolderName(name))
    {
        const auto images = imagesFolder();
        const auto sheet = images.getChildFile(name);
        // Both the missing variable and a removed sheet leave the folder without a disc.
        if (images == juce::File() || !sheet.existsAsFile())
            return nullptr;
        return AudioCdDiscReader::openImage(sheet);
    }

    for (const auto& drive : findDrives())
        if (juce::File(drive).getFileName() == name)
            return AudioCdDiscReader::openDrive(drive);
    return nullptr;
}

std::vector<AudioCdDiscs::Disc> AudioCdDiscs::refreshPlaceholders()
{
    std::vector<Disc> discs;
    visitDiscs(
        [&discs](const Disc& disc, const AudioCdDiscReader& reader)
        {
            // The root is made only once a disc is found, so a machine without discs gets no
            // folder.
            placeholderRoot().createDirectory();
            writePlaceholders(disc, reader);
            discs.push_back(disc);
        });
    removeStalePlaceholders(discs);
    return discs;
}

void AudioCdDiscs::writePlaceholders(const Disc& disc, const AudioCdDiscReader& reader)
{
    // A link put there would have the files written, and others removed, wherever it leads.
    if (disc.folder.isSymbolicLink() || !disc.folder.createDirectory().wasOk())
        return;

    juce::StringArray wanted;
    for (const auto& track : reader.getTracks())
    {
        const auto file = disc.folder.getChildFile(trackFileName(track.number));
        const auto text = placeholderText(track.number, disc.source);
        wanted.add(file.getFileName());
        juce::MemoryBlock written;
        // Reading one byte more than the text makes a longer file compare unequal. A file already
        // holding the text is left untouched.
        if (!OutsideFile::read(file, text.getNumBytesAsUTF8() + 1, written) || written.toString() != text)
            file.replaceWithText(text);
    }

    // Placeholders of tracks the disc no longer lists are deleted.
    for (const auto& file : FolderListing::findChildFiles(disc.folder, juce::File::findFiles, "*.cda"))
        if (!wanted.contains(file.getFileName()))
            file.deleteFile();
}

void AudioCdDiscs::removeStalePlaceholders(const std::vector<Disc>& discs)
{
    const auto root = placeholderRoot();
    if (!root.isDirectory())
        return;

    for (const auto& folder : FolderListing::findChildFiles(root, juce::File::findDirectories, "*"))
    {
        const bool present = std::any_of(discs.begin(), discs.end(),
                                         [&folder](const Disc& disc) { return disc.folder == folder; });
        // Folders of discs still found were brought up to date already. A linked folder is never
        // entered, as in writePlaceholders.
        if (present || folder.isSymbolicLink())
            continue;
        for (const auto& file : FolderListing::findChildFiles(folder, juce::File::findFiles, "*.cda"))
            file.deleteFile();
        // Only an emptied folder goes: whatever else the learner put there stays.
        if (folder.getNumberOfChildFiles(juce::File::findFilesAndDirectories) == 0)
            folder.deleteFile();
    }
}
