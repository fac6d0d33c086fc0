#include "engine/LearnerDataWrites.h"

#include <cerrno>
#include <cstring>

namespace
{
const int retryDelayMs = 3000;

juce::Array<LearnerDataWrites::Store*>& stores()
{
    static juce::Array<LearnerDataWrites::Store*> all;
    return all;
}

bool isOneOf(const juce::String& systemText, std::initializer_list<int> errorNumbers)
{
    for (const int errorNumber : errorNumbers)
        if (systemText == std::strerror(errorNumber))
            return true;
    return false;
}

/** The failures not yet shown, and whether a box showing them is up or on its way: failures met
    together (the course text and the settings on one full disk) share one box, and a failure met
    while a box is up gets the next, so that each is seen and none hides another. */
struct FailureNotices
{
    juce::StringArray waiting;
    bool boxUp = false;
};

FailureNotices& notices()
{
    static FailureNotices all;
    return all;
}

void showWaitingNotices()
{
    auto& n = notices();
    if (n.waiting.isEmpty())
    {
        n.boxUp = false;
        return;
    }
    const auto message = TRANS("This could not be saved:") + n.waiting.joinIntoString({}) + "\r\n\r\n" +
                         TRANS("qZ keeps the changes and saves them as soon as it can.");
    n.waiting.clear();
    // Asynchronous: failures are met inside timers and change callbacks, which must not run a
    // modal loop of their own.
    juce::AlertWindow::showMessageBoxAsync(
        juce::MessageBoxIconType::WarningIcon, TRANS("Save failed"), message, {}, nullptr,
        juce::ModalCallbackFunction::create([](int) { showWaitingNotices(); }));
}

void tellFailure(const juce::String& what, const juce::String& systemText)
{
    auto& n = notices();
    n.waiting.add("\r\n\r\n" + what + "\r\n" + LearnerDataWrites::reasonFor(systemText));
    if (n.boxUp)
        return;
    n.boxUp = true;
    juce::MessageManager::callAsync(showWaitingNotices);
}
} // namespace

LearnerDataWrites::Store::Store(std::function<juce::String()> describeData,
                                std::function<juce::Result()> writeData)
    : describe(std::move(describeData)), write(std::move(writeData))
{
    stores().add(this);
}

LearnerDataWrites::Store::~Store()
{
    stores().removeFirstMatchingValue(this);
}

void LearnerDataWrites::Store::drop()
{
    stopTimer();
    pending = false;
    toldFailure.clear();
    lastFailure.clear();
}

juce::Result LearnerDataWrites::Store::save(bool tell)
{
    const auto result = write();
    if (result.wasOk())
    {
        drop();
        return result;
    }
    pending = true;
    startTimer(retryDelayMs);
    lastFailure = result.getErrorMessage();
    if (lastFailure != toldFailure)
    {
        toldFailure = lastFailure;
        // Without a box the quit question names it, and that tells the learner as well.
        if (tell)
            tellFailure(describe(), lastFailure);
    }
    return result;
}

void LearnerDataWrites::Store::timerCallback()
{
    stopTimer();
    if (pending)
        save();
}

juce::String LearnerDataWrites::reasonFor(const juce::String& systemText)
{
    if (isOneOf(systemText, {ENOSPC, EDQUOT, EFBIG}))
        return TRANS("The disk is full.");
    if (isOneOf(systemText, {EACCES, EPERM, EROFS}))
        return TRANS("qZ has no permission to write there.");
    return systemText;
}

bool LearnerDataWrites::saveAllPending()
{
    bool allSaved = true;
    for (auto* store : stores())
        if (store->isPending())
            allSaved = store->save(false).wasOk() && allSaved;
    return allSaved;
}

juce::String LearnerDataWrites::describeUnsaved()
{
    juce::String text;
    for (auto* store : stores())
        if (store->isPending())
            text << "\r\n\r\n" << store->describe() << "\r\n" << reasonFor(store->lastFailure);
    return text;
}

bool LearnerDataWrites::mayQuit()
{
    enum Answer
    {
        stay = 0,
        tryAgain = 1,
        quitWithoutSaving = 2
    };
    while (!saveAllPending())
    {
        const int answer = juce::AlertWindow::showYesNoCancelBox(
            juce::MessageBoxIconType::QuestionIcon, TRANS("Confirm"),
            TRANS("These changes could not be saved:") + describeUnsaved() + "\r\n\r\n" +
                TRANS("If you quit now, they are lost."),
            TRANS("Try again"), TRANS("Quit without saving"), TRANS("Cancel"));
        if (answer == stay)
            return false;
        if (answer == quitWithoutSaving)
            return true;
    }
    return true;
}
