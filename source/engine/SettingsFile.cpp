#include "engine/SettingsFile.h"

#include "engine/FileReplacement.h"
#include "platform/Utf8Bytes.h"

namespace
{
const int saveDelayMs = 3000;
// The framework's mark of its compressed binary form, so that it reads the file back.
const int compressedMagicNumber = (int)juce::ByteOrder::makeInt('C', 'P', 'R', 'P');
const int gzipLevel = 9;

juce::PropertiesFile::Options optionsWithoutOwnSaves()
{
    juce::PropertiesFile::Options options;
    options.storageFormat = juce::PropertiesFile::storeAsCompressedBinary;
    // Negative: the framework never writes on its own; this class does.
    options.millisecondsBeforeSaving = -1;
    return options;
}

/** The framework's compressed binary form: its mark, then zlib data holding the number of
    entries and each key with its value. */
bool writeProperties(juce::OutputStream& out, const juce::StringPairArray& properties)
{
    if (!out.writeInt(compressedMagicNumber))
        return false;
    juce::GZIPCompressorOutputStream zipped(out, gzipLevel);
    const auto& keys = properties.getAllKeys();
    const auto& values = properties.getAllValues();
    bool written = zipped.writeInt(keys.size());
    for (int i = 0; i < keys.size() && written; ++i)
        written = zipped.writeString(keys[i]) && zipped.writeString(values[i]);
    zipped.flush();
    return written;
}

/** Leaves out the entries of a damaged file whose key or value isn't whole UTF-8: no setting has
    one. The framework keeps the bytes of a damaged file's text as they were, and its string
    functions size such text by its characters and step over a character by its first byte:
    copying or writing it would read or write past its end. */
void dropDamagedEntries(juce::StringPairArray& entries)
{
    for (int i = entries.size(); --i >= 0;)
        if (!Utf8Bytes::isWholeText(entries.getAllKeys()[i].toRawUTF8()) ||
            !Utf8Bytes::isWholeText(entries.getAllValues()[i].toRawUTF8()))
            entries.remove(i);
}
} // namespace

SettingsFile::SettingsFile(const juce::File& settingsFile)
    : PropertiesFile(settingsFile, optionsWithoutOwnSaves()),
      store(
          [this]
          {
              return TRANS("The settings (preferences, key mappings, statistics)") + "\r\n" +
                     getFile().getFullPathName();
          },
          [this] { return write(); })
{
    dropDamagedEntries(getAllProperties());
    // What a write cut short by a kill left beside the file; the file itself is whole.
    FileReplacement::partialFileFor(getFile()).deleteFile();
}

SettingsFile::~SettingsFile()
{
    delayedSave.stopTimer();
    if (store.isPending())
        write();
    setNeedsToBeSaved(false);
}

bool SettingsFile::saveChanges()
{
    delayedSave.stopTimer();
    return !store.isPending() || store.save().wasOk();
}

void SettingsFile::propertyChanged()
{
    PropertiesFile::propertyChanged();
    store.markChanged();
    delayedSave.startTimer(saveDelayMs);
}

juce::Result SettingsFile::write()
{
    juce::StringPairArray entries;
    {
        const juce::ScopedLock entriesLock(getLock());
        entries = getAllProperties();
    }
    const auto result = FileReplacement::writeOnto(getFile(), [&](juce::OutputStream& out)
                                                   { return writeProperties(out, entries); });
    if (result.wasOk())
        setNeedsToBeSaved(false);
    return result;
}

void SettingsFile::DelayedSave::timerCallback()
{
    settings.saveChanges();
}
