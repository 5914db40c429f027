/*
 * Converts text between code page 936, UTF-8 and UTF-16 and checks two promises. Bytes of the code
 * page survive a trip to Unicode and back whatever they are, because a byte that forms no
 * character gets a private-use code of its own. In the other direction, what the code page lacks
 * becomes a question mark and sets the lossy flag. The C library's iconv serves as an independent
 * reference for the characters, and the last tests cover the rules for lead bytes and double-byte
 * characters.
 */
#include <gtest/gtest.h>
#include <iconv.h>

#include <random>
#include <string>

#include "core/platform/codec.h"

namespace morvane {
namespace {

TEST(Codec, ChineseTextMakesTheRoundTrip) {
    const std::string utf8 = "航测日志 CAM, 总12图";
    // The literal is split before "12" because a hex escape takes in as many hex digits as follow;
    // joined, \xDC12 would be read as one escape.
    const std::string cp936 = "\xBA\xBD\xB2\xE2\xC8\xD5\xD6\xBE CAM, \xD7\xDC" "12\xCD\xBC";
    // Preset to the opposite of what is expected, so the check also proves that the conversion
    // clears the flag.
    bool lossy = true;
    EXPECT_EQ(utf8ToCp936(utf8, &lossy), cp936);
    EXPECT_FALSE(lossy);
    EXPECT_EQ(cp936ToUtf8(cp936), utf8);
    EXPECT_EQ(cp936ToUtf16(cp936), u"航测日志 CAM, 总12图");
    EXPECT_EQ(utf16ToCp936(u"航测日志 CAM, 总12图", &lossy), cp936);
    EXPECT_FALSE(lossy);
}

// Sends the bytes through UTF-8 and through UTF-16, since each route has its own pair of
// functions. The flag is set again in between, so the second route has to clear it itself.
void expectSurvives(const std::string& bytes) {
    bool lossy = true;
    EXPECT_EQ(utf8ToCp936(cp936ToUtf8(bytes), &lossy), bytes);
    EXPECT_FALSE(lossy);
    lossy = true;
    EXPECT_EQ(utf16ToCp936(cp936ToUtf16(bytes), &lossy), bytes);
    EXPECT_FALSE(lossy);
}

TEST(Codec, EverySingleByteSurvives) {
    for (int b = 0; b < 256; ++b) {
        SCOPED_TRACE(b);
        expectSurvives(std::string(1, static_cast<char>(b)));
    }
}

TEST(Codec, EveryPairOfBytesSurvives) {
    std::string all;
    for (int a = 0; a < 256; ++a)
        for (int b = 0; b < 256; ++b) {
            const std::string pair{static_cast<char>(a), static_cast<char>(b)};
            // Fails by hand instead of expecting equality 65,536 times, and the message names the
            // two bytes in hex.
            if (utf8ToCp936(cp936ToUtf8(pair)) != pair) ADD_FAILURE() << std::hex << a << " " << b;
        }
}

// What the C library says of one pair or byte alone: its unit where it decodes to one unit
// that encodes back to it, else 0.
char16_t libraryUnit(const std::string& bytes) {
    iconv_t toU = iconv_open("UTF-16LE", "CP936");
    iconv_t fromU = iconv_open("CP936", "UTF-16LE");
    char16_t result = 0;
    char out[8], back[8];
    char* ip = const_cast<char*>(bytes.data());
    char* op = out;
    size_t il = bytes.size(), ol = sizeof out;
    // Two bytes of output mean exactly one UTF-16 unit. A surrogate pair, or two bytes read as two
    // characters, writes four and leaves the result at 0.
    if (iconv(toU, &ip, &il, &op, &ol) != static_cast<size_t>(-1) && op - out == 2) {
        const auto u = static_cast<char16_t>(static_cast<unsigned char>(out[0]) | static_cast<unsigned char>(out[1]) << 8);
        ip = out;
        il = 2;
        op = back;
        ol = sizeof back;
        // The way back must give the same bytes. Where several byte pairs decode to one character,
        // only the pair that the library encodes to is accepted.
        if (iconv(fromU, &ip, &il, &op, &ol) != static_cast<size_t>(-1) && std::string(back, op) == bytes) result = u;
    }
    iconv_close(toU);
    iconv_close(fromU);
    return result;
}

// The tables are built from the library a lead byte's pairs at a time: each pair and byte
// still decodes as the library says of it alone, and its character encodes back to it.
TEST(Codec, EveryPairDecodesAsTheLibrarySaysOfItAlone) {
    int characters = 0;
    for (int a = 0x80; a < 0x100; ++a) {
        // The -1 stands for "no second byte" and so tests 0x80 alone. For the other first bytes
        // the pairs start at 0x40, the lowest trail byte of the code page.
        for (int b = a == 0x80 ? -1 : 0x40; b < 0x100; ++b) {
            const std::string bytes = b < 0 ? std::string(1, static_cast<char>(a))
                                            : std::string{static_cast<char>(a), static_cast<char>(b)};
            const char16_t u = libraryUnit(bytes);
            const std::u16string decoded = cp936ToUtf16(bytes);
            // Three results do not count as characters: none at all, a surrogate, and U+F700 to
            // U+F7FF, which the codec keeps for bytes that form no character. In these cases the
            // codec must not return the library's unit.
            if (u == 0 || (u >= 0xD800 && u <= 0xDFFF) || (u >= 0xF700 && u <= 0xF7FF)) {
                EXPECT_NE(decoded, std::u16string(1, u)) << std::hex << a << " " << b;
                continue;
            }
            ++characters;
            EXPECT_EQ(decoded, std::u16string(1, u)) << std::hex << a << " " << b;
            EXPECT_EQ(utf16ToCp936(std::u16string(1, u)), bytes) << std::hex << a << " " << b;
        }
    }
    // Without this floor the test could pass with a library that converts nothing, since each pair
    // would then take the branch for no character.
    EXPECT_GT(characters, 21000);  // GBK's characters: the library's converter was there
}

TEST(Codec, RandomByteStringsSurvive) {
    // The fixed seed gives the same strings on each run, so the index in the trace is enough to
    // find a failing one again.
    std::mt19937 rng(936);
    for (int i = 0; i < 2000; ++i) {
        std::string s(rng() % 40, '\0');
        for (char& c : s) c = static_cast<char>(rng() % 256);
        if (i % 2) {  // Lean on the lead-byte range, where the pairs are.
            // The remainder runs from 0 to 0x81, so the bytes run from 0x7E to 0xFF: the lead
            // bytes and a few neighbours on both sides.
            for (char& c : s) c = static_cast<char>(0x7E + rng() % 0x82);
        }
        SCOPED_TRACE(i);
        expectSurvives(s);
    }
}

struct PrivateUseCase {
    const char* name;
    std::string bytes;
    std::u16string text;
};

class NoCharacter : public ::testing::TestWithParam<PrivateUseCase> {};

// A byte that starts no character shows as U+F700 + byte, never as a guess.
TEST_P(NoCharacter, BecomesPrivateUse) { EXPECT_EQ(cp936ToUtf16(GetParam().bytes), GetParam().text); }

// A lead byte takes the next byte only if the two form a character. Before "0" or a line feed the
// lead alone becomes private use and the next byte keeps its meaning, so a stray byte cannot
// swallow a line end. After a bad byte, decoding resumes at once: FF CD BC gives U+F7FF and then
// the whole character.
INSTANTIATE_TEST_SUITE_P(
    Table, NoCharacter,
    ::testing::Values(PrivateUseCase{"FF", "\xFF", u"\uF7FF"}, PrivateUseCase{"LoneLeadAtEnd", "A\x81", u"A\uF781"},
                      PrivateUseCase{"LeadBeforeDigit", "\x81" "0", u"\uF781" "0"},
                      PrivateUseCase{"LeadBeforeLf", "\xCD\n", u"\uF7CD\n"},
                      PrivateUseCase{"LeadBeforeFF", "\xCD\xFF", u"\uF7CD\uF7FF"},
                      PrivateUseCase{"PairAfterBadByte", "\xFF\xCD\xBC", u"\uF7FF图"}),
    [](const auto& info) { return std::string(info.param.name); });

struct LossyCase {
    const char* name;
    std::string utf8;
    std::string cp936;
};

class NotInCodePage : public ::testing::TestWithParam<LossyCase> {};

TEST_P(NotInCodePage, BecomesQuestionMarkAndSaysSo) {
    bool lossy = false;
    EXPECT_EQ(utf8ToCp936(GetParam().utf8, &lossy), GetParam().cp936);
    EXPECT_TRUE(lossy);
}

// A valid character outside the code page gives one question mark however many bytes it has, so
// the four of the emoji become a single "?". Malformed UTF-8 gives one for each byte: the cut-off
// E8 88 becomes two and the encoded surrogate three.
INSTANTIATE_TEST_SUITE_P(Table, NotInCodePage,
                         ::testing::Values(LossyCase{"Hangul", "a한b", "a?b"}, LossyCase{"Emoji", "😀.jpg", "?.jpg"},
                                           LossyCase{"BadUtf8", "a\xFF" "b", "a?b"},
                                           LossyCase{"TruncatedUtf8", "a\xE8\x88", "a??"},
                                           LossyCase{"Surrogate", "\xED\xA0\x80", "???"},
                                           LossyCase{"Overlong", "\xC0\xAF", "??"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Codec, LoneSurrogateInUtf16IsLossy) {
    bool lossy = false;
    EXPECT_EQ(utf16ToCp936(std::u16string(1, char16_t{0xD800}), &lossy), "?");
    EXPECT_TRUE(lossy);
    // A proper surrogate pair is one character, so its two units give one question mark, not two.
    EXPECT_EQ(utf16ToCp936(u"😀", &lossy), "?");
    EXPECT_TRUE(lossy);
}

struct LastCharCase {
    const char* name;
    std::string s;
    bool doubleByte;
};

class LastChar : public ::testing::TestWithParam<LastCharCase> {};

// Lead and trail bytes overlap in value, so the end of a string does not tell whether its last
// byte stands alone. The pairs have to be counted off from the first byte.
TEST_P(LastChar, IsReadFromTheStart) { EXPECT_EQ(lastCharIsDoubleByte(GetParam().s), GetParam().doubleByte); }

// In CD BC CD the first two bytes pair up and the last CD is left alone, hence false. The byte
// after a lead counts as its partner even when it is as low as "!", unlike in decoding, where 0x81
// before "0" stays separate.
INSTANTIATE_TEST_SUITE_P(
    Table, LastChar,
    ::testing::Values(LastCharCase{"Empty", "", false}, LastCharCase{"Ascii", "ab", false},
                      LastCharCase{"Pair", "a\xCD\xBC", true}, LastCharCase{"PairThenAscii", "\xCD\xBC" "a", false},
                      // BC CD BC: the first BC leads, so the last two bytes are not a pair.
                      LastCharCase{"TrailLooksLikeLead", "\xCD\xBC\xCD", false},
                      LastCharCase{"LeadThenLow", "\x81!", true}, LastCharCase{"LoneLead", "a\x81", false},
                      LastCharCase{"ByteFF", "a\xFF", false}, LastCharCase{"Byte80", "a\x80", false}),
    [](const auto& info) { return std::string(info.param.name); });

// Both ends of the range are tested with the neighbour just outside it, 0x80 and 0xFF.
TEST(Codec, LeadBytesAre81ToFE) {
    EXPECT_FALSE(isLeadByte(0x80));
    EXPECT_TRUE(isLeadByte(0x81));
    EXPECT_TRUE(isLeadByte(0xFE));
    EXPECT_FALSE(isLeadByte(0xFF));
}

}  // namespace
}  // namespace morvane
