// Every text that the code passes to the translation lookup must have an entry in both embedded
// translations.
//
// The scanner reads every .h and .cpp file under the source folder and takes each call of TRANS,
// translate or NEEDS_TRANS (the mark for a text that a table holds and the code translates when it
// shows it; a whole word followed by "(") whose argument begins with a string literal. Adjacent
// literals are joined as the compiler joins them, also across lines, and the usual escapes
// (\" \\ \n \r \t \') are resolved, so the key is the text the program looks up at run time. A call
// whose argument is not a literal (a variable, a function's result) cannot be checked here and is
// skipped; so is anything after the literals, such as TRANS("a" + b), which is checked as "a".
// Calls inside comments are taken like any other.
//
// The framework's windows and boxes that the program opens (the audio device setup, the file
// chooser, message boxes, text fields' menus and the others listed below) look up their own texts
// the same way; the same scanner reads those texts from the framework's installed sources, so that
// a text the framework adds or changes shows up here as missing.
#include "engine/Translations.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <map>
#include <set>

using juce::String;

namespace
{
struct Occurrence
{
    String file;
    int line;
};

using KeyUses = std::map<String, Occurrence>;

bool isIdentifierCharacter(juce::juce_wchar c)
{
    return juce::CharacterFunctions::isLetterOrDigit(c) || c == '_';
}

/** Reads one string literal starting at its opening quote; returns the index after its closing
    quote and appends its unescaped text. */
int readLiteral(const String& text, int index, String& result)
{
    for (++index; index < text.length(); ++index)
    {
        auto c = text[index];
        if (c == '"')
            return index + 1;
        if (c == '\\' && index + 1 < text.length())
        {
            auto escaped = text[++index];
            switch (escaped)
            {
            case 'n':
                c = '\n';
                break;
            case 'r':
                c = '\r';
                break;
            case 't':
                c = '\t';
                break;
            default:
                c = escaped;
                break;
            }
        }
        result << String::charToString(c);
    }
    return index;
}

int skipBlanks(const String& text, int index)
{
    while (index < text.length() && juce::CharacterFunctions::isWhitespace(text[index]))
        ++index;
    return index;
}

/** The key of the call whose "(" stands at index, or an empty text when it isn't a literal. */
String keyOfCall(const String& text, int index)
{
    String key;
    index = skipBlanks(text, index + 1);
    while (index < text.length() && text[index] == '"')
        index = skipBlanks(text, readLiteral(text, index, key));
    return key;
}

/** Adds the keys of every translation call in the file, named by its path from root. */
void collectKeys(const juce::File& file, const juce::File& root, KeyUses& uses)
{
    const auto text = file.loadFileAsString();
    for (auto* name : {"TRANS", "translate", "NEEDS_TRANS"})
    {
        for (int at = text.indexOf(name); at >= 0; at = text.indexOf(at + 1, name))
        {
            const int end = at + static_cast<int>(std::strlen(name));
            if ((at > 0 && isIdentifierCharacter(text[at - 1])) || isIdentifierCharacter(text[end]))
                continue;
            const int open = skipBlanks(text, end);
            if (text[open] != '(')
                continue;
            const auto key = keyOfCall(text, open);
            if (key.isNotEmpty() && uses.count(key) == 0)
                uses[key] = {file.getRelativePathFrom(root),
                             text.substring(0, at).retainCharacters("\n").length() + 1};
        }
    }
}

KeyUses keysUsedInSource()
{
    KeyUses uses;
    const juce::File sourceFolder(QZ_SOURCE_DIR);
    for (const auto& entry : juce::RangedDirectoryIterator(sourceFolder, true, "*.h;*.cpp"))
        collectKeys(entry.getFile(), sourceFolder, uses);
    return uses;
}

/** The framework's sources of the windows, boxes and menus that the program shows, each with one
    text that the scanner must find there (so that a moved or renamed file can't pass unseen). */
struct FrameworkSource
{
    const char* path;
    const char* knownText;
};

constexpr FrameworkSource frameworkSources[] = {
    // "Setup audio devices".
    {"juce_audio_utils/gui/juce_AudioDeviceSelectorComponent.cpp", "Audio device type:"},
    // The file choosers: the dialog box, its browser, the new-folder box and the overwrite question.
    {"juce_gui_basics/filebrowser/juce_FileChooserDialogBox.cpp", "Please enter the name for the folder"},
    {"juce_gui_basics/filebrowser/juce_FileBrowserComponent.cpp", "Go up to parent directory"},
    // The key-mapping editor, whose tips, menus and questions the program's own editor keeps.
    {"juce_gui_extra/misc/juce_KeyMappingEditorComponent.cpp", "Adds a new key-mapping"},
    // The "Quit" command that the application object adds to the command table.
    {"juce_gui_basics/application/juce_Application.cpp", "Quits the application"},
    // Message boxes and questions with their default buttons, and the progress windows.
    {"juce_gui_basics/windows/juce_AlertWindow.cpp", "Cancel"},
    {"juce_gui_basics/windows/juce_ThreadWithProgressWindow.cpp", "Cancel"},
    // The text fields' right-click menu.
    {"juce_gui_basics/widgets/juce_TextEditor.cpp", "Select All"},
    // The colour swatches' selector.
    {"juce_gui_extra/misc/juce_ColourSelector.cpp", "Use this swatch as the current colour"},
    // The course library's table header menu.
    {"juce_gui_basics/widgets/juce_TableListBox.cpp", "Auto-size this column"},
    // An empty drop-down list.
    {"juce_gui_basics/widgets/juce_ComboBox.cpp", "(no choices)"},
    // The toolbar buttons' tips, which name a one-letter key as a "shortcut".
    {"juce_gui_basics/buttons/juce_Button.cpp", "shortcut"},
};

KeyUses keysUsedInFramework()
{
    KeyUses uses;
    const juce::File modulesFolder(QZ_JUCE_MODULES_DIR);
    for (auto& source : frameworkSources)
    {
        const auto file = modulesFolder.getChildFile(source.path);
        EXPECT_TRUE(file.existsAsFile()) << file.getFullPathName();
        KeyUses found;
        collectKeys(file, modulesFolder, found);
        EXPECT_EQ(found.count(source.knownText), 1u)
            << "the scanner missed \"" << source.knownText << "\" in " << source.path;
        uses.insert(found.begin(), found.end());
    }
    return uses;
}

/** The number of entry lines in a translation text, counted the way the framework recognises
    them: a trimmed line that begins with a double quote. */
int entryLines(const String& translation)
{
    juce::StringArray lines;
    lines.addLines(translation);
    int count = 0;
    for (auto& line : lines)
        if (line.trim().startsWithChar('"'))
            ++count;
    return count;
}

/** A key as it is written in a translation text. */
String asTextLine(const String& key)
{
    return key.replace("\"", "\\\"").replace("\t", "\\t").replace("\r", "\\r").replace("\n", "\\n");
}

struct Language
{
    const char* name;
    String text;
};

std::vector<Language> languages()
{
    return {{"trans_cn_h", Translations::trans_cn_h()}, {"trans_tw_h", Translations::trans_tw_h()}};
}

/** Expects an entry with a translation for every key in both texts. */
void expectTranslatedInBothLanguages(const KeyUses& uses)
{
    for (auto& language : languages())
    {
        const juce::LocalisedStrings strings(language.text, true);
        const auto& mappings = strings.getMappings();

        // Listed as the lines to add, so that they can be pasted into the text and translated.
        String missing;
        for (auto& [key, where] : uses)
            if (!mappings.containsKey(key) || mappings[key].isEmpty())
                missing << "\n\"" << asTextLine(key) << "\" = \"\"    (" << where.file << ":" << where.line
                        << ")";

        EXPECT_TRUE(missing.isEmpty()) << language.name << " lacks these texts:" << missing;
        EXPECT_EQ(strings.getLanguageName(), "Chinese") << language.name;
    }
}
} // namespace

