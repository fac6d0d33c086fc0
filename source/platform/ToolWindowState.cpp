// The framework's X11 declarations (its display and its table of Xlib functions) are needed here
// only; they come with the framework's header when asked for.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include "platform/ToolWindowState.h"

#include <vector>

namespace
{
::Atom atomNamed(::Display* display, const char* name)
{
    return juce::X11Symbols::getInstance()->xInternAtom(display, name, False);
}
} // namespace

void ToolWindowState::prepareToShow(juce::Component& window)
{
    auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
    auto* peer = window.getPeer();
    if (windowSystem == nullptr || windowSystem->getDisplay() == nullptr || peer == nullptr)
        return;

    auto* display = windowSystem->getDisplay();
    auto* x = juce::X11Symbols::getInstance();
    const auto handle = (::Window)peer->getNativeHandle();
    const auto style = peer->getStyleFlags();
    juce::XWindowSystemUtilities::ScopedXLock lock;

    // A hidden window's state is the client's to set; the window manager reads it at the show.
    std::vector<::Atom> states;
    if (window.isAlwaysOnTop())
        states.push_back(atomNamed(display, "_NET_WM_STATE_ABOVE"));
    if ((style & juce::ComponentPeer::windowAppearsOnTaskbar) == 0)
        states.push_back(atomNamed(display, "_NET_WM_STATE_SKIP_TASKBAR"));
    x->xChangeProperty(display, handle, atomNamed(display, "_NET_WM_STATE"), XA_ATOM, 32, PropModeReplace,
                       reinterpret_cast<const unsigned char*>(states.data()), (int)states.size());

    // The hints replace each other whole: the place the window was put at goes with them, or the
    // window manager places the window itself (in a corner, over what the learner works on).
    if (auto* hints = x->xAllocSizeHints())
    {
        const auto bounds = (peer->getBounds().toDouble() * peer->getPlatformScaleFactor()).toNearestInt();
        hints->x = bounds.getX();
        hints->y = bounds.getY();
        hints->width = bounds.getWidth();
        hints->height = bounds.getHeight();
        hints->flags = USPosition | USSize;
        if ((style & juce::ComponentPeer::windowIsResizable) == 0)
        {
            hints->min_width = hints->max_width = bounds.getWidth();
            hints->min_height = hints->max_height = bounds.getHeight();
            hints->flags |= PMinSize | PMaxSize;
        }
        x->xSetWMNormalHints(display, handle, hints);
        x->xFree(hints);
    }
}
