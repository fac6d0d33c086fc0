// The page text fields' editor: its context menu, the web look-ups of a selection and the two
// exercises that rewrite a sentence's texts, run in the editors of a real course's page blocks.
#include "workspace/sentences/TextLabel.h"
#include "engine/CourseModel.h"
#include "harness/CommandWatcher.h"
#include "harness/ModalAnswerer.h"
#include "harness/OpenCourse.h"
#include "harness/StandInBrowser.h"
#include "harness/TemporaryHome.h"
#include "workspace/CommandCenter.h"
#include "workspace/sentences/PageSentence.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <stdexcept>
#include <vector>

namespace
{
using Editor = TextLabel::TextEditorWithMenu;
using juce::String;

// The command each exercise must post exactly once when it changes a sentence not yet marked
// unfamiliar; the watcher counts it.
constexpr juce::CommandID joinOrExitReview = 0x2007;

// Texts with non-ASCII characters in the source go through fromUTF8 so those characters survive.
String utf8(const char* text)
{
    return String::fromUTF8(text);
}

// One row of the exercise table: the stored text, which field's editor is used, the uncommitted
// typing, the selection, the menu item, and the foreign text, native text and review command
// expected afterwards.
struct ExerciseCase
{
    const char* what;
    const char* storedText; // what the field whose editor is used holds
    // true uses the foreign field's editor and false the native one; the other field holds
    // otherText.
    bool foreignField;
    const char* typed; // appended in the open editor, not committed
    // Character range in the editor's text, which is the stored text followed by the typed text;
    // the end is exclusive.
    juce::Range<int> selection;
    int item;
    bool unfamiliar;
    const char* foreign; // both texts afterwards
    const char* native;
    bool joinsReview;
};

/** The text the other field of an exercise's sentence holds. */
const char* const otherText = "other";

const ExerciseCase exerciseCases[] = {
    {"cloze of two words leaves a gap for each",
     "I saw a b c",
     true,
     "",
     {6, 9},
     Editor::clozeItem,
     false,
     "a b",
     "I saw ____ ____ c",
     true},
    {"every blank inside the selection adds a gap",
     "x a  b y",
     true,
     "",
     {2, 6},
     Editor::clozeItem,
     false,
     "a  b",
     "x ____ ____ ____ y",
     true},
    {"the start of a longer word changes nothing",
     "Hello world",
     true,
     "",
     {0, 2},
     Editor::clozeItem,
     false,
     "Hello world",
     otherText,
     false},
    {"letters that are nowhere a whole word change nothing",
     "Hello world",
     true,
     "",
     {7, 10},
     Editor::transcribeItem,
     false,
     "Hello world",
     otherText,
     false},
    {"words typed but not committed are not in the stored text",
     "I saw it",
     true,
     " now",
     {9, 12},
     Editor::clozeItem,
     false,
     "I saw it",
     otherText,
     false},
    {"blanks around the selection are trimmed",
     "I saw a b c",
     true,
     "",
     {5, 8},
     Editor::clozeItem,
     false,
     "a",
     "I saw ____ b c",
     true},
    {"transcribe marks the first whole-word occurrence only",
     "the cat and the dog",
     true,
     "",
     {12, 15},
     Editor::transcribeItem,
     false,
     "",
     "*the* cat and the dog",
     true},
    {"a sentence already marked for review stays marked",
     "I saw a b c",
     true,
     "",
     {8, 9},
     Editor::transcribeItem,
     true,
     "",
     "I saw a *b* c",
     false},
    {"the native field's editor writes both fields the same way",
     "we go home",
     false,
     "",
     {3, 5},
     Editor::clozeItem,
     false,
     "go",
     "we ____ home",
     true},
};

class TextLabelTest : public testing::Test
{
protected:
    // Every test needs the course's working files, so a failed creation stops the test before any
    // course opens.
    void SetUp() override { ASSERT_TRUE(course.workingSet().wasCreated()); }

    /** Opens the field's editor, appends what is typed and selects the range. */
    static Editor& openEditor(TextLabel& field, const String& typed, juce::Range<int> selection)
    {
        // The menu actions are reached only through an open editor; an editor without the menu
        // throws, so the test fails instead of dereferencing null.
        field.showEditor();
        auto* editor = dynamic_cast<Editor*>(field.getCurrentTextEditor());
        if (editor == nullptr)
            throw std::runtime_error("the field opened no editor with the menu");
        // The typed text goes after the stored text, so the table's selections count from the
        // start of the stored text; inserting it does not commit it.
        editor->moveCaretToEnd();
        editor->insertTextAtCaret(typed);
        editor->setHighlightedRegion(selection);
        return *editor;
    }

