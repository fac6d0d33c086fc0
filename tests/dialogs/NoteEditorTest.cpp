// The notes and retelling editor in the workspace: the title and notes saved as one undo step with
// the closing question, the retelling recorded through the JACK device of the test process and
// kept, replaced, exported and deleted, and the input mode that cuts a transcript into sentences.
#include "dialogs/NoteEditor.h"

#include "engine/CourseModel.h"
#include "engine/DocumentManager.h"
#include "engine/FileReplacement.h"
#include "engine/GlobalData.h"
#include "engine/audio/AudioDeviceWatcher.h"
#include "engine/audio/AudioRecorder.h"
#include "engine/audio/RecordingThumbnail.h"
#include "harness/CommandWatcher.h"
#include "harness/CourseWorkingSet.h"
#include "harness/JackToneDevice.h"
#include "harness/ModalAnswerer.h"
#include "harness/OpenCourse.h"
#include "harness/OpenWorkspace.h"
#include "harness/RecordingProbe.h"
#include "harness/Widgets.h"
#include "workspace/CommandCenter.h"
#include "workspace/CourseController.h"
#include "workspace/FunctionZone.h"
#include "workspace/Main.h"
#include "workspace/MainComponent.h"
#include "workspace/MainWindow.h"

#include <gtest/gtest.h>

using juce::String;

namespace
{
constexpr int rate = 44100;

// Builds the course the workspace opens: a six-second working set cut into three sentences.
// ASSERT_TRUE in a void function only returns from it, so a failed step leaves the course
// half-written and the test goes on to fail later.
void leaveCourse(int nowStatus = 0)
{
    CourseWorkingSet set(6.0, rate);
    ASSERT_TRUE(set.wasCreated());
    // Three two-second sentences laid end to end, the last one sample shorter, so together they
    // come to 6 * rate - 1 samples, one under the six seconds the set was made with.
    auto sentences = OpenCourse::contiguous({2 * rate, 2 * rate, 2 * rate - 1});
    // Only a course written with a nonzero status marks its first sentence unfamiliar; a learning
    // course keeps the sentences as contiguous made them.
    sentences[0].unfamiliar = nowStatus != 0;
    ASSERT_TRUE(set.writeSentences(sentences, nowStatus));
    // A course under review plays the audio rendered when it was archived.
    if (nowStatus != 0)
    {
        ASSERT_TRUE(set.writeOggCourseAudio(DocumentManager::TempDir().getChildFile(set.getStem() + ".ogg")));
    }
}

/** The workspace on a course of three sentences, the notes editor shown. */
class NoteEditorTest : public testing::Test
{
protected:
    // The status is captured by value so that the lambda handed to OpenWorkspace builds the course
    // the subclass asked for: the default 0 gives a course being learned, NoteEditorInReview
    // passes 1 for one under review.
    explicit NoteEditorTest(int nowStatus = 0) : workspace([nowStatus] { leaveCourse(nowStatus); })
    {
        workspace.layOut(1000, 700);
        // Opening and laying out the course may leave undo steps, so the history is emptied for
        // each test's undo checks to see only the steps that test makes.
        undoManager->clearUndoHistory();
    }

    CourseController& controller() const { return workspace.controller(); }
    CourseModel& model() const { return workspace.model(); }
    // The controller's command toggles the editor, so show() is only called while it is hidden;
    // called on a shown editor it would hide it and fail the visibility check. The focus wait
    // allows up to 250 rounds of 20 ms, five seconds in all.
    NoteEditor& show() const
    {
        controller().showOrHideNoteEditor();
        auto* editor = controller().getNoteEditor();
        EXPECT_NE(editor, nullptr);
        EXPECT_TRUE(editor->isVisible());
        // Once the window manager has made it the active window, the editor puts the caret at the
        // end of the notes: what a test selects there before would be lost then.
        auto& notes = text("notes");
        for (int i = 0; i < 250 && !notes.hasKeyboardFocus(false); ++i)
            juce::MessageManager::getInstance()->runDispatchLoopUntil(20);
        return *editor;
    }
    // Looks a text field up by its component id inside the current note editor, such as "title" or
    // "notes".
    juce::TextEditor& text(const String& id) const
    {
        return Widgets::byId<juce::TextEditor>(*controller().getNoteEditor(), id);
    }
    // Whether the function zone marks the course as having notes; the tests read it after saving
    // notes, storing a retelling, undoing and deleting.
    bool markerShown() const { return workspace.main().getFunctionZone().isNoteMarkerShown(); }

