#include "platform/InstanceChannel.h"

#include "engine/threads/ThreadStop.h"
#include "platform/Utf8Bytes.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

namespace
{
/** Whether the process at the other end of the connected socket runs as this user. An abstract
    socket has no file and so no permissions: any local user may bind its name first or connect
    to it, and only the peer's credentials, which the kernel records, tell who did. */
bool peerIsThisUser(int fd)
{
    ucred credentials{};
    socklen_t length = sizeof(credentials);
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) == 0 &&
           length == sizeof(credentials) && credentials.uid == ::getuid();
}

constexpr int maxMessageBytes = 4096;
// The channel tests for a stop between two waits of this length.
constexpr int pollSliceMs = 100;
// A connection that sends nothing for this long is closed.
constexpr int quietLimitMs = 1000;
} // namespace

socklen_t InstanceChannel::addressOf(const juce::String& name, sockaddr_un& address)
{
    // A leading zero byte, then the name with the user's id.
    std::memset(&address, 0, sizeof(address));
    address.sun_family = AF_UNIX;
    const auto text = (name + "-" + juce::String((int)getuid())).toStdString();
    const auto length = std::min(text.size(), sizeof(address.sun_path) - 2);
    std::memcpy(address.sun_path + 1, text.data(), length);
    return socklen_t(offsetof(sockaddr_un, sun_path) + 1 + length);
}

InstanceChannel::InstanceChannel(const juce::String& name, Handler onMessage)
    : juce::Thread("Instance channel"), handler(std::move(onMessage))
{
    sockaddr_un address;
    const auto length = addressOf(name, address);
    socketFd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socketFd < 0)
        return;

    if (::bind(socketFd, reinterpret_cast<sockaddr*>(&address), length) != 0 || ::listen(socketFd, 4) != 0)
    {
        ::close(socketFd);
        socketFd = -1;
        return;
    }
    startThread();
}

InstanceChannel::~InstanceChannel()
{
    ThreadStop::askAndWait(*this);
    if (socketFd >= 0)
        ::close(socketFd);
}

void InstanceChannel::run()
{
    while (!threadShouldExit())
    {
        pollfd waiting{socketFd, POLLIN, 0};
        if (::poll(&waiting, 1, pollSliceMs) <= 0)
            continue;

        const int connection = ::accept4(socketFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0)
            continue;
        // Another user's process is never heard: it could push boxes into this user's qZ.
        if (peerIsThisUser(connection))
            handleConnection(connection);
        else
            ::close(connection);
    }
}

void InstanceChannel::handleConnection(int connection)
{
    std::string received;
    char buffer[512];
    // A sender that goes quiet for a second is given up; one that trickles on is given up as soon
    // as the channel is asked to stop.
    int quietMs = 0;
    while (!threadShouldExit() && quietMs < quietLimitMs)
    {
        pollfd waiting{connection, POLLIN, 0};
        const int ready = ::poll(&waiting, 1, pollSliceMs);
        if (ready < 0)
            break;
        if (ready == 0)
        {
            quietMs += pollSliceMs;
            continue;
        }
        quietMs = 0;
        const auto got = ::read(connection, buffer, sizeof(buffer));
        if (got <= 0)
            break;
        received.append(buffer, size_t(got));
        if (received.size() >= maxMessageBytes || received.back() == '\n')
            break;
    }
    ::close(connection);
    // Another instance sends the text of a path, whole; anything else is no message of qZ's.
    if (!Utf8Bytes::isWholeText(received.data(), received.size()))
        return;

    auto message = juce::String::fromUTF8(received.data(), int(received.size())).trimEnd();
    // The handler is copied so that a message still queued when the channel goes stays safe.
    juce::MessageManager::callAsync(
        [onMessage = handler, message]
        {
            if (onMessage)
                onMessage(message);
        });
}

bool InstanceChannel::tellRunningInstance(const juce::String& name, const juce::String& message)
{
    sockaddr_un address;
    const auto length = addressOf(name, address);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;

    // What listens under the name is trusted only when it is this user's: another user's process
    // holding it would otherwise keep this user's qZ from starting.
    bool sent = false;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), length) == 0 && peerIsThisUser(fd))
    {
        const auto line = (message + "\n").toStdString();
        sent = ::write(fd, line.data(), line.size()) == ssize_t(line.size());
    }
    ::close(fd);
    return sent;
}
