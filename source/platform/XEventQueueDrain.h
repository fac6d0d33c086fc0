#pragma once

#include <juce_events/juce_events.h>

/** Has the framework handle the X events that Xlib already holds in its own queue.

    The framework reads X events only when the X connection's socket has data for it. Every Xlib
    call that waits for an answer (a sync, a pointer or focus query, a property read, a paint's
    completion) first reads whatever events have come in meanwhile into Xlib's queue; made outside
    the framework's own reading (from a timer, a repaint, an asynchronous message), it leaves them
    there while the socket stays quiet. A click, its release or a change of the keyboard focus then
    waited unseen until the next event came in: with the pointer held still, never. On a busy
    machine this swallowed clicks in the colour selector and kept a window from learning that it
    had the keyboard.

    While it lives, the queue is looked at a few dozen times a second (a look costs no request to
    the server), and whatever waits there is handed to the framework's reading. Create it on the
    message thread once the framework's GUI is initialised; without a display it does nothing. */
class XEventQueueDrain : private juce::Timer
{
public:
    XEventQueueDrain();
    ~XEventQueueDrain() override;

private:
    void timerCallback() override;

    // Short enough that a waiting click is handled before the learner could notice.
    static constexpr int intervalMs = 20;

    JUCE_DECLARE_NON_COPYABLE(XEventQueueDrain)
};
