// The course library window over a library of archives made by the test: what its table lists
// and how it sorts, the colours of due and finished courses, the forecast, and the buttons that
// are enabled for a selection.
#include "dialogs/CourseManagerPanel.h"

#include "engine/Clock.h"
#include "engine/DocumentManager.h"
#include "engine/SystemModel.h"
#include "workspace/Main.h"

#include "common/LibraryArchives.h"
#include "harness/CourseManagerWindow.h"
#include "harness/LoggedLines.h"
#include "harness/OpenCourse.h"

#include <gtest/gtest.h>

#include <set>

using juce::String;
using Course = LibraryArchives::Course;

namespace
{
// Builds a fixed course library and checks what CourseManagerPanel makes of it. writeLibrary fixes
// the clock and writes four archives plus three files the panel has to leave out. Each test then
// opens a CourseManagerWindow and reads the panel's rows, cell texts, row colours, header and
// buttons. Some tests sort through the header and wait with OpenCourse::pumpUntil for the rows to
// follow. The stems start with learn dates, so the start order is newest first, and the due dates
// and forecast depend on the clock being fixed before the window opens.
const String greetings("2017-0402-0900-00"), station("2017-0330-1200-00"), weather("2017-0325-1000-00"),
    finished("2017-0310-0800-00");

/** Four courses on 2 April 2017, 15:30: one learnt this morning and due tomorrow, one due in ten
    days without a mobile file, one due since yesterday and one finished (due, too, by its date).
    Beside them a file that isn't ".mqz", an archive whose extension differs in case and a ".mqz"
    that is no archive: none of them is listed. */
std::vector<Course> library()
{
    // The fields run stem, title, learn date, next review date, sentence count, unfamiliar count
    // and course length in seconds; 600.0 shows in column 7 as 10:00.00 and 75.5 as 1:15.50.
    Course g{greetings, "Greetings", "2 Apr 2017 9:00:00am", "3 Apr 2017", 10, 4, 600.0};
    g.mobileSeconds = 2.0;
    Course s{station, "at the station", "30 Mar 2017 12:00:00pm", "12 Apr 2017", 9, 2, 540.0};
    // A mobile length of zero is what column 9 shows as Non-exist, and what the forecast adds up
    // as 0:00.00.
    s.mobileSeconds = 0.0;
    // Due on 1 Apr, the day before the fixed clock, so this row is blue.
    Course w{weather, "Weather", "25 Mar 2017 10:00:00am", "1 Apr 2017", 12, 11, 75.5};
    w.notes = "Rain and snow.";
    w.retellSeconds = 1.0;
    w.mobileSeconds = 1.5;
    // Only this course passes an eighth value, -1, and only its row reads Finished in column 4 and
    // is red; its 31 Mar date still marks it due today.
    Course f{finished, "Finished one", "10 Mar 2017 8:00:00am", "31 Mar 2017", 4, 0, 30.0, -1};
    return {g, s, w, f};
}

void writeLibrary()
{
    // JUCE counts months from zero, so this is 2 April 2017, 15:30:07 local time; it is set before
    // the archives are written and before any window reads the clock.
    Clock::setFixedTime(juce::Time(2017, 3, 2, 15, 30, 7, 0, true));
    ASSERT_TRUE(LibraryArchives::add(library()));
    const auto folder = DocumentManager::CourseDir();
    // A real archive, but with an upper-case extension; it must not become a fifth row.
    ASSERT_TRUE(LibraryArchives::archiveOf(weather).copyFileTo(folder.getChildFile("2017-0101-0000-00.MQZ")));
    // Named like a course, but no archive can be read from it.
    ASSERT_TRUE(folder.getChildFile("2017-0201-0000-00.mqz").replaceWithText("not a zip archive"));
    ASSERT_TRUE(folder.getChildFile("readme.txt").replaceWithText("hello"));
}

/** Makes the course of that stem the open one: its waveform file lies in the temporary folder. */
void markOpen(const String& stem)
{
    ASSERT_TRUE(DocumentManager::TempDir().createDirectory().wasOk());
    // Only the file's presence matters, not its text.
    ASSERT_TRUE(DocumentManager::TempDir().getChildFile(stem + ".smg").replaceWithText("overview"));
}

juce::StringArray stemsInRowOrder(const CourseManagerPanel& panel)
{
    juce::StringArray stems;
    // The file name without its extension is the stem, so the result compares directly with the
    // stem constants.
    for (const auto& archive : panel.getArchives())
        stems.add(archive.getFileNameWithoutExtension());
    return stems;
}

// Opaque ARGB values, compared with what getRowColour returns.
const juce::Colour black(0xff000000), blue(0xff0000ff), red(0xffff0000);
} // namespace

