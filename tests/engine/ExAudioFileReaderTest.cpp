/*
 * Tests how a recording is made into a course's working set. DocumentManager::createCourseFiles
 * and ExAudioFileReader read the audio behind a progress window and write a zlib-compressed
 * waveform file (.smg), which must equal the framework's own thumbnail stream. Then they write the
 * course text (.xml), whose sentences come from a lyrics file beside the audio. The fixture
 * installs its own format manager in the process-wide formatManager pointer and puts the previous
 * one back afterwards, and it fixes the clock so the stem is known. ModalAnswerer answers each
 * modal window; the failure cases check that nothing is left in the temporary folder.
 */
#include "engine/ExAudioFileReader.h"
#include "engine/Clock.h"
#include "engine/CourseModel.h"
#include "engine/DocumentManager.h"
#include "harness/AudioFixtures.h"
#include "harness/ModalAnswerer.h"
#include "harness/TemporaryHome.h"
#include "harness/WaveformStreams.h"
#include "platform/Mp3AudioFormat.h"
#include "platform/OutsideFile.h"
#include "workspace/Main.h"

#include <gtest/gtest.h>
#include <iconv.h>
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

using namespace std::string_literals;

namespace
{
// The stamp that the clock fixed in SetUp gives, which names the working set's .xml and .smg.
const char* const stem = "2017-0402-1530-07";
// The title the progress window must carry, checked wherever a test lets it run or cancels it.
const char* const progressTitle = "Reading and parsing audio data...";

/** A recording described by its file's text, "QZTEST <sample rate> <length in samples>", whose
    reader is slow (a millisecond a block, far longer than any test runs for the hour-long one the
    cancel test uses), so that the waveform job is still running when a test cancels it. Also makes
    audio that no real format would open, such as a sample rate of 0. */
class DescribedAudioFormat : public juce::AudioFormat
{
public:
    // Registered by the fixture under the .described extension, so files with that extension reach
    // createReaderFor.
    DescribedAudioFormat() : juce::AudioFormat("Described test audio", ".described") {}

    static bool write(const juce::File& file, int sampleRate, juce::int64 length)
    {
        // A text file, not audio: write(f, 8000, 28800000) stores "QZTEST 8000 28800000", an hour
        // at 8 kHz.
        return file.replaceWithText("QZTEST " + juce::String(sampleRate) + " " + juce::String(length));
    }

    // Only reading is used by the tests; these answers exist because juce::AudioFormat requires
    // them.
    juce::Array<int> getPossibleSampleRates() override { return {8000}; }
    juce::Array<int> getPossibleBitDepths() override { return {16}; }
    bool canDoStereo() override { return false; }
    bool canDoMono() override { return true; }

    juce::AudioFormatReader* createReaderFor(juce::InputStream* stream,
                                             bool deleteStreamIfOpeningFails) override
    {
        // readString reads up to a zero byte or the end; anything but three words starting with
        // QZTEST is refused, and the stream is deleted only when the caller asked for that.
        const auto words = juce::StringArray::fromTokens(stream->readString(), " ", {});
        if (words.size() == 3 && words[0] == "QZTEST")
            return new Reader(stream, words[1].getDoubleValue(), words[2].getLargeIntValue());
        if (deleteStreamIfOpeningFails)
            delete stream;
        return nullptr;
    }

    // No writer: the tests only ever read this format.
    juce::AudioFormatWriter* createWriterFor(juce::OutputStream*, double, unsigned int, int,
                                             const juce::StringPairArray&, int) override
    {
        return nullptr;
    }
    using juce::AudioFormat::createWriterFor;

private:
    // Reports the described rate and length as 16-bit mono and never reads the stream again.
    struct Reader : juce::AudioFormatReader
    {
        Reader(juce::InputStream* stream, double rate, juce::int64 length)
            : juce::AudioFormatReader(stream, "Described test audio")
        {
            sampleRate = rate;
            bitsPerSample = 16;
            numChannels = 1;
            lengthInSamples = length;
        }

        bool readSamples(int* const* channels, int numChannels_, int offset, juce::int64,
                         int numSamples) override
        {
            juce::Thread::sleep(1);
            // Every requested channel gets silence; null channel pointers are skipped.
            for (int c = 0; c < numChannels_; ++c)
                if (channels[c] != nullptr)
                    juce::zeromem(channels[c] + offset, sizeof(int) * (size_t)numSamples);
            return true;
        }
    };
};

// One expected sentence: start and end in samples. Each sentence ends one sample before the next
// starts, and the last ends at the recording's length.
struct Sentence
{
    int start;
    int end;
    const char* text;             // UTF-8; nullptr: not checked
    const char* native = nullptr; // UTF-8; nullptr: not checked
};

// A named lyrics text and the sentences it must give.
struct LyricsCase
{
    const char* name;
    const char* lyrics;
    std::vector<Sentence> sentences;
};

// Names in stored order, so tests can check the order the course text writes them in.
juce::StringArray attributeNames(const juce::XmlElement& element)
{
    juce::StringArray names;
    for (int i = 0; i < element.getNumAttributes(); ++i)
        names.add(element.getAttributeName(i));
    return names;
}

/** The text in the given encoding, as iconv writes it. */
juce::MemoryBlock encodedAs(const juce::String& text, const char* encoding)
{
    juce::MemoryBlock encoded;
    const auto converter = iconv_open(encoding, "UTF-8");
    EXPECT_NE(converter, (iconv_t)-1) << encoding;
    // On an unknown encoding the failure is recorded and an empty block returned, so the case then
    // fails on its sentences instead of crashing.
    if (converter == (iconv_t)-1)
        return encoded;
    std::string input(text.toRawUTF8());
    // Four output bytes per input byte plus slack covers the encodings used here for UTF-8 input,
    // so one iconv call converts everything.
    std::vector<char> output(input.size() * 4 + 16);
    char* in = input.data();
    size_t inLeft = input.size();
    char* out = output.data();
    size_t outLeft = output.size();
    EXPECT_NE(iconv(converter, &in, &inLeft, &out, &outLeft), (size_t)-1) << encoding;
    iconv_close(converter);
    // output.size() - outLeft is the number of bytes iconv wrote.
    encoded.append(output.data(), output.size() - outLeft);
    return encoded;
}

/** Tells when a file has been read by anyone (opened for reading and closed again), from the
    moment it is made: for a test that must act while another thread works on what it read. */
class FileReadWatch
{
public:
    // IN_CLOSE_NOWRITE fires when a descriptor opened without write access is closed; only reads
    // after construction are seen.
    explicit FileReadWatch(const juce::File& file) : watch(inotify_init1(IN_CLOEXEC))
    {
        // If the watch can't be added, the descriptor is closed and -1 kept, which waitForRead
        // reports as no read.
        if (watch >= 0 && inotify_add_watch(watch, file.getFullPathName().toRawUTF8(), IN_CLOSE_NOWRITE) < 0)
        {
            close(watch);
            watch = -1;
        }
        EXPECT_GE(watch, 0) << "watching " << file.getFullPathName();
    }
    ~FileReadWatch()
    {
        if (watch >= 0)
            close(watch);
    }

