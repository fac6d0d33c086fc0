// A lyrics file from elsewhere, beside a recording that becomes a course: the whole creation road,
// then the invariants the course text must keep whatever the lyrics said.
#include "FuzzSupport.h"

#include "engine/CourseModel.h"
#include "engine/DocumentManager.h"
#include "workspace/Main.h"

#include <iconv.h>

namespace
{
FuzzEnvironment* environment = nullptr;
juce::File recording;
constexpr int lengthInSamples = 8000 * 20;

/** A seed of the text in another encoding, as iconv writes it, after the given mark. */
void writeEncodedSeed(const juce::String& name, const juce::String& text, const char* encoding,
                      std::initializer_list<juce::uint8> mark = {})
{
    std::string input(text.toRawUTF8());
    std::vector<char> output(input.size() * 4 + 16);
    std::copy(mark.begin(), mark.end(), output.begin());
    char* in = input.data();
    size_t inLeft = input.size();
    char* out = output.data() + mark.size();
    size_t outLeft = output.size() - mark.size();
    const auto converter = iconv_open(encoding, "UTF-8");
    fuzzCheck(converter != (iconv_t)-1, "iconv knows the seed's encoding");
    fuzzCheck(iconv(converter, &in, &inLeft, &out, &outLeft) != (size_t)-1, "the seed converts");
    iconv_close(converter);
    FuzzEnvironment::writeSeed(name, output.data(), output.size() - outLeft);
}

void writeSeeds(FuzzEnvironment&)
{
    FuzzEnvironment::writeSeed("plain.lrc", "[00:00.00]First line\n[00:03.50]Second line\n[00:09.00]Third\n");
    FuzzEnvironment::writeSeed("tags.lrc", "[ti:Lesson]\n[ar:Someone]\n[00:01.00][00:12.00]Twice\n"
                                           "[00:05.25]" +
                                               juce::String::fromUTF8("中文 歌词") + "\n");
    // Many lines, as a long lesson's lyrics or a damaged file has them.
    juce::String many;
    for (int i = 0; i < 4000; ++i)
        many << "[00:" << juce::String(i % 60).paddedLeft('0', 2) << "." << juce::String(i % 100) << "]x\n";
    FuzzEnvironment::writeSeed("many.lrc", many);
    FuzzEnvironment::writeSeed("unsorted.lrc", "[00:15.00]Late\n[00:02.00]Early\n[00:02.00]Same time\n"
                                               "[01:30.00]Past the end\n[00:07.xx]Bad time\n");
    // Every form of time and tag that lyrics sites write.
    FuzzEnvironment::writeSeed("forms.lrc",
                               "[ti:]\n[length:00:12]\n[ve:1.0]\n[offset:+250]\n"
                               "[00:00.500]<00:00.50>Good <00:00.90>morning\n[00:00.500]" +
                                   juce::String::fromUTF8("早上好") +
                                   "\n[00:00.500]zao shang hao\n[00:03]Whole\n"
                                   "[00:04:25]Hundredths\n[00:05.1234567]Long\n[offset:-99999]\n");
    const auto bilingual = juce::String::fromUTF8("[ar:老师]\n[00:00.50]Good morning, everyone.\n"
                                                  "[00:00.50]大家早上好。\n[00:03.640]Please listen.\n"
                                                  "[00:03.640]请仔细听，然后跟我读。\n");
    writeEncodedSeed("gbk.lrc", bilingual, "GBK");
    writeEncodedSeed("gb18030.lrc", bilingual + juce::String::fromUTF8("[00:06.00]señor 😀\n"), "GB18030");
    writeEncodedSeed("utf16.lrc", bilingual + juce::String::fromUTF8("[00:06.00]😀\n"), "UTF-16LE",
                     {0xff, 0xfe});
    writeEncodedSeed("big5.lrc",
                     juce::String::fromUTF8("[00:00.50]Good morning.\n[00:00.50]大家早安。\n"
                                            "[00:03.640]Please listen.\n[00:03.640]請仔細聽，然後跟我讀。\n"),
                     "BIG5");
}

// The sentences of a course text lie within the audio, in order, none inside out.
void checkCourseText(const juce::File& text)
{
    const auto course = juce::parseXML(text);
    fuzzCheck(course != nullptr, "the course text parses");
    int previousStart = -1;
    for (auto* sentence : course->getChildIterator())
    {
        const int start = sentence->getIntAttribute(CourseModel::StartSamples);
        const int end = sentence->getIntAttribute(CourseModel::EndSamples);
        fuzzCheck(start >= 0 && start <= end, "a sentence starts at or before its end");
        fuzzCheck(end <= lengthInSamples, "a sentence ends within the audio");
        fuzzCheck(start > previousStart, "sentences are in time order");
        previousStart = start;
    }
    fuzzCheck(course->getNumChildElements() > 0, "a course has a sentence");
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    environment = &FuzzEnvironment::start(writeSeeds);
    recording = environment->home().getChildFile("lesson.wav");
    juce::WavAudioFormat wav;
    FuzzEnvironment::writeTone(wav, recording, 8000.0, lengthInSamples);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    DocumentManager::TempDir().deleteRecursively();
    recording.withFileExtension("lrc").replaceWithData(data, size);

    // The creation's progress window must run to its end; a failure box is closed at once.
    environment->closeModalWindows(false);
    const bool created = DocumentManager::createCourseFiles(recording);
    environment->closeModalWindows(true);
    if (created)
        checkCourseText(DocumentManager::getCourseFile(DocumentManager::courseText));
    return 0;
}
