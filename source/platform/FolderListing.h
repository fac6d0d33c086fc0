#pragma once

#include <juce_core/juce_core.h>

#include <dirent.h>

/** The entries of one folder on the disk, whose names are whatever bytes their makers wrote.

    The framework makes a name from a folder entry's bytes without checking that they are UTF-8.
    It sizes the name's text by the characters it decodes and then copies the raw bytes into it,
    so an over-long character ("E0 80 80", a zero) makes the copy write past the text; and its text
    functions step over a character by its first byte alone, so a name that ends in a byte that
    leads a longer character makes them read past the name. Names in a Windows code page do that:
    a folder unpacked from a zip made on a Chinese Windows, "第一课" in GBK, ends in CE. The
    framework can't show such names as they are, so qZ leaves them out of every list it makes of a
    folder, and refuses a file whose path holds one. The names are read here with the system's own
    calls and checked on their raw bytes, before any text is made of them. */
class FolderListing
{
public:
    struct Entry
    {
        juce::File file;
        bool isDirectory = false; // links followed
        bool isHidden = false;
        juce::int64 size = 0;
        juce::Time modified;
    };

    /** Lists the folder's entries that match the wildcard, as the system's fnmatch matches it on
        the raw bytes, case ignored. */
    explicit FolderListing(const juce::File& folder, const juce::String& wildcard = "*");
    ~FolderListing();

    /** The next entry whose path is whole text ("." and ".." never); false at the end. */
    bool next(Entry& entry);

    /** Whether the file's whole path is UTF-8 text, every character whole in its shortest form. */
    static bool hasWholeName(const juce::File& file);

    /** The folder's children as File::findChildFiles gives them without recursion, less those
        whose names aren't whole text. */
    static juce::Array<juce::File> findChildFiles(const juce::File& folder, int whatToLookFor,
                                                  const juce::String& wildcard);

private:
    std::string folderPath;
    std::string wildcard;
    DIR* dir = nullptr;

    JUCE_DECLARE_NON_COPYABLE(FolderListing)
};
