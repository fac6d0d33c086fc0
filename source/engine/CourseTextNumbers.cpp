#include "engine/CourseTextNumbers.h"

#include "engine/CourseModel.h"

#include <cstdlib>
#include <limits>

namespace
{
constexpr juce::int64 largest = std::numeric_limits<int>::max();

/** The number the text begins with, as the framework reads a whole number from UTF-8 text (the C
    library's reading: blanks, an optional sign, digits), but its magnitude held just past the
    bound instead of wrapped around; 0 without digits. */
juce::int64 readBounded(const juce::String& text)
{
    const auto value = (juce::int64)std::strtoll(text.toRawUTF8(), nullptr, 10);
    return juce::jlimit(-(largest + 1), largest + 1, value);
}
} // namespace

int CourseTextNumbers::readInt(const juce::String& text)
{
    return (int)juce::jlimit(-largest, largest, readBounded(text));
}

void CourseTextNumbers::keepWithinInt(juce::XmlElement& course)
{
    const auto keepAttributes = [](juce::XmlElement& element)
    {
        for (int i = 0; i < element.getNumAttributes(); ++i)
        {
            const auto text = element.getAttributeValue(i);
            const auto value = readBounded(text);
            if (value < -largest || value > largest)
                element.setAttribute(element.getAttributeName(i), readInt(text));
        }
    };
    keepAttributes(course);
    for (auto* sentence : course.getChildIterator())
        keepAttributes(*sentence);
}

void CourseTextNumbers::keepSentencesWithin(juce::XmlElement& course, juce::int64 audioLength)
{
    const auto limit = juce::jlimit<juce::int64>(0, longestAudio, audioLength);
    for (auto* sentence : course.getChildIterator())
        for (const auto* key : {&CourseModel::StartSamples, &CourseModel::EndSamples})
            if (sentence->hasAttribute(key->toString()))
            {
                const auto value = readBounded(sentence->getStringAttribute(*key));
                if (value < 0 || value > limit)
                    sentence->setAttribute(*key, (int)juce::jlimit<juce::int64>(0, limit, value));
            }

    // A course is never longer than its recording.
    const auto lengthKey = CourseModel::CourseLength.toString();
    if (course.hasAttribute(lengthKey))
    {
        const auto length = readBounded(course.getStringAttribute(lengthKey));
        if (length < 0 || length > limit)
            course.setAttribute(lengthKey, (int)juce::jlimit<juce::int64>(0, limit, length));
    }
}
