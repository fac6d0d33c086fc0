/*
 * Checks the modal answerer, which answers modal windows with answers queued before they open and
 * keeps a record of each window it meets. Each case queues answers with press, cancel, chooseFile,
 * handle or the progress calls, then opens a real framework window that blocks until it is
 * answered. The case then checks both the value the window returned and the seen() record of its
 * kind, title, message, buttons and icon. A fresh answerer per case keeps queues and records
 * apart. The last tests catch failures in a fake reporter to check that wrong, missing, unused or
 * unfinished answers fail the test with a readable report.
 */
#include "harness/ModalAnswerer.h"
#include "harness/TemporaryHome.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <functional>

using Icon = juce::MessageBoxIconType;
using Kind = ModalAnswerer::Kind;

namespace
{
using Answer = std::function<void(ModalAnswerer&)>;

// Builds a StringArray from literals in order, so an expected button list can be compared with
// seen().buttons in one expression; texts({"OK", "Cancel"}) gives two entries.
juce::StringArray texts(std::initializer_list<const char*> items)
{
    juce::StringArray result;
    for (auto* item : items)
        result.add(item);
    return result;
}

/** A job behind a progress window that counts until it is told to stop or reaches its end, and
    may show a message box from its own thread on the way. */
class CountingJob : public juce::ThreadWithProgressWindow
{
public:
    // The arguments ask for a progress bar, a Cancel button and a 3000 ms wait when the thread is
    // stopped; the status message is set before the thread runs and is what the answerer reads as
    // the window's message.
    CountingJob(int stepsToRun, bool showsBox)
        : juce::ThreadWithProgressWindow("Counting...", true, true, 3000), steps(stepsToRun), box(showsBox)
    {
        setStatusMessage("Please wait...");
    }

    void run() override
    {
        // Stops early once Cancel or the window asks the thread to exit; only a run through every
        // step makes runThread return true.
        for (int i = 0; i < steps && !threadShouldExit(); ++i)
        {
            setProgress(i / (double)steps);
            // The box comes on the second step, when the progress window is already open, so the
            // box is met inside it.
            if (box && i == 1)
                juce::AlertWindow::showMessageBox(Icon::InfoIcon, "Ah oh", "This file isn't valid.");
            // With 20 steps a full run takes about 200 ms of waits; the million-step jobs in the
            // tests can end only by being cancelled.
            wait(10);
        }
    }

private:
    int steps;
    bool box;
};

/** Dialog content with a button that closes the enclosing dialog; a slow one is slow to handle
    the click, as on a loaded machine, and closes the dialog only from a message it posts. */
class ClosingPanel : public juce::Component
{
public:
    explicit ClosingPanel(bool slow = false)
    {
        // The dialog is looked up through the parent chain at click time and held as a
        // SafePointer, so a deferred close does nothing if the dialog is gone by then.
        close.onClick = [this, slow]
        {
            juce::Component::SafePointer<juce::DialogWindow> dialog(
                findParentComponentOfClass<juce::DialogWindow>());
            const auto exit = [dialog]
            {
                if (dialog != nullptr)
                    dialog->exitModalState(1);
            };
            // A fast panel closes the dialog with result 1 inside the click itself.
            if (!slow)
                return exit();
            // The slow path blocks the message thread for 400 ms and then closes only from a
            // posted message, so the dialog is still modal when the click handler returns; the
            // slow-close test depends on this.
            juce::Thread::sleep(400);
            juce::MessageManager::callAsync(exit);
        };
        addAndMakeVisible(close);
        setSize(300, 120);
    }

    void resized() override { close.setBounds(100, 40, 100, 30); }

private:
    juce::TextButton close{"Close"};
};

// Fixture with a scratch folder holding two audio files, one more in a subfolder, and an existing
// .qzc file for the overwrite test; the folder is deleted after each test.
class ModalAnswererFiles : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.createDirectory());
        // An ASSERT in SetUp stops the test if any file can't be made; create() on "inner/c.wav"
        // also makes the inner folder.
        for (auto* name : {"a.wav", "b.ogg", "inner/c.wav", "old.qzc"})
            ASSERT_TRUE(folder.getChildFile(name).create());
    }
    void TearDown() override { folder.deleteRecursively(); }

    juce::File folder = makeScratchFolder("qz-chooser-");
};
} // namespace

