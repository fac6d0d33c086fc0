// The side browser: which entries the tree lists (also from hostile folders), the root box and
// the saved root, what selecting a row does to the preview, and the play-through of a folder,
// which stops at a file that can't be played.
#include "workspace/panels/FilesBrowsePanel.h"

#include "engine/SystemModel.h"
#include "harness/AudioFixtures.h"
#include "harness/CdImages.h"
#include "harness/ModalAnswerer.h"
#include "harness/OpenWorkspace.h"
#include "harness/PlaybackProbe.h"
#include "harness/ProcessWideObjects.h"
#include "workspace/Main.h"
#include "workspace/panels/BrowseFileFilter.h"
#include "workspace/panels/BrowseFileTree.h"
#include "workspace/panels/BrowseFolderList.h"
#include "workspace/panels/BrowseTreeItem.h"
#include "workspace/panels/BrowserListenComponent.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using juce::File;
using juce::String;

namespace
{
File home()
{
    // Every fixture folder and file in these tests is created under this folder.
    return File::getSpecialLocation(File::userHomeDirectory);
}

File makeFolder(const String& path)
{
    const auto folder = home().getChildFile(path);
    // createDirectory also succeeds when the folder already exists, so a path can be made again
    // across cases. A failure is only recorded, and the folder is still returned.
    EXPECT_TRUE(folder.createDirectory().wasOk());
    return folder;
}

void writeTone(const File& file, double seconds)
{
    // A failed write is recorded with its path but does not stop the test. The case that needed
    // the file fails later.
    EXPECT_TRUE(AudioFixtures::writeTone(file, seconds)) << file.getFullPathName();
}

void link(const String& target, const File& at)
{
    // symlink stores the target text as given. A relative target such as "tone.wav" resolves
    // against the link's own folder, and a target that does not exist is accepted. That is how the
    // dangling and looping links below are made.
    EXPECT_EQ(symlink(target.toRawUTF8(), at.getFullPathName().toRawUTF8()), 0) << at.getFullPathName();
}

/** The names of the rows of a tree item, in display order. */
juce::StringArray rowNames(juce::TreeViewItem& item)
{
    juce::StringArray names;
    // Every sub-item is cast by reference to BrowseTreeItem, so a row of any other type throws
    // std::bad_cast.
    for (int i = 0; i < item.getNumSubItems(); ++i)
        names.add(dynamic_cast<BrowseTreeItem&>(*item.getSubItem(i)).getFile().getFileName());
    return names;
}

/** Waits for a folder list to finish and for the rows to follow it. */
bool waitForRows(juce::TreeViewItem& item, const BrowseFolderList& list, int timeoutMs = 10000)
{
    // The list can finish loading before the tree has built rows from it. Only equal counts show
    // that the rows have caught up. The wait gives up and returns false after timeoutMs, 10 s by
    // default.
    return PlaybackProbe::pumpUntil(
        [&] { return !list.isStillLoading() && item.getNumSubItems() == list.getNumFiles(); }, timeoutMs);
}

/** A folder list over the filter on a thread of its own. */
struct Scan
{
    // The folder list is handed this thread to scan on, so the thread is started before any folder
    // is set.
    Scan() { thread.startThread(); }
    // Resetting in the body ends the list before any member destructor runs, so the thread and
    // filter it uses are still alive.
    ~Scan() { list.reset(); }

    /** The entries' names joined by "|", folders ending in "/". */
    String namesIn(const File& folder)
    {
        list->setDirectory(folder);
        EXPECT_TRUE(PlaybackProbe::pumpUntil([&] { return !list->isStillLoading(); }, 10000));
        // The predicate is never true, so this only pumps messages for 50 ms after loading has
        // finished, before the entries are read.
        PlaybackProbe::pumpUntil([] { return false; }, 50);
        juce::StringArray names;
        for (int i = 0; i < list->getNumFiles(); ++i)
            names.add(list->getEntry(i).name + (list->getEntry(i).isDirectory ? "/" : ""));
        return names.joinIntoString("|");
    }

