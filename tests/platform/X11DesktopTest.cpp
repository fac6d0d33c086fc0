// A key that reaches qZ while it asks X something outside the framework's event handling (the
// held modifier keys, where the keyboard is) is handled all the same: read together with the
// answer, it waited otherwise until X sent something more, which an idle desktop never does. The
// test program, like qZ, runs an XEventQueueDrain.
#include <gtest/gtest.h>

// After the test framework's header, whose names X's macros would replace.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include "platform/X11Desktop.h"

#include <functional>

namespace
{
/** A window on the desktop that counts the keys typed in it. */
class KeyCountingWindow : public juce::Component
{
public:
    KeyCountingWindow()
    {
        setSize(200, 100);
        setWantsKeyboardFocus(true);
        addToDesktop(juce::ComponentPeer::windowHasTitleBar);
        setVisible(true);
    }
    ~KeyCountingWindow() override { removeFromDesktop(); }

    bool keyPressed(const juce::KeyPress&) override
    {
        ++keys;
        return true;
    }

    int keys = 0;
};

/** Sends the letter a to window, as X delivers a key typed while the window has the keyboard. */
void sendKeyTo(juce::Component& window)
{
    auto* display = juce::XWindowSystem::getInstance()->getDisplay();
    auto* x = juce::X11Symbols::getInstance();
    juce::XWindowSystemUtilities::ScopedXLock lock;
    XEvent event{};
    event.xkey.type = 2; // X names it KeyPress, a name the framework takes for its own class
    event.xkey.display = display;
    event.xkey.window = (::Window)window.getPeer()->getNativeHandle();
    event.xkey.root = x->xRootWindow(display, x->xDefaultScreen(display));
    event.xkey.same_screen = True;
    event.xkey.keycode = x->xKeysymToKeycode(display, XK_a);
    x->xSendEvent(display, event.xkey.window, False, NoEventMask, &event);
    x->xFlush(display);
}

/** Runs the message loop until done() or for at most five seconds; done() at the end. */
bool pumpUntil(const std::function<bool()>& done)
{
    for (int i = 0; i < 250 && !done(); ++i)
        juce::MessageManager::getInstance()->runDispatchLoopUntil(20);
    return done();
}
} // namespace

TEST(X11Desktop, KeysReadWithAnAnswerAreHandled)
{
    if (juce::XWindowSystem::getInstance()->getDisplay() == nullptr)
        GTEST_SKIP() << "no display";

    const std::pair<const char*, std::function<void()>> questions[] = {
        {"held modifier keys",
         []
         {
             int flags = 0;
             X11Desktop::heldModifierKeys(flags);
         }},
        {"keyboard with another program", [] { X11Desktop::keyboardIsWithAnotherProgram(); }},
    };
    for (const auto& [name, ask] : questions)
    {
        SCOPED_TRACE(name);
        KeyCountingWindow window;
        // Shown, and every key sent so far handled: the framework has read all that X sent.
        sendKeyTo(window);
        ASSERT_TRUE(pumpUntil([&] { return window.keys == 1 && !X11Desktop::eventsAwaitHandling(); }));
        // Sent before the question, the key comes in with the answer.
        sendKeyTo(window);
        ask();
        EXPECT_TRUE(pumpUntil([&] { return window.keys == 2; })) << window.keys << " keys";
    }
}
