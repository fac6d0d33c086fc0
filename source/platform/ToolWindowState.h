#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** What the window manager is told about a tool window each time it is shown.

    The framework tells X a window's stacking and taskbar state (above the others, no taskbar
    entry) once, when it makes the window. The window manager drops that state whenever the
    window is hidden, so a tool window shown again lay under the main window at the next click.
    It also gives no size limits for a window that doesn't resize, and the window manager then
    offers to maximise it. So before each show, while the window is still hidden, the state and
    a fixed size are written again. Does nothing without a display or a window. */
class ToolWindowState
{
public:
    /** For a hidden window on the desktop: above the others (when the component is always on
        top), without a taskbar entry (unless its style asks for one), and, when its style isn't
        resizable, fixed at its present size; kept where it was put. */
    static void prepareToShow(juce::Component& window);

    ToolWindowState() = delete;
};