    // The declaration order matters: the thread and filter are constructed before the list that is
    // given both of them.
    juce::TimeSliceThread thread{"scan"};
    BrowseFileFilter filter;
    std::unique_ptr<BrowseFolderList> list = std::make_unique<BrowseFolderList>(filter, thread);
};
} // namespace

//==============================================================================
TEST(BrowseFileFilter, OnlyRegularFilesOfTheKindsQzOpensAreListedByTheirWholeExtensionInAnyCase)
{
    // Declared first, so it is destroyed last, after everything the test builds.
    ProcessWideObjects objects;
    BrowseFileFilter filter;
    const auto folder = makeFolder("kinds");
    const auto tone = folder.getChildFile("tone.wav");
    writeTone(tone, 0.1);
    // A named pipe carrying an accepted extension must still be rejected, because it is not a
    // regular file.
    ASSERT_EQ(mkfifo(folder.getChildFile("pipe.wav").getFullPathName().toRawUTF8(), 0600), 0);
    // linked.wav resolves to the real tone. dangling.wav points at nothing. loop-a and loop-b
    // point at each other, so resolving either never reaches a file.
    link("tone.wav", folder.getChildFile("linked.wav"));
    link("nowhere.wav", folder.getChildFile("dangling.wav"));
    link("loop-b.wav", folder.getChildFile("loop-a.wav"));
    link("loop-a.wav", folder.getChildFile("loop-b.wav"));
    // Each of these holds only the text "x". Whether a file is listed therefore turns on its name,
    // not its content; LOUD.WAV is accepted with this content.
    for (const auto* name : {"LOUD.WAV", "song.mp3", "song.Ogg", "lesson.qzc", "LESSON.QZC", "half.wa",
                             "noext", "Track01.cda", "notes.txt", "song.mp3.txt", ".hidden.wav"})
        ASSERT_TRUE(folder.getChildFile(name).replaceWithText("x"));

    // listed is the expected answer of isFileSuitable for the file of that name.
    const struct
    {
        const char* name;
        bool listed;
    } cases[] = {
        {"tone.wav", true},   {"LOUD.WAV", true},      {"song.mp3", true},    {"song.Ogg", true},
        {"lesson.qzc", true}, {"linked.wav", true},    {"LESSON.QZC", true},  {"half.wa", false},
        {"noext", false},     {"Track01.cda", false},  {"notes.txt", false},  {"song.mp3.txt", false},
        {"pipe.wav", false},  {"dangling.wav", false}, {"loop-a.wav", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(filter.isFileSuitable(folder.getChildFile(c.name)), c.listed) << c.name;
    // A folder passes both checks, so the tree can show folders and open them.
    EXPECT_TRUE(filter.isFileSuitable(folder));
    EXPECT_TRUE(filter.isDirectorySuitable(folder));
    EXPECT_EQ(filter.getDescription(), "Audio file filter");
}

TEST(BrowseFolderList, HostileFoldersAreListedWithoutHangingAndShowOnlyWhatCanBeOpened)
{
    ProcessWideObjects objects;
    const auto folder = makeFolder("hostile");
    // "b 10.wav" is written before "b 9.wav", and the expected listing puts 9 first. Digits inside
    // names are ordered by number, not character by character.
    writeTone(folder.getChildFile("b 10.wav"), 0.1);
    writeTone(folder.getChildFile("b 9.wav"), 0.1);
    makeFolder("hostile/locked");
    writeTone(folder.getChildFile("locked/inside.wav"), 0.1);
    // Mode 0 takes every permission away, so an ordinary user can neither read nor enter "locked".
    ASSERT_EQ(chmod(folder.getChildFile("locked").getFullPathName().toRawUTF8(), 0), 0);
    // "again" points at its own folder. loop-a and loop-b point at each other. fifo.mp3 is a pipe
    // with an accepted extension.
    link(".", folder.getChildFile("again"));
    link("loop-b", folder.getChildFile("loop-a"));
    link("loop-a", folder.getChildFile("loop-b"));
    ASSERT_EQ(mkfifo(folder.getChildFile("fifo.mp3").getFullPathName().toRawUTF8(), 0600), 0);
    // A name that is not UTF-8 can't be opened through a text path: it is left out, its folder isn't.
    const auto raw = folder.getFullPathName().toStdString() + "/bad-\xff\xfe.wav";
    // The file is created through the raw POSIX call and given four bytes, so it is a non-empty
    // regular file. Only its name keeps it out of the listing.
    const int descriptor = ::open(raw.c_str(), O_CREAT | O_WRONLY, 0600);
    ASSERT_GE(descriptor, 0);
    ASSERT_EQ(write(descriptor, "RIFF", 4), 4);
    close(descriptor);

    Scan scan;
    // The link to "." and the unreadable "locked" are listed as folders. The looping links, the
    // pipe and the file with the raw name are absent.
    const String expected = "again/|b 9.wav|b 10.wav|locked/";
    EXPECT_EQ(scan.namesIn(folder), expected);
    // A link back to the folder opens into the same folder again, one level at a time.
    EXPECT_EQ(scan.namesIn(folder.getChildFile("again/again")), expected);
    const auto locked = scan.namesIn(folder.getChildFile("locked"));
    // When access still grants reading, for example when running as root, the contents may be
    // listed. The empty result is therefore only checked when the folder really is unreadable.
    if (access(folder.getChildFile("locked").getFullPathName().toRawUTF8(), R_OK) != 0)
    {
        EXPECT_TRUE(locked.isEmpty());
    }
    // A folder that does not exist yields an empty listing rather than an error or a hang.
    EXPECT_TRUE(scan.namesIn(folder.getChildFile("missing")).isEmpty());

    // The owner gets read, write and search rights back, so the folder can be entered and removed
    // again.
    chmod(folder.getChildFile("locked").getFullPathName().toRawUTF8(), 0700);
}

//==============================================================================
class BrowserPanelTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Rows sort by name with the folder among the files: "1 first.wav", "2 second.wav", "3
        // folder", "4 last.wav". That puts a folder at row 2 between playable rows.
        folder = makeFolder("lessons");
        writeTone(folder.getChildFile("1 first.wav"), 1.0);
        writeTone(folder.getChildFile("2 second.wav"), 1.0);
        writeTone(folder.getChildFile("4 last.wav"), 1.0);
        makeFolder("lessons/3 folder");
    }

    /** The panel showing the lessons folder, its rows loaded. */
    void open(const String& storedRoot)
    {
        // The root is stored and saved before the settings are reloaded, so the panel built next
        // reads it the way it would at start-up.
        systemModel->getProperties().setValue(SystemModel::FileBrowseRoot, storedRoot);
        systemModel->getProperties().saveIfNeeded();
        OpenWorkspace::reloadSettings();
        panel = std::make_unique<FilesBrowsePanel>();
        // No row or player check makes sense until the tree shows every entry of the list.
        ASSERT_TRUE(waitForRows(root(), panel->getDirectoryList()));
    }

    juce::TreeViewItem& root() { return *panel->getTree().getRootItem(); }
    // index counts the root's sub-items in display order, so 0 is "1 first.wav" in the lessons
    // folder.
    juce::TreeViewItem& row(int index) { return *root().getSubItem(index); }
    BrowserListenComponent& player() { return panel->getPlayer(); }
    bool playing() { return player().getPlayer().transportSource.isPlaying(); }

    /** Jumps the preview to its end and lets the position timer see it. */
    void endPreview()
    {
        auto& transport = player().getPlayer().transportSource;
        // Setting the position to the full length puts the transport at its end without waiting
        // for playback.
        transport.setPosition(transport.getLengthInSeconds());
        // 150 ms of message dispatch lets the position timer notice the end and act on it, for
        // example by moving on to the next row.
        juce::MessageManager::getInstance()->runDispatchLoopUntil(150);
    }

    ProcessWideObjects objects;
    File folder;
    // Tests reset this between cases, so each case opens a freshly built panel.
    std::unique_ptr<FilesBrowsePanel> panel;
};