// The answer is queued before show() because each show call does not return until its box is
// answered.
TEST(ModalAnswerer, MessageBoxesAreReadAndTheirButtonPressed)
{
    struct Case
    {
        std::function<void()> show;
        Icon icon;
        juce::String title, message, button;
    };
    // The CRLF line break has to reach the recorded message unchanged.
    const auto lines = juce::String("Maybe not appropriate settings,\r\nor the waveform is too noisy.");
    // A non-ASCII title checks that titles are read as Unicode text.
    const auto chinese = juce::String::fromUTF8("提示");
    const Case cases[] = {
        {[&] { juce::AlertWindow::showMessageBox(Icon::InfoIcon, "Load course failed.", lines); },
         Icon::InfoIcon, "Load course failed.", lines, "OK"},
        {[&] { juce::AlertWindow::showMessageBox(Icon::WarningIcon, chinese, {}, "Got it"); },
         Icon::WarningIcon, chinese, "", "Got it"},
        {[]
         { juce::NativeMessageBox::showMessageBox(Icon::QuestionIcon, "Native", "Shown by the framework"); },
         Icon::QuestionIcon, "Native", "Shown by the framework", "OK"},
    };
    for (const auto& c : cases)
    {
        ModalAnswerer answerer;
        answerer.press(c.button);
        c.show();
        // Streaming the title names the failing case.
        ASSERT_EQ(answerer.seen().size(), 1u) << c.title;
        const auto& seen = answerer.seen()[0];
        EXPECT_EQ(seen.kind, Kind::alert);
        EXPECT_EQ(seen.title, c.title);
        EXPECT_EQ(seen.message, c.message);
        // In the second case the empty message is recorded as an empty string and the custom
        // button text stands in place of OK.
        EXPECT_EQ(seen.buttons, juce::StringArray(c.button));
        EXPECT_EQ(seen.icon, c.icon) << c.title;
    }
}

TEST(ModalAnswerer, OkCancelQuestionsReturnTheButtonPressed)
{
    struct Case
    {
        const char* ok;
        const char* notOk;
        Answer answer;
        bool expected;
    };
    // Empty button texts make the box use its default OK and Cancel; cancel() dismisses without a
    // button and has to read as false, the same as the negative button.
    const Case cases[] = {
        {"", "", [](ModalAnswerer& a) { a.press("OK"); }, true},
        {"", "", [](ModalAnswerer& a) { a.press("Cancel"); }, false},
        {"", "", [](ModalAnswerer& a) { a.cancel(); }, false},
        {"Save", "Discard", [](ModalAnswerer& a) { a.press("Save"); }, true},
        {"Save", "Discard", [](ModalAnswerer& a) { a.press("Discard"); }, false},
        {"Save", "Discard", [](ModalAnswerer& a) { a.cancel(); }, false},
    };
    for (const auto& c : cases)
    {
        ModalAnswerer answerer;
        c.answer(answerer);
        // No parent and no callback, so the box runs modally and returns the answer directly.
        EXPECT_EQ(juce::AlertWindow::showOkCancelBox(Icon::QuestionIcon, "Confirm", "Save the changes?", c.ok,
                                                     c.notOk, nullptr, nullptr),
                  c.expected);
        ASSERT_EQ(answerer.seen().size(), 1u);
        EXPECT_EQ(answerer.seen()[0].kind, Kind::question);
        EXPECT_EQ(answerer.seen()[0].message, "Save the changes?");
        EXPECT_EQ(answerer.seen()[0].icon, Icon::QuestionIcon);
        // An empty ok text means the defaults were used: case 1 expects [OK, Cancel], case 4
        // expects [Save, Discard].
        const bool defaults = juce::String(c.ok).isEmpty();
        EXPECT_EQ(answerer.seen()[0].buttons, defaults ? texts({"OK", "Cancel"}) : texts({c.ok, c.notOk}));
    }

    // The native box is answered by its button text in the same way.
    ModalAnswerer answerer;
    answerer.press("OK");
    EXPECT_TRUE(
        juce::NativeMessageBox::showOkCancelBox(Icon::WarningIcon, "Native", "Go on?", nullptr, nullptr));
}

