/*
 * Lists one folder's entries straight from the system, one per call to next. It leaves out names
 * of dots alone, names that Utf8Bytes::isWholeText refuses, and names that don't match the
 * wildcard in any case. The constructor opens the folder and the destructor closes it.
 * findChildFiles walks a listing and keeps the entries that the framework's search flags ask for.
 */
#include "platform/FolderListing.h"

#include "platform/Utf8Bytes.h"

#include <cstring>
#include <fnmatch.h>
#include <sys/stat.h>

namespace
{
/** ".", "..", and any name of dots alone, which the framework's listing leaves out too. */
bool isDotsOnly(const char* name)
{
    return std::strspn(name, ".") == std::strlen(name);
}
} // namespace

FolderListing::FolderListing(const juce::File& folder, const juce::String& pattern)
    : folderPath(folder.getFullPathName().toStdString()), wildcard(pattern.toStdString())
{
    // A folder whose own path isn't text has no entry whose path is.
    if (folder != juce::File() && Utf8Bytes::isWholeText(folderPath.c_str()))
        dir = opendir(folderPath.c_str());
    // The trailing slash lets next join folder and name; "/" keeps its single slash.
    if (folderPath.empty() || folderPath.back() != '/')
        folderPath += '/';
}

FolderListing::~FolderListing()
{
    if (dir != nullptr)
        closedir(dir);
}

bool FolderListing::next(Entry& entry)
{
    if (dir == nullptr)
        return false;
    while (const auto* found = readdir(dir))
    {
        const char* name = found->d_name;
        if (isDotsOnly(name) || !Utf8Bytes::isWholeText(name) ||
            fnmatch(wildcard.c_str(), name, FNM_CASEFOLD) != 0)
            continue;
        const auto path = folderPath + name;
        struct stat info;
        // stat follows links, so a link to a folder lists as a folder. An entry that stat can't
        // read, such as a broken link, is still listed, as a file of size 0 and time 0.
        const bool known = ::stat(path.c_str(), &info) == 0;
        entry.file = juce::File::createFileWithoutCheckingPath(juce::String::fromUTF8(path.c_str()));
        entry.isDirectory = known && S_ISDIR(info.st_mode);
        entry.isHidden = name[0] == '.';
        entry.size = known ? (juce::int64)info.st_size : 0;
        // Seconds become the milliseconds that juce::Time counts.
        entry.modified = juce::Time(known ? (juce::int64)info.st_mtime * 1000 : 0);
        return true;
    }
    return false;
}

bool FolderListing::hasWholeName(const juce::File& file)
{
    // The raw bytes: the framework's own length of such a path can be wrong.
    return Utf8Bytes::isWholeText(file.getFullPathName().toRawUTF8());
}

juce::Array<juce::File> FolderListing::findChildFiles(const juce::File& folder, int whatToLookFor,
                                                      const juce::String& wildcard)
{
    juce::Array<juce::File> found;
    FolderListing listing(folder, wildcard);
    Entry entry;
    while (listing.next(entry))
    {
        const bool wanted =
            (whatToLookFor & (entry.isDirectory ? juce::File::findDirectories : juce::File::findFiles)) != 0;
        // With findFiles | ignoreHiddenFiles, a file named .profile is dropped, and so is every
        // folder.
        if (wanted && !(entry.isHidden && (whatToLookFor & juce::File::ignoreHiddenFiles) != 0))
            found.add(entry.file);
    }
    return found;
}
