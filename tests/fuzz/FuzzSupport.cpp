/*
 * Sets up one process-wide qZ environment for the fuzz targets: a home folder of its own, the GUI
 * framework, qZ's look and feel and process-wide objects, and a timer that closes modal windows.
 * start builds it once, then either writes the seeds and exits or returns it to the target.
 * makeWorkingSet makes a recording and its course files, useCourse drives a loaded course as the
 * study screen does, and the file checks compare the home folder before and after an input.
 * fuzzCheck aborts on any broken invariant, so the fuzzer keeps the input as a crash.
 */
#include "FuzzSupport.h"

#include "common/XErrors.h"
#include "engine/CourseModel.h"
#include "engine/DocumentManager.h"
#include "workspace/BaseComponent.h"
#include "workspace/Main.h"
#include "workspace/MainWindow.h"
#include "workspace/QzLookAndFeel.h"

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

// Every 1 ms, while active, ends whatever component is modal with result 0, so a window opened by
// an input cannot stall the run.
class FuzzEnvironment::ModalCloser : private juce::Timer
{
public:
    ModalCloser() { startTimer(1); }
    void setActive(bool on) { active = on; }

private:
    void timerCallback() override
    {
        if (!active)
            return;
        if (auto* modal = juce::Component::getCurrentlyModalComponent())
            modal->exitModalState(0);
    }

    // Starts active; makeWorkingSet switches it off only while the course files are created.
    bool active = true;
};

// HOME is set before the GUI and the process-wide objects exist, so anything they create under the
// home folder lands in this per-process folder; a leftover folder from an earlier process with the
// same pid is removed first.
FuzzEnvironment::FuzzEnvironment()
{
    // Each target process works in a home of its own, as the tests do.
    homeFolder = juce::File::getSpecialLocation(juce::File::tempDirectory)
                     .getChildFile("qz-fuzz-home-" + juce::String(getpid()));
    homeFolder.deleteRecursively();
    homeFolder.createDirectory();
    setenv("HOME", homeFolder.getFullPathName().toRawUTF8(), 1);

    ignoreXErrors();
    gui = std::make_unique<juce::ScopedJuceInitialiser_GUI>();
    // lookAndFeel owns it, and it is made the default before the process-wide objects are created
    // with it.
    auto* qzLook = new QzLookAndFeel();
    lookAndFeel.reset(qzLook);
    juce::LookAndFeel::setDefaultLookAndFeel(qzLook);
    createProcessWideObjects(*qzLook);
    closer = std::make_unique<ModalCloser>();
}

// Teardown in reverse order: the timer stops first, menus are dismissed only if a main window was
// made, and the default look and feel is cleared before the owned one is deleted.
FuzzEnvironment::~FuzzEnvironment()
{
    closer.reset();
    if (mainWindow != nullptr)
        juce::PopupMenu::dismissAllActiveMenus();
    mainWindow.reset();
    deleteProcessWideObjects();
    juce::LookAndFeel::setDefaultLookAndFeel(nullptr);
    lookAndFeel.reset();
    gui.reset();
    homeFolder.deleteRecursively();
}

// Built on the first call and returned unchanged on later calls; when a seed folder is given, the
// seeds are written and the process exits before any input runs.
FuzzEnvironment& FuzzEnvironment::start(const SeedWriter& writeSeeds)
{
    // Kept to the end of the process: the fuzzer ends it with exit() from inside its loop.
    static auto* environment = new FuzzEnvironment();
    if (seedFolder() != juce::File())
    {
        writeSeeds(*environment);
        std::exit(0);
    }
    return *environment;
}

// Same seed-or-continue choice without building the GUI environment, for targets that need no
// window.
void FuzzEnvironment::writeSeedsIfAsked(const std::function<void()>& writeSeeds)
{
    if (seedFolder() == juce::File())
        return;
    writeSeeds();
    std::exit(0);
}

void FuzzEnvironment::closeModalWindows(bool on)
{
    closer->setActive(on);
}

// Writes a mono 16-bit sine to the file; deleting it first means the new stream starts on an empty
// file rather than adding to an old one.
void FuzzEnvironment::writeTone(juce::AudioFormat& format, const juce::File& file, double rate,
                                int lengthInSamples)
{
    juce::AudioBuffer<float> tone(1, lengthInSamples);
    for (int i = 0; i < lengthInSamples; ++i)
        tone.setSample(0, i, 0.3f * std::sin(0.05f * (float)i));
    file.deleteFile();
    std::unique_ptr<juce::AudioFormatWriter> writer(
        format.createWriterFor(file.createOutputStream().release(), rate, 1, 16, {}, 0));
    fuzzCheck(writer != nullptr && writer->writeFromAudioSampleBuffer(tone, 0, lengthInSamples), "a tone");
}

// The recording is lengthInSamples at 8000 Hz, so 80000 samples make 10 s; the Ogg copy sits next
// to the course text with the same base name.
juce::File FuzzEnvironment::makeWorkingSet(int lengthInSamples)
{
    const auto recording = homeFolder.getChildFile("lesson.wav");
    juce::WavAudioFormat wav;
    writeTone(wav, recording, 8000.0, lengthInSamples);
    // The creation's progress window must run to its end.
    closeModalWindows(false);
    fuzzCheck(DocumentManager::createCourseFiles(recording), "the working set is made");
    closeModalWindows(true);
    juce::OggVorbisAudioFormat ogg;
    writeTone(ogg, DocumentManager::getCourseFile(DocumentManager::courseText).withFileExtension("ogg"),
              8000.0, lengthInSamples);
    return recording;
}

