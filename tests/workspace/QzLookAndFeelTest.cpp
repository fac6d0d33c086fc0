// The application's look and feel, drawn into images and read back by pixel.
#include "workspace/QzLookAndFeel.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>

using juce::Colour;
using juce::Image;
using juce::Rectangle;
using juce::String;

namespace
{
/** The summed alpha of the pixels in area: how much ink was put there. */
double inkIn(const Image& image, Rectangle<int> area)
{
    // The total starts at zero, so an area with no overlap with the image gives 0.0. Each pixel
    // adds its alpha from 0 to 1, so a fully opaque 10 by 10 block sums to 100.
    double ink = 0.0;
    // Clipping to the image first keeps every getPixelAt call inside the image, so callers may
    // pass areas that run past its edges.
    area = area.getIntersection(image.getBounds());
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            ink += image.getPixelAt(x, y).getFloatAlpha();
    return ink;
}

/** The smallest rectangle holding every pixel of area with visible ink. */
Rectangle<int> inkBounds(const Image& image, Rectangle<int> area)
{
    // Only pixels with alpha above 40 out of 255 count, so faint antialiased fringes do not widen
    // the bounds. An area without such a pixel returns an empty rectangle.
    Rectangle<int> bounds;
    area = area.getIntersection(image.getBounds());
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (image.getPixelAt(x, y).getAlpha() > 40)
                bounds = bounds.isEmpty() ? Rectangle<int>(x, y, 1, 1)
                                          : bounds.getUnion(Rectangle<int>(x, y, 1, 1));
    return bounds;
}

/** The most opaque pixel of area: the colour of its ink. */
Colour strongestInk(const Image& image, Rectangle<int> area)
{
    // A pixel replaces the current one only when its alpha is strictly higher, so ties keep the
    // first found in row order. An area with no ink returns transparent black.
    Colour strongest = juce::Colours::transparentBlack;
    area = area.getIntersection(image.getBounds());
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (image.getPixelAt(x, y).getAlpha() > strongest.getAlpha())
                strongest = image.getPixelAt(x, y);
    return strongest;
}

// Only red, green and blue are compared, each within the tolerance. Alpha is ignored, so a partly
// transparent pixel of the right hue still matches.
bool sameColour(Colour a, Colour b, int tolerance = 10)
{
    return std::abs(a.getRed() - b.getRed()) <= tolerance &&
           std::abs(a.getGreen() - b.getGreen()) <= tolerance &&
           std::abs(a.getBlue() - b.getBlue()) <= tolerance;
}

// SetUp makes this look and feel the default, so components built inside a test, such as the
// TextButton or the PopupMenu, use it. TearDown clears the default before the member is destroyed.
class QzLookAndFeelTest : public testing::Test
{
protected:
    void SetUp() override { juce::LookAndFeel::setDefaultLookAndFeel(&lookAndFeel); }
    void TearDown() override { juce::LookAndFeel::setDefaultLookAndFeel(nullptr); }

    // The defaults for one popup menu item. Each test changes only the fields it is about.
    struct MenuItem
    {
        String text = "Open recording";
        String shortcut;
        bool isActive = true;
        bool isHighlighted = false;
        bool isTicked = false;
        bool hasSubMenu = false;
        bool isSeparator = false;
        int width = 320;
        int height = 30;
    };

    // Draws into a transparent ARGB image of the item's size, so every pixel with alpha is ink put
    // there by the look and feel. No icon is passed, and black is the text colour.
    Image drawMenuItem(const MenuItem& item)
    {
        Image image(Image::ARGB, item.width, item.height, true);
        juce::Graphics g(image);
        lookAndFeel.drawPopupMenuItem(g, image.getBounds(), item.isSeparator, item.isActive,
                                      item.isHighlighted, item.isTicked, item.hasSubMenu, item.text,
                                      item.shortcut, nullptr, &black);
        return image;
    }

    // Passed by address as the item's text colour, so it lives as long as the fixture rather than
    // just one call.
    Colour black = juce::Colours::black;
    QzLookAndFeel lookAndFeel;
};
} // namespace

