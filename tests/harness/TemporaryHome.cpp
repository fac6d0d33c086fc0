/*
 * Moves HOME, XDG_DATA_HOME and XDG_CONFIG_HOME into a new folder under the system's temporary
 * folder, recording each earlier value and whether it was set. The destructor restores or unsets
 * each variable, then deletes the folder. The free functions resolve against whatever HOME names
 * when called, so under a TemporaryHome they land inside it.
 */
#include "harness/TemporaryHome.h"

#include <cstdlib>
#include <unistd.h>

TemporaryHome::TemporaryHome()
    : folder(juce::File::getSpecialLocation(juce::File::tempDirectory)
                 .getChildFile("qz-home-" + juce::String(getpid()) + "-" +
                               juce::String::toHexString(juce::Random::getSystemRandom().nextInt64())))
{
    // Named by process and at random: tests run in parallel processes and must never share a home.
    folder.createDirectory();
    const std::pair<const char*, juce::String> pointed[] = {
        {"HOME", {}}, {"XDG_DATA_HOME", ".local/share"}, {"XDG_CONFIG_HOME", ".config"}};
    for (const auto& [name, below] : pointed)
    {
        const char* value = std::getenv(name);
        variables.push_back(
            {name, value != nullptr, value != nullptr ? juce::String(value) : juce::String()});
        // HOME gets the folder itself; the two XDG variables point at subfolders that are not
        // created here.
        const auto target = below.isEmpty() ? folder : folder.getChildFile(below);
        setenv(name, target.getFullPathName().toRawUTF8(), 1);
    }
}

TemporaryHome::~TemporaryHome()
{
    for (const auto& variable : variables)
    {
        if (variable.wasSet)
            setenv(variable.name, variable.previous.toRawUTF8(), 1);
        else
            unsetenv(variable.name);
    }
    // Removed only after the variables are back, so nothing left resolves into the deleted folder.
    folder.deleteRecursively();
}

juce::File TemporaryHome::getDocumentsFolder() const
{
    // Not derived from folder: the framework resolves it from the current HOME.
    return juce::File::getSpecialLocation(juce::File::userDocumentsDirectory);
}

juce::File makeScratchFolder(const juce::String& prefix)
{
    auto folder = juce::File::getSpecialLocation(juce::File::userHomeDirectory)
                      .getNonexistentChildFile(prefix, {}, false);
    folder.createDirectory();
    return folder;
}

juce::File homeFile(const juce::String& name)
{
    return juce::File::getSpecialLocation(juce::File::userHomeDirectory).getChildFile(name);
}
