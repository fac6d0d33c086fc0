#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The size that the X server gives the native window of a component on the desktop, read
    straight from the server rather than from the framework's copy: that copy follows the
    window manager's answers, which come late on a loaded machine. Empty when the component has no
    native window. */
juce::Rectangle<int> nativeWindowSize(const juce::Component& onDesktop);

/** The smallest size that the native window of a component asks the window manager to keep it at
    (its normal size hints), which the manager stretches it to; empty when it asks for none. */
juce::Rectangle<int> nativeMinimumSize(const juce::Component& onDesktop);
