#include "workspace/WordSelectingTextEditor.h"

#include "workspace/WordSelection.h"

void WordSelectingTextEditor::mouseDoubleClick(const juce::MouseEvent& event)
{
    const auto range = WordSelection::rangeForClicks(getText(), getTextIndexAt(event.getPosition()),
                                                     event.getNumberOfClicks());

    // With the caret at the end first, selecting the range leaves the caret at its start, as a
    // selection dragged backwards would.
    setCaretPosition(range.getEnd());
    setHighlightedRegion(range);
}

bool WordSelectingTextEditor::keyPressed(const juce::KeyPress& key)
{
    const auto modifiers = key.getModifiers();
    if (!modifiers.isCtrlDown() || modifiers.isAltDown() || key.getTextCharacter() < ' ' || isReadOnly())
        return juce::TextEditor::keyPressed(key);
    // Only the editor's own Ctrl keys (copy, paste, cut, select all, undo, redo) act here.
    return juce::TextEditorKeyMapper<juce::TextEditor>::invokeKeyFunction(*this, key);
}
