#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** Puts the keyboard focus into a tool window that was just shown, once it has it to give, and
    keeps the keys typed for it until then.

    A window that was shown has the focus only when the window manager has made it the active
    window, a moment later. Focus asked for before that is refused, and when the window then
    becomes active the framework focuses its first widget instead. So the focus is given at once
    when the window already has it, and otherwise at the first focus change inside the window.

    Keys typed in that moment still reach the window that had the focus, usually the main window,
    whose key mappings would run them as commands on the course (Delete removed a sentence that
    way, "s" split one). So until the new window has the focus, the keys that window gets are
    held back and then handed to the new window, as if typed there. A window that never becomes
    active (or a click back in the old window) ends the wait, and the held keys are dropped. */
class ToolWindowFocus : private juce::FocusChangeListener, private juce::KeyListener, private juce::Timer
{
public:
    ToolWindowFocus();
    ~ToolWindowFocus() override;

    /** Runs focus (which grabs the keyboard focus for a widget of window) now, and again when the
        window first gets the focus, unless the widget already had it. Replaces an earlier wish. */
    void give(juce::Component& window, std::function<void()> focus);

private:
    /** How long a shown window may take to become active before the wait ends. */
    static constexpr int longestWaitMs = 5000;

    void globalFocusChanged(juce::Component* focusedComponent) override;
    bool keyPressed(const juce::KeyPress& key, juce::Component* origin) override;
    bool keyStateChanged(bool isKeyDown, juce::Component* origin) override;
    void timerCallback() override;

    bool hasFocusInside() const;
    void holdKeysOf(juce::Component* window);
    void stopHoldingKeys();
    void end();

    juce::Component::SafePointer<juce::Component> pendingWindow;
    std::function<void()> pendingFocus;
    juce::Component::SafePointer<juce::Component> keySource;
    juce::Array<juce::KeyPress> heldKeys;

    JUCE_DECLARE_NON_COPYABLE(ToolWindowFocus)
};
