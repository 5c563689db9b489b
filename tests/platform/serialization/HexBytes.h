/*
 * Converts between byte vectors and hexadecimal text for tests: Hex parses the text from left to
 * right, and HexText prints bytes in a form that Hex accepts again.
 */
#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Qor::Tests {

// Bytes written as hexadecimal pairs separated by blanks: Hex("01 04 00 00 00 00"). A
// repetition "00*16" stands for sixteen 00 bytes.
inline std::vector<std::uint8_t> Hex(std::string_view text) {
    std::vector<std::uint8_t> bytes;
    std::size_t i = 0;
    // Gives 0 to 15 for either letter case, so a pair is at most 15 * 16 + 15 = 255 and fits one
    // byte.
    const auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        throw std::invalid_argument("not a hexadecimal digit");
    };
    while (i < text.size()) {
        // Blanks may separate pairs but are not required: "0104" gives the same two bytes as "01
        // 04".
        if (text[i] == ' ') {
            ++i;
            continue;
        }
        const auto byte = static_cast<std::uint8_t>(digit(text[i]) * 16 + digit(text[i + 1]));
        i += 2;
        std::size_t repeat = 1;
        if (i < text.size() && text[i] == '*') {
            // The decimal count is built up from zero, so for "00*16" it goes 0, 1, 16; a count of
            // 0 adds no byte.
            repeat = 0;
            for (++i; i < text.size() && text[i] != ' '; ++i)
                repeat = repeat * 10 + (text[i] - '0');
        }
        bytes.insert(bytes.end(), repeat, byte);
    }
    return bytes;
}

// The bytes as Hex reads them, without repetitions ("01 04 00").
inline std::string HexText(const std::vector<std::uint8_t>& bytes) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string text;
    for (const std::uint8_t byte : bytes) {
        if (!text.empty()) text += ' ';
        text += digits[byte >> 4];
        text += digits[byte & 15];
    }
    return text;
}

}  // namespace Qor::Tests
