// The keys of tool windows: the keys typed for a window before it became the active one, the
// command keys typed in it, and the modifier keys held when any window of qZ gains the focus.
#include "workspace/ToolWindow.h"

#include "platform/ShiftedKeyListener.h"
#include "platform/X11Desktop.h"
#include "workspace/Main.h"

#include <functional>

namespace
{
constexpr int keyboardModifiers =
    juce::ModifierKeys::shiftModifier | juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::altModifier;

/** The window on the desktop whose keys the learner types now, other than the given one. */
juce::Component* activeWindowOtherThan(const juce::Component& window)
{
    auto& desktop = juce::Desktop::getInstance();
    for (int i = desktop.getNumComponents(); --i >= 0;)
    {
        auto* candidate = desktop.getComponent(i);
        auto* peer = candidate->getPeer();
        if (candidate != &window && peer != nullptr && peer->isFocused())
            return candidate;
    }
    return nullptr;
}

/** Sets the framework's held Shift, Ctrl and Alt keys to those X reports held; false when X can't
    be asked, or when key events sent before X's answer still wait for the framework. Then only
    an Alt that X reports up is let go, and Shift and Ctrl stay as the framework has them.

    X answers with the keys held now, and a busy qZ reads the keys typed a while ago. With Ctrl+,
    typed and Ctrl released before qZ read the comma, X reports Ctrl up while the framework rightly
    holds it for the comma still to come: replaced, the comma arrived alone and was typed as text,
    or did nothing where it should have opened or hidden a window. An Alt is different: after
    Alt+F4 its release went to the window manager, and the framework would hold it for ever, so
    that the Delete typed next arrived as Alt+Delete. */
bool refreshHeldModifierKeys()
{
    int flags = 0;
    if (!X11Desktop::heldModifierKeys(flags))
        return false;
    auto& modifiers = juce::ModifierKeys::currentModifiers;
    if (X11Desktop::eventsAwaitHandling())
    {
        if ((flags & juce::ModifierKeys::altModifier) == 0)
            modifiers = modifiers.withoutFlags(juce::ModifierKeys::altModifier);
        return false;
    }
    modifiers = modifiers.withoutFlags(keyboardModifiers).withFlags(flags);
    return true;
}

/** A key that never types or edits: one with Ctrl or Alt, or a function key. */
bool isCommandOnlyKey(const juce::KeyPress& key)
{
    const auto modifiers = key.getModifiers();
    const int code = key.getKeyCode();
    return modifiers.isCtrlDown() || modifiers.isAltDown() ||
           (code >= juce::KeyPress::F1Key && code <= juce::KeyPress::F35Key);
}

/** Keeps the framework's idea of the held Shift, Ctrl and Alt keys true when a window of qZ gains
    the keyboard focus.

    On X11 the framework follows these keys only through the key events its own windows receive.
    When a window closes while a modifier is held (Alt+F4, which the window manager takes), the
    key's release goes to no window of ours, and the framework goes on believing it held: every
    shortcut typed afterwards arrives with Alt added and matches nothing, until a click or a tap
    of Alt. So at each change of the keyboard focus, which follows every activation of one of
    our windows, the keys that X reports held replace the framework's. Mouse buttons are kept.
    The window manager may still hold the keyboard when the focus arrives, the modifier still
    down: while the framework then believes one held, X is asked again a little later; so it is
    when keys typed meanwhile still wait for the framework, which must see them first. */
class HeldModifierWatch : public juce::FocusChangeListener, private juce::Timer
{
public:
    HeldModifierWatch() { juce::Desktop::getInstance().addFocusChangeListener(this); }
    ~HeldModifierWatch() override { juce::Desktop::getInstance().removeFocusChangeListener(this); }

private:
    void globalFocusChanged(juce::Component*) override
    {
        triesLeft = longestRecheckTries;
        if (!refreshHeldModifierKeys() || anyHeld())
            startTimer(recheckMilliseconds);
    }

    void timerCallback() override
    {
        if ((refreshHeldModifierKeys() && !anyHeld()) || --triesLeft <= 0)
            stopTimer();
    }

    static bool anyHeld()
    {
        return (juce::ModifierKeys::currentModifiers.getRawFlags() & keyboardModifiers) != 0;
    }

    static constexpr int recheckMilliseconds = 50;
    // Without X to ask, or with X reporting a modifier held for long, the checks end after 10 s.
    static constexpr int longestRecheckTries = 200;
    int triesLeft = 0;
};
} // namespace

//==============================================================================
/** Puts the keyboard focus into a tool window that was just shown, once it has it to give, and
    keeps the keys typed for it until then. One serves every tool window: the window asked for
    last is the one the keys are meant for.

    A window that was shown has the focus only when the window manager has made it the active
    window, a moment later. Focus asked for before that is refused, and when the window then
    becomes active the framework focuses its first widget instead. So the focus is given at once
    when the window already has it, and otherwise at the first focus change inside the window.

    Keys typed in that moment still reach the window that had the focus, usually the main window,
    whose key mappings would run them as commands on the course (Delete removed a sentence that
    way, "s" split one). So until the new window has the focus, the keys that window gets are
    held back and then handed to the new window, as if typed there (where its own command key
    hides it again). A window that never becomes active (or a click back in the old window) ends
    the wait, and the held keys are dropped. */
