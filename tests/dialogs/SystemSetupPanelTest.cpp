// The preferences panel: its rows, what each edit writes into the settings and whether it is
// broadcast, the "Default" buttons, the font rows and the text pass.
#include "dialogs/SystemSetupPanel.h"

#include "dialogs/ColourBlockComponent.h"
#include "dialogs/SystemSetupModule.h"
#include "dialogs/SystemSetupRows.h"
#include "engine/SystemModel.h"
#include "platform/FontSubstitution.h"
#include "workspace/Main.h"
#include "workspace/QzLookAndFeel.h"

#include "harness/OpenCourse.h"
#include "harness/OpenWorkspace.h"
#include "harness/ProcessWideObjects.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

using juce::String;

namespace
{
// Checks the preferences panel of a SystemSetupModule against the process-wide systemModel: each
// row's label, widget and Default button, the slider settings, what each edit stores and whether
// it is broadcast, the Default buttons, the font rows, the relabelling after a language change and
// how hand-edited settings load. Each test gets a fixture that owns the process-wide objects and a
// module whose broadcasts are counted. Widgets are driven synchronously, and settle or
// OpenCourse::pumpUntil drains posted messages before stored values or broadcasts are checked.
// headingRows, sliderRows and comboRows never overlap; every other row holds a colour swatch.
const std::set<int> headingRows{0, 6, 14, 21, 34, 46, 55, 59, 63};
// Rows whose widget is a slider. Their ranges, steps and suffixes are listed in
// SlidersHaveTheirRangesStepsAndSuffixes.
const std::set<int> sliderRows{18, 19, 28, 32, 33, 37, 50, 53, 56, 57, 58, 64, 65, 66, 68};
// Rows whose widget is a combo box. That is 21 rows, so with 9 headings and 15 sliders, 69 − 45 =
// 24 rows are left for swatches.
const std::set<int> comboRows{1,  13, 16, 20, 26, 27, 30, 31, 35, 36, 38,
                              47, 48, 49, 51, 52, 54, 60, 61, 62, 67};

// Counts the change callbacks from the module. The tests only compare the count with zero, so they
// never depend on how many messages one edit sends.
struct ChangeCounter : juce::ChangeListener
{
    void changeListenerCallback(juce::ChangeBroadcaster*) override { ++count; }
    int count = 0;
};

// Clicks and change messages arrive through the message loop.
void settle()
{
    OpenCourse::runPostedMessages();
}

// Builds a left-button mouse event on `on`, with `on` as both the event and the original
// component, so a widget's mouse handlers can be called directly. `downAt` is where the press
// began, and `dragged` tells the handler whether the pointer has moved since.
juce::MouseEvent mouseAt(juce::Component& on, juce::Point<float> at, juce::Point<float> downAt, bool dragged)
{
    // The event time and the mouse-down time are both set to this one timestamp.
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), at,
                            juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier),
                            juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f, &on, &on, now,
                            downAt, now, 1, dragged);
}

/** The settings at their defaults and a preferences window (not shown) whose broadcasts are
    counted. */
class SystemSetupPanelTest : public testing::Test
{
protected:
    // The first module is created by its member initialiser before this body runs, so it can be
    // registered here.
    SystemSetupPanelTest() { window->addChangeListener(&broadcasts); }
    // Members are destroyed after this body, broadcasts before window, so the module must drop the
    // listener here or it would keep a pointer to a destroyed counter.
    ~SystemSetupPanelTest() override { window->removeChangeListener(&broadcasts); }

    /** A new window, for a fresh changed flag and broadcast count. */
    void renewWindow()
    {
        // The old module is destroyed by the assignment below, so it is unregistered first.
        window->removeChangeListener(&broadcasts);
        window = std::make_unique<SystemSetupModule>();
        window->addChangeListener(&broadcasts);
        // The counter is shared across modules, so it is zeroed here for the new module.
        broadcasts.count = 0;
    }

    // Looked up on every call because renewWindow replaces the module. A panel reference kept from
    // before renewWindow would refer to a destroyed panel.
    SystemSetupPanel& panel() const { return window->getPanel(); }

