#include "platform/FontSubstitution.h"

#include <fontconfig/fontconfig.h>

#include <cstdlib>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include <unistd.h>

namespace
{
constexpr FcChar32 sampleHanCharacter = 0x4E2D;   // a common Chinese character every CJK font has
constexpr FcChar32 sampleLatinCharacter = 0x0041; // "A": file names, numbers and English texts

std::mutex languageLock;
juce::String interfaceLanguage = "zh-cn";

juce::String currentLanguage()
{
    const std::lock_guard<std::mutex> scope(languageLock);
    return interfaceLanguage;
}

bool hasCharacter(FcPattern* font, FcChar32 character)
{
    FcCharSet* characters = nullptr;
    return FcPatternGetCharSet(font, FC_CHARSET, 0, &characters) == FcResultMatch &&
           FcCharSetHasChar(characters, character);
}

/** The file of fontconfig's best match for the family in the language, when that face has the
    glyphs asked for (Latin always, Chinese too when requireHan). */
juce::File matchFile(const juce::String& family, const juce::String& language, bool requireHan)
{
    juce::File result;
    FcPattern* pattern = FcPatternCreate();
    if (family.isNotEmpty())
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.toRawUTF8()));
    FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>(language.toRawUTF8()));
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    // The glyphs asked for weigh in the match itself, so that the language doesn't pick a face
    // without them (in English, a Latin face over one that also draws the Chinese texts).
    FcCharSet* wanted = FcCharSetCreate();
    FcCharSetAddChar(wanted, sampleLatinCharacter);
    if (requireHan)
        FcCharSetAddChar(wanted, sampleHanCharacter);
    FcPatternAddCharSet(pattern, FC_CHARSET, wanted);
    FcCharSetDestroy(wanted);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);

    FcResult outcome = FcResultNoMatch;
    if (FcPattern* match = FcFontMatch(nullptr, pattern, &outcome))
    {
        FcChar8* path = nullptr;
        const bool hasGlyphs = hasCharacter(match, sampleLatinCharacter) &&
                               (!requireHan || hasCharacter(match, sampleHanCharacter));
        if (hasGlyphs && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch)
            result = juce::File(juce::String::fromUTF8(reinterpret_cast<const char*>(path)));
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return result;
}

/** The family name a font goes by: its English one where it has several, else its first. */
juce::String familyOf(FcPattern* font)
{
    FcChar8* family = nullptr;
    FcChar8* language = nullptr;
    for (int n = 0; FcPatternGetString(font, FC_FAMILY, n, &family) == FcResultMatch; ++n)
        if (FcPatternGetString(font, FC_FAMILYLANG, n, &language) == FcResultMatch &&
            juce::String::fromUTF8(reinterpret_cast<const char*>(language)) == "en")
            return juce::String::fromUTF8(reinterpret_cast<const char*>(family));
    if (FcPatternGetString(font, FC_FAMILY, 0, &family) == FcResultMatch)
        return juce::String::fromUTF8(reinterpret_cast<const char*>(family));
    return {};
}

/** The folder of links that the framework scans for the faces it would skip. The framework opens
    a face's file each time it makes a typeface of it, so the links stay for the whole run and are
    removed at exit. */
class LinkFolder
{
public:
    ~LinkFolder()
    {
        for (auto& link : links)
            ::unlink(link.c_str());
        if (!path.empty())
            ::rmdir(path.c_str());
    }

    /** Makes a folder of this process's own (so nobody else can put files into it). */
    bool create()
    {
        const auto* runtime = std::getenv("XDG_RUNTIME_DIR");
        auto base =
            runtime != nullptr && juce::File::isAbsolutePath(runtime) && juce::File(runtime).isDirectory()
                ? juce::File(runtime)
                : juce::File::getSpecialLocation(juce::File::tempDirectory);
        std::string pattern = base.getChildFile("qz-fonts-XXXXXX").getFullPathName().toStdString();
        if (::mkdtemp(pattern.data()) == nullptr)
            return false;
        path = pattern;
        return true;
    }

