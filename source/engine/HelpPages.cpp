/*
 * Turns the pages embedded in the program into files in the site folder. pageText picks an
 * embedded file by page name and language suffix. write goes through every page path and replaces
 * each file through FileReplacement, so a failed write leaves the old page in place.
 */
#include "engine/HelpPages.h"

#include "engine/DocumentManager.h"
#include "engine/FileReplacement.h"

#include <BinaryData.h>

namespace
{
/** The embedded file of that original name, as UTF-8 text; empty when there is none. */
juce::String embeddedText(const juce::String& fileName)
{
    // A linear search over the embedded resources by original file name, in which the first match
    // wins.
    for (int i = 0; i < BinaryData::namedResourceListSize; ++i)
    {
        const char* name = BinaryData::namedResourceList[i];
        if (fileName != BinaryData::getNamedResourceOriginalFilename(name))
            continue;
        int size = 0;
        const char* data = BinaryData::getNamedResource(name, size);
        // The size that getNamedResource reports is a byte count, so the text is decoded as
        // exactly that many UTF-8 bytes.
        return juce::String::fromUTF8(data, size);
    }
    return {};
}

const char* languageSuffix(int languageSetting)
{
    switch (languageSetting)
    {
    case 1:
        return "en";
    case 3:
        return "tw";
    default:
        return "cn";
    }
}
} // namespace

juce::File HelpPages::siteFolder()
{
    return DocumentManager::SiteDir();
}

const juce::StringArray& HelpPages::pagePaths()
{
    static const juce::StringArray paths{"index.html", "works/qz/userManual.html", "works/qz/faq.html"};
    return paths;
}

juce::String HelpPages::pageText(const juce::String& pagePath, int languageSetting)
{
    // A path outside the fixed list gives an empty text.
    if (!pagePaths().contains(pagePath))
        return {};
    // The embedded pages are named after the page and the language: "faq.tw.html".
    const auto name = juce::File::createFileWithoutCheckingPath(pagePath).getFileNameWithoutExtension();
    // For example, "works/qz/faq.html" with setting 3 looks up "faq.tw.html".
    return embeddedText(name + "." + languageSuffix(languageSetting) + ".html");
}

bool HelpPages::write(int languageSetting)
{
    bool written = true;
    for (const auto& path : pagePaths())
    {
        const auto text = pageText(path, languageSetting);
        // The write runs before "&& written", so each page is still attempted after an earlier one
        // fails. The text goes out as UTF-8 with no byte order mark and its line endings
        // unchanged.
        written = FileReplacement::writeOnto(siteFolder().getChildFile(path), [&text](juce::OutputStream& out)
                                             { return out.writeText(text, false, false, nullptr); }) &&
                  written;
    }
    return written;
}
