/*
 * Runs the course's note book window: a title and notes editor pair, an input mode that turns
 * pieces of the notes into sentence texts, and two retelling rows served by one player and one
 * recorder. Button and slider clicks reach buttonClicked and sliderValueChanged, and one timer
 * drives either the recording clock or the playback position, chosen by the recording flag. Any
 * path that plays, records, replaces or deletes ends in setRetellWidgetsStatus, which re-reads the
 * retelling file and the recorder and re-enables the rows. Hiding goes through reset, so a later
 * show starts empty.
 */
#include "dialogs/NoteEditor.h"

#include "engine/CourseModel.h"
#include "engine/DocumentManager.h"
#include "engine/FileReplacement.h"
#include "engine/GlobalData.h"
#include "engine/SystemModel.h"
#include "engine/audio/AudioDataPlayer.h"
#include "engine/audio/AudioRecorder.h"
#include "engine/audio/RecordingThumbnail.h"
#include "workspace/CommandCenter.h"
#include "workspace/CourseController.h"
#include "workspace/Main.h"
#include "workspace/WordSelectingTextEditor.h"
#include "workspace/sentences/PageSentence.h"

namespace
{
constexpr int editorWidth = 730;
constexpr int editorHeight = 600;
const juce::Colour background(0xffaaaaaa);
const juce::Colour waveformBar(0xff333333);
const juce::Colour editorBackground(0xffa0cd89);
const juce::Colour titleColour(0xff505050);
const juce::String zeroTime("0:00.00");
// A file of this size or less holds no recording (an empty or merely created file).
constexpr juce::int64 emptyFileBytes = 4;
// How far ahead input mode looks for the end of the next sentence.
constexpr int lookAhead = 120;

// Their texts are set by setWidgetsText.
std::unique_ptr<juce::TextButton> makeButton(int focusOrder = 0)
{
    // Buttons left at focus order 0 get no explicit order and keep the default tab order, as the
    // input mode buttons do.
    auto button = std::make_unique<juce::TextButton>();
    if (focusOrder > 0)
        button->setExplicitFocusOrder(focusOrder);
    return button;
}

std::unique_ptr<juce::Label> makeTimeLabel(juce::Justification justification)
{
    // A new label shows zero time until a position or a length is written into it.
    auto label = std::make_unique<juce::Label>(juce::String(), zeroTime);
    label->setFont(juce::Font(18.0f, juce::Font::bold));
    label->setColour(juce::Label::textColourId, juce::Colours::azure);
    label->setJustificationType(justification);
    label->setEditable(false, false, false);
    return label;
}

std::unique_ptr<juce::Slider> makePositionSlider(int focusOrder)
{
    auto slider = std::make_unique<juce::Slider>(juce::Slider::LinearHorizontal, juce::Slider::NoTextBox);
    // The slider holds a fraction of the row's length, not seconds; sliderValueChanged and
    // playOrStopRow multiply it by Row::seconds.
    slider->setRange(0.0, 1.0, 0.005);
    slider->setExplicitFocusOrder(focusOrder);
    return slider;
}

std::unique_ptr<WordSelectingTextEditor> makeEditor(bool multiLine)
{
    auto editor = std::make_unique<WordSelectingTextEditor>();
    // Only the notes editor is multi-line; the single-line title editor ignores Return and shows
    // no scrollbars.
    editor->setMultiLine(multiLine, true);
    editor->setReturnKeyStartsNewLine(multiLine);
    editor->setScrollbarsShown(multiLine);
    editor->setPopupMenuEnabled(true);
    editor->setColour(juce::TextEditor::backgroundColourId, editorBackground);
    editor->setFont(juce::Font(20.0f, juce::Font::plain));
    if (multiLine)
        editor->setScrollBarThickness(12);
    return editor;
}

std::unique_ptr<juce::GroupComponent> makeGroup()
{
    auto group = std::make_unique<juce::GroupComponent>();
    group->setTextLabelPosition(juce::Justification::centredLeft);
    return group;
}

bool holdsRecording(const juce::File& file)
{
    // A file that create() has just made is 0 bytes, so it counts as holding no recording and
    // leaves the stored row disabled.
    return file.getSize() > emptyFileBytes;
}

void showInfo(const juce::String& message)
{
    juce::AlertWindow::showMessageBox(juce::MessageBoxIconType::InfoIcon, TRANS("Ah oh"), message);
}
} // namespace

