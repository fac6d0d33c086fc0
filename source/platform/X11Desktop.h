#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** What qZ tells the X window manager and asks the X server about its windows, where the framework
    says too little or too late. Each call does nothing (or answers false) without a display or a
    window. The events that a question read with its answer are handed on by XEventQueueDrain. */
class X11Desktop
{
public:
    X11Desktop() = delete;

    /** For a hidden window on the desktop, written before each show.

        The framework tells X a window's stacking and taskbar state (above the others, no taskbar
        entry) once, when it makes the window. The window manager drops that state whenever the
        window is hidden, so a window shown again lay under the main window at the next click. It
        also gives no size limits for a window that doesn't resize, and the window manager then
        offers to maximise it. So the state is written again: above the others (when the component
        is always on top), without a taskbar entry (unless its style asks for one), at the place it
        was put, and, when its style isn't resizable, fixed at its present size. */
    static void prepareToShow(juce::Component& window);

    /** Tells the window manager that the window box belongs to owner (before box is shown): it
        then keeps box above owner, also when owner is clicked. */
    static void keepAbove(juce::Component& box, juce::Component& owner);

    /** Gives the keyboard to a shown window now, without waiting for the window manager. */
    static void giveKeyboardTo(juce::Component& window);

    /** Whether the keyboard is held by a window of another program now. False while it is on a
        window of qZ, and while it is on no window at all (or on the window manager's own, where
        openbox puts it then), as for a moment when the window manager moves it between two
        windows of qZ; false too when X can't be asked. */
    static bool keyboardIsWithAnotherProgram();

    /** The Shift, Ctrl and Alt keys that X reports held now, as the framework's modifier flags;
        false when X can't be asked. */
    static bool heldModifierKeys(int& flags);

    /** Whether events that X sent are read but not yet handled by the framework. Asked right after
        another question to X, these are events sent before its answer: the answer is then ahead of
        what the framework has seen. */
    static bool eventsAwaitHandling();
};
