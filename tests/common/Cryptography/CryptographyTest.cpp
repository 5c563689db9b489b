/*
 * Checks SHA-256 digests against known hexadecimal values and random strings against a scripted
 * byte source. The generator draws 16 bytes at a time, keeps those below the size of the character
 * set as indexes into it and discards the rest. Scripting the bytes makes the text and the number
 * of draws predictable; with the built-in source only length and alphabet can be checked.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "common/Cryptography/Encryption.h"
#include "common/Cryptography/RandomStringGenerator.h"
#include "platform/core/Exceptions.h"
#include "tests/support/Assertions.h"

namespace Qor::Cryptography {
namespace {

struct DigestCase {
    const char* input;
    const char* digest;
};

class EncryptionDigests : public ::testing::TestWithParam<DigestCase> {};

TEST_P(EncryptionDigests, AreTheStandardsHexadecimalDigests) {
    EXPECT_EQ(Encryption::GenerateSHA256Hash(GetParam().input), GetParam().digest);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, EncryptionDigests,
    ::testing::Values(
        DigestCase{"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        DigestCase{"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        DigestCase{"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
                   "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        // "é" is hashed over its two UTF-8 bytes.
        DigestCase{"\xC3\xA9",
                   "4a99557e4033c3539de2eb65472017cad5f9557f7a0625a09f1c3f6e2ba69c4c"}));

// Bytes handed out in the order given, 16 per draw (the rest of a draw from a shorter script is
// 255, which every set below discards).
class ScriptedBytes {
public:
    // In the initializer, the name inside the parentheses means the parameter, not the member
    // being built.
    explicit ScriptedBytes(std::vector<std::uint8_t> script)
        : script(script.begin(), script.end()) {}
    // Returns exactly count bytes even when the script has run out, as a real source would.
    std::vector<std::uint8_t> operator()(std::size_t count) {
        // Counts requests, not bytes, so a test can tell one draw from two.
        ++draws;
        std::vector<std::uint8_t> bytes;
        for (std::size_t i = 0; i < count; ++i) {
            if (script.empty()) {
                bytes.push_back(255);
                continue;
            }
            bytes.push_back(script.front());
            script.pop_front();
        }
        return bytes;
    }
    int draws = 0;

private:
    std::deque<std::uint8_t> script;
};

TEST(RandomStringGenerator, TakesTheBytesBelowTheSetsSizeAndDiscardsTheOthers) {
    ScriptedBytes bytes({9, 200, 3, 10, 0, 2, 255, 7});
    // The lambda refers to bytes instead of copying it, so the draws made by the generator are
    // counted on the object that the test reads.
    const auto source = [&bytes](std::size_t count) { return bytes(count); };
    // The set has ten characters, so 9, 3, 0, 2 and 7 are kept as indexes while 200, 10 and 255
    // are dropped. 10 is the tightest case, one past the last index.
    EXPECT_EQ(RandomStringGenerator::Generate(5, "0123456789", source), "93027");
    EXPECT_EQ(bytes.draws, 1);
}

TEST(RandomStringGenerator, DrawsSixteenBytesAtATimeUntilItHasEnough) {
    std::vector<std::uint8_t> script(16, 1);  // a whole draw discarded for the set "A"
    // The seventeenth byte opens the second draw. Zero is the only index that a set of one
    // character accepts.
    script.push_back(0);
    ScriptedBytes bytes(script);
    const auto source = [&bytes](std::size_t count) { return bytes(count); };
    EXPECT_EQ(RandomStringGenerator::Generate(1, "A", source), "A");
    EXPECT_EQ(bytes.draws, 2);
}

TEST(RandomStringGenerator, GivesDecimalDigitsFromTheStrongSource) {
    const std::string text = RandomStringGenerator::Generate(20, "0123456789");
    ASSERT_EQ(text.size(), 20u);
    EXPECT_EQ(text.find_first_not_of("0123456789"), std::string::npos);
    EXPECT_EQ(RandomStringGenerator::Generate(1, "A"), "A");
}

TEST(RandomStringGenerator, RefusesALengthThatIsNotPositive) {
    // Covers zero, the boundary, as well as a negative length.
    for (const int length : {0, -3})
        EXPECT_THROW_MESSAGE(RandomStringGenerator::Generate(length, "abc"),
                             Platform::InvalidOperationException,
                             "Expected nonce to have positive length");
}

TEST(RandomStringGenerator, RefusesAnEmptyCharacterSetInsteadOfDrawingForever) {
    ScriptedBytes bytes({0, 1, 2});
    const auto source = [&bytes](std::size_t count) { return bytes(count); };
    EXPECT_THROW_MESSAGE(RandomStringGenerator::Generate(4, "", source),
                         Platform::ArgumentException, "The character set must not be empty");
    // No byte is below a size of zero, so the refusal has to come before the first draw.
    EXPECT_EQ(bytes.draws, 0);
}

}  // namespace
}  // namespace Qor::Cryptography
