/*
 * Builds the two kinds of pop-up menu, the application menu and the right-click menus, from the
 * command items of the global command manager. Chosen items run through the framework's command
 * dispatch. Both menu builders finish with showFirstKeys, so each item shows only its first
 * shortcut. Each show function first checks a static watcher; while one is installed, the watcher
 * is called and no menu appears.
 */
#include "workspace/CommandCenter.h"

#include "engine/GlobalData.h"
#include "workspace/KeyPressText.h"
#include "workspace/Main.h"

namespace
{
/** Gives every command item of the menu, its submenus' too, the first of its key presses in qZ's
    form. Left empty, the framework fills in all of them, in its own English form, when it draws
    the item. */
void showFirstKeys(juce::PopupMenu& menu)
{
    for (juce::PopupMenu::MenuItemIterator it(menu, true); it.next();)
    {
        auto& item = it.getItem();
        // Only command items carry a command manager and a non-zero id. Separators and submenu
        // headers are skipped.
        if (item.commandManager != nullptr && item.itemID != 0)
            item.shortcutKeyDescription = KeyPressText::firstKeyOf(*item.commandManager, item.itemID);
    }
}
} // namespace

juce::PopupMenu CommandCenter::createSystemMenu()
{
    juce::PopupMenu setup;
    // The three setup commands go into a submenu of their own, added later under "System setup".
    for (auto id : {preferences, setupAudioDevices, editShortcuts})
        setup.addCommandItem(commandManager, id);

    juce::PopupMenu menu;
    const auto addCommands = [&menu](std::initializer_list<CommandId> ids)
    {
        for (auto id : ids)
            menu.addCommandItem(commandManager, id);
    };
    addCommands({newCourse, reviewCourse});
    menu.addSeparator();
    addCommands({archiveCourse, giveUpCourse, generateCourseware});
    menu.addSeparator();
    addCommands({rebuildMobileAudio, browseTodayLrf});
    menu.addSeparator();
    menu.addSubMenu(TRANS("System setup"), setup, true);
    addCommands({coursesManager, statisticsInfo});
    menu.addSeparator();
    addCommands({faq, helpDocument, shareAndDiscuss});
    menu.addSeparator();
    // The only plain item. Its id 2 lies outside the 0x20xx command ids, so a chosen command item
    // can never be mistaken for it.
    menu.addItem(officialWebsiteItem, TRANS("Official Website"), true);
    addCommands({aboutApplication});
    menu.addSeparator();
    // Quit is one of the framework's standard commands, handled by the application rather than by
    // CommandCenter.
    menu.addCommandItem(commandManager, juce::StandardApplicationCommandIDs::quit);
    // Run last, so it also reaches the submenu added above.
    showFirstKeys(menu);
    return menu;
}

void CommandCenter::popupSystemMenu()
{
    // While a watcher is installed, it replaces the menu entirely and no menu window opens.
    if (systemMenuRequested)
    {
        systemMenuRequested();
        return;
    }
    createSystemMenu().showMenuAsync(juce::PopupMenu::Options(),
                                     [](int result)
                                     {
                                         // Command items run on their own, so only the website
                                         // item needs handling here; a dismissed menu gives 0 and
                                         // does nothing.
                                         if (result == officialWebsiteItem)
                                             openOrTell(juce::URL(GlobalData::WebSite));
                                     });
}

juce::PopupMenu CommandCenter::createRightClickMenu(PopupMenuType type)
{
    // The background menu gets both the waveform and the page items.
    const bool waveform = type == thumbSentenceMenu || type == backgroundMenu;
    const bool page = type == pageSentenceMenu || type == backgroundMenu;

    juce::PopupMenu menu;
    const auto add = [](juce::PopupMenu& target, std::initializer_list<int> ids)
    {
        for (auto id : ids)
            target.addCommandItem(commandManager, id);
    };

    add(menu, {undoCommand, redoCommand});
    menu.addSeparator();
    add(menu, {autoSplit});
    // Only the waveform strip gets manual split, because that split is taken at the strip's
    // cursor.
    if (waveform)
        add(menu, {manualSplit});
    add(menu, {mergeSentence, removeSentence});
    menu.addSeparator();

    juce::PopupMenu startTime;
    // The order of the submenu follows the five amounts in adjustmentSeconds, from 0.05 to 0.5
    // seconds.
    add(startTime, {startEarlier005, startEarlier01, startEarlier02, startEarlier03, startEarlier05});
    startTime.addSeparator();
    add(startTime, {startLater005, startLater01, startLater02, startLater03, startLater05});
    menu.addSubMenu(TRANS("Adjust start time of current sentence"), startTime);

    juce::PopupMenu endTime;
    add(endTime, {endEarlier005, endEarlier01, endEarlier02, endEarlier03, endEarlier05});
    endTime.addSeparator();
    add(endTime, {endLater005, endLater01, endLater02, endLater03, endLater05});
    menu.addSubMenu(TRANS("Adjust end time of current sentence"), endTime);

    add(menu, {switchInputStatus, joinOrExitReview});
    menu.addSeparator();
    if (waveform)
    {
        add(menu, {zoomInWaveform, zoomOutWaveform});
        menu.addSeparator();
    }
    if (page)
    {
        // Sentence reading and page layout items, for the pages and the background only.
        add(menu, {interpretSentence, translateSentence, showOriginText, replaySentence});
        menu.addSeparator();
        add(menu, {pagesArrange, zoomInPages, zoomOutPages, pagesNoZoom});
        menu.addSeparator();
    }
    add(menu, {notesAndRetell, audioEffectsAndLoops});
    menu.addSeparator();
    add(menu, {preferences, coursesManager, statisticsInfo});
    showFirstKeys(menu);
    return menu;
}

void CommandCenter::showRightClickMenu(PopupMenuType type)
{
    // As with the application menu, a watcher replaces the menu and only learns which kind was
    // asked for.
    if (rightClickMenuRequested)
    {
        rightClickMenuRequested(type);
        return;
    }
    // Chosen command items are invoked by the framework; the result needs no handling.
    createRightClickMenu(type).showMenuAsync(juce::PopupMenu::Options());
}
