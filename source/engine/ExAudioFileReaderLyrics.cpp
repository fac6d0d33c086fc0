// The lyrics file beside a recording, read into the first sentences of its course.
#include "engine/CourseModel.h"
#include "engine/CourseTextNumbers.h"
#include "engine/ExAudioFileReader.h"
#include "engine/XmlChildComparator.h"
#include "platform/TextFileDecoder.h"

#include <optional>

namespace
{
constexpr juce::int64 microsecondsPerSecond = 1000000;

// Enough for any recording; more digits than these only make the time later still.
constexpr juce::int64 mostMinutes = 10000000;

/** The digits at p as a number no greater than the limit, and p moved past them; none when p
    stands on no digit. */
std::optional<juce::int64> readDigits(juce::String::CharPointerType& p, juce::int64 limit)
{
    if (!p.isDigit())
        return std::nullopt;
    juce::int64 value = 0;
    for (; p.isDigit(); ++p)
        value = juce::jmin(limit, value * 10 + (juce::int64)(*p - '0'));
    return value;
}

/** The microseconds of a time tag's text: minutes ":" seconds, then maybe "." and a decimal
    fraction of a second or ":" and hundredths (read as the same fraction: ":05" is 0.05 s); none
    for anything else, such as "length:03:12", "ve:1.0" or "ti:". */
std::optional<juce::int64> lrcMicroseconds(const juce::String& tag)
{
    const auto trimmed = tag.trim();
    auto p = trimmed.getCharPointer();
    const bool negative = *p == '-';
    if (*p == '-' || *p == '+')
        ++p;
    const auto minutes = readDigits(p, mostMinutes);
    if (!minutes || *p != ':')
        return std::nullopt;
    ++p;
    const auto seconds = readDigits(p, mostMinutes * 60);
    if (!seconds)
        return std::nullopt;

    juce::int64 fraction = 0;
    if (*p == '.' || *p == ':')
    {
        ++p;
        if (!p.isDigit())
            return std::nullopt;
        // Digits beyond the microseconds change no sample position.
        juce::int64 scale = microsecondsPerSecond;
        for (; p.isDigit(); ++p)
            if (scale > 1)
            {
                scale /= 10;
                fraction += (juce::int64)(*p - '0') * scale;
            }
    }
    if (!p.isEmpty())
        return std::nullopt;

    const auto total = (*minutes * 60 + *seconds) * microsecondsPerSecond + fraction;
    return negative ? -total : total;
}

/** The milliseconds of an "offset:+500" tag; none for any other tag. */
std::optional<int> lrcOffsetMilliseconds(const juce::String& tag)
{
    const auto name = tag.upToFirstOccurrenceOf(":", false, false).trim();
    const auto value = tag.fromFirstOccurrenceOf(":", false, false).trim();
    const auto digits = value.trimCharactersAtStart("+-");
    if (!name.equalsIgnoreCase("offset") || digits.isEmpty() || !digits.containsOnly("0123456789") ||
        value.length() - digits.length() > 1)
        return std::nullopt;
    const int magnitude = CourseTextNumbers::readInt(digits);
    return value.startsWithChar('-') ? -magnitude : magnitude;
}

/** The words of a line without the times of its words ("<00:01.20>Good <00:01.60>morning"). */
juce::String withoutWordTimes(const juce::String& text)
{
    juce::String words;
    int from = 0;
    for (int open = text.indexOfChar('<'); open >= 0; open = text.indexOfChar(open + 1, '<'))
    {
        const int close = text.indexOfChar(open + 1, '>');
        if (close < 0)
            break;
        if (!lrcMicroseconds(text.substring(open + 1, close)))
            continue;
        words << text.substring(from, open);
        from = close + 1;
        open = close;
    }
    return words + text.substring(from);
}

/** One line of a lyrics file: a time with its text, an offset, or nothing of use. */
struct LrcLine
{
    std::optional<juce::int64> microseconds;
    juce::String text;
    std::optional<int> offsetMilliseconds;
};

/** The line "[time]text", "[time][time]text" (the first tag's time), or a metadata line whose
    first tag is no time ("[ti:Title]", "[offset:-200]"), which is never a sentence. */
LrcLine readLrcLine(const juce::String& line)
{
    LrcLine read;
    auto rest = line.trimStart();
    while (rest.startsWithChar('['))
    {
        const int close = rest.indexOfChar(']');
        if (close < 0)
            break;
        const auto tag = rest.substring(1, close);
        const auto time = lrcMicroseconds(tag);
        if (!time)
        {
            // Text that begins with brackets of its own ("[00:01.00][Chorus] la la") stays text.
            if (!read.microseconds)
                read.offsetMilliseconds = lrcOffsetMilliseconds(tag);
            break;
        }
        if (!read.microseconds)
            read.microseconds = time;
        rest = rest.substring(close + 1);
    }
    if (read.microseconds)
        read.text = withoutWordTimes(rest).trimStart();
    return read;
}
} // namespace

