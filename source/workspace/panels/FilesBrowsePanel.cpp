/*
 * Builds a side file browser: a box listing the file-system roots, a tree of the chosen root's
 * folder that is read on the panel's own scanning thread, and a preview strip at the bottom.
 * Choosing a root shows its folder, stores its path in the settings and clears the preview, and
 * the next start opens that stored root again. Selecting a file in the tree loads it into the
 * preview and may play it at once. A change message from the preview can step the selection one
 * row down, so the next file loads the same way.
 */
#include "workspace/panels/FilesBrowsePanel.h"

#include "engine/GlobalData.h"
#include "engine/SystemModel.h"
#include "workspace/Main.h"
#include "workspace/panels/BrowseFileFilter.h"
#include "workspace/panels/BrowseFileTree.h"
#include "workspace/panels/BrowseFolderList.h"
#include "workspace/panels/BrowserListenComponent.h"

namespace
{
// The tree's rows carry this description when dragged, so a drop target can tell a row dragged
// from this panel.
const juce::String dragDescription("FileDragInFileBrowser");
// The fbAfterPlay setting value for which changeListenerCallback moves the selection down a row.
constexpr int afterPlayNextFile = 2;

juce::String rootText(const FileSystemRoots::Root& root)
{
    // For example, a root folder "/home" labelled "Home" shows as "/home  [ Home ]".
    return root.folder.getFullPathName() + "  [ " + root.label + " ]";
}
} // namespace

FilesBrowsePanel::FilesBrowsePanel()
{
    roots = FileSystemRoots::find();
    // Item ids are index + 1 because a ComboBox id of 0 means nothing is chosen; comboBoxChanged
    // and showFirstFolder undo the offset.
    for (size_t i = 0; i < roots.size(); ++i)
        rootBox.addItem(rootText(roots[i]), (int)i + 1);
    addAndMakeVisible(rootBox);
    rootBox.addListener(this);

    // The list must exist before showFirstFolder gives it a directory, and before the tree, which
    // is built on it.
    directoryList = std::make_unique<BrowseFolderList>(fileFilter, scanningThread);
    showFirstFolder();

    fileTree = std::make_unique<BrowseFileTree>(*directoryList);
    fileTree->setDragAndDropDescription(dragDescription);
    if (auto* viewport = fileTree->getViewport())
    {
        viewport->setScrollBarThickness(GlobalData::scrollBarThickness);
        viewport->getVerticalScrollBar().setColour(juce::ScrollBar::thumbColourId, juce::Colours::lightgrey);
        viewport->getHorizontalScrollBar().setColour(juce::ScrollBar::thumbColourId,
                                                     juce::Colours::lightgrey);
    }
    fileTree->addListener(this);
    addAndMakeVisible(*fileTree);

    listenComponent = std::make_unique<BrowserListenComponent>();
    // Stays disabled until fileSelected loads a file.
    listenComponent->setEnabled(false);
    listenComponent->addChangeListener(this);
    addAndMakeVisible(*listenComponent);

    setSize(330, 660);
    // Runs after the tree and the preview strip exist, because it sets colours on both.
    applySystemColour();
    // Started last, once the list, filter and tree it serves are all in place.
    scanningThread.startThread();
}

FilesBrowsePanel::~FilesBrowsePanel()
{
    // Removed first so that no box notification reaches a half-destroyed panel.
    rootBox.removeListener(this);
    listenComponent.reset();
    // The tree's rows refer to the list while they go.
    fileTree.reset();
    directoryList.reset();
}

void FilesBrowsePanel::setWidgetsText()
{
    // Read before the texts change: the box counts an item as chosen only while it shows its text.
    const int chosen = rootBox.getSelectedId();
    for (size_t i = 0; i < roots.size(); ++i)
    {
        auto& root = roots[i];
        // A root without a label key keeps the label it was found with.
        if (root.labelKey.isNotEmpty())
            root.label = TRANS(root.labelKey);
        rootBox.changeItemText((int)i + 1, rootText(root));
    }
    // The box shows the chosen item's text as it was when chosen.
    rootBox.setSelectedId(chosen, juce::dontSendNotification);
}

void FilesBrowsePanel::showFolder(const juce::File& folder)
{
    directoryList->setDirectory(folder);
}

void FilesBrowsePanel::showFirstFolder()
{
    // Without a system model the panel acts as if no root were stored.
    const auto stored = systemModel != nullptr ? systemModel->getFileBrowseRoot() : juce::String();
    if (stored.isEmpty())
    {
        rootBox.setSelectedId(1, juce::dontSendNotification);
        if (!roots.empty())
            showFolder(roots.front().folder);
        return;
    }

    // A root that is no longer there (a medium taken out) shows no selection, and an empty tree.
    const auto folder = juce::File::isAbsolutePath(stored) ? juce::File(stored) : juce::File();
    // Stays 0, which clears the box, when no root matches; if several roots hold the same folder,
    // the last one is chosen.
    int id = 0;
    for (size_t i = 0; i < roots.size(); ++i)
        if (roots[i].folder == folder)
            id = (int)i + 1;
    rootBox.setSelectedId(id, juce::dontSendNotification);
    showFolder(folder);
}

