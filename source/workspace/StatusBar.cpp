/*
 * Shows the learner's counts and times in a strip of bold labels, one per entry of the look table
 * and made in that order, so a label's index is its info type. Callers write values through
 * setInfo and read them back with getInfo. resized places the labels for the current width and
 * drops groups as the bar narrows, and applySystemColour and paint take their colours from the
 * system model.
 */
#include "workspace/StatusBar.h"

#include "engine/SystemModel.h"
#include "workspace/Main.h"

#include <algorithm>

namespace
{
// Indices of the two "/" labels, the last two entries of looks; setInfo ignores them because they
// lie past courseLength.
const int separatorA = 6;
const int separatorB = 7;
const int labelTop = 5;

struct LabelLook
{
    int width;
    juce::Justification justification;
    const char* text;
};

// Entry i becomes labels[i]: first the six info types in tooltip order, then the two separators.
// Each entry's text is both the label's initial text and its reset text.
const LabelLook looks[] = {
    {35, juce::Justification::centredRight, "0"},
    {35, juce::Justification::centredLeft, "0"},
    {35, juce::Justification::topRight, "0"},
    {70, juce::Justification::topLeft, "00:00.00"},
    {70, juce::Justification::centredRight, "00:00.00"},
    {70, juce::Justification::centredLeft, "00:00.00"},
    {15, juce::Justification::centred, "/"},
    {15, juce::Justification::centred, "/"},
};
} // namespace

StatusBar::StatusBar()
{
    const juce::StringArray tooltips{TRANS("Unfamiliar number"),
                                     TRANS("Sentences number"),
                                     TRANS("Nubmer of the selected sentence"),
                                     TRANS("Length of the selected sentence"),
                                     TRANS("Current play position"),
                                     TRANS("Total length of this course")};
    for (const auto& look : looks)
    {
        auto* l = labels.add(new juce::Label({}, look.text));
        l->setSize(look.width, 20);
        l->setJustificationType(look.justification);
        l->setFont(juce::Font(18.0f, juce::Font::bold));
        // There are eight labels but only six tooltips, and StringArray returns an empty string
        // for indices 6 and 7, so the separators get no tooltip.
        l->setTooltip(tooltips[labels.size() - 1]);
        addAndMakeVisible(l);
    }
    applySystemColour();
}

StatusBar::~StatusBar() = default;

void StatusBar::setInfo(int type, const juce::String& text)
{
    if (type < unfamiliarCount || type > courseLength)
        return;
    // The selected number gets a trailing dash ("12" shows as "12 -"), and getInfo returns it that
    // way.
    label(type).setText(type == selectedNumber ? text + " -" : text, juce::dontSendNotification);
}

juce::String StatusBar::getInfo(int type) const
{
    return juce::isPositiveAndBelow(type, labels.size()) ? label(type).getText() : juce::String();
}

void StatusBar::resetTimeLabels()
{
    for (int type : {unfamiliarCount, sentenceCount, selectedNumber})
        label(type).setText("0", juce::dontSendNotification);
    // Back to what a new bar shows: an empty bar reads the same at start and after a course.
    for (int type : {selectedLength, playPosition, courseLength})
        label(type).setText(looks[type].text, juce::dontSendNotification);
}

void StatusBar::applySystemColour()
{
    for (auto* l : labels)
        l->setColour(juce::Label::textColourId, systemModel->statusbarTextColour);
    repaint();
}

void StatusBar::paint(juce::Graphics& g)
{
    g.setGradientFill(juce::ColourGradient(juce::Colours::grey.withAlpha(0.9f), 0.0f, 0.0f,
                                           systemModel->statusbarBgColour, 0.0f, (float)getHeight() / 1.5f,
                                           false));
    g.fillAll();
}

void StatusBar::showOnly(std::initializer_list<int> visible)
{
    for (int i = 0; i < labels.size(); ++i)
        label(i).setVisible(std::find(visible.begin(), visible.end(), i) != visible.end());
}

void StatusBar::resized()
{
    // Hidden labels keep their last position; only the shown ones are placed.
    const int w = getWidth();
    const auto rightOf = [this](int index) { return label(index).getRight(); };
    const auto endAt = [this](int index, int right) { label(index).setTopRightPosition(right, labelTop); };

    // Each label is placed from its neighbour's edge, so the order within a block matters. At
    // width 760, course length spans 685 to 755, the second "/" spans 670 to 685, and play
    // position spans 600 to 670.
    if (w >= 650)
    {
        label(selectedNumber).setTopLeftPosition(0, labelTop);
        label(selectedLength).setTopLeftPosition(rightOf(selectedNumber), labelTop);
    }
    if (w >= 830)
    {
        label(unfamiliarCount).setTopLeftPosition(rightOf(selectedLength), labelTop);
        label(separatorA).setTopLeftPosition(rightOf(unfamiliarCount), labelTop);
        label(sentenceCount).setTopLeftPosition(rightOf(separatorA), labelTop);
    }
    if (w >= 740)
    {
        endAt(courseLength, w - 5);
        endAt(separatorB, label(courseLength).getX());
        endAt(playPosition, label(separatorB).getX());
    }
    else if (w >= 600)
    {
        endAt(playPosition, w - 10);
    }

    // These thresholds match the placement blocks above, so each label shown has been placed for
    // this width.
    if (w >= 830)
        showOnly({0, 1, 2, 3, 4, 5, 6, 7});
    else if (w >= 740)
        showOnly({selectedNumber, selectedLength, playPosition, separatorB, courseLength});
    else if (w >= 650)
        showOnly({selectedNumber, selectedLength, playPosition});
    else if (w >= 600)
        showOnly({playPosition});
    else
        showOnly({});
}
