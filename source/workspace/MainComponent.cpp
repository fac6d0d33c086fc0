/*
 * Sets up the main workspace: a thumbnails viewport and a sentences viewport split by a draggable
 * bar, with a status bar and a toolbar beneath them, plus the course controller and command center
 * that act on them. The constructor creates the controller first, builds the two containers from
 * its course model, hands each view to it and registers the command center's and the application's
 * commands with the shared command manager. Files come in by a desktop drop or by a drag from the
 * side browser, and both go through fileDroped. It refuses folders, unnamed files, an open course
 * and a non-empty temporary folder, then picks a loader by extension.
 */
#include "workspace/MainComponent.h"

#include "engine/CourseModel.h"
#include "engine/DocumentManager.h"
#include "engine/GlobalData.h"
#include "engine/SystemModel.h"
#include "platform/FolderListing.h"
#include "platform/OutsideFile.h"
#include "workspace/BaseComponent.h"
#include "workspace/CommandCenter.h"
#include "workspace/CourseController.h"
#include "workspace/FunctionZone.h"
#include "workspace/LayoutBarWithBorder.h"
#include "workspace/Main.h"
#include "workspace/PopupMenuComponent.h"
#include "workspace/StatusBar.h"
#include "workspace/containers/PagesContainer.h"
#include "workspace/containers/ThumbsContainer.h"

namespace
{
const juce::String lineBreak("\r\n");
// The side browser's tree drags its files with this description.
const juce::String browserDragDescription("FileDragInFileBrowser");

void showBox(juce::MessageBoxIconType icon, const juce::String& title, const juce::String& message)
{
    juce::AlertWindow::showMessageBox(icon, title, message);
}

void styleScrollBar(juce::ScrollBar& bar)
{
    bar.setAutoHide(false);
    bar.setColour(juce::ScrollBar::thumbColourId, juce::Colours::lightgrey);
}
} // namespace

//==============================================================================
bool MainComponent::SentencesViewport::keyPressed(const juce::KeyPress&)
{
    // Returning false leaves every key unhandled, so the viewport never scrolls on a key and the
    // press goes on to the components above it.
    return false;
}

void MainComponent::SentencesViewport::visibleAreaChanged(const juce::Rectangle<int>&)
{
    if (badge == nullptr)
        return;
    // The badge keeps to the top right of what is visible: 70 px in from the right edge and 5 px
    // down. A view at x 200 and 800 px wide puts it at x 930.
    const juce::Point<int> target(getViewPositionX() + getMaximumVisibleWidth() - 70, getViewPositionY() + 5);
    juce::Desktop::getInstance().getAnimator().animateComponent(
        badge, badge->getBounds().withPosition(target), 1.0f, 1350, true, 7.0, 0.0);
    // The real badge takes its place at once, while the 1350 ms animation runs on a proxy image.
    badge->setTopLeftPosition(target);
}

void MainComponent::ThumbsViewport::visibleAreaChanged(const juce::Rectangle<int>&)
{
    if (thumbsContainer != nullptr)
        thumbsContainer->setTimeScaleBounds();
}

