/*
 * Converts text between UTF-8 and UTF-16, checks it for well-formedness and measures it. UTF-8
 * reading rests on Scan, which matches bytes against the limits LeadOf gives: DecodeUtf8 turns its
 * result into a code point or 0, and MalformedUtf8Length into the size of the bad prefix.
 * ForEachCodePoint drives the UTF-8 conversions over DecodeUtf8 and throws at the first bad
 * sequence, so their callbacks see only scalar values. UTF-16 is read directly, unit by unit. No
 * state is kept between calls.
 */
#include "platform/core/Utf.h"

#include "platform/core/Exceptions.h"

namespace Qor::Platform {
namespace {

// What a lead byte allows: the sequence length and the range of the second byte, which is
// where overlong forms (E0, F0), surrogates (ED) and values above U+10FFFF (F4) are excluded.
struct Lead {
    std::size_t length;  // 0 for a byte that cannot begin a sequence
    unsigned char secondMin, secondMax;
    // The lead byte's payload, which becomes the top bits of the code point; Scan shifts six more
    // bits in below it for each continuation byte.
    char32_t bits;
};

// E0 and ED must be tested before the E1..EF range, since ED lies inside it and would otherwise
// accept second bytes A0..BF, which encode surrogates. Two-byte leads start at C2 because C0 and
// C1 could only spell values below 0x80.
Lead LeadOf(unsigned char byte) {
    if (byte < 0x80) return {1, 0, 0, byte};
    if (byte >= 0xC2 && byte <= 0xDF) return {2, 0x80, 0xBF, static_cast<char32_t>(byte & 0x1Fu)};
    if (byte == 0xE0) return {3, 0xA0, 0xBF, 0};
    if (byte == 0xED) return {3, 0x80, 0x9F, 0x0D};
    if (byte >= 0xE1 && byte <= 0xEF) return {3, 0x80, 0xBF, static_cast<char32_t>(byte & 0x0Fu)};
    if (byte == 0xF0) return {4, 0x90, 0xBF, 0};
    if (byte >= 0xF1 && byte <= 0xF3) return {4, 0x80, 0xBF, static_cast<char32_t>(byte & 0x07u)};
    if (byte == 0xF4) return {4, 0x80, 0x8F, 4};
    return {0, 0, 0, 0};  // 80..C1 and F5..FF
}

// The cast matters where char is signed: byte 0xE2 would be negative there and pass as less than
// 0x80. The index is not checked, so callers must keep it below the size.
unsigned char ByteAt(std::string_view text, std::size_t index) {
    return static_cast<unsigned char>(text[index]);
}

// The number of bytes at `position` that fit a well-formed sequence so far, the sequence's
// length when it is complete; the decoded value when complete.
std::size_t Scan(std::string_view text, std::size_t position, std::size_t& length,
                 char32_t& value) {
    // Position must be below text.size(); both callers test that first.
    const Lead lead = LeadOf(ByteAt(text, position));
    length = lead.length;
    value = lead.bits;
    if (lead.length <= 1) return lead.length;
    const std::size_t available = text.size() - position;
    std::size_t matched = 1;
    // For E2 82 AC the value starts as 2, becomes 0x82 after the second byte and 0x20AC after the
    // third. A byte out of range ends the match uncounted, so it can begin the next sequence: E2
    // 41 matches 1.
    while (matched < lead.length && matched < available) {
        const unsigned char byte = ByteAt(text, position + matched);
        const unsigned char min = matched == 1 ? lead.secondMin : 0x80;
        const unsigned char max = matched == 1 ? lead.secondMax : 0xBF;
        if (byte < min || byte > max) break;
        value = (value << 6) | (byte & 0x3Fu);
        ++matched;
    }
    return matched;
}

constexpr char hexDigits[] = "0123456789ABCDEF";

void AppendIndex(std::string& out, std::size_t index) {
    // Room for the 20 digits of the largest 64-bit index. Digits come out lowest first and are
    // appended in reverse; the do-while makes index 0 print as "0".
    char digits[24];
    int count = 0;
    do {
        digits[count++] = static_cast<char>('0' + index % 10);
        index /= 10;
    } while (index != 0);
    while (count > 0) out += digits[--count];
}

[[noreturn]] void ThrowMalformedUtf8(std::string_view text, std::size_t position) {
    std::string message = "Unable to translate bytes [";
    // At least 1 here, because the caller arrives only after DecodeUtf8 failed inside the text.
    // For ED A0 80 it is 1, as A0 exceeds the 9F limit after ED, so the message names ED alone.
    const std::size_t length = MalformedUtf8Length(text, position);
    for (std::size_t i = 0; i < length; ++i) {
        if (i != 0) message += ' ';
        const unsigned char byte = ByteAt(text, position + i);
        message += hexDigits[byte >> 4];
        message += hexDigits[byte & 0x0F];
    }
    message += "] at index ";
    AppendIndex(message, position);
    message += " from specified code page to Unicode.";
    throw ArgumentException(std::move(message));
}

[[noreturn]] void ThrowUnpairedSurrogate(char16_t unit, std::size_t index) {
    std::string message = "Unable to translate Unicode character \\u";
    for (int shift = 12; shift >= 0; shift -= 4) message += hexDigits[(unit >> shift) & 0x0F];
    message += " at index ";
    AppendIndex(message, index);
    message += " to specified code page.";
    throw ArgumentException(std::move(message));
}

bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// Calls `onCodePoint(value)` for each code point; throws at the first malformed sequence.
template <class OnCodePoint>
void ForEachCodePoint(std::string_view text, OnCodePoint&& onCodePoint) {
    for (std::size_t position = 0; position < text.size();) {
        const unsigned char byte = ByteAt(text, position);
        if (byte < 0x80) {
            onCodePoint(static_cast<char32_t>(byte));
            ++position;
            continue;
        }
        char32_t value = 0;
        // Position is inside the text, so a 0 can only mean a malformed sequence, and a nonzero
        // length guarantees that the loop advances.
        const std::size_t length = DecodeUtf8(text, position, value);
        if (length == 0) ThrowMalformedUtf8(text, position);
        onCodePoint(value);
        position += length;
    }
}

[[noreturn]] void ThrowInvalidCodePoint() {
    throw ArgumentException("Invalid Unicode code point.", "codePoint");
}

}  // namespace

std::size_t DecodeUtf8(std::string_view text, std::size_t position, char32_t& codePoint) noexcept {
    if (position >= text.size()) return 0;
    std::size_t length = 0;
    char32_t value = 0;
    const std::size_t matched = Scan(text, position, length, value);
    // The test for 0 is needed although matched is then 0 too: the two would compare equal and
    // codePoint would be overwritten.
    if (length == 0 || matched != length) return 0;
    codePoint = value;
    return length;
}

std::size_t MalformedUtf8Length(std::string_view text, std::size_t position) noexcept {
    if (position >= text.size()) return 0;
    std::size_t length = 0;
    char32_t value = 0;
    const std::size_t matched = Scan(text, position, length, value);
    // A byte that cannot begin a sequence counts as one, so a caller skipping bad input still
    // moves forward.
    if (length == 0) return 1;
    return matched == length ? 0 : matched;
}

// The range checks come before the first append of their branch, so out is unchanged when a value
// is rejected. Example: 0x20AC gives E2 82 AC.
void AppendUtf8(std::string& out, char32_t codePoint) {
    if (codePoint < 0x80) {
        out += static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        out += static_cast<char>(0xC0 | (codePoint >> 6));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        if (codePoint >= 0xD800 && codePoint <= 0xDFFF) ThrowInvalidCodePoint();
        out += static_cast<char>(0xE0 | (codePoint >> 12));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else if (codePoint <= 0x10FFFF) {
        out += static_cast<char>(0xF0 | (codePoint >> 18));
        out += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else {
        ThrowInvalidCodePoint();
    }
}

void AppendUtf16(std::u16string& out, char32_t codePoint) {
    if (codePoint < 0x10000) {
        if (codePoint >= 0xD800 && codePoint <= 0xDFFF) ThrowInvalidCodePoint();
        out += static_cast<char16_t>(codePoint);
    } else if (codePoint <= 0x10FFFF) {
        // The offset fits 20 bits, ten for each surrogate: 0x1F600 gives offset 0xF600, then D83D
        // and DE00.
        const char32_t offset = codePoint - 0x10000;
        out += static_cast<char16_t>(0xD800 + (offset >> 10));
        out += static_cast<char16_t>(0xDC00 + (offset & 0x3FF));
    } else {
        ThrowInvalidCodePoint();
    }
}

bool IsValidUtf8(std::string_view text) noexcept {
    for (std::size_t position = 0; position < text.size();) {
        if (ByteAt(text, position) < 0x80) {
            ++position;
            continue;
        }
        char32_t value = 0;
        const std::size_t length = DecodeUtf8(text, position, value);
        if (length == 0) return false;
        position += length;
    }
    return true;
}

bool IsValidUtf16(std::u16string_view text) noexcept {
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A low surrogate met here has no partner, since the step below skips the low half of each
        // valid pair.
        if (IsLowSurrogate(text[i])) return false;
        if (IsHighSurrogate(text[i])) {
            if (i + 1 >= text.size() || !IsLowSurrogate(text[i + 1])) return false;
            ++i;
        }
    }
    return true;
}

std::size_t Utf16Length(std::string_view utf8) {
    std::size_t units = 0;
    ForEachCodePoint(utf8, [&](char32_t value) { units += value >= 0x10000 ? 2 : 1; });
    return units;
}

std::u16string Utf8ToUtf16(std::string_view utf8) {
    std::u16string out;
    out.reserve(utf8.size());  // never more units than bytes
    ForEachCodePoint(utf8, [&](char32_t value) { AppendUtf16(out, value); });
    return out;
}

std::string Utf16ToUtf8(std::u16string_view utf16) {
    std::string out;
    // A lower bound: a unit outside a pair takes one to three bytes and a pair takes four, so the
    // string may still grow.
    out.reserve(utf16.size());
    for (std::size_t i = 0; i < utf16.size(); ++i) {
        const char16_t unit = utf16[i];
        if (IsLowSurrogate(unit)) ThrowUnpairedSurrogate(unit, i);
        if (!IsHighSurrogate(unit)) {
            AppendUtf8(out, unit);
            continue;
        }
        if (i + 1 >= utf16.size() || !IsLowSurrogate(utf16[i + 1])) ThrowUnpairedSurrogate(unit, i);
        // The inverse of AppendUtf16: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
        const char32_t value = 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) +
                               (static_cast<char32_t>(utf16[i + 1]) - 0xDC00);
        AppendUtf8(out, value);
        ++i;
    }
    return out;
}

}  // namespace Qor::Platform
