#pragma once

#include <juce_core/juce_core.h>

#include <sys/types.h>

/** A process of another user of the machine ("nobody") at the abstract socket that qZ's instance
    channel of a name takes for the user running the tests: it holds the name (binds and listens,
    counting the bytes that reach it) or connects to it and sends a line. It is a child that drops
    to that user, so it needs the tests to run as root; isAvailable says whether they do. */
class OtherUserProcess
{
public:
    enum class Role
    {
        holdTheName,
        sendALine
    };

    static bool isAvailable();

    /** Starts the process and waits until it listens, or until it has connected, sent and ended. */
    OtherUserProcess(Role role, const juce::String& channelName);
    ~OtherUserProcess();

    /** Whether it got as far as listening, or as connecting (and sending what it could). */
    bool isReady() const { return ready; }

    /** Ends it; the bytes that reached it while it held the name. */
    int stop();

private:
    pid_t pid = -1;
    int fromChild = -1, toChild = -1;
    bool ready = false;
    int received = -1;

    JUCE_DECLARE_NON_COPYABLE(OtherUserProcess)
};
