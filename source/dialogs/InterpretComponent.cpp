/*
 * Shows one due sentence of the course for interpreting: its text and waveform on top, a recorder
 * for the learner's attempt below, and buttons to record, play and move among the due sentences.
 * CourseModel supplies the text, the sentence's time span, its audio and the due-sentence moves;
 * the AudioRecorder fills the RecordingThumbnail and a temporary file, and a single
 * AudioDataPlayer plays either that file or the sentence. Play starts an endless alternation
 * driven by playFinished through the alternating and sentenceNext flags: recording, sentence,
 * recording, and so on. Stopping playback, starting a recording or moving to another sentence
 * clears alternating first.
 */
#include "dialogs/InterpretComponent.h"

#include "engine/CourseModel.h"
#include "engine/SystemModel.h"
#include "engine/audio/AudioRecorder.h"
#include "engine/audio/RecordingThumbnail.h"
#include "workspace/Main.h"

namespace
{
constexpr int panelWidth = 620;
constexpr int panelHeight = 200;
const juce::Colour background(0xffaaaaaa);
const juce::Colour bars(0xaa000000);
} // namespace

InterpretComponent::InterpretComponent(CourseModel* model, int sentence)
    : courseModel(model), overview(model->getThumbnail())
{
    recordingWaveform = std::make_unique<RecordingThumbnail>();
    recordingWaveform->colour = systemModel->areaThumbColour;
    // The recorder writes into the waveform's thumbnail, so the waveform has to be made before it.
    recorder = std::make_unique<AudioRecorder>(*deviceManager, recordingWaveform->thumbnail);
    player = std::make_unique<AudioDataPlayer>();
    // As a listener this component receives playFinished, which drives the alternation; the
    // destructor removes it again.
    player->addListener(this);
    // A device that stops by itself stops playing or recording as the buttons would.
    player->onDeviceLost = [this] { playOrStop(); };
    recorder->onDeviceLost = [this] { recordOrStop(); };

    text.setFont(juce::Font(25.0f, juce::Font::plain));
    text.setJustificationType(juce::Justification::centred);
    text.setEditable(false, false, false);
    text.setColour(juce::Label::textColourId, juce::Colours::black);
    text.setColour(juce::TextEditor::textColourId, juce::Colours::black);
    text.setColour(juce::TextEditor::backgroundColourId, juce::Colours::transparentBlack);

    title.setFont(juce::Font(23.0f, juce::Font::bold));
    title.setJustificationType(juce::Justification::centredLeft);
    title.setColour(juce::Label::textColourId, juce::Colours::darkgrey);
    title.setEditable(false, false, false);

    // Red marks idle and green marks recording; recordOrStop switches between them.
    recordButton.setColour(juce::TextButton::buttonColourId, juce::Colours::red);
    for (juce::Component* child :
         std::initializer_list<juce::Component*>{&text, recordingWaveform.get(), &recordButton, &playButton,
                                                 &nextButton, &previousButton, &firstButton, &title})
        addAndMakeVisible(child);
    for (auto* button : {&recordButton, &playButton, &nextButton, &previousButton, &firstButton})
        button->addListener(this);
    const std::pair<juce::Component*, const char*> ids[] = {
        {&text, "text"},           {recordingWaveform.get(), "waveform"},
        {&recordButton, "record"}, {&playButton, "play"},
        {&nextButton, "next"},     {&previousButton, "previous"},
        {&firstButton, "first"}};
    for (const auto& [child, id] : ids)
        child->setComponentID(id);

    // Play starts disabled because nothing has been recorded yet; the move buttons follow the
    // model's position among the due sentences.
    setPlayButtonsStatus(false);
    showText(sentence, systemModel->showForeignOnInterpret);
    drawThumbOfSentence(sentence);

    // The keys are repeated in the tooltips set by setWidgetsText, so a change here needs a change
    // there.
    firstButton.addShortcut(juce::KeyPress('f'));
    previousButton.addShortcut(juce::KeyPress('p'));
    nextButton.addShortcut(juce::KeyPress('n'));
    playButton.addShortcut(juce::KeyPress(juce::KeyPress::spaceKey));
    recordButton.addShortcut(juce::KeyPress('r'));

    setWidgetsText();
    setSize(panelWidth, panelHeight);
}

InterpretComponent::~InterpretComponent()
{
    // The player is detached from this component and stopped, and the recorder stopped, before the
    // members holding them are destroyed.
    player->removeListener(this);
    player->stop();
    player->setAudioSource(nullptr);
    recorder->stop();
}

void InterpretComponent::setWidgetsText()
{
    title.setText(TRANS("Interpret Panel"), juce::dontSendNotification);
    firstButton.setButtonText(TRANS("First"));
    previousButton.setButtonText(TRANS("Previous"));
    nextButton.setButtonText(TRANS("Next"));
    playButton.setButtonText(TRANS("Play"));

    const auto shortcut = TRANS("Shortcut: ");
    recordButton.setTooltip(TRANS("Interpret record [R]"));
    firstButton.setTooltip(shortcut + "[F]");
    previousButton.setTooltip(shortcut + "[P]");
    nextButton.setTooltip(shortcut + "[N]");
    playButton.setTooltip(shortcut + "Spacebar");
}

void InterpretComponent::showText(int sentence, bool foreign)
{
    text.setText(
        courseModel->getValue(sentence, foreign ? CourseModel::EnglishText : CourseModel::ChineseText),
        juce::dontSendNotification);
}

