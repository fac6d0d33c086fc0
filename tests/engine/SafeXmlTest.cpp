// XML from elsewhere before the framework's parser gets it: what qZ writes parses as before; text
// the parser would loop forever on or read past its buffer over is refused, never parsed.
#include "engine/SafeXml.h"

#include <gtest/gtest.h>

TEST(SafeXmlTest, OnlyTextTheFrameworksParserCanTakeIsParsed)
{
    // A course text in the form qZ writes, with a non-ASCII course name; it must parse.
    const juce::String course = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<COURSE CourseName=\"" +
                                juce::String::fromUTF8("课程") +
                                "\"><SENTENCE StartSamples=\"0\"/></COURSE>\n";
    // Copies the UTF-8 bytes without a terminator, so the size passed on is the exact text length.
    const auto bytesOf = [](const juce::String& text)
    { return juce::MemoryBlock(text.toRawUTF8(), text.getNumBytesAsUTF8()); };
    // Appends raw bytes after the text, so the tests can build byte runs that aren't valid UTF-8
    // and that no juce::String could hold.
    const auto withBytes = [&](const juce::String& text, std::initializer_list<int> extra)
    {
        auto block = bytesOf(text);
        for (const int byte : extra)
            block.append(&byte, 1);
        return block;
    };
    const struct
    {
        const char* what;
        juce::MemoryBlock bytes;
        bool parses;
    } cases[] = {
        {"a course text as qZ writes it", bytesOf(course), true},
        {"an instruction inside an element, followed by text",
         bytesOf("<?"
                 "?><S><?"
                 "?>>"),
         false},
        {"an instruction after the declaration", bytesOf("<?xml version=\"1.0\"?><A/><?x?>"), false},
        {"text ending inside a UTF-8 sequence",
         withBytes("<?"
                   "?><E e=\"\">",
                   {0xff}),
         false},
        {"a zero byte", withBytes("<A b=\"", {0, '"', '/', '>'}), false},
        {"a lone continuation byte", withBytes("<A b=\"", {0x80, '"', '/', '>'}), false},
        {"an over-long character", withBytes("<A b=\"", {0xc1, 0x81, '"', '/', '>'}), false},
        {"a character past the last of Unicode",
         withBytes("<A b=\"", {0xf4, 0x90, 0x80, 0x80, '"', '/', '>'}), false},
        {"a four-byte character", withBytes("<A b=\"", {0xf0, 0x9f, 0x98, 0x80, '"', '/', '>'}), true},
        {"a hexadecimal reference cut off by the end", bytesOf("<E>&#X"), false},
        {"a decimal reference cut off by the end", bytesOf("<E>a&#12"), false},
        {"a reference the parser would read as elements", bytesOf("<E>&<O>&#X;"), false},
        {"a reference to character zero", bytesOf("<E>&#0;</E>"), false},
        {"a reference without digits", bytesOf("<E>&#x;</E>"), false},
        {"a reference past the last character", bytesOf("<E>&#x110000;</E>"), false},
        {"an unknown named reference", bytesOf("<E>&nbsp;</E>"), false},
        {"a lone ampersand", bytesOf("<E>a & b</E>"), false},
        {"references as the writer writes them",
         bytesOf("<E a=\"&#10;&#x41;&quot;&apos;\">&#65;&amp;&lt;&gt;</E>"), true},
    };
    for (const auto& c : cases)
    {
        // Names the failing case in the output, since a single loop checks them all.
        SCOPED_TRACE(c.what);
        // isParsable and parse must both agree with the expectation: parse returns null for any
        // text isParsable refuses.
        EXPECT_EQ(SafeXml::isParsable(c.bytes.getData(), c.bytes.getSize()), c.parses);
        const auto parsed = SafeXml::parse(c.bytes);
        EXPECT_EQ(parsed != nullptr, c.parses);
    }

    // The same course text behind three leading marker bytes must still parse, and its non-ASCII
    // attribute must read back intact.
    auto marked = juce::MemoryBlock("\xef\xbb\xbf", 3);
    marked.append(course.toRawUTF8(), course.getNumBytesAsUTF8());
    const auto parsed = SafeXml::parse(marked);
    ASSERT_NE(parsed, nullptr);
    EXPECT_EQ(parsed->getStringAttribute("CourseName"), juce::String::fromUTF8("课程"));
}