TEST(CourseManagerPanel, ListsTheArchivesNewestFirstWithTheirValuesAndColours)
{
    ProcessWideObjects objects;
    writeLibrary();
    CourseManagerWindow window;
    auto& panel = window.panel();

    EXPECT_EQ(panel.getWidth(), 716);
    EXPECT_EQ(panel.getHeight(), 680);
    // Newest learn date first: 2 Apr, 30 Mar, 25 Mar, 10 Mar.
    ASSERT_EQ(stemsInRowOrder(panel), juce::StringArray(greetings, station, weather, finished));
    ASSERT_EQ(panel.getNumRows(), 4);
    // One XML child per row, in the same order as the rows.
    ASSERT_EQ(panel.getCoursesData().getNumChildElements(), 4);

    struct Row
    {
        // A null cell stands for a translated placeholder that the loop below picks by column.
        const char* cells[8]; // columns 1 to 7 and 9
        juce::Colour colour;
    };
    const Row expected[] = {
        {{"1", "Greetings", "2017-04-02", "2017-04-03", "10", "4", "10:00.00", "0:02.00"}, black},
        {{"2", "at the station", "2017-03-30", "2017-04-12", "9", "2", "9:00.00", nullptr}, black},
        {{"3", "Weather", "2017-03-25", "2017-04-01", "12", "11", "1:15.50", "0:01.50"}, blue},
        {{"4", "Finished one", "2017-03-10", nullptr, "4", "0", "0:30.00", "0:01.00"}, red},
    };
    // Column 8 is skipped here; it holds the notes, which are checked on their own.
    const int columnIds[] = {1, 2, 3, 4, 5, 6, 7, 9};
    for (int row = 0; row < 4; ++row)
    {
        for (int c = 0; c < 8; ++c)
        {
            const auto* cell = expected[row].cells[c];
            // Index 3 is column 4, the next review date, which reads Finished for the finished
            // course; the other null is the missing mobile length of the station course, which
            // reads Non-exist.
            const String text = cell != nullptr ? String(cell) : TRANS(c == 3 ? "Finished" : "Non-exist");
            EXPECT_EQ(panel.getCellText(row, columnIds[c]), text)
                << "row " << row << ", column " << columnIds[c];
        }
        // Black for the two courses not yet due, blue for the overdue Weather, red for the
        // finished one.
        EXPECT_EQ(panel.getRowColour(row), expected[row].colour) << "row " << row;
        EXPECT_EQ(panel.getCellText(row, 8), "") << "the notes have no column";
    }
    // The notes stay in the row's XML as c8, even though no cell shows them.
    EXPECT_EQ(panel.getCoursesData().getChildElement(2)->getStringAttribute("c8"), "Rain and snow.");
    // The finished course's 31 Mar date is past, so it carries the flag; Greetings, due tomorrow,
    // does not.
    EXPECT_TRUE(panel.getCoursesData().getChildElement(3)->hasAttribute("TodayNeedReview"));
    EXPECT_FALSE(panel.getCoursesData().getChildElement(0)->hasAttribute("TodayNeedReview"));

    // The columns, and no sort mark for the sort the window starts with.
    auto& header = panel.getTable().getHeader();
    const std::pair<String, int> columns[] = {{"ID", 40},
                                              {TRANS("Title"), 175},
                                              {TRANS("Learn date"), 100},
                                              {TRANS("Next review date"), 100},
                                              {TRANS("Total sentences"), 50},
                                              {TRANS("Unfamiliar sentences"), 50},
                                              {TRANS("Length (O)"), 90},
                                              {TRANS("Length (M)"), 90}};
    // Counts only the visible columns.
    ASSERT_EQ(header.getNumColumns(true), 8);
    // A column may be wider, for its title; the title column gives up the room they take.
    int total = 0, listed = 0;
    for (int i = 0; i < 8; ++i)
    {
        EXPECT_EQ(header.getColumnIdOfIndex(i, true), columnIds[i]);
        EXPECT_EQ(header.getColumnName(columnIds[i]), columns[i].first);
        if (columnIds[i] != 2)
        {
            EXPECT_GE(header.getColumnWidth(columnIds[i]), columns[i].second) << "column " << columnIds[i];
        }
        total += header.getColumnWidth(columnIds[i]);
        listed += columns[i].second;
    }
    // The listed widths add up to 40+175+100+100+50+50+90+90 = 695, and a column widened for its
    // title takes the extra from the title column, so the sum stays 695.
    EXPECT_EQ(total, listed);
    // Zero means that no column is marked as sorted.
    EXPECT_EQ(header.getSortColumnId(), 0);

    // Nothing selected: only OK, and "Delete all finished" for the finished course.
    const std::pair<CourseManagerPanel::ButtonIndex, bool> enabled[] = {
        {CourseManagerPanel::okButton, true},      {CourseManagerPanel::noteButton, false},
        {CourseManagerPanel::listenButton, false}, {CourseManagerPanel::retellButton, false},
        {CourseManagerPanel::deleteButton, false}, {CourseManagerPanel::deleteFinishedButton, true}};
    for (const auto& [button, on] : enabled)
        EXPECT_EQ(panel.getButton(button).isEnabled(), on) << panel.getButton(button).getButtonText();
    // The station course is neither open nor finished, so every button turns on.
    panel.getTable().selectRow(1);
    for (const auto& [button, on] : enabled)
        EXPECT_TRUE(panel.getButton(button).isEnabled()) << panel.getButton(button).getButtonText();
    panel.getTable().deselectAllRows();
    // Deselecting turns Delete off again, so the button follows the selection both ways.
    EXPECT_FALSE(panel.getButton(CourseManagerPanel::deleteButton).isEnabled());
}