class ToolWindow::KeyHandOver : private juce::FocusChangeListener,
                                private juce::KeyListener,
                                private juce::Timer
{
public:
    KeyHandOver() { juce::Desktop::getInstance().addFocusChangeListener(this); }

    ~KeyHandOver() override
    {
        juce::Desktop::getInstance().removeFocusChangeListener(this);
        stopCheckingModifiers();
        stopHoldingKeys();
    }

    /** The one that the tool windows alive share. */
    static std::shared_ptr<KeyHandOver> shared()
    {
        static std::weak_ptr<KeyHandOver> instance;
        auto handOver = instance.lock();
        if (handOver == nullptr)
        {
            handOver = std::make_shared<KeyHandOver>();
            instance = handOver;
        }
        return handOver;
    }

    /** Runs focus now, and again when the window first gets the focus, unless the widget already
        had it. Replaces an earlier wish. */
    void give(juce::Component& window, std::function<void()> focus)
    {
        end();
        pendingWindow = &window;
        pendingFocus = std::move(focus);
        pendingFocus();
        if (hasFocusInside())
        {
            end();
            return;
        }
        holdKeysOf(activeWindowOtherThan(window));
        startTimer(longestWaitMs);
    }

    /** A key that reached a tool window already hidden: typed after the learner closed it (Alt+F4
        closes the window through the window manager, which moves the focus only once the window
        is gone), it was meant for the window they are back in. It goes there as soon as that
        window has the focus. */
    void passOn(const juce::KeyPress& key, juce::Component& hiddenWindow)
    {
        if (auto* active = activeWindowOtherThan(hiddenWindow); active != nullptr && strayKeys.isEmpty())
        {
            active->getPeer()->handleKeyPress(key);
            return;
        }
        strayKeys.add(key);
        strayKeySource = &hiddenWindow;
    }

    /** Gives the keyboard to window now that a tool window hides, and checks the Alt key of the
        first key typed there: a window closed with Alt+F4 leaves the framework believing Alt held
        (the window manager took its release), and the key typed next, Delete say, arrived as
        Alt+Delete, which runs nothing. */
    void returnKeyboardTo(juce::Component& window)
    {
        X11Desktop::giveKeyboardTo(window);
        // Focused at once where the learner left it: the framework does so only when it hears
        // that the window has the keyboard, which it doesn't when it never heard it lose it.
        if (auto* peer = window.getPeer(); peer != nullptr && !window.hasKeyboardFocus(true))
            peer->getLastFocusedSubcomponent()->grabKeyboardFocus();
        stopCheckingModifiers();
        modifierCheckTarget = &window;
        window.addKeyListener(this);
    }

private:
    /** How long a shown window may take to become active before the wait ends. */
    static constexpr int longestWaitMs = 5000;

    bool hasFocusInside() const
    {
        auto* peer = pendingWindow != nullptr ? pendingWindow->getPeer() : nullptr;
        return peer != nullptr && peer->isFocused() && pendingWindow->hasKeyboardFocus(true);
    }

    void holdKeysOf(juce::Component* window)
    {
        if (window == nullptr)
            return;
        keySource = window;
        // With no widget focused, every key of that window reaches the window itself, where this
        // listener, added last, hears it before the key mappings do.
        if (auto* focused = juce::Component::getCurrentlyFocusedComponent())
            if (window->isParentOf(focused))
                focused->giveAwayKeyboardFocus();
        window->addKeyListener(this);
    }

    void stopCheckingModifiers()
    {
        if (modifierCheckTarget != nullptr && modifierCheckTarget != keySource)
            modifierCheckTarget->removeKeyListener(this);
        modifierCheckTarget = nullptr;
    }

    /** The key again without Alt, when the framework believes Alt held and X doesn't. Only Alt:
        the other modifiers of a key typed quickly may be up again when X is asked, while the
        framework saw them held with the key. */
    bool correctModifiersOf(const juce::KeyPress& key, juce::Component* origin)
    {
        stopCheckingModifiers();
        if (!key.getModifiers().isAltDown() || origin == nullptr || origin->getPeer() == nullptr)
            return false;
        int held = 0;
        if (!X11Desktop::heldModifierKeys(held) || (held & juce::ModifierKeys::altModifier) != 0)
            return false;
        juce::ModifierKeys::currentModifiers =
            juce::ModifierKeys::currentModifiers.withoutFlags(juce::ModifierKeys::altModifier);
        origin->getPeer()->handleKeyPress(
            juce::KeyPress(key.getKeyCode(), key.getModifiers().withoutFlags(juce::ModifierKeys::altModifier),
                           key.getTextCharacter()));
        return true;
    }

    void stopHoldingKeys()
    {
        if (keySource != nullptr && keySource != modifierCheckTarget)
            keySource->removeKeyListener(this);
        keySource = nullptr;
        heldKeys.clear();
    }

    void end()
    {
        stopTimer();
        stopHoldingKeys();
        pendingWindow = nullptr;
        pendingFocus = nullptr;
    }

    void handOverStrayKeys(juce::Component* focusedComponent)
    {
        if (strayKeys.isEmpty() || focusedComponent == nullptr || focusedComponent == strayKeySource ||
            (strayKeySource != nullptr && strayKeySource->isParentOf(focusedComponent)))
            return;
        const auto keys = std::move(strayKeys);
        strayKeys.clear();
        for (const auto& key : keys)
            if (auto* peer = focusedComponent->getPeer())
                peer->handleKeyPress(key);
    }

    void globalFocusChanged(juce::Component* focusedComponent) override
    {
        handOverStrayKeys(focusedComponent);
        if (pendingWindow == nullptr || focusedComponent == nullptr)
            return;
        if (focusedComponent != pendingWindow.getComponent() && !pendingWindow->isParentOf(focusedComponent))
        {
            // The learner went back to the old window: its keys are its own again.
            if (keySource != nullptr &&
                (focusedComponent == keySource.getComponent() || keySource->isParentOf(focusedComponent)))
                end();
            return;
        }
        // The window has become active: the focus it took by itself goes where it was asked for,
        // and the keys typed for it meanwhile follow.
        const auto focus = std::move(pendingFocus);
        const auto keys = heldKeys;
        juce::Component::SafePointer<juce::Component> window = pendingWindow;
        end();
        if (focus)
            focus();
        for (const auto& key : keys)
            if (auto* peer = window != nullptr && window->isShowing() ? window->getPeer() : nullptr)
                peer->handleKeyPress(key);
    }

    bool keyPressed(const juce::KeyPress& key, juce::Component* origin) override
    {
        if (origin != nullptr && origin == modifierCheckTarget.getComponent() &&
            origin != keySource.getComponent())
            return correctModifiersOf(key, origin);
        if (pendingWindow == nullptr || !pendingWindow->isShowing())
        {
            end();
            return false;
        }
        heldKeys.add(key);
        return true;
    }

    bool keyStateChanged(bool, juce::Component* origin) override
    {
        return keySource != nullptr && origin == keySource.getComponent();
    }

    void timerCallback() override { end(); }

    juce::Component::SafePointer<juce::Component> pendingWindow;
    std::function<void()> pendingFocus;
    juce::Component::SafePointer<juce::Component> keySource;
    juce::Array<juce::KeyPress> heldKeys;
    juce::Component::SafePointer<juce::Component> strayKeySource;
    juce::Component::SafePointer<juce::Component> modifierCheckTarget;
    juce::Array<juce::KeyPress> strayKeys;

    JUCE_DECLARE_NON_COPYABLE(KeyHandOver)
};

