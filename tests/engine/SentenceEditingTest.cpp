// Sentence editing: split, merge, remove, boundary moves and texts, each one named undo step
// whose undo and redo bring the tree and both views of every sentence back; and every refusal,
// which shows its box and changes nothing.
#include "engine/CourseModel.h"

#include "engine/SystemModel.h"
#include "harness/ModalAnswerer.h"
#include "harness/OpenCourse.h"
#include "workspace/Main.h"
#include "workspace/sentences/PageSentence.h"

#include <gtest/gtest.h>

namespace
{
using Sentence = OpenCourse::Sentence;
using Edit = std::function<void(CourseModel&)>;

// OpenCourse::rate samples make one second: 44100 at this course's rate, as the comment in the
// first test shows.
constexpr int second = OpenCourse::rate;
// 0.3 s of the course audio, truncated to samples: what a boundary move leaves a neighbour.
constexpr int shortest = 13230;

/** Five sentences of one second each, back to back, with texts. */
std::vector<Sentence> fiveSentences()
{
    // Sentence k spans k * 44100 to (k + 1) * 44100 - 1, with nothing between sentences.
    auto sentences = OpenCourse::contiguous({second, second, second, second, second});
    const char* foreign[] = {"one ", "two", "three", "four", "five"};
    for (size_t i = 0; i < sentences.size(); ++i)
    {
        sentences[i].foreign = foreign[i];
        // Native texts 句0 to 句4; the text-edit test expects 句1 back after an undo.
        sentences[i].native = juce::String::fromUTF8("句") + juce::String((int)i);
    }
    return sentences;
}

class SentenceEditingTest : public testing::Test
{
protected:
    // An ASSERT in SetUp stops the test before its body runs if no working set was made.
    void SetUp() override { ASSERT_TRUE(course.workingSet().wasCreated()); }

    CourseModel& model() { return course.model(); }
    // Index -1 reads the course-wide values, such as TotalSentences and CourseLength, as the tests
    // below use it.
    int intOf(int index, const juce::Identifier& key) { return course.intOf(index, key); }
    juce::String textOf(int index, const juce::Identifier& key) { return course.textOf(index, key); }
    // A deep copy, so later edits to the model's tree can't change the snapshot.
    juce::ValueTree snapshot() { return model().getCourseTree().createCopy(); }

    /** Opens the sentences as a course whose length counts that many samples. */
    void openCounting(const std::vector<Sentence>& sentences, int length)
    {
        ASSERT_TRUE(course.open(sentences));
        // The tree shares the model's data, so this length is what the model sees. With a null
        // undo manager the change is not an undo step, and undo can't take it away.
        auto tree = model().getCourseTree(); // shares the model's data
        tree.setProperty(CourseModel::CourseLength, length, nullptr);
    }

    void moveBoundary(bool start, int index, int target)
    {
        if (start)
            model().setSentenceStart(index, target);
        else
            model().setSentenceEnd(index, target);
    }
    // isEquivalentTo compares every property and child down the whole tree.
    bool treeIs(const juce::ValueTree& expected) { return model().getCourseTree().isEquivalentTo(expected); }