TEST(CourseManagerPanel, ForecastsTodayAndTheNextTenDays)
{
    ProcessWideObjects objects;
    writeLibrary();
    CourseManagerWindow window;

    // Builds one forecast line the way the panel formats it, with the same translated labels.
    const auto line = [](const String& label, const String& date, int sentences, int unfamiliar,
                         const String& course, const String& mobile)
    {
        return label + " (" + date + "): " + TRANS("Sentences: ") + String(sentences) + ", " +
               TRANS("Unfamiliar: ") + String(unfamiliar) + ", " + TRANS("Length (O)") + ": " + course +
               ", " + TRANS("Length (M)") + ": " + mobile;
    };
    // Learnt today and due tomorrow: in both lines. Due yesterday, or finished: in none.
    juce::StringArray lines{line(TRANS("Today learned"), "2017-04-02", 10, 4, "10:00.00", "0:02.00"), "",
                            line(TRANS("Tomorrow will be"), "2017-04-03", 10, 4, "10:00.00", "0:02.00"),
                            line(TRANS("The day after tomorrow"), "2017-04-04", 0, 0, "0:00.00", "0:00.00")};
    // For day 3 this gives "2017-04-05"; paddedLeft keeps two digits for every day from 3 to 9.
    for (int day = 3; day <= 9; ++day)
        lines.add(line(String(day) + " " + TRANS("days later"),
                       "2017-04-" + String(2 + day).paddedLeft('0', 2), 0, 0, "0:00.00", "0:00.00"));
    // The station course falls due on 12 Apr; its mobile length adds 0:00.00, because it has no
    // mobile file.
    lines.add(line("10 " + TRANS("days later"), "2017-04-12", 9, 2, "9:00.00", "0:00.00"));

    auto& summary = window.panel().getSummaryLabel();
    // Twelve lines joined by CRLF, the second one empty.
    EXPECT_EQ(summary.getText(), lines.joinIntoString("\r\n"));
    EXPECT_EQ(summary.getJustificationType(), juce::Justification::centredRight);
    EXPECT_EQ(summary.getFont().getHeight(), 19.0f);
}

