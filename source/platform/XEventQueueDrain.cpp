// The framework's X11 declarations (its display and its table of Xlib functions) are needed here
// only; they come with the framework's header when asked for.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include "platform/XEventQueueDrain.h"

#include <juce_events/native/juce_linux_EventLoopInternal.h>
#include <juce_gui_basics/juce_gui_basics.h>

XEventQueueDrain::XEventQueueDrain()
{
    startTimer(intervalMs);
}

XEventQueueDrain::~XEventQueueDrain()
{
    stopTimer();
}

void XEventQueueDrain::timerCallback()
{
    auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
    auto* display = windowSystem != nullptr ? windowSystem->getDisplay() : nullptr;
    if (display == nullptr)
        return;

    auto* x = juce::X11Symbols::getInstance();
    int connection = -1;
    {
        juce::XWindowSystemUtilities::ScopedXLock lock;
        // Only what is queued already: this reads nothing from the socket.
        if (x->xEventsQueued(display, QueuedAlready) == 0)
            return;
        connection = x->xConnectionNumber(display);
    }
    // The framework's own reading of the connection, as when the socket has data: it takes every
    // queued event in turn and dispatches it to its window.
    juce::LinuxEventLoopInternal::invokeEventLoopCallbackForFd(connection);
}