    /** Whether the file was read before the time ran out. */
    bool waitForRead(int timeoutMs)
    {
        // poll returns 1 once an event is queued; the event is never read, so later calls would
        // return at once as well.
        pollfd readable{watch, POLLIN, 0};
        return watch >= 0 && poll(&readable, 1, timeoutMs) == 1;
    }

private:
    // The inotify descriptor, or -1.
    int watch;
    JUCE_DECLARE_NON_COPYABLE(FileReadWatch)
};

/** Every test gets the basic formats, the MP3 reader and the described test format as the process-wide
    format manager, a fixed clock (so the working set's stem is known) and no data folder. */
class ExAudioFileReaderTest : public testing::Test
{
protected:
    void SetUp() override
    {
        formats.registerBasicFormats();
        formats.registerFormat(new Mp3AudioFormat(), false);
        formats.registerFormat(new DescribedAudioFormat(), false);
        // formats is a member, so formatManager points at it for exactly the test's lifetime;
        // TearDown restores the saved pointer.
        previousFormats = formatManager;
        formatManager = &formats;

        // 15:30:07 on 2 April 2017 gives the stem 2017-0402-1530-07.
        Clock::setFixedTime(juce::Time(2017, 3, 2, 15, 30, 7, 0, true));
        dataFolder().deleteRecursively();
        // Audio and lyrics go in their own folder, removed separately in TearDown, so clearing the
        // working set never touches them.
        inputs = makeScratchFolder("qz-inputs");
    }

    void TearDown() override
    {
        formatManager = previousFormats;
        dataFolder().deleteRecursively();
        inputs.deleteRecursively();
    }

    static juce::File dataFolder()
    {
        return juce::File::getSpecialLocation(juce::File::userDocumentsDirectory).getChildFile("qz");
    }

    juce::File makeWav(const juce::String& name, double seconds, double rate = 44100.0, int channels = 1)
    {
        const auto file = inputs.getChildFile(name);
        // Names may hold a subfolder, as the non-ASCII test's does, so the parent is made first.
        EXPECT_TRUE(file.getParentDirectory().createDirectory().wasOk());
        EXPECT_TRUE(AudioFixtures::writeWav(
            file, AudioFixtures::silenceThenSine(channels, rate, 0.0, seconds, 440.0, 0.5f), rate));
        return file;
    }

    juce::File withLyrics(const juce::File& audio, const juce::String& lyrics)
    {
        // The lyrics sit beside the audio under the same name with .lrc, written as UTF-8 without
        // a byte order mark and with CRLF line ends.
        EXPECT_TRUE(audio.withFileExtension("lrc").replaceWithText(lyrics, false, false, "\r\n"));
        return audio;
    }

    juce::int64 lengthOf(const juce::File& audio)
    {
        std::unique_ptr<juce::AudioFormatReader> reader(formats.createReaderFor(audio));
        // -1 when no registered format opens the file.
        return reader == nullptr ? -1 : reader->lengthInSamples;
    }

    /** Makes a new working set, letting the progress window run to its end. */
    bool createLettingProgressRun(const juce::File& audio)
    {
        // Exactly one modal window, the progress window, must appear; an alert as well would fail
        // the count.
        ModalAnswerer answerer;
        answerer.letProgressRun();
        const bool created = DocumentManager::createCourseFiles(audio);
        EXPECT_EQ(answerer.seen().size(), 1u);
        if (!answerer.seen().empty())
        {
            EXPECT_EQ(answerer.seen()[0].kind, ModalAnswerer::Kind::progress);
            EXPECT_EQ(answerer.seen()[0].title, progressTitle);
        }
        return created;
    }

    std::unique_ptr<juce::XmlElement> courseText()
    {
        // nullptr when the course text is missing or isn't XML.
        return juce::parseXML(DocumentManager::TempDir().getChildFile(juce::String(stem) + ".xml"));
    }

    static juce::MemoryBlock frameworkOverviewOf(const juce::File& audio, bool compressed = false)
    {
        // The stream the framework's own thumbnail code makes for the same audio and formats; with
        // compressed set it is given as the bytes should stand on disk.
        return WaveformStreams::frameworkOverviewOf(audio, *formatManager, compressed);
    }

    static juce::MemoryBlock bytesOf(const juce::File& file)
    {
        juce::MemoryBlock bytes;
        file.loadFileAsData(bytes);
        return bytes;
    }

    static juce::MemoryBlock decompressed(const juce::File& smg)
    {
        return WaveformStreams::decompressed(smg);
    }

    /** Reads the waveform file back as the course model will. */
    static void expectWaveformOf(const juce::File& smg, juce::int64 length, double rate, int channels)
    {
        juce::MemoryBlock bytes;
        ASSERT_TRUE(smg.loadFileAsData(bytes)) << smg.getFullPathName();
        ASSERT_GT(bytes.getSize(), 2u);
        // A zlib header (not gzip) announcing the strongest compression.
        EXPECT_EQ((juce::uint8)bytes[0], 0x78);
        EXPECT_EQ((juce::uint8)bytes[1], 0xda);

        juce::GZIPDecompressorInputStream raw(new juce::FileInputStream(smg), true,
                                              juce::GZIPDecompressorInputStream::zlibFormat);
        // After decompression the stream must start with the thumbnail's "jatm" marker followed by
        // the int 64.
        char magic[4] = {};
        ASSERT_EQ(raw.read(magic, 4), 4);
        EXPECT_EQ(juce::String(magic, 4), "jatm");
        EXPECT_EQ(raw.readInt(), 64);

        // With no formats registered, everything the thumbnail knows comes from the stream itself.
        juce::AudioFormatManager noFormats;
        juce::AudioThumbnailCache cache(1);
        juce::AudioThumbnail thumbnail(1024, noFormats, cache);
        juce::GZIPDecompressorInputStream stream(new juce::FileInputStream(smg), true,
                                                 juce::GZIPDecompressorInputStream::zlibFormat);
        ASSERT_TRUE(thumbnail.loadFrom(stream));
        // Total length in seconds times the rate gives back the sample count, e.g. 1.0 s at 44100
        // Hz is 44100.
        EXPECT_EQ(juce::roundToInt(thumbnail.getTotalLength() * rate), length);
        EXPECT_EQ(thumbnail.getNumChannels(), channels);
        EXPECT_TRUE(thumbnail.isFullyLoaded());
        // A peak above 0.4 shows the stream holds signal, not only zeros.
        EXPECT_GT(thumbnail.getApproximatePeak(), 0.4f);
    }

    void expectSentences(const std::vector<Sentence>& expected, const juce::String& label)
    {
        // Counts, TotalSentences and each sentence's bounds are always checked; texts only where
        // the case gives them, so nullptr means "don't check" and "" means "must be empty".
        const auto course = courseText();
        ASSERT_NE(course, nullptr) << label;
        ASSERT_EQ(course->getNumChildElements(), (int)expected.size()) << label;
        EXPECT_EQ(course->getIntAttribute(CourseModel::TotalSentences), (int)expected.size()) << label;
        for (size_t i = 0; i < expected.size(); ++i)
        {
            const auto* sentence = course->getChildElement((int)i);
            EXPECT_EQ(sentence->getIntAttribute(CourseModel::StartSamples), expected[i].start)
                << label << " " << i;
            EXPECT_EQ(sentence->getIntAttribute(CourseModel::EndSamples), expected[i].end)
                << label << " " << i;
            if (expected[i].text != nullptr)
            {
                EXPECT_EQ(sentence->getStringAttribute(CourseModel::EnglishText),
                          juce::String::fromUTF8(expected[i].text))
                    << label << " " << i;
            }
            if (expected[i].native != nullptr)
            {
                EXPECT_EQ(sentence->getStringAttribute(CourseModel::ChineseText),
                          juce::String::fromUTF8(expected[i].native))
                    << label << " " << i;
            }
        }
    }