//==============================================================================
MainComponent::MainComponent()
{
    // The command center is given the controller, so the controller must exist first.
    courseController = std::make_unique<CourseController>();
    commandCenter = std::make_unique<CommandCenter>(courseController.get());

    auto& model = courseController->getCourseModel();
    auto* thumbs = new ThumbsContainer(model.getThumbs(), &thumbsViewport);
    auto* pages = new PagesContainer(model.getPages(), &sentencesViewport);
    pages->getBadge()->setController(courseController.get());
    thumbsViewport.thumbsContainer = thumbs;
    // Passing true makes the viewport own the container and delete it; the raw pointer stays only
    // as a link.
    thumbsViewport.setViewedComponent(thumbs, true);
    sentencesViewport.setViewedComponent(pages, true);
    sentencesViewport.badge = pages->getBadge();
    setUpViewports();

    statusBar = std::make_unique<StatusBar>();
    addAndMakeVisible(*statusBar);
    // Added last, the toolbar lies over the status bar.
    functionZone = std::make_unique<FunctionZone>();
    addAndMakeVisible(*functionZone);

    // The controller keeps these views so that it can update them as the course changes.
    for (juce::Component* view : {(juce::Component*)thumbs, (juce::Component*)pages,
                                  (juce::Component*)statusBar.get(), (juce::Component*)functionZone.get()})
        courseController->addViews(view);
    courseController->setViewports(&thumbsViewport, &sentencesViewport);

    layoutBar = std::make_unique<LayoutBarWithBorder>(&layout, 1, false);
    addAndMakeVisible(*layoutBar);
    // Item 0 is the thumbnails, at least 57 px and 95 px to start. Item 1 is the bar, fixed at 4
    // px. Item 2 is the sentences, at least 1 px, with 80 percent of the height to start.
    layout.setItemLayout(0, 57, -1.0, 95);
    layout.setItemLayout(1, 4, 4, 4);
    layout.setItemLayout(2, 1, -1.0, -0.8);

    setUpCommands();
}

void MainComponent::setUpViewports()
{
    thumbsViewport.setScrollBarsShown(false, true);
    thumbsViewport.setScrollBarThickness(GlobalData::scrollBarThickness);
    styleScrollBar(thumbsViewport.getHorizontalScrollBar());
    addAndMakeVisible(thumbsViewport);

    sentencesViewport.setScrollBarsShown(true, true);
    sentencesViewport.setScrollBarThickness(GlobalData::scrollBarThickness);
    styleScrollBar(sentencesViewport.getHorizontalScrollBar());
    styleScrollBar(sentencesViewport.getVerticalScrollBar());
    addAndMakeVisible(sentencesViewport);
}

void MainComponent::setUpCommands()
{
    commandManager->registerAllCommandsForTarget(commandCenter.get());
    commandManager->registerAllCommandsForTarget(juce::JUCEApplication::getInstance());

    auto* mappings = commandManager->getKeyMappings();
    // Defaults come first and saved mappings then override them, so commands with no saved keys
    // keep their defaults.
    mappings->resetToDefaultMappings();
    if (const auto* saved = systemModel->getKeyMappingState())
        mappings->restoreFromXml(*saved);
    commandManager->setFirstCommandTarget(commandCenter.get());
}

MainComponent::~MainComponent()
{
    // The shared command manager outlives this component, so its links to the key mappings and the
    // command center are cut before the command center is deleted.
    removeKeyListener(commandManager->getKeyMappings());
    commandManager->setFirstCommandTarget(nullptr);

    statusBar.reset();
    functionZone.reset();
    commandCenter.reset();
    courseController.reset();
    // The viewports' raw links are cleared before setViewedComponent(nullptr) deletes the
    // containers they own.
    thumbsViewport.thumbsContainer = nullptr;
    sentencesViewport.badge = nullptr;
    thumbsViewport.setViewedComponent(nullptr);
    sentencesViewport.setViewedComponent(nullptr);
    layoutBar.reset();
}

PagesContainer* MainComponent::getPagesContainer() const
{
    // This is null once the destructor has taken the pages container away.
    return dynamic_cast<PagesContainer*>(sentencesViewport.getViewedComponent());
}

//==============================================================================
void MainComponent::paint(juce::Graphics& g)
{
    g.fillAll(systemModel->pagesBgColour);
    g.setColour(juce::Colours::lightgrey);
    // The line sits one pixel above the status bar, which starts at height minus 1 minus
    // statusHeight.
    g.drawHorizontalLine(getHeight() - 2 - GlobalData::statusHeight, 0.5f, (float)getWidth() - 1.0f);
}