TEST_F(BrowserPanelTest, TheRootsOfferTheLearnersPlacesWithLabelsAndTheBoxShowsThem)
{
    makeFolder("Music");
    open({});
    const auto& roots = panel->getRoots();
    // At least four roots are needed: home, Music, Courseware and the file system.
    ASSERT_GE(roots.size(), 4u);
    EXPECT_EQ(roots.front().folder, home());
    EXPECT_EQ(roots.back().folder, File("/"));

    juce::StringArray texts;
    for (int i = 0; i < panel->getRootBox().getNumItems(); ++i)
        texts.add(panel->getRootBox().getItemText(i));
    for (const auto& [path, label] : std::vector<std::pair<File, String>>{
             {home(), TRANS("Home")},
             {home().getChildFile("Music"), TRANS("Music")},
             {File::getSpecialLocation(File::userDocumentsDirectory).getChildFile("qz/courseware"),
              TRANS("Courseware")},
             {File("/"), TRANS("File system")}})
        EXPECT_TRUE(texts.contains(path.getFullPathName() + "  [ " + label + " ]"))
            << texts.joinIntoString("\n");

    // The box on top, the strip at the bottom with 1 px below it, the tree between them.
    panel->setSize(330, 660);
    // With a height of 660 the box takes y 0 to 19, the tree starts at 21 and runs 607 px to 628,
    // and the strip runs from 629 to 659. That leaves 1 px below it.
    EXPECT_EQ(panel->getRootBox().getBounds(), juce::Rectangle<int>(0, 0, 330, 19));
    EXPECT_EQ(player().getBounds(), juce::Rectangle<int>(0, 629, 330, 30));
    EXPECT_EQ(panel->getTree().getBounds(), juce::Rectangle<int>(0, 21, 330, 607));

    // With no saved root the first one is shown.
    EXPECT_EQ(panel->getRootBox().getSelectedId(), 1);
    EXPECT_EQ(panel->getDirectoryList().getDirectory(), home());
    // Nothing is selected yet, so the preview has no file and stays disabled.
    EXPECT_FALSE(player().isEnabled());
}

