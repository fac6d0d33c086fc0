// The faces that the framework's own font scan skips (font collections, which carry most Chinese
// fonts) are made known to it, so that the page fonts can name them and they draw Chinese.
#include "platform/FontSubstitution.h"

#include "harness/TemporaryHome.h"
#include "workspace/QzLookAndFeel.h"

#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace
{
constexpr juce::juce_wchar han = 0x8BFE;     // 课
constexpr juce::juce_wchar missing = 0xE000; // a private-use character no font maps

/** One string property (FC_FAMILY, FC_FILE) of each scalable font that fontconfig knows with
    Chinese glyphs, without repeats. */
juce::StringArray chineseFontsFontconfigKnows(const char* property)
{
    juce::StringArray values;
    FcInit();
    FcPattern* pattern = FcPatternCreate();
    FcCharSet* characters = FcCharSetCreate();
    FcCharSetAddChar(characters, han);
    FcPatternAddCharSet(pattern, FC_CHARSET, characters);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcObjectSet* objects = FcObjectSetBuild(property, nullptr);
    if (FcFontSet* fonts = FcFontList(nullptr, pattern, objects))
    {
        for (int i = 0; i < fonts->nfont; ++i)
        {
            FcChar8* value = nullptr;
            if (FcPatternGetString(fonts->fonts[i], property, 0, &value) == FcResultMatch)
                values.addIfNotAlreadyThere(juce::String::fromUTF8(reinterpret_cast<const char*>(value)));
        }
        FcFontSetDestroy(fonts);
    }
    FcObjectSetDestroy(objects);
    FcCharSetDestroy(characters);
    FcPatternDestroy(pattern);
    return values;
}

/** The families that fontconfig knows with Chinese glyphs, by their first name. */
juce::StringArray chineseFamiliesFontconfigKnows()
{
    return chineseFontsFontconfigKnows(FC_FAMILY);
}

juce::String outlineOf(const juce::Font& font, juce::juce_wchar character)
{
    juce::Array<int> glyphs;
    juce::Array<float> offsets;
    auto typeface = font.getTypefacePtr();
    typeface->getGlyphPositions(juce::String::charToString(character), glyphs, offsets);
    juce::Path outline;
    if (!glyphs.isEmpty())
        typeface->getOutlineForGlyph(glyphs.getFirst(), outline);
    return outline.toString();
}

class FontSubstitutionTest : public testing::Test
{
protected:
    void SetUp() override { juce::LookAndFeel::setDefaultLookAndFeel(&lookAndFeel); }
    void TearDown() override { juce::LookAndFeel::setDefaultLookAndFeel(nullptr); }

    QzLookAndFeel lookAndFeel; // the first one makes the skipped faces known
};
} // namespace

TEST_F(FontSubstitutionTest, EveryChineseFaceFontconfigKnowsCanBeChosenAndDrawsChinese)
{
    const auto families = chineseFamiliesFontconfigKnows();
    ASSERT_FALSE(families.isEmpty()) << "no font with Chinese glyphs is installed";
    const auto names = juce::Font::findAllTypefaceNames();
    EXPECT_TRUE(FontSubstitution::findFilesTheFrameworkSkips().isEmpty());

    for (auto& family : families)
    {
        ASSERT_TRUE(names.contains(family)) << family << " is missing from the faces offered";
        const juce::Font font(family, 30.0f, juce::Font::plain);
        const auto shape = outlineOf(font, han);
        EXPECT_TRUE(shape.isNotEmpty()) << family;
        EXPECT_NE(shape, outlineOf(font, missing)) << family << " draws a box";
        EXPECT_EQ(FontSubstitution::drawingFaceFor(family), family);
    }
}

