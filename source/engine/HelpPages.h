#pragma once

#include <juce_core/juce_core.h>

/** qZ's own web pages: a home page, the help page and the page of questions often asked.

    qZ has no web site; its pages come inside the program, in English and both Chinese forms, and
    are written into the data folder in the interface language before one of them is opened in
    the browser as a local file. Written again each time, so that they follow the language and
    come back when they were deleted. */
class HelpPages
{
public:
    HelpPages() = delete;

    /** DocumentManager::SiteDir: the home page "index.html" and, under "works/qz", the help
        page "userManual.html" and the question page "faq.html". */
    static juce::File siteFolder();

    /** The pages' relative paths inside the site folder. */
    static const juce::StringArray& pagePaths();

    /** The page's text in the language of the language setting (1 English, 2 Simplified Chinese,
        3 Traditional Chinese; Simplified for any other); empty for a page qZ doesn't have. */
    static juce::String pageText(const juce::String& pagePath, int languageSetting);

    /** Writes every page in that language into the site folder, each through a partial file that
        is renamed onto the page; false when one of them could not be written. */
    static bool write(int languageSetting);
};