NoteEditor::NoteEditor(CourseController* courseController)
    : ToolWindow(CommandKeys::withModifiersOnly), controller(courseController)
{
    // The waveform must exist before the recorder, which is handed its thumbnail to draw into
    // while recording.
    player = std::make_unique<AudioDataPlayer>();
    recordingWaveform = std::make_unique<RecordingThumbnail>();
    recordingWaveform->colour = systemModel->areaThumbColour;
    recorder = std::make_unique<AudioRecorder>(*deviceManager, recordingWaveform->thumbnail);
    // A device that stops by itself stops the row or the recording as their buttons would.
    player->onDeviceLost = [this] { playOrStopRow(playingStoredRetelling); };
    recorder->onDeviceLost = [this]
    {
        endRecording();
        setRetellWidgetsStatus();
    };
    // Widgets are built before setWidgetsText, which dereferences every one of them and reads the
    // player's state.
    buildWidgets();
    setWidgetsText();

    // The retelling file must be known before setRetellWidgetsStatus, which decides the stored row
    // from its size.
    findOrCreateRetellFile();
    setRetellWidgetsStatus();
    const auto& model = controller->getCourseModel();
    // Input mode only works on an open course in learning mode; otherwise its button stays
    // disabled.
    inputSelectedButton->setEnabled(controller->isCourseOpen() && model.isLearning());
    setSize(editorWidth, editorHeight);
}

NoteEditor::~NoteEditor()
{
    // The timer stops first, so that no callback touches the player or the recorder while they are
    // being stopped.
    stopTimer();
    player->stop();
    player->setAudioSource(nullptr);
    recorder->stop();
}

