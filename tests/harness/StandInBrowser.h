#pragma once

#include <juce_core/juce_core.h>

/** A stand-in web browser registered in the test's own home as the desktop's default handler of
    http and https addresses: a desktop entry in $XDG_DATA_HOME/applications and a mimeapps.list
    in $XDG_CONFIG_HOME naming it. It is a small shell script that writes the one argument it is
    given into a file, so a test sees exactly the address a launcher handed over.
    Make it before anything in the process asks GIO for an application: GIO reads the desktop's
    folders once. */
class StandInBrowser
{
public:
    StandInBrowser();

    /** Forgets the address that arrived last. */
    void clear() const;

    /** Waits until an address has arrived and returns it; empty when none came in time. */
    juce::String waitForAddress(int timeoutMs) const;

private:
    juce::File folder;
    juce::File arrived;
};
