// A course text from elsewhere (an archive, courseware, a hand edit) loaded into the course model,
// then used as the study screen uses it: every sentence's status, the selection moving through it,
// the review questions, and a save.
#include "CourseTextSeeds.h"
#include "FuzzSupport.h"

#include "engine/CourseModel.h"
#include "engine/DocumentManager.h"
#include "workspace/CourseController.h"
#include "workspace/Main.h"

#include <string>

namespace
{
FuzzEnvironment* environment = nullptr;
std::unique_ptr<CourseController> controller;
juce::File recording;
juce::File courseText;
constexpr int lengthInSamples = 8000 * 10;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    environment = &FuzzEnvironment::start([](FuzzEnvironment&) { writeCourseTextSeeds(); });
    // Course texts name their audio "@AUDIO@", put in place per input.
    recording = environment->makeWorkingSet(lengthInSamples);
    courseText = DocumentManager::getCourseFile(DocumentManager::courseText);
    controller = std::make_unique<CourseController>();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The bytes as they come, damaged UTF-8 and all: only the audio's placeholder is replaced.
    std::string text(reinterpret_cast<const char*>(data), size);
    const std::string placeholder = "@AUDIO@";
    const std::string audio = recording.getFullPathName().toStdString();
    for (auto at = text.find(placeholder); at != std::string::npos;
         at = text.find(placeholder, at + audio.size()))
        text.replace(at, placeholder.size(), audio);
    courseText.replaceWithData(text.data(), text.size());

    auto& model = controller->getCourseModel();
    if (model.loadCourseTextFile(courseText))
        FuzzEnvironment::useCourse(model);
    model.courseModelReset();
    return 0;
}
