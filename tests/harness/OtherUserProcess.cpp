/*
 * Forks a child that drops to another account and either binds and listens at the instance
 * channel's address or connects there and sends a line. Two pipes link it to the parent: up
 * carries the child's readiness answer and later its count of bytes received, and closing down
 * tells a listening child to end. The constructor blocks until the readiness answer, and stop
 * closes the down pipe, reads the count and reaps the child, so the order is construct, use, stop.
 */
#include "harness/OtherUserProcess.h"

#include "platform/InstanceChannel.h"

#include <grp.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

namespace
{
const char* const otherUser = "nobody";

// A short write or read of the int counts as failure.
bool writeInt(int fd, int value)
{
    return ::write(fd, &value, sizeof(value)) == (ssize_t)sizeof(value);
}

bool readInt(int fd, int& value)
{
    return ::read(fd, &value, sizeof(value)) == (ssize_t)sizeof(value);
}

/** The child's whole life, in system calls only (it is forked from a process with threads). */
[[noreturn]] void runChild(OtherUserProcess::Role role, uid_t uid, gid_t gid, const sockaddr_un& address,
                           socklen_t length, int toParent, int fromParent)
{
    // Groups and group id are dropped before the user id, since after setuid the process may no
    // longer change them; on failure the child exits without an answer, so the parent's read fails
    // and it is not ready.
    if (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0)
        _exit(2);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const auto* where = reinterpret_cast<const sockaddr*>(&address);
    if (role == OtherUserProcess::Role::sendALine)
    {
        // A listener that refuses it may close the connection before the line is sent: being
        // connected is what counts, and the refusal must not end the process with SIGPIPE.
        const char line[] = "started\n";
        const bool connected = fd >= 0 && ::connect(fd, where, length) == 0;
        if (connected)
            ::send(fd, line, sizeof(line) - 1, MSG_NOSIGNAL);
        writeInt(toParent, connected ? 1 : 0);
        ::close(fd);
        _exit(0);
    }

    const bool listening = fd >= 0 && ::bind(fd, where, length) == 0 && ::listen(fd, 4) == 0;
    writeInt(toParent, listening ? 1 : 0);
    int received = 0;
    for (;;)
    {
        // A 100 ms poll over the socket and the parent's pipe; any event on the pipe, such as its
        // closing, ends the loop.
        pollfd waiting[2] = {{fd, POLLIN, 0}, {fromParent, POLLIN, 0}};
        if (::poll(waiting, 2, 100) < 0 || waiting[1].revents != 0)
            break;
        if ((waiting[0].revents & POLLIN) == 0)
            continue;
        const int connection = ::accept(fd, nullptr, nullptr);
        char buffer[256];
        // Each connection is read to its end before the next accept, adding every byte to the
        // count.
        for (ssize_t got; connection >= 0 && (got = ::read(connection, buffer, sizeof(buffer))) > 0;)
            received += (int)got;
        if (connection >= 0)
            ::close(connection);
    }
    writeInt(toParent, received);
    _exit(0);
}
} // namespace

bool OtherUserProcess::isAvailable()
{
    // Changing to another user id needs root, and the account must exist.
    return ::geteuid() == 0 && ::getpwnam(otherUser) != nullptr;
}

OtherUserProcess::OtherUserProcess(Role role, const juce::String& channelName)
{
    const auto* user = ::getpwnam(otherUser);
    int up[2], down[2];
    // On any early return pid stays -1, so it is not ready and stop returns -1.
    if (user == nullptr || ::pipe(up) != 0)
        return;
    if (::pipe(down) != 0)
    {
        ::close(up[0]);
        ::close(up[1]);
        return;
    }
    sockaddr_un address;
    const auto length = InstanceChannel::addressOf(channelName, address);
    const auto uid = user->pw_uid;
    const auto gid = user->pw_gid;

    pid = ::fork();
    if (pid == 0)
    {
        ::close(up[0]);
        ::close(down[1]);
        // runChild never returns, so only the parent goes on below.
        runChild(role, uid, gid, address, length, up[1], down[0]);
    }
    ::close(up[1]);
    ::close(down[0]);
    fromChild = up[0];
    toChild = down[1];
    int answer = 0;
    // A failed fork gives a negative pid; otherwise this blocks until the child answers or its end
    // of the pipe closes.
    ready = pid > 0 && readInt(fromChild, answer) && answer == 1;
    // The sending child has already ended after its one answer, so stop only reaps it; its next
    // read finds nothing and stop gives -1.
    if (role == Role::sendALine)
        stop();
}

OtherUserProcess::~OtherUserProcess()
{
    stop();
}

int OtherUserProcess::stop()
{
    // Already stopped or never started: the last count is returned unchanged.
    if (pid <= 0)
        return received;
    // Closing its end of the pipe tells it to end; it answers with its count.
    ::close(toChild);
    if (!readInt(fromChild, received))
        received = -1;
    ::close(fromChild);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // Makes the destructor's call after an explicit stop do nothing.
    pid = -1;
    return received;
}
