/*
 * Tests SystemModel through its settings file on disk. Each test starts with the settings folder
 * deleted and may write texts into the file through a second framework view. It then constructs a
 * model, checks its members, lets the model save and reads the file back. The storedDefaults table
 * fixes each setting's key, type and default text, and distinctText derives from it one value per
 * setting that differs from the default and from the others, so a key paired with the wrong member
 * shows up. Models live in nested scopes so that their end, which the tests expect to save pending
 * changes, comes before the file is inspected.
 */
#include "engine/SystemModel.h"
#include "engine/Clock.h"
#include "engine/Translations.h"
#include "workspace/QzLookAndFeel.h"

#include <gtest/gtest.h>

#include <map>

using juce::String;

namespace
{
// How a setting's stored text is typed; it chooses both the value distinctText makes and the
// variant type the default-type test expects.
enum class Kind
{
    integer,
    flag,
    decimal,
    colour,
    font
};

// One row of the expected on-disk layout: the exact stored key, its kind and the default as the
// model writes it.
struct StoredDefault
{
    // Matched exactly as written, including unusual spellings such as FbPlayerBgCOlour, because
    // the tests compare against the key the model really stores.
    const char* key;
    Kind kind;
    // Colours are eight hex digits with alpha first, and fonts are the framework's font text, so
    // these are compared as raw file texts.
    const char* text;
};

// Every setting with its stored key and its default in stored form, in the order they are written.
const StoredDefault storedDefaults[] = {
    {"Language", Kind::integer, "2"},
    {"IntervalSequence", Kind::integer, "6"},
    {"MaxIntervalDays", Kind::integer, "13"},
    {"ReviewOnNextDay", Kind::flag, "0"},
    {"TransWhenReview", Kind::flag, "1"},
    {"TransFirst", Kind::integer, "1"},
    {"ShowForeignOnInterpret", Kind::flag, "1"},
    {"TimeScaleBgColour", Kind::colour, "ff333333"},
    {"TimeScaleTextColour", Kind::colour, "fff5f5f5"},
    {"StatusbarBgColour", Kind::colour, "ff000000"},
    {"StatusbarTextColour", Kind::colour, "ffcccccc"},
    {"FbRootBgColour", Kind::colour, "ff333333"},
    {"FbRootTextColour", Kind::colour, "fff5f5f5"},
    {"FbListBgColour", Kind::colour, "ff333333"},
    {"FbListTextColour", Kind::colour, "fff5f5f5"},
    {"FbHighlightColour", Kind::colour, "5900ffff"},
    {"FbPlayerBgCOlour", Kind::colour, "ff000000"},
    {"FbPlayerTextColour", Kind::colour, "ffcccccc"},
    {"FbAutoPlay", Kind::flag, "1"},
    {"FbAutoLoop", Kind::flag, "0"},
    {"FbLoopTimes", Kind::integer, "3"},
    {"FbAfterPlay", Kind::integer, "2"},
    {"EffOtherWhenAdjust", Kind::flag, "1"},
    {"AreaThumbColour", Kind::colour, "ff00ffff"},
    {"AreaReviewThumbColour", Kind::colour, "ff7be6a1"},
    {"AreaBgColour", Kind::colour, "ff000000"},
    {"CursorColour", Kind::colour, "ffffffff"},
    {"PagesBgColour", Kind::colour, "ff333333"},
    {"PageThumbColour", Kind::colour, "ff808080"},
    {"PageReviewThumbColour", Kind::colour, "ff3cb371"},
    {"ForeignTextColour", Kind::colour, "ff000000"},
    {"NativeTextColour", Kind::colour, "ff000000"},
    {"PageColour", Kind::colour, "ffeaeaea"},
    {"DotLineColour", Kind::colour, "ff00ff00"},
    {"AreaHighlightColour", Kind::colour, "ccffa500"},
    {"PageHighlightColour", Kind::colour, "4c87cefa"},
    {"PageWidth", Kind::integer, "660"},
    {"PageHeight", Kind::integer, "550"},
    {"PageHorArrange", Kind::flag, "0"},
    {"PageNumberPlace", Kind::integer, "5"},
    {"ForeignFont", Kind::font, "Microsoft YaHei; 26.0 Regular"},
    {"NativeFont", Kind::font, "Microsoft YaHei; 26.0 Regular"},
    {"ForeignFontStyle", Kind::integer, "0"},
    {"NativeFontStyle", Kind::integer, "0"},
    {"DictateInterval", Kind::decimal, "1.0"},
    {"AtLeastUnreview", Kind::integer, "1"},
    {"AtMostWhenReviewWrong", Kind::integer, "2"},
    {"KeepPreviousMobileDir", Kind::integer, "2"},
    {"AutoSplitIntervalMinLength", Kind::decimal, "0.5"},
    {"AutoSplitSentenceMinLength", Kind::decimal, "2.0"},
    {"AutoSplitIntervalMinLevel", Kind::decimal, "-42.0"},
    {"AudioRenderSampleRate", Kind::decimal, "44100.0"},
    {"AudioRenderChanels", Kind::integer, "1"},
    {"AudioRenderQualityLevel", Kind::integer, "6"},
    {"MobNonUnfTimes", Kind::integer, "1"},
    {"MobUnfTimes", Kind::integer, "3"},
    {"MobUnfInterval", Kind::decimal, "0.9"},
    {"MobUnTipSound", Kind::flag, "1"},
};

/** A second, independent view of the settings file, as the framework reads it. */
std::unique_ptr<juce::PropertiesFile> openSettingsFile()
{
    juce::PropertiesFile::Options options;
    // The format governs how this view writes, so texts put in by the tests are saved in the same
    // compressed binary form the model uses.
    options.storageFormat = juce::PropertiesFile::storeAsCompressedBinary;
    return std::make_unique<juce::PropertiesFile>(SystemModel::getSettingsFile(), options);
}

/** Writes texts straight into the settings file before a model reads it. */
void storeInFile(std::initializer_list<std::pair<const char*, const char*>> values)
{
    // Each call opens a fresh view, so values already in the file and not listed here stay as they
    // were.
    auto file = openSettingsFile();
    for (auto& [key, text] : values)
        file->setValue(key, text);
    // ASSERT_TRUE only leaves this helper, so a failed save is reported but the calling test
    // carries on.
    ASSERT_TRUE(file->saveIfNeeded());
}

/** Numbers that the settings allow, each different from its default and from the others. */
const std::map<String, const char*> allowedNumbers{
    {"Language", "3"},
    {"IntervalSequence", "4"},
    {"MaxIntervalDays", "233"},
    {"TransFirst", "2"},
    {"FbLoopTimes", "17"},
    {"FbAfterPlay", "1"},
    {"DictateInterval", "2.25"},
    {"PageWidth", "1230"},
    {"PageHeight", "2470"},
    {"PageNumberPlace", "3"},
    {"ForeignFontStyle", "5"},
    {"NativeFontStyle", "6"},
    {"AtLeastUnreview", "41"},
    {"AtMostWhenReviewWrong", "7"},
    {"KeepPreviousMobileDir", "19"},
    {"AutoSplitIntervalMinLength", "1.25"},
    {"AutoSplitSentenceMinLength", "9.5"},
    {"AutoSplitIntervalMinLevel", "-27.5"},
    {"AudioRenderSampleRate", "22050.0"},
    {"AudioRenderChanels", "2"},
    {"AudioRenderQualityLevel", "8"},
    {"MobNonUnfTimes", "13"},
    {"MobUnfTimes", "29"},
    {"MobUnfInterval", "2.75"},
};

/** A text of the setting's type that differs from its default and, as far as the allowed values
    let it, from every other setting's, so that a key read into or written from the wrong member
    shows. */
String distinctText(const StoredDefault& setting, int index)
{
    // Every Kind is handled, so the trailing return is reached only for a value outside the enum.
    switch (setting.kind)
    {
    case Kind::integer:
    case Kind::decimal:
        // std::map::at throws for a missing key, so every integer and decimal row in
        // storedDefaults needs an entry in allowedNumbers.
        return allowedNumbers.at(setting.key);
    case Kind::flag:
        // Flags have only two values, so the best that can be done is the opposite of the default:
        // "0" becomes "1" and "1" becomes "0".
        return String(setting.text) == "1" ? "0" : "1";
    case Kind::colour:
        // Adding the row index makes each colour unique; FbPlayerBgCOlour sits at index 16, giving
        // 0x80102010, which the round-trip test checks.
        return juce::Colour(static_cast<juce::uint32>(0x80102000 + index)).toString();
    case Kind::font:
        // Sizes run from 20.5 to 34.5 by index; ForeignFont at index 40 gets 20 + 40 % 15 = 30, so
        // "Serif; 30.5 Bold", and NativeFont at 41 gets 31.5.
        return "Serif; " + String(20 + index % 15) + ".5 Bold";
    }
    return {};
}

class SystemModelTest : public testing::Test
{
protected:
    // Removing the whole folder gives every test a home with no settings file, so no test depends
    // on what an earlier one saved.
    void SetUp() override { SystemModel::getSettingsFile().getParentDirectory().deleteRecursively(); }