void InterpretComponent::drawThumbOfSentence(int sentence)
{
    start = courseModel->getSentenceStartSeconds(sentence);
    end = courseModel->getSentenceEndSeconds(sentence);
    // start and end are what paint draws from the model's thumbnail; only the upper bar, the same
    // rectangle paint fills there, is repainted.
    repaint(5, 33, getWidth() - 10, 60);
}

void InterpretComponent::setPlayButtonsStatus(bool playable)
{
    playButton.setEnabled(playable);
    // First and Previous go off together on the first due sentence; Next goes off on the last.
    const bool first = courseModel->currentSentenceIsFirstDue();
    firstButton.setEnabled(!first);
    previousButton.setEnabled(!first);
    nextButton.setEnabled(!courseModel->currentSentenceIsLastDue());
}

void InterpretComponent::resized()
{
    const int w = getWidth();
    text.setBounds(2, 2, w - 4, 30);
    // Only the text and the waveform follow the width; the buttons and title sit at fixed
    // positions fitted to the 620 pixel panel.
    recordButton.setBounds(570, 159, 35, 35);
    playButton.setBounds(485, 166, 70, 24);
    nextButton.setBounds(405, 166, 80, 24);
    previousButton.setBounds(325, 166, 80, 24);
    firstButton.setBounds(245, 166, 80, 24);
    title.setBounds(16, 165, 223, 26);
    recordingWaveform->setBounds(5, 95, w - 10, 60);
}

void InterpretComponent::paint(juce::Graphics& g)
{
    const int w = getWidth();
    g.fillAll(background);
    g.setColour(bars);
    g.fillRoundedRectangle(juce::Rectangle<int>(5, 33, w - 10, 60).toFloat(), 5.0f);
    g.fillRoundedRectangle(juce::Rectangle<int>(5, 95, w - 10, 60).toFloat(), 5.0f);
    g.setColour(systemModel->pageReviewThumbColour);
    // The sentence's span from start to end is drawn one pixel inside the upper bar.
    overview.drawChannels(g, {5, 34, w - 10, 58}, start, end, 1.0f);
}

//==============================================================================
void InterpretComponent::buttonClicked(juce::Button* button)
{
    if (button == &recordButton)
        recordOrStop();
    else if (button == &playButton)
        playOrStop();
    else if (button == &nextButton)
        moveTo(&CourseModel::selectNextDueSentence);
    else if (button == &previousButton)
        moveTo(&CourseModel::selectPrevDueSentence);
    else if (button == &firstButton)
        moveTo(&CourseModel::selectFirstDueSentence);
}

void InterpretComponent::cueRecording()
{
    // Setting sentenceNext means that when the recording finishes during alternation, the
    // sentence's own audio plays next.
    player->setAudioSource(recorder->getTemporaryFile());
    sentenceNext = true;
}

void InterpretComponent::recordOrStop()
{
    if (recorder->isRecording())
    {
        recorder->stopAndReport();
        recordingWaveform->setDisplayFullThumbnail(true);
        cueRecording();
        setPlayButtonsStatus(recorder->hasRecording());
        recordButton.setColour(juce::TextButton::buttonColourId, juce::Colours::red);
        return;
    }

    // Playback stops and the player lets go of its source before recording, and the moves are
    // disabled so the sentence can't change during a recording.
    alternating = false;
    player->stop();
    player->setAudioSource(nullptr);
    playButton.setButtonText(TRANS("Play"));
    for (auto* button : {&playButton, &firstButton, &previousButton, &nextButton})
        button->setEnabled(false);
    recordingWaveform->setDisplayFullThumbnail(false);
    if (recorder->startRecording())
    {
        recordButton.setColour(juce::TextButton::buttonColourId, juce::Colours::green);
        return;
    }
    // Nothing records: back to what was there before, with an earlier recording if any.
    recordingWaveform->setDisplayFullThumbnail(true);
    if (recorder->hasRecording())
        cueRecording();
    setPlayButtonsStatus(recorder->hasRecording());
}

void InterpretComponent::playOrStop()
{
    if (player->transportSource.isPlaying())
    {
        alternating = false;
        player->stop();
        playButton.setButtonText(TRANS("Play"));
        return;
    }
    // When the player can't start, the button keeps its Play text and alternating stays false.
    if (!player->start())
        return;
    alternating = true;
    playButton.setButtonText(TRANS("Stop"));
}

// select is one of the model's due-sentence moves and returns whether the selection changed.
void InterpretComponent::moveTo(bool (CourseModel::*select)())
{
    alternating = false;
    player->stop();
    player->setAudioSource(nullptr);
    recorder->stop();
    playButton.setButtonText(TRANS("Play"));

    // On a new sentence the old recording is cleared from the waveform and not cued, so Play stays
    // off until a new recording exists.
    if ((courseModel->*select)())
    {
        setPlayButtonsStatus(false);
        const int selected = courseModel->getSelectedIndex();
        showText(selected, systemModel->showForeignOnInterpret);
        drawThumbOfSentence(selected);
        recordingWaveform->setAudioSource(juce::File());
        return;
    }
    // Still on the same sentence: its recording can be heard again.
    if (recorder->hasRecording())
        cueRecording();
    setPlayButtonsStatus(recorder->hasRecording());
}

void InterpretComponent::playFinished(AudioDataPlayer*)
{
    // A source that ends after Stop, a move or the start of a recording doesn't restart playback,
    // because each of those cleared alternating.
    if (!alternating)
        return;
    // Sources alternate: recording, then sentence, then the recording again through cueRecording,
    // until Stop clears alternating.
    if (sentenceNext)
    {
        sentenceNext = false;
        player->setAudioSource(courseModel->getSentenceAudioReader(courseModel->getSelectedIndex()));
    }
    else
    {
        cueRecording();
    }
    player->start();
}
