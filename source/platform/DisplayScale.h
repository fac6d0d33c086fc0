#pragma once

#include <juce_core/juce_core.h>

/** The interface scale that the desktop asks for.

    The framework follows only GNOME's own scale setting. KDE, Xfce and most other X sessions
    (and a learner's own `xrdb`) ask for larger text through `Xft.dpi` in the X resources, which
    the framework doesn't read: on such a high-resolution screen qZ drew everything at its smallest
    while the window manager's title bars grew. Where the framework found no scale, the whole
    interface is scaled by that resolution over the usual 96 dots per inch. */
class DisplayScale
{
public:
    DisplayScale() = delete;

    /** `Xft.dpi` from the X resources of the display, as the session or `xrdb` set it; 0 when it
        is not set, not a number, or there is no display. */
    static double xftDpi();

    /** The value of `Xft.dpi` in X resources text ("Xft.dpi:\t144\n..."); 0 when it is missing
        or not a positive number. */
    static double xftDpiIn(const juce::String& resources);

    /** The interface scale for a resolution: dpi / 96, and 1 for 96 or less (a smaller one is
        a request for smaller fonts, which the interface's fixed layouts can't follow). */
    static double scaleForDpi(double dpi);

    /** Scales every window by the desktop's `Xft.dpi` where the framework found no scale of its
        own. Call before the first window is made. */
    static void followXftDpi();
};