    OpenCourse course;
};

//==============================================================================
TEST_F(SentenceEditingTest, RefusalsShowTheirBoxAndChangeNothing)
{
    auto oneSentence = OpenCourse::contiguous({3 * second});
    // The first sentence lasts exactly one second (from sample 0 to sample 44100).
    auto splittable = OpenCourse::contiguous({second + 1, second});
    auto gapOfOneSecond = OpenCourse::contiguous({second, second});
    // Sentence 0 ends at 44099 and sentence 1 now starts at 88199; in the next test, at 88198, the
    // same merge is allowed.
    gapOfOneSecond[1].start += second - 1;
    gapOfOneSecond[1].end += second - 1;
    auto unfamiliarSecond = fiveSentences();
    unfamiliarSecond[1].unfamiliar = true;

    const auto tooShort = TRANS("It's too short to split it.");
    const auto tooShortText = TRANS("A sentence must be more than 0.3s!");
    const auto noMerge = TRANS("Unable to merge sentences.");
    const auto noNext = TRANS("There isn't a sentence after this one.");
    const auto onlyOne = TRANS("If you want to clean up this course,") + "\r\n" +
                         TRANS("please see 'Give up current course' in system menu.");
    const auto unfamiliarText = TRANS("If you really want to remove this unfamiliar sentence,") + "\r\n" +
                                TRANS("please abolish its unfamiliar status first (exit review).") +
                                "\r\n\r\n" + TRANS("Double click this sentence on page or press 'Ctrl + J'.");
    using Icon = juce::MessageBoxIconType;

    const struct
    {
        const char* what;
        std::vector<Sentence> sentences;
        Edit edit;
        Icon icon;
        juce::String title;
        juce::String message;
    } cases[] = {
        {"split: first part of 0.3 s", splittable, [](CourseModel& m) { m.splitSentence(0, shortest); },
         Icon::WarningIcon, tooShort, tooShortText},
        {"split: second part of 0.3 s", splittable,
         [](CourseModel& m) { m.splitSentence(0, second - shortest); }, Icon::WarningIcon, tooShort,
         tooShortText},
        {"split at the start", splittable, [](CourseModel& m) { m.splitSentence(0, 0); }, Icon::WarningIcon,
         tooShort, tooShortText},
        {"split before the start", splittable, [](CourseModel& m) { m.splitSentence(0, -2 * second); },
         Icon::WarningIcon, tooShort, tooShortText},
        {"split past the end", splittable, [](CourseModel& m) { m.splitSentence(0, 2 * second); },
         Icon::WarningIcon, tooShort, tooShortText},
        {"merge the last sentence", fiveSentences(), [](CourseModel& m) { m.mergeSentences(4); },
         Icon::InfoIcon, noMerge, noNext},
        {"merge the only sentence", oneSentence, [](CourseModel& m) { m.mergeSentences(0); }, Icon::InfoIcon,
         noMerge, noNext},
        {"merge across a cut of 1 s", gapOfOneSecond, [](CourseModel& m) { m.mergeSentences(0); },
         Icon::InfoIcon, noMerge, TRANS("There is a section more than 1s was cut between them.")},
        {"remove the only sentence", oneSentence, [](CourseModel& m) { m.removeSentence(0); },
         Icon::WarningIcon, TRANS("Can't remove the only one!"), onlyOne},
        {"remove an unfamiliar sentence", unfamiliarSecond, [](CourseModel& m) { m.removeSentence(1); },
         Icon::WarningIcon, TRANS("Can't remove unfamiliar sentence!"), unfamiliarText},
    };

    // Each refusal gets a freshly opened course, so no edit from an earlier case is carried over.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(course.open(c.sentences));
        const auto before = snapshot();

        ModalAnswerer answerer;
        // The button's text is translated, just as the box shows it.
        answerer.press(TRANS("OK"));
        c.edit(model());
        ASSERT_EQ(answerer.seen().size(), 1u);
        EXPECT_EQ(answerer.seen()[0].icon, c.icon);
        EXPECT_EQ(answerer.seen()[0].title, c.title);
        EXPECT_EQ(answerer.seen()[0].message, c.message);

        // A refusal leaves the tree as it was, both views in step with it, and nothing on the undo
        // stack.
        EXPECT_TRUE(treeIs(before));
        EXPECT_EQ(course.viewsOutOfStep(), "");
        EXPECT_FALSE(undoManager->canUndo());
    }
}

TEST_F(SentenceEditingTest, EditsJustInsideTheirLimitsAreMade)
{
    auto gapJustUnderOneSecond = OpenCourse::contiguous({second, second});
    gapJustUnderOneSecond[1].start += second - 2;
    gapJustUnderOneSecond[1].end += second - 2;
    // 441 samples are 0.01 s, so justOver is 13671 samples, 0.31 s.
    const int justOver = shortest + 441; // 0.31 s

    const struct
    {
        const char* what;
        std::vector<Sentence> sentences;
        Edit edit;
        int sentencesAfter;
    } cases[] = {
        {"split with a first part of 0.31 s", OpenCourse::contiguous({second + 1}),
         [=](CourseModel& m) { m.splitSentence(0, justOver); }, 2},
        {"split with a second part of 0.31 s", OpenCourse::contiguous({second + 1}),
         [=](CourseModel& m) { m.splitSentence(0, second - justOver); }, 2},
        {"merge across a cut just under 1 s", gapJustUnderOneSecond,
         [](CourseModel& m) { m.mergeSentences(0); }, 1},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(course.open(c.sentences));
        c.edit(model()); // a box here would fail the test
        EXPECT_EQ(model().getNumSentences(), c.sentencesAfter);
        EXPECT_EQ(course.viewsOutOfStep(), "");
    }
}