    void TearDown() override
    {
        // The language test installs a process-wide translation; clearing it keeps later tests'
        // TRANS lookups untranslated.
        juce::LocalisedStrings::setCurrentMappings(nullptr);
        SystemModel::getSettingsFile().getParentDirectory().deleteRecursively();
    }

    /** Every setting's key in the file holds its default text. */
    static void expectFileHoldsDefaults()
    {
        auto file = openSettingsFile();
        for (auto& setting : storedDefaults)
        {
            EXPECT_TRUE(file->containsKey(setting.key)) << setting.key;
            EXPECT_EQ(file->getValue(setting.key), String(setting.text)) << setting.key;
        }
    }

    // Passed to every model the tests build, and lives as long as the fixture does.
    QzLookAndFeel lookAndFeel;
};
} // namespace

TEST_F(SystemModelTest, AFreshHomeGivesEveryDefault)
{
    {
        // The inner scope ends the model, so its save has happened before expectFileHoldsDefaults
        // reads the file.
        SystemModel model(lookAndFeel);
        EXPECT_EQ(model.language, 2);
        EXPECT_EQ(model.pageWidth, 660);
        EXPECT_FALSE(model.pagesHorArrange);
        EXPECT_TRUE(model.fbAutoPlay);
        EXPECT_EQ(model.fbHighlightColour, juce::Colour(0x5900ffffu));
        EXPECT_EQ(model.pageHighlightColour, juce::Colour(0x4c87cefau));
        EXPECT_EQ(model.autoSplitIntervalMinLevel, -42.0f);
        EXPECT_EQ(model.mobUnfInterval, 0.9);
        EXPECT_EQ(model.foreignFont, model.getDefaultPageTextFont());
        // The default page font's height is the class constant, and with no stored font
        // foreignFont equals that default font.
        EXPECT_EQ(model.getDefaultPageTextFont().getHeight(), SystemModel::textFontSize);
        // With no stored window state the model supplies this full-screen text, and with no stored
        // device state it gives a null pointer.
        EXPECT_EQ(model.getMainWindowState(), "fs 50, 50, 800, 600");
        EXPECT_EQ(model.getAudioDeviceState(), nullptr);
        model.updateSystemAttrib();
    }
    expectFileHoldsDefaults();
}

