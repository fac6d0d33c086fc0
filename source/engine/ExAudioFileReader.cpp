#include "engine/ExAudioFileReader.h"

#include "engine/Clock.h"
#include "engine/CourseModel.h"
#include "engine/CourseTextNumbers.h"
#include "engine/FileReplacement.h"
#include "engine/WaveformFileWriter.h"
#include "platform/OutsideFile.h"
#include "workspace/Main.h"

namespace
{
// Shorter recordings cannot be cut into sentences usefully.
const double shortestAudioSeconds = 0.5;

void showFailure(const juce::String& title, const juce::String& message)
{
    juce::AlertWindow::showMessageBox(juce::MessageBoxIconType::InfoIcon, title, message);
}
} // namespace

ExAudioFileReader::ExAudioFileReader(const juce::File& audioFileToRead, const juce::String& name,
                                     const juce::File& folder)
    : PatientProgressJob(TRANS("Reading and parsing audio data..."), true, true), audioFile(audioFileToRead),
      courseDir(folder), courseName(name)
{
}

ExAudioFileReader::~ExAudioFileReader()
{
    // The job reads the reader, which goes before the base class would stop the thread.
    stopJob();
}

bool ExAudioFileReader::createCourseFiles(bool withCourseText)
{
    reader.reset(OutsideFile::createAudioReader(*formatManager, audioFile));
    // A sample rate of 0 would make every later position a division by zero.
    if (reader == nullptr || reader->sampleRate <= 0.0 ||
        (double)reader->lengthInSamples / reader->sampleRate <= shortestAudioSeconds)
    {
        showFailure(TRANS("Ah oh"), TRANS("Invalid audio file!"));
        return false;
    }
    // Sentence positions past what a course can hold would be cut off when the course loads.
    if (reader->lengthInSamples > CourseTextNumbers::longestAudio)
    {
        showFailure(TRANS("Ah oh"), TRANS("This recording is too long to be made into a course. "
                                          "Please split it into shorter parts."));
        return false;
    }

    sampleRate = reader->sampleRate;
    lengthInSamples = reader->lengthInSamples;

    withText = withCourseText;
    waveformWritten = false;
    lyricsRead = false;
    lyricsSentences.clear();
    // The old numeric priority 5 is the framework's normal one.
    const bool notCancelled = runThread(juce::Thread::Priority::normal);
    reader.reset();

    // The course text comes last: it makes the working set one that the next start reopens, so a
    // kill while the waveform file is written leaves none.
    if (notCancelled && (!waveformWritten || (withText && !createTextFile())))
    {
        showFailure(TRANS("Message"), TRANS("Create course files failed!"));
        return false;
    }
    return notCancelled && waveformWritten;
}

bool ExAudioFileReader::createTextFile()
{
    juce::XmlElement course(CourseModel::COURSE);
    course.setAttribute(CourseModel::AudioFile, audioFile.getFullPathName());

    if (!lyricsRead)
        readLyrics(lyricsSentences, {});
    prependAll(lyricsSentences, course);

    course.setAttribute(CourseModel::LearnDate, Clock::now().toString(true, true, true, true));
    course.setAttribute(CourseModel::CourseName, audioFile.getFileNameWithoutExtension());
    course.setAttribute(CourseModel::CourseLength, juce::String(lengthInSamples));

    if (course.getNumChildElements() == 0)
    {
        auto* whole = course.createNewChildElement(CourseModel::SENTENCE.toString());
        whole->setAttribute(CourseModel::StartSamples, "0");
        whole->setAttribute(CourseModel::EndSamples, juce::String(lengthInSamples));
    }

    course.setAttribute(CourseModel::TotalSentences, course.getNumChildElements());
    course.setAttribute(CourseModel::TotalNeedReview, "0");
    course.setAttribute(CourseModel::NextNeedReview, "0");
    course.setAttribute(CourseModel::NowStatus, "0");

    const auto textFile = courseDir.getChildFile(courseName + ".xml");
    // The temporary folder comes into being with its first file.
    textFile.getParentDirectory().createDirectory();
    juce::XmlElement::TextFormat format;
    format.lineWrapLength = 60;
    return FileReplacement::writeOnto(textFile,
                                      [&](juce::OutputStream& out)
                                      {
                                          course.writeTo(out, format);
                                          return true;
                                      });
}

void ExAudioFileReader::run()
{
    setProgress(-1.0);
    const auto keepGoing = [this] { return !threadShouldExit(); };
    if (withText)
    {
        lyricsRead = readLyrics(lyricsSentences, keepGoing);
        if (!lyricsRead)
            return;
    }

    const auto target = courseDir.getChildFile(courseName + ".smg");

    {
        // A cancelled job still writes what was read; the caller throws it away.
        WaveformFileWriter writer(*reader, audioFile);
        waveformWritten = writer.write(target, keepGoing,
                                       [this](double proportion)
                                       {
                                           if (proportion < 1.0)
                                           {
                                               setProgress(proportion);
                                               return;
                                           }
                                           setProgress(-1.0);
                                           setStatusMessage(TRANS("Writing waveform data..."));
                                       });
    }
}
