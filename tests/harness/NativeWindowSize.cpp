#include "harness/NativeWindowSize.h"

#include <X11/Xlib.h>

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
