#include "harness/NativeWindowSize.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace
{
/** A connection of the test's own, beside the framework's, for queries only. */
Display* queryConnection()
{
    static Display* display = XOpenDisplay(nullptr);
    return display;
}

/** The X window of a component on the desktop; 0 without a window or a connection. */
Window nativeWindowOf(const juce::Component& onDesktop)
{
    auto* peer = onDesktop.getPeer();
    return peer != nullptr && queryConnection() != nullptr ? (Window)peer->getNativeHandle() : 0;
}
} // namespace

juce::Rectangle<int> nativeWindowSize(const juce::Component& onDesktop)
{
    const auto window = nativeWindowOf(onDesktop);
    XWindowAttributes attributes{};
    if (window == 0 || XGetWindowAttributes(queryConnection(), window, &attributes) == 0)
        return {};
    return {attributes.width, attributes.height};
}

juce::Rectangle<int> nativeMinimumSize(const juce::Component& onDesktop)
{
    const auto window = nativeWindowOf(onDesktop);
    XSizeHints hints{};
    long supplied = 0;
    if (window == 0 || XGetWMNormalHints(queryConnection(), window, &hints, &supplied) == 0 ||
        (hints.flags & PMinSize) == 0)
        return {};
    return {hints.min_width, hints.min_height};
}