TEST(CourseManagerPanel, EveryForecastLineIsReadableWholeInEachLanguage)
{
    ProcessWideObjects objects;
    writeLibrary();

    // The label draws its text as the look and feel does: laid out in the label's text area,
    // each line of the text wrapped at the area's width.
    const struct
    {
        int language;
        const char* name;
    } languages[] = {{1, "English"}, {2, "Simplified Chinese"}, {3, "Traditional Chinese"}};
    for (const auto& language : languages)
    {
        // The language is set before the window is made, so its titles and forecast come out in
        // that language.
        systemModel->language = language.language;
        systemModel->setAppLanguage();
        CourseManagerWindow window;
        auto& label = window.panel().getSummaryLabel();
        // The window manager may size the window for a moment while it maps it.
        ASSERT_TRUE(OpenCourse::pumpUntil([&] { return label.getWidth() == 716 - 20; }, 3000));
        const auto font = label.getLookAndFeel().getLabelFont(label);
        const auto area =
            label.getLookAndFeel().getLabelBorderSize(label).subtractedFrom(label.getLocalBounds());
        const auto text = label.getText();

        juce::GlyphArrangement drawn;
        // The maximum line count is the area height divided by the font height, and at least 1, as
        // the label itself draws.
        drawn.addFittedText(font, text, (float)area.getX(), (float)area.getY(), (float)area.getWidth(),
                            (float)area.getHeight(), label.getJustificationType(),
                            juce::jmax(1, (int)((float)area.getHeight() / font.getHeight())),
                            label.getMinimumHorizontalScale());
        // Each distinct rounded baseline is one drawn line; whitespace is skipped, so the empty
        // second line adds none.
        std::set<int> baselines;
        for (int i = 0; i < drawn.getNumGlyphs(); ++i)
            if (!drawn.getGlyph(i).isWhitespace())
                baselines.insert(juce::roundToInt(drawn.getGlyph(i).getBaselineY()));

        // Eleven lines carry text; more baselines mean some line wrapped.
        EXPECT_EQ(baselines.size(), 11u)
            << language.name << ": a line broke in two at " << font.getHeight() << " px";
        // The half-pixel margin allows for float rounding in the glyph bounds.
        EXPECT_TRUE(area.toFloat().expanded(0.5f).contains(drawn.getBoundingBox(0, -1, false)))
            << language.name << ": the text reaches past the label";
        // Keeps the text from fitting only by shrinking the font below 12 px.
        EXPECT_GE(font.getHeight(), 12.0f) << language.name;
    }
}

TEST(CourseManagerPanel, AnEmptyLibraryForecastsNothingAndOffersOnlyOk)
{
    ProcessWideObjects objects;
    // The clock is fixed, but no archive is written, so the course folder yields no rows.
    Clock::setFixedTime(juce::Time(2017, 3, 2, 15, 30, 7, 0, true));
    CourseManagerWindow window;
    auto& panel = window.panel();

    EXPECT_EQ(panel.getNumRows(), 0);
    const auto lines = juce::StringArray::fromLines(panel.getSummaryLabel().getText());
    // The forecast still has all twelve lines, with their labels and dates, even with nothing to
    // count.
    ASSERT_EQ(lines.size(), 12);
    for (int i = 0; i < lines.size(); ++i)
    {
        if (i == 1)
        {
            EXPECT_EQ(lines[i], "");
            continue;
        }
        EXPECT_TRUE(lines[i].endsWith(TRANS("Sentences: ") + "0, " + TRANS("Unfamiliar: ") + "0, " +
                                      TRANS("Length (O)") + ": 0:00.00, " + TRANS("Length (M)") +
                                      ": 0:00.00"))
            << lines[i];
    }
    // With no finished course, Delete all finished stays off as well.
    for (int i = 0; i < CourseManagerPanel::numButtons; ++i)
        EXPECT_EQ(panel.getButton((CourseManagerPanel::ButtonIndex)i).isEnabled(),
                  i == CourseManagerPanel::okButton);
}