TEST(TranslationCoverageTest, TheScannerFindsTheTextsItMustCheck)
{
    const auto uses = keysUsedInSource();
    // Known texts of the application and the time scale, one of them with blanks around it, and
    // one of the preferences' table, marked for translation.
    for (auto* key : {"Ah oh", "This program has been running.", " hours ", " seconds", "Interface language"})
        EXPECT_EQ(uses.count(key), 1u) << "the scanner missed \"" << key << "\"";
}

TEST(TranslationCoverageTest, EveryShownTextIsTranslatedInBothLanguages)
{
    expectTranslatedInBothLanguages(keysUsedInSource());
}

TEST(TranslationCoverageTest, EveryTextOfTheFrameworksWindowsIsTranslatedInBothLanguages)
{
    const auto uses = keysUsedInFramework();
    // Texts with escapes and texts that the framework completes at run time are keys like any
    // other.
    for (auto* key : {"Currently assigned to \"CMDN\"", "There's already a file called: FLNM", "none"})
        EXPECT_EQ(uses.count(key), 1u) << "the scanner missed \"" << key << "\"";
    expectTranslatedInBothLanguages(uses);
}

TEST(TranslationCoverageTest, EveryLineOfTheTextsIsOneEntry)
{
    // A line the framework drops (an empty translation, a stray quote) or a key given twice (keys
    // are matched ignoring case) leaves fewer mappings than entry lines.
    for (auto& language : languages())
    {
        const juce::LocalisedStrings strings(language.text, true);
        EXPECT_EQ(strings.getMappings().size(), entryLines(language.text)) << language.name;
        EXPECT_GT(strings.getMappings().size(), 0) << language.name;
    }
}

TEST(TranslationCoverageTest, BothTextsHoldTheSameKeysInTheirOwnScript)
{
    const juce::LocalisedStrings simplified(Translations::trans_cn_h(), true);
    const juce::LocalisedStrings traditional(Translations::trans_tw_h(), true);
    EXPECT_EQ(simplified.getCountryCodes(), juce::StringArray("cn"));
    EXPECT_EQ(traditional.getCountryCodes(), juce::StringArray("tw"));

    const auto& cn = simplified.getMappings();
    const auto& tw = traditional.getMappings();
    ASSERT_EQ(cn.size(), tw.size());

    int same = 0;
    for (auto& key : cn.getAllKeys())
    {
        EXPECT_TRUE(tw.containsKey(key)) << "trans_tw_h lacks \"" << key << "\"";
        if (cn[key] == tw[key])
            ++same;
    }
    // Short texts can read the same in both scripts; most cannot.
    EXPECT_LT(same * 5, cn.size()) << same << " of " << cn.size()
                                   << " translations are the same in both texts";
}

TEST(TranslationCoverageTest, DateNamesStayEnglish)
{
    // The framework passes month and weekday names through the same lookup, and stored dates such
    // as "9 Dec 2026" must keep their English names to be read back.
    const char* names[] = {"Jan",  "Feb",   "Mar",   "Apr",    "May",     "Jun",      "Jul",
                           "Aug",  "Sep",   "Oct",   "Nov",    "Dec",     "Sun",      "Mon",
                           "Tue",  "Wed",   "Thu",   "Fri",    "Sat",     "January",  "June",
                           "July", "March", "April", "August", "October", "November", "December"};
    for (auto& language : languages())
    {
        const juce::LocalisedStrings strings(language.text, true);
        for (auto* name : names)
            EXPECT_FALSE(strings.getMappings().containsKey(name)) << language.name << " translates " << name;
    }
}
