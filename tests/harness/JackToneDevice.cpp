/*
 * Runs a JACK client whose process callback plays a sine on its output port and measures its two
 * input ports, while the test thread reads the results through atomics. If any constructor step
 * fails, the client is closed and left null, which isRunning and getSampleRate report.
 * openAsDevice then opens the framework's JACK device on this client, and render fills the
 * loudness, frame counts and kept samples on JACK's thread.
 */
#include "harness/JackToneDevice.h"

#include <algorithm>
#include <cmath>
#include <unistd.h>

JackToneDevice::JackToneDevice(double toneFrequency, float toneAmplitude)
    : name("qz-test-tone-" + juce::String((int)getpid())), frequency(toneFrequency), amplitude(toneAmplitude)
{
    // JackNoStartServer makes the open fail instead of launching a server, and JackUseExactName
    // fails instead of renaming, so name always matches the client the device type lists.
    jack_status_t status{};
    client =
        jack_client_open(name.toRawUTF8(), (jack_options_t)(JackNoStartServer | JackUseExactName), &status);
    if (client == nullptr)
        return;

    tonePort = jack_port_register(client, "tone", JACK_DEFAULT_AUDIO_TYPE, JackPortIsOutput, 0);
    for (int i = 0; i < 2; ++i)
        listenPorts[i] = jack_port_register(client, ("listen_" + juce::String(i + 1)).toRawUTF8(),
                                            JACK_DEFAULT_AUDIO_TYPE, JackPortIsInput, 0);
    // JACK accepts a process callback only before activation, so it is set ahead of jack_activate.
    jack_set_process_callback(client, process, this);
    if (tonePort == nullptr || listenPorts[0] == nullptr || listenPorts[1] == nullptr ||
        jack_activate(client) != 0)
    {
        jack_client_close(client);
        client = nullptr;
    }
}

bool JackToneDevice::isServerExpected()
{
    return juce::SystemStats::getEnvironmentVariable("QZ_AUDIO_DEVICE_EXPECTED", {}) == "1";
}

JackToneDevice::~JackToneDevice()
{
    if (client != nullptr)
        jack_client_close(client);
}

double JackToneDevice::getSampleRate() const
{
    return client != nullptr ? (double)jack_get_sample_rate(client) : 0.0;
}

juce::String JackToneDevice::openAsDevice(juce::AudioDeviceManager& manager, bool withInput) const
{
    // One input (the tone) and both outputs wanted; the device type lists the clients on the
    // server, this one among them, as devices.
    auto error = manager.initialise(1, 2, nullptr, false);
    if (error.isNotEmpty())
        return error;
    manager.setCurrentAudioDeviceType("JACK", true);
    if (auto* type = manager.getCurrentDeviceTypeObject())
        type->scanForDevices();

    auto setup = manager.getAudioDeviceSetup();
    setup.inputDeviceName = withInput ? name : juce::String();
    setup.outputDeviceName = name;
    setup.useDefaultInputChannels = true;
    setup.useDefaultOutputChannels = true;
    error = manager.setAudioDeviceSetup(setup, true);
    // A setup call can return no error yet leave no device open, so that case becomes an error
    // text.
    if (error.isEmpty() && manager.getCurrentAudioDevice() == nullptr)
        error = "no device opened";
    return error;
}

int JackToneDevice::getListenConnections() const
{
    int connections = 0;
    for (auto* port : listenPorts)
        connections += port != nullptr ? jack_port_connected(port) : 0;
    return connections;
}

void JackToneDevice::resetHeard()
{
    loudestHeard = 0.0f;
    framesHeard = 0;
}

void JackToneDevice::startKeeping(int maxFrames)
{
    keeping = false;
    kept.assign((size_t)maxFrames, 0.0f);
    framesKept = 0;
    keeping = true;
}

std::vector<float> JackToneDevice::getKept() const
{
    const auto count = (size_t)framesKept.load();
    return {kept.begin(), kept.begin() + (std::ptrdiff_t)count};
}

int JackToneDevice::process(jack_nframes_t numFrames, void* self)
{
    static_cast<JackToneDevice*>(self)->render(numFrames);
    return 0;
}

void JackToneDevice::render(jack_nframes_t numFrames)
{
    auto* out = static_cast<float*>(jack_port_get_buffer(tonePort, numFrames));
    // Phase advance per frame: 1000 Hz at 48000 Hz gives about 0.1309 radians, and the fmod below
    // keeps phase under 2π.
    const double step = juce::MathConstants<double>::twoPi * frequency / jack_get_sample_rate(client);
    for (jack_nframes_t i = 0; i < numFrames; ++i)
    {
        out[i] = amplitude * (float)std::sin(phase);
        phase = std::fmod(phase + step, juce::MathConstants<double>::twoPi);
    }

    // Starts from the stored peak, so the maximum runs across callbacks until resetHeard zeroes
    // it.
    float loudest = loudestHeard.load();
    for (auto* port : listenPorts)
    {
        const auto* in = static_cast<const float*>(jack_port_get_buffer(port, numFrames));
        for (jack_nframes_t i = 0; i < numFrames; ++i)
            loudest = std::max(loudest, std::abs(in[i]));
    }
    loudestHeard = loudest;
    framesHeard += numFrames;

    if (keeping.load())
    {
        const auto* in = static_cast<const float*>(jack_port_get_buffer(listenPorts[0], numFrames));
        const int start = framesKept.load();
        // Clamps to the room left in kept: with size 1000 and start 900, a 256-frame block copies
        // 100 frames, and later blocks copy none.
        const int count = std::min((int)numFrames, (int)kept.size() - start);
        std::copy(in, in + std::max(0, count), kept.begin() + start);
        framesKept = start + std::max(0, count);
    }
}
