// The about window: its timeline step by step, the window on the screen with its timer, the
// three ways it closes, the command that opens it and the shut-down that closes it in time.
#include "workspace/AnimateSplash.h"

#include "engine/Translations.h"

#include "workspace/BaseComponent.h"
#include "workspace/CommandCenter.h"
#include "workspace/Main.h"
#include "workspace/MainComponent.h"
#include "workspace/MainWindow.h"
#include "workspace/SplashAnimation.h"

#include "harness/OpenCourse.h"
#include "harness/OpenWorkspace.h"

#include <gtest/gtest.h>

namespace
{
/** Steps the timeline until this many milliseconds have passed. */
void advanceTo(SplashAnimation& animation, int ms)
{
    // Loops one step at a time, so a target between steps ends on the next step; advanceTo(6030)
    // stops at 6030, one step past 6000. An ended timeline fails the assertion, which leaves only
    // this helper.
    while (animation.getElapsedMs() < ms)
        ASSERT_TRUE(animation.advance()) << "ended at " << animation.getElapsedMs();
}

/** An about window on the screen, watched so that a test sees it delete itself. */
struct ShownSplash
{
    // The window is allocated with new and never owned here: it deletes itself when it closes, and
    // the SafePointer then reads null.
    explicit ShownSplash(double seconds) : window(new AnimateSplash()) { window->show(seconds); }
    // Deletes only a window that has not closed; a closed one leaves a null pointer, and deleting
    // null does nothing.
    ~ShownSplash() { delete window.getComponent(); }

    bool closes() const
    {
        // Pumps the message loop for up to ten seconds until the SafePointer has gone null, that
        // is, until the window deleted itself.
        return OpenCourse::pumpUntil([this] { return window == nullptr; }, 10000);
    }

    juce::Component::SafePointer<AnimateSplash> window;
};
} // namespace

TEST(SplashAnimation, BringsTheTextsIntoPlaceStepByStep)
{
    int creditIndex = 0;
    // creditIndex is passed by reference and written back by the timeline. The 3 matches the three
    // credit lines the turns below cycle through.
    SplashAnimation animation(creditIndex, 3);
    // The duration is in seconds, so 900.0 is fifteen minutes: far longer than the 6030 ms stepped
    // here.
    animation.start(900.0);
    EXPECT_EQ(animation.getTitleDrop(), 310);
    EXPECT_EQ(animation.getFadeLevel(), 0.0f);

    const struct
    {
        int ms;
        int titleDrop;
        int creditLift;
        int versionShift;
        bool firstCredit, creditsByTurn, version;
        float fade;
    } cases[] = {
        {30, 302, 300, 400, false, false, false, 30.0f / 3200},
        {870, 78, 300, 400, false, false, false, 870.0f / 3200},
        {900, 70, 294, 400, true, false, false, 900.0f / 3200},
        {1170, 0, 240, 400, true, false, false, 1170.0f / 3200},
        {1620, 0, 150, 400, true, false, false, 1620.0f / 3200},
        {2340, 0, 6, 400, true, false, false, 2340.0f / 3200},
        {2400, 0, 0, 392, true, false, true, 0.75f},
        {3000, 0, 0, 232, true, false, true, 3000.0f / 3200},
        {3870, 0, 0, 0, true, false, true, 1.0f},
        {5970, 0, 0, 0, true, false, true, 1.0f},
        {6000, 0, 0, 0, false, true, true, 1.0f},
    };
    for (const auto& c : cases)
    {
        advanceTo(animation, c.ms);
        EXPECT_EQ(animation.getTitleDrop(), c.titleDrop) << c.ms;
        EXPECT_EQ(animation.getCreditLift(), c.creditLift) << c.ms;
        EXPECT_EQ(animation.getVersionShift(), c.versionShift) << c.ms;
        EXPECT_EQ(animation.showsFirstCredit(), c.firstCredit) << c.ms;
        EXPECT_EQ(animation.showsCreditsByTurn(), c.creditsByTurn) << c.ms;
        EXPECT_EQ(animation.showsVersion(), c.version) << c.ms;
        EXPECT_FLOAT_EQ(animation.getFadeLevel(), c.fade) << c.ms;
    }

    // From 6 s on only the credit line changes.
    EXPECT_FALSE(animation.onlyCreditChanges());
    advanceTo(animation, 6030);
    EXPECT_TRUE(animation.onlyCreditChanges());
}

