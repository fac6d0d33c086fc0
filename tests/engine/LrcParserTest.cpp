#include "engine/LrcParser.h"

#include <gtest/gtest.h>

namespace
{
juce::String manyTimedLines(int count)
{
    juce::MemoryOutputStream text;
    for (int i = 0; i < count; ++i)
        text << "[00:" << juce::String(i % 60).paddedLeft('0', 2) << ".00]line " << i << "\n";
    return text.toString();
}
} // namespace

TEST(LrcParserTest, AParseAskedToStopEndsWithoutSentencesAndALongTextIsAskedOften)
{
    const LrcParser parser(44100.0, 44100 * 60);
    const auto text = manyTimedLines(100000);

    // Asked whether to go on while it reads, not only once at its end: a long file of lyrics
    // must not keep Cancel waiting.
    int asked = 0;
    juce::OwnedArray<juce::XmlElement> sentences;
    EXPECT_TRUE(parser.parse(text, sentences,
                             [&asked]
                             {
                                 ++asked;
                                 return true;
                             }));
    EXPECT_EQ(sentences.size(), 60);
    EXPECT_GE(asked, 10);

    for (const int stopAt : {1, 5})
    {
        int askedBeforeStop = 0;
        juce::OwnedArray<juce::XmlElement> stopped;
        EXPECT_FALSE(parser.parse(text, stopped, [&] { return ++askedBeforeStop < stopAt; })) << stopAt;
        EXPECT_EQ(stopped.size(), 0) << stopAt;
        EXPECT_EQ(askedBeforeStop, stopAt) << "the parse ends at the first no";
    }
}
