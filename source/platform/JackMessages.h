#pragma once

/** Keeps the JACK client library quiet.

    While the framework looks for audio devices it opens a JACK client, and without a running
    server the library prints its own attempts to standard error ("Cannot connect to server
    socket ...", about eight lines per start). That reads as an error to the learner, who is told
    in qZ's own words when sound is missing; standard error stays for what the learner must know.
    The framework loads the library at run time, so its message functions are set through the
    same library, loaded here the same way. */
class JackMessages
{
public:
    JackMessages() = delete;

    /** From now on the library's error and information messages go nowhere; nothing happens
        when the library is not installed. Call before the audio devices are looked for. */
    static void silence();
};
