#pragma once

#include <juce_core/juce_core.h>

/** The stem that names every file of one course: its working set's files, its archive in the
    library and its mobile file. It is the time stamp of the moment the working set was made,
    "2017-0402-1530-07"; the due scan and the day folders read dates from the same form. */
class WorkingSetStem
{
public:
    WorkingSetStem() = delete;

    /** The stem for a new working set: the stamp of now, or, when the library (an archive or a
        mobile file) or the temporary folder already holds that stem, the stamp of the first later
        second that none of them holds. */
    static juce::String next();

    /** The date stamp "2017-0402" of a time, or with the time of day "2017-0402-1530-07". */
    static juce::String stampOf(const juce::Time& time, bool withTime);

private:
    static bool isTaken(const juce::String& stem);
};