TEST_F(QzLookAndFeelTest, OneApplicationFontWhateverTheWidget)
{
    const auto appFont = lookAndFeel.getAppFont();
    EXPECT_EQ(appFont.getTypefaceName(), "Microsoft YaHei");
    EXPECT_EQ(appFont.getHeight(), 18.0f);
    EXPECT_EQ(appFont.getStyleFlags(), juce::Font::plain);

    // Heights far below and far above the font's 18 check that the button font does not scale with
    // the button.
    for (int buttonHeight : {12, 24, 80})
    {
        juce::TextButton button;
        EXPECT_EQ(lookAndFeel.getTextButtonFont(button, buttonHeight), appFont)
            << "button height " << buttonHeight;
    }
    EXPECT_EQ(lookAndFeel.getAlertWindowMessageFont(), appFont);
    EXPECT_EQ(lookAndFeel.getAlertWindowFont(), appFont);
    EXPECT_EQ(lookAndFeel.getPopupMenuFont(), appFont);

    // A font made without a face name is drawn in the application's face.
    EXPECT_EQ(lookAndFeel.getTypefaceForFont(juce::Font(12.0f)).get(),
              lookAndFeel.getTypefaceForFont(appFont).get());
}

TEST_F(QzLookAndFeelTest, SetsNoColoursOfItsOwn)
{
    // A plain V3 look and feel supplies the framework's own value for each colour id to compare
    // against.
    juce::LookAndFeel_V3 framework;
    for (int colourId : {(int)juce::PopupMenu::backgroundColourId, (int)juce::PopupMenu::textColourId,
                         (int)juce::PopupMenu::highlightedBackgroundColourId,
                         (int)juce::TooltipWindow::backgroundColourId, (int)juce::TooltipWindow::textColourId,
                         (int)juce::DirectoryContentsDisplayComponent::highlightColourId,
                         (int)juce::DirectoryContentsDisplayComponent::textColourId,
                         (int)juce::TextButton::buttonColourId, (int)juce::Label::textColourId})
        EXPECT_EQ(lookAndFeel.findColour(colourId), framework.findColour(colourId))
            << "colour id " << colourId;
}

TEST_F(QzLookAndFeelTest, ShortcutIsDrawnAtTheRightInItsOwnFace)
{
    MenuItem item;
    item.width = 400;
    // The right half of a 400 wide item. The short item text stays in the left half, so any ink
    // here comes from the shortcut.
    const auto rightPart = Rectangle<int>(item.width / 2, 0, item.width / 2, item.height);
    EXPECT_EQ(inkIn(drawMenuItem(item), rightPart), 0.0) << "no shortcut, no ink at the right";

    item.shortcut = "Ctrl+Shift+O";
    const auto drawn = inkBounds(drawMenuItem(item), rightPart);
    ASSERT_FALSE(drawn.isEmpty()) << "the shortcut is not drawn";
    // Right-aligned 1 + 3 pixels inside the item, which lies within the menu's border, at its full
    // height of 18.
    EXPECT_NEAR(drawn.getRight(), item.width - lookAndFeel.getPopupMenuBorderSize() - 4, 2);
    // The expected width is the shortcut measured in its own face at height 18. A 3 pixel slack
    // covers glyph bearings and antialiasing.
    const auto expectedWidth = juce::Font(QzLookAndFeel::shortcutFontName, 18.0f, juce::Font::plain)
                                   .getStringWidthFloat(item.shortcut);
    EXPECT_NEAR(drawn.getWidth(), expectedWidth, 3.0);

    // Drawn once, and only in that face and size.
    Image alone(Image::ARGB, item.width, item.height, true);
    {
        // The reference is the same shortcut drawn alone in the same face and size. Its baseline
        // only has to keep every glyph inside the image, because where the text lands does not
        // change its ink total.
        juce::Graphics g(alone);
        g.setColour(black);
        g.setFont(juce::Font(QzLookAndFeel::shortcutFontName, 18.0f, juce::Font::plain));
        g.drawSingleLineText(item.shortcut, item.width / 2, item.height - 8);
    }
    // A ratio within 10% of one fails if the shortcut is drawn twice, or in a face or size other
    // than the reference.
    EXPECT_NEAR(inkIn(drawMenuItem(item), rightPart) / inkIn(alone, alone.getBounds()), 1.0, 0.1);
}