//==============================================================================
TEST_F(SentenceEditingTest, SplitKeepsTheFirstPartsDataAndSelectsTheSecondPart)
{
    auto sentences = fiveSentences();
    sentences[2].unfamiliar = true;
    sentences[2].intervalDays = 5;
    sentences[2].reviewDate = "3 Mar 2030";
    ASSERT_TRUE(course.open(sentences));
    const auto before = snapshot();
    const int start = intOf(2, CourseModel::StartSamples);
    const int end = intOf(2, CourseModel::EndSamples);

    // The split point counts from the sentence's own start: sentence 2 starts at 88200, so the
    // first part ends at 108200 and the second starts at 108201 and keeps the old end of 132299.
    model().splitSentence(2, 20000);

    ASSERT_EQ(model().getNumSentences(), 6);
    EXPECT_EQ(intOf(2, CourseModel::EndSamples), start + 20000);
    EXPECT_EQ(intOf(3, CourseModel::StartSamples), start + 20001);
    EXPECT_EQ(intOf(3, CourseModel::EndSamples), end);
    // The first part keeps the text and all the review data; the new second part starts blank and
    // familiar.
    EXPECT_EQ(textOf(2, CourseModel::EnglishText), "three");
    EXPECT_TRUE((bool)model().getValue(2, CourseModel::NeedReview));
    EXPECT_EQ(intOf(2, CourseModel::NextIntervalDays), 5);
    EXPECT_EQ(textOf(3, CourseModel::EnglishText), "");
    EXPECT_FALSE((bool)model().getValue(3, CourseModel::NeedReview));
    // The course-wide count follows the new number of sentences.
    EXPECT_EQ(intOf(-1, CourseModel::TotalSentences), 6);
    // The new second part becomes the selection, on the page and on the strip alike.
    EXPECT_EQ(model().getSelectedIndex(), 3);
    EXPECT_TRUE(course.thumb(3).selected && course.page(3).selected && !course.thumb(2).selected);
    EXPECT_EQ(course.viewsOutOfStep(), "");

    // Undo must give back exactly the snapshot's tree and the five thumbs.
    undoManager->undo();
    EXPECT_TRUE(treeIs(before));
    EXPECT_EQ(model().getThumbs().size(), 5);
    EXPECT_EQ(course.viewsOutOfStep(), "");

    undoManager->redo();
    EXPECT_EQ(model().getNumSentences(), 6);
    EXPECT_EQ(course.viewsOutOfStep(), "");
}

TEST_F(SentenceEditingTest, SplitFromADoubleClickOnTheStripTurnsThePixelIntoSamples)
{
    ASSERT_TRUE(course.open(fiveSentences()));
    // 70 px are one second at zoom 1; 35 px are half a second into the block.
    model().splitThumbSentence(&course.thumb(1), 35);
    ASSERT_EQ(model().getNumSentences(), 6);
    EXPECT_EQ(intOf(1, CourseModel::EndSamples), second + second / 2);
}

