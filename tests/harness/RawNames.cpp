/*
 * Builds paths by joining raw byte strings and renames with the C library, so names reach the disk
 * byte for byte; fileOf and RemovedAtEnd hand such paths to the framework or remove them.
 */
#include "harness/RawNames.h"

#include <cstdio>
#include <filesystem>

std::string RawNames::pathIn(const juce::File& folder, const std::string& rawName)
{
    return folder.getFullPathName().toStdString() + "/" + rawName;
}

bool RawNames::moveTo(const juce::File& made, const std::string& rawName)
{
    return std::rename(made.getFullPathName().toRawUTF8(),
                       pathIn(made.getParentDirectory(), rawName).c_str()) == 0;
}

juce::File RawNames::fileOf(const std::string& rawPath)
{
    return juce::File::createFileWithoutCheckingPath(juce::String(juce::CharPointer_UTF8(rawPath.c_str())));
}

RawNames::RemovedAtEnd::~RemovedAtEnd()
{
    // The error code absorbs failures, so the destructor never throws.
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
}