void NoteEditor::buildWidgets()
{
    titleEditor = makeEditor(false);
    titleEditor->setExplicitFocusOrder(1);
    notesEditor = makeEditor(true);

    inputGroup = makeGroup();
    inputSelectedButton = makeButton();
    playSentenceButton = makeButton();
    previousButton = makeButton();
    nextButton = makeButton();

    retellGroup = makeGroup();
    // Both rows get the same pair of labels: the position on the left and the length on the right.
    for (auto* row : {&stored, &fresh})
    {
        row->position = makeTimeLabel(juce::Justification::centredLeft);
        row->length = makeTimeLabel(juce::Justification::centredRight);
    }
    // Focus orders 2 to 11 walk the retelling rows and then OK and Cancel; the title editor is 1.
    stored.slider = makePositionSlider(2);
    stored.play = makeButton(3);
    saveAsButton = makeButton(4);
    deleteButton = makeButton(5);
    fresh.slider = makePositionSlider(6);
    replaceButton = makeButton(7);
    fresh.play = makeButton(8);
    recordButton = makeButton(9);
    // The record button starts red, its colour when nothing is being recorded.
    setRecordButtonColour(false);
    okButton = makeButton(10);
    cancelButton = makeButton(11);

    titleLabel = std::make_unique<juce::Label>();
    titleLabel->setFont(juce::Font(23.0f, juce::Font::bold));
    titleLabel->setColour(juce::Label::textColourId, titleColour);
    titleLabel->setJustificationType(juce::Justification::centredLeft);
    // Neither the label's editor opens on a click nor on a double click, and the label doesn't
    // lose its text on losing focus.
    titleLabel->setEditable(false, false, false);

    // Named for finding them (tests, the widget tree): several share a text.
    const std::pair<juce::Component*, const char*> ids[] = {{titleEditor.get(), "title"},
                                                            {notesEditor.get(), "notes"},
                                                            {recordingWaveform.get(), "waveform"},
                                                            {inputSelectedButton.get(), "inputSelected"},
                                                            {stored.position.get(), "storedPosition"},
                                                            {stored.length.get(), "storedLength"},
                                                            {stored.slider.get(), "storedSlider"},
                                                            {stored.play.get(), "storedPlay"},
                                                            {saveAsButton.get(), "saveAs"},
                                                            {deleteButton.get(), "delete"},
                                                            {fresh.position.get(), "freshPosition"},
                                                            {fresh.length.get(), "freshLength"},
                                                            {fresh.slider.get(), "freshSlider"},
                                                            {fresh.play.get(), "freshPlay"},
                                                            {replaceButton.get(), "replace"},
                                                            {recordButton.get(), "record"},
                                                            {okButton.get(), "ok"},
                                                            {cancelButton.get(), "cancel"}};
    for (const auto& [child, id] : ids)
        child->setComponentID(id);

    // Groups first, so that the widgets inside them are drawn over them.
    for (juce::Component* child : std::initializer_list<juce::Component*>{
             inputGroup.get(),         retellGroup.get(),       titleEditor.get(),
             notesEditor.get(),        recordingWaveform.get(), inputSelectedButton.get(),
             playSentenceButton.get(), previousButton.get(),    nextButton.get(),
             stored.position.get(),    stored.length.get(),     stored.slider.get(),
             stored.play.get(),        saveAsButton.get(),      deleteButton.get(),
             fresh.position.get(),     fresh.length.get(),      fresh.slider.get(),
             replaceButton.get(),      fresh.play.get(),        recordButton.get(),
             okButton.get(),           cancelButton.get(),      titleLabel.get()})
        addAndMakeVisible(child);

    // Each button, the input mode ones included, reports to buttonClicked, which tells them apart
    // by pointer.
    for (auto* button :
         {inputSelectedButton.get(), playSentenceButton.get(), previousButton.get(), nextButton.get(),
          stored.play.get(), saveAsButton.get(), deleteButton.get(), replaceButton.get(), fresh.play.get(),
          recordButton.get(), okButton.get(), cancelButton.get()})
        button->addListener(this);
    // Both sliders share sliderValueChanged, which picks the row by comparing the slider pointer.
    stored.slider->addListener(this);
    fresh.slider->addListener(this);
}

void NoteEditor::setWidgetsText()
{
    // The window's own name is its title bar's text.
    setName(TRANS("Course Note Book"));
    titleLabel->setText(TRANS("Course Note Book"), juce::dontSendNotification);
    inputGroup->setText(TRANS("Input mode"));
    retellGroup->setText(TRANS("Retell"));
    recordButton->setTooltip(TRANS("Retell record"));
    // NEEDS_TRANS only marks these texts for translation; TRANS in the loop below looks them up at
    // run time.
    const std::pair<juce::Button*, const char*> buttons[] = {
        {inputSelectedButton.get(), NEEDS_TRANS("Input selected text")},
        {playSentenceButton.get(), NEEDS_TRANS("Play current sentence")},
        {previousButton.get(), NEEDS_TRANS("Previous")},
        {nextButton.get(), NEEDS_TRANS("Next")},
        {saveAsButton.get(), NEEDS_TRANS("Save as")},
        {deleteButton.get(), NEEDS_TRANS("Delete")},
        {replaceButton.get(), NEEDS_TRANS("Replace")},
        {okButton.get(), NEEDS_TRANS("OK")},
        {cancelButton.get(), NEEDS_TRANS("Cancel")}};
    for (const auto& [button, text] : buttons)
        button->setButtonText(TRANS(text));
    // Rebuilding the texts while a row plays keeps "Stop" on that row's button, so a change of
    // language doesn't mislabel it.
    const bool playing = player->transportSource.isPlaying();
    for (auto* row : {&stored, &fresh})
        row->play->setButtonText(playing && row == &playedRow() ? TRANS("Stop") : TRANS("Play"));
}