//==============================================================================
TEST_F(SentenceEditingTest, MergeJoinsTextsAndReviewData)
{
    const struct
    {
        const char* what;
        const char* firstForeign;
        const char* nextForeign;
        const char* joinedForeign;
        bool firstUnfamiliar, nextUnfamiliar;
        int totalNeedReviewChange;
    } cases[] = {
        {"blanks around the first text are dropped", "  Hello there  ", "world", "Hello there world", false,
         false, 0},
        {"the next text is kept as it is", "Hello", " world ", "Hello  world ", false, false, 0},
        {"familiar with an unfamiliar next one", "a", "b", "a b", false, true, 0},
        {"unfamiliar with a familiar next one", "a", "b", "a b", true, false, 0},
        {"two unfamiliar ones", "a", "b", "a b", true, true, -1},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        auto sentences = fiveSentences();
        sentences[1].foreign = c.firstForeign;
        sentences[2].foreign = c.nextForeign;
        sentences[1].native = juce::String::fromUTF8("你好 ");
        sentences[2].native = juce::String::fromUTF8(" 世界");
        sentences[1].unfamiliar = c.firstUnfamiliar;
        sentences[2].unfamiliar = c.nextUnfamiliar;
        sentences[1].intervalDays = 5;
        sentences[2].intervalDays = 2;
        sentences[1].reviews = 3;
        sentences[2].reviews = 0;
        sentences[1].correct = -1;
        sentences[2].correct = 4;
        sentences[1].reviewDate = "5 May 2031";
        sentences[2].reviewDate = "1 Jan 2020";
        ASSERT_TRUE(course.open(sentences));
        const int needReview = intOf(-1, CourseModel::TotalNeedReview);
        const int nextEnd = intOf(2, CourseModel::EndSamples);

        model().mergeSentences(1);

        ASSERT_EQ(model().getNumSentences(), 4);
        EXPECT_EQ(intOf(1, CourseModel::EndSamples), nextEnd);
        EXPECT_EQ(textOf(1, CourseModel::EnglishText), c.joinedForeign);
        // The native texts are "你好 " and " 世界", and they come out with two spaces between the
        // words.
        EXPECT_EQ(textOf(1, CourseModel::ChineseText), juce::String::fromUTF8("你好  世界"));
        EXPECT_EQ((bool)model().getValue(1, CourseModel::NeedReview), c.firstUnfamiliar || c.nextUnfamiliar);
        // With this data, the interval (2), the review count (0) and the correct count (-1) are
        // each the smaller of the two sentences' values, and the date is the first sentence's.
        EXPECT_EQ(intOf(1, CourseModel::NextIntervalDays), 2);
        EXPECT_EQ(intOf(1, CourseModel::TotalReviews), 0);
        EXPECT_EQ(intOf(1, CourseModel::CorrectTimes), -1);
        EXPECT_EQ(textOf(1, CourseModel::NextReviewDate), "5 May 2031");
        EXPECT_EQ(intOf(-1, CourseModel::TotalSentences), 4);
        // The count falls by one only when both were unfamiliar, because two counted sentences
        // become one.
        EXPECT_EQ(intOf(-1, CourseModel::TotalNeedReview), needReview + c.totalNeedReviewChange);
        // The sentence that followed moves down from index 3 to 2.
        EXPECT_EQ(textOf(2, CourseModel::EnglishText), "four");
        EXPECT_EQ(course.viewsOutOfStep(), "");
    }
}

TEST_F(SentenceEditingTest, UndoOfAMergeBringsBothSentencesBackAndSelectsTheRestoredOne)
{
    auto sentences = fiveSentences();
    sentences[3].unfamiliar = true;
    sentences[3].reviews = 2;
    ASSERT_TRUE(course.open(sentences));
    const auto before = snapshot();

    model().mergeSentences(2);
    ASSERT_EQ(model().getThumbs().size(), 4);
    // The merged sentence is unfamiliar because sentence 3 was.
    EXPECT_TRUE(course.thumb(2).needsReview);

    undoManager->undo();
    EXPECT_TRUE(treeIs(before));
    EXPECT_EQ(model().getThumbs().size(), 5);
    EXPECT_EQ(course.viewsOutOfStep(), "");
    // After undo the unfamiliar mark is back on sentence 3 alone, along with its text, and
    // sentence 3 is selected again.
    EXPECT_FALSE(course.thumb(2).needsReview);
    EXPECT_TRUE(course.page(3).needsReview);
    EXPECT_EQ(course.page(3).getTextField(true).getText(), "four");
    EXPECT_EQ(model().getSelectedIndex(), 3);

    undoManager->redo();
    EXPECT_EQ(model().getThumbs().size(), 4);
    EXPECT_EQ(course.viewsOutOfStep(), "");
}

