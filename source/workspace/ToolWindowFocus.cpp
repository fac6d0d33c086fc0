#include "workspace/ToolWindowFocus.h"

ToolWindowFocus::ToolWindowFocus()
{
    juce::Desktop::getInstance().addFocusChangeListener(this);
}

ToolWindowFocus::~ToolWindowFocus()
{
    juce::Desktop::getInstance().removeFocusChangeListener(this);
}

bool ToolWindowFocus::hasFocusInside() const
{
    auto* peer = pendingWindow != nullptr ? pendingWindow->getPeer() : nullptr;
    return peer != nullptr && peer->isFocused() && pendingWindow->hasKeyboardFocus(true);
}

void ToolWindowFocus::give(juce::Component& window, std::function<void()> focus)
{
    pendingWindow = &window;
    pendingFocus = std::move(focus);
    pendingFocus();
    if (hasFocusInside())
    {
        pendingWindow = nullptr;
        pendingFocus = nullptr;
    }
}

void ToolWindowFocus::globalFocusChanged(juce::Component* focusedComponent)
{
    if (pendingWindow == nullptr || focusedComponent == nullptr)
        return;
    if (focusedComponent != pendingWindow.getComponent() && !pendingWindow->isParentOf(focusedComponent))
        return;
    // The window has become active: the focus it took by itself goes where it was asked for.
    const auto focus = std::move(pendingFocus);
    pendingWindow = nullptr;
    pendingFocus = nullptr;
    if (focus)
        focus();
}