// Running one window three times gives three records, and each queued press answers only the run
// that comes after it.
TEST(ModalAnswerer, OneAlertWindowRunTwiceCountsAsTwoWindows)
{
    juce::AlertWindow window("Choose", "Which one?", Icon::WarningIcon);
    window.addButton("Retry", 1);
    window.addButton("Skip", 2);
    window.addButton("Abort", 3);

    ModalAnswerer answerer;
    // Pressing out of addButton order shows that the result is the code tied to the button text,
    // not its position: "Skip" gives 2.
    const std::pair<const char*, int> cases[] = {{"Skip", 2}, {"Abort", 3}, {"Retry", 1}};
    for (const auto& [button, result] : cases)
    {
        answerer.press(button);
        EXPECT_EQ(window.runModalLoop(), result) << button;
    }
    ASSERT_EQ(answerer.seen().size(), 3u);
    for (const auto& seen : answerer.seen())
    {
        EXPECT_EQ(seen.kind, Kind::question);
        EXPECT_EQ(seen.title, "Choose");
        EXPECT_EQ(seen.message, "Which one?");
        EXPECT_EQ(seen.buttons, texts({"Retry", "Skip", "Abort"}));
    }
}

TEST_F(ModalAnswererFiles, FileChoosersReturnTheChosenFile)
{
    // Under the virtual display there is no platform chooser, so even the native flag gives the
    // framework's own window, which is the one the answerer can fill in.
    ASSERT_FALSE(juce::FileChooser::isPlatformDialogAvailable());

    // Each window shown here is the framework's own chooser, which the answerer fills in by file.
    struct Case
    {
        bool native, save;
        juce::File start, chosen;
        const char* button;
    };
    // The cases cover open and save, both native flags, and a file in the start folder or in its
    // subfolder; for saving, the start file new.qzc fills the name field.
    const Case cases[] = {
        {false, false, folder, folder.getChildFile("a.wav"), "Open"},
        {true, false, folder, folder.getChildFile("inner/c.wav"), "Open"},
        {false, true, folder.getChildFile("new.qzc"), folder.getChildFile("other.qzc"), "Save"},
        {true, true, folder.getChildFile("new.qzc"), folder.getChildFile("inner/new.qzc"), "Save"},
    };
    for (const auto& c : cases)
    {
        ModalAnswerer answerer;
        answerer.chooseFile(c.chosen);
        juce::FileChooser chooser("Pick one", c.start, "*.wav;*.ogg;*.qzc", c.native);
        // browseForFileToSave(true) asks for an overwrite warning, which never comes here because
        // none of these chosen files exist in the folder.
        EXPECT_TRUE(c.save ? chooser.browseForFileToSave(true) : chooser.browseForFileToOpen());
        EXPECT_EQ(chooser.getResult(), c.chosen);

        ASSERT_EQ(answerer.seen().size(), 1u);
        const auto& seen = answerer.seen()[0];
        EXPECT_EQ(seen.kind, Kind::fileChooser);
        EXPECT_EQ(seen.title, "Pick one");
        // For saving, the start is a file, yet the record holds its parent folder, and a file name
        // is recorded only for saving.
        EXPECT_EQ(seen.folder, folder);
        EXPECT_EQ(seen.fileName, c.save ? "new.qzc" : "");
        EXPECT_TRUE(seen.buttons.contains(c.button) && seen.buttons.contains("Cancel")) << seen.describe();
    }

    // A cancelled chooser makes the browse call return false.
    ModalAnswerer answerer;
    answerer.cancel();
    juce::FileChooser chooser("Pick one", folder, "*", false);
    EXPECT_FALSE(chooser.browseForFileToOpen());
}

TEST_F(ModalAnswererFiles, SavingOverAFileAsksAndTheChooserTakesFurtherAnswers)
{
    const auto existing = folder.getChildFile("old.qzc");
    {
        ModalAnswerer answerer;
        // The chosen file already exists, so the save chooser asks before returning it, and the
        // second queued answer goes to that question.
        answerer.chooseFile(existing);
        answerer.press("Overwrite");
        juce::FileChooser chooser("Generate", folder, "*.qzc", false);
        EXPECT_TRUE(chooser.browseForFileToSave(true));
        EXPECT_EQ(chooser.getResult(), existing);
        // Two records: the chooser first, then its overwrite question.
        ASSERT_EQ(answerer.seen().size(), 2u);
        EXPECT_EQ(answerer.seen()[1].kind, Kind::question);
        EXPECT_EQ(answerer.seen()[1].title, "File already exists");
        EXPECT_TRUE(answerer.seen()[1].message.contains(existing.getFullPathName()));
    }

    // Refusing to overwrite leaves the chooser open, and the next answer goes to it.
    ModalAnswerer answerer;
    // Cancelling the overwrite question returns to the chooser, which takes the third answer,
    // cancel, so the browse returns false.
    answerer.chooseFile(existing);
    answerer.press("Cancel");
    answerer.cancel();
    juce::FileChooser chooser("Generate", folder, "*.qzc", false);
    EXPECT_FALSE(chooser.browseForFileToSave(true));
    // Still two records: the reopened chooser counts as the same window, and its action lists both
    // answers it took.
    ASSERT_EQ(answerer.seen().size(), 2u);
    EXPECT_EQ(answerer.seen()[0].action, "choose " + existing.getFullPathName() + ", then cancel");
}