//==============================================================================
TEST_F(SentenceEditingTest, RemoveLeavesAGapAndShortensTheCourse)
{
    ASSERT_TRUE(course.open(fiveSentences()));
    const auto before = snapshot();
    const int length = intOf(-1, CourseModel::CourseLength);
    const int nextStart = intOf(3, CourseModel::StartSamples);

    // Removing sentence 2 shortens the course by its 44100 samples, but the next sentence keeps
    // its start, so a gap is left where sentence 2 was.
    model().removeSentence(2);
    ASSERT_EQ(model().getNumSentences(), 4);
    EXPECT_EQ(intOf(-1, CourseModel::CourseLength), length - second);
    EXPECT_EQ(intOf(-1, CourseModel::TotalSentences), 4);
    EXPECT_EQ(intOf(2, CourseModel::StartSamples), nextStart);
    EXPECT_EQ(textOf(2, CourseModel::EnglishText), "four");
    EXPECT_EQ(model().getSelectedIndex(), 2);
    EXPECT_EQ(course.viewsOutOfStep(), "");

    // The last one: the selection moves to the one before.
    model().removeSentence(3);
    EXPECT_EQ(model().getSelectedIndex(), 2);

    // Two undo steps, one for each removal.
    undoManager->undo();
    undoManager->undo();
    EXPECT_TRUE(treeIs(before));
    EXPECT_EQ(model().getThumbs().size(), 5);
    EXPECT_EQ(course.viewsOutOfStep(), "");
}

//==============================================================================
TEST_F(SentenceEditingTest, BoundaryMovesFollowTheirLimits)
{
    // Sentence k spans k seconds to one sample before k + 1 seconds.
    const int audioLength = 10 * second;
    // The course counts five seconds (220500 samples) of a ten-second recording (441000), so a
    // boundary has room to move out past the course.
    const int fiveSeconds = 5 * second;
    struct Expect
    {
        int index;
        bool start;
        int value;
    };
    const struct
    {
        const char* what;
        bool effectOnNeighbour;
        bool start;
        int index;
        int target;
        std::vector<Expect> expected;
        int lengthChange;
    } cases[] = {
        {"start earlier, the previous end follows",
         true,
         true,
         2,
         2 * second - 2205,
         {{1, false, 2 * second - 2206}, {2, true, 2 * second - 2205}},
         0},
        {"start later, the previous end follows",
         true,
         true,
         2,
         2 * second + 4410,
         {{1, false, 2 * second + 4409}, {2, true, 2 * second + 4410}},
         0},
        {"start deep into the previous sentence stops 0.3 s and two samples after its start",
         true,
         true,
         2,
         second + 1000,
         {{1, false, second + shortest + 1}, {2, true, second + shortest + 2}},
         0},
        {"first start below 0 stays at 0", true, true, 0, -500, {{0, true, 0}}, 0},
        {"first start later shortens the course", true, true, 0, 1000, {{0, true, 1000}}, -1000},
        {"start 0.5 s earlier without the neighbour lengthens the course",
         false,
         true,
         2,
         2 * second - second / 2,
         {{1, false, 2 * second - 1}, {2, true, 2 * second - second / 2}},
         second / 2},
        {"start below 0 without the neighbour",
         false,
         true,
         2,
         -10,
         {{1, false, 2 * second - 1}, {2, true, 0}},
         2 * second},
        {"end later, the next start follows",
         true,
         false,
         1,
         2 * second - 1 + 4410,
         {{1, false, 2 * second + 4409}, {2, true, 2 * second + 4410}},
         0},
        {"end deep into the next sentence keeps 0.3 s of it",
         true,
         false,
         1,
         3 * second - 100,
         {{1, false, 3 * second - 1 - shortest - 1}, {2, true, 3 * second - 1 - shortest}},
         0},
        {"last end past the audio stops at its length, and the course at the recording's",
         true,
         false,
         4,
         audioLength + 5000,
         {{4, false, audioLength}},
         audioLength - fiveSeconds},
        {"end later without the neighbour",
         false,
         false,
         1,
         2 * second - 1 + second / 2,
         {{1, false, 2 * second - 1 + second / 2}, {2, true, 2 * second}},
         second / 2},
        {"end earlier without the neighbour",
         false,
         false,
         1,
         2 * second - 1 - 4410,
         {{1, false, 2 * second - 1 - 4410}, {2, true, 2 * second}},
         -4410},
        // A step key on a short sentence must not turn it inside out: the moved boundary stops
        // where the shortest sentence a drag can make ends.
        {"start past its own end stops at the shortest sentence",
         false,
         true,
         2,
         4 * second,
         {{2, true, 3 * second - 1 - shortest - 1}},
         -(second - shortest - 2)},
        {"end before its own start stops at the shortest sentence",
         true,
         false,
         2,
         0,
         {{2, false, 2 * second + shortest + 1}, {3, true, 2 * second + shortest + 2}},
         0},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The setting decides whether the neighbour's boundary follows; it is set again for every
        // case.
        systemModel->effOtherWhenAdjust = c.effectOnNeighbour;
        // The course counts its five sentences, as after the rest of its recording was removed:
        // room to grow within the recording.
        openCounting(fiveSentences(), fiveSeconds);
        const auto before = snapshot();
        // Read after openCounting, so this is the five-second length that the change is measured
        // from.
        const int length = intOf(-1, CourseModel::CourseLength);

        moveBoundary(c.start, c.index, c.target);

        for (const auto& e : c.expected)
            EXPECT_EQ(intOf(e.index, e.start ? CourseModel::StartSamples : CourseModel::EndSamples), e.value)
                << "sentence " << e.index << (e.start ? " start" : " end");
        EXPECT_EQ(intOf(-1, CourseModel::CourseLength), length + c.lengthChange);
        // The moved sentence becomes the selection in every case.
        EXPECT_EQ(model().getSelectedIndex(), c.index);
        EXPECT_EQ(course.viewsOutOfStep(), "");
        // A move that changes nothing records nothing.
        if (!treeIs(before))
        {
            EXPECT_EQ(undoManager->getUndoDescription(),
                      c.start ? TRANS("Adjust the sentence's start") : TRANS("Adjust the sentence's ending"));
        }

        // In a case that changed nothing, the undo stack stays empty after open, and the tree must
        // still match.
        undoManager->undo();
        EXPECT_TRUE(treeIs(before));
        EXPECT_EQ(course.viewsOutOfStep(), "");
    }
}