//==============================================================================
/** Hands the keys typed in a tool window that none of its widgets used to the commands' key
    mappings, as the main window does, so that a command's key works in it too: its own key hides
    it, another opens its window. */
class ToolWindow::CommandKeyListener : public juce::KeyListener
{
public:
    CommandKeyListener(ToolWindow& ownerWindow, juce::KeyPressMappingSet& keyMappings, CommandKeys which)
        : owner(ownerWindow), mappings(keyMappings), shifted(keyMappings), keys(which)
    {
    }

    bool keyPressed(const juce::KeyPress& key, juce::Component* origin) override
    {
        if (!owner.isVisible())
        {
            owner.keyHandOver->passOn(key, owner);
            return true;
        }
        if (keys == CommandKeys::withModifiersOnly && !isCommandOnlyKey(key))
            return false;
        return mappings.keyPressed(key, origin) || shifted.keyPressed(key, origin);
    }

    bool keyStateChanged(bool isKeyDown, juce::Component* origin) override
    {
        return keys == CommandKeys::all && mappings.keyStateChanged(isKeyDown, origin);
    }

private:
    ToolWindow& owner;
    juce::KeyPressMappingSet& mappings;
    ShiftedKeyListener shifted;
    const CommandKeys keys;
};

//==============================================================================
ToolWindow::ToolWindow(CommandKeys commandKeys) : keyHandOver(KeyHandOver::shared())
{
    if (commandManager != nullptr)
    {
        commandKeyListener =
            std::make_unique<CommandKeyListener>(*this, *commandManager->getKeyMappings(), commandKeys);
        addKeyListener(commandKeyListener.get());
    }
}

ToolWindow::~ToolWindow()
{
    if (commandKeyListener != nullptr)
        removeKeyListener(commandKeyListener.get());
}

void ToolWindow::handOverKeys()
{
    keyHandOver->give(*this,
                      [window = juce::Component::SafePointer<ToolWindow>(this)]
                      {
                          if (window != nullptr)
                              window->focusWhenShown();
                      });
}

void ToolWindow::returnKeyboardTo(juce::Component& window)
{
    keyHandOver->returnKeyboardTo(window);
}

std::unique_ptr<juce::FocusChangeListener> ToolWindow::watchHeldModifierKeys()
{
    return std::make_unique<HeldModifierWatch>();
}
