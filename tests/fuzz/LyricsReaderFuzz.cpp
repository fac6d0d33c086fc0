// A lyrics file from elsewhere, read alone and in memory as course creation reads it (decoded,
// then parsed into the sentences of a 20-s recording at 8000 Hz), then the invariants the
// sentences must keep whatever the lyrics said. No window and no file, so it runs thousands of
// inputs a second; the road around the reader (finding the file, the progress window, writing the
// course text) takes no part of the input.
//
// The large seeds are lyrics files as large as qZ reads, in the forms whose reading once grew
// with the square of their size. scripts/fuzz.sh reads each of them whole once, under a time
// limit that a reading in proportion to the size meets many times over and one that grows with
// its square misses many times over; the fuzzing itself takes only their beginnings, which keeps
// it at thousands of inputs a second.
#include "FuzzSupport.h"

#include "engine/CourseModel.h"
#include "engine/LrcParser.h"
#include "platform/OutsideFile.h"
#include "platform/TextFileDecoder.h"

#include <iconv.h>
#include <string>

using namespace std::string_literals;

namespace
{
constexpr int lengthInSamples = 8000 * 20;

// Just under the most of a lyrics file that qZ reads.
constexpr size_t largeSeedBytes = (size_t)OutsideFile::largestLyricsBytes - 1024;

void writeStreamSeed(const juce::String& name, const juce::MemoryOutputStream& text)
{
    FuzzEnvironment::writeSeed(name, text.getData(), text.getDataSize());
}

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

void writeSeeds()
{
    FuzzEnvironment::writeSeed("plain.lrc", "[00:00.00]First line\n[00:03.50]Second line\n[00:09.00]Third\n");
    FuzzEnvironment::writeSeed("tags.lrc", "[ti:Lesson]\n[ar:Someone]\n[00:01.00][00:12.00]Twice\n"
                                           "[00:05.25]" +
                                               juce::String::fromUTF8("中文 歌词") + "\n");
    // Many lines, as a long lesson's lyrics or a damaged file has them, many of them at one time.
    juce::MemoryOutputStream many;
    for (int i = 0; many.getDataSize() < largeSeedBytes; ++i)
        many << "[00:" << juce::String(i % 60).paddedLeft('0', 2) << "." << juce::String(i % 100) << "]x\n";
    writeStreamSeed("many.lrc", many);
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

    // The forms that once lost or misplaced lines: a NUL byte inside a line and zeros padding
    // the end, UTF-8 with a mark and a damaged byte, UTF-16 without a mark, one line under
    // several time tags, and an offset that moves lines before the start.
    const auto nul = "[00:01.00]first\0hidden\n[00:05.00]second\n[00:09.00]third\0\0\0\0\0\0\0\0"s;
    FuzzEnvironment::writeSeed("nul.lrc", nul.data(), nul.size());
    const std::string damaged = "\xef\xbb\xbf[00:01.00]one\n[00:03.00]two\xf0\n[00:05.00]three\xc0\r\n";
    FuzzEnvironment::writeSeed("damaged-utf8.lrc", damaged.data(), damaged.size());
    writeEncodedSeed("utf16le-no-mark.lrc", bilingual, "UTF-16LE");
    writeEncodedSeed("utf16be-no-mark.lrc", bilingual, "UTF-16BE");
    FuzzEnvironment::writeSeed(
        "several-tags.lrc",
        juce::String::fromUTF8("[00:00.00]A\n[00:03.00][00:09.00][00:15.00]chorus line\n"
                               "[00:03.00]副歌\n[00:06.00]B\n[00:09.00][00:09.00]twice\n"));
    FuzzEnvironment::writeSeed("offset-before-start.lrc",
                               "[offset:+6000]\n[00:01.00]first\n[00:01.00]one\n"
                               "[00:05.00]second\n[00:09.00]third\n[00:13.00]fourth\n");
    // Long tag lines: many lines of huge times (all past the end of the recording, all at one
    // time), and one line of many tags and word times.
    juce::MemoryOutputStream longTags;
    while (longTags.getDataSize() < largeSeedBytes)
        longTags << "[99999999999:99999999999.999999999]xxxxxxxxxxxxxxxxxxxx\n";
    writeStreamSeed("long-tags.lrc", longTags);
    juce::MemoryOutputStream oneLine;
    for (int i = 0; oneLine.getDataSize() < largeSeedBytes / 2; ++i)
        oneLine << "[00:" << juce::String(i % 20).paddedLeft('0', 2) << ".00]";
    for (int i = 0; oneLine.getDataSize() < largeSeedBytes; ++i)
        oneLine << "<<00:01." << juce::String(i % 100) << ">w ";
    oneLine << "\n";
    writeStreamSeed("one-long-line.lrc", oneLine);
    // The same within the fuzzing's inputs, which take the large seeds' beginnings only.
    juce::MemoryOutputStream shortLine;
    for (int i = 0; i < 100; ++i)
        shortLine << "[00:" << juce::String(i % 20).paddedLeft('0', 2) << ".00]";
    for (int i = 0; i < 100; ++i)
        shortLine << "<<00:01." << juce::String(i % 100) << ">w ";
    shortLine << "\n";
    writeStreamSeed("tags-and-word-times.lrc", shortLine);
    // Blank lines between the timed ones, and bytes of no encoding at all.
    juce::MemoryOutputStream blank;
    for (int i = 0; blank.getDataSize() < largeSeedBytes; ++i)
        blank << "[00:" << juce::String(i % 20).paddedLeft('0', 2) << ".50]y\r\n\r\n \n\t\n\n\n\n\n";
    writeStreamSeed("blank-lines.lrc", blank);
    juce::MemoryBlock noise(largeSeedBytes);
    juce::Random(2026).fillBitsRandomly(noise.getData(), noise.getSize());
    FuzzEnvironment::writeSeed("random-bytes.lrc", noise.getData(), noise.getSize());
}

// The sentences lie within the audio, in order, none inside out, the last one ending at its end.
void checkSentences(const juce::OwnedArray<juce::XmlElement>& sentences)
{
    juce::int64 previousStart = -1;
    for (auto* sentence : sentences)
    {
        const auto start = sentence->getStringAttribute(CourseModel::StartSamples).getLargeIntValue();
        const auto end = sentence->getStringAttribute(CourseModel::EndSamples).getLargeIntValue();
        fuzzCheck(start >= 0 && start <= end, "a sentence starts at or before its end");
        fuzzCheck(end <= lengthInSamples, "a sentence ends within the audio");
        fuzzCheck(start > previousStart, "sentences are in time order");
        previousStart = start;
    }
    fuzzCheck(sentences.isEmpty() ||
                  sentences.getLast()->getStringAttribute(CourseModel::EndSamples).getLargeIntValue() ==
                      lengthInSamples,
              "the last sentence ends at the end of the audio");
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzEnvironment::writeSeedsIfAsked(writeSeeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    juce::OwnedArray<juce::XmlElement> sentences;
    const LrcParser parser(8000.0, lengthInSamples);
    fuzzCheck(parser.parse(TextFileDecoder::decode(juce::MemoryBlock(data, size)), sentences),
              "a parse that is never stopped ends");
    checkSentences(sentences);
    return 0;
}
