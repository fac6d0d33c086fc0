#include "engine/WorkingSetStem.h"

#include "engine/Clock.h"
#include "engine/DocumentManager.h"
#include "platform/FolderListing.h"

namespace
{
juce::String twoDigits(int value)
{
    return juce::String(value).paddedLeft('0', 2);
}
} // namespace

juce::String WorkingSetStem::next()
{
    // A stem taken twice (two courses made in one second, or after the clock was set back) would
    // let one course's archive and mobile file replace another's.
    auto time = Clock::now();
    while (isTaken(stampOf(time, true)))
        time += juce::RelativeTime::seconds(1.0);
    return stampOf(time, true);
}

juce::String WorkingSetStem::stampOf(const juce::Time& time, bool withTime)
{
    auto stamp =
        juce::String(time.getYear()) + "-" + twoDigits(time.getMonth() + 1) + twoDigits(time.getDayOfMonth());
    if (withTime)
        stamp << "-" << twoDigits(time.getHours()) << twoDigits(time.getMinutes()) << "-"
              << twoDigits(time.getSeconds());
    return stamp;
}

bool WorkingSetStem::isTaken(const juce::String& stem)
{
    // Any name holding the stem: the archive, the mobile file, a working set's file, or what an
    // interrupted write of one of them left.
    for (const auto& folder :
         {DocumentManager::CourseDir(), DocumentManager::MobileDir(), DocumentManager::TempDir()})
        if (!FolderListing::findChildFiles(folder, juce::File::findFiles, "*" + stem + "*").isEmpty())
            return true;
    return false;
}
