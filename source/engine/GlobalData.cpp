/*
 * Holds the zoom, sample rate and amplitude factor that every view reads, and converts between
 * pixels, seconds and samples through the fixed 70 pixels per second and the current zoom.
 * resetAllRuningGlobalData puts the three values back to their starting values. The web addresses
 * are built on the site folder. The time texts and the next review interval are also worked out
 * here, the interval from the system model's settings.
 */
#include "engine/GlobalData.h"

#include "engine/DocumentManager.h"
#include "engine/SystemModel.h"
#include "workspace/Main.h"

#include <limits>

using juce::String;

double GlobalData::widthZoomFactor = 1.0;
double GlobalData::courseAudioSampleRate = 44100.0;
float GlobalData::ampFactor = 1.0f;

String GlobalData::WebSite()
{
    return juce::URL(DocumentManager::SiteDir()).toString(false) + "/";
}

String GlobalData::HomePage()
{
    return WebSite() + "index.html";
}

String GlobalData::WebForum()
{
    return HomePage();
}

String GlobalData::UserHelp()
{
    return WebSite() + "works/qz/userManual.html";
}

String GlobalData::UserQuestion()
{
    return WebSite() + "works/qz/faq.html";
}

namespace
{
String padded(int value, int digits)
{
    return String(value).paddedLeft('0', digits);
}
} // namespace

double GlobalData::xToSeconds(int x)
{
    return x / double(xOfPerSecond) / widthZoomFactor;
}

int GlobalData::secondsToX(const double& seconds)
{
    // At zoom 1.0, 0.5 s gives x = 35, and 2 s gives 140.
    return juce::roundToInt(seconds * double(xOfPerSecond) * widthZoomFactor + 1.5e-8);
}

int GlobalData::secondsToSamples(const double& seconds)
{
    // Truncates: 0.5 s at 44100 Hz gives sample 22050, and a fraction of a sample is dropped.
    return int(seconds * courseAudioSampleRate);
}

double GlobalData::samplesToSeconds(int samples)
{
    return samples / courseAudioSampleRate;
}

int GlobalData::xToSamples(int x)
{
    return int(x * courseAudioSampleRate / double(xOfPerSecond) / widthZoomFactor);
}

int GlobalData::samplesToX(int samples)
{
    return int(samples / courseAudioSampleRate * double(xOfPerSecond) * widthZoomFactor);
}

void GlobalData::resetAllRuningGlobalData()
{
    widthZoomFactor = 1.0;
    courseAudioSampleRate = 44100.0;
    ampFactor = 1.0f;
}

String GlobalData::secondsToCsString(const double& seconds)
{
    // Rounding to centiseconds comes first, so 59.999 s reads 1:00.00.
    const int c = juce::roundToInt(seconds * 100.0);
    // 125.5 s gives c = 12550, which reads "2:05.50"; the minutes are not wrapped into hours.
    return String(c / 6000) + ":" + padded((c / 100) % 60, 2) + "." + padded(c % 100, 2);
}

String GlobalData::secondsToMsString(const double& seconds)
{
    const int m = juce::roundToInt(seconds * 1000.0);
    // 61.25 s gives m = 61250, which reads "1:01.250".
    return String(m / 60000) + ":" + padded((m / 1000) % 60, 2) + "." + padded(m % 1000, 3);
}

String GlobalData::secondsToHmsString(const double& seconds, bool withSeconds)
{
    const int t = juce::roundToInt(seconds);
    String text = String(t / 3600) + TRANS(" hours ") + String((t / 60) % 60) + TRANS(" minutes ");
    if (withSeconds)
        text << String(t % 60) << TRANS(" seconds");
    return text;
}

int GlobalData::getNextIntervalDays(int days, bool ok)
{
    // The first interval is 1 day or 2, by the reviewOnNextDay setting.
    if (days <= 0)
        return systemModel->reviewOnNextDay ? 1 : 2;
    if (days == 1)
        return ok ? 2 : 1;

    static const double factors[] = {1.259, 1.414, 1.618, 1.8, 2.0, 2.5, 3.0};
    const int sequence = systemModel->intervalSequence;
    // A sequence setting outside 1 to 7 gives factor 1.0, so the interval stays as it is. For
    // example, with setting 5 (2.0), 10 days becomes 20 after a right answer and 5 after a wrong
    // one.
    const double factor = sequence >= 1 && sequence <= 7 ? factors[sequence - 1] : 1.0;
    const double next = ok ? days * factor : days / factor;
    // The clamp keeps repeated wrong answers at 1 day or more, and keeps long right streaks inside
    // int before rounding.
    return juce::roundToInt(juce::jlimit(1.0, (double)std::numeric_limits<int>::max(), next));
}