TEST_F(SentenceEditingTest, BoundaryMovesNeverMakeTheCourseLongerThanItsRecording)
{
    // A new course counts the whole recording, also the half second before its first sentence
    // (a lyrics file whose first line starts there) and the rest after its last one.
    const int audioLength = 10 * second;
    auto sentences = fiveSentences();
    for (auto& sentence : sentences)
    {
        // Shifted by half a second, so sentence 0 starts at 22050 and the course is counted from
        // the recording's start.
        sentence.start += second / 2;
        sentence.end += second / 2;
    }
    const struct
    {
        const char* what;
        bool effectOnNeighbour;
        bool start;
        int index;
        int target;
        int expectedLength;
    } cases[] = {
        {"the first start to the recording's start", true, true, 0, 0, audioLength},
        {"the first start before the recording's start", true, true, 0, -second, audioLength},
        {"the first start earlier without the neighbour", false, true, 0, second / 4, audioLength},
        {"a middle start earlier without the neighbour", false, true, 2, 2 * second, audioLength},
        {"a middle end later without the neighbour", false, false, 2, 4 * second, audioLength},
        {"the last end to the recording's end", true, false, 4, audioLength, audioLength},
        {"the last end past the recording", false, false, 4, audioLength + second, audioLength},
        {"the first start later still shortens the course", true, true, 0, second, audioLength - second / 2},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        systemModel->effOtherWhenAdjust = c.effectOnNeighbour;
        openCounting(sentences, audioLength);
        // The recording is as long as the length the course counts, so no move may take the course
        // past it.
        ASSERT_EQ(model().getReader()->lengthInSamples, audioLength);

        moveBoundary(c.start, c.index, c.target);
        EXPECT_EQ(intOf(-1, CourseModel::CourseLength), c.expectedLength);

        // Undo and redo swing between the two stored lengths, both within the recording.
        undoManager->undo();
        // The undone length is the full recording, not one recomputed from the sentences.
        EXPECT_EQ(intOf(-1, CourseModel::CourseLength), audioLength);
        undoManager->redo();
        EXPECT_EQ(intOf(-1, CourseModel::CourseLength), c.expectedLength);
    }
}

