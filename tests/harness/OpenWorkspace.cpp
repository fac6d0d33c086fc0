#include "harness/OpenWorkspace.h"

#include "harness/ModalAnswerer.h"
#include "harness/NativeWindowSize.h"
#include "harness/OpenCourse.h"

#include "engine/DocumentManager.h"
#include "engine/SystemModel.h"
#include "workspace/BaseComponent.h"
#include "workspace/CourseController.h"
#include "workspace/Main.h"
#include "workspace/MainComponent.h"
#include "workspace/MainWindow.h"
#include "workspace/QzLookAndFeel.h"
#include "workspace/StatusBar.h"

OpenWorkspace::OpenWorkspace(const std::function<void()>& beforeStart, Placement placement)
{
    // Written before the function given: it may set values of the settings object that a reload
    // would lose.
    auto& settings = systemModel->getProperties();
    if (placement == Placement::windowed && !settings.containsKey(SystemModel::MainWindowState))
    {
        settings.setValue(SystemModel::MainWindowState, "50 50 800 600");
        reloadSettings();
    }
    if (beforeStart)
        beforeStart();
    mainWindow = std::make_unique<MainWindow>();
    // The window manager's placing of the new window lays the workspace out anew: it must be
    // over before a test lays it out or takes positions.
    OpenCourse::waitUntilFramed(*mainWindow);
}

OpenWorkspace::~OpenWorkspace()
{
    juce::PopupMenu::dismissAllActiveMenus();
    mainWindow.reset();
}

BaseComponent& OpenWorkspace::base() const
{
    return mainWindow->getBaseComponent();
}

MainComponent& OpenWorkspace::main() const
{
    return base().getMainComponent();
}

CourseController& OpenWorkspace::controller() const
{
    return *base().getController();
}

CourseModel& OpenWorkspace::model() const
{
    return controller().getCourseModel();
}

void OpenWorkspace::layOut(int width, int height) const
{
    base().setSize(width, height);
    // Until the window manager has carried out the resize, every answer of its to an earlier
    // request (the placing of the new window) brings the window's old size back for a moment,
    // and a test that took positions then would take them from that.
    OpenCourse::pumpUntil(
        [&]
        {
            return base().getWidth() == width && base().getHeight() == height &&
                   nativeWindowSize(*mainWindow) == mainWindow->getLocalBounds();
        },
        30000);
}

bool OpenWorkspace::archiveAsTheLearnerDoes() const
{
    ModalAnswerer answerer;
    answerer.press(TRANS("OK"));
    for (int i = 0; i < 3; ++i)
        answerer.letProgressRun();
    controller().newCourseAddToLibrary();
    answerer.expectDone();
    return !controller().isCourseOpen();
}

juce::StringArray OpenWorkspace::statusTexts() const
{
    juce::StringArray texts;
    for (int type = StatusBar::unfamiliarCount; type <= StatusBar::courseLength; ++type)
        texts.add(main().getStatusBar().getInfo(type));
    return texts;
}

juce::StringArray OpenWorkspace::filesInTemporaryFolder()
{
    juce::StringArray names;
    for (const auto& file : DocumentManager::TempDir().findChildFiles(juce::File::findFiles, false, "*"))
        names.add(file.getFileName());
    names.sort(false);
    return names;
}

void OpenWorkspace::reloadSettings()
{
    auto& lookAndFeel = dynamic_cast<QzLookAndFeel&>(juce::LookAndFeel::getDefaultLookAndFeel());
    delete systemModel;
    systemModel = new SystemModel(lookAndFeel);
}
