// The windows that stay open beside the main window show the language the learner chose last:
// the notes editor, the mixer, the preferences and the side browser's root box, whether they were
// hidden or shown when the language changed, read against the same windows built anew.
#include "dialogs/NoteEditor.h"
#include "dialogs/SystemSetupModule.h"
#include "dialogs/SystemSetupPanel.h"
#include "engine/SystemModel.h"
#include "workspace/BaseComponent.h"
#include "workspace/CourseController.h"
#include "workspace/Main.h"
#include "workspace/panels/FilesBrowsePanel.h"
#include "workspace/panels/MixerAndLoopPanel.h"

#include "harness/CourseWorkingSet.h"
#include "harness/OpenCourse.h"
#include "harness/OpenWorkspace.h"

#include <gtest/gtest.h>

namespace
{
constexpr int rate = 44100;
constexpr int notesCommand = 0x2030;
constexpr int mixerCommand = 0x2031;
constexpr int preferencesCommand = 0x2026;

/** Every text a window shows: its title, its labels, groups, buttons with their tooltips and the
    items of its boxes, in the order of its widget tree. */
void collectTexts(juce::Component& component, juce::StringArray& texts)
{
    if (auto* label = dynamic_cast<juce::Label*>(&component))
        texts.add(label->getText());
    if (auto* group = dynamic_cast<juce::GroupComponent*>(&component))
        texts.add(group->getText());
    if (auto* button = dynamic_cast<juce::Button*>(&component))
        texts.addArray({button->getButtonText(), button->getTooltip()});
    if (auto* box = dynamic_cast<juce::ComboBox*>(&component))
        for (int i = 0; i < box->getNumItems(); ++i)
            texts.add(box->getItemText(i));
    for (auto* child : component.getChildren())
        collectTexts(*child, texts);
}

juce::StringArray textsOf(juce::Component& window)
{
    juce::StringArray texts(window.getName().trim());
    collectTexts(window, texts);
    return texts;
}

/** The side browser's root box: what the tree lists is read from the disk meanwhile. */
juce::StringArray rootsOf(FilesBrowsePanel& browser)
{
    juce::StringArray texts;
    for (auto* child : browser.getChildren())
        if (dynamic_cast<juce::ComboBox*>(child) != nullptr)
            collectTexts(*child, texts);
    return texts;
}

void leaveCourse()
{
    CourseWorkingSet set(6.0, rate);
    ASSERT_TRUE(set.writeSentences(OpenCourse::contiguous({2 * rate, 2 * rate})));
}
} // namespace

TEST(ToolWindowLanguage, WindowsKeptOpenShowTheLanguageChosenLastAsNewOnesWould)
{
    OpenWorkspace workspace(leaveCourse);
    auto& controller = workspace.controller();
    ASSERT_TRUE(controller.isCourseOpen());

    // Each window built and shown once, then hidden (the notes, the mixer) or left open (the
    // preferences, in which the language is chosen).
    for (int command : {notesCommand, mixerCommand, notesCommand, mixerCommand, preferencesCommand})
        commandManager->invokeDirectly(command, false);
    auto* notes = controller.getNoteEditor();
    auto* mixer = controller.getMixerAndLoopPanel();
    auto* preferences = controller.getSystemSetupModule();
    ASSERT_TRUE(notes != nullptr && mixer != nullptr && preferences != nullptr);
    ASSERT_FALSE(notes->isVisible() || mixer->isVisible());
    auto& language = *preferences->getPanel().getComboBox(1);
    auto& browser = workspace.base().getFilesBrowsePanel();

    // From the default, Simplified Chinese, to English, to Traditional Chinese and back.
    for (int choice : {1, 3, 2})
    {
        SCOPED_TRACE("language " + juce::String(choice));
        language.setSelectedId(choice, juce::sendNotificationSync);
        ASSERT_TRUE(OpenCourse::pumpUntil([&] { return systemModel->language == choice; }));
        OpenCourse::runPostedMessages();

        NoteEditor newNotes(&controller);
        EXPECT_EQ(textsOf(*notes).joinIntoString("|"), textsOf(newNotes).joinIntoString("|"));
        MixerAndLoopPanel newMixer(&controller);
        EXPECT_EQ(textsOf(*mixer).joinIntoString("|"), textsOf(newMixer).joinIntoString("|"));
        FilesBrowsePanel newBrowser;
        EXPECT_EQ(rootsOf(browser).joinIntoString("|"), rootsOf(newBrowser).joinIntoString("|"));

        // Shown again, each still does.
        for (int command : {notesCommand, mixerCommand})
            commandManager->invokeDirectly(command, false);
        EXPECT_EQ(textsOf(*notes).joinIntoString("|"), textsOf(newNotes).joinIntoString("|"));
        EXPECT_EQ(textsOf(*mixer).joinIntoString("|"), textsOf(newMixer).joinIntoString("|"));
        for (int command : {notesCommand, mixerCommand})
            commandManager->invokeDirectly(command, false);
    }
    EXPECT_TRUE(rootsOf(browser).joinIntoString("|").contains("[ " + TRANS("Home") + " ]"));
}
