/*
 * Writes the three seed course texts shared by the course text fuzz targets into the seed folder.
 * Each seed is one common start of the COURSE tag, its own counts, and SENTENCE lines made by the
 * helper below. The audio path is left as "@AUDIO@", which the loading target swaps for its
 * recording's path.
 */
#include "CourseTextSeeds.h"

#include "FuzzSupport.h"

namespace
{
// Builds one self-closing SENTENCE line; extra goes in verbatim, so an empty extra leaves only a
// space before "/>".
juce::String sentence(int start, int end, const juce::String& extra)
{
    return "  <SENTENCE StartSamples=\"" + juce::String(start) + "\" EndSamples=\"" + juce::String(end) +
           "\" " + extra + "/>\n";
}

} // namespace

void writeCourseTextSeeds()
{
    // Left open after the last attribute so each seed adds its own counts and closes the tag
    // itself; CourseLength 80000 matches the targets' 8000 Hz times 10 s recording.
    const juce::String head =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<COURSE AudioFile=\"@AUDIO@\" "
        "LearnDate=\"10 Dec 2026 10:00:00\" CourseName=\"lesson\" CourseLength=\"80000\" ";
    // A course being learned: three sentences that cover 0 to 79999 back to back, the second
    // marked for review.
    FuzzEnvironment::writeSeed(
        "learning.xml",
        head + "TotalSentences=\"3\" TotalNeedReview=\"1\" NextNeedReview=\"0\" NowStatus=\"0\">\n" +
            sentence(0, 19999,
                     "EnglishText=\"Hello there\" ChineseText=\"" + juce::String::fromUTF8("你好") + "\"") +
            sentence(20000, 49999,
                     "NeedReview=\"1\" NextIntervalDays=\"2\" "
                     "NextReviewDate=\"12 Dec 2026\" EnglishText=\"Second\"") +
            sentence(50000, 79999, "") + "</COURSE>\n");
    // A course under review: both sentences due, the second with an interval of 999999 days, so
    // day arithmetic on it can grow large.
    FuzzEnvironment::writeSeed(
        "review.xml", head +
                          "TotalSentences=\"2\" TotalNeedReview=\"2\" NextNeedReview=\"2\" NowStatus=\"1\" "
                          "NextReviewDate=\"1 Dec 2026\" Notes=\"notes\">\n" +
                          sentence(0, 39999,
                                   "NeedReview=\"1\" NextIntervalDays=\"5\" TotalReviews=\"3\" "
                                   "CorrectTimes=\"2\" NextReviewDate=\"1 Dec 2026\" EnglishText=\"One\"") +
                          sentence(40000, 79999,
                                   "NeedReview=\"1\" NextIntervalDays=\"999999\" "
                                   "NextReviewDate=\"1 Feb 3013\" EnglishText=\"Two\"") +
                          "</COURSE>\n");
    // Numbers that break the rules: a count of 9 for two sentences, one ending before it starts,
    // one from -50 to the int maximum, a negative interval, and a date in another format.
    FuzzEnvironment::writeSeed(
        "odd.xml", head + "TotalSentences=\"9\" NowStatus=\"0\">\n" +
                       sentence(70000, 100, "NeedReview=\"1\"") +
                       sentence(-50, 2147483647, "NextIntervalDays=\"-3\" NextReviewDate=\"2017-04-02\"") +
                       "</COURSE>\n");
}