    // Declared first, so it is constructed before the module and destroyed after it.
    ProcessWideObjects objects;
    std::unique_ptr<SystemSetupModule> window = std::make_unique<SystemSetupModule>();
    // Declared after window, so it is destroyed first. That order is why the destructor
    // unregisters it.
    ChangeCounter broadcasts;
};
} // namespace

TEST_F(SystemSetupPanelTest, LaysOutSixtyNineRowsInNineGroups)
{
    // Rows are 30 px high starting at y 5, so the 69 rows end at 5 + 30 × 69 = 2075, inside the
    // 2080 px height.
    EXPECT_EQ(panel().getWidth(), 615);
    EXPECT_EQ(panel().getHeight(), 2080);
    int swatchCount = 0;
    for (int row = 0; row < SystemSetupPanel::numRows; ++row)
    {
        const auto& label = panel().getLabel(row);
        // Row r's label spans x 8 to 368 at y 5 + 30r. For example, row 2 sits at y 65.
        EXPECT_EQ(label.getBounds(), juce::Rectangle<int>(8, 5 + 30 * row, 360, 30)) << row;
        const bool heading = headingRows.count(row) > 0;
        // Headings use a 22 px bold centred font; all other rows use an 18 px plain, left-aligned
        // font.
        EXPECT_EQ(label.getFont().getHeight(), heading ? 22.0f : 18.0f) << row;
        EXPECT_EQ(label.getFont().isBold(), heading) << row;
        EXPECT_EQ(label.getJustificationType(),
                  heading ? juce::Justification::centred : juce::Justification::centredLeft)
            << row;

        auto& button = panel().getDefaultButton(row);
        // The Default button sits at x 528, 3 px lower than the label and 25 px high, the same
        // band as the widget.
        EXPECT_EQ(button.getBounds(), juce::Rectangle<int>(528, 8 + 30 * row, 65, 25)) << row;
        // Rows 27, 28, 31 and 32 are style and size rows for the fonts. They show no Default
        // button of their own; the face row's Default restores face, size and style together, as
        // FaceDefaultRestoresFaceSizeAndStyleTogether shows for row 26.
        const bool hidden = heading || row == 27 || row == 28 || row == 31 || row == 32;
        EXPECT_EQ(button.isVisible(), !hidden) << row;

        // The widget fills the space between the label's right edge at 368 and x 518, in the same
        // band as the button.
        const juce::Rectangle<int> widgetArea(368, 8 + 30 * row, 150, 25);
        EXPECT_EQ(panel().getSlider(row) != nullptr, sliderRows.count(row) > 0) << row;
        EXPECT_EQ(panel().getComboBox(row) != nullptr, comboRows.count(row) > 0) << row;
        // Every non-heading row has exactly one widget, so a row that is neither slider nor combo
        // must hold a swatch.
        const bool swatch = !heading && sliderRows.count(row) == 0 && comboRows.count(row) == 0;
        EXPECT_EQ(panel().getSwatch(row) != nullptr, swatch) << row;
        swatchCount += swatch ? 1 : 0;
        // Whichever of the three widgets a row has must fill the widget area.
        for (juce::Component* widget : {static_cast<juce::Component*>(panel().getSlider(row)),
                                        static_cast<juce::Component*>(panel().getComboBox(row)),
                                        static_cast<juce::Component*>(panel().getSwatch(row))})
        {
            if (widget != nullptr)
            {
                EXPECT_EQ(widget->getBounds(), widgetArea) << row;
            }
        }
    }
    // 69 rows − 9 headings − 15 sliders − 21 combos = 24.
    EXPECT_EQ(swatchCount, 24);
}