void NoteEditor::findOrCreateRetellFile()
{
    // A retelling file that already exists is shown in full in the waveform and used as it is.
    retellFile = DocumentManager::getCourseFile(DocumentManager::retelling);
    if (retellFile.existsAsFile())
    {
        recordingWaveform->setAudioSource(retellFile);
        recordingWaveform->setDisplayFullThumbnail(true);
        return;
    }

    // Named after the working set's stem, the first 17 characters of its waveform file's name.
    const auto stem =
        DocumentManager::getCourseFile(DocumentManager::waveformFile).getFileNameWithoutExtension();
    // With a stem of "abcdefghijklmnopqrst" the name becomes "abcdefghijklmnopq-retellrst.ogg"; a
    // stem of 17 characters or fewer just gets "-retell.ogg" appended.
    retellFile = DocumentManager::TempDir().getChildFile(stem.substring(0, 17) + "-retell" +
                                                         stem.substring(17) + ".ogg");
    // The empty file made here is under emptyFileBytes, so it reads as no stored recording until
    // Replace writes onto it.
    retellFile.create();
}

//==============================================================================
void NoteEditor::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    // Bounds are fixed offsets from the width and height; at 730 by 600 the notes editor is 372
    // pixels high and the waveform starts at y 410.
    titleEditor->setBounds(2, 1, w - 5, 30);
    notesEditor->setBounds(2, 33, w - 5, h - 228);
    recordingWaveform->setBounds(3, h - 190, w - 6, 45);

    inputGroup->setBounds(4, h - 140, 230, 105);
    inputSelectedButton->setBounds(17, h - 123, 200, 24);
    playSentenceButton->setBounds(16, h - 94, 200, 24);
    previousButton->setBounds(16, h - 66, 95, 24);
    nextButton->setBounds(120, h - 66, 95, 24);

    // The retelling group and its rows are anchored to the right edge, so they move with the width
    // while the input group stays at the left.
    retellGroup->setBounds(w - 482, h - 140, w - 253, 105);
    stored.position->setBounds(w - 467, h - 123, 80, 24);
    stored.length->setBounds(w - 334, h - 123, 80, 24);
    stored.slider->setBounds(w - 466, h - 103, 210, 24);
    stored.play->setBounds(w - 458, h - 76, 50, 25);
    saveAsButton->setBounds(w - 396, h - 76, 60, 25);
    deleteButton->setBounds(w - 324, h - 76, 60, 25);
    fresh.position->setBounds(w - 234, h - 124, 80, 24);
    fresh.length->setBounds(w - 101, h - 124, 80, 24);
    fresh.slider->setBounds(w - 233, h - 103, 210, 24);
    replaceButton->setBounds(w - 225, h - 76, 60, 25);
    fresh.play->setBounds(w - 153, h - 76, 60, 25);
    recordButton->setBounds(w - 62, h - 79, 30, 30);

    okButton->setBounds(w - 150, h - 30, 65, 25);
    cancelButton->setBounds(w - 80, h - 30, 65, 25);
    titleLabel->setBounds(15, h - 30, 223, 26);
}

void NoteEditor::paint(juce::Graphics& g)
{
    g.fillAll(background);
    g.setColour(waveformBar);
    // The rounded bar is the waveform's bounds from resized, drawn behind it; the two rectangles
    // must change together.
    g.fillRoundedRectangle(juce::Rectangle<int>(3, getHeight() - 190, getWidth() - 6, 45).toFloat(), 5.0f);
}

//==============================================================================
void NoteEditor::setTitleAndNoteText(const juce::String& title, const juce::String& notes)
{
    titleEditor->setText(title, false);
    notesEditor->setText(notes, false);
    // The remembered texts are what dataChanged compares against, so they must be the texts as
    // shown, not as later edited.
    openingTitle = title;
    openingNotes = notes;
}

