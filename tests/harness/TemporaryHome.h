#pragma once

#include <juce_core/juce_core.h>

#include <vector>

/** A new, empty folder for a test's own files inside the test process's home, which no other
    test process shares (the system's temporary folder is shared by tests running in parallel). */
juce::File makeScratchFolder(const juce::String& prefix);

/** A file of that name, or relative path, in the home folder (the test's own under a
    TemporaryHome). */
juce::File homeFile(const juce::String& name);

/** Points $HOME at a fresh temporary folder for its lifetime, so that the documents folder (and
    with it qZ's data folder) lies inside it, $XDG_DATA_HOME at its ".local/share", so that the
    trash and the desktop entries do too, and $XDG_CONFIG_HOME at its ".config", so that the
    desktop's default applications are its own; the previous values come back afterwards.
    GLib reads the XDG folders once per process: a test that uses GIO must run in its own. */
class TemporaryHome
{
public:
    TemporaryHome();
    ~TemporaryHome();

    const juce::File& getFolder() const { return folder; }
    juce::File getDocumentsFolder() const;

private:
    /** One environment variable pointed into the home, and what it held before. */
    struct Variable
    {
        const char* name;
        bool wasSet;
        juce::String previous;
    };

    juce::File folder;
    std::vector<Variable> variables;

    JUCE_DECLARE_NON_COPYABLE(TemporaryHome)
};