void FilesBrowsePanel::applySystemColour()
{
    // Without a system model the widgets keep their default colours and are only repainted.
    if (systemModel != nullptr)
    {
        rootBox.setColour(juce::ComboBox::backgroundColourId, systemModel->fbRootBgColour);
        rootBox.setColour(juce::ComboBox::textColourId, systemModel->fbRootTextColour);
        fileTree->setColour(juce::TreeView::backgroundColourId, systemModel->fbListBgColour);
        fileTree->setColour(juce::TreeView::linesColourId, systemModel->fbListTextColour);
        fileTree->setColour(juce::DirectoryContentsDisplayComponent::textColourId,
                            systemModel->fbListTextColour);
        fileTree->setColour(juce::DirectoryContentsDisplayComponent::highlightColourId,
                            systemModel->fbHighlightColour);
        listenComponent->setColour(systemModel->fbPlayerTextColour);
    }
    repaint();
}

void FilesBrowsePanel::stopAudioPlay()
{
    listenComponent->stop();
}

juce::File FilesBrowsePanel::getSelectedFile() const
{
    return fileTree->getSelectedFile(0);
}

juce::File FilesBrowsePanel::getDraggedFile() const
{
    return fileTree->getDraggedFile();
}

void FilesBrowsePanel::clearPreview()
{
    listenComponent->stop();
    listenComponent->setAudioFile({});
    listenComponent->setEnabled(false);
}

void FilesBrowsePanel::comboBoxChanged(juce::ComboBox* box)
{
    const int index = box->getSelectedId() - 1;
    // Id 0 gives index -1 and is ignored; id 3 picks roots[2].
    if (box != &rootBox || index < 0 || index >= (int)roots.size())
        return;

    const auto& folder = roots[(size_t)index].folder;
    showFolder(folder);
    if (systemModel != nullptr)
        systemModel->getProperties().setValue(SystemModel::FileBrowseRoot, folder.getFullPathName());
    // Any file still loaded from the old root is stopped and dropped.
    clearPreview();
}

void FilesBrowsePanel::changeListenerCallback(juce::ChangeBroadcaster* source)
{
    // Only the preview strip's messages count, and only while the after-play setting asks for the
    // next file.
    if (source != listenComponent.get() || systemModel == nullptr ||
        systemModel->fbAfterPlay != afterPlayNextFile)
        return;
    // While a row is being dragged the selection stays where the drag began.
    if (auto* container = juce::DragAndDropContainer::findParentDragContainerFor(this);
        container != nullptr && container->isDragAndDropActive())
        return;
    // The new row is loaded through selectionChanged and fileSelected, the same path a learner's
    // selection takes.
    fileTree->moveSelectedRow(1);
}

void FilesBrowsePanel::selectionChanged()
{
    const auto file = fileTree->getSelectedFile(0);
    // An empty selection leaves the current preview as it is.
    if (file != juce::File())
        fileSelected(file);
}

void FilesBrowsePanel::fileClicked(const juce::File& file, const juce::MouseEvent&)
{
    // A click on the file already loaded returns early in fileSelected, so it does not restart the
    // preview.
    fileSelected(file);
}

void FilesBrowsePanel::fileSelected(const juce::File& file)
{
    if (file.isDirectory())
    {
        clearPreview();
        return;
    }
    // Reselecting the loaded file neither reloads it nor restarts it.
    if (file == listenComponent->getCurrentFile())
        return;

    listenComponent->setEnabled(true);
    if (!listenComponent->setAudioFile(file))
    {
        // Said once, and the play-through stops here: a file that can't be played never ends a
        // preview. Were it to end at once, a folder of such files would run the selection down
        // through all of them, one timer tick each, faster than the learner can stop it.
        juce::AlertWindow::showMessageBoxAsync(juce::MessageBoxIconType::WarningIcon, TRANS("Ah oh"),
                                               TRANS("File load failed!") + "\r\n" + file.getFullPathName());
        return;
    }
    // Only a file that loaded is started, and only when auto-play is on.
    if (systemModel != nullptr && systemModel->fbAutoPlay)
        listenComponent->start();
}

void FilesBrowsePanel::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colours::darkgrey);
}

void FilesBrowsePanel::resized()
{
    const int width = getWidth();
    const int height = getHeight();
    rootBox.setBounds(0, 0, width, 19);
    listenComponent->setBounds(0, height - 1 - GlobalData::statusHeight, width, GlobalData::statusHeight);
    // The tree starts 2 px below the 19 px box and is H - 23 - statusHeight tall, so it ends one
    // pixel above the preview strip, which begins at H - 1 - statusHeight.
    fileTree->setBounds(0, rootBox.getBottom() + 2, width, height - 4 - 19 - GlobalData::statusHeight);
}
