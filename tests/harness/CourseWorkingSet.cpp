/*
 * Makes a course working set for tests. The constructor writes a recording as "lesson.wav" in the
 * user's home folder and runs course creation on it. The accessors and writers then work on the
 * course files that DocumentManager locates. writeSentences reads the created course text back, so
 * it works only after a successful creation. Otherwise it returns false because the text does not
 * parse.
 */
#include "harness/CourseWorkingSet.h"

#include "common/OggFixtures.h"
#include "engine/CourseModel.h"
#include "engine/DocumentManager.h"
#include "harness/AudioFixtures.h"
#include "harness/ModalAnswerer.h"

CourseWorkingSet::CourseWorkingSet(double seconds, double rate)
    : CourseWorkingSet(AudioFixtures::silenceThenSine(1, rate, 0.0, seconds, 440.0, 0.5f), rate)
{
}

CourseWorkingSet::CourseWorkingSet(const juce::AudioBuffer<float>& recording, double rate)
    : sampleRate(rate), samples(recording),
      audioFile(juce::File::getSpecialLocation(juce::File::userHomeDirectory).getChildFile("lesson.wav"))
{
    // When the WAV can't be written, no creation is attempted.
    if (!AudioFixtures::writeWav(audioFile, samples, sampleRate))
        return;

    // The answerer stays alive for the whole creation, which opens modal windows. Its progress
    // window is let run to its end.
    ModalAnswerer answerer;
    answerer.letProgressRun();
    created = DocumentManager::createCourseFiles(audioFile);
}

juce::File CourseWorkingSet::getCourseText() const
{
    return DocumentManager::getCourseFile(DocumentManager::courseText);
}

juce::File CourseWorkingSet::getWaveformFile() const
{
    return DocumentManager::getCourseFile(DocumentManager::waveformFile);
}

std::unique_ptr<juce::XmlElement> CourseWorkingSet::readCourseText() const
{
    return juce::parseXML(getCourseText());
}

bool CourseWorkingSet::writeSentences(const std::vector<Sentence>& sentences, int nowStatus) const
{
    auto course = readCourseText();
    if (course == nullptr)
        return false;

    // Every existing sentence is replaced, while the root's other attributes stay. Totals are
    // recounted below: three sentences with two unfamiliar give TotalSentences 3 and
    // TotalNeedReview 2.
    course->deleteAllChildElements();
    int unfamiliar = 0;
    for (const auto& s : sentences)
    {
        auto* e = course->createNewChildElement(CourseModel::SENTENCE.toString());
        e->setAttribute(CourseModel::StartSamples, s.start);
        e->setAttribute(CourseModel::EndSamples, s.end);
        e->setAttribute(CourseModel::EnglishText, s.foreign);
        e->setAttribute(CourseModel::ChineseText, s.native);
        e->setAttribute(CourseModel::NeedReview, s.unfamiliar ? 1 : 0);
        e->setAttribute(CourseModel::NextIntervalDays, s.intervalDays);
        e->setAttribute(CourseModel::TotalReviews, s.reviews);
        e->setAttribute(CourseModel::CorrectTimes, s.correct);
        e->setAttribute(CourseModel::NextReviewDate, s.reviewDate);
        unfamiliar += s.unfamiliar ? 1 : 0;
    }
    course->setAttribute(CourseModel::TotalSentences, (int)sentences.size());
    course->setAttribute(CourseModel::TotalNeedReview, unfamiliar);
    course->setAttribute(CourseModel::NowStatus, nowStatus);

    juce::XmlElement::TextFormat format;
    // Long attribute lists are wrapped at 60 characters when written.
    format.lineWrapLength = 60;
    return course->writeTo(getCourseText(), format);
}

bool CourseWorkingSet::writeOggCourseAudio(const juce::File& file) const
{
    // Writes the same samples, at the same rate, that the working set was made from.
    return OggFixtures::write(file, samples, sampleRate, 5);
}