TEST_F(QzLookAndFeelTest, InAMenuTheShortcutEndsOnePlusThreePixelsInsideTheItemWithinTheMenusBorder)
{
    juce::PopupMenu menu;
    juce::PopupMenu::Item item("Split");
    item.itemID = 1;
    item.shortcutKeyDescription = "S";
    menu.addItem(item);
    // The menu opens asynchronously, so the loop below pumps messages 20 ms at a time, up to 100
    // times, until a showing desktop component named "menu" appears.
    menu.showMenuAsync(juce::PopupMenu::Options().withTargetScreenArea({200, 200, 1, 1}));

    juce::Component* window = nullptr;
    for (int tries = 0; tries < 100 && window == nullptr; ++tries)
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil(20);
        for (int i = 0; i < juce::Desktop::getInstance().getNumComponents(); ++i)
            if (auto* c = juce::Desktop::getInstance().getComponent(i);
                c->getName() == "menu" && c->isShowing())
                window = c;
    }
    ASSERT_NE(window, nullptr) << "the menu did not open";
    // The snapshot is taken while the window still shows. The dismissal after it takes the menu
    // away.
    const auto image = window->createComponentSnapshot(window->getLocalBounds(), true, 1.0f);
    juce::PopupMenu::dismissAllActiveMenus();

    // The glyph's own margin: how far its ink ends before the end of the text's box.
    const auto inkEndIn = [](const Image& drawn, Rectangle<int> area)
    {
        // Returns one past the rightmost pixel darker than brightness 0.5 in the area, or 0 if
        // there is none. This assumes dark ink on a light background.
        int end = 0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                if (drawn.getPixelAt(x, y).getBrightness() < 0.5f)
                    end = juce::jmax(end, x + 1);
        return end;
    };
    // An RGB image filled white, so brightness alone tells ink from background. The S is
    // right-justified in a 100 wide box, so 100 minus its ink end is the glyph's own right margin.
    Image alone(Image::RGB, 120, 40, true);
    {
        juce::Graphics g(alone);
        g.fillAll(juce::Colours::white);
        g.setColour(black);
        g.setFont(juce::Font(QzLookAndFeel::shortcutFontName, 18.0f, juce::Font::plain));
        g.drawText(item.shortcutKeyDescription, Rectangle<int>(0, 0, 100, 40),
                   juce::Justification::centredRight);
    }
    const int margin = 100 - inkEndIn(alone, alone.getBounds());

    // The items fill the menu's width, its border included: the shortcut's text ends 1 + 3
    // pixels inside the border, not against it.
    const int border = lookAndFeel.getPopupMenuBorderSize();
    // The scan skips the top and bottom border rows and the last column, and it finds the
    // rightmost dark pixel of the item text and the shortcut.
    const auto inkEnd = inkEndIn(image, {0, border, image.getWidth() - 1, image.getHeight() - 2 * border});
    // Adding the glyph margin back gives where the text box ends. For example, a menu 200 wide
    // with border 2, ink ending at 190 and margin 2 gives 200 - 2 - 192 = 6, which falls outside 4
    // plus or minus 1.
    EXPECT_NEAR(image.getWidth() - border - (inkEnd + margin), 1 + 3, 1) << "menu width " << image.getWidth();
}

TEST_F(QzLookAndFeelTest, DisabledItemIsDrawnAtThirtyPercent)
{
    MenuItem item;
    item.shortcut = "Ctrl+O";
    const auto enabled = drawMenuItem(item);
    item.isActive = false;
    const auto disabled = drawMenuItem(item);

    // Each half is checked on its own, so both the item text and the shortcut must be dimmed.
    const auto half = item.width / 2;
    for (auto area : {Rectangle<int>(0, 0, half, item.height), Rectangle<int>(half, 0, half, item.height)})
    {
        ASSERT_GT(inkIn(enabled, area), 0.0);
        // A disabled half must carry 27 to 33 percent of the enabled half's ink.
        EXPECT_NEAR(inkIn(disabled, area) / inkIn(enabled, area), 0.3, 0.03) << "in " << area.toString();
    }
}

TEST_F(QzLookAndFeelTest, HighlightedItemIsFilledAndDrawsInTheHighlightedTextColour)
{
    // Colours far from black, so a pixel near the text colour can only come from the highlighted
    // text colour.
    const Colour background(0xff30c030), text(0xffc02020);
    // These are set on this test's own instance. The fixture builds a new look and feel for each
    // test, so no other test sees them.
    lookAndFeel.setColour(juce::PopupMenu::highlightedBackgroundColourId, background);
    lookAndFeel.setColour(juce::PopupMenu::highlightedTextColourId, text);

    MenuItem item;
    item.shortcut = "Ctrl+O";
    item.isHighlighted = true;
    const auto image = drawMenuItem(item);

    // A transparent pixel at 0,0 next to exact fills at 1,1 and at the opposite inner corner shows
    // the fill is inset by one pixel on every side.
    EXPECT_EQ(image.getPixelAt(0, 0).getAlpha(), 0) << "the fill leaves one pixel around the item";
    EXPECT_EQ(image.getPixelAt(1, 1), background);
    EXPECT_EQ(image.getPixelAt(item.width - 2, item.height - 2), background);

    const auto half = item.width / 2;
    for (auto area : {Rectangle<int>(0, 0, half, item.height), Rectangle<int>(half, 0, half, item.height)})
    {
        // More than 10 pixels within 12 of the text colour in each half means both the item text
        // and the shortcut use the highlighted text colour.
        int textPixels = 0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                textPixels += sameColour(image.getPixelAt(x, y), text, 12) ? 1 : 0;
        EXPECT_GT(textPixels, 10) << "in " << area.toString();
    }
}