TEST_F(BrowserPanelTest, TheSavedRootComesBackAndAChosenRootIsSavedAtOnce)
{
    struct
    {
        const char* what;
        String stored;
        File shown;
        bool isARoot;
    } const cases[] = {
        {"a root", home().getFullPathName(), home(), true},
        {"another folder", folder.getFullPathName(), folder, false},
        {"a medium taken out", "/media/nobody/GONE", File("/media/nobody/GONE"), false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        open(c.stored);
        EXPECT_EQ(panel->getDirectoryList().getDirectory(), c.shown);
        EXPECT_EQ(panel->getRootBox().getSelectedId(), c.isARoot ? 1 : 0);
        panel.reset();
    }

    // Choosing a root shows it, saves it in the settings file at once and empties the preview.
    open(folder.getFullPathName());
    // Selecting a file row gives the preview audio, so the check below can see it emptied.
    row(0).setSelected(true, true);
    ASSERT_TRUE(player().hasAudio());
    // The synchronous notification makes the panel handle the change before the next line checks
    // the result.
    panel->getRootBox().setSelectedId(1, juce::sendNotificationSync);
    EXPECT_EQ(panel->getDirectoryList().getDirectory(), panel->getRoots().front().folder);
    // The value is read back from the properties, which shows the new root was stored as soon as
    // it was chosen.
    EXPECT_EQ(systemModel->getProperties().getValue(SystemModel::FileBrowseRoot),
              panel->getRoots().front().folder.getFullPathName());
    EXPECT_FALSE(player().hasAudio());
    EXPECT_FALSE(playing());
    EXPECT_FALSE(player().isEnabled());
}

TEST_F(BrowserPanelTest, SelectingARowLoadsItsFileAndPlaysItWhenTheSettingsSaySo)
{
    open(folder.getFullPathName());
    ASSERT_EQ(rowNames(root()).joinIntoString("|"), "1 first.wav|2 second.wav|3 folder|4 last.wav");

    row(0).setSelected(true, true);
    EXPECT_TRUE(player().isEnabled());
    EXPECT_EQ(player().getCurrentFile(), folder.getChildFile("1 first.wav"));
    // The 1.0 s tone is shown as minutes, seconds and hundredths: "0:01.00".
    EXPECT_EQ(player().getLengthLabel().getText(), "0:01.00");
    EXPECT_TRUE(playing());
    EXPECT_EQ(panel->getSelectedFile(), folder.getChildFile("1 first.wav"));

    // The loaded file again: neither reloaded nor restarted.
    player().stop();
    // The transport is stopped and moved to 0.5 s so that a reload or restart would show up as a
    // changed position or as playing.
    player().getPlayer().transportSource.setPosition(0.5);
    row(0).setSelected(false, true);
    row(0).setSelected(true, true);
    EXPECT_FALSE(playing());
    EXPECT_NEAR(player().getPlayer().transportSource.getCurrentPosition(), 0.5, 0.01);

    // A folder empties and disables the preview.
    row(2).setSelected(true, true);
    EXPECT_FALSE(player().hasAudio());
    EXPECT_FALSE(player().isEnabled());

    // Without auto play a file is loaded, not played.
    systemModel->fbAutoPlay = false;
    row(1).setSelected(true, true);
    EXPECT_TRUE(player().hasAudio());
    EXPECT_FALSE(playing());
}

// afterPlay is the value written to fbAfterPlay. firstRow is the row selected and played.
// rowAfterEnd is the row expected to be selected once the preview ends. playsOn says whether
// anything plays then.
struct ThroughCase
{
    const char* what;
    int afterPlay;
    int firstRow;
    int rowAfterEnd;
    bool playsOn;
};

TEST_F(BrowserPanelTest, TheEndOfAPreviewGoesOnToTheNextRowWhenTheSettingsSaySo)
{
    // In these cases 2 moves on and 1 stops. In the third case row 1's successor is "3 folder":
    // the selection moves onto it but nothing plays. In the fourth case row 3 is the last row, so
    // the selection stays.
    const ThroughCase cases[] = {
        {"play next file", 2, 0, 1, true},
        {"stop", 1, 0, 0, false},
        {"the next row is a folder", 2, 1, 2, false},
        {"the last row", 2, 3, 3, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        open(folder.getFullPathName());
        systemModel->fbAfterPlay = c.afterPlay;
        row(c.firstRow).setSelected(true, true);
        ASSERT_TRUE(playing());
        endPreview();
        EXPECT_TRUE(row(c.rowAfterEnd).isSelected());
        EXPECT_EQ(playing(), c.playsOn);
        panel.reset();
    }
}

TEST_F(BrowserPanelTest, AFileThatCannotBePlayedIsReportedOnceAndStopsThePlayThrough)
{
    // "2 second.wav" follows the first row; the row after it is a recording that plays.
    writeTone(folder.getChildFile("2 third.wav"), 1.0);
    const auto second = folder.getChildFile("2 second.wav");
    const struct
    {
        const char* what;
        // Each case spoils "2 second.wav" after the panel has listed it, so the row exists but
        // loading it fails.
        std::function<void()> spoil;
    } cases[] = {
        {"a damaged recording", [&] { ASSERT_TRUE(second.replaceWithText("not audio")); }},
        {"an empty file", [&] { ASSERT_TRUE(second.replaceWithData(nullptr, 0)); }},
        {"a recording without samples",
         [&] { ASSERT_TRUE(AudioFixtures::writeWav(second, juce::AudioBuffer<float>(1, 0), 44100.0)); }},
        {"a FIFO put in its place after the folder was read",
         [&]
         {
             ASSERT_TRUE(second.deleteFile());
             ASSERT_EQ(mkfifo(second.getFullPathName().toRawUTF8(), 0600), 0);
         }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Every case starts from a good recording, so the listing holds a playable file at row 1.
        writeTone(second, 1.0);
        open(folder.getFullPathName());
        ASSERT_EQ(rowNames(root())[1], "2 second.wav");
        systemModel->fbAfterPlay = 2;
        c.spoil();

        // The answerer is set to press OK before anything can raise the dialog, so the failure
        // message is answered rather than blocking.
        ModalAnswerer answerer;
        answerer.press(TRANS("OK"));
        row(0).setSelected(true, true);
        endPreview();
        ASSERT_TRUE(answerer.waitUntilSeen(1, 5000));
        EXPECT_EQ(answerer.seen()[0].title, TRANS("Ah oh"));
        // The message is the translated failure text, a CR LF pair, and the full path of the
        // spoiled file.
        EXPECT_EQ(answerer.seen()[0].message, TRANS("File load failed!") + "\r\n" + second.getFullPathName());
        juce::MessageManager::getInstance()->runDispatchLoopUntil(300);
        // The play-through moved onto the broken row and stopped there; it did not go on to "2
        // third.wav".
        EXPECT_TRUE(row(1).isSelected());
        EXPECT_FALSE(playing());
        answerer.expectDone();
        panel.reset();
        // The spoiled file is removed, so the next case writes a new one instead of writing into a
        // pipe or damaged file.
        second.deleteFile();
    }
}

TEST_F(BrowserPanelTest, AClickOnAFolderOfFilesThatCannotBePlayedStaysOnTheClickedRow)
{
    const auto broken = makeFolder("broken");
    for (int i = 0; i < 200; ++i)
        ASSERT_TRUE(broken.getChildFile(String(i).paddedLeft('0', 3) + ".wav").create().wasOk());
    open(broken.getFullPathName());
    ASSERT_EQ(root().getNumSubItems(), 200);
    systemModel->fbAfterPlay = 2;

    ModalAnswerer answerer;
    answerer.press(TRANS("OK"));
    // Row 0 is itself unplayable. With play-through on, the failure must not start a walk through
    // the other 199 broken files.
    row(0).setSelected(true, true);
    ASSERT_TRUE(answerer.waitUntilSeen(1, 5000));
    // 500 ms gives any further moves or dialogs time to appear before the checks below.
    juce::MessageManager::getInstance()->runDispatchLoopUntil(500);
    EXPECT_TRUE(row(0).isSelected());
    EXPECT_EQ(answerer.seen().size(), 1u);
    EXPECT_FALSE(playing());
}

TEST_F(BrowserPanelTest, TheDiscsOfTheAudioCdLayerAreRootsAndTheirTracksPreview)
{
    const auto images = makeFolder("images");
    // The image holds two tracks, 1 s at 440 Hz and 2 s at 880 Hz, under the label the roots are
    // searched for below.
    ASSERT_NE(CdImages::write(images, "lesson", {{1.0, 440.0}, {2.0, 880.0}}, "Lesson"), File());
    CdImages::ScopedFolder pointedAt{images};
    open({});

    const auto& roots = panel->getRoots();
    const auto disc = std::find_if(roots.begin(), roots.end(),
                                   [](const FileSystemRoots::Root& r) { return r.label == "Lesson"; });
    ASSERT_NE(disc, roots.end());
    // The box id is the root's index plus 1.
    panel->getRootBox().setSelectedId((int)(disc - roots.begin()) + 1, juce::sendNotificationSync);
    ASSERT_TRUE(waitForRows(root(), panel->getDirectoryList()));
    ASSERT_EQ(rowNames(root()).joinIntoString("|"), "Track01.cda|Track02.cda");

    systemModel->fbAutoPlay = false;
    row(1).setSelected(true, true);
    EXPECT_TRUE(player().hasAudio());
    // Track 2 is the 2.0 s tone, shown as "0:02.00".
    EXPECT_EQ(player().getLengthLabel().getText(), "0:02.00");
}
