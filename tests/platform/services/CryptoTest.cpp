/*
 * Checks SHA-256, hexadecimal output and random bytes. One parameterised test feeds known inputs
 * through both the text and the byte form of the hash, so the two must agree on the same digest.
 * The random test can only rule out gross faults such as repeated or constant output.
 */
#include "platform/services/Crypto.h"

#include <gtest/gtest.h>

#include <numeric>

namespace Qor::Platform::Services {
namespace {

struct DigestCase {
    std::string input;
    const char* hex;
};

class Sha256Vectors : public ::testing::TestWithParam<DigestCase> {};

// Hashes the input twice, once as text and once as a byte vector turned to hex by ToHex, which
// catches a text form that treats chars differently from bytes.
TEST_P(Sha256Vectors, GiveTheKnownDigest) {
    const auto& c = GetParam();
    EXPECT_EQ(Sha256Hex(c.input), c.hex);
    const std::vector<std::uint8_t> bytes(c.input.begin(), c.input.end());
    EXPECT_EQ(ToHex(Sha256(bytes)), c.hex);
}

std::string AllByteValues() {
    std::string text(256, '\0');
    // Counts up from 0 through 255, wrapping through the negative values where char is signed, so
    // bytes 0x80 and above are covered too.
    std::iota(text.begin(), text.end(), '\0');
    return text;
}

INSTANTIATE_TEST_SUITE_P(
    Standard, Sha256Vectors,
    ::testing::Values(
        DigestCase{"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        DigestCase{"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        DigestCase{"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
                   "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        DigestCase{std::string(1000000, 'a'),
                   "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"}));

INSTANTIATE_TEST_SUITE_P(
    Bytes, Sha256Vectors,
    ::testing::Values(
        DigestCase{"\xC3\xA9", "4a99557e4033c3539de2eb65472017cad5f9557f7a0625a09f1c3f6e2ba69c4c"},
        DigestCase{std::string(1, '\0'),
                   "6e340b9cffb37a989ca544e6bb780a2c78901d3fb33738768511a30617afa01d"},
        DigestCase{AllByteValues(),
                   "40aff2e9d2d8922e47afd4648e6967497158785fbd1da870e7110266bf944880"}));

TEST(ToHex, WritesTwoLowerCaseDigitsPerByte) {
    EXPECT_EQ(ToHex({}), "");
    // 0x00 and 0x0f show that a leading zero digit is kept: 0x0f must give "0f", not "f".
    const std::vector<std::uint8_t> bytes = {0x00, 0x0f, 0xf0, 0xff, 0xa5};
    EXPECT_EQ(ToHex(bytes), "000ff0ffa5");
}

TEST(StrongRandomBytes, GivesTheCountAskedForAndFreshBytes) {
    EXPECT_TRUE(StrongRandomBytes(0).empty());
    const auto a = StrongRandomBytes(32);
    const auto b = StrongRandomBytes(32);
    ASSERT_EQ(a.size(), 32u);
    EXPECT_NE(a, b);  // equal with probability 2^-256
    const auto many = StrongRandomBytes(4096);
    std::array<int, 256> counts{};
    for (const auto byte : many) ++counts[byte];
    // 4096 bytes over 256 values average 16 each. A cycle of 64 or fewer distinct values would put
    // some count at 64 or more and fail.
    EXPECT_LT(*std::max_element(counts.begin(), counts.end()), 64)
        << "not a constant or a short cycle";
}

}  // namespace
}  // namespace Qor::Platform::Services
