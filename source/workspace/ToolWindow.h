#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/** A window that floats beside the main window: the notes editor, the preferences and the mixer.

    It is all that these windows do as windows on the desktop, in one place:
    - it goes on the desktop as a window of its own with a title bar and a close button only, a
      blank title unless it names itself, opaque, always on top, hidden until shown;
    - each show puts it centred on the screen, at the same place every time, above the others, as
      the active window with the keyboard focus where the window wants it; the keys typed for it
      before the window manager made it active are handed over to it (see ToolWindowKeys.cpp);
    - its texts are in the current language: set when it is built, when it is shown and when the
      language changes (setWidgetsText);
    - the command keys typed in it reach their commands, so that its own key hides it again;
      keys that edit stay in it;
    - its close button asks its question (if it has one) once: further closes are ignored while
      it asks, and the question stands above the window.
    Closing hides it; its owner deletes it. */
class ToolWindow : public juce::Component
{
public:
    /** Which keys typed in the window reach the commands of the main window's key mappings. */
    enum class CommandKeys
    {
        /** Every key that no widget of the window uses (a window without text to edit). */
        all,
        /** Only keys with Ctrl or Alt, and the function keys: a key that edits a course (Delete,
            a letter) is never run from a window the learner types in. */
        withModifiersOnly
    };

    ~ToolWindow() override;

    /** Puts the window on the desktop, hidden, where its first show finds it. */
    void putOnDesktop();
    /** Shows it as the window the learner works in next (see above). */
    void showAsActive();
    /** Whether the window's closing question is open now. */
    bool isAsking() const { return asking; }

    /** The window's texts in the current language. */
    virtual void setWidgetsText() = 0;

    /** The close button: closeByLearner, unless the window is asking already. */
    void userTriedToCloseWindow() final;
    /** Hidden while it had the keyboard, the window hands the keyboard back at once. */
    void visibilityChanged() override;

    /** The place the window is shown at: centred on the screen it is on. */
    juce::Point<int> getShowPosition() const;

    /** Puts a window of fixed size at a position, and keeps it there until the window manager has
        framed it. On Linux the framework places the frame instead of the window while it doesn't
        know the frame's size yet, and its own restore corrects for a frame that the new window may
        or may not have: either way the window opened a title bar's height away from where it was
        put. Once the frame is known, placing the window is exact. */
    class Placement : private juce::Timer
    {
    public:
        Placement(juce::Component& window, juce::Point<int> position);
        /** Reads the position from the framework's window state string. */
        Placement(juce::Component& window, const juce::String& windowState);
        ~Placement() override;

    private:
        void place();
        void timerCallback() override;

        juce::Component::SafePointer<juce::Component> window;
        juce::Point<int> position, before;
        int ticks = 0;
    };

    /** Keeps the framework's idea of the held Shift, Ctrl and Alt keys true when any window of qZ
        gains the keyboard focus, for as long as the object lives (see ToolWindowKeys.cpp). */
    static std::unique_ptr<juce::FocusChangeListener> watchHeldModifierKeys();

protected:
    explicit ToolWindow(CommandKeys commandKeys);

    /** What the close button does: ask if something would be lost, then hide. */
    virtual void closeByLearner() = 0;
    /** Gives the keyboard focus to the widget the learner types in first. */
    virtual void focusWhenShown() { grabKeyboardFocus(); }

    /** The window's question, above the window, one at a time: true for the first answer. */
    bool ask(const juce::String& title, const juce::String& message, const juce::String& firstAnswer,
             const juce::String& secondAnswer);

private:
    class KeyHandOver;
    class CommandKeyListener;

    /** Focuses the window as focusWhenShown does, now or once the window manager made it the
        active window, and hands it the keys typed for it meanwhile (ToolWindowKeys.cpp). */
    void handOverKeys();
    /** Gives the keyboard to window at once, and checks the modifier keys of the first key typed
        there (ToolWindowKeys.cpp). */
    void returnKeyboardTo(juce::Component& window);
    /** The window that gets the keyboard when this one hides: the one the learner came from while
        it shows, else the first other window of qZ that shows and isn't a tool window. */
    juce::Component* windowToReturnTo() const;

    std::unique_ptr<CommandKeyListener> commandKeyListener;
    std::unique_ptr<Placement> placement;
    // The window the learner came from, which gets the keyboard back when this one hides.
    juce::Component::SafePointer<juce::Component> previousWindow;
    std::shared_ptr<KeyHandOver> keyHandOver;
    bool asking = false;

    JUCE_DECLARE_NON_COPYABLE(ToolWindow)
};