TEST_F(SentenceEditingTest, ACourseTextLongerThanItsRecordingOpensAtTheRecordingsLength)
{
    // Written before boundary moves were kept within the recording.
    ASSERT_TRUE(course.open(fiveSentences()));
    auto text = juce::parseXML(course.workingSet().getCourseText());
    ASSERT_NE(text, nullptr);
    // 10.25 s is 452025 samples, which is 11025 past the 441000-sample recording.
    text->setAttribute(CourseModel::CourseLength, 10 * second + second / 4);
    ASSERT_TRUE(text->writeTo(course.workingSet().getCourseText()));

    // Reloading the same text must bring the length down to 441000.
    ASSERT_TRUE(model().loadCourseTextFile(course.workingSet().getCourseText()));
    EXPECT_EQ(intOf(-1, CourseModel::CourseLength), 10 * second);
}

TEST_F(SentenceEditingTest, StepKeysMoveTheSelectedSentence)
{
    systemModel->effOtherWhenAdjust = true;
    ASSERT_TRUE(course.open(fiveSentences()));
    model().selectSentence(3, true);

    // The step moves the selected sentence's start by -2205 samples: from 132300 to 130095, with
    // the previous end following to 130094.
    model().changeCurrentSentenceStart(-2205);
    EXPECT_EQ(intOf(3, CourseModel::StartSamples), 3 * second - 2205);
    EXPECT_EQ(intOf(2, CourseModel::EndSamples), 3 * second - 2206);

    // The end goes from 176399 to 180809, and the next start follows to 180810.
    model().changeCurrentSentenceEnd(4410);
    EXPECT_EQ(intOf(3, CourseModel::EndSamples), 4 * second - 1 + 4410);
    EXPECT_EQ(intOf(4, CourseModel::StartSamples), 4 * second + 4410);
}

TEST_F(SentenceEditingTest, DraggedEdgeHeldAtALimitShowsTheStoredBoundaryAgain)
{
    systemModel->effOtherWhenAdjust = true;
    ASSERT_TRUE(course.open(fiveSentences()));
    auto& dragged = course.thumb(2);

    // The first drag deep into the previous sentence stops at its limit; a second one changes
    // nothing in the tree, but the block that shows the dragged start must come back.
    for (int attempt = 0; attempt < 2; ++attempt)
    {
        SCOPED_TRACE(attempt);
        // The view carries the new value first, and startChanged then passes it to the model; the
        // second attempt leaves the tree untouched, so only the view has to be set back.
        dragged.setStartSamples(second + 500);
        model().startChanged(&dragged);
        // The stop is the same as for a direct move: second + shortest + 2 = 57332.
        EXPECT_EQ(intOf(2, CourseModel::StartSamples), second + shortest + 2);
        EXPECT_EQ(course.viewsOutOfStep(), "");
    }

    dragged.setEndSamples(4 * second);
    model().endChanged(&dragged);
    // The end, dragged into sentence 3 (132300 to 176399), leaves it 163169 to 176399 and so stops
    // at 163168.
    EXPECT_EQ(intOf(2, CourseModel::EndSamples), 4 * second - 1 - shortest - 1);
    EXPECT_EQ(course.viewsOutOfStep(), "");
}