TEST(SplashAnimation, CreditLinesTakeTurnsAndALaterWindowGoesOnFromThere)
{
    int creditIndex = 0;
    const struct
    {
        int ms;
        int index;
    } turns[] = {{6000, 0}, {7770, 0}, {7800, 1}, {11670, 1}, {11700, 2}, {15600, 0}};

    SplashAnimation first(creditIndex, 3);
    first.start(900.0);
    for (const auto& t : turns)
    {
        advanceTo(first, t.ms);
        EXPECT_EQ(first.getCreditIndex(), t.index) << t.ms;
    }
    advanceTo(first, 19500);
    // Stopped at 19500 ms, the shared index records the line reached, so a later timeline built on
    // it continues from there.
    EXPECT_EQ(creditIndex, 1);

    // The next window shows the first line first, then the line where the last one stopped.
    SplashAnimation second(creditIndex, 3);
    second.start(900.0);
    advanceTo(second, 6000);
    EXPECT_EQ(second.getCreditIndex(), 1);
    advanceTo(second, 7800);
    EXPECT_EQ(second.getCreditIndex(), 2);
}

TEST(SplashAnimation, EndsWhenItsTimeIsUp)
{
    int creditIndex = 0;
    SplashAnimation animation(creditIndex, 3);
    // 0.3 s is ten 30 ms steps: nine advances report more to come, and the tenth reports the end
    // at 300 ms.
    animation.start(0.3);
    for (int step = 1; step < 10; ++step)
        EXPECT_TRUE(animation.advance()) << step;
    EXPECT_FALSE(animation.advance());
    EXPECT_EQ(animation.getElapsedMs(), 300);
}

//==============================================================================
TEST(AnimateSplash, ShowsABorderlessModalWindowOnTopWithTheCreditsOfQzAndItsLibraries)
{
    ShownSplash splash(900.0);
    auto& window = *splash.window;
    EXPECT_TRUE(window.isOnDesktop());
    EXPECT_TRUE(window.isAlwaysOnTop());
    EXPECT_TRUE(window.isCurrentlyModal());
    EXPECT_TRUE(window.isOpaque());
    EXPECT_EQ(window.getWidth(), 530);
    EXPECT_EQ(window.getHeight(), 380);
    EXPECT_EQ(window.getAnimation().getDurationSeconds(), 900.0);
    const auto styles = window.getPeer()->getStyleFlags();
    EXPECT_NE(styles & juce::ComponentPeer::windowIsTemporary, 0);
    EXPECT_EQ(styles & juce::ComponentPeer::windowHasTitleBar, 0);
    const auto screen =
        juce::Desktop::getInstance().getDisplays().getDisplayForRect(window.getScreenBounds());
    ASSERT_NE(screen, nullptr);
    // Allows one pixel so that rounding, when the window is centred in the screen's usable area,
    // still passes.
    EXPECT_LE(window.getScreenBounds().getCentre().getDistanceFrom(screen->userArea.getCentre()), 1);

    EXPECT_EQ(window.getProductName(), TRANS("Sablewick"));
    // The version number is appended after translating the label, so only "Version: " goes through
    // the translation lookup.
    EXPECT_EQ(window.getVersionLine(), TRANS("Version: ") + "2.3.0402");
    const auto credits = window.getCreditLines().joinIntoString("\n");
    EXPECT_TRUE(window.getCreditLines()[0].contains("qZ"));
    for (auto* library :
         {"JUCE", "libmpg123", "libvorbis", "libFLAC", "libcdio", "GLib", "fontconfig", "zlib"})
        EXPECT_TRUE(credits.contains(library)) << library;
}

TEST(AnimateSplash, TheProductNameIsDrawnLargeInTheInterfacesLanguage)
{
    const struct
    {
        juce::String translations, productName;
    } languages[] = {{Translations::trans_cn_h(), juce::String::fromUTF8("塞布维克")},
                     {Translations::trans_tw_h(), juce::String::fromUTF8("塞布維克")}};
    for (const auto& language : languages)
    {
        // The framework takes ownership of the new mappings, so each pass replaces the previous
        // language without freeing it here.
        juce::LocalisedStrings::setCurrentMappings(new juce::LocalisedStrings(language.translations, false));
        AnimateSplash window;
        EXPECT_EQ(window.getProductName(), language.productName);
    }
    // Clears the mappings so that the Chinese texts do not carry over into later tests.
    juce::LocalisedStrings::setCurrentMappings(nullptr);
}

