#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <map>

/** Keeps every window qZ opens, frame and all, inside the usable area of its screen.

    The framework centres a new window as if it had no frame, and the window manager then adds the
    title bar and borders around it: on a small screen (a 1366 x 768 laptop) a tall window such as
    the course library had its bottom edge and its buttons below the screen, out of reach. So
    every window on the desktop is checked as it is shown, once the window manager has framed it,
    and moved (and, where it is larger than the area, made smaller) until it lies inside the
    screen's user area. One watcher serves every window, so no window needs code of its own; a
    window the learner moves afterwards is left where it is put. Message thread only. */
class ScreenFit : private juce::Timer
{
public:
    ScreenFit();
    ~ScreenFit() override;

    /** The bounds for a window (without its frame) so that the window with this frame lies
        inside the area: moved in, and no larger than the area leaves room for. */
    static juce::Rectangle<int> fitWithin(juce::Rectangle<int> window, juce::BorderSize<int> frame,
                                          juce::Rectangle<int> area);

    /** Fits one window now, counting its frame as the window manager reports it (none when not
        yet known); true when it was already inside. */
    static bool fitOnScreen(juce::Component& window);

private:
    void timerCallback() override;

    /** How many checks each shown window still gets: the window manager may report the place it
        chose a little after the frame. */
    std::map<juce::Component*, int> checksLeft;

    static constexpr int checkIntervalMs = 50;
    static constexpr int checksPerShow = 20;

    JUCE_DECLARE_NON_COPYABLE(ScreenFit)
};
