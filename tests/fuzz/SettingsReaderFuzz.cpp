// A settings file from elsewhere (hand-edited, damaged or written by another version) read as the
// settings object reads its own: the framework's reading of the file, qZ's reading of every
// setting from it (corrected values put back), the saved device and key states parsed; then
// written back and read again, which must give the same settings. Only the settings go through
// it, without a new settings object, its language or any window, so it runs thousands of inputs
// a second with a tight time limit per input.
#include "FuzzSupport.h"

#include "engine/SafeXml.h"
#include "engine/SystemModel.h"
#include "workspace/Main.h"

#include <optional>

namespace
{
void writeSeeds(FuzzEnvironment&)
{
    // The file as qZ writes it, with its defaults, and one with settings changed.
    auto file = SystemModel::getSettingsFile();
    systemModel->updateSystemAttrib();
    FuzzEnvironment::writeSeed("defaults.dat", file);
    systemModel->getProperties().setValue("IntervalSequence", 3);
    systemModel->getProperties().setValue("WindowState", "fs 10 10 800 600");
    systemModel->getProperties().saveIfNeeded();
    FuzzEnvironment::writeSeed("changed.dat", file);
    // The framework also reads the plain XML form.
    FuzzEnvironment::writeSeed("plain.xml", "<?xml version=\"1.0\"?>\n<PROPERTIES>\n"
                                            "  <VALUE name=\"MaxIntervalDays\" val=\"-5\"/>\n"
                                            "  <VALUE name=\"PageWidth\" val=\"0\"/>\n"
                                            "  <VALUE name=\"Language\" val=\"99\"/>\n</PROPERTIES>\n");
}

juce::File input;

/** The file read as the settings object reads its own, and its entries taken over whole: the
    framework's adding of entries one by one looks each key up among those before it. Cleared
    first, so that the next save writes the file whatever it held. */
void readInto(juce::PropertiesFile& settings, const juce::File& file)
{
    const auto read = SystemModel::readSettingsFile(file);
    settings.clear();
    settings.getAllProperties() = read->getAllProperties();
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    input = FuzzEnvironment::start(writeSeeds).home().getChildFile("input.dat");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    auto& settings = systemModel->getProperties();
    input.replaceWithData(data, size);
    readInto(settings, input);
    SafeXml::parse(settings.getValue(SystemModel::AudioDeviceState));
    SafeXml::parse(settings.getValue(SystemModel::UserKeyMapping));
    systemModel->initSystemVar();
    const auto taken = settings.getAllProperties();
    systemModel->initSystemVar();
    fuzzCheck(settings.getAllProperties() == taken, "settings read again are the settings taken");

    // Written as qZ writes them and read back: the same settings. What is written follows from
    // the settings taken alone, so settings taken as from the input before (as from most damaged
    // files: none) were written and read back then.
    static std::optional<juce::StringPairArray> lastTaken;
    if (lastTaken && taken.getAllKeys() == lastTaken->getAllKeys() &&
        taken.getAllValues() == lastTaken->getAllValues())
        return 0;
    lastTaken = taken;
    systemModel->updateSystemAttrib();
    const auto written = settings.getAllProperties();
    readInto(settings, SystemModel::getSettingsFile());
    fuzzCheck(settings.getAllProperties() == written, "saved settings read back as they were");
    return 0;
}
