#pragma once

#include <juce_core/juce_core.h>

#include <sys/types.h>

/** A JACK dummy server of the test's own, under a private name, that the test may end and start
    again as a sound server goes away and comes back; the machine-wide server that other tests
    share is never touched. While it lives the process's JACK clients (the framework's JACK device
    among them) reach this server: the constructor points JACK_DEFAULT_SERVER at it, the destructor
    puts the variable back. */
class PrivateJackServer
{
public:
    PrivateJackServer();
    /** Ends the server if it runs and restores the environment. */
    ~PrivateJackServer();

    /** Whether jackd is installed here at all. */
    static bool isAvailable();

    /** Starts the server and waits until clients can reach it; false when it did not come up. */
    bool start();
    /** Ends the server as its own shut-down does (SIGTERM) and waits until the process is gone. */
    void stop();

    bool isRunning() const { return pid > 0; }
    const juce::String& getName() const { return name; }

private:
    juce::String name;
    juce::String previousServer;
    bool hadPreviousServer = false;
    pid_t pid = -1;

    JUCE_DECLARE_NON_COPYABLE(PrivateJackServer)
};