TEST(ModalAnswerer, ProgressWindowsRunOrAreCancelled)
{
    struct Case
    {
        int steps;
        bool showsBox;
        Answer answer;
        bool finished;
    };
    // letProgressRun lets the job reach its end, cancelProgressAfter(150) cancels after a delay
    // and cancel() cancels at once; only the first leaves runThread true.
    const Case cases[] = {
        {20, false, [](ModalAnswerer& a) { a.letProgressRun(); }, true},
        {1000000, false, [](ModalAnswerer& a) { a.cancelProgressAfter(150); }, false},
        {1000000, false, [](ModalAnswerer& a) { a.cancel(); }, false},
        // The box the job shows from its thread opens over the progress window and is answered
        // inside it.
        {20, true,
         [](ModalAnswerer& a)
         {
             // The progress answer is queued first because the progress window opens before the
             // job's box.
             a.letProgressRun();
             a.press("OK");
         },
         true},
    };
    for (const auto& c : cases)
    {
        ModalAnswerer answerer;
        c.answer(answerer);
        CountingJob job(c.steps, c.showsBox);
        EXPECT_EQ(job.runThread(), c.finished);

        // The job's box adds a second record after the progress window's.
        ASSERT_EQ(answerer.seen().size(), c.showsBox ? 2u : 1u);
        const auto& seen = answerer.seen()[0];
        EXPECT_EQ(seen.kind, Kind::progress);
        EXPECT_EQ(seen.title, "Counting...");
        EXPECT_EQ(seen.message, "Please wait...");
        EXPECT_EQ(seen.buttons, juce::StringArray("Cancel"));
        if (c.showsBox)
        {
            EXPECT_EQ(answerer.seen()[1].title, "Ah oh");
        }
    }
}

TEST(ModalAnswerer, ModalDialogsArePressedClosedOrHandedOver)
{
    // handle passes the window to a callback that decides what happens to it; here it exits with
    // 7, which showModalDialog returns, while cancel gives 0.
    const std::pair<Answer, int> cases[] = {
        {[](ModalAnswerer& a) { a.press("Close"); }, 1},
        {[](ModalAnswerer& a) { a.cancel(); }, 0},
        {[](ModalAnswerer& a) { a.handle([](juce::Component& window) { window.exitModalState(7); }); }, 7},
    };
    for (const auto& [answer, result] : cases)
    {
        ModalAnswerer answerer;
        answer(answerer);
        ClosingPanel panel;
        // The last argument lets the Escape key close the dialog.
        EXPECT_EQ(juce::DialogWindow::showModalDialog("Courses manager", &panel, nullptr, juce::Colours::grey,
                                                      true),
                  result);
        ASSERT_EQ(answerer.seen().size(), 1u);
        EXPECT_EQ(answerer.seen()[0].kind, Kind::dialog);
        EXPECT_EQ(answerer.seen()[0].title, "Courses manager");
        // The dialog's buttons are read from its content, here the panel's single Close button.
        EXPECT_EQ(answerer.seen()[0].buttons, juce::StringArray("Close"));
    }
}

// The next answer is kept for the next window until the click has run its course, however long
// that takes: a window that closes late is not taken for one that stays open for more answers.
TEST(ModalAnswerer, AWindowSlowToCloseAfterItsAnswerDoesNotTakeTheNextOne)
{
    ModalAnswerer answerer;
    answerer.press("Close");
    answerer.press("OK");
    // The slow panel closes 400 ms late from a posted message, so the dialog is still modal after
    // the click; OK must stay queued for the alert that follows rather than go to the dialog.
    ClosingPanel panel(true);
    EXPECT_EQ(
        juce::DialogWindow::showModalDialog("Courses manager", &panel, nullptr, juce::Colours::grey, true),
        1);
    juce::AlertWindow::showMessageBox(Icon::InfoIcon, "Done", "The course is closed.");
    ASSERT_EQ(answerer.seen().size(), 2u);
    // Each record's action is the answer it took, written as press "label".
    EXPECT_EQ(answerer.seen()[0].action, "press \"Close\"");
    EXPECT_EQ(answerer.seen()[1].title, "Done");
    EXPECT_EQ(answerer.seen()[1].action, "press \"OK\"");
}