TEST(CourseManagerPanel, EachColumnHeaderSortsByItsOwnComparison)
{
    ProcessWideObjects objects;
    writeLibrary();
    CourseManagerWindow window;
    auto& panel = window.panel();
    auto& header = panel.getTable().getHeader();

    struct Case
    {
        int column;
        bool forwards;
        juce::StringArray order;
        const char* why;
    };
    // Column 7 compares texts character by character, and '0' comes before ':', so "10:00.00"
    // sorts before "1:15.50"; column 9's "Non-exist" sorts after every digit.
    const Case cases[] = {
        {2, true, {station, finished, greetings, weather}, "titles ignore case"},
        {2, false, {weather, greetings, finished, station}, "descending"},
        {3, true, {finished, weather, station, greetings}, "learn dates"},
        {4, true, {finished, weather, greetings, station}, "next review dates as dates"},
        {5, true, {finished, station, greetings, weather}, "sentence counts as numbers: 9 before 10"},
        {6, false, {weather, greetings, station, finished}, "unfamiliar counts as numbers: 11 first"},
        {7, true, {finished, greetings, weather, station}, "lengths as texts: 10:00.00 before 1:15.50"},
        {9, true, {finished, weather, greetings, station}, "the missing mobile file's text last"},
        {1, true, {finished, weather, greetings, station}, "the ID column keeps the order"},
    };
    for (const auto& c : cases)
    {
        header.setSortColumnId(c.column, c.forwards);
        // The result is ignored here; the EXPECT below reports a sort that never arrived.
        OpenCourse::pumpUntil([&] { return stemsInRowOrder(panel) == c.order; }, 2000);
        EXPECT_EQ(stemsInRowOrder(panel), c.order) << "column " << c.column << ": " << c.why;

        // The rows, the archives and the row numbers move together.
        for (int row = 0; row < panel.getNumRows(); ++row)
        {
            // Each row's XML names the archive at the same index, so rows and files cannot drift
            // apart.
            EXPECT_EQ(panel.getCoursesData().getChildElement(row)->getStringAttribute("FilePath"),
                      panel.getArchives()[row].getFullPathName());
            // Row numbers are given again after each sort, from 1 upwards.
            EXPECT_EQ(panel.getCellText(row, 1), String(row + 1));
        }
    }
}

TEST(CourseManagerPanel, ASortedColumnShowsItsWholeTitleBesideTheSortMarkInChinese)
{
    ProcessWideObjects objects;
    writeLibrary();
    const struct
    {
        int language;
        const char* name;
        bool wholeTitles;
    } languages[] = {
        {2, "Simplified Chinese", true}, {3, "Traditional Chinese", true}, {1, "English", false}};
    for (const auto& language : languages)
    {
        SCOPED_TRACE(language.name);
        systemModel->language = language.language;
        systemModel->setAppLanguage();
        CourseManagerWindow window;
        auto& table = window.panel().getTable();
        auto& header = table.getHeader();

        // The framework draws a title in a bold font of half the header's height, within 4 pixels
        // of either side, and a sort mark in the right half-height of what is left.
        const int height = header.getHeight();
        // Rebuilds the header's title font, so title widths can be measured as they are drawn.
        const juce::Font font((float)height * 0.5f, juce::Font::bold);
        int total = 0;
        for (int i = 0; i < header.getNumColumns(true); ++i)
        {
            const int id = header.getColumnIdOfIndex(i, true);
            // Sorting on each column in turn puts the sort mark into that column while it is
            // measured.
            header.setSortColumnId(id, true);
            const auto title = header.getColumnName(id);
            const int width = header.getColumnWidth(id);
            if (language.wholeTitles)
            {
                // 8 is 4 pixels on either side, and height / 2 is the room the sort mark takes.
                EXPECT_LE(font.getStringWidthFloat(title), (float)(width - 8 - height / 2))
                    << "column " << id << " \"" << title << "\" is " << width << " pixels wide";
            }
            total += width;
        }
        // Every column still shows without scrolling sideways.
        EXPECT_LE(total, table.getViewport()->getMaximumVisibleWidth());
    }
}