TEST(AnimateSplash, ItsAnimationMovesWithItsTimerAndNotWithPainting)
{
    ShownSplash splash(900.0);
    auto& window = *splash.window;

    // However often it is painted, a window whose timer hasn't run stays where it started.
    const auto before = window.getAnimation().getTitleDrop();
    // Snapshots paint the window twenty times without running its timer; the elapsed time must
    // stay at 0.
    for (int i = 0; i < 20; ++i)
        window.createComponentSnapshot(window.getLocalBounds());
    EXPECT_EQ(window.getAnimation().getElapsedMs(), 0);
    EXPECT_EQ(window.getAnimation().getTitleDrop(), before);

    ASSERT_TRUE(OpenCourse::pumpUntil([&] { return window.getAnimation().getElapsedMs() >= 300; }));
    // The title drop follows whole steps of the timer. At 300 ms, 10 steps give 310 − 80 = 230;
    // the result is floored at 0.
    const int steps = window.getAnimation().getElapsedMs() / SplashAnimation::stepMs;
    EXPECT_EQ(window.getAnimation().getTitleDrop(), juce::jmax(0, 310 - 8 * steps));

    // What it paints follows: darker at the start of the drawn fade-in than later on.
    const auto brightness = [&window]
    {
        const auto image = window.createComponentSnapshot(window.getLocalBounds());
        // Samples one pixel near the corner, where the fade-in darkens the background, so the
        // brightness tracks the fade level.
        return image.getPixelAt(20, 20).getPerceivedBrightness();
    };
    const float early = brightness();
    ASSERT_TRUE(OpenCourse::pumpUntil([&] { return window.getAnimation().getFadeLevel() >= 0.6f; }));
    EXPECT_GT(brightness(), early);
}

TEST(AnimateSplash, ClosesOnAClickOnEscapeWhenItsTimeIsUpAndWithItsModalState)
{
    {
        // Other keys are not its business.
        ShownSplash splash(900.0);
        // keyPressed returns false so that these keys go on to other listeners, and the window
        // stays open.
        EXPECT_FALSE(splash.window->keyPressed(juce::KeyPress('a')));
        EXPECT_FALSE(splash.window->keyPressed(juce::KeyPress(juce::KeyPress::returnKey)));
        ASSERT_NE(splash.window, nullptr);

        auto* peer = splash.window->getPeer();
        // Escape is sent through the peer, the path a real key press takes.
        peer->handleKeyPress(juce::KeyPress(juce::KeyPress::escapeKey));
        EXPECT_TRUE(splash.closes());
        EXPECT_EQ(AnimateSplash::getNumOpenWindows(), 0);
    }
    {
        // Clicked during the fade-in.
        ShownSplash splash(900.0);
        auto* peer = splash.window->getPeer();
        const auto now = juce::Time::currentTimeMillis();
        const juce::Point<float> inside(100.0f, 100.0f);
        // A press and, 50 ms later, a release at (100, 100), inside the 530×380 window, make one
        // click.
        peer->handleMouseEvent(juce::MouseInputSource::InputSourceType::mouse, inside,
                               juce::ModifierKeys::leftButtonModifier, 0.0f, 0.0f, now);
        peer->handleMouseEvent(juce::MouseInputSource::InputSourceType::mouse, inside, juce::ModifierKeys(),
                               0.0f, 0.0f, now + 50);
        EXPECT_TRUE(splash.closes());
    }
    {
        // Whatever else ends its modal state closes it as well.
        ShownSplash splash(900.0);
        // Ends the modal state from outside the window, with no click or key involved.
        splash.window->exitModalState(0);
        EXPECT_TRUE(splash.closes());
    }
    {
        // A 0.3 s timeline ends after ten steps; the window closes itself and leaves no modal
        // component behind.
        ShownSplash splash(0.3);
        EXPECT_TRUE(splash.closes());
        EXPECT_FALSE(juce::ModalComponentManager::getInstance()->getNumModalComponents() > 0);
    }
}

TEST(AnimateSplash, TheCommandOpensItForFifteenMinutesAndShutDownClosesIt)
{
    qzApplication app;
    app.initialise({});
    ASSERT_NE(app.getMainWindow(), nullptr);
    auto& commands = *app.getMainWindow()->getBaseComponent().getMainComponent().getCommandCenter();
    // The command goes through the main component's command center, the same path a menu item or
    // key mapping takes.
    ASSERT_TRUE(
        commands.perform(juce::ApplicationCommandTarget::InvocationInfo(CommandCenter::aboutApplication)));

    ASSERT_EQ(AnimateSplash::getNumOpenWindows(), 1);
    // The splash is expected to be the only modal component, so index 0 must be it.
    auto* window =
        dynamic_cast<AnimateSplash*>(juce::ModalComponentManager::getInstance()->getModalComponent(0));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->getAnimation().getDurationSeconds(), 900.0);

    // The window draws with the application's look and feel, which goes with the application
    // object: shut-down closes the window first.
    app.shutdown();
    EXPECT_EQ(AnimateSplash::getNumOpenWindows(), 0);
}
