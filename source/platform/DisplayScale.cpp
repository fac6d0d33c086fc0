#include "platform/DisplayScale.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <X11/Xlib.h>
#include <X11/Xresource.h>

namespace
{
constexpr double usualDpi = 96.0;
} // namespace

double DisplayScale::xftDpiIn(const juce::String& resources)
{
    // The X resource manager's own parser: it knows the text's comments, continued lines and
    // wildcards ("*dpi") as the session's programs read them.
    XrmInitialize();
    XrmDatabase database = XrmGetStringDatabase(resources.toRawUTF8());
    if (database == nullptr)
        return 0.0;
    char* type = nullptr;
    XrmValue value{};
    double dpi = 0.0;
    if (XrmGetResource(database, "Xft.dpi", "Xft.Dpi", &type, &value) == True && value.addr != nullptr)
    {
        const auto text = juce::String::fromUTF8(value.addr).trim();
        if (text.isNotEmpty() && text.containsOnly("0123456789."))
            dpi = text.getDoubleValue();
    }
    XrmDestroyDatabase(database);
    return dpi > 0.0 ? dpi : 0.0;
}

double DisplayScale::xftDpi()
{
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return 0.0;
    // The resources the session loaded onto the screen (the root window's RESOURCE_MANAGER).
    const char* resources = XResourceManagerString(display);
    const double dpi = resources != nullptr ? xftDpiIn(juce::String::fromUTF8(resources)) : 0.0;
    XCloseDisplay(display);
    return dpi;
}

double DisplayScale::scaleForDpi(double dpi)
{
    return dpi > usualDpi ? dpi / usualDpi : 1.0;
}

void DisplayScale::followXftDpi()
{
    const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay();
    if (display == nullptr || display->scale != 1.0)
        return;
    const double scale = scaleForDpi(xftDpi());
    if (scale != 1.0)
        juce::Desktop::getInstance().setGlobalScaleFactor((float)scale);
}
