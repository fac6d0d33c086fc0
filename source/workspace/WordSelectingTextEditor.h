#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A text editor whose double, triple and quadruple clicks select by qZ's word rule
    (WordSelection) instead of the framework's, which takes every non-ASCII character for a
    letter and so swallows Chinese punctuation into the word. qZ's text editors derive from it.

    A key typed with Ctrl is never text here: the framework's editor types the character of any
    key it has no function for, so Ctrl+comma put a comma into the notes instead of opening the
    preferences. Such a key is left to the window's key mappings, where a command may have it. */
class WordSelectingTextEditor : public juce::TextEditor
{
public:
    using juce::TextEditor::TextEditor;

    void mouseDoubleClick(const juce::MouseEvent& event) override;
    bool keyPressed(const juce::KeyPress& key) override;
};