juce::File ExAudioFileReader::findLyricsFile(const juce::File& audio)
{
    const auto exact = audio.withFileExtension("lrc");
    if (exact.existsAsFile())
        return exact;
    auto siblings = audio.getParentDirectory().findChildFiles(juce::File::findFiles, false, "*");
    siblings.sort();
    for (const auto& file : siblings)
        if (file.hasFileExtension("lrc") &&
            file.getFileNameWithoutExtension() == audio.getFileNameWithoutExtension())
            return file;
    return {};
}

void ExAudioFileReader::parseLrcTxt(const juce::File& lrcFile, juce::XmlElement* course) const
{
    juce::StringArray lines;
    lines.addLines(TextFileDecoder::read(lrcFile));
    lines.removeEmptyStrings(true);

    juce::Array<LrcLine> timed;
    // A positive offset makes every line come earlier, as lyrics players apply it; the last
    // offset tag holds, wherever it stands.
    juce::int64 offsetMicroseconds = 0;
    for (const auto& line : lines)
    {
        const auto read = readLrcLine(line);
        if (read.microseconds)
            timed.add(read);
        else if (read.offsetMilliseconds)
            offsetMicroseconds = (juce::int64)*read.offsetMilliseconds * 1000;
    }

    // The sentences are worked on in an array and linked into the course at the end: the
    // course's children form a list in which every step by index would walk from the start, and
    // a lyrics file from elsewhere can hold many thousands of lines.
    juce::OwnedArray<juce::XmlElement> sentences;
    for (const auto& line : timed)
        sentences.add(
            makeLrcSentence(microsecondsToSamples(*line.microseconds - offsetMicroseconds), line.text));
    if (sentences.isEmpty())
        return;

    // Bilingual lyrics give a line and its translation the same time: the file's order says
    // which is which.
    XmlChildComparator byStart;
    sentences.sort(byStart, true);
    mergeLinesOfOneTime(sentences);
    dropSentencesPastTheEnd(sentences);
    if (sentences.isEmpty())
        return;

    setSentenceEnds(sentences);

    // A first line within the first second keeps its start; a later one would leave the opening
    // of the recording outside every sentence.
    auto* first = sentences.getFirst();
    if (first->getIntAttribute(CourseModel::StartSamples) > (int)sampleRate)
        first->setAttribute(CourseModel::StartSamples, "0");

    removeEmptySentences(sentences);
    // Prepended from the last, so that linking each one in takes no walk along the list.
    for (int i = sentences.size(); --i >= 0;)
        course->prependChildElement(sentences.removeAndReturn(i));
}

