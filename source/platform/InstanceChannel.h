#pragma once

#include <juce_events/juce_events.h>

#include <sys/un.h>

#include <functional>

/** Carries a message from a second start of the program to the running instance.

    The framework's single-instance lock keeps a second process from starting, but on Linux it has
    no way to tell the running one. This channel listens on a Unix socket in the abstract namespace
    (named per user, so it needs no file and vanishes with its process); a second start connects,
    sends one line and ends. Messages are handed to the message thread.

    Any local user can reach a name in the abstract namespace, so both ends check the other's
    credentials: the channel hears only processes of its own user, and a second start tells only
    a listener of its own user. A name held by another user's process is as good as free: the
    channel doesn't listen and the second start finds no running instance. */
class InstanceChannel : private juce::Thread
{
public:
    using Handler = std::function<void(const juce::String& message)>;

    /** Starts listening under the given name. When another process already listens, nothing is
        started and isListening() is false. */
    InstanceChannel(const juce::String& name, Handler onMessage);
    ~InstanceChannel() override;

    bool isListening() const { return socketFd >= 0; }

    /** Sends the message to a running instance listening under the name. False when none of
        this user's runs (another user's process listening under it gets nothing). */
    static bool tellRunningInstance(const juce::String& name, const juce::String& message);

    /** Fills in the abstract-namespace address of the channel of that name for this user; its
        length. */
    static socklen_t addressOf(const juce::String& name, sockaddr_un& address);

private:
    void run() override;
    void handleConnection(int connection);

    Handler handler;
    int socketFd = -1;

    JUCE_DECLARE_NON_COPYABLE(InstanceChannel)
};