TEST_F(SystemSetupPanelTest, SlidersHaveTheirRangesStepsAndSuffixes)
{
    struct Expected
    {
        int row;
        double low, high, step;
        const char* suffix;
    };
    // Each entry gives the row, minimum, maximum, interval and text suffix. For example, row 33
    // runs from 0 to 500 % in steps of 5, and row 58 runs from −70 to −20 dB.
    const Expected sliders[] = {
        {18, 300, 1800, 10, " px"}, {19, 200, 3000, 10, " px"}, {28, 20, 35, 1, " px"},
        {32, 20, 35, 1, " px"},     {33, 0, 500, 5, "%"},       {37, 1, 50, 1, ""},
        {50, 1, 50, 1, ""},         {53, 1, 10, 1, ""},         {56, 0.2, 2.0, 0.05, " s"},
        {57, 0.5, 12.0, 0.1, " s"}, {58, -70, -20, 1, " dB"},   {64, 1, 20, 1, ""},
        {65, 1, 30, 1, ""},         {66, 0, 300, 10, "%"},      {68, 0, 30, 1, ""},
    };
    for (auto& expected : sliders)
    {
        auto* slider = panel().getSlider(expected.row);
        ASSERT_NE(slider, nullptr) << expected.row;
        EXPECT_DOUBLE_EQ(slider->getMinimum(), expected.low) << expected.row;
        EXPECT_DOUBLE_EQ(slider->getMaximum(), expected.high) << expected.row;
        EXPECT_DOUBLE_EQ(slider->getInterval(), expected.step) << expected.row;
        EXPECT_EQ(slider->getTextValueSuffix(), expected.suffix) << expected.row;
        EXPECT_EQ(slider->getSliderStyle(), juce::Slider::LinearBar) << expected.row;
        EXPECT_EQ(slider->getTextBoxPosition(), juce::Slider::TextBoxAbove) << expected.row;
        // In JUCE, LookAndFeel_V3 derives from LookAndFeel_V2. Being a V2 but not a V3 therefore
        // means exactly the V2 look.
        EXPECT_NE(dynamic_cast<juce::LookAndFeel_V2*>(&slider->getLookAndFeel()), nullptr);
        EXPECT_EQ(dynamic_cast<juce::LookAndFeel_V3*>(&slider->getLookAndFeel()), nullptr)
            << "drawn in the older style, not the application's";
    }
}

TEST_F(SystemSetupPanelTest, EditsStoreByTheirMappingAndOnlyLiveOnesAreBroadcast)
{
    struct Edit
    {
        int row;
        // live says whether the edit is expected to reach the listeners, and stored checks the
        // setting right after the edit.
        double value; // a slider value or a combo id
        bool live;
        std::function<bool()> stored;
        const char* what;
    };
    auto& s = *systemModel;
    // Combo ids start at 1 while some settings start at 0. Row 20's id 7 stores pageNumberPlace 6
    // and id 1 stores 0, and row 27's id 8 stores style 7. Row 33's 250 % stores 2.5, while row
    // 60's id is itself the sample rate 22050. Row 56 is compared exactly, so 0.55 must pass
    // through unchanged.
    const Edit edits[] = {
        {1, 1, true, [&] { return s.language == 1; }, "English"},
        {13, 2, false, [&] { return !s.effOtherWhenAdjust; }, "Yes/No: No is false"},
        {16, 1, true, [&] { return s.pagesHorArrange; }, "Horizontal"},
        {18, 1000, true, [&] { return s.pageWidth == 1000; }, "page width"},
        {20, 7, true, [&] { return s.pageNumberPlace == 6; }, "Bottom right"},
        {20, 1, true, [&] { return s.pageNumberPlace == 0; }, "None"},
        {27, 8, true,
         [&] { return s.foreignFontStyle == 7 && s.foreignFont.getStyleFlags() == juce::Font::plain; },
         "Bold + Italic + Underlined, the font itself plain"},
        {32, 30, true, [&] { return s.nativeFont.getHeight() == 30.0f; }, "native text size"},
        {33, 250, false, [&] { return s.dictateInterval == 2.5; }, "250 %"},
        {48, 89, false, [&] { return s.maxIntervalDays == 89; }, "89 days"},
        {49, 1, false, [&] { return s.reviewOnNextDay; }, "Tomorrow"},
        {56, 0.55, false, [&] { return s.autoSplitIntervalMinLength == 0.55; }, "0.55 s, no rounding error"},
        {58, -70, false, [&] { return s.autoSplitIntervalMinLevel == -70.0f; }, "-70 dB"},
        {60, 22050, false, [&] { return s.audioRenderSampleRate == 22050.0; }, "22050 hz"},
        {66, 0, false, [&] { return s.mobUnfInterval == 0.0; }, "0 %"},
    };
    for (auto& edit : edits)
    {
        // Every edit starts from default settings and a fresh module, so a stale broadcast or
        // changed flag from the previous edit cannot mask the result.
        s.resetAllSystemAttrib();
        renewWindow();
        // The synchronous notification runs the row's handler before the next statement, so
        // stored() can be checked at once.
        if (auto* slider = panel().getSlider(edit.row))
            slider->setValue(edit.value, juce::sendNotificationSync);
        else
            panel().getComboBox(edit.row)->setSelectedId(static_cast<int>(edit.value),
                                                         juce::sendNotificationSync);

        // The value is stored and the module is marked changed for every edit, live or not.
        EXPECT_TRUE(edit.stored()) << edit.what;
        EXPECT_TRUE(window->hasChanges()) << edit.what;
        // Broadcasts only arrive through the message loop, so it is drained before they are
        // counted.
        settle();
        // Edits that are not live change the settings and the changed flag without notifying the
        // listeners.
        EXPECT_EQ(broadcasts.count > 0, edit.live) << edit.what;
    }
}

