#include "platform/InstanceChannel.h"

#include "harness/OtherUserProcess.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace
{
juce::String uniqueName()
{
    return "qz-test-channel-" + juce::String(juce::Time::currentTimeMillis()) + "-" +
           juce::String(juce::Random::getSystemRandom().nextInt());
}

bool pumpUntil(const std::function<bool()>& done, int timeoutMs = 3000)
{
    const auto end = juce::Time::getMillisecondCounter() + juce::uint32(timeoutMs);
    while (!done() && juce::Time::getMillisecondCounter() < end)
        juce::MessageManager::getInstance()->runDispatchLoopUntil(10);
    return done();
}
} // namespace

TEST(InstanceChannel, SecondStartReachesTheRunningInstanceOnTheMessageThread)
{
    const auto name = uniqueName();
    juce::StringArray received;
    bool onMessageThread = false;
    InstanceChannel running(name,
                            [&](const juce::String& message)
                            {
                                onMessageThread =
                                    juce::MessageManager::getInstance()->isThisTheMessageThread();
                                received.add(message);
                            });
    ASSERT_TRUE(running.isListening());

    EXPECT_TRUE(InstanceChannel::tellRunningInstance(name, "started"));
    EXPECT_TRUE(InstanceChannel::tellRunningInstance(name, juce::String::fromUTF8("再次 started")));
    ASSERT_TRUE(pumpUntil([&] { return received.size() == 2; }));
    EXPECT_EQ(received[0], "started");
    EXPECT_EQ(received[1], juce::String::fromUTF8("再次 started"));
    EXPECT_TRUE(onMessageThread);
}

TEST(InstanceChannel, OnlyOneListenerPerNameAndNoneAfterItEnds)
{
    const auto name = uniqueName();
    EXPECT_FALSE(InstanceChannel::tellRunningInstance(name, "started"));
    {
        InstanceChannel first(name, [](const juce::String&) {});
        InstanceChannel second(name, [](const juce::String&) {});
        EXPECT_TRUE(first.isListening());
        EXPECT_FALSE(second.isListening());
    }
    // The name is free again as soon as the listener is gone: nothing stale is left behind.
    EXPECT_FALSE(InstanceChannel::tellRunningInstance(name, "started"));
    InstanceChannel again(name, [](const juce::String&) {});
    EXPECT_TRUE(again.isListening());
}

TEST(InstanceChannel, AnotherUsersProcessHoldingTheNameIsNeitherToldNorTakenForARunningInstance)
{
    if (!OtherUserProcess::isAvailable())
        GTEST_SKIP() << "only a test run as root can run a process as another user";
    const auto name = uniqueName();
    OtherUserProcess other(OtherUserProcess::Role::holdTheName, name);
    ASSERT_TRUE(other.isReady());

    InstanceChannel channel(name, [](const juce::String&) {});
    EXPECT_FALSE(channel.isListening());
    EXPECT_FALSE(InstanceChannel::tellRunningInstance(name, "started"));
    EXPECT_EQ(other.stop(), 0) << "a line reached another user's process";
}

TEST(InstanceChannel, OnlyTheSameUsersStartsAreHeard)
{
    if (!OtherUserProcess::isAvailable())
        GTEST_SKIP() << "only a test run as root can run a process as another user";
    const auto name = uniqueName();
    juce::StringArray received;
    InstanceChannel running(name, [&](const juce::String& message) { received.add(message); });
    ASSERT_TRUE(running.isListening());

    {
        OtherUserProcess other(OtherUserProcess::Role::sendALine, name);
        ASSERT_TRUE(other.isReady()) << "another user's process could not even connect";
    }
    // Connections are heard in turn: once this user's line has arrived, the other's was handled.
    EXPECT_TRUE(InstanceChannel::tellRunningInstance(name, "mine"));
    ASSERT_TRUE(pumpUntil([&] { return received.contains("mine"); }));
    EXPECT_EQ(received, juce::StringArray("mine"));
}

namespace
{
int openDescriptors()
{
    return juce::File("/proc/self/fd").getNumberOfChildFiles(juce::File::findFilesAndDirectories);
}

/** A local client that sends a byte at a time, never a whole line, until it is told to stop. */
class TricklingSender : public juce::Thread
{
public:
    explicit TricklingSender(const juce::String& channelName) : juce::Thread("trickle"), name(channelName) {}
    ~TricklingSender() override { stopThread(-1); }

    /** Connects; false when nothing listens under the name. */
    bool connect()
    {
        sockaddr_un address;
        const auto length = InstanceChannel::addressOf(name, address);
        fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        return fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&address), length) == 0;
    }

    void run() override
    {
        while (!threadShouldExit() && ::write(fd, "x", 1) == 1)
            wait(200);
        ::close(fd);
    }

private:
    juce::String name;
    int fd = -1;
};
} // namespace

TEST(InstanceChannel, ClosingWhileASenderTricklesWaitsForTheChannelAndKillsNothing)
{
    const auto name = uniqueName();
    TricklingSender sender(name);
    auto channel = std::make_unique<InstanceChannel>(name, [](const juce::String&) {});
    ASSERT_TRUE(channel->isListening());

    const int before = openDescriptors();
    ASSERT_TRUE(sender.connect());
    sender.startThread();
    // The channel's accepted end of the connection is a descriptor of this process too: once it is
    // there, the channel reads the trickle, which would keep it busy for as long as it lasts.
    ASSERT_TRUE(pumpUntil([&] { return openDescriptors() >= before + 2; }, 10000));

    // It used to stop with a time limit and kill the thread (and the process) when it was over.
    channel.reset();
    EXPECT_TRUE(sender.isThreadRunning()) << "the sender stopped before the channel was closed";
}