TEST_F(SystemModelTest, ResetPutsEverySettingBackAndWritesIt)
{
    // The changes are saved before the reset, so the file really holds non-default values that the
    // reset must overwrite.
    SystemModel model(lookAndFeel);
    model.pageWidth = 999;
    model.pagesHorArrange = true;
    model.fbPlayerBgColour = juce::Colours::red;
    model.nativeFont = juce::Font("Serif", 40.0f, juce::Font::italic);
    model.autoSplitIntervalMinLevel = -3.0f;
    model.updateSystemAttrib();

    model.resetAllSystemAttrib();

    EXPECT_EQ(model.pageWidth, 660);
    EXPECT_FALSE(model.pagesHorArrange);
    EXPECT_EQ(model.fbPlayerBgColour, juce::Colours::black);
    EXPECT_EQ(model.nativeFont, model.getDefaultPageTextFont());
    EXPECT_EQ(model.autoSplitIntervalMinLevel, -42.0f);
    // Checked while the model is still alive, so the reset itself must have written the defaults
    // to disk, not the model's end.
    expectFileHoldsDefaults();
}

TEST_F(SystemModelTest, DefaultsComeTypedAndFontsOrUnknownKeysGiveZero)
{
    SystemModel model(lookAndFeel);
    for (auto& setting : storedDefaults)
    {
        // The default comes back as a juce::var whose type follows the setting: int, bool, double
        // or, for colours, the hex string.
        const auto value = model.getDefaultAttrib(setting.key);
        switch (setting.kind)
        {
        case Kind::integer:
            EXPECT_TRUE(value.isInt()) << setting.key;
            break;
        case Kind::flag:
            EXPECT_TRUE(value.isBool()) << setting.key;
            break;
        case Kind::decimal:
            EXPECT_TRUE(value.isDouble()) << setting.key;
            break;
        case Kind::colour:
            EXPECT_TRUE(value.isString()) << setting.key;
            break;
        // Fonts have no var default and answer like an unknown key, an int 0, so their text is not
        // compared.
        case Kind::font:
            EXPECT_TRUE(value.isInt()) << setting.key;
            EXPECT_EQ(static_cast<int>(value), 0) << setting.key;
            continue;
        }
        EXPECT_EQ(value.toString(), String(setting.text)) << setting.key;
    }

    // The lookup matches the stored key exactly, so FbPlayerBgCOlour finds its default while
    // FbPlayerBgColour in the next loop does not.
    EXPECT_EQ(model.getDefaultAttrib("FbPlayerBgCOlour"), juce::var("ff000000"));
    // PagesHorArrange is not a stored key (the stored one is PageHorArrange), so it falls through
    // to 0 like a key that does not exist.
    for (auto* key : {"ForeignFont", "NoSuchSetting", "FbPlayerBgColour", "PagesHorArrange"})
    {
        EXPECT_TRUE(model.getDefaultAttrib(key).isInt()) << key;
        EXPECT_EQ(static_cast<int>(model.getDefaultAttrib(key)), 0) << key;
    }
}