// Indexes run from -1 to count, so each query also sees one index before the first sentence and
// one past the last; audio reads and selections stop at 50 sentences to bound the time each input
// takes.
void FuzzEnvironment::useCourse(CourseModel& model)
{
    const int count = model.getNumSentences();
    fuzzCheck(model.getThumbs().size() == count && model.getPages().size() == count,
              "one view pair a sentence");
    juce::AudioBuffer<float> block(2, 256);
    for (int i = -1; i <= count; ++i)
    {
        const int status = model.getSentenceStatus(i);
        fuzzCheck(status >= 0 && status <= 4, "a status from 0 to 4");
        model.unfamiliarIsDue(i);
        model.getSentenceLengthSeconds(i);
        model.getSentenceStartSeconds(i);
        if (i < 50)
            if (std::unique_ptr<juce::AudioFormatReader> sentence{model.getSentenceAudioReader(i)})
                sentence->read(&block, 0, block.getNumSamples(), 0, true, true);
    }
    model.stillHasDueSentence();
    for (int i = 0; i < juce::jmin(count, 50); ++i)
    {
        model.selectSentence(i, true);
        model.getSelectedLength();
    }
    model.selectFirstDueSentence();
    model.selectNextDueSentence();
    model.selectPrevDueSentence();
    model.saveCourseTextFile();
    // Lets messages queued by the selections and the save be handled before the next input.
    pump(1);
}

// Every path under the home folder except the temporary folder, what lies inside it, and the
// folders that contain it; sorted so two listings compare equal whatever order they were found in.
juce::StringArray FuzzEnvironment::filesOutsideTemporaryFolder() const
{
    juce::StringArray paths;
    const auto temporary = DocumentManager::TempDir();
    for (const auto& file : homeFolder.findChildFiles(juce::File::findFilesAndDirectories, true, "*"))
        if (file != temporary && !file.isAChildOf(temporary) && !temporary.isAChildOf(file))
            paths.add(file.getFullPathName());
    paths.sort(false);
    return paths;
}

// Prints each path that appeared or went before aborting, so the crash log names the change.
void FuzzEnvironment::checkFilesOutsideTemporaryFolder(const juce::StringArray& before) const
{
    const auto after = filesOutsideTemporaryFolder();
    if (after == before)
        return;
    for (const auto& path : after)
        if (!before.contains(path))
            std::fprintf(stderr, "appeared: %s\n", path.toRawUTF8());
    for (const auto& path : before)
        if (!after.contains(path))
            std::fprintf(stderr, "gone: %s\n", path.toRawUTF8());
    fuzzCheck(false, "an unpack into the temporary folder changes nothing outside it");
}

// Only the top level is checked: each entry must be a regular file, not a symbolic link, with a
// working-set name.
void FuzzEnvironment::checkTemporaryFolder()
{
    for (const auto& file :
         DocumentManager::TempDir().findChildFiles(juce::File::findFilesAndDirectories, false, "*"))
        fuzzCheck(file.existsAsFile() && !file.isSymbolicLink() &&
                      DocumentManager::isWorkingSetName(file.getFileName()),
                  "only plain working-set files lie in the temporary folder");
}

// The main window is made on the first call and reused after.
CourseController& FuzzEnvironment::workspace()
{
    if (mainWindow == nullptr)
        mainWindow = std::make_unique<MainWindow>();
    return *mainWindow->getBaseComponent().getController();
}

// An unset or empty variable gives the default File, which the callers take as no seed writing.
juce::File FuzzEnvironment::seedFolder()
{
    const auto folder = juce::SystemStats::getEnvironmentVariable("QZ_FUZZ_WRITE_SEEDS", {});
    return folder.isEmpty() ? juce::File() : juce::File(folder);
}

// The folder is created on every call; a write that fails aborts.
void FuzzEnvironment::writeSeed(const juce::String& name, const void* data, size_t size)
{
    const auto folder = seedFolder();
    folder.createDirectory();
    fuzzCheck(folder.getChildFile(name).replaceWithData(data, size), "writing a seed");
}

// Writes the UTF-8 bytes without a terminating zero.
void FuzzEnvironment::writeSeed(const juce::String& name, const juce::String& text)
{
    writeSeed(name, text.toRawUTF8(), text.getNumBytesAsUTF8());
}

void FuzzEnvironment::writeSeed(const juce::String& name, const juce::File& file)
{
    juce::MemoryBlock bytes;
    fuzzCheck(file.loadFileAsData(bytes), "reading a seed's source file");
    writeSeed(name, bytes.getData(), bytes.getSize());
}

void FuzzEnvironment::pump(int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil(milliseconds);
}

// Aborting rather than returning makes the fuzzer record the current input as a crash.
void fuzzCheck(bool condition, const char* what)
{
    if (condition)
        return;
    std::fprintf(stderr, "qZ fuzz invariant broken: %s\n", what);
    std::abort();
}