TEST_F(QzLookAndFeelTest, LowItemsShrinkTheirText)
{
    MenuItem item;
    item.height = 40;
    // The bounds of the text in a tall item serve as the reference at full size.
    const auto full = inkBounds(drawMenuItem(item), {0, 0, item.width, item.height});
    item.height = 18; // the text may be at most 18 / 1.3 high
    const auto low = inkBounds(drawMenuItem(item), {0, 0, item.width, item.height});

    // The expected ratio is (18 / 1.3) / 18, about 0.77. It takes the full-size text to be 18
    // high, the application font's height, and assumes the text's width scales with its height.
    EXPECT_NEAR((double)low.getWidth() / full.getWidth(), (18.0 / 1.3) / 18.0, 0.05);
}

TEST_F(QzLookAndFeelTest, TickAndSubmenuArrowHaveTheirPlaces)
{
    MenuItem item;
    // With no text, only the tick and the arrow can leave ink.
    item.text = {};
    // One pixel more than the icon area for the edges of the smoothed tick.
    const auto iconArea = Rectangle<int>(1, 1, (item.height - 2) * 5 / 4, item.height - 2).reduced(2);
    // At height 30 the icon area works out to (3, 3, 31, 24), and the arrow area is the last 24
    // columns, x 296 to 319. The two do not overlap, so their ink can be summed in the check
    // below.
    const auto arrowArea = Rectangle<int>(item.width - 24, 0, 24, item.height);

    struct Case
    {
        bool ticked, subMenu;
    };
    // All four combinations are tried, so the tick and the arrow are each shown to appear only
    // when asked for.
    for (auto c : {Case{false, false}, Case{true, false}, Case{false, true}, Case{true, true}})
    {
        item.isTicked = c.ticked;
        item.hasSubMenu = c.subMenu;
        const auto image = drawMenuItem(item);
        SCOPED_TRACE(testing::Message() << "ticked " << c.ticked << ", submenu " << c.subMenu);
        EXPECT_EQ(inkIn(image, iconArea) > 0.0, c.ticked);
        EXPECT_EQ(inkIn(image, arrowArea) > 0.0, c.subMenu);
        // The whole image's ink must equal the two areas' ink, which means nothing else was drawn.
        EXPECT_NEAR(inkIn(image, image.getBounds()), inkIn(image, iconArea) + inkIn(image, arrowArea), 1e-6)
            << "ink outside the tick and the arrow";
    }
}

TEST_F(QzLookAndFeelTest, SeparatorDrawsADarkAndALightLineAtTheMiddle)
{
    // Odd and even heights check the integer rounding of the middle.
    for (int height : {9, 10, 24})
    {
        MenuItem item;
        item.isSeparator = true;
        item.height = height;
        const auto image = drawMenuItem(item);
        // Integer division places the dark row at 3 for height 9, 4 for height 10 and 11 for
        // height 24. The light row lies just below it.
        const int dark = height / 2 - 1;
        SCOPED_TRACE(testing::Message() << "height " << height);

        for (int y = 0; y < height; ++y)
        {
            // Exact ARGB values: black at alpha 0x33 and white at alpha 0x66. Every other row must
            // be fully transparent.
            const auto expected = y == dark       ? Colour(0x33000000)
                                  : y == dark + 1 ? Colour(0x66ffffff)
                                                  : juce::Colours::transparentBlack;
            // Samples near both ends and at the middle must show the line.
            for (int x : {5, item.width / 2, item.width - 6})
                EXPECT_EQ(image.getPixelAt(x, y).getARGB(), expected.getARGB()) << "at " << x << ", " << y;
            // Columns 4 and width - 5 must stay clear, so for width 320 the line spans x 5 to 314.
            for (int x : {4, item.width - 5})
                EXPECT_EQ(image.getPixelAt(x, y).getAlpha(), 0)
                    << "the line reaches the side at " << x << ", " << y;
        }
    }
}

