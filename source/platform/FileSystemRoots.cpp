/*
 * Builds the list of starting places for browsing: the user's fixed folders, then the mounted
 * removable media read from the kernel's mount table, then the audio-CD layer's discs, then the
 * system's roots. find adds them in that order through one helper that drops folders that aren't
 * directories and any folder already listed, so the first label given to a folder is the one kept.
 * removableMountPoints only parses text, so it works on any mount table passed to it.
 */
#include "platform/FileSystemRoots.h"

#include "platform/AudioCdDiscs.h"

#include <fstream>
#include <sstream>

namespace
{
/** The mount table's escapes: a backslash and three octal digits stand for one byte. */
juce::String decodeMountField(const juce::String& field)
{
    juce::MemoryOutputStream bytes;
    const auto utf8 = field.toStdString();
    for (size_t i = 0; i < utf8.size(); ++i)
    {
        const auto isOctal = [&](size_t k) { return k < utf8.size() && utf8[k] >= '0' && utf8[k] <= '7'; };
        if (utf8[i] == '\\' && isOctal(i + 1) && isOctal(i + 2) && isOctal(i + 3))
        {
            // Three octal digits make one byte: \040 is 0*64 + 4*8 + 0 = 32, a blank. A backslash
            // without three octal digits after it is kept as it stands.
            bytes.writeByte((char)((utf8[i + 1] - '0') * 64 + (utf8[i + 2] - '0') * 8 + (utf8[i + 3] - '0')));
            i += 3;
        }
        else
        {
            bytes.writeByte(utf8[i]);
        }
    }
    return bytes.toUTF8();
}

bool isRemovablePlace(const juce::String& path, const juce::String& user)
{
    // Under /run/media only the given user's own folder counts, and only when a user name is
    // known; /mnt itself counts as well as every folder below it.
    return path.startsWith("/media/") || (user.isNotEmpty() && path.startsWith("/run/media/" + user + "/")) ||
           path == "/mnt" || path.startsWith("/mnt/");
}
} // namespace

juce::Array<juce::File> FileSystemRoots::removableMountPoints(const juce::String& mountTable,
                                                              const juce::String& user)
{
    juce::Array<juce::File> points;
    for (const auto& line : juce::StringArray::fromLines(mountTable))
    {
        const auto fields = juce::StringArray::fromTokens(line, " \t", {});
        if (fields.size() < 2)
            continue;
        const auto path = decodeMountField(fields[1]);
        // Relative paths are dropped, and a point mounted twice is listed once.
        if (juce::File::isAbsolutePath(path) && isRemovablePlace(path, user))
            points.addIfNotAlreadyThere(juce::File(path));
    }
    return points;
}

std::vector<FileSystemRoots::Root> FileSystemRoots::find()
{
    std::vector<Root> roots;
    const auto add = [&roots](const juce::File& folder, const juce::String& label, const char* labelKey = "")
    {
        if (!folder.isDirectory())
            return;
        for (const auto& root : roots)
            if (root.folder == folder)
                return;
        roots.push_back({folder, label, labelKey});
    };
    const auto addNamed = [&add](const juce::File& folder, const char* name)
    { add(folder, TRANS(name), name); };

    const auto documents = juce::File::getSpecialLocation(juce::File::userDocumentsDirectory);
    addNamed(juce::File::getSpecialLocation(juce::File::userHomeDirectory), NEEDS_TRANS("Home"));
    addNamed(documents, NEEDS_TRANS("Documents"));
    addNamed(juce::File::getSpecialLocation(juce::File::userMusicDirectory), NEEDS_TRANS("Music"));
    const auto courseware = documents.getChildFile("qz/courseware");
    // Made before it is added, since add drops folders that don't exist; if making it fails, the
    // folder is simply left out.
    courseware.createDirectory();
    addNamed(courseware, NEEDS_TRANS("Courseware"));

    // The table reports a size of 0, so it is read as a stream to its end.
    std::ifstream table("/proc/self/mounts");
    std::stringstream text;
    text << table.rdbuf();
    const auto mounts = juce::String::fromUTF8(text.str().c_str());
    for (const auto& point : removableMountPoints(mounts, juce::SystemStats::getLogonName()))
        add(point, point.getFileName());

    for (const auto& disc : AudioCdDiscs::refreshPlaceholders())
        add(disc.folder, disc.label);

    juce::Array<juce::File> systemRoots;
    juce::File::findFileSystemRoots(systemRoots);
    for (const auto& root : systemRoots)
    {
        // A root without a volume label gets the translatable name "File system", so its key lets
        // it be translated again.
        if (root.getVolumeLabel().isNotEmpty())
            add(root, root.getVolumeLabel());
        else
            addNamed(root, NEEDS_TRANS("File system"));
    }
    return roots;
}