TEST_F(SystemSetupPanelTest, ASliderStoresOnReleaseAndLeavesTheWheelToTheViewport)
{
    // Row 19 is the page height slider, with a range of 200 to 3000 px.
    auto* slider = panel().getSlider(19);
    const auto before = systemModel->pageHeight;

    // A press at x 10 followed by a drag to x 140 on the linear bar moves the value up.
    slider->mouseDown(mouseAt(*slider, {10.0f, 10.0f}, {10.0f, 10.0f}, false));
    slider->mouseDrag(mouseAt(*slider, {140.0f, 10.0f}, {10.0f, 10.0f}, true));
    settle();
    EXPECT_GT(slider->getValue(), before) << "the drag moved the slider";
    // During the drag only the slider's value moves; neither the setting nor the changed flag is
    // touched.
    EXPECT_EQ(systemModel->pageHeight, before) << "but stored nothing yet";
    EXPECT_FALSE(window->hasChanges());

    slider->mouseUp(mouseAt(*slider, {140.0f, 10.0f}, {10.0f, 10.0f}, true));
    // The store on release arrives through the message loop, so the test pumps until the setting
    // differs.
    ASSERT_TRUE(OpenCourse::pumpUntil([&] { return systemModel->pageHeight != before; }));
    // The stored page height is the slider's value truncated to an int.
    EXPECT_EQ(systemModel->pageHeight, static_cast<int>(slider->getValue()));

    // The wheel over a slider scrolls the window's viewport and leaves the value alone.
    const auto value = slider->getValue();
    auto& viewport = window->getViewport();
    // The viewport starts at the top, so any later offset comes from the wheel.
    ASSERT_EQ(viewport.getViewPositionY(), 0);
    juce::MouseWheelDetails wheel{};
    // A negative deltaY moves the view down the panel.
    wheel.deltaY = -0.5f;
    slider->mouseWheelMove(mouseAt(*slider, {20.0f, 10.0f}, {20.0f, 10.0f}, false), wheel);
    EXPECT_GT(viewport.getViewPositionY(), 0);
    EXPECT_EQ(slider->getValue(), value);
}