void MainComponent::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    const int s = GlobalData::statusHeight;

    // With a height of 600 and a statusHeight of 20, the status bar spans y 579 to 598 and the
    // panes share the top 578 px. The toolbar starts 29 px above the bottom, so it overlaps the
    // status bar.
    statusBar->setBounds(0, h - 1 - s, w, s);
    functionZone->setTopLeftPosition((w - functionZone->getWidth()) / 2, h - 29);

    juce::Component* parts[] = {&thumbsViewport, layoutBar.get(), &sentencesViewport};
    layout.layOutComponents(parts, 3, 0, 0, w, h - 2 - s, true, true);
}

//==============================================================================
bool MainComponent::isInterestedInFileDrag(const juce::StringArray&)
{
    // Every drag is accepted here; fileDroped decides what actually loads.
    return true;
}

void MainComponent::filesDropped(const juce::StringArray& files, int, int)
{
    // Only the first file of a multi-file drop is opened.
    if (!files.isEmpty())
        fileDroped(juce::File(files[0]));
}

bool MainComponent::isInterestedInDragSource(const SourceDetails&)
{
    return true;
}

void MainComponent::itemDropped(const SourceDetails& details)
{
    auto* base = dynamic_cast<BaseComponent*>(getParentComponent());
    // Drags from anything but the side browser's tree are ignored.
    if (details.description.toString() != browserDragDescription || base == nullptr)
        return;
    // The browser's preview playback stops before its file becomes the course.
    base->stopFileBrowseAudioPlay();
    fileDroped(base->getFileBrowseDraggedFile());
}

bool MainComponent::fileDroped(const juce::File& file)
{
    if (file.isDirectory())
        return false;
    // Nothing qZ reads can be opened under a name that isn't text; the drop is refused at once.
    if (!FolderListing::hasWholeName(file))
    {
        showBox(juce::MessageBoxIconType::InfoIcon, TRANS("Ah oh"),
                TRANS("Can't recognize and load this file."));
        return false;
    }

    // Only one working set can exist, so an open course blocks any new load.
    if (courseController->isCourseOpen())
    {
        showBox(juce::MessageBoxIconType::InfoIcon, TRANS("Ah oh"),
                TRANS("Please archive current course first, then do this again."));
        return false;
    }
    if (CourseController::temporaryFolderHoldsFiles())
    {
        showBox(juce::MessageBoxIconType::InfoIcon, TRANS("Ah oh"),
                TRANS("The application's temp folder isn't empty.") + lineBreak + lineBreak +
                    TRANS("Please check it out."));
        return false;
    }

    // Courseware and CD tracks are told by their extension, whatever its letter case.
    if (file.hasFileExtension(".qzc"))
        return courseController->loadCourseware(file);
    if (file.hasFileExtension(".cda"))
        return openCdTrack(file);
    return openAudioFile(file);
}

bool MainComponent::openCdTrack(const juce::File& file)
{
    const auto track = courseController->extractCdTrack(file);
    // A default File means no track came out of the extraction. No message is shown here.
    if (track == juce::File())
        return false;
    // The course files are built from the track first, and the course is then opened from the
    // course text they produce.
    if (!DocumentManager::createCourseFiles(track) ||
        !courseController->loadGivenCourse(DocumentManager::getCourseFile(DocumentManager::courseText)))
    {
        showBox(juce::MessageBoxIconType::WarningIcon, TRANS("Ah oh"), TRANS("Audio CD data load failed!"));
        return false;
    }
    return true;
}

bool MainComponent::openAudioFile(const juce::File& file)
{
    // Whether the format manager opens a reader is the test that this is audio at all.
    const std::unique_ptr<juce::AudioFormatReader> reader(
        OutsideFile::createAudioReader(*formatManager, file));
    if (reader == nullptr)
    {
        showBox(juce::MessageBoxIconType::InfoIcon, TRANS("Ah oh"),
                TRANS("Can't recognize and load this file."));
        return false;
    }
    if (!DocumentManager::createCourseFiles(file) ||
        !courseController->loadGivenCourse(DocumentManager::getCourseFile(DocumentManager::courseText)))
    {
        showBox(juce::MessageBoxIconType::WarningIcon, TRANS("Ah oh"), TRANS("File load failed!"));
        return false;
    }
    return true;
}