    OpenWorkspace workspace;
};
} // namespace

//==============================================================================
TEST_F(NoteEditorTest, AToolWindowOfItsOwnWithAnEmptyRetellFileMadeForTheCourse)
{
    auto& editor = show();
    EXPECT_TRUE(editor.isOnDesktop());
    EXPECT_TRUE(editor.isAlwaysOnTop());
    EXPECT_EQ(editor.getName(), TRANS("Course Note Book"));
    EXPECT_EQ(editor.getWidth(), 730);
    EXPECT_EQ(editor.getHeight(), 600);
    // The style flags come from the window's peer, which exists once the editor is on the desktop,
    // as checked just above.
    const int style = editor.getPeer()->getStyleFlags();
    EXPECT_NE(0, style & juce::ComponentPeer::windowHasTitleBar);
    EXPECT_NE(0, style & juce::ComponentPeer::windowHasCloseButton);

    // Named after the working set's stem, empty: the stored row has nothing to play.
    const auto stem =
        DocumentManager::getCourseFile(DocumentManager::waveformFile).getFileNameWithoutExtension();
    EXPECT_EQ(editor.getRetellFile(), DocumentManager::TempDir().getChildFile(stem + "-retell.ogg"));
    EXPECT_TRUE(editor.getRetellFile().existsAsFile());
    EXPECT_EQ(editor.getRetellFile().getSize(), 0);
    // Every control that needs a stored or a fresh recording starts disabled; of the checked
    // controls, only Record and the input mode can be used on an empty retell file.
    for (auto* id : {"storedPlay", "storedSlider", "saveAs", "delete", "freshPlay", "replace"})
        EXPECT_FALSE(Widgets::byId<juce::Component>(editor, id).isEnabled()) << id;
    EXPECT_TRUE(Widgets::byId<juce::Component>(editor, "record").isEnabled());
    EXPECT_TRUE(Widgets::byId<juce::Component>(editor, "inputSelected").isEnabled())
        << "a course being learned";
    EXPECT_FALSE(markerShown()) << "an empty retell file is no retelling";

    // The command hides it again; the workspace's end deletes it.
    controller().showOrHideNoteEditor();
    EXPECT_FALSE(editor.isVisible());
    // A SafePointer reads null once its component is deleted, so the check after resetToEmpty
    // tells deletion apart from mere hiding.
    juce::Component::SafePointer<NoteEditor> watched(&editor);
    controller().resetToEmpty();
    EXPECT_EQ(watched.getComponent(), nullptr);
    EXPECT_EQ(controller().getNoteEditor(), nullptr);
}