void NoteEditor::enableRow(Row& row, bool enabled)
{
    for (juce::Component* widget : {(juce::Component*)row.position.get(), (juce::Component*)row.length.get(),
                                    (juce::Component*)row.slider.get(), (juce::Component*)row.play.get()})
        widget->setEnabled(enabled);
}

void NoteEditor::setRetellWidgetsStatus()
{
    // Record is re-enabled unconditionally, undoing what playOrStopRow and startRecording disable.
    recordButton->setEnabled(true);

    const bool hasStored = holdsRecording(retellFile);
    enableRow(stored, hasStored);
    saveAsButton->setEnabled(hasStored);
    deleteButton->setEnabled(hasStored);
    if (hasStored)
    {
        player->setAudioSource(retellFile);
        // The length is read back from the player after loading, and Row::seconds is what the
        // slider's fraction is scaled by.
        stored.seconds = player->transportSource.getLengthInSeconds();
        stored.length->setText(GlobalData::secondsToCsString(stored.seconds), juce::dontSendNotification);
    }

    // Loaded last, so with both present the player holds the fresh recording.
    const bool hasFresh = recorder->hasRecording();
    enableRow(fresh, hasFresh);
    replaceButton->setEnabled(hasFresh);
    if (hasFresh)
    {
        player->setAudioSource(recorder->getTemporaryFile());
        fresh.seconds = player->transportSource.getLengthInSeconds();
        fresh.length->setText(GlobalData::secondsToCsString(fresh.seconds), juce::dontSendNotification);
    }
}

bool NoteEditor::dataChanged() const
{
    // Only trimmed texts are compared: turning "Title" into "Title " counts as no change, and the
    // saved texts are trimmed alike.
    return titleEditor->getText().trim() != openingTitle.trim() ||
           notesEditor->getText().trim() != openingNotes.trim();
}

void NoteEditor::saveAndExit()
{
    if (dataChanged())
    {
        // Opening a named transaction before both setters makes title and notes one undo step; the
        // bare call after them closes it, so later actions don't join it.
        undoManager->beginNewTransaction(TRANS("Edit course title and notes"));
        controller->setCourseTitle(titleEditor->getText().trim());
        controller->setCourseNotes(notesEditor->getText().trim());
        undoManager->beginNewTransaction();
    }
    setVisible(false);
    // The marker is refreshed after hiding, as the saved notes may have changed whether the course
    // has any.
    controller->showOrHideNoteMarker();
    reset();
}

void NoteEditor::askSaveOrNot()
{
    // An unchanged window asks nothing and goes straight to hideAndReset; answering "Discard" does
    // the same.
    if (dataChanged() &&
        ask(TRANS("Confirm"), TRANS("Notes and/or title has been changed, do you want to save?"),
            TRANS("Save"), TRANS("Discard")))
    {
        // The recording is ended before saving, as on OK.
        endRecording();
        saveAndExit();
        return;
    }
    hideAndReset();
}

void NoteEditor::hideAndReset()
{
    setVisible(false);
    reset();
}

void NoteEditor::reset()
{
    titleEditor->clear();
    notesEditor->clear();
    openingTitle.clear();
    openingNotes.clear();
    // The timer stops before the player does, so no tick reads a player that is being emptied.
    stopTimer();
    player->stop();
    player->setAudioSource(nullptr);
    // Ending the recording last also puts back the red record button and the full waveform.
    endRecording();
}

void NoteEditor::closeByLearner()
{
    askSaveOrNot();
}

void NoteEditor::focusWhenShown()
{
    setKeyboardFoucsForNoteEditor();
}

void NoteEditor::setKeyboardFoucsForNoteEditor()
{
    notesEditor->grabKeyboardFocus();
    notesEditor->moveCaretToEnd();
}