TEST_F(SystemModelTest, EverySettingSurvivesTheFileUnderItsOwnKey)
{
    {
        auto file = openSettingsFile();
        for (int i = 0; i < static_cast<int>(std::size(storedDefaults)); ++i)
            file->setValue(storedDefaults[i].key, distinctText(storedDefaults[i], i));
        ASSERT_TRUE(file->saveIfNeeded());
    }
    {
        SystemModel model(lookAndFeel);
        EXPECT_EQ(model.language, 3);
        EXPECT_EQ(model.pageWidth, 1230);
        EXPECT_TRUE(model.pagesHorArrange);
        EXPECT_EQ(model.fbPlayerBgColour, juce::Colour(0x80102010u));
        EXPECT_EQ(model.autoSplitIntervalMinLevel, -27.5f);
        EXPECT_EQ(model.foreignFont, juce::Font("Serif", "Bold", 30.5f));
        // Writing back what was read must give the same texts.
        model.getProperties().clear();
        model.updateSystemAttrib();
    }
    auto file = openSettingsFile();
    for (int i = 0; i < static_cast<int>(std::size(storedDefaults)); ++i)
        EXPECT_EQ(file->getValue(storedDefaults[i].key), distinctText(storedDefaults[i], i))
            << storedDefaults[i].key;
    // The clear drops every key the model held, and the count shows the save then writes exactly
    // the table's keys and nothing more.
    EXPECT_EQ(file->getAllProperties().size(), static_cast<int>(std::size(storedDefaults)));
}

TEST_F(SystemModelTest, ChangedSettingsAreReadBackByTheNextStart)
{
    {
        SystemModel model(lookAndFeel);
        model.pageHeight = 720;
        model.reviewOnNextDay = true;
        model.dictateInterval = 1.75;
        // Many significant digits check that a decimal's stored text keeps enough precision to
        // read back exactly equal.
        model.mobUnfInterval = 0.123456789;
        // Alpha is zero here, checking that a fully transparent colour keeps its alpha through the
        // file.
        model.cursorColour = juce::Colour(0x0000ff00u);
        model.foreignFont = juce::Font("Serif", 31.5f, juce::Font::bold);
        model.updateSystemAttrib();
    }
    SystemModel model(lookAndFeel);
    EXPECT_EQ(model.pageHeight, 720);
    EXPECT_TRUE(model.reviewOnNextDay);
    EXPECT_EQ(model.dictateInterval, 1.75);
    EXPECT_EQ(model.mobUnfInterval, 0.123456789);
    EXPECT_EQ(model.cursorColour, juce::Colour(0x0000ff00u));
    EXPECT_EQ(model.foreignFont.getTypefaceName(), "Serif");
    EXPECT_EQ(model.foreignFont.getHeight(), 31.5f);
    EXPECT_TRUE(model.foreignFont.isBold());
}

