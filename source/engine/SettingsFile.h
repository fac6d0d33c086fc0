#pragma once

#include "engine/LearnerDataWrites.h"

#include <juce_data_structures/juce_data_structures.h>

/** The settings file in the framework's compressed binary form, written the way every file the
    learner owns is written: into a partial file, checked, then renamed onto the old one (the
    framework's own save deletes the old file first and ignores a full disk).

    A change is written 3 s after the last one, or at once by saveChanges. A write that fails is
    told once and tried again until it succeeds (see LearnerDataWrites). */
class SettingsFile : public juce::PropertiesFile
{
public:
    explicit SettingsFile(const juce::File& settingsFile);
    /** Writes a change not yet written, without a word (qZ is ending), and never lets the
        framework write the file its own way. */
    ~SettingsFile() override;

    /** Writes the file when it holds a change not yet written; false when that failed (the
        learner is told once, and the change is written again later). */
    bool saveChanges();
    /** The same for the settings object's properties file, which is always one of these. */
    static bool saveChanges(juce::PropertiesFile& settings)
    {
        return static_cast<SettingsFile&>(settings).saveChanges();
    }

protected:
    void propertyChanged() override;

private:
    class DelayedSave : public juce::Timer
    {
    public:
        explicit DelayedSave(SettingsFile& owner) : settings(owner) {}
        void timerCallback() override;

    private:
        SettingsFile& settings;
    };

    juce::Result write();

    LearnerDataWrites::Store store;
    DelayedSave delayedSave{*this};

    JUCE_DECLARE_NON_COPYABLE(SettingsFile)
};
