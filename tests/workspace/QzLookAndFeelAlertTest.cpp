// The application's alert windows, answered with real key presses under the window manager.
// The test framework comes before the X headers, whose macros (None, Bool) clash with its names.
#include <gtest/gtest.h>

#include <cstring>

#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include "workspace/QzLookAndFeel.h"

#include "harness/ModalAnswerer.h"

using juce::String;

namespace
{
::Display* display()
{
    auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
    return windowSystem != nullptr ? windowSystem->getDisplay() : nullptr;
}

/** The keymap that X sends when a window gains the keyboard focus. Its first byte stands for
    keycodes 0 to 7, which the protocol leaves out: Xlib leaves that byte as it found it in
    memory. Here its bit 0, the state that keycode 0 gets, is set, as it sometimes is on a real
    server. The event can't travel through the server, which drops that byte: it is put into the
    framework's queue of X events, to be read with the next event that arrives. */
void queueKeymapWithKeycodeZeroDown()
{
    XEvent event;
    std::memset(&event, 0, sizeof(event));
    event.xkeymap.type = KeymapNotify;
    event.xkeymap.display = display();
    event.xkeymap.key_vector[0] = 1;
    juce::XWindowSystemUtilities::ScopedXLock lock;
    XPutBackEvent(display(), &event);
}

/** A press and a release of the key with this keysym, typed through the X server's test
    extension into the focused window, as a learner types it. */
void typeKey(KeySym keysym)
{
    juce::ChildProcess xdotool;
    const auto name = String(XKeysymToString(keysym));
    ASSERT_TRUE(xdotool.start(juce::StringArray{"xdotool", "key", name}, 0)) << "xdotool did not start";
    ASSERT_TRUE(xdotool.waitForProcessToFinish(5000)) << "xdotool did not finish";
    juce::MessageManager::getInstance()->runDispatchLoopUntil(100);
}

/** Waits until the window has the keyboard focus, and a little longer for the keymap that X sends
    after it, which would replace the one this test queues. */
void waitUntilFocused(juce::Component& window)
{
    auto* mm = juce::MessageManager::getInstance();
    for (int i = 0; i < 100 && (window.getPeer() == nullptr || !window.getPeer()->isFocused()); ++i)
        mm->runDispatchLoopUntil(20);
    mm->runDispatchLoopUntil(100);
}

class QzLookAndFeelAlertTest : public testing::Test
{
protected:
    void SetUp() override { juce::LookAndFeel::setDefaultLookAndFeel(&lookAndFeel); }
    void TearDown() override { juce::LookAndFeel::setDefaultLookAndFeel(nullptr); }

    /** Opens a box with two (OK, Cancel) or three (Save, Discard, Cancel) Chinese buttons; once it
        has the focus, the keymap arrives and then the key. Returns the box's result. */
    int answerWithKey(int numButtons, KeySym key)
    {
        ModalAnswerer answerer;
        answerer.handle(
            [key](juce::Component& window)
            {
                waitUntilFocused(window);
                queueKeymapWithKeycodeZeroDown();
                typeKey(key);
            });

        const auto ok = String::fromUTF8("确定");
        const auto cancel = String::fromUTF8("取消");
        const auto title = String::fromUTF8("确认");
        const auto text = String::fromUTF8("确定要归档这门课程吗？");
        int result = -1;
        if (numButtons == 2)
            result = juce::AlertWindow::showOkCancelBox(juce::MessageBoxIconType::QuestionIcon, title, text,
                                                        ok, cancel)
                         ? 1
                         : 0;
        else
            result = juce::AlertWindow::showYesNoCancelBox(juce::MessageBoxIconType::QuestionIcon, title,
                                                           text, String::fromUTF8("保存"),
                                                           String::fromUTF8("放弃"), cancel);
        answerer.expectDone();
        return result;
    }

    QzLookAndFeel lookAndFeel;
};
} // namespace

// Keycode 0 stands for every character that has no key, such as the first character of a Chinese
// button text: a box whose buttons answered to those would press one of them by itself.
TEST_F(QzLookAndFeelAlertTest, ReturnPressesTheFirstButtonAndEscapeTheLast)
{
    struct Case
    {
        int numButtons;
        KeySym key;
        int expected;
    };
    const Case cases[] = {
        {2, XK_Return, 1},
        {2, XK_Escape, 0},
        {3, XK_Return, 1},
        {3, XK_Escape, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(answerWithKey(c.numButtons, c.key), c.expected)
            << c.numButtons << " buttons, key " << (int)c.key;
}
