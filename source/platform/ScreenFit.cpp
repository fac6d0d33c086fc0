#include "platform/ScreenFit.h"

#include <set>

ScreenFit::ScreenFit()
{
    startTimer(checkIntervalMs);
}

ScreenFit::~ScreenFit() = default;

juce::Rectangle<int> ScreenFit::fitWithin(juce::Rectangle<int> window, juce::BorderSize<int> frame,
                                          juce::Rectangle<int> area)
{
    // Rectangle::constrainedWithin moves the framed window in and cuts what is larger than the
    // area; the frame is then taken off again.
    return frame.subtractedFrom(frame.addedTo(window).constrainedWithin(area));
}

bool ScreenFit::fitOnScreen(juce::Component& window)
{
    auto* peer = window.getPeer();
    if (peer == nullptr)
        return true;
    const auto knownFrame = peer->getFrameSizeIfPresent();
    const auto frame = knownFrame ? *knownFrame : juce::BorderSize<int>();
    const auto bounds = window.getBounds();
    const auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForRect(frame.addedTo(bounds));
    if (display == nullptr)
        return true;
    const auto fitted = fitWithin(bounds, frame, display->userArea);
    if (fitted == bounds)
        return true;
    window.setBounds(fitted);
    return false;
}

void ScreenFit::timerCallback()
{
    auto& desktop = juce::Desktop::getInstance();
    std::set<juce::Component*> shown;
    for (int i = 0; i < desktop.getNumComponents(); ++i)
    {
        auto* window = desktop.getComponent(i);
        auto* peer = window != nullptr ? window->getPeer() : nullptr;
        // Menus, tooltips and call-out boxes place themselves inside the screen already, and the
        // window manager keeps a maximised window on the screen itself (a fit in the interface's
        // rounded units would shrink the content away from the window's edges).
        if (peer == nullptr || !window->isVisible() || peer->isFullScreen() ||
            (peer->getStyleFlags() & juce::ComponentPeer::windowIsTemporary) != 0)
            continue;
        shown.insert(window);
        auto& left = checksLeft.try_emplace(window, checksPerShow).first->second;
        // Checked only once the window manager has framed the window: before, its place is not
        // yet the one the learner sees.
        if (left > 0 && peer->getFrameSizeIfPresent())
        {
            fitOnScreen(*window);
            --left;
        }
    }
    // A window hidden or gone is checked again when it is shown next.
    for (auto it = checksLeft.begin(); it != checksLeft.end();)
        it = shown.count(it->first) != 0 ? std::next(it) : checksLeft.erase(it);
}
