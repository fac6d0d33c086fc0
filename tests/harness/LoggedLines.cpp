/*
 * Installs itself as JUCE's current logger while it lives and restores the previous one
 * afterwards; logMessage stores each line and contains scans them, both under one lock.
 */
#include "harness/LoggedLines.h"

LoggedLines::LoggedLines() : previous(juce::Logger::getCurrentLogger())
{
    juce::Logger::setCurrentLogger(this);
}

LoggedLines::~LoggedLines()
{
    juce::Logger::setCurrentLogger(previous);
}

bool LoggedLines::contains(const juce::String& text) const
{
    const juce::ScopedLock held(lock);
    for (const auto& line : taken)
        if (line.contains(text))
            return true;
    return false;
}

void LoggedLines::logMessage(const juce::String& message)
{
    const juce::ScopedLock held(lock);
    taken.add(message);
}
