#include "engine/LrcParser.h"

#include "engine/CourseModel.h"
#include "engine/CourseTextNumbers.h"

#include <algorithm>
#include <optional>
#include <string>

namespace
{
using Char = juce::String::CharPointerType;

constexpr juce::int64 microsecondsPerSecond = 1000000;

// Enough for any recording; more digits than these only make the time later still.
constexpr juce::int64 mostMinutes = 10000000;

// How many lines are read between two questions whether to go on.
constexpr int linesBetweenChecks = 2048;

/** The text from a to b. Every step below moves forward through the text and copies each piece
    once: the framework's index operations on a text walk it from its start each time, which on a
    long line of many tags would cost the square of its length. */
juce::String textBetween(Char a, Char b)
{
    return juce::String(a, b);
}

void appendTo(std::string& out, Char a, Char b)
{
    out.append(a.getAddress(), b.getAddress());
}

/** The digits from p on, before end, as a number no greater than the limit, and p moved past
    them; none when p stands on no digit. */
std::optional<juce::int64> readDigits(Char& p, Char end, juce::int64 limit)
{
    if (p == end || !p.isDigit())
        return std::nullopt;
    juce::int64 value = 0;
    for (; p != end && p.isDigit(); ++p)
        value = juce::jmin(limit, value * 10 + (juce::int64)(*p - '0'));
    return value;
}

/** The microseconds of a time tag's text: minutes ":" seconds, then maybe "." and a decimal
    fraction of a second or ":" and hundredths (read as the same fraction: ":05" is 0.05 s); none
    for anything else, such as "length:03:12", "ve:1.0" or "ti:". Blanks around it don't count. */
std::optional<juce::int64> lrcMicroseconds(Char p, Char end)
{
    while (p != end && p.isWhitespace())
        ++p;
    const bool negative = p != end && *p == '-';
    if (p != end && (*p == '-' || *p == '+'))
        ++p;
    const auto minutes = readDigits(p, end, mostMinutes);
    if (!minutes || p == end || *p != ':')
        return std::nullopt;
    ++p;
    const auto seconds = readDigits(p, end, mostMinutes * 60);
    if (!seconds)
        return std::nullopt;

    juce::int64 fraction = 0;
    if (p != end && (*p == '.' || *p == ':'))
    {
        ++p;
        if (p == end || !p.isDigit())
            return std::nullopt;
        // Digits beyond the microseconds change no sample position.
        juce::int64 scale = microsecondsPerSecond;
        for (; p != end && p.isDigit(); ++p)
            if (scale > 1)
            {
                scale /= 10;
                fraction += (juce::int64)(*p - '0') * scale;
            }
    }
    while (p != end && p.isWhitespace())
        ++p;
    if (p != end)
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

/** The words from p to end without the times of the words ("<00:01.20>Good <00:01.60>morning"):
    a ">" closes the last "<" before it, and the two go with what they hold when that is a time. */
juce::String withoutWordTimes(Char p, Char end)
{
    std::string words;
    Char copiedTo = p;
    Char open = p;
    bool isOpen = false;
    for (; p != end; ++p)
    {
        if (*p == '<')
        {
            open = p;
            isOpen = true;
            continue;
        }
        if (*p != '>' || !isOpen)
            continue;
        if (lrcMicroseconds(open + 1, p))
        {
            appendTo(words, copiedTo, open);
            copiedTo = p + 1;
        }
        isOpen = false;
    }
    appendTo(words, copiedTo, end);
    return juce::String::fromUTF8(words.data(), (int)words.size());
}

/** One line of a lyrics file: the times it is tagged with and its text, an offset, or nothing of
    use. */
struct LrcLine
{
    std::vector<juce::int64> microseconds;
    juce::String text;
    std::optional<int> offsetMilliseconds;
};

/** The line "[time]text" or "[time][time]text" (the text at each of the times), or a metadata
    line whose first tag is no time ("[ti:Title]", "[offset:-200]"), which is never a sentence. */
LrcLine readLrcLine(Char p, Char end)
{
    LrcLine read;
    while (p != end && p.isWhitespace())
        ++p;
    while (p != end && *p == '[')
    {
        auto close = p + 1;
        while (close != end && *close != ']')
            ++close;
        if (close == end)
            break;
        const auto time = lrcMicroseconds(p + 1, close);
        if (!time)
        {
            // Text that begins with brackets of its own ("[00:01.00][Chorus] la la") stays text.
            if (read.microseconds.empty())
                read.offsetMilliseconds = lrcOffsetMilliseconds(textBetween(p + 1, close));
            break;
        }
        read.microseconds.push_back(*time);
        p = close + 1;
    }
    if (read.microseconds.empty())
        return read;
    // A time given twice on one line is still one showing of the line, not a line and its
    // translation.
    std::sort(read.microseconds.begin(), read.microseconds.end());
    read.microseconds.erase(std::unique(read.microseconds.begin(), read.microseconds.end()),
                            read.microseconds.end());
    read.text = withoutWordTimes(p, end).trimStart();
    return read;
}

/** Moves p past the end of its line ("\n", "\r\n" or "\r") and returns where the line ended. */
Char endOfLine(Char& p)
{
    while (!p.isEmpty() && *p != '\n' && *p != '\r')
        ++p;
    const auto end = p;
    if (*p == '\r')
    {
        ++p;
        if (*p == '\n')
            ++p;
    }
    else if (*p == '\n')
    {
        ++p;
    }
    return end;
}
} // namespace

/** A line's text at one of its times. Kept in the order of the lines in the file, which says
    which of the lines of one time is the foreign text. */
struct LrcParser::TimedLine
{
    juce::int64 microseconds;
    juce::String text;
};

struct LrcParser::Sentence
{
    juce::int64 start;
    juce::int64 end;
    juce::String foreign;
    juce::String native;
};

LrcParser::LrcParser(double rate, juce::int64 length) : sampleRate(rate), lengthInSamples(length) {}

bool LrcParser::parse(const juce::String& text, juce::OwnedArray<juce::XmlElement>& sentences,
                      const KeepGoing& keepGoing) const
{
    std::vector<TimedLine> timed;
    // A positive offset makes every line come earlier, as lyrics players apply it; the last
    // offset tag holds, wherever it stands.
    juce::int64 offsetMicroseconds = 0;
    int lineCount = 0;
    for (auto p = text.getCharPointer(); !p.isEmpty();)
    {
        if (++lineCount % linesBetweenChecks == 0 && keepGoing && !keepGoing())
            return false;
        const auto start = p;
        const auto end = endOfLine(p);
        const auto line = readLrcLine(start, end);
        for (const auto microseconds : line.microseconds)
            timed.push_back({microseconds, line.text});
        if (line.microseconds.empty() && line.offsetMilliseconds)
            offsetMicroseconds = (juce::int64)*line.offsetMilliseconds * 1000;
    }
    if (keepGoing && !keepGoing())
        return false;

    auto read = sentencesAtTheirTimes(timed, offsetMicroseconds);
    if (read.empty())
        return true;
    setEnds(read);
    for (const auto& sentence : read)
        if (sentence.end != 0)
            sentences.add(makeElement(sentence));
    return true;
}

std::vector<LrcParser::Sentence> LrcParser::sentencesAtTheirTimes(std::vector<TimedLine>& timed,
                                                                  juce::int64 offsetMicroseconds) const
{
    for (auto& line : timed)
        line.microseconds -= offsetMicroseconds;
    std::stable_sort(timed.begin(), timed.end(),
                     [](const TimedLine& a, const TimedLine& b) { return a.microseconds < b.microseconds; });

    // At the recording's start a lyrics player shows the last line timed at or before it; the
    // lines before that one end before the recording starts and have no audio.
    auto first = timed.begin();
    for (auto i = timed.begin(); i != timed.end() && i->microseconds <= 0; ++i)
        if (i->microseconds != first->microseconds)
            first = i;

    std::vector<Sentence> sentences;
    // Joined as bytes: adding to a framework text copies it whole each time.
    std::vector<std::string> natives;
    for (auto i = first; i != timed.end(); ++i)
    {
        const auto start = microsecondsToSamples(i->microseconds);
        // A lyrics file made for a longer recording: lines at or past the end of this audio
        // would give sentences that end before they start.
        if (start >= lengthInSamples)
            break;
        // Bilingual lyrics give a line and its translation the same time: the first line of a
        // time is the sentence's foreign text, the second its native text; further ones join
        // the native text.
        if (!sentences.empty() && sentences.back().start == start)
        {
            if (i->text.isNotEmpty())
            {
                auto& native = natives.back();
                if (!native.empty())
                    native += ' ';
                native.append(i->text.toRawUTF8(), i->text.getNumBytesAsUTF8());
            }
            continue;
        }
        sentences.push_back({start, 0, i->text, {}});
        natives.emplace_back();
    }
    for (size_t i = 0; i < sentences.size(); ++i)
        sentences[i].native = juce::String::fromUTF8(natives[i].data(), (int)natives[i].size());

    // A first line within the first second keeps its start; a later one would leave the opening
    // of the recording outside every sentence.
    if (!sentences.empty() && sentences.front().start > (int)sampleRate)
        sentences.front().start = 0;
    return sentences;
}

void LrcParser::setEnds(std::vector<Sentence>& sentences) const
{
    for (size_t i = 0; i + 1 < sentences.size(); ++i)
        sentences[i].end = juce::jmax((juce::int64)0, sentences[i + 1].start - 1);
    // A sentence that still ends at 0 is one at sample 0 followed by one at sample 1, and goes.
    sentences.back().end = lengthInSamples;
}

juce::XmlElement* LrcParser::makeElement(const Sentence& sentence)
{
    auto* element = new juce::XmlElement(CourseModel::SENTENCE);
    element->setAttribute(CourseModel::StartSamples, juce::String(sentence.start));
    element->setAttribute(CourseModel::EnglishText, sentence.foreign);
    element->setAttribute(CourseModel::ChineseText, sentence.native);
    element->setAttribute(CourseModel::NeedReview, 0);
    element->setAttribute(CourseModel::NextIntervalDays, "0");
    element->setAttribute(CourseModel::TotalReviews, "0");
    element->setAttribute(CourseModel::CorrectTimes, "0");
    element->setAttribute(CourseModel::EndSamples, juce::String(sentence.end));
    return element;
}

juce::int64 LrcParser::microsecondsToSamples(juce::int64 microseconds) const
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

juce::String LrcParser::timeToSamples(const juce::String& time) const
{
    const auto microseconds =
        lrcMicroseconds(time.getCharPointer(), time.getCharPointer().findTerminatingNull());
    return microseconds ? juce::String(microsecondsToSamples(*microseconds)) : juce::String();
}