juce::int64 ExAudioFileReader::microsecondsToSamples(juce::int64 microseconds) const
{
    if (microseconds <= 0)
        return 0;
    // Whole seconds and the fraction apart, in whole numbers where the rate is one, so that
    // 3.640 s at 44100 Hz is sample 160524 and not one before it.
    const auto seconds = microseconds / microsecondsPerSecond;
    const auto fraction = microseconds % microsecondsPerSecond;
    const auto wholeRate = (juce::int64)sampleRate;
    if ((double)wholeRate != sampleRate)
    {
        const double position = (double)microseconds * sampleRate / 1.0e6;
        return position >= (double)lengthInSamples ? lengthInSamples : (juce::int64)position;
    }
    // Past the end is past the end, however far.
    if (seconds >= lengthInSamples / juce::jmax((juce::int64)1, wholeRate) + 1)
        return lengthInSamples;
    return seconds * wholeRate + fraction * wholeRate / microsecondsPerSecond;
}

juce::XmlElement* ExAudioFileReader::makeLrcSentence(juce::int64 start, const juce::String& text) const
{
    auto* sentence = new juce::XmlElement(CourseModel::SENTENCE);
    sentence->setAttribute(CourseModel::StartSamples, juce::String(start));
    sentence->setAttribute(CourseModel::EnglishText, text);
    sentence->setAttribute(CourseModel::ChineseText, juce::String());
    sentence->setAttribute(CourseModel::NeedReview, 0);
    sentence->setAttribute(CourseModel::NextIntervalDays, "0");
    sentence->setAttribute(CourseModel::TotalReviews, "0");
    sentence->setAttribute(CourseModel::CorrectTimes, "0");
    return sentence;
}

void ExAudioFileReader::mergeLinesOfOneTime(juce::OwnedArray<juce::XmlElement>& sentences)
{
    // The first line of a time is the sentence's foreign text, the second its native text;
    // further ones join the native text.
    for (int i = 0; i < sentences.size(); ++i)
    {
        auto* sentence = sentences[i];
        const auto start = sentence->getStringAttribute(CourseModel::StartSamples);
        juce::String native;
        while (i + 1 < sentences.size() &&
               sentences[i + 1]->getStringAttribute(CourseModel::StartSamples) == start)
        {
            const auto text = sentences[i + 1]->getStringAttribute(CourseModel::EnglishText);
            if (text.isNotEmpty())
                native = native.isEmpty() ? text : native + " " + text;
            sentences.remove(i + 1);
        }
        if (native.isNotEmpty())
            sentence->setAttribute(CourseModel::ChineseText, native);
    }
}

void ExAudioFileReader::dropSentencesPastTheEnd(juce::OwnedArray<juce::XmlElement>& sentences) const
{
    // A lyrics file made for a longer recording: lines at or past the end of this audio would
    // give sentences that end before they start.
    while (!sentences.isEmpty() &&
           sentences.getLast()->getStringAttribute(CourseModel::StartSamples).getLargeIntValue() >=
               lengthInSamples)
        sentences.removeLast();
}

void ExAudioFileReader::setSentenceEnds(juce::OwnedArray<juce::XmlElement>& sentences) const
{
    const int count = sentences.size();
    for (int i = 0; i < count - 1; ++i)
    {
        const int nextStart = sentences[i + 1]->getIntAttribute(CourseModel::StartSamples);
        sentences[i]->setAttribute(CourseModel::EndSamples, juce::jmax(0, nextStart - 1));
    }
    sentences.getLast()->setAttribute(CourseModel::EndSamples, juce::String(lengthInSamples));
}

void ExAudioFileReader::removeEmptySentences(juce::OwnedArray<juce::XmlElement>& sentences)
{
    // Starts are distinct by now: a sentence ending at 0 is one at sample 0 followed by one at
    // sample 1.
    juce::Array<juce::XmlElement*> all(sentences.begin(), sentences.size());
    sentences.clearQuick(false);
    for (auto* sentence : all)
    {
        if (sentence->getIntAttribute(CourseModel::EndSamples) == 0)
            delete sentence;
        else
            sentences.add(sentence);
    }
}

juce::String ExAudioFileReader::parseLrcTimeToSamples(const juce::String& time) const
{
    const auto microseconds = lrcMicroseconds(time);
    return microseconds ? juce::String(microsecondsToSamples(*microseconds)) : juce::String();
}