//==============================================================================
void NoteEditor::buttonClicked(juce::Button* button)
{
    if (button == okButton.get())
    {
        // Ending the recording first keeps a running recording from outliving the hidden window.
        endRecording();
        saveAndExit();
        controller->showOrHideNoteMarker();
    }
    else if (button == cancelButton.get())
    {
        endRecording();
        askSaveOrNot();
    }
    else if (button == stored.play.get())
        playOrStopRow(true);
    else if (button == fresh.play.get())
        playOrStopRow(false);
    else if (button == saveAsButton.get())
        saveRetellingAs();
    else if (button == replaceButton.get())
        replaceRetelling();
    else if (button == deleteButton.get())
        deleteRetelling();
    else if (button == recordButton.get())
    {
        // The record button toggles: while recording it ends the recording and reloads the rows,
        // otherwise it starts one.
        if (recorder->isRecording())
        {
            endRecording();
            setRetellWidgetsStatus();
        }
        else
            startRecording();
    }
    else if (button == playSentenceButton.get())
        replayCurrentSentence();
    else if (button == previousButton.get())
    {
        // Previous and Next move the current sentence and replay it, so the learner hears which
        // sentence input mode writes into.
        controller->gotoPrevSentence();
        replayCurrentSentence();
    }
    else if (button == nextButton.get())
    {
        controller->gotoNextSentence();
        replayCurrentSentence();
    }
    else if (button == inputSelectedButton.get())
        inputSelectedText();
}

void NoteEditor::replayCurrentSentence()
{
    // The true argument makes the command manager post the command to run asynchronously rather
    // than inside this click.
    commandManager->invokeDirectly(CommandCenter::replaySentence, true);
}

void NoteEditor::setRecordButtonColour(bool isRecording)
{
    // Green while recording, red otherwise.
    recordButton->setColour(juce::TextButton::buttonColourId,
                            isRecording ? juce::Colours::green : juce::Colours::red);
}

void NoteEditor::playOrStopRow(bool storedRow)
{
    auto& row = storedRow ? stored : fresh;
    // Any playback is stopped here whichever row's button was pressed; during playback the other
    // row's play button is disabled, so in practice it is the played row's.
    if (player->transportSource.isPlaying())
    {
        player->stop();
        stopTimer();
        row.play->setButtonText(TRANS("Play"));
        setRetellWidgetsStatus();
        return;
    }

    // The sentence player is stopped so that it and the retelling aren't heard at once.
    if (controller->isSentencePlayerPlaying())
        controller->stopSentencePlayer();
    player->setAudioSource(storedRow ? retellFile : recorder->getTemporaryFile());
    row.seconds = player->transportSource.getLengthInSeconds();
    // Playback starts at the slider's fraction of the length: a slider at 0.25 on a 40-second file
    // starts at 10 seconds.
    player->transportSource.setPosition(row.slider->getValue() * row.seconds);
    // A player that fails to start leaves the button texts and enabled states untouched.
    if (!player->start())
        return;
    // Set only after a successful start, since timerCallback and sliderValueChanged use it to find
    // the played row.
    playingStoredRetelling = storedRow;
    startTimer(GlobalData::timerCallbackInterval);
    row.play->setButtonText(TRANS("Stop"));

    auto& other = storedRow ? fresh : stored;
    // While one row plays, nothing may record, overwrite, delete or export the file under it;
    // setRetellWidgetsStatus re-enables these when playback ends.
    for (auto* button :
         {other.play.get(), recordButton.get(), deleteButton.get(), replaceButton.get(), saveAsButton.get()})
        button->setEnabled(false);
}

void NoteEditor::sliderValueChanged(juce::Slider* slider)
{
    auto& row = slider == stored.slider.get() ? stored : fresh;
    // The slider's fraction becomes seconds: 0.5 of a 12-second row shows 0:06.
    const double seconds = slider->getValue() * row.seconds;
    // The player holds one row's file at a time; the other row only shows where it would start.
    if (playingStoredRetelling == (&row == &stored) && player->transportSource.isPlaying())
        player->transportSource.setPosition(seconds);
    // The position label follows the slider for either row, played or not.
    row.position->setText(GlobalData::secondsToCsString(seconds), juce::dontSendNotification);
}