// Each case resets the title, the notes and the undo history first, so that every way of closing
// is judged on its own.
TEST_F(NoteEditorTest, TitleAndNotesAreSavedTrimmedAsOneUndoStepWhateverWayTheWindowCloses)
{
    const struct
    {
        const char* how;
        const char* button; // clicked, or nullptr for the window's close box
        const char* answer; // to the closing question, or nullptr when none may come
        bool saved;
    } cases[] = {
        {"OK", "ok", nullptr, true},
        {"Cancel, then Save", "cancel", "Save", true},
        {"Cancel, then Discard", "cancel", "Discard", false},
        {"close box, then Save", nullptr, "Save", true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.how);
        model().setValue(-1, CourseModel::CourseName, "Lesson", false);
        model().setValue(-1, CourseModel::Notes, "", false);
        undoManager->clearUndoHistory();

        auto& editor = show();
        EXPECT_EQ(text("title").getText(), "Lesson");
        text("title").setText("  Lesson 1 ");
        text("notes").setText("\nWords to learn.\n");

        // The answer is queued before the click so that it is there when the question comes; a
        // case with no answer queued expects no question at all.
        ModalAnswerer answerer;
        if (c.answer != nullptr)
            answerer.press(TRANS(c.answer));
        if (c.button != nullptr)
            Widgets::click(editor, c.button);
        else
            editor.userTriedToCloseWindow();
        answerer.expectDone();
        EXPECT_FALSE(editor.isVisible());
        if (c.answer != nullptr)
        {
            ASSERT_EQ(answerer.seen().size(), 1u);
            EXPECT_EQ(answerer.seen()[0].title, TRANS("Confirm"));
            EXPECT_EQ(answerer.seen()[0].message,
                      TRANS("Notes and/or title has been changed, do you want to save?"));
            EXPECT_EQ(answerer.seen()[0].buttons, juce::StringArray(TRANS("Save"), TRANS("Discard")));
            EXPECT_EQ(answerer.seen()[0].icon, juce::MessageBoxIconType::QuestionIcon);
        }

        // Discard leaves the course texts as they were and adds no undo step.
        if (!c.saved)
        {
            EXPECT_EQ(model().getValue(-1, CourseModel::CourseName).toString(), "Lesson");
            EXPECT_FALSE(undoManager->canUndo());
            continue;
        }
        // Saving trims both texts: "  Lesson 1 " is stored as "Lesson 1" and "\nWords to learn.\n"
        // as "Words to learn.".
        EXPECT_EQ(model().getValue(-1, CourseModel::CourseName).toString(), "Lesson 1");
        EXPECT_EQ(model().getValue(-1, CourseModel::Notes).toString(), "Words to learn.");
        EXPECT_TRUE(workspace.window().getName().startsWith("qZ - Lesson 1 ("));
        EXPECT_TRUE(markerShown());
        EXPECT_EQ(undoManager->getUndoDescription(), TRANS("Edit course title and notes"));

        // A single undo brings back both the old title and the empty notes, and with empty notes
        // the marker goes again.
        ASSERT_TRUE(undoManager->undo());
        EXPECT_EQ(model().getValue(-1, CourseModel::CourseName).toString(), "Lesson");
        EXPECT_EQ(model().getValue(-1, CourseModel::Notes).toString(), "");
        EXPECT_FALSE(undoManager->canUndo()) << "title and notes are one step";
        EXPECT_FALSE(markerShown());
    }
}

// " Lesson  " trims to the stored "Lesson" and "\n" trims to the empty notes, so the editor sees
// no change and Cancel closes it without a question.
TEST_F(NoteEditorTest, BlanksAroundTheOpeningTextsAreNoChange)
{
    model().setValue(-1, CourseModel::CourseName, "Lesson", false);
    auto& editor = show();
    text("title").setText(" Lesson  ");
    text("notes").setText("\n");
    EXPECT_FALSE(editor.dataChanged());

    ModalAnswerer answerer; // no question may come
    Widgets::click(editor, "cancel");
    answerer.expectDone();
    EXPECT_FALSE(editor.isVisible());
    EXPECT_FALSE(undoManager->canUndo());

    // Hiding empties it: the next show has the course's texts again.
    show();
    EXPECT_EQ(text("title").getText(), "Lesson");
}

// Leaves on disk what a killed run would, then runs the start-up path, which must remove the
// unfinished recording and the retelling's side file while still opening the course.
TEST_F(NoteEditorTest, AKilledRunsHalfWrittenFilesAreGoneAtTheNextStart)
{
    // What a kill leaves: a recording under way, and a retelling copied but not yet renamed.
    const auto recording = AudioRecorder::recordingFolder().getChildFile("recording-1234.ogg");
    ASSERT_TRUE(recording.create().wasOk());
    const auto stem =
        DocumentManager::getCourseFile(DocumentManager::waveformFile).getFileNameWithoutExtension();
    const auto partial =
        FileReplacement::partialFileFor(DocumentManager::TempDir().getChildFile(stem + "-retell.ogg"));
    ASSERT_TRUE(partial.replaceWithText("half a retelling"));

    controller().startWholeApplication(); // as the next start runs it
    EXPECT_FALSE(recording.exists());
    EXPECT_FALSE(partial.exists());
    EXPECT_TRUE(controller().isCourseOpen());
    // Checks the whole temporary folder, not only the two files made above.
    EXPECT_FALSE(OpenWorkspace::filesInTemporaryFolder().joinIntoString(" ").contains(".partial"));
}