TEST_F(SystemModelTest, StoredTextsReadOnlyAsTheirParseGives)
{
    // Every text here either fails to parse as the setting's type or sits under a key the model
    // does not store.
    storeInFile({{"FbAutoPlay", "true"},
                 {"TransWhenReview", "yes"},
                 {"PagesHorArrange", "1"},
                 {"PageWidth", "wide"},
                 {"AreaBgColour", "not a colour"}});
    SystemModel model(lookAndFeel);

    // Flags stored as "true" or "yes" read as false, so only texts whose parse gives a set flag
    // turn one on.
    EXPECT_FALSE(model.fbAutoPlay);
    EXPECT_FALSE(model.transWhenReview);
    EXPECT_FALSE(model.pagesHorArrange) << "only the stored key PageHorArrange counts";
    EXPECT_EQ(model.pageWidth, 660) << "a text that is no number gives the default";
    // Colours have no fallback: whatever Colour::fromString makes of the text is used, with no
    // range check and no return to the default.
    EXPECT_EQ(model.areaBgColour, juce::Colour::fromString("not a colour"));

    // The save rewrites the keys the model owns but leaves PagesHorArrange in the file untouched.
    model.updateSystemAttrib();
    auto file = openSettingsFile();
    EXPECT_EQ(file->getValue("PageHorArrange"), "0");
    EXPECT_EQ(file->getValue("PagesHorArrange"), "1") << "a foreign key is left alone";
}

TEST_F(SystemModelTest, FirstUsingDateIsWrittenOnceAndKept)
{
    // juce::Time months count from zero, so month 11 is the twelfth month, which is why the
    // expected text names that month.
    Clock::setFixedTime(juce::Time(2026, 11, 9, 15, 30));
    {
        SystemModel model(lookAndFeel);
    }
    EXPECT_EQ(openSettingsFile()->getValue(SystemModel::FirstUsingDate), "9 Dec 2026");

    Clock::setFixedTime(juce::Time(2027, 0, 12, 8, 0));
    {
        SystemModel model(lookAndFeel);
        // Neither a second construction at a later time nor a full reset changes the first-use
        // date once it is stored.
        model.resetAllSystemAttrib();
    }
    EXPECT_EQ(openSettingsFile()->getValue(SystemModel::FirstUsingDate), "9 Dec 2026");
}

TEST_F(SystemModelTest, StartUpStatesAreLoadedAndPendingChangesWrittenAtTheEnd)
{
    {
        auto file = openSettingsFile();
        juce::XmlElement device("DEVICESETUP");
        device.setAttribute("deviceType", "JACK");
        // Stored as XML, which the model returns as an element rather than as text.
        file->setValue(SystemModel::AudioDeviceState, &device);
        file->setValue(SystemModel::MainWindowState, "100 100 640 480");
        file->setValue(SystemModel::FileBrowseRoot, "/music");
        ASSERT_TRUE(file->saveIfNeeded());
    }
    {
        SystemModel model(lookAndFeel);
        ASSERT_NE(model.getAudioDeviceState(), nullptr);
        EXPECT_EQ(model.getAudioDeviceState()->getStringAttribute("deviceType"), "JACK");
        // Nothing was stored under the key-mapping state, so the model gives a null pointer.
        EXPECT_EQ(model.getKeyMappingState(), nullptr);
        EXPECT_EQ(model.getMainWindowState(), "100 100 640 480");
        EXPECT_EQ(model.getFileBrowseRoot(), "/music");
        // Written straight into the file, as the window does when it closes, without saving.
        model.getProperties().setValue(SystemModel::MainWindowState, "fs 0 0 10 10");
    }
    // Only the model's end can have saved this, since the value was set after construction and
    // nothing saved it explicitly.
    EXPECT_EQ(openSettingsFile()->getValue(SystemModel::MainWindowState), "fs 0 0 10 10");
}