TEST_F(SystemSetupPanelTest, DependentRowsFollowTheirSwitch)
{
    // Loaded with the defaults: no auto loop, typed answers on.
    auto* loopTimes = panel().getSlider(37);
    // Row 52 depends on row 51 (transWhenReview), and row 37 depends on row 36 (fbAutoLoop).
    auto* reviewOrder = panel().getComboBox(52);
    EXPECT_FALSE(loopTimes->isEnabled());
    EXPECT_FALSE(panel().getDefaultButton(37).isEnabled());
    EXPECT_TRUE(reviewOrder->isEnabled());

    // Id 1 switches auto loop on, which enables the loop-count slider and its Default button.
    panel().getComboBox(36)->setSelectedId(1, juce::sendNotificationSync);
    EXPECT_TRUE(systemModel->fbAutoLoop);
    EXPECT_TRUE(loopTimes->isEnabled());
    EXPECT_TRUE(panel().getDefaultButton(37).isEnabled());

    // Id 2 is "No" and stores false, as it does on row 13. The review-order row and its Default
    // button are then disabled.
    panel().getComboBox(51)->setSelectedId(2, juce::sendNotificationSync);
    EXPECT_FALSE(systemModel->transWhenReview);
    EXPECT_FALSE(reviewOrder->isEnabled());
    EXPECT_FALSE(panel().getDefaultButton(52).isEnabled());

    // "Default" switches the dependent rows at once, before its own value is stored.
    panel().buttonClicked(&panel().getDefaultButton(36));
    panel().buttonClicked(&panel().getDefaultButton(51));
    EXPECT_FALSE(loopTimes->isEnabled());
    EXPECT_TRUE(reviewOrder->isEnabled());
    // The switch's own setting still holds its edited value here. It only reaches the defaults
    // after the posted store runs.
    EXPECT_TRUE(systemModel->fbAutoLoop);
    ASSERT_TRUE(
        OpenCourse::pumpUntil([] { return !systemModel->fbAutoLoop && systemModel->transWhenReview; }));
}

TEST_F(SystemSetupPanelTest, DefaultButtonsRestoreTheirRow)
{
    // A colour at its default: "Default" still counts as an edit, and is broadcast.
    panel().getDefaultButton(15).triggerClick();
    settle();
    EXPECT_EQ(systemModel->pagesBgColour, juce::Colour(0xff333333));
    EXPECT_EQ(panel().getSwatch(15)->colour, juce::Colour(0xff333333));
    EXPECT_TRUE(window->hasChanges());
    EXPECT_GT(broadcasts.count, 0);

    // Another row at its default: nothing happens.
    renewWindow();
    // Row 18, page width, is at its default too, but for this row the click changes nothing and
    // sends nothing.
    panel().getDefaultButton(18).triggerClick();
    settle();
    EXPECT_FALSE(window->hasChanges());
    EXPECT_EQ(broadcasts.count, 0);

    // Away from the default, it comes back through the row's own handling.
    systemModel->pageWidth = 1200;
    systemModel->statusbarTextColour = juce::Colours::pink;
    window->initValue();
    panel().getDefaultButton(18).triggerClick();
    panel().getDefaultButton(3).triggerClick();
    // The default page width is 660, reached through the slider's own handling, so the slider
    // shows it too.
    ASSERT_TRUE(OpenCourse::pumpUntil([] { return systemModel->pageWidth == 660; }));
    EXPECT_EQ(panel().getSlider(18)->getValue(), 660.0);
    EXPECT_EQ(systemModel->statusbarTextColour, juce::Colour(0xffcccccc));
    EXPECT_TRUE(window->hasChanges());
}

TEST_F(SystemSetupPanelTest, FaceDefaultRestoresFaceSizeAndStyleTogether)
{
    const auto names = panel().getTypefaceNames();
    ASSERT_GE(names.size(), 2);
    // A face other than the one the default font draws with, so restoring the default must really
    // change the face.
    const auto otherFace =
        names[0] == FontSubstitution::drawingFaceFor(QzLookAndFeel::appFontName) ? names[1] : names[0];
    // The font size is 31 and the style is 3, both away from the defaults, so that all three
    // restored parts can be checked.
    systemModel->foreignFont = juce::Font(otherFace, 31.0f, juce::Font::plain);
    systemModel->foreignFontStyle = 3;
    window->initValue();
    ASSERT_EQ(panel().getComboBox(26)->getText(), otherFace);

    panel().getDefaultButton(26).triggerClick();
    // Both the size and the style come back from the face row's Default alone; neither row has a
    // visible button of its own.
    ASSERT_TRUE(OpenCourse::pumpUntil(
        [] { return systemModel->foreignFont.getHeight() == 26.0f && systemModel->foreignFontStyle == 0; }));
    settle();
    const auto defaultFace = systemModel->getDefaultPageTextFont().getTypefaceName();
    // The combo box selects the id of the default face name, while the stored font uses the face
    // that actually draws it.
    EXPECT_EQ(panel().getComboBox(26)->getSelectedId(), panel().faceIdFor(defaultFace));
    EXPECT_EQ(systemModel->foreignFont.getTypefaceName(), FontSubstitution::drawingFaceFor(defaultFace));
    // Style id 1 is style 0: style ids are the style plus one, as row 27's id 8 for style 7 shows.
    EXPECT_EQ(panel().getComboBox(27)->getSelectedId(), 1);
    EXPECT_GT(broadcasts.count, 0);
}

