#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** Puts the keyboard focus into a tool window that was just shown, once it has it to give.

    A window that was shown has the focus only when the window manager has made it the active
    window, a moment later. Focus asked for before that is refused, and when the window then
    becomes active the framework focuses its first widget instead. So the focus is given at once
    when the window already has it, and otherwise at the first focus change inside the window. */
class ToolWindowFocus : private juce::FocusChangeListener
{
public:
    ToolWindowFocus();
    ~ToolWindowFocus() override;

    /** Runs focus (which grabs the keyboard focus for a widget of window) now, and again when the
        window first gets the focus, unless the widget already had it. Replaces an earlier wish. */
    void give(juce::Component& window, std::function<void()> focus);

private:
    void globalFocusChanged(juce::Component* focusedComponent) override;
    bool hasFocusInside() const;

    juce::Component::SafePointer<juce::Component> pendingWindow;
    std::function<void()> pendingFocus;

    JUCE_DECLARE_NON_COPYABLE(ToolWindowFocus)
};