TEST_F(SystemModelTest, LanguageSwitchesTheInstalledTranslation)
{
    // Building the translations here with ignoreCaseOfKeys set gives the texts the model should
    // install, without depending on the global mappings.
    const auto simplified = juce::LocalisedStrings(Translations::trans_cn_h(), true).translate("Ah oh");
    const auto traditional = juce::LocalisedStrings(Translations::trans_tw_h(), true).translate("Ah oh");
    // These guards make sure the sample phrase really translates differently in the two tables;
    // otherwise the checks below could not tell languages apart.
    ASSERT_NE(simplified, "Ah oh");
    ASSERT_NE(traditional, simplified);

    SystemModel model(lookAndFeel);
    // A fresh home stores language 2, and the constructor installs its translation without
    // setAppLanguage being called.
    EXPECT_EQ(TRANS("Ah oh"), simplified) << "the saved language is installed at once";

    model.language = 1;
    // Language 1 installs no mappings, so TRANS returns its input and the installed translation
    // text is empty.
    model.setAppLanguage();
    EXPECT_EQ(TRANS("Ah oh"), "Ah oh");
    EXPECT_TRUE(model.getInstalledTranslation().isEmpty());

    model.language = 2;
    model.setAppLanguage();
    // Case-insensitive matching comes from the true passed when the mappings are built, so a
    // differently cased key still finds the entry.
    EXPECT_EQ(TRANS("ah OH"), simplified) << "keys are matched ignoring case";
    model.language = 3;
    model.setAppLanguage();
    EXPECT_EQ(TRANS("Ah oh"), traditional);
    EXPECT_EQ(model.getInstalledTranslation(), Translations::trans_tw_h());

    model.language = 4;
    // Language 4 matches no table, so the traditional mappings from the previous call stay in
    // force.
    model.setAppLanguage();
    EXPECT_EQ(TRANS("Ah oh"), traditional) << "an unknown language changes nothing";
}

TEST_F(SystemModelTest, DamagedSettingsFilesFallBackToDefaultsAndAreWrittenAfresh)
{
    // A good file with a changed setting, to cut short below.
    juce::MemoryBlock goodFile;
    {
        SystemModel model(lookAndFeel);
        // The changed width gives the truncated file a non-default value that may or may not
        // survive the cut.
        model.pageWidth = 777;
        model.updateSystemAttrib();
    }
    // The compressed bytes are kept in memory so the truncation case can write exactly half of
    // them.
    ASSERT_TRUE(SystemModel::getSettingsFile().loadFileAsData(goodFile));

    struct Damage
    {
        const char* name;
        std::function<void(const juce::File&)> write;
        juce::Array<int> acceptedPageWidths; // the default, or what could still be read
    };
    const Damage damages[] = {
        {"empty", [](const juce::File& f) { f.replaceWithText({}); }, {660}},
        {"truncated",
         [&](const juce::File& f) { f.replaceWithData(goodFile.getData(), goodFile.getSize() / 2); },
         {660, 777}},
        {"plain XML, not compressed",
         [](const juce::File& f)
         {
             f.replaceWithText(
                 "<?xml version=\"1.0\"?><PROPERTIES><VALUE name=\"PageWidth\" val=\"5\"/></PROPERTIES>");
         },
         {660}}, // the framework still reads its own plain form; 5 px is no page width, so the default
        {"random bytes",
         [](const juce::File& f)
         {
             juce::MemoryBlock noise(4096);
             // A fixed seed makes the noise the same on every run, so a failure can be reproduced.
             juce::Random random(7);
             random.fillBitsRandomly(noise.getData(), noise.getSize());
             f.replaceWithData(noise.getData(), noise.getSize());
         },
         {660}},
        {"keys and values that are not UTF-8, in the framework's plain binary form",
         [](const juce::File& f)
         {
             // PageWidth is whole and valid UTF-8, so it is kept; the other three entries have a
             // broken key or value and must not reach the model.
             const std::pair<std::string, std::string> entries[] = {
                 {"PageWidth", "777"}, {"Lone\x80", "1"}, {"Cut\xe4\xb8", "1"}, {"PageHeight", "5\xc0\x80"}};
             juce::MemoryOutputStream out;
             // Hand-builds the framework's uncompressed binary form: a "PROP" marker, an entry
             // count, then each key and value with its terminating zero.
             out.writeInt(juce::ByteOrder::littleEndianInt("PROP"));
             out.writeInt((int)std::size(entries));
             for (const auto& [key, value] : entries)
             {
                 out.write(key.c_str(), key.size() + 1);
                 out.write(value.c_str(), value.size() + 1);
             }
             f.replaceWithData(out.getData(), out.getDataSize());
         },
         {777}}, // the whole entries stay
    };
    for (const auto& damage : damages)
    {
        const auto file = SystemModel::getSettingsFile();
        // Each damage replaces the file that the previous iteration's model rewrote, so the cases
        // do not affect one another.
        damage.write(file);
        {
            SystemModel model(lookAndFeel);
            // A file cut short keeps what was read before the cut; nothing else is taken from it.
            EXPECT_TRUE(damage.acceptedPageWidths.contains(model.pageWidth))
                << damage.name << ": " << model.pageWidth;
            // No damage case keeps a usable PageHeight or Language, so both must be at their
            // defaults in every case.
            EXPECT_EQ(model.pageHeight, 550) << damage.name;
            EXPECT_EQ(model.language, 2) << damage.name;
            // None of the text taken is damaged UTF-8, whose length the framework misjudges.
            const auto& taken = model.getProperties().getAllProperties();
            // Every key and value the model kept is checked as whole UTF-8 over its full byte
            // length.
            for (const auto& texts : {taken.getAllKeys(), taken.getAllValues()})
                for (const auto& text : texts)
                    EXPECT_TRUE(juce::CharPointer_UTF8::isValidString(text.toRawUTF8(),
                                                                      (int)std::strlen(text.toRawUTF8())))
                        << damage.name;
            // Saving after a damaged read must leave a complete file, which the next model then
            // reads from scratch.
            model.updateSystemAttrib();
        }
        // What the next start writes is whole again.
        SystemModel reread(lookAndFeel);
        EXPECT_EQ(reread.pageHeight, 550) << damage.name;
        // PageHorArrange could only be present if the save wrote every setting again, not just
        // what was read.
        EXPECT_TRUE(openSettingsFile()->containsKey("PageHorArrange")) << damage.name;
    }
}