TEST_F(SystemSetupPanelTest, FontRowsShowTheFaceThatDrawsAndNeverBuildAnEmptyOne)
{
    // The default page font names a face this machine lacks; the row shows what stands in for it.
    const auto standIn = FontSubstitution::drawingFaceFor(QzLookAndFeel::appFontName);
    ASSERT_TRUE(standIn.isNotEmpty()) << "no font with Chinese glyphs is installed";
    ASSERT_FALSE(panel().getTypefaceNames().contains(QzLookAndFeel::appFontName));
    EXPECT_EQ(panel().getComboBox(26)->getText(), standIn);
    EXPECT_EQ(panel().getComboBox(30)->getText(), standIn);

    // So does a face that was chosen on another machine.
    systemModel->nativeFont = juce::Font("No Such Face Here", 24.0f, juce::Font::plain);
    window->initValue();
    EXPECT_EQ(panel().getComboBox(30)->getText(), standIn);

    // A new size builds the font from what the row shows, never from an empty face name.
    panel().getSlider(32)->setValue(28.0, juce::sendNotificationSync);
    EXPECT_EQ(systemModel->nativeFont.getTypefaceName(), standIn);
    EXPECT_EQ(systemModel->nativeFont.getHeight(), 28.0f);

    // With nothing selected the font keeps its face.
    panel().getComboBox(26)->setSelectedId(0, juce::dontSendNotification);
    panel().setForeignFont();
    EXPECT_EQ(systemModel->foreignFont.getTypefaceName(), QzLookAndFeel::appFontName);
}

TEST_F(SystemSetupPanelTest, TheTextPassFollowsTheLanguageAndKeepsEveryValue)
{
    // Collects every widget's value from row 2 on. Row 0 is a heading and row 1 is the language
    // row. Each combo box contributes its id and its item count, so a rebuilt list that lost items
    // or its selection would differ.
    auto snapshot = [this]
    {
        juce::StringArray values;
        for (int row = 2; row < SystemSetupPanel::numRows; ++row) // all but the language itself
        {
            if (auto* slider = panel().getSlider(row))
                values.add(String(slider->getValue()));
            if (auto* combo = panel().getComboBox(row))
                values.add(String(combo->getSelectedId()) + " " + String(combo->getNumItems()));
            if (auto* swatch = panel().getSwatch(row))
                values.add(swatch->colour.toString());
        }
        return values;
    };
    // Values away from the defaults, so that a selection reset by the relabelling would show in
    // the snapshot.
    systemModel->pageNumberPlace = 6;
    systemModel->intervalSequence = 3;
    window->initValue();
    const auto before = snapshot();
    // The label as loaded in the default language, before any switch; it must not already be the
    // English text.
    const auto chineseLabel = panel().getLabel(1).getText();
    ASSERT_NE(chineseLabel, "Interface language");

    // Language 1 is English, as the combo id 1 "English" in the edit test shows.
    systemModel->language = 1;
    systemModel->setAppLanguage();
    window->setWidgetsText();
    EXPECT_EQ(panel().getLabel(1).getText(), "Interface language");
    EXPECT_EQ(panel().getLabel(0).getText(), "Interface");
    EXPECT_EQ(panel().getDefaultButton(68).getButtonText(), "Default");
    // pageNumberPlace 6 is combo id 7, shown here under its English text.
    EXPECT_EQ(panel().getComboBox(20)->getText(), "Bottom right");
    EXPECT_EQ(panel().getComboBox(47)->getText(), "Fibonacci sequence");
    EXPECT_EQ(window->getResetButton().getButtonText(), "Reset all to defaults");
    EXPECT_EQ(window->getTitleLabel().getText(), "Preferences panel");
    EXPECT_EQ(snapshot().joinIntoString(", "), before.joinIntoString(", "));

    // Language 3 gives a translation that differs from the one first loaded. The language combo id
    // equals the language value itself.
    systemModel->language = 3;
    systemModel->setAppLanguage();
    window->setWidgetsText();
    EXPECT_EQ(panel().getLabel(1).getText(), TRANS("Interface language"));
    EXPECT_NE(panel().getLabel(1).getText(), chineseLabel) << "Traditional differs from Simplified";
    EXPECT_EQ(panel().getComboBox(20)->getText(), TRANS("Bottom right"));
    EXPECT_EQ(panel().getComboBox(1)->getSelectedId(), 3);
    EXPECT_EQ(snapshot().joinIntoString(", "), before.joinIntoString(", "));
}

