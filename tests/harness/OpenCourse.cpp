/*
 * Opens a course in a course model for tests and checks what the model and its views then hold. A
 * working set built from a generated or given recording supplies the course text, and the
 * controller owns the model that loads it. Static helpers build sentence ranges, predict rendered
 * lengths and compare a course text's layout against them. The message-loop helpers all rest on
 * pumpUntil, which the tests use to wait out asynchronous work and the window manager.
 */
#include "harness/OpenCourse.h"

#include "engine/CourseModel.h"
#include "workspace/CourseController.h"
#include "workspace/sentences/PageSentence.h"

// Members start in declaration order, so the process-wide objects exist before the working set and
// the controller that use them.
OpenCourse::OpenCourse() : set(10.0, rate), controller(std::make_unique<CourseController>()) {}

OpenCourse::OpenCourse(const juce::AudioBuffer<float>& recording)
    : set(recording, rate), controller(std::make_unique<CourseController>())
{
}

OpenCourse::~OpenCourse()
{
    // The model saves while it goes; the process-wide objects it uses go after it.
    controller.reset();
}

// Ends are inclusive: lengths {100, 50} give 0..99 and 100..149; a length of 0 gives an end one
// before its start.
std::vector<OpenCourse::Sentence> OpenCourse::contiguous(const std::vector<int>& lengths)
{
    std::vector<Sentence> sentences;
    int start = 0;
    for (const int length : lengths)
    {
        Sentence s;
        s.start = start;
        s.end = start + length - 1;
        sentences.push_back(s);
        start += length;
    }
    return sentences;
}

std::vector<OpenCourse::Sentence> OpenCourse::unevenlyCut(int recordingSamples, int count)
{
    // Each start is the even share i * recordingSamples / count plus (i * 37) % 11, an offset of 0
    // to 10; for 1000 samples and 4 sentences the starts are 0, 254, 508 and 751. The first always
    // starts at 0, and count must be at least 1 because back() is used.
    std::vector<Sentence> sentences((size_t)count);
    for (int i = 0; i < count; ++i)
        sentences[(size_t)i].start = recordingSamples * i / count + (i * 37) % 11;
    // Each end is one before the next start, so the sentences leave no gap; with the starts above
    // the ends are 253, 507, 750 and then 1000.
    for (int i = 0; i + 1 < count; ++i)
        sentences[(size_t)i].end = sentences[(size_t)i + 1].start - 1;
    sentences.back().end = recordingSamples;
    return sentences;
}

// The reader must be present. A sentence's inclusive length is cut to what the recording holds
// from its start, then scaled by whole-number rates: 44100 samples at 44100 rendered at 22050 give
// 22050.
std::vector<juce::int64> OpenCourse::renderedLengths(const CourseModel& m, double renderRate)
{
    const auto* reader = m.getReader();
    std::vector<juce::int64> lengths;
    for (int i = 0; i < m.getNumSentences(); ++i)
    {
        const juce::int64 start = (int)m.getValue(i, CourseModel::StartSamples);
        const juce::int64 end = (int)m.getValue(i, CourseModel::EndSamples);
        const auto samples = juce::jmin(end - start + 1, reader->lengthInSamples - start);
        lengths.push_back(samples * (juce::int64)renderRate / (juce::int64)reader->sampleRate);
    }
    return lengths;
}

juce::String OpenCourse::laidOutOtherwise(const juce::XmlElement& course,
                                          const std::vector<juce::int64>& lengths)
{
    // A count mismatch is reported alone, since the loop below indexes lengths by child.
    if (course.getNumChildElements() != (int)lengths.size())
        return juce::String(course.getNumChildElements()) + " sentences instead of " +
               juce::String((int)lengths.size());
    juce::StringArray problems;
    juce::int64 start = 0;
    for (int i = 0; i < course.getNumChildElements(); ++i)
    {
        const auto* sentence = course.getChildElement(i);
        // Expected positions follow only the lengths, so one misplaced sentence does not shift
        // what the later ones are checked against; lengths {100, 50} expect 0..99 and 100..149.
        const auto end = start + lengths[(size_t)i] - 1;
        const auto text = sentence->getStringAttribute(CourseModel::StartSamples) + ".." +
                          sentence->getStringAttribute(CourseModel::EndSamples);
        if (text != juce::String(start) + ".." + juce::String(end))
            problems.add("sentence " + juce::String(i) + " at " + text + " instead of " +
                         juce::String(start) + ".." + juce::String(end));
        start = end + 1;
    }
    return problems.joinIntoString("; ");
}