TEST_F(SystemModelTest, HandEditedNumbersOutsideTheirRangeOrNoNumbersTakeTheDefaultAndThatIsWhatIsSaved)
{
    struct Case
    {
        const char* key;
        const char* text;
        std::function<bool(const SystemModel&)> holds;
        // For fonts the test checks what the reread model holds, not the saved text.
        const char* saved; // null for a font, whose text form is the framework's
    };
    const Case cases[] = {
        {"PageWidth", "0", [](auto& m) { return m.pageWidth == 660; }, "660"},
        {"PageHeight", "99999", [](auto& m) { return m.pageHeight == 550; }, "550"},
        {"FbLoopTimes", "99999999999999", [](auto& m) { return m.fbLoopTimes == 3; }, "3"},
        {"MobUnfTimes", "-2147483649", [](auto& m) { return m.mobUnfTimes == 3; }, "3"},
        {"Language", "0", [](auto& m) { return m.language == 2; }, "2"},
        {"IntervalSequence", "8", [](auto& m) { return m.intervalSequence == 6; }, "6"},
        // Within the range, a setting of a few choices takes the nearest one.
        {"MaxIntervalDays", "100", [](auto& m) { return m.maxIntervalDays == 89; }, "89"},
        {"MaxIntervalDays", "-4", [](auto& m) { return m.maxIntervalDays == 13; }, "13"},
        {"PageNumberPlace", "-1", [](auto& m) { return m.pageNumberPlace == 5; }, "5"},
        {"ForeignFontStyle", "8", [](auto& m) { return m.foreignFontStyle == 0; }, "0"},
        {"AtLeastUnreview", "0", [](auto& m) { return m.atLeastUnreview == 1; }, "1"},
        {"AtMostWhenReviewWrong", "0", [](auto& m) { return m.atMostWhenReviewWrong == 2; }, "2"},
        {"KeepPreviousMobileDir", "-5", [](auto& m) { return m.keepPreviousMobileDir == 2; }, "2"},
        {"KeepPreviousMobileDir", "abc", [](auto& m) { return m.keepPreviousMobileDir == 2; }, "2"},
        {"KeepPreviousMobileDir", "nan", [](auto& m) { return m.keepPreviousMobileDir == 2; }, "2"},
        {"KeepPreviousMobileDir", "0x10", [](auto& m) { return m.keepPreviousMobileDir == 2; }, "2"},
        {"KeepPreviousMobileDir", "", [](auto& m) { return m.keepPreviousMobileDir == 2; }, "2"},
        {"KeepPreviousMobileDir", "3 days", [](auto& m) { return m.keepPreviousMobileDir == 2; }, "2"},
        {"AudioRenderChanels", "0", [](auto& m) { return m.audioRenderChanels == 1; }, "1"},
        {"AudioRenderQualityLevel", "10", [](auto& m) { return m.audioRenderQualityLevel == 6; }, "6"},
        {"AudioRenderSampleRate", "0", [](auto& m) { return m.audioRenderSampleRate == 44100.0; }, "44100.0"},
        {"AudioRenderSampleRate", "48000.5", [](auto& m) { return m.audioRenderSampleRate == 48000.0; },
         "48000.0"},
        {"AudioRenderSampleRate", "nan", [](auto& m) { return m.audioRenderSampleRate == 44100.0; },
         "44100.0"},
        {"DictateInterval", "-1", [](auto& m) { return m.dictateInterval == 1.0; }, "1.0"},
        {"DictateInterval", "1e308", [](auto& m) { return m.dictateInterval == 1.0; }, "1.0"},
        {"DictateInterval", "inf", [](auto& m) { return m.dictateInterval == 1.0; }, "1.0"},
        {"DictateInterval", "2,5", [](auto& m) { return m.dictateInterval == 1.0; }, "1.0"},
        {"AutoSplitIntervalMinLength", "0", [](auto& m) { return m.autoSplitIntervalMinLength == 0.5; },
         "0.5"},
        {"AutoSplitSentenceMinLength", "nan", [](auto& m) { return m.autoSplitSentenceMinLength == 2.0; },
         "2.0"},
        {"AutoSplitIntervalMinLevel", "0", [](auto& m) { return m.autoSplitIntervalMinLevel == -42.0f; },
         "-42.0"},
        {"MobUnfInterval", "-0.5", [](auto& m) { return m.mobUnfInterval == 0.9; }, "0.9"},
        {"ForeignFont", "Serif; 500.0 Bold",
         [](auto& m) { return m.foreignFont.getHeight() == 26.0f && m.foreignFont.isBold(); }, nullptr},
        {"NativeFont", "Serif; 1.0", [](auto& m) { return m.nativeFont.getHeight() == 26.0f; }, nullptr},
        {"NativeFont", "Serif; 0", [](auto& m) { return m.nativeFont.getHeight() == 26.0f; }, nullptr},
    };
    for (auto& c : cases)
    {
        storeInFile({{c.key, c.text}});
        {
            SystemModel model(lookAndFeel);
            EXPECT_TRUE(c.holds(model)) << c.key << " = " << c.text;
            // Every key tested here has a non-empty allowed range, while colours and flags have
            // empty ones, as the checks after the loop show.
            EXPECT_FALSE(SystemModel::getAllowedRange(c.key).isEmpty()) << c.key;
        }
        // The next save, whatever makes it (here the end of the model), stores what was used.
        const auto saved = openSettingsFile()->getValue(c.key);
        if (c.saved != nullptr)
        {
            EXPECT_EQ(saved, c.saved) << c.key << " = " << c.text;
        }
        // A second model must get the same value from the saved text, showing that what was saved
        // is itself allowed.
        SystemModel reread(lookAndFeel);
        EXPECT_TRUE(c.holds(reread)) << c.key << " = " << c.text << ", saved as " << saved;
    }
    EXPECT_TRUE(SystemModel::getAllowedRange("AreaBgColour").isEmpty());
    EXPECT_TRUE(SystemModel::getAllowedRange("FbAutoPlay").isEmpty());
}

