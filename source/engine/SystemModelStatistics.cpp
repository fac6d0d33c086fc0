// The usage statistics that the settings object keeps in the settings file.
#include "engine/SystemModel.h"

#include "engine/Clock.h"
#include "engine/DocumentManager.h"
#include "engine/GlobalData.h"
#include "engine/SettingsFile.h"

#include <juce_gui_basics/juce_gui_basics.h>

using juce::String;

// These totals sit in the settings file next to the settings, under these key texts; time is
// counted in whole seconds.
const String SystemModel::TotalLearnTime = "TotalLearnTime";
const String SystemModel::TotalReviewTime = "TotalReviewTime";
const String SystemModel::TotalReviewSentences = "TotalReviewSentences";

void SystemModel::startTiming()
{
    // Calling this again while running only moves the start, so time since the earlier start is
    // dropped uncounted.
    timingStart = Clock::millisecondCounter();
    timing = true;
}

void SystemModel::stopTiming(bool learning)
{
    if (!timing)
        return;

    // The unsigned difference stays right across one wrap of the counter.
    const juce::uint32 elapsedMs = Clock::millisecondCounter() - timingStart;
    // Truncates to whole seconds: 2999 ms adds 2, so each stop loses its part of a second.
    const int elapsedSeconds = int(elapsedMs / 1000.0);
    const auto& key = learning ? TotalLearnTime : TotalReviewTime;
    // An absent key reads as 0, so the first stop starts the total at the elapsed seconds.
    properties->setValue(key, properties->getIntValue(key) + elapsedSeconds);

    // With timing cleared, a second stop without a new start adds nothing.
    timingStart = 0;
    timing = false;
    SettingsFile::saveChanges(*properties);
}

void SystemModel::reviewSentenceAddOne()
{
    properties->setValue(TotalReviewSentences, properties->getIntValue(TotalReviewSentences) + 1);
    SettingsFile::saveChanges(*properties);
}

void SystemModel::reviewSentenceMinusOne()
{
    // At 0 the count stays 0 instead of turning negative.
    properties->setValue(TotalReviewSentences,
                         juce::jmax(0, properties->getIntValue(TotalReviewSentences) - 1));
    SettingsFile::saveChanges(*properties);
}

String SystemModel::getStatisticsTitle() const
{
    // The level is the sentence count in whole hundreds: 250 sentences show "+2".
    return TRANS("Current level: ") + "+" + String(properties->getIntValue(TotalReviewSentences) / 100);
}

String SystemModel::getStatisticsText() const
{
    const int sentences = properties->getIntValue(TotalReviewSentences);
    const int learnSeconds = properties->getIntValue(TotalLearnTime);
    const int reviewSeconds = properties->getIntValue(TotalReviewTime);

    const auto firstUse = DocumentManager::timeFromTimeString(properties->getValue(FirstUsingDate));
    // abs accepts either sign of the day difference, and the +1 keeps days at least 1, so the
    // averages below never divide by zero.
    const int days = std::abs(DocumentManager::getDaysFromDate(firstUse)) + 1; // the first day counts
    // Seconds per day: 3600 learning seconds over 4 days give 900.
    const double dailyLearn = learnSeconds / double(days);
    const double dailyReview = reviewSeconds / double(days);
    const auto duration = [](double seconds) { return GlobalData::secondsToHmsString(seconds, false); };

    juce::StringArray lines;
    lines.add(TRANS("Total unfamiliar sentences learned: ") + String(sentences));
    lines.add(TRANS("Total days: ") + String(days));
    // Rounded to a whole count: 10 sentences over 3 days show 3.
    lines.add(TRANS("Average daily unfamiliar sentences: ") +
              String(juce::roundToInt(sentences / double(days))));
    // Empty lines split the text into groups of counts and times.
    lines.add({});
    lines.add(TRANS("Total time: ") + duration(learnSeconds + reviewSeconds));
    lines.add(TRANS("Daily average time: ") + duration(dailyLearn + dailyReview));
    lines.add({});
    lines.add(TRANS("Total learning time: ") + duration(learnSeconds));
    lines.add(TRANS("Daily average learning time: ") + duration(dailyLearn));
    lines.add(TRANS("Total review time: ") + duration(reviewSeconds));
    lines.add(TRANS("Daily average review time: ") + duration(dailyReview));
    return lines.joinIntoString("\r\n");
}

void SystemModel::popStatisticsWindow()
{
    // Title and text are rebuilt from the settings file on each call, so they show the latest
    // saved totals.
    juce::AlertWindow::showMessageBox(juce::MessageBoxIconType::InfoIcon, getStatisticsTitle(),
                                      getStatisticsText());
}