    // Owned by the fixture and reached through formatManager during the test.
    juce::AudioFormatManager formats;
    juce::AudioFormatManager* previousFormats = nullptr;
    juce::File inputs;
};
} // namespace

// Each non-WAV case makes a two-second WAV and converts it with an external encoder; MP3 lengths
// aren't exact, so for MP3 the course is compared only with the reader's own count.
TEST_F(ExAudioFileReaderTest, MakesTheWorkingSetFromEachFormat)
{
    struct FormatCase
    {
        const char* extension;
        juce::StringArray encoder; // {} for the WAV itself; "IN" and "OUT" stand for the files
        double rate;
        int channels;
        bool exactLength;
    };
    const FormatCase cases[] = {
        {"wav", {}, 44100.0, 1, true},
        {"flac", {"flac", "--silent", "--force", "-o", "OUT", "IN"}, 48000.0, 2, true},
        {"ogg", {"oggenc", "--quiet", "-o", "OUT", "IN"}, 22050.0, 2, true},
        {"mp3", {"lame", "--quiet", "IN", "OUT"}, 44100.0, 2, false},
    };
    for (const auto& c : cases)
    {
        const auto wav = makeWav(juce::String("source-") + c.extension + ".wav", 2.0, c.rate, c.channels);
        auto audio = wav;
        if (!c.encoder.isEmpty())
        {
            audio = inputs.getChildFile(juce::String("lesson.") + c.extension);
            auto command = c.encoder;
            // The IN and OUT placeholders become the real paths before the tool runs.
            command.set(command.indexOf("IN"), wav.getFullPathName());
            command.set(command.indexOf("OUT"), audio.getFullPathName());
            ASSERT_TRUE(AudioFixtures::runTool(command)) << c.extension;
        }
        const auto length = lengthOf(audio);
        ASSERT_GT(length, 0) << c.extension;
        if (c.exactLength)
        {
            // e.g. 2.0 s at 48000 Hz must read as 96000 samples.
            EXPECT_EQ(length, juce::roundToInt(2.0 * c.rate)) << c.extension;
        }

        // The fixed clock gives every case the same stem, so the previous case's working set is
        // removed first.
        DocumentManager::TempDir().deleteRecursively();
        ASSERT_TRUE(createLettingProgressRun(audio)) << c.extension;

        const auto course = courseText();
        ASSERT_NE(course, nullptr) << c.extension;
        EXPECT_EQ(course->getStringAttribute(CourseModel::AudioFile), audio.getFullPathName());
        EXPECT_EQ(course->getStringAttribute(CourseModel::CourseName), audio.getFileNameWithoutExtension());
        EXPECT_EQ(course->getStringAttribute(CourseModel::CourseLength), juce::String(length));
        ASSERT_EQ(course->getNumChildElements(), 1) << c.extension;
        const auto* whole = course->getFirstChildElement();
        // Without lyrics the one sentence carries only its bounds, no text attributes.
        EXPECT_EQ(attributeNames(*whole), juce::StringArray("StartSamples", "EndSamples"));
        EXPECT_EQ(whole->getStringAttribute(CourseModel::StartSamples), "0");
        EXPECT_EQ(whole->getStringAttribute(CourseModel::EndSamples), juce::String(length));

        const auto smg = DocumentManager::TempDir().getChildFile(juce::String(stem) + ".smg");
        expectWaveformOf(smg, length, c.rate, c.channels);
        // The overview is filled by our own job, in large blocks: it must be the very stream the
        // framework's loader would have made.
        EXPECT_TRUE(decompressed(smg) == frameworkOverviewOf(audio)) << c.extension;
        EXPECT_TRUE(bytesOf(smg) == frameworkOverviewOf(audio, true)) << c.extension;
        // Only the .xml and the .smg remain, with no scratch file beside them.
        EXPECT_EQ(DocumentManager::TempDir().getNumberOfChildFiles(juce::File::findFilesAndDirectories), 2);
    }
}

TEST_F(ExAudioFileReaderTest, ALongRecordingGivesTheFrameworksWaveformStreamAtLevelNine)
{
    // A minute and a half of stereo noise whose level wanders: its stream is compressed in several
    // pieces side by side, handed over in other pieces than the framework's saving makes.
    const double rate = 44100.0;
    // 90.5 × 44100 = 3991050, plus 17 gives 3991067 samples.
    const int length = (int)(90.5 * rate) + 17;
    juce::AudioBuffer<float> noise(2, length);
    // A fixed seed makes the noise, and so the expected stream, the same on every run.
    juce::Random random(7);
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < length; ++i)
            noise.setSample(channel, i,
                            (random.nextFloat() * 2.0f - 1.0f) *
                                (0.5f + 0.45f * std::sin((float)i / 9000.0f)));
    const auto audio = inputs.getChildFile("noise.wav");
    ASSERT_TRUE(AudioFixtures::writeWav(audio, noise, rate));

    ASSERT_TRUE(createLettingProgressRun(audio));
    const auto smg = DocumentManager::TempDir().getChildFile(juce::String(stem) + ".smg");
    EXPECT_TRUE(decompressed(smg) == frameworkOverviewOf(audio));
    const auto bytes = bytesOf(smg);
    ASSERT_GT(bytes.getSize(), 2u);
    EXPECT_EQ((juce::uint8)bytes[1], 0xda) << "marked as level 9";
    // Several pieces cost a few bytes each against the framework's single stream.
    const auto single = frameworkOverviewOf(audio, true).getSize();
    // The pieces may cost at most 1% more than the framework's single compressed stream.
    EXPECT_LT((double)bytes.getSize(), (double)single * 1.01);
}

// Used directly with false, ExAudioFileReader writes only the named waveform file into the folder
// it is given, making that folder itself, and writes no course text.
TEST_F(ExAudioFileReaderTest, WithoutTextOnlyTheWaveformIsWritten)
{
    const auto audio = makeWav("rendered.wav", 1.0);
    const auto folder = inputs.getChildFile("out");
    ModalAnswerer answerer;
    answerer.letProgressRun();
    ExAudioFileReader reader(audio, "course", folder);
    ASSERT_TRUE(reader.createCourseFiles(false));

    EXPECT_FALSE(folder.getChildFile("course.xml").exists());
    // One second at 44100 Hz mono: 44100 samples.
    expectWaveformOf(folder.getChildFile("course.smg"), 44100, 44100.0, 1);
}