TEST_F(SystemSetupPanelTest, EveryHandEditedNumberIsShownAsItIsLoaded)
{
    // Whatever the file holds, the loaded setting is one its row can show: a value outside the
    // slider's range or missing from the combo box would show as something else.
    for (auto* text : {"-1000000000", "1000000000", "nan", "0"})
    {
        {
            juce::PropertiesFile::Options options;
            // The same file that SystemModel loads, written directly as a user would edit it, in
            // the compressed binary format.
            options.storageFormat = juce::PropertiesFile::storeAsCompressedBinary;
            juce::PropertiesFile file(SystemModel::getSettingsFile(), options);
            // Every slider row with a settings key gets the number. Font rows get a face name
            // first, so that the number stands where the size goes.
            for (auto& row : SystemSetupRow::all())
                if (row.key != nullptr && row.widget == SystemSetupRow::Widget::slider)
                    file.setValue(*row.key, std::holds_alternative<juce::Font SystemModel::*>(row.member)
                                                ? String("Serif; ") + text
                                                : String(text));
            // The numeric settings behind combo boxes, written under their keys with the same
            // text.
            for (auto* key : {"Language", "IntervalSequence", "MaxIntervalDays", "TransFirst", "FbAfterPlay",
                              "PageNumberPlace", "ForeignFontStyle", "NativeFontStyle",
                              "AudioRenderSampleRate", "AudioRenderChanels", "AudioRenderQualityLevel"})
                file.setValue(key, text);
            // The enclosing block ends after the save, so the file object is gone before the
            // settings are reloaded.
            ASSERT_TRUE(file.saveIfNeeded());
        }
        OpenWorkspace::reloadSettings();
        // A fresh module loads its widgets from the settings just reloaded.
        renewWindow();
        for (int row = 0; row < SystemSetupPanel::numRows; ++row)
        {
            const auto& description = SystemSetupRow::all()[static_cast<size_t>(row)];
            if (auto* slider = panel().getSlider(row))
            {
                // A row that edits a number must show the loaded setting. Font size rows must show
                // the height of their font: row 28 uses the foreign font, and the other font size
                // row, 32, uses the native font.
                const auto shown = description.editsNumber()
                                       ? description.load(*systemModel)
                                       : (row == 28 ? systemModel->foreignFont.getHeight()
                                                    : systemModel->nativeFont.getHeight());
                // A loaded value outside the slider's range would be clamped by the slider and
                // differ here, so equality shows the loading kept it in range.
                EXPECT_NEAR(slider->getValue(), shown, 1e-9) << "row " << row << " from " << text;
            }
            if (auto* combo = panel().getComboBox(row); combo != nullptr && description.editsNumber())
            {
                // A loaded value with no matching item would leave nothing selected, which is id
                // 0.
                EXPECT_NE(combo->getSelectedId(), 0) << "row " << row << " from " << text;
                EXPECT_EQ(combo->getSelectedId(), static_cast<int>(description.load(*systemModel)))
                    << "row " << row << " from " << text;
            }
        }
    }
}
