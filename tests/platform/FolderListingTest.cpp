// Folders from elsewhere hold names that aren't UTF-8 text: a zip made on a Chinese Windows leaves
// GBK names when it is unpacked. Every list qZ makes of a folder leaves them out and keeps the
// rest as before; a lyrics file is still found among them. Nothing reads or writes past a name,
// which the sanitizer build checks.
#include "platform/FolderListing.h"

#include "engine/ExAudioFileReader.h"
#include "workspace/panels/BrowseFileFilter.h"
#include "workspace/panels/BrowseFolderList.h"

#include "harness/AudioFixtures.h"
#include "harness/PlaybackProbe.h"
#include "harness/ProcessWideObjects.h"
#include "harness/RawNames.h"
#include "harness/TemporaryHome.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
using juce::File;
using juce::String;

/** Whole names beside names that aren't text, each of those as a recording the side browser
    would list and as a folder, and one as an extension that the browser would lower the case of. */
void fillFolder(const File& folder)
{
    ASSERT_TRUE(folder.createDirectory().wasOk());
    ASSERT_TRUE(AudioFixtures::writeTone(folder.getChildFile("talk.wav"), 0.1));
    ASSERT_TRUE(folder.getChildFile(".hidden.wav").replaceWithText("x"));
    ASSERT_TRUE(folder.getChildFile(String::fromUTF8("第一课")).createDirectory().wasOk());
    for (const auto& raw :
         {RawNames::gbkLesson, RawNames::gbkComing, RawNames::overlongZero, std::string("lesson\xe4")})
    {
        const auto tone = folder.getChildFile("tone.wav");
        ASSERT_TRUE(AudioFixtures::writeTone(tone, 0.1));
        ASSERT_TRUE(RawNames::moveTo(tone, raw + ".wav"));
        const auto sub = folder.getChildFile("sub");
        ASSERT_TRUE(sub.createDirectory().wasOk());
        ASSERT_TRUE(RawNames::moveTo(sub, raw));
    }
    const auto tone = folder.getChildFile("tone.wav");
    ASSERT_TRUE(AudioFixtures::writeTone(tone, 0.1));
    ASSERT_TRUE(RawNames::moveTo(tone, "tone.wa\xe4"));
}

String joined(const juce::Array<File>& files)
{
    juce::StringArray names;
    for (const auto& file : files)
        names.add(file.getFileName() + (file.isDirectory() ? "/" : ""));
    names.sort(false);
    return names.joinIntoString("|");
}

/** What the side browser lists of the folder once it has read it. */
String sideBrowserList(const File& folder)
{
    juce::TimeSliceThread thread("scan");
    thread.startThread();
    BrowseFileFilter filter;
    BrowseFolderList list(filter, thread);
    list.setDirectory(folder);
    EXPECT_TRUE(PlaybackProbe::pumpUntil([&] { return !list.isStillLoading(); }, 10000));
    juce::Array<File> files;
    for (int i = 0; i < list.getNumFiles(); ++i)
        files.add(list.getFile(i));
    return joined(files);
}
} // namespace

TEST(FolderListing, NamesThatArentTextAreLeftOutOfEveryListOfAFolder)
{
    TemporaryHome home;
    const RawNames::RemovedAtEnd unpacked(home.getFolder().getChildFile("unpacked"));
    const RawNames::RemovedAtEnd browsed(home.getFolder().getChildFile("browsed"));
    ProcessWideObjects objects;
    const struct
    {
        const char* what;
        File folder;
        std::function<String(const File&)> list;
        String expected;
    } roads[] = {
        {"every entry", home.getFolder().getChildFile("unpacked"),
         [](const File& folder)
         { return joined(FolderListing::findChildFiles(folder, File::findFilesAndDirectories, "*")); },
         String::fromUTF8(".hidden.wav|talk.wav|第一课/")},
        {"files by a wildcard in another case", home.getFolder().getChildFile("unpacked"),
         [](const File& folder) {
             return joined(
                 FolderListing::findChildFiles(folder, File::findFiles | File::ignoreHiddenFiles, "*.WAV"));
         },
         "talk.wav"},
        {"the side browser", home.getFolder().getChildFile("browsed"), sideBrowserList,
         String::fromUTF8("talk.wav|第一课/")},
    };
    for (const auto& road : roads)
    {
        const auto& folder = road.folder;
        if (!folder.isDirectory())
            fillFolder(folder);
        EXPECT_EQ(road.list(folder), road.expected) << road.what;
    }
}

TEST(FolderListing, LyricsBesideARecordingAreFoundAmongNamesThatArentText)
{
    TemporaryHome home;
    const auto folder = home.getFolder().getChildFile("unpacked");
    const RawNames::RemovedAtEnd removed(folder);
    fillFolder(folder);
    const auto lyrics = folder.getChildFile("talk.LRC");
    ASSERT_TRUE(lyrics.replaceWithText("[00:00.00]hello\n"));
    EXPECT_EQ(ExAudioFileReader::findLyricsFile(folder.getChildFile("talk.wav")), lyrics);
}