bool OpenCourse::open(const std::vector<Sentence>& sentences, int nowStatus)
{
    // The load is tried only when writing the sentences succeeded.
    return set.writeSentences(sentences, nowStatus) && model().loadCourseTextFile(set.getCourseText());
}

CourseModel& OpenCourse::model() const
{
    return controller->getCourseModel();
}

SentenceComponent& OpenCourse::thumb(int index) const
{
    // getUnchecked does no range check, so the index must be valid.
    return *model().getThumbs().getUnchecked(index);
}

PageSentence& OpenCourse::page(int index) const
{
    return *dynamic_cast<PageSentence*>(model().getPages().getUnchecked(index));
}

int OpenCourse::intOf(int index, const juce::Identifier& key) const
{
    return model().getValue(index, key);
}

juce::String OpenCourse::textOf(int index, const juce::Identifier& key) const
{
    return model().getValue(index, key).toString();
}

juce::String OpenCourse::viewsOutOfStep() const
{
    auto& m = model();
    const int count = m.getNumSentences();
    // Checked first, since the loop below reads a thumb and a page for every sentence index.
    if (m.getThumbs().size() != count || m.getPages().size() != count)
        return juce::String(count) + " sentences, " + juce::String(m.getThumbs().size()) + " strip views, " +
               juce::String(m.getPages().size()) + " page views";

    juce::StringArray problems;
    for (int i = 0; i < count; ++i)
    {
        const int start = intOf(i, CourseModel::StartSamples);
        const int end = intOf(i, CourseModel::EndSamples);
        const bool unfamiliar = m.getValue(i, CourseModel::NeedReview);
        // The strip view and the page view are both checked against the same range and review
        // flag.
        for (auto* view : {&thumb(i), static_cast<SentenceComponent*>(&page(i))})
            if (view->start != start || view->end != end || view->needsReview != unfamiliar)
                problems.add("sentence " + juce::String(i) + " view " + juce::String(view->start) + ".." +
                             juce::String(view->end) + " tree " + juce::String(start) + ".." +
                             juce::String(end));
        // The page's field for true holds the English text and the one for false the Chinese.
        if (page(i).getTextField(true).getText() != textOf(i, CourseModel::EnglishText) ||
            page(i).getTextField(false).getText() != textOf(i, CourseModel::ChineseText))
            problems.add("sentence " + juce::String(i) + " texts differ");
    }
    return problems.joinIntoString("; ");
}

void OpenCourse::runPostedMessages(int rounds)
{
    for (int i = 0; i < rounds; ++i)
    {
        // Shared so the posted callback still has its flag if the wait times out and this returns
        // before it runs; the callback runs only after the messages posted before it.
        auto done = std::make_shared<bool>(false);
        juce::MessageManager::callAsync([done] { *done = true; });
        pumpUntil([done] { return *done; }, 30000);
    }
}

bool OpenCourse::waitUntilFramed(juce::Component& window, int timeoutMs)
{
    return pumpUntil(
        [&]
        {
            auto* peer = window.getPeer();
            const auto frame =
                peer != nullptr ? peer->getFrameSizeIfPresent() : juce::ComponentPeer::OptionalBorderSize();
            // A frame with a top edge is present only once the window manager has decorated the
            // window.
            return window.isShowing() && frame && frame->getTop() > 0;
        },
        timeoutMs);
}

bool OpenCourse::bringToForeground(juce::Component& window, int timeoutMs)
{
    // Asked again a few times a second: the answer to one request comes as a focus event, and
    // asking again while that is on its way only repeats the same request.
    constexpr int askEveryMs = 250;
    // Starting at now makes the first pass ask at once.
    auto nextAsk = juce::Time::getMillisecondCounter();
    return pumpUntil(
        [&]
        {
            if (juce::Process::isForegroundProcess())
                return true;
            if (juce::Time::getMillisecondCounter() >= nextAsk && window.isShowing())
            {
                window.toFront(true);
                nextAsk = juce::Time::getMillisecondCounter() + askEveryMs;
            }
            return false;
        },
        timeoutMs);
}

bool OpenCourse::pumpUntil(const std::function<bool()>& condition, int timeoutMs)
{
    // The condition is checked before the deadline, so one already true returns true even with no
    // time left; each pass dispatches messages for up to 10 ms.
    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32)timeoutMs;
    while (!condition())
    {
        if (juce::Time::getMillisecondCounter() > deadline)
            return false;
        juce::MessageManager::getInstance()->runDispatchLoopUntil(10);
    }
    return true;
}
