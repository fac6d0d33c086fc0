#include "workspace/ToolWindowFocus.h"

namespace
{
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
} // namespace

ToolWindowFocus::ToolWindowFocus()
{
    juce::Desktop::getInstance().addFocusChangeListener(this);
}

ToolWindowFocus::~ToolWindowFocus()
{
    juce::Desktop::getInstance().removeFocusChangeListener(this);
    stopHoldingKeys();
}

bool ToolWindowFocus::hasFocusInside() const
{
    auto* peer = pendingWindow != nullptr ? pendingWindow->getPeer() : nullptr;
    return peer != nullptr && peer->isFocused() && pendingWindow->hasKeyboardFocus(true);
}

void ToolWindowFocus::give(juce::Component& window, std::function<void()> focus)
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

void ToolWindowFocus::holdKeysOf(juce::Component* window)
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

void ToolWindowFocus::stopHoldingKeys()
{
    if (keySource != nullptr)
        keySource->removeKeyListener(this);
    keySource = nullptr;
    heldKeys.clear();
}

void ToolWindowFocus::end()
{
    stopTimer();
    stopHoldingKeys();
    pendingWindow = nullptr;
    pendingFocus = nullptr;
}

void ToolWindowFocus::globalFocusChanged(juce::Component* focusedComponent)
{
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
    // The window has become active: the focus it took by itself goes where it was asked for, and
    // the keys typed for it meanwhile follow.
    const auto focus = std::move(pendingFocus);
    const auto keys = heldKeys;
    juce::Component::SafePointer<juce::Component> window = pendingWindow;
    end();
    if (focus)
        focus();
    for (const auto& key : keys)
        if (auto* peer = window != nullptr ? window->getPeer() : nullptr)
            peer->handleKeyPress(key);
}

bool ToolWindowFocus::keyPressed(const juce::KeyPress& key, juce::Component*)
{
    if (pendingWindow == nullptr || !pendingWindow->isShowing())
    {
        end();
        return false;
    }
    heldKeys.add(key);
    return true;
}

bool ToolWindowFocus::keyStateChanged(bool, juce::Component*)
{
    return keySource != nullptr;
}

void ToolWindowFocus::timerCallback()
{
    end();
}