//==============================================================================
TEST(NoteEditorPieces, TheNextPieceEndsAtTheFirstMarkOfThePreferenceList)
{
    // A run of 150 letters with no mark, so the piece has to end at the length cap.
    const String letters = String::repeatedString("a", 150);
    const struct
    {
        const char* what;
        String text;
        String selected;
    } cases[] = {
        {"blanks at the caret go, and ? wins over an earlier ,", " \n\t Well, I see? And then",
         "Well, I see?"},
        {"a full stop", "It rains. It pours.", "It rains."},
        {"a quote takes one more", "He said \"no.\" Then", "He said \"no.\""},
        {"an ellipsis takes two more", "Wait... and see", "Wait..."},
        {"no mark: 121 characters", letters, letters.substring(0, 121)},
        {"no mark near the end: up to it", "short tail", "short tail"},
    };
    // A fresh multi-line editor per case, with the caret put at 0 because the next piece is read
    // from the caret.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        juce::TextEditor editor;
        editor.setMultiLine(true);
        editor.setText(c.text);
        editor.setCaretPosition(0);
        NoteEditor::selectNextPiece(editor);
        EXPECT_EQ(editor.getHighlightedText(), c.selected);
    }
}

TEST_F(NoteEditorTest, InputModeStoresTheSelectedPieceAsTheSentencesTextAndSelectsTheNext)
{
    model().selectSentence(0, true);
    auto& editor = show();
    auto& notes = text("notes");
    // The selected 23 characters are "Good&#160;morning.&#10;": 4 + 6 + 8 + 5. They are stored
    // with the references read as characters and the ends trimmed, giving "Good morning.".
    notes.setText("Good&#160;morning.&#10; How are you, friend? Fine");
    notes.setHighlightedRegion({0, 23}); // "Good&#160;morning.&#10;"

    Widgets::click(editor, "inputSelected");
    EXPECT_EQ(model().getValue(0, CourseModel::EnglishText).toString(), "Good morning.");
    EXPECT_EQ(undoManager->getUndoDescription(), TRANS("Input / edit foreign text"));
    EXPECT_EQ(model().getSelectedIndex(), 1) << "on to the next sentence";
    // The stored piece and the blank after it leave the notes, and the next piece up to "?" is
    // selected at once.
    EXPECT_EQ(notes.getText(), "How are you, friend? Fine");
    EXPECT_EQ(notes.getHighlightedText(), "How are you, friend?");

    // The second press stores into sentence 1, the one the first press moved to; "Fine" has no
    // mark and reaches the end, so all of it becomes the next piece.
    Widgets::click(editor, "inputSelected");
    EXPECT_EQ(model().getValue(1, CourseModel::EnglishText).toString(), "How are you, friend?");
    EXPECT_EQ(notes.getHighlightedText(), "Fine");

    // Nothing selected: nothing happens.
    notes.setHighlightedRegion({});
    Widgets::click(editor, "inputSelected");
    EXPECT_EQ(model().getSelectedIndex(), 2);
    EXPECT_EQ(model().getValue(2, CourseModel::EnglishText).toString(), "");
}

// The same workspace on a course written with status 1, which is under review and plays its
// archived audio.
class NoteEditorInReview : public NoteEditorTest
{
protected:
    NoteEditorInReview() : NoteEditorTest(1) {}
};

TEST_F(NoteEditorInReview, InputModeIsOffForACourseUnderReview)
{
    auto& editor = show();
    EXPECT_FALSE(Widgets::byId<juce::Component>(editor, "inputSelected").isEnabled());
}

//==============================================================================
/** The notes editor recording from the tone client of the process through its JACK device. */
class NoteEditorRecording : public NoteEditorTest
{
protected:
    void SetUp() override
    {
        // Recording needs a running JACK server; without one every recording test is skipped
        // rather than failed.
        if (!JackToneDevice::isServerExpected())
            GTEST_SKIP() << "no JACK server expected on this machine";
        tone = std::make_unique<JackToneDevice>(frequency, 0.5f);
        ASSERT_TRUE(tone->isRunning());
        // The tone client is opened as the device manager's input; an empty string is the only
        // result accepted.
        ASSERT_EQ(tone->openAsDevice(*deviceManager, true), "");
    }