void NoteEditor::timerCallback()
{
    if (recording)
    {
        // The recording clock is wall time since startRecording, shown in the fresh row's length
        // label as it grows.
        const double seconds = (juce::Time::getMillisecondCounter() - recordingStart) / 1000.0;
        fresh.length->setText(GlobalData::secondsToCsString(seconds), juce::dontSendNotification);
        return;
    }

    auto& row = playedRow();
    const double position = player->transportSource.getCurrentPosition();
    const double length = player->transportSource.getLengthInSeconds();
    row.position->setText(GlobalData::secondsToCsString(position), juce::dontSendNotification);
    // The length check keeps an empty file from dividing by zero; the slider is moved silently, so
    // sliderValueChanged doesn't seek back to where it already is.
    if (length > 0.0)
        row.slider->setValue(position / length, juce::dontSendNotification);
    // The end is taken within 1 ms of the length; a file of length 0 ends on the first tick.
    if (position >= length - 0.001)
        endOfRowReached(row);
}

void NoteEditor::endOfRowReached(Row& row)
{
    player->stop();
    // Rewinding makes the next Play start at the beginning, matching the slider set to 0 below.
    player->transportSource.setPosition(0.0);
    stopTimer();
    // Reloading the rows re-enables what playOrStopRow disabled.
    setRetellWidgetsStatus();
    row.slider->setValue(0.0, juce::dontSendNotification);
    row.position->setText(zeroTime, juce::dontSendNotification);
    row.play->setButtonText(TRANS("Play"));
}

//==============================================================================
void NoteEditor::startRecording()
{
    // Recording with the sentence player running would also pick up the sentence.
    if (controller->isSentencePlayerPlaying())
        controller->stopSentencePlayer();
    // Stopping the timer and emptying the player end any retelling playback, whose ticks would
    // otherwise keep updating a row.
    stopTimer();
    player->setAudioSource(nullptr);

    // A device that can't record leaves the window as it was: no green button over nothing.
    if (!recorder->startRecording())
    {
        setRetellWidgetsStatus();
        return;
    }

    // The fresh row's slider is disabled while recording, since there is no file yet to seek in;
    // its length label shows the running clock.
    fresh.slider->setValue(0.0, juce::dontSendNotification);
    fresh.slider->setEnabled(false);
    fresh.length->setText(zeroTime, juce::dontSendNotification);
    fresh.length->setEnabled(true);
    setRecordButtonColour(true);
    // The waveform switches from the full file to the live recording.
    recordingWaveform->setDisplayFullThumbnail(false);
    // The flag sends timerCallback into its recording branch until endRecording clears it.
    recording = true;
    recordingStart = juce::Time::getMillisecondCounter();
    startTimer(GlobalData::timerCallbackInterval);
    // Only the record button stays enabled, as it is the way to stop.
    for (auto* button :
         {stored.play.get(), fresh.play.get(), saveAsButton.get(), replaceButton.get(), deleteButton.get()})
        button->setEnabled(false);
}

void NoteEditor::endRecording()
{
    // The timer is only stopped for a recording this window started, so a call with no recording
    // leaves a running playback clock alone.
    if (recording)
    {
        recording = false;
        stopTimer();
    }
    // stopAndReport is called even without a running recording; the colour and the full waveform
    // are always restored.
    recorder->stopAndReport();
    setRecordButtonColour(false);
    recordingWaveform->setDisplayFullThumbnail(true);
}

void NoteEditor::replaceRetelling()
{
    // The player lets go of the retelling file before the recording is saved onto it.
    player->setAudioSource(nullptr);
    if (!recorder->saveToFile(retellFile))
        showInfo(TRANS("The new retelling could not be kept; the recording is still there to try again."));
    // Sending the change asynchronously lets sliderValueChanged put the position label back to
    // zero.
    fresh.slider->setValue(0.0, juce::sendNotificationAsync);
    fresh.length->setText(zeroTime, juce::dontSendNotification);
    // Reloading puts the new recording's length into the stored row, or leaves the rows as they
    // were if saving failed.
    setRetellWidgetsStatus();
    // The marker is refreshed, as the course may now have a retelling.
    controller->showOrHideNoteMarker();
}