TEST_F(QzLookAndFeelTest, ChineseMenuItemsDrawRealGlyphs)
{
    MenuItem item;
    item.text = String::fromUTF8("打开课程");
    item.shortcut = String::fromUTF8("空格");
    // The second image, drawn from characters without glyphs, is the baseline to compare against.
    const auto chinese = drawMenuItem(item);
    item.text =
        String::fromUTF8("\xee\x80\x80\xee\x80\x80\xee\x80\x80\xee\x80\x80"); // unmapped: boxes or nothing
    item.shortcut = String::fromUTF8("\xee\x80\x80\xee\x80\x80");
    const auto missing = drawMenuItem(item);

    const auto half = item.width / 2;
    for (auto area : {Rectangle<int>(0, 0, half, item.height), Rectangle<int>(half, 0, half, item.height)})
    {
        // Each half needs more than 20 alpha units of ink. Its total must also differ from the
        // unmapped drawing, so fallback boxes with the same ink would not pass.
        EXPECT_GT(inkIn(chinese, area), 20.0) << "no ink in " << area.toString();
        EXPECT_NE(inkIn(chinese, area), inkIn(missing, area)) << "boxes in " << area.toString();
    }
}

TEST_F(QzLookAndFeelTest, TooltipOpensBesideThePointerAndStaysInTheArea)
{
    const String tip = "Open a recording";
    // The tip's own size, from a place where nothing moves or cuts it.
    const auto free = lookAndFeel.getTooltipBounds(tip, {100, 100}, {0, 0, 2000, 2000});
    // From a pointer at 100,100 the tip lands at 124,106, which is 24 to the right and 6 below.
    ASSERT_EQ(free.getPosition(), juce::Point<int>(124, 106));
    const int w = free.getWidth(), h = free.getHeight();
    ASSERT_GT(w, 20);
    ASSERT_GT(h, 10);

    const String longTip = String::repeatedString("Play the sentence again and again ", 6);
    // The long tip's natural size, measured in an area large enough never to cut it.
    const auto longFree = lookAndFeel.getTooltipBounds(longTip, {0, 0}, {0, 0, 4000, 4000});

    struct Case
    {
        const char* where;
        String text;
        juce::Point<int> pointer;
        Rectangle<int> area;
        Rectangle<int> expected;
    };
    const Rectangle<int> area(100, 50, 1000, 800); // centre 600, 450
    // Each axis is decided on its own. A pointer before or on the centre puts the tip 24 to the
    // right or 6 below; past it, the tip goes 12 to the left or 6 above. The result is then pushed
    // into the area and cut to it. At 1099,300 the tip goes left to 1099 - 12 - w and below to
    // 306. At 0,300 x moves from 24 up to the area's left edge at 100.
    const Case cases[] = {
        {"above left of the centre: right of and below the pointer", tip, {200, 100}, area, {224, 106, w, h}},
        {"on the centre itself", tip, {600, 450}, area, {624, 456, w, h}},
        {"right of and below the centre: left of and above",
         tip,
         {1000, 700},
         area,
         {1000 - 12 - w, 700 - 6 - h, w, h}},
        {"at the right edge", tip, {1099, 300}, area, {1099 - 12 - w, 306, w, h}},
        {"at the bottom edge", tip, {300, 849}, area, {324, 849 - 6 - h, w, h}},
        {"pointer left of the area", tip, {0, 300}, area, {100, 306, w, h}},
        {"pointer above the area", tip, {300, 0}, area, {324, 50, w, h}},
        {"pointer beyond the bottom right", tip, {1500, 1200}, area, {1100 - w, 850 - h, w, h}},
        {"a tip wider than the area, pointer at the left",
         longTip,
         {20, 20},
         {0, 0, 300, 400},
         {0, 26, 300, longFree.getHeight()}},
        {"a tip wider than the area, pointer at the right",
         longTip,
         {280, 20},
         {0, 0, 300, 400},
         {0, 26, 300, longFree.getHeight()}},
        {"a tip taller than the area", longTip, {20, 5}, {0, 0, 2000, 30}, {44, 0, longFree.getWidth(), 30}},
        {"a tip taller than the area, pointer below",
         longTip,
         {20, 25},
         {0, 0, 2000, 30},
         {44, 0, longFree.getWidth(), 30}},
    };

    // The description in each case names the case that fails.
    for (const auto& c : cases)
        EXPECT_EQ(lookAndFeel.getTooltipBounds(c.text, c.pointer, c.area), c.expected) << c.where;
}

