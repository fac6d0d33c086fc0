#include "harness/StandInBrowser.h"

#include <cstdlib>

namespace
{
juce::File environmentFolder(const char* name)
{
    const char* value = std::getenv(name);
    return juce::File(juce::String::fromUTF8(value != nullptr ? value : ""));
}
} // namespace

StandInBrowser::StandInBrowser()
    : folder(environmentFolder("HOME").getChildFile("stand-in-browser")),
      arrived(folder.getChildFile("arrived"))
{
    folder.createDirectory();
    // Written beside and renamed, so the test never reads half an address.
    const auto script = folder.getChildFile("browser.sh");
    // printf '%s' adds no newline, so the file holds exactly the argument; mv within one folder
    // replaces the target whole.
    script.replaceWithText("#!/bin/sh\nprintf '%s' \"$1\" > \"" + arrived.getFullPathName() +
                               ".part\"\nmv \"" + arrived.getFullPathName() + ".part\" \"" +
                               arrived.getFullPathName() + "\"\n",
                           false, false, "\n");
    script.setExecutePermission(true);

    const auto entries = environmentFolder("XDG_DATA_HOME").getChildFile("applications");
    entries.createDirectory();
    entries.getChildFile("qz-stand-in-browser.desktop")
        .replaceWithText(
            "[Desktop Entry]\nType=Application\nName=Stand-in browser\nExec=" + script.getFullPathName() +
                " %u\nMimeType=x-scheme-handler/http;x-scheme-handler/https;\n",
            false, false, "\n");

    const auto config = environmentFolder("XDG_CONFIG_HOME");
    config.createDirectory();
    // Replaces any mimeapps.list already there, keeping only these two defaults.
    config.getChildFile("mimeapps.list")
        .replaceWithText("[Default Applications]\nx-scheme-handler/http=qz-stand-in-browser.desktop\n"
                         "x-scheme-handler/https=qz-stand-in-browser.desktop\n",
                         false, false, "\n");
}

void StandInBrowser::clear() const
{
    // After this, waitForAddress waits for a new launch instead of returning the previous address.
    arrived.deleteFile();
}

juce::String StandInBrowser::waitForAddress(int timeoutMs) const
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32)timeoutMs;
    // Polls every 10 ms until the file appears or the time is up.
    while (!arrived.existsAsFile())
    {
        if (juce::Time::getMillisecondCounter() > end)
            return {};
        juce::Thread::sleep(10);
    }
    return arrived.loadFileAsString();
}
