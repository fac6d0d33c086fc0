/*
 * Hands addresses to GIO's default-handler launch, turning local files into file URIs first, and
 * percent-escapes text through GLib.
 */
#include "platform/SystemLauncher.h"

#include <gio/gio.h>

juce::String SystemLauncher::uriFor(const juce::URL& address)
{
    if (!address.isLocalFile())
        return address.toString(true);

    // GLib's own conversion escapes every character a URI must not hold as it stands.
    const auto path = address.getLocalFile().getFullPathName();
    gchar* uri = g_filename_to_uri(path.toRawUTF8(), nullptr, nullptr);
    // A path GLib can't make a URI of gives empty text, which open takes as failure.
    if (uri == nullptr)
        return {};
    const auto text = juce::String::fromUTF8(uri);
    g_free(uri);
    return text;
}

juce::String SystemLauncher::escapeWholly(const juce::String& text)
{
    gchar* escaped = g_uri_escape_string(text.toRawUTF8(), nullptr, FALSE);
    const auto result = juce::String::fromUTF8(escaped);
    g_free(escaped);
    return result;
}

bool SystemLauncher::open(const juce::URL& address)
{
    const auto uri = uriFor(address);
    if (uri.isEmpty())
        return false;
    GError* error = nullptr;
    const gboolean launched = g_app_info_launch_default_for_uri(uri.toRawUTF8(), nullptr, &error);
    // The error's message is not used; it is freed so it doesn't leak, and the launch result alone
    // decides.
    if (error != nullptr)
        g_error_free(error);
    return launched == TRUE;
}