TEST_F(QzLookAndFeelTest, LongTooltipsAreBalancedForTheirWidth)
{
    // Trimmed, so a trailing space does not affect the measuring.
    const String longTip = String::repeatedString("Play the sentence again and again ", 6).trim();
    const auto bounds = lookAndFeel.getTooltipBounds(longTip, {0, 0}, {0, 0, 4000, 4000});
    const auto lineHeight = lookAndFeel.getAppFont().getHeight();

    // The width is allowed up to 440, which is 420 plus room for padding.
    EXPECT_LE(bounds.getWidth(), 420 + 20);
    // Three lines of the 18 high font plus 10 of padding come to at least 64.
    EXPECT_GE(bounds.getHeight(), (int)(3 * lineHeight) + 10) << "should wrap into three lines or more";
}

TEST_F(QzLookAndFeelTest, TooltipHasNoOutlineAndItsOwnTextColour)
{
    lookAndFeel.setColour(juce::TooltipWindow::backgroundColourId, juce::Colours::white);
    // The red outline colour must not appear. The corner checks below expect pure white there.
    lookAndFeel.setColour(juce::TooltipWindow::outlineColourId, juce::Colours::red);
    lookAndFeel.setColour(juce::TooltipWindow::textColourId, juce::Colours::blue);

    const String tip = "Open a recording";
    const auto bounds = lookAndFeel.getTooltipBounds(tip, {0, 0}, {0, 0, 2000, 2000});
    // One line of 18 plus 5 above and 5 below comes to 28.
    EXPECT_EQ(bounds.getHeight(), (int)lookAndFeel.getAppFont().getHeight() + 10)
        << "one line, 5 pixels above and below";
    Image image(Image::ARGB, bounds.getWidth(), bounds.getHeight(), true);
    {
        juce::Graphics g(image);
        lookAndFeel.drawTooltip(g, tip, image.getWidth(), image.getHeight());
    }

    for (auto corner :
         {juce::Point<int>(0, 0), juce::Point<int>(image.getWidth() - 1, image.getHeight() - 1)})
        EXPECT_EQ(image.getPixelAt(corner.x, corner.y), juce::Colours::white) << corner.toString();

    // The text sits in the middle of the measured window, 10 pixels from its sides, in the text
    // colour.
    lookAndFeel.setColour(juce::TooltipWindow::backgroundColourId, juce::Colours::transparentBlack);
    // A second drawing with a transparent background, so inkBounds finds only the text.
    Image text(Image::ARGB, image.getWidth(), image.getHeight(), true);
    {
        juce::Graphics g(text);
        lookAndFeel.drawTooltip(g, tip, text.getWidth(), text.getHeight());
    }
    const auto ink = inkBounds(text, text.getBounds());
    // (the glyphs' own side bearings add a pixel or two)
    EXPECT_GE(ink.getX(), 10);
    EXPECT_LE(ink.getX(), 12);
    EXPECT_GE(text.getWidth() - ink.getRight(), 9);
    EXPECT_LE(text.getWidth() - ink.getRight(), 12);

    // The area is inset by 2 to keep away from the edges. A tolerance of 60 accepts antialiased
    // blue blended with the white background.
    const auto textArea = image.getBounds().reduced(2);
    int bluePixels = 0;
    for (int y = textArea.getY(); y < textArea.getBottom(); ++y)
        for (int x = textArea.getX(); x < textArea.getRight(); ++x)
            if (sameColour(image.getPixelAt(x, y), juce::Colours::blue, 60))
                ++bluePixels;
    EXPECT_GT(bluePixels, 20);
}

TEST_F(QzLookAndFeelTest, TooltipTextIsDrawnForANarrowerWidthThanMeasured)
{
    // A one-line tip between 400 and 420 pixels wide gets a one-line window but is drawn on two
    // lines.
    const auto font = lookAndFeel.getAppFont();
    // The first loop appends " again" while the result stays under 380. " a" and then single
    // letters follow until the width just passes 405, which leaves it between 405 and 420.
    String tip = "Repeat";
    while (font.getStringWidthFloat(tip + " again") < 380.0f)
        tip += " again";
    tip += " a";
    while (font.getStringWidthFloat(tip) <= 405.0f)
        tip += "a";
    ASSERT_LT(font.getStringWidthFloat(tip), 420.0f);

    const auto bounds = lookAndFeel.getTooltipBounds(tip, {0, 0}, {0, 0, 2000, 2000});
    // Below two font heights means the window was measured for one line.
    EXPECT_LT(bounds.getHeight(), (int)(2 * font.getHeight())) << "measured for one line";

    // Drawn into a tall image the two lines show as ink higher than one line.
    lookAndFeel.setColour(juce::TooltipWindow::backgroundColourId, juce::Colours::transparentBlack);
    // The image is 200 high, so the second drawn line is not clipped away.
    Image text(Image::ARGB, bounds.getWidth(), 200, true);
    {
        juce::Graphics g(text);
        lookAndFeel.drawTooltip(g, tip, text.getWidth(), text.getHeight());
    }
    EXPECT_GT(inkBounds(text, text.getBounds()).getHeight(), (int)(1.5f * font.getHeight()));
}