TEST(CourseManagerPanel, TheOpenCourseIsUnknownAndCantBeDeletedAlone)
{
    ProcessWideObjects objects;
    writeLibrary();
    markOpen(weather);
    CourseManagerWindow window;
    auto& panel = window.panel();

    ASSERT_EQ(stemsInRowOrder(panel)[2], weather);
    // The open course shows Unknown instead of its 1 Apr date, yet its row stays blue.
    EXPECT_EQ(panel.getCellText(2, 4), TRANS("Unknown"));
    EXPECT_EQ(panel.getRowColour(2), blue);
    // Other rows keep their dates.
    EXPECT_EQ(panel.getCellText(1, 4), "2017-04-12");

    const struct
    {
        int row;
        bool deletable;
    } selections[] = {{2, false}, {1, true}, {2, false}};
    for (const auto& selection : selections)
    {
        panel.getTable().selectRow(selection.row);
        EXPECT_TRUE(panel.getButton(CourseManagerPanel::listenButton).isEnabled());
        EXPECT_EQ(panel.getButton(CourseManagerPanel::deleteButton).isEnabled(), selection.deletable)
            << "row " << selection.row;
    }
}

TEST(CourseManagerPanel, TheLearnDateComesFromTheArchiveName)
{
    // A static call, so no window or process-wide objects are needed. Names that don't have the
    // stamp's shape pin down what the function returns for them, down to a three-letter name
    // giving a lone "-".
    const std::pair<const char*, const char*> cases[] = {{"2017-0402-1530-07", "2017-04-02"},
                                                         {"lesson-one-12345678", "lesson--one-"},
                                                         {"short-12345678", "short--"},
                                                         {"abc", "-"}};
    for (const auto& [name, date] : cases)
        EXPECT_EQ(CourseManagerPanel::learnDateFromName(name), date) << name;
}

TEST(CourseManagerPanel, TheSelectionFollowsItsCourseThroughASortAndTheOpenOneStaysUndeletable)
{
    ProcessWideObjects objects;
    writeLibrary();
    markOpen(weather);
    CourseManagerWindow window;
    auto& panel = window.panel();
    auto& header = panel.getTable().getHeader();

    // Each sort brings another course to the selected row's number; the open course is weather.
    const struct
    {
        String selected;
        int column;
        bool forwards;
        juce::StringArray order;
    } cases[] = {
        {greetings, 6, false, {weather, greetings, station, finished}},
        {weather, 5, true, {finished, station, greetings, weather}},
        {station, 3, true, {finished, weather, station, greetings}},
    };
    for (const auto& c : cases)
    {
        // The course is selected by its stem, wherever it sits before the sort.
        panel.getTable().selectRow(stemsInRowOrder(panel).indexOf(c.selected));
        header.setSortColumnId(c.column, c.forwards);
        ASSERT_TRUE(OpenCourse::pumpUntil([&] { return stemsInRowOrder(panel) == c.order; }, 2000))
            << "column " << c.column;

        // For example, Greetings starts at row 0; after the descending sort on column 6 it must be
        // selected at row 1, with Weather now at row 0.
        const int row = panel.getTable().getSelectedRow();
        EXPECT_EQ(panel.getTable().getNumSelectedRows(), 1) << c.selected;
        EXPECT_EQ(stemsInRowOrder(panel)[row], c.selected) << "column " << c.column;
        // Delete stays off only while the open Weather course is selected, wherever the sort has
        // moved it.
        EXPECT_EQ(panel.getButton(CourseManagerPanel::deleteButton).isEnabled(), c.selected != weather)
            << c.selected << " selected, sorted by column " << c.column;
    }
}

TEST(CourseManagerPanel, AnArchiveWhoseCourseTextIsTooLargeIsNoRowAndIsNamed)
{
    ProcessWideObjects objects;
    writeLibrary();
    Course large{"2017-0401-0800-00", "Large", "1 Apr 2017 8:00:00am", "3 Apr 2017"};
    // 32 MiB of notes make the archive's course text too large to read.
    large.notes = String::repeatedString("a", 32 * 1024 * 1024);
    ASSERT_TRUE(LibraryArchives::add(large));

    LoggedLines log;
    CourseManagerWindow window;
    EXPECT_EQ(stemsInRowOrder(window.panel()), juce::StringArray(greetings, station, weather, finished));
    // The archive is skipped, but the log names it by its full path.
    EXPECT_TRUE(log.contains(LibraryArchives::archiveOf(large.stem).getFullPathName()));
}