    void TearDown() override
    {
        // The device goes before the tone client it plays through.
        deviceManager->closeAudioDevice();
        // When SetUp skipped before making the tone, the pointer is null and reset does nothing.
        tone.reset();
    }

    /** Records for this long, as the learner does: the record button, then again. */
    void record(NoteEditor& editor, double seconds)
    {
        auto& waveform = Widgets::byId<RecordingThumbnail>(editor, "waveform");
        Widgets::click(editor, "record");
        ASSERT_TRUE(
            OpenCourse::pumpUntil([&] { return waveform.thumbnail.getTotalLength() >= seconds; }, 30000));
        EXPECT_FALSE(Widgets::byId<juce::Component>(editor, "storedPlay").isEnabled())
            << "nothing plays while recording";
        EXPECT_FALSE(Widgets::byId<juce::Component>(editor, "replace").isEnabled());
        ModalAnswerer noReport; // a recording that lost blocks would say so here
        Widgets::click(editor, "record");
    }

    /** What a file holds, checked to be the tone. */
    static void expectTone(const juce::File& file, double seconds)
    {
        const auto heard = RecordingProbe::measure(file);
        ASSERT_TRUE(heard.opened) << file.getFullPathName();
        EXPECT_EQ(heard.numChannels, 1);
        EXPECT_NEAR(heard.frequency, frequency, 0.5);
        EXPECT_NEAR(heard.length / heard.sampleRate, seconds, 0.5);
    }

    static constexpr double frequency = 440.0;
    std::unique_ptr<JackToneDevice> tone;
};

TEST_F(NoteEditorRecording, ALearnerWritesNotesRecordsARetellingReplacesItAndClosesWithOk)
{
    model().setValue(-1, CourseModel::CourseName, "Lesson", false);
    undoManager->clearUndoHistory();
    auto& editor = show();
    // The path is taken once before the edits; it must stay the course's retelling path through
    // both replacements.
    const auto retell = editor.getRetellFile();
    text("title").setText("Lesson 7");
    text("notes").setText("Retell it in three sentences.");

    record(editor, 3.0);
    EXPECT_TRUE(Widgets::byId<juce::Component>(editor, "freshPlay").isEnabled());
    EXPECT_TRUE(Widgets::byId<juce::Component>(editor, "replace").isEnabled());
    // Three seconds recorded shows as "0:03." and then hundredths, in the same format as
    // "0:00.00".
    EXPECT_TRUE(Widgets::byId<juce::Label>(editor, "freshLength").getText().startsWith("0:03."));
    EXPECT_EQ(retell.getSize(), 0) << "nothing kept before Replace";

    // Replace moves the fresh recording into the retell file, so afterwards there is nothing left
    // to replace.
    Widgets::click(editor, "replace");
    expectTone(retell, 3.0);
    EXPECT_TRUE(markerShown()) << "a retelling marks the notes";
    EXPECT_TRUE(Widgets::byId<juce::Component>(editor, "storedPlay").isEnabled());
    EXPECT_FALSE(Widgets::byId<juce::Component>(editor, "replace").isEnabled()) << "the recording moved";
    EXPECT_TRUE(Widgets::byId<juce::Label>(editor, "storedLength").getText().startsWith("0:03."));

    // A second, shorter one replaces it whole, and nothing half-written stays beside it.
    record(editor, 1.0);
    Widgets::click(editor, "replace");
    expectTone(retell, 1.0);
    EXPECT_EQ(DocumentManager::getCourseFile(DocumentManager::retelling), retell);
    EXPECT_FALSE(OpenWorkspace::filesInTemporaryFolder().joinIntoString(" ").contains(".partial"));

    // OK stores the title and notes; the retelling is kept outside the undo history, so undoing
    // the texts still leaves the marker shown.
    Widgets::click(editor, "ok");
    EXPECT_FALSE(editor.isVisible());
    EXPECT_TRUE(workspace.window().getName().startsWith("qZ - Lesson 7 ("));
    EXPECT_TRUE(markerShown());
    ASSERT_TRUE(undoManager->undo());
    EXPECT_EQ(model().getValue(-1, CourseModel::CourseName).toString(), "Lesson");
    EXPECT_EQ(model().getValue(-1, CourseModel::Notes).toString(), "");
    EXPECT_FALSE(undoManager->canUndo()) << "title and notes are one step";
    EXPECT_TRUE(markerShown()) << "the retelling still marks the notes";

    // The next show finds the retelling.
    show();
    EXPECT_TRUE(Widgets::byId<juce::Component>(editor, "storedPlay").isEnabled());
}

