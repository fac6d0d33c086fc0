// A course text from elsewhere (an archive, courseware, a hand edit) read alone and in memory, as
// the course model reads it before it builds anything on it: parsed, its numbers made safe, its
// sentences kept within a 10-s recording at 8000 Hz, and turned into the course tree. Then the
// invariants the rest of qZ relies on. No window and no file, so it runs thousands of inputs a
// second with a tight time limit per input; the road target (fuzz_course_text) loads each input
// into the course model with its views and uses it as the study screen does.
#include "CourseTextSeeds.h"
#include "FuzzSupport.h"

#include "engine/CourseModel.h"
#include "engine/CourseTextNumbers.h"
#include "engine/SafeXml.h"

#include <cstdio>

namespace
{
constexpr int lengthInSamples = 8000 * 10;

/** Every attribute that begins with a whole number reads as the same number through the
    framework's wrapping reader as through qZ's bounded one. Read by name, as every reader of a
    course text reads it: of an attribute given twice, the framework's element and the course
    tree both take the first. */
void checkNumbers(const juce::XmlElement& element)
{
    for (int i = 0; i < element.getNumAttributes(); ++i)
    {
        const auto name = element.getAttributeName(i);
        const auto text = element.getStringAttribute(name);
        if (text.getIntValue() != CourseTextNumbers::readInt(text))
            std::fprintf(stderr, "%s=\"%s\"\n", name.toRawUTF8(), text.toRawUTF8());
        fuzzCheck(text.getIntValue() == CourseTextNumbers::readInt(text), "every number fits an int");
    }
}

void checkCourse(const juce::XmlElement& xml)
{
    checkNumbers(xml);
    for (auto* sentence : xml.getChildIterator())
    {
        checkNumbers(*sentence);
        for (const auto* key : {&CourseModel::StartSamples, &CourseModel::EndSamples})
        {
            const int value = sentence->getIntAttribute(*key);
            fuzzCheck(value >= 0 && value <= lengthInSamples, "sentence positions lie within the audio");
        }
    }
    // Text between the elements is no part of the tree.
    int elements = 0;
    for (auto* child : xml.getChildIterator())
        elements += child->isTextElement() ? 0 : 1;
    const auto course = juce::ValueTree::fromXml(xml);
    fuzzCheck(course.isValid() && course.getNumChildren() == elements,
              "the course tree holds every sentence");
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzEnvironment::writeSeedsIfAsked(writeCourseTextSeeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto xml = SafeXml::parse(juce::MemoryBlock(data, size));
    if (xml == nullptr || !xml->hasAttribute(CourseModel::AudioFile.toString()))
        return 0;
    CourseTextNumbers::keepWithinInt(*xml);
    CourseTextNumbers::keepSentencesWithin(*xml, lengthInSamples);
    checkCourse(*xml);
    return 0;
}