// A non-ASCII subfolder and file name, and lyrics in German and Chinese, must come through
// unchanged in AudioFile, CourseName and the sentence texts.
TEST_F(ExAudioFileReaderTest, CourseTextAttributesComeInTheirOrderAndNonAsciiSurvives)
{
    const auto audio = withLyrics(makeWav(juce::String::fromUTF8("Hörbuch 课程/第一课.wav"), 3.0),
                                  juce::String::fromUTF8("[00:00.00]Grüß Gott\n[00:01.50]你好，世界"));
    ASSERT_TRUE(createLettingProgressRun(audio));

    const auto file = DocumentManager::TempDir().getChildFile(juce::String(stem) + ".xml");
    const auto text = file.loadFileAsString();
    EXPECT_TRUE(text.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>")) << text;
    EXPECT_FALSE(text.contains("DOCTYPE"));
    // Wrapped at 60: the root's attributes don't all stand on its first line.
    const auto rootLine =
        text.fromFirstOccurrenceOf("<COURSE", true, false).upToFirstOccurrenceOf("\n", false, false);
    EXPECT_FALSE(rootLine.contains("NowStatus")) << rootLine;

    const auto course = juce::parseXML(file);
    ASSERT_NE(course, nullptr);
    EXPECT_EQ(course->getTagName(), "COURSE");
    // Root attributes must come in exactly this order.
    EXPECT_EQ(attributeNames(*course),
              juce::StringArray("AudioFile", "LearnDate", "CourseName", "CourseLength", "TotalSentences",
                                "TotalNeedReview", "NextNeedReview", "NowStatus"));
    EXPECT_EQ(course->getStringAttribute("AudioFile"), audio.getFullPathName());
    // LearnDate is the fixed clock's time with seconds.
    EXPECT_EQ(course->getStringAttribute("LearnDate"), "2 Apr 2017 15:30:07");
    // CourseName is the file name without its folder or extension.
    EXPECT_EQ(course->getStringAttribute("CourseName"), juce::String::fromUTF8("第一课"));
    // 3 s at 44100 Hz = 132300 samples.
    EXPECT_EQ(course->getStringAttribute("CourseLength"), "132300");
    EXPECT_EQ(course->getStringAttribute("TotalSentences"), "2");
    EXPECT_EQ(course->getStringAttribute("TotalNeedReview"), "0");
    EXPECT_EQ(course->getStringAttribute("NextNeedReview"), "0");
    EXPECT_EQ(course->getStringAttribute("NowStatus"), "0");

    ASSERT_EQ(course->getNumChildElements(), 2);
    const auto* first = course->getFirstChildElement();
    EXPECT_EQ(first->getTagName(), "SENTENCE");
    EXPECT_EQ(attributeNames(*first),
              juce::StringArray("StartSamples", "EnglishText", "ChineseText", "NeedReview",
                                "NextIntervalDays", "TotalReviews", "CorrectTimes", "EndSamples"));
    EXPECT_EQ(first->getStringAttribute("EnglishText"), juce::String::fromUTF8("Grüß Gott"));
    EXPECT_EQ(course->getChildElement(1)->getStringAttribute("EnglishText"),
              juce::String::fromUTF8("你好，世界"));
    for (auto key : {"NeedReview", "NextIntervalDays", "TotalReviews", "CorrectTimes"})
        EXPECT_EQ(first->getStringAttribute(key), "0") << key;
    // With a single line at its time, ChineseText is still written, but empty.
    EXPECT_TRUE(first->hasAttribute("ChineseText"));
    EXPECT_EQ(first->getStringAttribute("ChineseText"), "");
}

// [00:02.50] is 2.5 × 44100 = 110250, so "One" spans 0 to 110249. A first line later than one
// second is pulled to 0, while one at exactly 1 s keeps 44100. A line at or past 5 s is dropped,
// and with no usable timed line the whole recording becomes one sentence.
TEST_F(ExAudioFileReaderTest, LyricsLinesBecomeSentences)
{
    // 5 s at 44100 Hz: 220500 samples.
    const LyricsCase cases[] = {
        {"two timed lines", "[00:00.00]One\n[00:02.50]Two", {{0, 110249, "One"}, {110250, 220500, "Two"}}},
        {"first line after a second starts at 0",
         "[00:03.00]Late\n[00:04.00]Later",
         {{0, 176399, "Late"}, {176400, 220500, "Later"}}},
        {"first line at exactly one second keeps its start",
         "[00:01.00]A\n[00:03.00]B",
         {{44100, 132299, "A"}, {132300, 220500, "B"}}},
        {"a title tag is no sentence",
         "[ti:Title]\n[00:00.00]Hello\n[00:04.00]Bye",
         {{0, 176399, "Hello", ""}, {176400, 220500, "Bye"}}},
        {"text lines only give the whole recording", "just words\nmore words\n", {{0, 220500, ""}}},
        {"stray and blank lines drop only themselves",
         "\n[00:00.00]A\nstray words\n   \n\t\n[00:02.00]B\n",
         {{0, 88199, "A"}, {88200, 220500, "B"}}},
        {"several tags: the text after the last at each of the times",
         "[00:00.00]A\n  [00:02.00][00:04.00]  Both  ",
         {{0, 88199, "A"}, {88200, 176399, "Both  "}, {176400, 220500, "Both  "}}},
        {"lines are sorted by time",
         "[00:03.00]C\n[00:00.00]A\n[00:01.50]B",
         {{0, 66149, "A"}, {66150, 132299, "B"}, {132300, 220500, "C"}}},
        {"a line at or past the end is dropped",
         "[00:00.00]A\n[00:02.00]B\n[00:05.00]End\n[00:07.00]Past",
         {{0, 88199, "A"}, {88200, 220500, "B"}}},
        {"only lines past the end give the whole recording", "[00:06.00]X", {{0, 220500, ""}}},
        {"a repeated time gives one sentence: the first line foreign, the second native",
         "[00:00.00]A\n[00:02.00]B\n[00:02.00]C",
         {{0, 88199, "A", ""}, {88200, 220500, "B", "C"}}},
        {"a signed time starts at 0", "[-00:02.00]N\n[00:02.00]B", {{0, 88199, "N"}, {88200, 220500, "B"}}},
    };
    // One audio file serves every case; only its .lrc is rewritten, so each case's lyrics replace
    // the last one's.
    const auto audio = makeWav("lesson.wav", 5.0);
    for (const auto& c : cases)
    {
        withLyrics(audio, c.lyrics);
        // Each case makes a fresh working set under the same stem.
        DocumentManager::TempDir().deleteRecursively();
        ASSERT_TRUE(createLettingProgressRun(audio)) << c.name;
        expectSentences(c.sentences, c.name);
    }
}

TEST_F(ExAudioFileReaderTest, LyricsTimesAreMinutesSecondsAndADecimalFraction)
{
    // 100 s at 44100 Hz; every position truncates toward zero, but a time that names a sample
    // exactly (3.64 s is sample 160524) is that sample.
    const auto audio = withLyrics(makeWav("times.wav", 100.0),
                                  "[00:00.00]a\n[00:01.5]b\n[00:03.640]c\n[01:02]d\n[01:02.50]e\n"
                                  "[ 00:10.25 ]f\n[00:02.01]g\n[00:04:50]h\n[00:05.123456]i\n"
                                  "[00:07.xx]not a time\n[00:08]\n");
    ASSERT_TRUE(createLettingProgressRun(audio));
    // Sentences follow the times, so g at 2.01 s falls between b and c. 5.123456 s is 225944.4
    // samples, truncated to 225944. "[00:07.xx]" isn't a time, so its line is dropped, while
    // "[00:08]" is a time without text and still makes a sentence. The last ends at 100 × 44100 =
    // 4410000.
    expectSentences({{0, 66149, "a"},
                     {66150, 88640, "b"},      // 1.5 s
                     {88641, 160523, "g"},     // 2.01 s
                     {160524, 198449, "c"},    // 3.640 s: milliseconds
                     {198450, 225943, "h"},    // 00:04:50, hundredths after a second colon
                     {225944, 352799, "i"},    // 5.123456 s
                     {352800, 452024, ""},     // 8 s, no text
                     {452025, 2734199, "f"},   // 10.25 s, blanks inside the tag
                     {2734200, 2756249, "d"},  // 62 s: no fraction, whole seconds
                     {2756250, 4410000, "e"}}, // 62.5 s
                    "times");
}

// An offset is milliseconds taken off every time: offset 500 moves 1.00 s to 0.5 s, sample 22050,
// and -250 moves 0 to 0.25 s, sample 11025. Lines of one time pair up in file order as foreign,
// then native, and further ones join the native text after a space, empty ones adding nothing.
TEST_F(ExAudioFileReaderTest, LyricsMetadataOffsetsSharedTimesAndWordTimes)
{
    // 5 s at 44100 Hz: 220500 samples.
    const LyricsCase cases[] = {
        {"metadata tags are no sentences and no times",
         "[ti:Lesson]\n[ar:Teacher]\n[al:]\n[by:]\n[re:Editor]\n[ve:1.0]\n[length:00:12]\n[ti:]\n"
         "[00:00.50]One\n[00:02.00]Two",
         {{22050, 88199, "One", ""}, {88200, 220500, "Two", ""}}},
        {"a positive offset makes every line come earlier",
         "[offset:500]\n[00:01.00]A\n[00:03.00]B",
         {{22050, 110249, "A"}, {110250, 220500, "B"}}},
        {"a negative offset makes every line come later",
         "[offset:-250]\n[00:00.00]A\n[00:02.00]B",
         {{11025, 99224, "A"}, {99225, 220500, "B"}}},
        {"an offset tag counts wherever it stands, in any letter case and with a plus",
         "[00:02.00]A\n[00:04.00]B\n[Offset:+1000]",
         {{44100, 132299, "A"}, {132300, 220500, "B"}}},
        {"an offset before the start of the audio starts at 0",
         "[offset:1500]\n[00:01.00]A\n[00:03.00]B",
         {{0, 66149, "A"}, {66150, 220500, "B"}}},
        {"bilingual lines of one time: the first is foreign, the second native",
         "[00:00.00]Good morning\n[00:00.00]早上好\n[00:02.00]Thank you\n[00:02.00]谢谢\n"
         "[00:03.00]Bye\n[00:03.00]再见\n[00:04.00]See you\n[00:04.00]回头见",
         {{0, 88199, "Good morning", "早上好"},
          {88200, 132299, "Thank you", "谢谢"},
          {132300, 176399, "Bye", "再见"},
          {176400, 220500, "See you", "回头见"}}},
        {"lines of one time keep their order however the times are sorted",
         "[00:03.00]C\n[00:03.00]丙\n[00:00.00]A\n[00:02.00]B\n[00:00.00]甲\n[00:02.00]乙",
         {{0, 88199, "A", "甲"}, {88200, 132299, "B", "乙"}, {132300, 220500, "C", "丙"}}},
        {"further lines of one time join the native text",
         "[00:00.00]A\n[00:00.00]甲\n[00:00.00]jiǎ\n[00:00.00]\n[00:02.00]B",
         {{0, 88199, "A", "甲 jiǎ"}, {88200, 220500, "B", ""}}},
        {"word times are no text",
         "[00:00.00]<00:00.50>Good <00:00.90>morning\n[00:02.00]<00:02.00> Thank <00:02.40>you<00:02.80>",
         {{0, 88199, "Good morning"}, {88200, 220500, "Thank you"}}},
        {"angle brackets and brackets that hold no time stay text",
         "[00:00.00]a <b> c\n[00:02.00][Chorus] la la",
         {{0, 88199, "a <b> c"}, {88200, 220500, "[Chorus] la la"}}},
    };
    const auto audio = makeWav("lesson.wav", 5.0);
    for (const auto& c : cases)
    {
        // The cases hold Chinese characters in UTF-8 literals, so they are decoded as UTF-8.
        withLyrics(audio, juce::String::fromUTF8(c.lyrics));
        DocumentManager::TempDir().deleteRecursively();
        ASSERT_TRUE(createLettingProgressRun(audio)) << c.name;
        expectSentences(c.sentences, c.name);
    }
}

// Lyrics given as raw bytes, including zero bytes kept by the s suffix, byte order marks and
// broken UTF-8. No line may vanish and none may shift to another time. With offset +6000, the 1 s
// line falls before 0 and is dropped, the 5 s line lands at 0, and 9 s and 13 s become 132300 and
// 308700.
TEST_F(ExAudioFileReaderTest, LyricsLinesAreNeitherLostNorMisplaced)
{
    struct BytesCase
    {
        std::string name;
        std::string bytes;
        std::vector<Sentence> sentences;
    };
    // Keeps every byte of the block, zero bytes included, which a C string would cut off.
    const auto bytesOf = [](const juce::MemoryBlock& block)
    { return std::string(static_cast<const char*>(block.getData()), block.getSize()); };
    const std::string fiveLines =
        "[00:01.00]one \xe4\xb8\x80\n[00:03.00]two\n[00:05.00]three\n[00:07.00]four\n[00:09.00]five\n";
    const auto bilingual = juce::String::fromUTF8("[00:01.00]Good morning\r\n[00:01.00]早上好\r\n"
                                                  "[00:05.00]Thank you\r\n[00:05.00]谢谢\r\n");
    // At 12 s, [00:05.00] is 220500, so "Good morning" spans 44100 to 220499 and "Thank you" runs
    // to 529200.
    const std::vector<Sentence> bilingualSentences = {{44100, 220499, "Good morning", "早上好"},
                                                      {220500, 529200, "Thank you", "谢谢"}};
    // The five-line layout shared by the damaged-UTF-8 cases, with only the second line's text
    // varying; the first line at exactly 1 s keeps 44100.
    const auto damaged = [](const char* text) -> std::vector<Sentence>
    {
        return {{44100, 132299, "one \xe4\xb8\x80", ""},
                {132300, 220499, text, ""},
                {220500, 308699, "three", ""},
                {308700, 396899, "four", ""},
                {396900, 529200, "five", ""}};
    };
    // 12 s at 44100 Hz: 529200 samples.
    const BytesCase cases[] = {
        {"a NUL byte is left out and the later lines stay",
         "[00:01.00]first\0hidden\n[00:05.00]second\n[00:09.00]third"s,
         {{44100, 220499, "firsthidden", ""}, {220500, 396899, "second", ""}, {396900, 529200, "third", ""}}},
        {"zero bytes padding the end are left out",
         "[00:01.00]one\n[00:05.00]two" + std::string(64, '\0'),
         {{44100, 220499, "one", ""}, {220500, 529200, "two", ""}}},
        {"UTF-8 with a mark and a lone 0xF0 before a line end",
         "\xef\xbb\xbf[00:01.00]one "
         "\xe4\xb8\x80\n[00:03.00]two\xf0\n[00:05.00]three\n[00:07.00]four\n[00:09.00]five\n",
         damaged("two\xef\xbf\xbd")},
        {"UTF-8 with a mark and a lone 0xC0 before a line end",
         "\xef\xbb\xbf[00:01.00]one "
         "\xe4\xb8\x80\n[00:03.00]two\xc0\r\n[00:05.00]three\n[00:07.00]four\n[00:09.00]five",
         damaged("two\xef\xbf\xbd")},
        {"UTF-8 without a mark and a lone 0xF0 before a line end",
         "[00:01.00]one \xe4\xb8\x80\n[00:03.00]two\xf0\n[00:05.00]three\n[00:07.00]four\n[00:09.00]five\n",
         damaged("two\xef\xbf\xbd")},
        {"UTF-8 with a mark, undamaged", "\xef\xbb\xbf" + fiveLines, damaged("two")},
        {"UTF-16LE without a mark", bytesOf(encodedAs(bilingual, "UTF-16LE")), bilingualSentences},
        {"UTF-16BE without a mark", bytesOf(encodedAs(bilingual, "UTF-16BE")), bilingualSentences},
        {"a line under several tags is a sentence at each of its times",
         "[00:00.00]A\n[00:03.00][00:09.00]chorus line\n[00:06.00]B\n",
         {{0, 132299, "A", ""},
          {132300, 264599, "chorus line", ""},
          {264600, 396899, "B", ""},
          {396900, 529200, "chorus line", ""}}},
        {"a line under several tags takes the translation of its own time only",
         "[00:03.00][00:09.00]chorus line\n[00:03.00]\xe5\x89\xaf\xe6\xad\x8c\n[00:06.00]B\n"
         "[00:09.00][00:09.00]twice\n",
         {{0, 264599, "chorus line", "\xe5\x89\xaf\xe6\xad\x8c"},
          {264600, 396899, "B", ""},
          {396900, 529200, "chorus line", "twice"}}},
        {"an offset that moves lines before the start: the line shown at 0 starts the first sentence",
         "[offset:+6000]\n[00:01.00]first\n[00:05.00]second\n[00:09.00]third\n[00:13.00]fourth\n",
         {{0, 132299, "second", ""}, {132300, 308699, "third", ""}, {308700, 529200, "fourth", ""}}},
        {"an offset that moves a line and its translation before the start",
         "[offset:+3000]\n[00:01.00]gone\n[00:01.00]\xe6\xb2\xa1\n[00:02.00]shown\n[00:02.00]\xe6\x98\xbe\n"
         "[00:06.00]later\n",
         {{0, 132299, "shown", "\xe6\x98\xbe"}, {132300, 529200, "later", ""}}},
    };
    const auto audio = makeWav("lesson.wav", 12.0);
    for (const auto& c : cases)
    {
        // replaceWithData writes the bytes as they are, so marks, zeros and broken sequences reach
        // the reader.
        ASSERT_TRUE(audio.withFileExtension("lrc").replaceWithData(c.bytes.data(), c.bytes.size()));
        DocumentManager::TempDir().deleteRecursively();
        ASSERT_TRUE(createLettingProgressRun(audio)) << c.name;
        expectSentences(c.sentences, c.name);
    }
}

TEST_F(ExAudioFileReaderTest, LyricsFilesAreReadInTheEncodingsTheyComeIn)
{
    const char* const simplified = "[ti:第一课]\n[ar:老师]\n"
                                   "[00:00.50]Good morning, everyone.\n[00:00.50]大家早上好。\n"
                                   "[00:03.640]Today we are going to learn how to order food.\n"
                                   "[00:03.640]今天我们要学习怎样点菜。\n"
                                   "[00:07.20]Please listen carefully and repeat after me.\n"
                                   "[00:07.20]请仔细听，然后跟我读。\n";
    // 0.5 s, 3.64 s and 7.2 s give 22050, 160524 and 317520; the last sentence ends at 10 s =
    // 441000.
    const std::vector<Sentence> simplifiedSentences = {
        {22050, 160523, "Good morning, everyone.", "大家早上好。"},
        {160524, 317519, "Today we are going to learn how to order food.", "今天我们要学习怎样点菜。"},
        {317520, 441000, "Please listen carefully and repeat after me.", "请仔细听，然后跟我读。"}};
    // Characters that GBK lacks: GB18030 writes them in four bytes, UTF-16 the emoji as a pair.
    const char* const beyondGbk = "[00:00.50]Good morning, everyone.\n[00:00.50]大家早上好。\n"
                                  "[00:03.640]Today we are going to learn how to order food.\n"
                                  "[00:03.640]今天我们要学习怎样点菜，señor 😀。\n"
                                  "[00:07.20]Please listen carefully and repeat after me.\n"
                                  "[00:07.20]请仔细听，然后跟我读。\n";
    const std::vector<Sentence> beyondGbkSentences = {simplifiedSentences[0],
                                                      {160524, 317519,
                                                       "Today we are going to learn how to order food.",
                                                       "今天我们要学习怎样点菜，señor 😀。"},
                                                      simplifiedSentences[2]};
    const char* const traditional = "[00:00.50]Good morning, everyone.\n[00:00.50]大家早安。\n"
                                    "[00:03.640]Today we are going to learn how to order food.\n"
                                    "[00:03.640]今天我們要學習怎樣點菜。\n"
                                    "[00:07.20]Please listen carefully and repeat after me.\n"
                                    "[00:07.20]請仔細聽，然後跟我讀。\n";
    const std::vector<Sentence> traditionalSentences = {
        {22050, 160523, "Good morning, everyone.", "大家早安。"},
        {160524, 317519, "Today we are going to learn how to order food.", "今天我們要學習怎樣點菜。"},
        {317520, 441000, "Please listen carefully and repeat after me.", "請仔細聽，然後跟我讀。"}};

    struct EncodingCase
    {
        const char* encoding; // as iconv names it
        std::vector<juce::uint8> byteOrderMark;
        const char* lyrics;
        // Refers to the vectors declared above, which outlive the loop.
        const std::vector<Sentence>& sentences;
    };
    const EncodingCase cases[] = {
        {"UTF-8", {}, simplified, simplifiedSentences},
        {"UTF-8", {0xef, 0xbb, 0xbf}, beyondGbk, beyondGbkSentences},
        {"UTF-16LE", {0xff, 0xfe}, beyondGbk, beyondGbkSentences},
        {"UTF-16BE", {0xfe, 0xff}, beyondGbk, beyondGbkSentences},
        {"GBK", {}, simplified, simplifiedSentences},
        {"GB18030", {}, simplified, simplifiedSentences},
        {"GB18030", {}, beyondGbk, beyondGbkSentences},
        {"BIG5", {}, traditional, traditionalSentences},
    };
    const auto audio = makeWav("lesson.wav", 10.0);
    for (const auto& c : cases)
    {
        // The first four characters of the middle native line are added so that cases sharing an
        // encoding get different labels.
        const auto label = juce::String(c.encoding) + (c.byteOrderMark.empty() ? "" : " with mark") + " " +
                           juce::String(c.sentences[1].native).substring(0, 4);
        // The mark, if any, is written before iconv's output, which adds none for these encoding
        // names.
        juce::MemoryBlock bytes(c.byteOrderMark.data(), c.byteOrderMark.size());
        const auto encoded = encodedAs(juce::String::fromUTF8(c.lyrics), c.encoding);
        bytes.append(encoded.getData(), encoded.getSize());
        ASSERT_TRUE(audio.withFileExtension("lrc").replaceWithData(bytes.getData(), bytes.getSize()));
        DocumentManager::TempDir().deleteRecursively();
        ASSERT_TRUE(createLettingProgressRun(audio)) << label;
        expectSentences(c.sentences, label);
    }
}

// The lyrics file must have the audio's exact base name, with its extension in any letter case.
// When several match, the lower-case lesson.lrc wins; a base name in other case, or more text
// after .lrc, is not taken.
TEST_F(ExAudioFileReaderTest, TheLyricsFileIsFoundWhateverTheLetterCaseOfItsExtension)
{
    struct FindCase
    {
        const char* name;
        juce::StringArray lyricsFiles; // written in this order, each with its own name as text
        const char* found;             // nullptr: none
    };
    const FindCase cases[] = {
        {"capitals", {"lesson.LRC"}, "lesson.LRC"},
        {"mixed case", {"lesson.Lrc"}, "lesson.Lrc"},
        {"the lower-case one first", {"lesson.LRC", "lesson.lrc"}, "lesson.lrc"},
        {"another name's lyrics are not this one's",
         {"Lesson.LRC", "lesson2.lrc", "lesson.lrc.txt"},
         nullptr},
    };
    for (const auto& c : cases)
    {
        inputs.deleteRecursively();
        const auto audio = makeWav("lesson.wav", 3.0);
        for (const auto& name : c.lyricsFiles)
            ASSERT_TRUE(inputs.getChildFile(name).replaceWithText("[00:00.00]" + name + "\n[00:02.00]Two"));
        DocumentManager::TempDir().deleteRecursively();
        ASSERT_TRUE(createLettingProgressRun(audio)) << c.name;
        // Without lyrics the whole 3 s, 132300 samples, is one sentence.
        if (c.found == nullptr)
            expectSentences({{0, 132300, ""}}, c.name);
        else
            expectSentences({{0, 88199, c.found}, {88200, 132300, "Two"}}, c.name);
    }
}

// Recordings of 0.5 s or less are refused, as are text, a WAV cut after 30 bytes, a zero sample
// rate and a missing file. Each shows one info alert and leaves no temporary folder.
TEST_F(ExAudioFileReaderTest, ShortOrUnreadableAudioIsRefused)
{
    struct RefusalCase
    {
        const char* name;
        std::function<juce::File()> make;
    };
    const RefusalCase cases[] = {
        {"0.4 s", [this] { return makeWav("short.wav", 0.4); }},
        {"exactly 0.5 s", [this] { return makeWav("half.wav", 0.5); }},
        {"not audio",
         [this]
         {
             const auto f = inputs.getChildFile("text.wav");
             f.replaceWithText("this is no audio at all, just words in a file");
             return f;
         }},
        {"cut inside its header",
         [this]
         {
             const auto f = makeWav("cut.wav", 2.0);
             juce::MemoryBlock bytes;
             f.loadFileAsData(bytes);
             f.replaceWithData(bytes.getData(), 30);
             return f;
         }},
        {"sample rate 0",
         [this]
         {
             const auto f = inputs.getChildFile("norate.described");
             DescribedAudioFormat::write(f, 0, 44100);
             return f;
         }},
        {"missing", [this] { return inputs.getChildFile("gone.wav"); }},
    };
    for (const auto& c : cases)
    {
        const auto audio = c.make();
        ModalAnswerer answerer;
        // The alert is answered with OK; the count check below fails if a progress window came
        // first.
        answerer.press("OK");
        EXPECT_FALSE(DocumentManager::createCourseFiles(audio)) << c.name;
        ASSERT_EQ(answerer.seen().size(), 1u) << c.name;
        EXPECT_EQ(answerer.seen()[0].kind, ModalAnswerer::Kind::alert) << c.name;
        EXPECT_EQ(answerer.seen()[0].title, "Ah oh") << c.name;
        EXPECT_EQ(answerer.seen()[0].message, "Invalid audio file!") << c.name;
        EXPECT_EQ(answerer.seen()[0].icon, juce::MessageBoxIconType::InfoIcon) << c.name;
        EXPECT_FALSE(DocumentManager::TempDir().exists()) << c.name;
    }

    // Just over half a second is long enough.
    ASSERT_TRUE(createLettingProgressRun(makeWav("enough.wav", 0.51)));
    // 0.51 × 44100 = 22491 samples, just past the 22050 of half a second.
    EXPECT_EQ(courseText()->getStringAttribute(CourseModel::CourseLength), "22491");
}

TEST_F(ExAudioFileReaderTest, RecordingsLongerThanACourseCanHoldAreRefusedBeforeAnythingIsWritten)
{
    // An 8-bit mono WAV file of 2^31 samples (3.1 hours at 192 kHz), sparse on the disk.
    constexpr juce::int64 samples = juce::int64(1) << 31;
    const auto wav = inputs.getChildFile("night.wav");
    {
        // A 44-byte PCM header for 8-bit mono at 192000 Hz, so the byte rate equals the sample
        // rate and each sample takes one byte.
        juce::MemoryOutputStream header;
        header.write("RIFF", 4);
        header.writeInt((int)(36 + samples));
        header.write("WAVEfmt ", 8);
        header.writeInt(16);
        header.writeShort(1); // PCM
        header.writeShort(1);
        header.writeInt(192000);
        header.writeInt(192000);
        header.writeShort(1);
        header.writeShort(8);
        header.write("data", 4);
        header.writeInt((int)samples);
        ASSERT_TRUE(wav.replaceWithData(header.getData(), header.getDataSize()));
        // truncate grows the file to the header plus 2^31 bytes without writing them, so the
        // reader sees the full announced length.
        ASSERT_EQ(truncate(wav.getFullPathName().toRawUTF8(), (off_t)(header.getDataSize() + samples)), 0);
    }
    // Described files can announce lengths that no file on the disk has to hold.
    const auto described = [this](const char* name, int rate, juce::int64 length)
    {
        const auto file = inputs.getChildFile(name);
        EXPECT_TRUE(DescribedAudioFormat::write(file, rate, length));
        return file;
    };

    const struct
    {
        const char* name;
        juce::File audio;
        bool refused;
    } cases[] = {
        {"a WAV file of 2^31 samples", wav, true},
        {"2^31 - 1 samples, 13.5 hours at 44.1 kHz", described("long.described", 44100, samples - 1), true},
        {"the longest a course holds", described("longest.described", 44100, samples - 2), false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ModalAnswerer answerer;
        if (c.refused)
            answerer.press("OK");
        else
            answerer.cancelProgressAfter(100);
        EXPECT_FALSE(DocumentManager::createCourseFiles(c.audio));
        ASSERT_EQ(answerer.seen().size(), 1u);
        if (c.refused)
        {
            EXPECT_EQ(answerer.seen()[0].kind, ModalAnswerer::Kind::alert);
            EXPECT_EQ(answerer.seen()[0].title, "Ah oh");
            EXPECT_EQ(answerer.seen()[0].message, "This recording is too long to be made into a course. "
                                                  "Please split it into shorter parts.");
        }
        else
        {
            // Not refused: the waveform job starts, and the learner cancels it.
            EXPECT_EQ(answerer.seen()[0].kind, ModalAnswerer::Kind::progress);
        }
        EXPECT_FALSE(DocumentManager::TempDir().exists());
    }
}

TEST_F(ExAudioFileReaderTest, CancelledWaveformJobFailsAndLeavesNoTemporaryFolder)
{
    const auto slow = inputs.getChildFile("hour.described");
    // 8000 × 3600 = 28800000 samples, an hour that the 1 ms-per-block reader can't finish during
    // the test.
    ASSERT_TRUE(DescribedAudioFormat::write(slow, 8000, 8000 * 3600));

    {
        // The job itself still writes what it had loaded, but the course text comes only after a
        // whole waveform file: a kill during the job leaves no course text for the next start to
        // reopen beside a waveform file that is missing or cut short.
        const auto folder = inputs.getChildFile("direct");
        ModalAnswerer answerer;
        // Cancel is pressed 300 ms after the progress window appears.
        answerer.cancelProgressAfter(300);
        ExAudioFileReader reader(slow, "course", folder);
        EXPECT_FALSE(reader.createCourseFiles(true));
        ASSERT_EQ(answerer.seen().size(), 1u);
        EXPECT_EQ(answerer.seen()[0].kind, ModalAnswerer::Kind::progress);
        EXPECT_TRUE(answerer.seen()[0].buttons.contains("Cancel"));
        EXPECT_FALSE(folder.getChildFile("course.xml").exists());
        EXPECT_TRUE(folder.getChildFile("course.smg").existsAsFile());
    }

    ModalAnswerer answerer;
    answerer.cancelProgressAfter(300);
    // Through DocumentManager the same cancel removes the whole temporary folder, the partial
    // waveform included.
    EXPECT_FALSE(DocumentManager::createCourseFiles(slow));
    ASSERT_EQ(answerer.seen().size(), 1u) << "a cancel shows no message";
    EXPECT_EQ(answerer.seen()[0].title, progressTitle);
    EXPECT_FALSE(DocumentManager::TempDir().exists());
}

TEST_F(ExAudioFileReaderTest, CancelWhileALongLyricsFileIsReadMakesNothing)
{
    // The lyrics are read on the job, behind the progress window, so that its Cancel stops their
    // reading as it stops the waveform's. Cancel is pressed as soon as the lyrics file has been
    // read, while their long parse runs; the slow ten-hour recording keeps the job running long
    // after it, so the press comes while the job runs however fast the parse was. Lyrics read
    // only after the job would be read when Cancel can no longer stop anything.
    const auto slow = inputs.getChildFile("ten-hours.described");
    // 8000 × 3600 × 10 = 288000000 samples.
    ASSERT_TRUE(DescribedAudioFormat::write(slow, 8000, 8000 * 3600 * 10));
    // As many long lines as the largest lyrics file that qZ reads holds.
    juce::MemoryOutputStream lyrics;
    // Each line has minutes and seconds of i % 60 and two word times, so the parse has many timed
    // lines to handle; lines are added until the data is within 100 bytes of the largest size
    // read.
    for (int i = 0; lyrics.getDataSize() < (size_t)OutsideFile::largestLyricsBytes - 100; ++i)
        lyrics << "[" << (i % 60) << ":" << (i % 60) << ".50]<00:00.10>a <00:00.20>line of words\n";
    const auto lyricsFile = slow.withFileExtension("lrc");
    ASSERT_TRUE(lyricsFile.replaceWithData(lyrics.getData(), lyrics.getDataSize()));

    // The watch is set before createCourseFiles, so the read can't happen unseen.
    FileReadWatch watch(lyricsFile);
    bool readBehindTheWindow = false;
    ModalAnswerer answerer;
    // Runs when the progress window opens: it waits up to 20 s for the lyrics file to be read,
    // then presses Cancel.
    answerer.handle(
        [&](juce::Component& window)
        {
            readBehindTheWindow = watch.waitForRead(20000);
            if (auto* cancel = ModalAnswerer::findButton(window, "Cancel"))
                cancel->triggerClick();
        });
    EXPECT_FALSE(DocumentManager::createCourseFiles(slow));
    answerer.expectDone();
    EXPECT_TRUE(readBehindTheWindow) << "the lyrics are read while the progress window is open";
    ASSERT_EQ(answerer.seen().size(), 1u) << "a cancel shows no message";
    EXPECT_EQ(answerer.seen()[0].kind, ModalAnswerer::Kind::progress);
    EXPECT_FALSE(DocumentManager::TempDir().exists());
}

TEST_F(ExAudioFileReaderTest, WriteFailuresAreShownAndLeaveNoTemporaryFolder)
{
    const auto audio = makeWav("lesson.wav", 1.0);
    const auto temp = DocumentManager::TempDir();

    // No file can be written where a file stands in for the folder: the waveform job, which
    // comes first, fails.
    ASSERT_TRUE(temp.getParentDirectory().createDirectory().wasOk());
    // A file at TempDir's path keeps the folder from being made.
    ASSERT_TRUE(temp.replaceWithText("in the way"));
    {
        ModalAnswerer answerer;
        answerer.letProgressRun();
        answerer.press("OK");
        EXPECT_FALSE(DocumentManager::createCourseFiles(audio));
        // Two windows: the progress window, then the failure message, answered with OK.
        ASSERT_EQ(answerer.seen().size(), 2u);
        EXPECT_EQ(answerer.seen()[1].title, "Message");
        EXPECT_EQ(answerer.seen()[1].message, "Create course files failed!");
        // The file that stood for the folder is gone as well, so the next step can make a real
        // folder there.
        EXPECT_FALSE(temp.exists());
    }

    // The waveform file can't be written where a folder of its name stands.
    ASSERT_TRUE(temp.getChildFile(juce::String(stem) + ".smg/blocker").create().wasOk());
    {
        ModalAnswerer answerer;
        answerer.letProgressRun();
        answerer.press("OK");
        EXPECT_FALSE(DocumentManager::createCourseFiles(audio));
        ASSERT_EQ(answerer.seen().size(), 2u);
        EXPECT_EQ(answerer.seen()[0].kind, ModalAnswerer::Kind::progress);
        EXPECT_EQ(answerer.seen()[1].title, "Message");
        EXPECT_EQ(answerer.seen()[1].message, "Create course files failed!");
        EXPECT_FALSE(temp.exists());
    }

    // The course text, written last, can't take its name where a folder of that name stands.
    ASSERT_TRUE(temp.getChildFile(juce::String(stem) + ".xml/blocker").create().wasOk());
    {
        ModalAnswerer answerer;
        answerer.letProgressRun();
        answerer.press("OK");
        EXPECT_FALSE(DocumentManager::createCourseFiles(audio));
        ASSERT_EQ(answerer.seen().size(), 2u);
        EXPECT_EQ(answerer.seen()[1].message, "Create course files failed!");
        EXPECT_FALSE(temp.exists());
    }
}