namespace
{
/** A file list to draw rows for, with its own colours. */
class FileRowTest : public QzLookAndFeelTest
{
protected:
    // The base SetUp runs first and installs the look and feel. Red as the highlighted text colour
    // lets the selection test check that it is not used.
    void SetUp() override
    {
        QzLookAndFeelTest::SetUp();
        display.setColour(juce::DirectoryContentsDisplayComponent::textColourId, textColour);
        display.setColour(juce::DirectoryContentsDisplayComponent::highlightColourId, highlight);
        display.setColour(juce::DirectoryContentsDisplayComponent::highlightedTextColourId,
                          juce::Colours::red);
    }

    struct Row
    {
        int width = 600;
        bool isDirectory = false;
        bool isSelected = false;
        // A null icon means no icon is passed. The icon test expects a document image in that
        // case.
        Image* icon = nullptr;
        String name = "lesson.mp3";
        String size = "3.2 MB";
        String time = "12/05/2021 10:00";
    };

    // Draws with an empty File and index 0 into a transparent image of the row's size, using the
    // display's colours.
    Image drawRow(const Row& row)
    {
        Image image(Image::ARGB, row.width, rowHeight, true);
        juce::Graphics g(image);
        lookAndFeel.drawFileBrowserRow(g, row.width, rowHeight, juce::File(), row.name, row.icon, row.size,
                                       row.time, row.isDirectory, row.isSelected, 0, display);
        return image;
    }

    /** The width of the ink that text leaves in the default face at height. */
    static int inkWidthOf(const String& text, float height)
    {
        // The image is wide enough that the text is not clipped, and it has the baseline at row
        // height - 6 = 24.
        Image image(Image::ARGB, 1000, rowHeight, true);
        juce::Graphics g(image);
        g.setColour(juce::Colours::black);
        g.setFont(juce::Font(height));
        g.drawSingleLineText(text, 10, rowHeight - 6);
        return inkBounds(image, image.getBounds()).getWidth();
    }

    static constexpr int rowHeight = 30;
    const Colour textColour{0xff2040c0};
    const Colour highlight{0xff30c030};
    // Declaration order matters here: members are built in this order and the list takes the
    // thread by reference, the display the list. They are destroyed in reverse.
    juce::TimeSliceThread thread{"file list"};
    juce::DirectoryContentsList list{nullptr, thread};
    juce::FileListComponent display{list};
};
} // namespace

TEST_F(FileRowTest, SizeAndTimeFromWidth451InTheNamesColour)
{
    struct Case
    {
        int width;
        bool isDirectory;
        bool showsDetails;
    };
    // Width 450 hides the details and 451 shows them. A folder at 451 shows none.
    for (auto c :
         {Case{450, false, false}, Case{451, false, true}, Case{451, true, false}, Case{800, false, true}})
    {
        SCOPED_TRACE(testing::Message() << "width " << c.width << (c.isDirectory ? ", folder" : ", file"));
        Row row;
        row.width = c.width;
        row.isDirectory = c.isDirectory;
        const auto image = drawRow(row);
        // At width 451, s = 316 and d = 361. The name area then runs from 32 to 316, the size area
        // from 316 to 353, and the time area from 361 to 443, which is the width minus 8.
        const int s = juce::roundToInt(c.width * 0.7f), d = juce::roundToInt(c.width * 0.8f);
        const Rectangle<int> name(32, 0, s - 32, rowHeight), size(s, 0, d - 8 - s, rowHeight),
            time(d, 0, c.width - 8 - d, rowHeight);

        // The strongest ink in the name area must be the display's text colour.
        EXPECT_TRUE(sameColour(strongestInk(image, name), textColour));
        EXPECT_EQ(inkIn(image, size) > 0.0, c.showsDetails);
        EXPECT_EQ(inkIn(image, time) > 0.0, c.showsDetails);
        if (c.showsDetails)
        {
            EXPECT_TRUE(sameColour(strongestInk(image, size), textColour));
            EXPECT_TRUE(sameColour(strongestInk(image, time), textColour));
            // The time must end within 2 pixels of width - 8.
            EXPECT_NEAR(inkBounds(image, time).getRight(), c.width - 8, 2) << "time right-aligned";
        }
        // The last 7 columns must stay blank.
        EXPECT_EQ(inkIn(image, {c.width - 7, 0, 7, rowHeight}), 0.0);
    }
}

