#pragma once

#include <cstddef>

/** Bytes from elsewhere that are to become text: a file name inside an archive, an XML text,
    a lyrics file.

    The framework's text keeps UTF-8 as the bytes it was given and steps over a character by its
    first byte alone, without looking at the bytes that follow; its own check of such bytes
    accepts over-long forms ("C1 81" for "A") and sequences of five bytes, and it is usually given
    the length of the text as the framework counts it, which an over-long character shortens.
    Text that slipped through so can end inside a character, and stepping over that last
    character then leaves the text's buffer. Only whole text passes here. */
namespace Utf8Bytes
{
/** Whether the bytes are UTF-8 throughout: every character whole, in its shortest form and at
    most U+10FFFF, and no zero byte. */
bool isWholeText(const void* data, size_t size);
/** The same for text ended by a zero byte, such as the bytes the framework keeps of a text. */
bool isWholeText(const char* text);
} // namespace Utf8Bytes