TEST_F(FontSubstitutionTest, AMissingFaceIsDrawnByAnOfferedChineseFace)
{
    const auto names = juce::Font::findAllTypefaceNames();
    const auto chinese = chineseFamiliesFontconfigKnows();
    for (const juce::String face : {"Microsoft YaHei", "No Such Face Here", ""})
    {
        const auto standIn = FontSubstitution::drawingFaceFor(face);
        EXPECT_TRUE(names.contains(standIn)) << "\"" << face << "\" is drawn by \"" << standIn << "\"";
        EXPECT_TRUE(chinese.contains(standIn)) << standIn;

        // A font of the missing face draws what its stand-in draws.
        const juce::Font font(face, 30.0f, juce::Font::plain);
        EXPECT_EQ(outlineOf(font, han), outlineOf(juce::Font(standIn, 30.0f, juce::Font::plain), han))
            << face;
    }
    EXPECT_EQ(FontSubstitution::drawingFaceFor(names[0]), names[0]) << "an installed face draws itself";
}

namespace
{
/** The folder of a font file fontconfig knows with Chinese glyphs; none when there is no such
    font. */
juce::File folderOfAChineseFont()
{
    const auto files = chineseFontsFontconfigKnows(FC_FILE);
    return files.isEmpty() ? juce::File() : juce::File(files[0]).getParentDirectory();
}

/** For its lifetime fontconfig knows only the fonts in the given folders, as on a desktop that
    has only those installed; the machine's own configuration comes back afterwards. */
class RestrictedFontconfig
{
public:
    explicit RestrictedFontconfig(const juce::Array<juce::File>& folders)
    {
        juce::String text = "<?xml version=\"1.0\"?>\n<fontconfig>\n";
        for (auto& folder : folders)
            text << "  <dir>" << folder.getFullPathName() << "</dir>\n";
        text << "  <cachedir>" << scratch.getChildFile("cache").getFullPathName()
             << "</cachedir>\n</fontconfig>\n";
        const auto file = scratch.getChildFile("fonts.conf");
        file.replaceWithText(text);
        setenv("FONTCONFIG_FILE", file.getFullPathName().toRawUTF8(), 1);
        reload();
    }

    ~RestrictedFontconfig()
    {
        unsetenv("FONTCONFIG_FILE");
        reload();
    }

private:
    static void reload()
    {
        FcInitReinitialize();
        FontSubstitution::clearCache();
        juce::Typeface::clearTypefaceCache();
    }

    juce::File scratch = makeScratchFolder("fontconfig");
};
} // namespace

// A desktop without the usual Chinese font (or with another one) still shows every text: the
// application's faces are drawn by whatever installed face has the glyphs.
TEST_F(FontSubstitutionTest, WithoutTheUsualChineseFontTheApplicationFaceDrawsWhatTheMachineHas)
{
    const juce::File latinFolder("/usr/share/fonts/truetype/dejavu");
    ASSERT_TRUE(latinFolder.isDirectory()) << "fonts-dejavu-core is not installed";
    const auto chineseFolder = folderOfAChineseFont();

    struct Case
    {
        const char* desktop;
        juce::Array<juce::File> folders;
        bool drawsChinese;
    };
    std::vector<Case> cases{{"only a Latin font", {latinFolder}, false}};
    if (chineseFolder.isDirectory())
        cases.push_back({"a Latin and a Chinese font", {latinFolder, chineseFolder}, true});

    for (const char* language : {"zh-cn", "zh-tw", "en"})
        for (auto& c : cases)
        {
            FontSubstitution::setInterfaceLanguage(language);
            const RestrictedFontconfig fontconfig(c.folders);
            for (const auto& face : {QzLookAndFeel::appFontName, QzLookAndFeel::shortcutFontName})
            {
                const juce::Font font(face, 30.0f, juce::Font::plain);
                EXPECT_TRUE(outlineOf(font, 'A').isNotEmpty())
                    << c.desktop << ", " << language << ": " << face;
                EXPECT_TRUE(outlineOf(font, '7').isNotEmpty())
                    << c.desktop << ", " << language << ": " << face;
                EXPECT_NE(outlineOf(font, 'A'), outlineOf(font, missing)) << c.desktop << ", " << language;
                if (c.drawsChinese)
                {
                    EXPECT_TRUE(outlineOf(font, han).isNotEmpty())
                        << c.desktop << ", " << language << ": " << face;
                    EXPECT_NE(outlineOf(font, han), outlineOf(font, missing))
                        << c.desktop << ", " << language;
                }
            }
        }
    FontSubstitution::setInterfaceLanguage("zh-cn");
}