TEST_F(SystemModelTest, NumbersWithinTheirRangeAreUsedAndStoredAsWritten)
{
    // Each text lies inside its range and some sit at its edges, such as KeepPreviousMobileDir 0,
    // while AtLeastUnreview 0 above is rejected.
    storeInFile({{"KeepPreviousMobileDir", "0"},
                 {"PageWidth", "1800"},
                 {"DictateInterval", "0.25"},
                 {"AutoSplitIntervalMinLevel", "-70"},
                 {"MobUnfInterval", "3"}});
    {
        SystemModel model(lookAndFeel);
        EXPECT_EQ(model.keepPreviousMobileDir, 0);
        EXPECT_EQ(model.pageWidth, 1800);
        EXPECT_EQ(model.dictateInterval, 0.25);
        EXPECT_EQ(model.autoSplitIntervalMinLevel, -70.0f);
        EXPECT_EQ(model.mobUnfInterval, 3.0);
    }
    // The hand-written "-70" is kept as written rather than rewritten as "-70.0", so texts that
    // are used unchanged are not reformatted on save.
    EXPECT_EQ(openSettingsFile()->getValue("AutoSplitIntervalMinLevel"), "-70");
    EXPECT_EQ(openSettingsFile()->getValue("MobUnfInterval"), "3");
}
