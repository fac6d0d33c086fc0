// The framework's X11 declarations (its display and its table of Xlib functions) are needed here
// only; they come with the framework's header when asked for.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include "platform/X11Desktop.h"

#include <vector>

namespace
{
::Atom atomNamed(::Display* display, const char* name)
{
    return juce::X11Symbols::getInstance()->xInternAtom(display, name, False);
}

::Display* displayOrNull()
{
    auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
    return windowSystem != nullptr ? windowSystem->getDisplay() : nullptr;
}

/** The window by which the window manager names itself. Openbox puts the keyboard there when it
    gives it to no window. */
::Window windowManagerWindow(::Display* display, ::Window root)
{
    const juce::XWindowSystemUtilities::GetXProperty property(
        display, root, atomNamed(display, "_NET_SUPPORTING_WM_CHECK"), 0, 1, false, XA_WINDOW);
    if (!property.success || property.numItems != 1 || property.data == nullptr)
        return 0;
    return *reinterpret_cast<const ::Window*>(property.data);
}

/** The modifier bit that X gives the left Alt key, found as the framework finds it: X has no fixed
    bit for Alt. Zero when no modifier holds the key. */
unsigned int altMaskOf(::Display* display)
{
    auto* x = juce::X11Symbols::getInstance();
    const auto altCode = x->xKeysymToKeycode(display, XK_Alt_L);
    auto* mapping = x->xGetModifierMapping(display);
    if (mapping == nullptr)
        return 0;

    unsigned int mask = 0;
    for (int modifier = 0; modifier < 8; ++modifier)
        for (int key = 0; key < mapping->max_keypermod; ++key)
            if (altCode != 0 && mapping->modifiermap[modifier * mapping->max_keypermod + key] == altCode)
                mask = 1u << modifier;
    x->xFreeModifiermap(mapping);
    return mask;
}

void writeStates(::Display* display, ::Window handle, juce::Component& window, int style)
{
    // A hidden window's state is the client's to set; the window manager reads it at the show.
    std::vector<::Atom> states;
    if (window.isAlwaysOnTop())
        states.push_back(atomNamed(display, "_NET_WM_STATE_ABOVE"));
    if ((style & juce::ComponentPeer::windowAppearsOnTaskbar) == 0)
        states.push_back(atomNamed(display, "_NET_WM_STATE_SKIP_TASKBAR"));
    juce::X11Symbols::getInstance()->xChangeProperty(
        display, handle, atomNamed(display, "_NET_WM_STATE"), XA_ATOM, 32, PropModeReplace,
        reinterpret_cast<const unsigned char*>(states.data()), (int)states.size());
}

void writeSizeHints(::Display* display, ::Window handle, juce::ComponentPeer& peer, int style)
{
    // The hints replace each other whole: the place the window was put at goes with them, or the
    // window manager places the window itself (in a corner, over what the learner works on).
    auto* x = juce::X11Symbols::getInstance();
    auto* hints = x->xAllocSizeHints();
    if (hints == nullptr)
        return;
    const auto bounds = (peer.getBounds().toDouble() * peer.getPlatformScaleFactor()).toNearestInt();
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
} // namespace

void X11Desktop::prepareToShow(juce::Component& window)
{
    auto* display = displayOrNull();
    auto* peer = window.getPeer();
    if (display == nullptr || peer == nullptr)
        return;

    const auto handle = (::Window)peer->getNativeHandle();
    const auto style = peer->getStyleFlags();
    juce::XWindowSystemUtilities::ScopedXLock lock;
    writeStates(display, handle, window, style);
    writeSizeHints(display, handle, *peer, style);
}

void X11Desktop::keepAbove(juce::Component& box, juce::Component& owner)
{
    auto* display = displayOrNull();
    auto* boxPeer = box.getPeer();
    auto* ownerPeer = owner.getPeer();
    if (display == nullptr || boxPeer == nullptr || ownerPeer == nullptr)
        return;

    const auto ownerHandle = (::Window)ownerPeer->getNativeHandle();
    juce::XWindowSystemUtilities::ScopedXLock lock;
    juce::X11Symbols::getInstance()->xChangeProperty(display, (::Window)boxPeer->getNativeHandle(),
                                                     XA_WM_TRANSIENT_FOR, XA_WINDOW, 32, PropModeReplace,
                                                     reinterpret_cast<const unsigned char*>(&ownerHandle), 1);
}

void X11Desktop::giveKeyboardTo(juce::Component& window)
{
    auto* display = displayOrNull();
    auto* peer = window.getPeer();
    if (display == nullptr || peer == nullptr || !window.isShowing())
        return;
    juce::XWindowSystemUtilities::ScopedXLock lock;
    juce::X11Symbols::getInstance()->xSetInputFocus(display, (::Window)peer->getNativeHandle(),
                                                    RevertToParent, CurrentTime);
}

bool X11Desktop::keyboardIsWithAnotherProgram()
{
    auto* display = displayOrNull();
    if (display == nullptr)
        return false;

    auto* x = juce::X11Symbols::getInstance();
    juce::XWindowSystemUtilities::ScopedXLock lock;
    ::Window focus = 0;
    int revertTo = 0;
    x->xGetInputFocus(display, &focus, &revertTo);
    const ::Window root = x->xRootWindow(display, x->xDefaultScreen(display));
    if (focus == None || focus == PointerRoot || focus == root || focus == windowManagerWindow(display, root))
        return false;

    // The focus may lie on a window inside one of ours.
    for (::Window w = focus; w != 0 && w != root;)
    {
        auto& desktop = juce::Desktop::getInstance();
        for (int i = desktop.getNumComponents(); --i >= 0;)
            if (auto* peer = desktop.getComponent(i)->getPeer())
                if ((::Window)peer->getNativeHandle() == w)
                    return false;

        ::Window treeRoot = 0, parent = 0, *children = nullptr;
        unsigned int numChildren = 0;
        if (x->xQueryTree(display, w, &treeRoot, &parent, &children, &numChildren) == 0)
            return false;
        if (children != nullptr)
            x->xFree(children);
        w = parent;
    }
    return true;
}

bool X11Desktop::heldModifierKeys(int& flags)
{
    auto* display = displayOrNull();
    if (display == nullptr)
        return false;

    auto* x = juce::X11Symbols::getInstance();
    juce::XWindowSystemUtilities::ScopedXLock lock;
    ::Window root = 0, child = 0;
    int rootX = 0, rootY = 0, windowX = 0, windowY = 0;
    unsigned int state = 0;
    if (x->xQueryPointer(display, x->xRootWindow(display, x->xDefaultScreen(display)), &root, &child, &rootX,
                         &rootY, &windowX, &windowY, &state) == False)
        return false;

    const auto altMask = altMaskOf(display);
    flags = 0;
    if ((state & ShiftMask) != 0)
        flags |= juce::ModifierKeys::shiftModifier;
    if ((state & ControlMask) != 0)
        flags |= juce::ModifierKeys::ctrlModifier;
    if (altMask != 0 && (state & altMask) != 0)
        flags |= juce::ModifierKeys::altModifier;
    return true;
}

bool X11Desktop::eventsAwaitHandling()
{
    auto* display = displayOrNull();
    if (display == nullptr)
        return false;
    juce::XWindowSystemUtilities::ScopedXLock lock;
    return juce::X11Symbols::getInstance()->xEventsQueued(display, QueuedAlready) > 0;
}