    /** A link to the file under a name the framework scans; false when it can't be made. */
    bool link(const juce::File& target)
    {
        const auto name =
            juce::File(juce::String(path)).getChildFile("face-" + juce::String(links.size()) + ".ttf");
        if (!target.createSymbolicLink(name, false))
            return false;
        links.push_back(name.getFullPathName().toStdString());
        return true;
    }

    juce::File getFolder() const { return juce::File(juce::String(path)); }

private:
    std::string path;
    std::vector<std::string> links;
};
} // namespace

juce::Array<juce::File> FontSubstitution::findFilesTheFrameworkSkips()
{
    juce::Array<juce::File> files;
    if (FcInit() == FcFalse)
        return files;

    const auto known = juce::Font::findAllTypefaceNames();
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcPatternAddBool(pattern, FC_OUTLINE, FcTrue);
    FcObjectSet* objects = FcObjectSetBuild(FC_FILE, FC_FAMILY, FC_FAMILYLANG, nullptr);
    if (FcFontSet* fonts = FcFontList(nullptr, pattern, objects))
    {
        for (int i = 0; i < fonts->nfont; ++i)
        {
            FcChar8* path = nullptr;
            if (FcPatternGetString(fonts->fonts[i], FC_FILE, 0, &path) != FcResultMatch)
                continue;
            const auto family = familyOf(fonts->fonts[i]);
            const juce::File file(juce::String::fromUTF8(reinterpret_cast<const char*>(path)));
            if (family.isNotEmpty() && !known.contains(family) && file.existsAsFile())
                files.addIfNotAlreadyThere(file);
        }
        FcFontSetDestroy(fonts);
    }
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    return files;
}

void FontSubstitution::addFacesTheFrameworkSkips()
{
    static std::once_flag once;
    static LinkFolder folder;
    std::call_once(once,
                   []
                   {
                       const auto files = findFilesTheFrameworkSkips();
                       if (files.isEmpty() || !folder.create())
                           return;
                       bool linked = false;
                       for (auto& file : files)
                           linked = folder.link(file) || linked;
                       if (linked)
                           juce::Typeface::scanFolderForFonts(folder.getFolder());
                   });
}

juce::String FontSubstitution::drawingFaceFor(const juce::String& faceName)
{
    if (juce::Font::findAllTypefaceNames().contains(faceName))
        return faceName;
    if (auto substitute = substituteFor(faceName))
        return substitute->getName();
    return {};
}

void FontSubstitution::setInterfaceLanguage(const juce::String& language)
{
    {
        const std::lock_guard<std::mutex> scope(languageLock);
        if (interfaceLanguage == language)
            return;
        interfaceLanguage = language;
    }
    clearCache();
    juce::Typeface::clearTypefaceCache();
}

juce::File FontSubstitution::findSubstituteFile(const juce::String& faceName)
{
    if (FcInit() == FcFalse)
        return {};
    // Chinese texts (the native texts on the pages, the translated interface) are everywhere, so a
    // face with Chinese glyphs comes first, the interface language choosing among them. Where the
    // machine has none, a face with the Latin glyphs still draws everything else.
    const auto language = currentLanguage();
    for (const bool requireHan : {true, false})
        for (const auto& family : {faceName, juce::String()})
            if (auto file = matchFile(family, language, requireHan); file.existsAsFile())
                return file;
    return {};
}

namespace
{
juce::CriticalSection cacheLock;
std::map<juce::String, juce::Typeface::Ptr> substitutes;
} // namespace

void FontSubstitution::clearCache()
{
    const juce::ScopedLock scope(cacheLock);
    substitutes.clear();
}

juce::Typeface::Ptr FontSubstitution::substituteFor(const juce::String& faceName)
{
    const juce::ScopedLock scope(cacheLock);
    auto& cache = substitutes;
    if (auto found = cache.find(faceName); found != cache.end())
        return found->second;

    juce::Typeface::Ptr typeface;
    if (!juce::Font::findAllTypefaceNames().contains(faceName))
    {
        juce::MemoryBlock data;
        if (findSubstituteFile(faceName).loadFileAsData(data) && data.getSize() > 0)
            typeface = juce::Typeface::createSystemTypefaceFor(data.getData(), data.getSize());
    }
    cache[faceName] = typeface;
    return typeface;
}
