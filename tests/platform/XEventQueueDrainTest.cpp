// X events that an Xlib call made outside the framework's reading has already taken off the
// socket still reach their windows.
// GoogleTest before Xlib's headers, whose macros (None, Bool) its own names would meet.
#include <gtest/gtest.h>

#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include "platform/XEventQueueDrain.h"

#include "harness/OpenCourse.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
struct ClickCounter : juce::Component
{
    void mouseDown(const juce::MouseEvent&) override { ++downs; }
    void mouseUp(const juce::MouseEvent&) override { ++ups; }
    int downs = 0, ups = 0;
};

/** Sends a press or release of the left button at (x, y) of the window to the framework's own
    connection, as the server would. */
void sendButton(::Display* display, ::Window window, int type, int x, int y)
{
    XEvent event{};
    event.xbutton.type = type;
    event.xbutton.display = display;
    event.xbutton.window = window;
    event.xbutton.root = DefaultRootWindow(display);
    event.xbutton.time = CurrentTime;
    event.xbutton.x = x;
    event.xbutton.y = y;
    event.xbutton.button = Button1;
    event.xbutton.state = type == ButtonRelease ? Button1Mask : 0;
    event.xbutton.same_screen = True;
    XSendEvent(display, window, False, type == ButtonPress ? ButtonPressMask : ButtonReleaseMask, &event);
}
} // namespace

// The click comes back on the framework's connection, and a sync (as a repaint or a pointer query
// makes) reads it into Xlib's queue before the message loop has looked at the socket: nothing more
// comes from the server, so only a look into the queue finds it.
TEST(XEventQueueDrain, AClickAlreadyReadIntoXlibsQueueReachesItsComponent)
{
    XEventQueueDrain drain;
    ClickCounter window;
    window.setSize(200, 120);
    window.addToDesktop(juce::ComponentPeer::windowHasTitleBar);
    window.setVisible(true);
    ASSERT_TRUE(OpenCourse::waitUntilFramed(window, 30000));
    // The window manager's answers to the new window are handled before the click.
    juce::MessageManager::getInstance()->runDispatchLoopUntil(200);

    auto* display = juce::XWindowSystem::getInstance()->getDisplay();
    ASSERT_NE(display, nullptr);
    const auto native = (::Window)window.getPeer()->getNativeHandle();
    {
        juce::XWindowSystemUtilities::ScopedXLock lock;
        sendButton(display, native, ButtonPress, 50, 40);
        sendButton(display, native, ButtonRelease, 50, 40);
        XSync(display, False);
        ASSERT_GE(XEventsQueued(display, QueuedAlready), 2) << "the click waits in Xlib's queue";
    }

    // Only a safety net: on a loaded machine the message loop may come round late.
    EXPECT_TRUE(OpenCourse::pumpUntil([&] { return window.ups > 0; }, 10000));
    EXPECT_EQ(window.downs, 1);
    EXPECT_EQ(window.ups, 1);
}