//==============================================================================
TEST_F(SentenceEditingTest, TextEditsAreStoredAsOneStepEach)
{
    ASSERT_TRUE(course.open(fiveSentences()));

    // With false the editing stays on this sentence; the moving-on test passes true.
    model().orginTextChanged(&course.page(1), "typed", false);
    EXPECT_EQ(textOf(1, CourseModel::EnglishText), "typed");
    EXPECT_EQ(undoManager->getUndoDescription(), TRANS("Input / edit foreign text"));

    const auto native = juce::String::fromUTF8("输入");
    model().transTextChanged(&course.page(1), native, false);
    EXPECT_EQ(textOf(1, CourseModel::ChineseText), native);
    EXPECT_EQ(undoManager->getUndoDescription(), TRANS("Input / edit native text"));

    // The undo steps come off in reverse order: the native text first, then the foreign one.
    undoManager->undo();
    EXPECT_EQ(textOf(1, CourseModel::ChineseText), juce::String::fromUTF8("句1"));
    EXPECT_EQ(textOf(1, CourseModel::EnglishText), "typed");
    undoManager->undo();
    EXPECT_EQ(course.page(1).getTextField(true).getText(), "two");
    EXPECT_FALSE(undoManager->canUndo());

    // The same text again records nothing.
    model().orginTextChanged(&course.page(1), "two", false);
    EXPECT_FALSE(undoManager->canUndo());

    // A field edited on the page reports through the view.
    course.page(4).setOrginText("from the field", true);
    EXPECT_EQ(textOf(4, CourseModel::EnglishText), "from the field");
}

TEST_F(SentenceEditingTest, MovingOnOpensTheNextTextField)
{
    ASSERT_TRUE(course.open(fiveSentences()));
    const struct
    {
        const char* what;
        int index;
        bool foreign;
        int nextIndex;
        bool nextForeign;
    } cases[] = {
        {"foreign text to the next foreign text", 1, true, 2, true},
        {"native text to the next native text", 2, false, 3, false},
        {"after the last foreign text, the first native text", 4, true, 0, false},
        {"after the last native text, the first foreign text", 4, false, 0, true},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        if (c.foreign)
            model().orginTextChanged(&course.page(c.index), "moved on", true);
        else
            model().transTextChanged(&course.page(c.index), "moved on", true);

        EXPECT_EQ(model().getSelectedIndex(), c.nextIndex);
        auto& field = course.page(c.nextIndex).getTextField(c.nextForeign);
        EXPECT_TRUE(field.isBeingEdited());
        EXPECT_FALSE(course.page(c.nextIndex).getTextField(!c.nextForeign).isBeingEdited());
        // The editor is closed so the next case begins with no field being edited.
        field.hideEditor(true);
    }
}

//==============================================================================
TEST_F(SentenceEditingTest, EveryEditIsANamedStepThatALaterChangeDoesNotJoin)
{
    // Needed so the boundary moves below also shift the neighbour's edge.
    systemModel->effOtherWhenAdjust = true;
    const struct
    {
        const char* name;
        Edit edit;
    } cases[] = {
        {"Split sentence", [](CourseModel& m) { m.splitSentence(1, second / 2); }},
        {"Merge sentences", [](CourseModel& m) { m.mergeSentences(1); }},
        {"Remove sentence", [](CourseModel& m) { m.removeSentence(1); }},
        {"Adjust the sentence's start", [](CourseModel& m) { m.setSentenceStart(1, second - 100); }},
        {"Adjust the sentence's ending", [](CourseModel& m) { m.setSentenceEnd(1, 2 * second + 100); }},
        {"Input / edit foreign text",
         [](CourseModel& m) { m.orginTextChanged(m.getPages().getUnchecked(1), "new", false); }},
        {"Input / edit native text",
         [](CourseModel& m) { m.transTextChanged(m.getPages().getUnchecked(1), "new", false); }},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(course.open(fiveSentences()));
        const auto before = snapshot();

        c.edit(model());
        EXPECT_EQ(undoManager->getUndoDescription(), juce::translate(c.name));

        // A change made afterwards without a step of its own stays apart from the edit.
        const int last = model().getNumSentences() - 1;
        model().setValue(last, CourseModel::EnglishText, "stray", true);
        // The first undo must take back only the stray text, leaving the edit's own named step on
        // top.
        undoManager->undo();
        EXPECT_EQ(textOf(last, CourseModel::EnglishText), "five");
        EXPECT_EQ(undoManager->getUndoDescription(), juce::translate(c.name));

        undoManager->undo();
        EXPECT_TRUE(treeIs(before));
        EXPECT_EQ(course.viewsOutOfStep(), "");
    }
}
} // namespace