    /** Opens a course of one sentence with that foreign text. */
    void openOneSentence(const String& foreign)
    {
        // Builds one sentence with OpenCourse::contiguous and replaces its foreign text before the
        // course opens.
        auto sentences = OpenCourse::contiguous({OpenCourse::rate});
        sentences[0].foreign = foreign;
        ASSERT_TRUE(course.open(sentences));
    }

    int timesPerformed(juce::CommandID id) const
    {
        // Commands can arrive as posted messages, so these are delivered first; otherwise a posted
        // command would be counted as zero.
        CommandWatcher::deliverPostedMessages();
        return (int)std::count(watcher.performed.begin(), watcher.performed.end(), id);
    }

    OpenCourse course;
    // Records each performed command whose ID is one of these three.
    CommandWatcher watcher{joinOrExitReview, 0x200C, 0x200D};
};
} // namespace

TEST_F(TextLabelTest, ExercisesRewriteBothTextsOfTheSentence)
{
    // One sentence per table row, so row i is edited on page i of a single course.
    std::vector<OpenCourse::Sentence> sentences =
        OpenCourse::contiguous(std::vector<int>(std::size(exerciseCases), OpenCourse::rate));
    for (size_t i = 0; i < sentences.size(); ++i)
    {
        const auto& c = exerciseCases[i];
        // The tested text goes into the chosen field and otherText into the other one, so the
        // expected texts show which field changed.
        sentences[i].foreign = c.foreignField ? c.storedText : otherText;
        sentences[i].native = c.foreignField ? otherText : c.storedText;
        sentences[i].unfamiliar = c.unfamiliar;
    }
    ASSERT_TRUE(course.open(sentences));

    for (int i = 0; i < (int)std::size(exerciseCases); ++i)
    {
        const auto& c = exerciseCases[i];
        SCOPED_TRACE(c.what);
        auto& field = course.page(i).getTextField(c.foreignField);
        auto& editor = openEditor(field, c.typed, c.selection);
        // Drops commands performed while the editor opened, so only the menu action is counted.
        watcher.performed.clear();

        editor.performPopupMenuAction(c.item);

        EXPECT_EQ(course.textOf(i, CourseModel::EnglishText), c.foreign);
        EXPECT_EQ(course.textOf(i, CourseModel::ChineseText), c.native);
        EXPECT_EQ(timesPerformed(joinOrExitReview), c.joinsReview ? 1 : 0);
        // On a juce Label, true discards the editor's contents, so typed words are never committed
        // and the next row starts clean.
        field.hideEditor(true);
    }
    // Once all rows have run, the course's views must agree; an empty string means none is out of
    // step.
    EXPECT_EQ(course.viewsOutOfStep(), "");
}

TEST_F(TextLabelTest, LookUpsAndExercisesNeedASelection)
{
    openOneSentence("Hello world");

    // First a caret at 3 with nothing selected, then "Hello" selected as 0 to 5.
    for (const bool selected : {false, true})
    {
        SCOPED_TRACE(selected ? "with a selection" : "without a selection");
        auto& field = course.page(0).getTextField(true);
        auto& editor = openEditor(field, {}, selected ? juce::Range<int>(0, 5) : juce::Range<int>(3, 3));

        juce::PopupMenu menu;
        editor.addPopupMenuItems(menu, nullptr);
        std::vector<int> ownIds;
        bool frameworkItemsFirst = false;
        for (juce::PopupMenu::MenuItemIterator it(menu); it.next();)
        {
            const auto& item = it.getItem();
            // IDs from firstTranslationItem upwards are the editor's own items, and each must be
            // enabled exactly when text is selected; any other non-zero ID seen before the first
            // own item counts as a framework item placed ahead of them.
            if (item.itemID >= Editor::firstTranslationItem)
            {
                ownIds.push_back(item.itemID);
                EXPECT_EQ(item.isEnabled, selected) << item.text;
            }
            else if (item.itemID != 0 && ownIds.empty())
            {
                frameworkItemsFirst = true;
            }
        }
        EXPECT_TRUE(frameworkItemsFirst);
        // The five own items, in this order and with these IDs.
        EXPECT_EQ(ownIds, (std::vector<int>{0x50000, 0x50001, 0x50002, 0x50003, 0x50004}));
        field.hideEditor(true);
    }
}

