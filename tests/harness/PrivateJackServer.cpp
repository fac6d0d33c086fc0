/*
 * Runs a private jackd on the dummy backend as a child process and steers the process's JACK
 * clients to it through the environment. The constructor names it from the process id and a random
 * hex number, saves any earlier JACK_DEFAULT_SERVER and sets it and JACK_NO_START_SERVER. start
 * spawns jackd with its output thrown away and waits until jack_wait reaches it, stop sends
 * SIGTERM and reaps the child, and the destructor stops it and restores the variable; pid > 0
 * marks a running server between any number of starts and stops.
 */
#include "harness/PrivateJackServer.h"

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace
{
constexpr int startTimeoutSeconds = 20;

// True only when the command started, finished within a minute and exited with 0.
bool runQuietly(const juce::StringArray& command)
{
    juce::ChildProcess process;
    return process.start(command, 0) && process.waitForProcessToFinish(60000) && process.getExitCode() == 0;
}
} // namespace

PrivateJackServer::PrivateJackServer()
    : name("qz-test-" + juce::String((int)::getpid()) + "-" +
           juce::String::toHexString(juce::Random().nextInt()))
{
    // hadPreviousServer tells a variable that was set apart from one that was absent, so the
    // destructor either restores or unsets it.
    if (const char* value = std::getenv("JACK_DEFAULT_SERVER"))
    {
        previousServer = value;
        hadPreviousServer = true;
    }
    setenv("JACK_DEFAULT_SERVER", name.toRawUTF8(), 1);
    // A client must never start a server of its own under the name when this one is down.
    setenv("JACK_NO_START_SERVER", "1", 1);
}

PrivateJackServer::~PrivateJackServer()
{
    stop();
    if (hadPreviousServer)
        setenv("JACK_DEFAULT_SERVER", previousServer.toRawUTF8(), 1);
    else
        unsetenv("JACK_DEFAULT_SERVER");
}

bool PrivateJackServer::isAvailable()
{
    return juce::File("/usr/bin/jackd").existsAsFile();
}

bool PrivateJackServer::start()
{
    // A second start while running does nothing and reports success.
    if (pid > 0)
        return true;

    const std::string server = name.toStdString();
    // "-n" gives the server this process's own name, so parallel test processes never meet on one
    // server.
    const char* argv[] = {"jackd", "-n",    server.c_str(), "--no-realtime", "-d",   "dummy",
                          "-r",    "44100", "-p",           "512",           nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const int failed =
        posix_spawnp(&pid, "jackd", &actions, nullptr, const_cast<char* const*>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0)
    {
        // posix_spawnp leaves pid unspecified when it fails, so it is reset to keep isRunning
        // false.
        pid = -1;
        return false;
    }
    // jack_wait reaches the server through JACK_DEFAULT_SERVER, which names this one.
    if (runQuietly({"jack_wait", "-s", name, "-w", "-t", juce::String(startTimeoutSeconds)}))
        return true;
    // The process spawned but never answered in startTimeoutSeconds: it is ended and reaped, and
    // pid goes back to -1.
    stop();
    return false;
}

void PrivateJackServer::stop()
{
    if (pid <= 0)
        return;
    ::kill(pid, SIGTERM);
    int status = 0;
    ::waitpid(pid, &status, 0);
    pid = -1;
}
