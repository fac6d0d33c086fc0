#pragma once

#include <juce_core/juce_core.h>

/** Takes the lines that qZ writes to its log (the standard error) while it lives, so that a test
    can read what was said; the logger before it is put back at its end. */
class LoggedLines : private juce::Logger
{
public:
    LoggedLines();
    ~LoggedLines() override;

    /** Whether a line holds the text. */
    bool contains(const juce::String& text) const;

private:
    void logMessage(const juce::String& message) override;

    juce::Logger* previous = nullptr;
    juce::StringArray taken;
    juce::CriticalSection lock;
};