TEST_F(NoteEditorRecording, AStoredRetellingPlaysToItsEndAndItsRowStartsOverAgain)
{
    auto& editor = show();
    record(editor, 1.0);
    Widgets::click(editor, "replace");

    // While the stored row plays, its button reads Stop and Record and Delete are disabled; at the
    // end the button reads Play, the slider and position go back to zero and Record is enabled
    // again.
    Widgets::click(editor, "storedPlay");
    auto& play = Widgets::byId<juce::Button>(editor, "storedPlay");
    EXPECT_EQ(play.getButtonText(), TRANS("Stop"));
    EXPECT_FALSE(Widgets::byId<juce::Component>(editor, "record").isEnabled());
    EXPECT_FALSE(Widgets::byId<juce::Component>(editor, "delete").isEnabled());
    ASSERT_TRUE(OpenCourse::pumpUntil([&] { return play.getButtonText() == TRANS("Play"); }, 30000));
    EXPECT_EQ(Widgets::byId<juce::Slider>(editor, "storedSlider").getValue(), 0.0);
    EXPECT_EQ(Widgets::byId<juce::Label>(editor, "storedPosition").getText(), "0:00.00");
    EXPECT_TRUE(Widgets::byId<juce::Component>(editor, "record").isEnabled());
}

// The device watcher stopping the device must end a recording the way the Record button does, and
// end a playing row the way that row's own Stop does.
TEST_F(NoteEditorRecording, ADeviceThatStopsByItselfEndsTheRecordingAndThePlayingRowAsTheirButtonsWould)
{
    auto& editor = show();
    auto& recordButton = Widgets::byId<juce::Component>(editor, "record");
    auto& waveform = Widgets::byId<RecordingThumbnail>(editor, "waveform");
    Widgets::click(editor, "record");
    ASSERT_TRUE(OpenCourse::pumpUntil([&] { return waveform.thumbnail.getTotalLength() >= 1.0; }, 30000));

    {
        ModalAnswerer noReport;
        // The answerer has no answer queued, so any report shown while stopping would be caught
        // here.
        AudioDeviceWatcher::stopEverything();
    }
    // The clock stops at what was recorded, and the recording is there to play or keep.
    EXPECT_EQ(recordButton.findColour(juce::TextButton::buttonColourId), juce::Colours::red);
    EXPECT_TRUE(Widgets::byId<juce::Component>(editor, "freshPlay").isEnabled());
    EXPECT_TRUE(Widgets::byId<juce::Component>(editor, "replace").isEnabled());
    // The length reached when the device stopped, compared with what Replace keeps below.
    const double recorded = waveform.thumbnail.getTotalLength();

    auto& play = Widgets::byId<juce::Button>(editor, "freshPlay");
    Widgets::click(editor, "freshPlay");
    ASSERT_EQ(play.getButtonText(), TRANS("Stop"));
    // The second stop ends the playing row, and the other buttons are enabled again as they would
    // be after that row's own Stop.
    AudioDeviceWatcher::stopEverything();
    EXPECT_EQ(play.getButtonText(), TRANS("Play"));
    EXPECT_TRUE(recordButton.isEnabled()) << "the row's own Stop gives the other buttons back";

    // What was recorded before the stop is whole.
    Widgets::click(editor, "replace");
    expectTone(editor.getRetellFile(), recorded);
}