TEST(ModalAnswerer, AsynchronousBoxesAreAnsweredWhileWaiting)
{
    ModalAnswerer answerer;
    int result = -1;
    // With a callback the box does not block and is shown later, so an answer queued after the
    // call is still used.
    juce::AlertWindow::showOkCancelBox(Icon::QuestionIcon, "Confirm", "Restore?", {}, {}, nullptr,
                                       juce::ModalCallbackFunction::create([&](int r) { result = r; }));
    answerer.press("OK");
    // Waits up to 5000 ms for one window to be seen and answered.
    ASSERT_TRUE(answerer.waitUntilSeen(1, 5000));
    EXPECT_EQ(juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
    // The callback runs from the message loop, so the loop runs briefly before the result is
    // checked; OK gives 1.
    juce::MessageManager::getInstance()->runDispatchLoopUntil(50);
    EXPECT_EQ(result, 1);
}

TEST(ModalAnswerer, WrongOrMissingAnswersFailTheTestAndNeverHang)
{
    struct Case
    {
        Answer answer;
        bool showsBox;
        const char* problem;
    };
    // Each case has to produce exactly one failure: no answer, an unknown button, an answer of the
    // wrong kind, or a press still queued when the answerer is destroyed.
    const Case cases[] = {
        {[](ModalAnswerer&) {}, true, "was met with no answer queued"},
        {[](ModalAnswerer& a) { a.press("Nope"); }, true, "has no button \"Nope\""},
        {[](ModalAnswerer& a) { a.chooseFile(juce::File("/tmp/x.wav")); }, true, "for a file chooser"},
        {[](ModalAnswerer& a) { a.letProgressRun(); }, true, "for a progress"},
        {[](ModalAnswerer& a) { a.press("OK"); }, false, "answers never used: press \"OK\""},
    };
    for (const auto& c : cases)
    {
        testing::TestPartResultArray failures;
        bool answered = true;
        {
            // Failures raised on this thread go into the array instead of failing this test; the
            // answerer lives in the same scope, so its checks at destruction are caught too.
            testing::ScopedFakeTestPartResultReporter reporter(
                testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
            ModalAnswerer answerer;
            // A short patience keeps the failing cases quick.
            answerer.setPatience(300);
            c.answer(answerer);
            if (c.showsBox)
                answered = juce::AlertWindow::showOkCancelBox(
                    Icon::WarningIcon, "Surprise", "Nobody expected this", {}, {}, nullptr, nullptr);
        }
        ASSERT_EQ(failures.size(), 1) << c.problem;
        const std::string report = failures.GetTestPartResult(0).message();
        EXPECT_NE(report.find(c.problem), std::string::npos) << report;
        if (c.showsBox)
        {
            // The report describes the window by kind, title, message and buttons in brackets.
            EXPECT_NE(report.find("question \"Surprise\": \"Nobody expected this\" [OK | Cancel]"),
                      std::string::npos)
                << report;
            // A question that is dismissed returns false, the same as its Cancel.
            EXPECT_FALSE(answered) << "a dismissed question reads as its Cancel";
        }
    }
}

TEST(ModalAnswerer, AWindowLeftOpenIsReportedAndDismissed)
{
    testing::TestPartResultArray failures;
    {
        testing::ScopedFakeTestPartResultReporter reporter(
            testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
        ModalAnswerer answerer;
        // A handler that does nothing leaves the window open.
        answerer.handle([](juce::Component&) {});
        juce::AlertWindow::showMessageBoxAsync(Icon::InfoIcon, "Ah oh", "This program has been running.");
        EXPECT_TRUE(answerer.waitUntilSeen(1, 5000));
    }
    // Leaving the scope reports the window that was left open.
    ASSERT_EQ(failures.size(), 1);
    EXPECT_NE(std::string(failures.GetTestPartResult(0).message()).find("left open: alert \"Ah oh\""),
              std::string::npos);
    // The close is finished by the message loop, after which no modal component is left.
    juce::MessageManager::getInstance()->runDispatchLoopUntil(50);
    EXPECT_EQ(juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
}