void NoteEditor::deleteRetelling()
{
    stopTimer();
    player->setAudioSource(nullptr);
    // The rows and the waveform are reset only when the file is really gone; otherwise the stored
    // row keeps showing it.
    if (retellFile.deleteFile())
    {
        stored.slider->setValue(0.0, juce::sendNotificationAsync);
        stored.length->setText(zeroTime, juce::dontSendNotification);
        recordingWaveform->setAudioSource(juce::File());
    }
    // A deleted file reads as 0 bytes here, so the stored row, Save as and Delete become disabled.
    setRetellWidgetsStatus();
    controller->showOrHideNoteMarker();
}

void NoteEditor::saveRetellingAs()
{
    juce::FileChooser chooser(TRANS("File save as..."), juce::File(), "*.ogg", true);
    // The true argument makes the chooser warn before an existing file is overwritten; a cancelled
    // chooser saves nothing.
    if (!chooser.browseForFileToSave(true))
        return;
    if (!FileReplacement::copyOnto(retellFile, chooser.getResult()))
        showInfo(TRANS("The retelling could not be saved as this file."));
}

//==============================================================================
void NoteEditor::inputSelectedText()
{
    const auto selection = notesEditor->getHighlightedText();
    // Without a selection the button does nothing: no sentence changes and nothing is replayed.
    if (selection.isEmpty())
        return;

    // "&#160;" becomes a space and "&#10;" is dropped before the text is trimmed.
    const auto text = selection.replace("&#160;", " ").replace("&#10;", "").trim();
    // The text is stored only when the current sentence is a PageSentence; the move to the next
    // sentence happens either way.
    if (auto* page = dynamic_cast<PageSentence*>(controller->getCourseModel().getCurrentSentence(false)))
        page->setOrginText(text, true);
    controller->gotoNextSentence();
    replayCurrentSentence();

    // Inserting nothing over the highlighted selection deletes the used piece from the notes,
    // leaving the caret where it began.
    notesEditor->insertTextAtCaret({});
    selectNextPiece(*notesEditor);
}

void NoteEditor::selectNextPiece(juce::TextEditor& editor)
{
    const int caret = editor.getCaretPosition();
    const auto text = editor.getText();
    int blanks = 0;
    // Blanks at the caret are counted so the next piece doesn't start with them; the bound check
    // stops at the end of the text.
    while (caret + blanks < text.length() && juce::String(" \n\r\t").containsChar(text[caret + blanks]))
        ++blanks;
    if (blanks > 0)
    {
        editor.setHighlightedRegion({caret, caret + blanks});
        // Inserting nothing over the highlighted blanks deletes them, so the caret offset now
        // points at the first non-blank.
        editor.insertTextAtCaret({});
    }

    const auto ahead = editor.getText().substring(caret, caret + lookAhead);
    int end = lookAhead;
    // The marks are tried in list order, not by position: with "a.b?" ahead, "?" at index 3 wins
    // over "." at 1.
    for (auto* mark : {"?", ";", ":", "!", ".", ","})
        if (const int at = ahead.indexOf(mark); at >= 0)
        {
            end = at;
            break;
        }
    // With a quote anywhere ahead the piece takes one more character, otherwise an ellipsis makes
    // it two more, so "Wait... go" selects "Wait...".
    if (ahead.containsChar('"'))
        end += 1;
    else if (ahead.contains("..."))
        end += 2;

    // Without any mark the piece is 121 characters; the end is capped at the text's length, so
    // near the end the rest of the text is selected.
    editor.setHighlightedRegion({caret, juce::jmin(caret + end + 1, editor.getTotalNumChars())});
}
