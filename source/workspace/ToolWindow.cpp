#include "workspace/ToolWindow.h"

#include "platform/X11Desktop.h"

namespace
{
// How often, and for how many ticks, a placed window is checked while the window manager frames it.
constexpr int placementTickMs = 20;
constexpr int placementTicks = 150;
} // namespace

void ToolWindow::putOnDesktop()
{
    setOpaque(true);
    setAlwaysOnTop(true);
    // A window without a name gets the window manager's stand-in ("Unnamed Window", in English)
    // in its title bar; these windows name themselves inside, if at all.
    if (getName().isEmpty())
        setName(" ");
    addToDesktop(juce::ComponentPeer::windowHasTitleBar | juce::ComponentPeer::windowHasCloseButton);
    setTopLeftPosition(getShowPosition());
}

juce::Point<int> ToolWindow::getShowPosition() const
{
    const auto& displays = juce::Desktop::getInstance().getDisplays();
    const auto* display = displays.getDisplayForRect(getScreenBounds());
    if (display == nullptr)
        display = displays.getPrimaryDisplay();
    if (display == nullptr)
        return getPosition();
    const auto centre = display->userArea.getCentre();
    return {centre.x - getWidth() / 2, centre.y - getHeight() / 2};
}

void ToolWindow::showAsActive()
{
    setWidgetsText();
    previousWindow = nullptr;
    for (int i = juce::Desktop::getInstance().getNumComponents(); --i >= 0;)
        if (auto* window = juce::Desktop::getInstance().getComponent(i);
            window != this && window->isShowing())
            if (auto* peer = window->getPeer(); peer != nullptr && peer->isFocused())
                previousWindow = window;
    // The keyboard comes back to the widget the learner types in there, which the framework
    // remembers only when that window loses the keyboard while the widget has it. This window
    // takes the focus before the old one hears of it, and the keys typed after this window closed
    // went to the old window's first widget (the notes' title instead of the notes).
    if (previousWindow != nullptr && previousWindow->hasKeyboardFocus(true))
        previousWindow->getPeer()->handleFocusLoss();
    // The same place each time: where the window was left is not where the learner looks for it,
    // and the framework's idea of that place drifts by the window manager's frame at each hide.
    placement = std::make_unique<Placement>(*this, getShowPosition());
    X11Desktop::prepareToShow(*this);
    setVisible(true);
    // Shown alone, the window stays behind another tool window and the main window keeps the
    // keys, so that keys typed for it ran the main window's commands.
    toFront(true);
    handOverKeys();
}

void ToolWindow::userTriedToCloseWindow()
{
    // Each further click on the close button would ask again, in a box of its own.
    if (asking)
        return;
    closeByLearner();
}

void ToolWindow::visibilityChanged()
{
    // Left to the window manager, the keyboard went nowhere until it chose the next window, and
    // keys typed right after a close (Alt+F4, then Delete) were lost.
    if (isVisible() || getPeer() == nullptr || !getPeer()->isFocused())
        return;
    if (auto* next = windowToReturnTo())
        returnKeyboardTo(*next);
}

juce::Component* ToolWindow::windowToReturnTo() const
{
    if (previousWindow != nullptr && previousWindow->isShowing())
        return previousWindow;
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
    {
        auto* window = desktop.getComponent(i);
        if (window != this && window->isShowing() && dynamic_cast<ToolWindow*>(window) == nullptr &&
            dynamic_cast<juce::TopLevelWindow*>(window) != nullptr)
            return window;
    }
    return nullptr;
}

bool ToolWindow::ask(const juce::String& title, const juce::String& message, const juce::String& firstAnswer,
                     const juce::String& secondAnswer)
{
    const juce::ScopedValueSetter<bool> askingNow(asking, true);
    std::unique_ptr<juce::AlertWindow> box(getLookAndFeel().createAlertWindow(
        title, message, firstAnswer, secondAnswer, {}, juce::MessageBoxIconType::QuestionIcon, 2, this));
    // On top like this window, and known to the window manager as this window's: a click on the
    // window would otherwise raise it over its own question, where nobody sees the question.
    box->setAlwaysOnTop(true);
    X11Desktop::keepAbove(*box, *this);
    return box->runModalLoop() != 0;
}

//==============================================================================
ToolWindow::Placement::Placement(juce::Component& windowToPlace, juce::Point<int> where)
    : window(&windowToPlace), position(where)
{
    place();
}

ToolWindow::Placement::Placement(juce::Component& windowToPlace, const juce::String& windowState)
    : window(&windowToPlace)
{
    juce::StringArray tokens;
    tokens.addTokens(windowState, false);
    tokens.removeEmptyStrings();
    const int first = tokens[0].startsWithIgnoreCase("fs") ? 1 : 0;
    if (tokens.size() < first + 2)
        return;
    position = {tokens[first].getIntValue(), tokens[first + 1].getIntValue()};
    place();
}

ToolWindow::Placement::~Placement() = default;

void ToolWindow::Placement::place()
{
    before = window->getPosition();
    window->setTopLeftPosition(position);
    startTimer(placementTickMs);
}

void ToolWindow::Placement::timerCallback()
{
    if (window == nullptr || ++ticks > placementTicks)
    {
        stopTimer();
        return;
    }
    // The frame becomes known when the window manager has framed the window; the window's own
    // position follows a little later. A window found a frame's offset away from where it belongs
    // was placed by its frame; one found back where it was before it was placed, or a frame's
    // offset from there, was put there by a late answer of the window manager to an earlier
    // request (a busy machine answers a second late; a window shown for the first time was at
    // 0,0). Each is put back. Any other place is the learner's.
    auto* peer = window->getPeer();
    const auto frame =
        peer != nullptr ? peer->getFrameSizeIfPresent() : juce::ComponentPeer::OptionalBorderSize();
    const auto offset = frame ? juce::Point<int>(frame->getLeft(), frame->getTop()) : juce::Point<int>();
    const auto now = window->getPosition();
    const bool byItsFrame = frame && now == position + offset;
    const bool byAnEarlierRequest =
        before != position && (now == before || (frame && now == before + offset));
    if (byItsFrame || byAnEarlierRequest)
        window->setTopLeftPosition(position);
}
