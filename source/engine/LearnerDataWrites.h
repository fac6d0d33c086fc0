#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** The learner's own data that qZ keeps in memory and writes again after changes: the course text
    (sentences, texts, notes, review data) and the settings file (preferences, key mappings,
    window state, statistics).

    A write that fails loses nothing: the data stays in memory and its owner writes it again at
    the next chance (the next change, its save timer, or the store's own retry). The learner is told once, in
   a box that says what could not be saved and why, not again at each retry that fails the same way; a write
    that succeeds ends the failure, so a later one is told again. Quitting while any of the data is
    still not on the disk asks first.

    Message thread only. */
class LearnerDataWrites
{
public:
    LearnerDataWrites() = delete;

    /** One kind of the learner's data, known to the quit question for the store's lifetime. A
        write that failed is tried again a few seconds later, and again, until one succeeds. */
    class Store : private juce::Timer
    {
    public:
        /** describe: what the learner is told could not be saved, translated (it may name the
            file); write: writes what memory holds now, or says in the system's words why not. */
        Store(std::function<juce::String()> describe, std::function<juce::Result()> write);
        ~Store() override;

        /** Memory now holds what the disk lacks. */
        void markChanged() { pending = true; }
        /** Whether memory holds what the disk lacks: a change not yet written, or a failed write. */
        bool isPending() const { return pending; }
        /** The data is gone (its course was closed): nothing is left to write or to tell. */
        void drop();

        /** Writes now. A failure keeps the data pending and is told in a box, once for the same
            reason; with tell false there is no box (the quit question names it instead), and
            later failures of the same reason stay untold all the same. */
        juce::Result save(bool tell = true);

    private:
        friend class LearnerDataWrites;

        void timerCallback() override;

        std::function<juce::String()> describe;
        std::function<juce::Result()> write;
        bool pending = false;
        /** The reason of the failure the learner was told of; empty while writes succeed. */
        juce::String toldFailure;
        juce::String lastFailure;

        JUCE_DECLARE_NON_COPYABLE(Store)
    };

    /** Writes every store that is pending. When some still can't be written, asks the learner
        (a "Confirm" box naming them and why) to try again, to quit without them, or to stay.
        True when quitting may go on. */
    static bool mayQuit();

    /** The learner's words for why a write failed, from the system's text of the failure: the
        disk is full, no permission, or the system's own text. */
    static juce::String reasonFor(const juce::String& systemText);

private:
    static bool saveAllPending();
    static juce::String describeUnsaved();
};
