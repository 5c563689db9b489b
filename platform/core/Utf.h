#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace Qor::Platform {

// UTF-8 and UTF-16 as the saved game and the outside services carry texts. These functions read
// outside input: every read is bounds-checked against the view they are given, and malformed
// input is reported, never read past or repaired silently.
//
// Well-formed UTF-8 is the shortest encoding of a Unicode scalar value (U+0000..U+D7FF,
// U+E000..U+10FFFF): overlong forms (C0 80), surrogates (ED A0 80), values above U+10FFFF
// (F4 90 80 80), bytes F5..FF, stray continuation bytes and sequences cut short are all
// malformed. Well-formed UTF-16 has every high surrogate followed by a low one and no low
// surrogate alone.

// Decodes the code point that starts at `position`: stores it in `codePoint` and returns the
// number of bytes it takes (1 to 4). Returns 0, leaving `codePoint` as it was, when `position`
// is at or past the end or the bytes there are not a well-formed sequence.
std::size_t DecodeUtf8(std::string_view text, std::size_t position, char32_t& codePoint) noexcept;

// The number of bytes of the malformed sequence at `position` (1 to 3: the longest prefix of
// `text` there that could have begun a well-formed sequence, at least one byte); 0 when the
// sequence there is well-formed or `position` is at or past the end.
std::size_t MalformedUtf8Length(std::string_view text, std::size_t position) noexcept;

// Appends the UTF-8 (1 to 4 bytes) or UTF-16 (1 or 2 units) form of a scalar value. A surrogate
// or a value above U+10FFFF is an ArgumentException "Invalid Unicode code point." for
// "codePoint".
void AppendUtf8(std::string& out, char32_t codePoint);
void AppendUtf16(std::u16string& out, char32_t codePoint);

bool IsValidUtf8(std::string_view text) noexcept;
bool IsValidUtf16(std::u16string_view text) noexcept;

// The number of UTF-16 code units of the text (2 for each code point above U+FFFF). Malformed
// UTF-8 is an ArgumentException "Unable to translate bytes [ED] at index 4 from specified code
// page to Unicode." naming the bytes of the first malformed sequence (as MalformedUtf8Length
// counts them, in upper-case hexadecimal) and its byte index.
std::size_t Utf16Length(std::string_view utf8);

// The conversions; malformed UTF-8 is the ArgumentException of Utf16Length; an unpaired
// surrogate an ArgumentException "Unable to translate Unicode character \uD800 at index 3 to
// specified code page." with the unit's index.
std::u16string Utf8ToUtf16(std::string_view utf8);
std::string Utf16ToUtf8(std::u16string_view utf16);

}  // namespace Qor::Platform