TEST_F(NoteEditorRecording, SaveAsExportsAndSaysWhenItCannotDeleteRemovesTheRetelling)
{
    auto& editor = show();
    record(editor, 1.0);
    Widgets::click(editor, "replace");
    const auto retell = editor.getRetellFile();

    const auto home = juce::File::getSpecialLocation(juce::File::userHomeDirectory);
    const auto exported = home.getChildFile("my retelling.ogg");
    // An older file at the chosen path makes the chooser ask before overwriting, and the queued
    // Overwrite answers that question.
    ASSERT_TRUE(exported.replaceWithText("an older export"));
    {
        ModalAnswerer answerer;
        answerer.chooseFile(exported);
        answerer.press(TRANS("Overwrite")); // the chooser asks before it overwrites
        Widgets::click(editor, "saveAs");
        answerer.expectDone();
        // The first thing seen is the file chooser itself, with this title.
        EXPECT_EQ(answerer.seen().at(0).title, TRANS("File save as..."));
    }
    EXPECT_TRUE(exported.hasIdenticalContentTo(retell));

    // A place that can't be written: the learner hears of it, and the retelling stays.
    const auto blocked = home.getChildFile("a file/retelling.ogg");
    ASSERT_TRUE(home.getChildFile("a file").replaceWithText("not a folder"));
    {
        ModalAnswerer answerer;
        answerer.chooseFile(blocked);
        answerer.press(TRANS("OK"));
        Widgets::click(editor, "saveAs");
        answerer.expectDone();
        ASSERT_EQ(answerer.seen().size(), 2u);
        EXPECT_EQ(answerer.seen()[1].message, TRANS("The retelling could not be saved as this file."));
    }
    // The failed export leaves the stored retelling readable.
    EXPECT_TRUE(RecordingProbe::measure(retell).opened);

    // Delete removes the file and returns the stored row to its empty state: Play disabled, length
    // "0:00.00", no marker.
    Widgets::click(editor, "delete");
    EXPECT_FALSE(retell.exists());
    EXPECT_FALSE(Widgets::byId<juce::Component>(editor, "storedPlay").isEnabled());
    EXPECT_EQ(Widgets::byId<juce::Label>(editor, "storedLength").getText(), "0:00.00");
    EXPECT_FALSE(markerShown());
}

TEST_F(NoteEditorRecording, AReplaceThatCannotWriteIsReportedAndTheRecordingKept)
{
    auto& editor = show();
    record(editor, 1.0);

    // Something stands in the retelling's place that no file can replace.
    const auto retell = editor.getRetellFile();
    // A folder put in the retelling's place makes the rename of the new recording fail.
    ASSERT_TRUE(retell.deleteFile());
    ASSERT_TRUE(retell.createDirectory().wasOk());
    {
        ModalAnswerer answerer;
        answerer.press(TRANS("OK"));
        Widgets::click(editor, "replace");
        answerer.expectDone();
        ASSERT_EQ(answerer.seen().size(), 1u);
        EXPECT_EQ(answerer.seen()[0].message,
                  TRANS("The new retelling could not be kept; the recording is still there to try again."));
    }
    EXPECT_TRUE(Widgets::byId<juce::Component>(editor, "replace").isEnabled())
        << "the recording is still there";
    // The failed Replace must not leave its side file behind.
    EXPECT_FALSE(FileReplacement::partialFileFor(retell).exists());

    // Once the folder is gone, the same recording is kept on the next press, which shows that the
    // failure left it usable.
    ASSERT_TRUE(retell.deleteRecursively());
    Widgets::click(editor, "replace");
    expectTone(retell, 1.0);
}

// This fixture opens no audio device, so the Record press has no input to record from.
TEST_F(NoteEditorTest, WithoutAnInputDeviceRecordingDoesNotStartAndTheLearnerIsTold)
{
    auto& editor = show(); // no device is open in this test
    ModalAnswerer answerer;
    answerer.press(TRANS("OK"));
    Widgets::click(editor, "record");
    answerer.expectDone();
    ASSERT_EQ(answerer.seen().size(), 1u);
    EXPECT_EQ(answerer.seen()[0].title, TRANS("Can't start recording"));
    // Red is the same button colour as after a recording ends, so the failed start leaves Record
    // ready for another press.
    EXPECT_EQ(Widgets::byId<juce::Component>(editor, "record").findColour(juce::TextButton::buttonColourId),
              juce::Colours::red);
    EXPECT_TRUE(Widgets::byId<juce::Component>(editor, "record").isEnabled()) << "the next press tries again";
}