TEST_F(TextLabelTest, LookUpOpensTheTrimmedSelectionWhollyEscaped)
{
    // The selection {3, 14} is " (don't) 好 " with a blank at each end; the addresses below hold
    // "(don't) 好" trimmed, with the parentheses, apostrophe, space and the UTF-8 bytes of 好
    // percent-escaped.
    const auto stored = utf8("say (don't) 好 now");
    openOneSentence(stored);

    std::vector<String> opened;
    // The opener is swapped for one that records each address instead of opening it, and the saved
    // opener is put back after the loop.
    const auto savedOpener = CommandCenter::openWithSystem;
    CommandCenter::openWithSystem = [&opened](const juce::URL& url)
    {
        opened.push_back(url.toString(true));
        return true;
    };

    // Everything but letters, digits and "-._~" is escaped; the address's own slashes are kept.
    const struct
    {
        int item;
        const char* address;
    } cases[] = {
        {Editor::firstTranslationItem, "https://translate.google.com/#auto/zh-CN/%28don%27t%29%20%E5%A5%BD"},
        {Editor::secondTranslationItem, "https://fanyi.baidu.com/#en/zh/%28don%27t%29%20%E5%A5%BD"},
        {Editor::encyclopediaItem, "https://en.wikipedia.org/wiki/%28don%27t%29%20%E5%A5%BD"},
    };
    for (const auto& c : cases)
    {
        opened.clear();
        auto& field = course.page(0).getTextField(true);
        openEditor(field, {}, {3, 14}).performPopupMenuAction(c.item);
        EXPECT_EQ(opened, std::vector<String>{c.address});
        EXPECT_TRUE(field.isBeingEdited()) << "a look-up leaves the editor open";
        field.hideEditor(true);
    }
    CommandCenter::openWithSystem = savedOpener;

    // Look-ups change no text and post no review command.
    EXPECT_EQ(course.textOf(0, CourseModel::EnglishText), stored);
    EXPECT_EQ(timesPerformed(joinOrExitReview), 0);
}

TEST_F(TextLabelTest, LookUpsReachTheDefaultBrowserAsDataAndRunNoCommand)
{
    // Registered before anything asks GIO for an application.
    const StandInBrowser browser;
    // Any file that appears in this folder means a command from one of the selections ran.
    const auto markers = makeScratchFolder("markers");
    const auto marker = [&markers](const char* name) { return markers.getChildFile(name).getFullPathName(); };

    // Each selection would run a command, or cut the address short, if it reached a shell or
    // were put into the address as it stands.
    const String selections[] = {
        "Look up $(touch$IFS'" + marker("dollar") + "') on the web",
        "`touch " + marker("backtick") + "` and \"double\" 'single'",
        "a; touch " + marker("semicolon") + " | touch " + marker("pipe") + " & touch " + marker("amp"),
        "first line\ntouch " + marker("newline"),
        "#anchor ?q=1&x=%41 100% +plus",
        utf8("中文 測試，好"),
    };
    String text;
    std::vector<juce::Range<int>> ranges;
    for (const auto& selection : selections)
    {
        // Each range starts at the current length of the joined text, so ranges[i] covers exactly
        // selections[i]; " | " is appended between the selections.
        ranges.push_back(juce::Range<int>::withStartAndLength(text.length(), selection.length()));
        text << selection << " | ";
    }
    openOneSentence(text);

    const String bases[] = {"https://translate.google.com/#auto/zh-CN/", "https://fanyi.baidu.com/#en/zh/",
                            "https://en.wikipedia.org/wiki/"};
    const int items[] = {Editor::firstTranslationItem, Editor::secondTranslationItem,
                         Editor::encyclopediaItem};
    for (int service = 0; service < 3; ++service)
    {
        for (size_t i = 0; i < ranges.size(); ++i)
        {
            browser.clear();
            ModalAnswerer none;
            auto& field = course.page(0).getTextField(true);
            auto& editor = openEditor(field, {}, ranges[i]);
            ASSERT_EQ(editor.getHighlightedText(), selections[i]);
            editor.performPopupMenuAction(items[service]);
            field.hideEditor(true);
            none.expectDone();

            const auto address = browser.waitForAddress(10000);
            EXPECT_EQ(markers.getNumberOfChildFiles(juce::File::findFilesAndDirectories), 0)
                << "a command in this selection ran: " << selections[i];
            ASSERT_TRUE(address.startsWith(bases[service])) << address;
            const auto tail = address.substring(bases[service].length());
            // The tail may hold only unreserved characters and "%", so every other character of
            // the selection was escaped; removing the escapes must give the selection back
            // unchanged.
            EXPECT_TRUE(
                tail.containsOnly("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-._~%"))
                << tail;
            EXPECT_EQ(juce::URL::removeEscapeChars(tail), selections[i]);
        }
    }
}