TEST_F(FileRowTest, SelectedRowIsFilledAndKeepsItsTextColour)
{
    Row row;
    row.isSelected = true;
    const auto image = drawRow(row);
    // The top right pixel and a pixel on the bottom row show the fill covers the whole row.
    EXPECT_EQ(image.getPixelAt(599, 0), highlight);
    EXPECT_EQ(image.getPixelAt(400, rowHeight - 1), highlight);

    bool textColourSeen = false, redSeen = false;
    // The scan starts at x 32, past the icon area.
    for (int y = 0; y < rowHeight; ++y)
        for (int x = 32; x < 600; ++x)
        {
            textColourSeen = textColourSeen || sameColour(image.getPixelAt(x, y), textColour, 12);
            redSeen = redSeen || sameColour(image.getPixelAt(x, y), juce::Colours::red, 60);
        }
    EXPECT_TRUE(textColourSeen);
    EXPECT_FALSE(redSeen) << "selected rows keep the display's text colour";
}

TEST_F(FileRowTest, IconIsCentredInItsAreaAndNeverEnlarged)
{
    // The icon area is (2, 2, 28, 26).
    const Rectangle<int> iconArea(2, 2, 28, rowHeight - 4);

    Row row;
    row.width = 300;
    const auto standard = drawRow(row);
    // Even with no icon, the area holds a document image.
    EXPECT_GT(inkIn(standard, iconArea), 10.0) << "no document image without an icon";
    // The first two columns must stay blank.
    EXPECT_EQ(inkIn(standard, {0, 0, 2, rowHeight}), 0.0);

    Image icon(Image::ARGB, 8, 8, true);
    icon.clear(icon.getBounds(), juce::Colours::orange);
    row.icon = &icon;
    const auto withIcon = drawRow(row);
    // An 8 by 8 icon centred in (2, 2, 28, 26) lands at x = 2 + (28 - 8) / 2 = 12 and y = 2 + (26
    // - 8) / 2 = 11, still 8 by 8, so it is not scaled up.
    EXPECT_EQ(inkBounds(withIcon, iconArea), Rectangle<int>(12, 11, 8, 8));
    // An interior pixel of the icon keeps its exact colour.
    EXPECT_EQ(withIcon.getPixelAt(15, 14), juce::Colours::orange);
}

TEST_F(FileRowTest, LongNamesStopWhereTheSizeBeginsOnlyWhenDetailsShow)
{
    Row row;
    row.name = "a very long lesson name about listening and repeating every sentence.mp3";
    // The size and time are cleared, so only the name can leave ink.
    row.size = row.time = {};

    row.width = 800;
    // At width 800 the size column starts at 560, so the name's ink may end at 561 at most.
    EXPECT_LE(inkBounds(drawRow(row), {0, 0, row.width, rowHeight}).getRight(),
              juce::roundToInt(800 * 0.7f) + 1);

    // At width 450 no details show, and the name must reach past x 430.
    row.width = 450;
    EXPECT_GT(inkBounds(drawRow(row), {0, 0, row.width, rowHeight}).getRight(), 450 - 20)
        << "without details the name has the whole row";
}

TEST_F(FileRowTest, TextSizesFollowTheRowHeight)
{
    Row row;
    // At 1200 wide, s is 840 and d is 960. Both columns are wide enough that neither text is cut.
    row.width = 1200;
    // The same text in both columns, so only the font height differs between them.
    row.name = row.size = "Listening 12";
    row.time = {};
    const auto image = drawRow(row);
    const int s = juce::roundToInt(row.width * 0.7f), d = juce::roundToInt(row.width * 0.8f);

    const auto name = inkBounds(image, {32, 0, s - 32, rowHeight});
    const auto size = inkBounds(image, {s, 0, d - s, rowHeight});
    // The name is drawn at 0.85 of the row height (25.5) and the size at 0.8 (24). Each ink width
    // must match a free drawing at that height within one pixel.
    EXPECT_NEAR(name.getWidth(), inkWidthOf(row.name, rowHeight * 0.85f), 1);
    EXPECT_NEAR(size.getWidth(), inkWidthOf(row.size, rowHeight * 0.8f), 1);
}
