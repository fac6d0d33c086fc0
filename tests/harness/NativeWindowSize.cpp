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
} // namespace

juce::Rectangle<int> nativeWindowSize(const juce::Component& onDesktop)
{
    auto* peer = onDesktop.getPeer();
    auto* display = queryConnection();
    if (peer == nullptr || display == nullptr)
        return {};
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(display, (Window)peer->getNativeHandle(), &attributes) == 0)
        return {};
    return {attributes.width, attributes.height};
}

juce::Rectangle<int> nativeMinimumSize(const juce::Component& onDesktop)
{
    auto* peer = onDesktop.getPeer();
    auto* display = queryConnection();
    if (peer == nullptr || display == nullptr)
        return {};
    XSizeHints hints{};
    long supplied = 0;
    if (XGetWMNormalHints(display, (Window)peer->getNativeHandle(), &hints, &supplied) == 0 ||
        (hints.flags & PMinSize) == 0)
        return {};
    return {hints.min_width, hints.min_height};
}
