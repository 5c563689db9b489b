// Composite formatting: "{index[,alignment][:format]}" items and "{{", "}}" braces.

#include "platform/core/Format.h"

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/core/Exceptions.h"

namespace Qor::Platform {
namespace {

constexpr std::size_t kItemLimit = 1000000;  // index and alignment stay below this

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string In(std::string_view pattern) { return " in \"" + std::string(pattern) + "\"."; }

std::string ItemAt(std::size_t offset) { return "Format item at offset " + std::to_string(offset); }

std::string Shown(char c) {
    // Plain char may be signed; without the cast a byte such as 0xC3 would be negative and break
    // the range test and the table index. A newline is shown as '\x0A', a lone UTF-8 byte as
    // '\xC3'.
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7F) return std::string("'") + c + "'";
    constexpr char hex[] = "0123456789ABCDEF";
    return std::string("'\\x") + hex[byte >> 4] + hex[byte & 0xF] + "'";
}

[[noreturn]] void Fail(std::string message) { throw FormatException(std::move(message)); }

[[noreturn]] void FailMissingArgument(std::string_view pattern, std::size_t offset,
                                      std::size_t index, std::size_t given) {
    std::string message = ItemAt(offset) + " refers to argument " + std::to_string(index) +
                          " of \"" + std::string(pattern) + "\", but ";
    if (given == 0)
        message += "no arguments were given.";
    else if (given == 1)
        message += "only 1 argument was given.";
    else
        message += "only " + std::to_string(given) + " arguments were given.";
    Fail(std::move(message));
}

// The length of UTF-8 text in UTF-16 code units: one per character, two for those beyond U+FFFF
// (lead bytes 0xF0 and up). Bytes that are not valid UTF-8 count one each.
std::size_t Utf16Length(std::string_view text) {
    std::size_t length = 0;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // Continuation bytes (10xxxxxx) add nothing, so C3 A9 counts 1. For F0 9F 98 80 the lead
        // byte passes both tests and adds 2, the other three add 0.
        if ((byte & 0xC0) != 0x80) ++length;
        if (byte >= 0xF0) ++length;
    }
    return length;
}

// Parses the item that starts with "{" at `start`, appends its argument and returns the index
// just past its "}".
std::size_t AppendItem(std::string& out, const Culture& culture, std::string_view pattern,
                       std::size_t start, std::span<const FormatArg> args) {
    const std::size_t n = pattern.size();
    std::size_t i = start + 1;
    const auto failUnclosed = [&] { Fail(ItemAt(start) + " is not closed" + In(pattern)); };
    const auto skipSpaces = [&] {
        while (i < n && pattern[i] == ' ') ++i;
    };

    if (i >= n) failUnclosed();
    // Spaces are skipped only after the index, so "{ 0}" fails here.
    if (!IsDigit(pattern[i])) Fail(ItemAt(start) + " has no argument index" + In(pattern));
    std::size_t index = 0;
    for (; i < n && IsDigit(pattern[i]); ++i) {
        index = index * 10 + static_cast<std::size_t>(pattern[i] - '0');
        // Tested after each digit, so the value never grows past 9999999 before it is refused and
        // a long run of digits cannot overflow.
        if (index >= kItemLimit)
            Fail(ItemAt(start) + " has an argument index above 999999" + In(pattern));
    }
    skipSpaces();

    long alignment = 0;
    if (i < n && pattern[i] == ',') {
        ++i;
        skipSpaces();
        const bool left = i < n && pattern[i] == '-';
        if (left) ++i;
        if (i >= n) failUnclosed();
        // The digits must follow the "-" directly: "{0,-5}" is accepted, "{0,- 5}" is not.
        if (!IsDigit(pattern[i])) Fail(ItemAt(start) + " has no alignment digits" + In(pattern));
        for (; i < n && IsDigit(pattern[i]); ++i) {
            alignment = alignment * 10 + (pattern[i] - '0');
            if (alignment >= static_cast<long>(kItemLimit))
                Fail(ItemAt(start) + " has an alignment above 999999" + In(pattern));
        }
        if (left) alignment = -alignment;
        skipSpaces();
    }

    std::string_view format;
    if (i < n && pattern[i] == ':') {
        // The format is taken verbatim, spaces included, and ends at the first "}". A doubled
        // brace is no escape here: in "{0:a}}" the item closes at the first "}" and FormatWith
        // then rejects the second as unmatched.
        const std::size_t formatStart = ++i;
        for (; i < n && pattern[i] != '}'; ++i) {
            if (pattern[i] == '{') Fail(ItemAt(start) + " has '{' inside its format" + In(pattern));
        }
        format = pattern.substr(formatStart, i - formatStart);
    }
    // Catches a pattern that ends after the index, the alignment or the format, and must come
    // before the read of pattern[i] below.
    if (i >= n) failUnclosed();
    if (pattern[i] != '}')
        Fail(ItemAt(start) + " has an unexpected " + Shown(pattern[i]) + In(pattern));
    ++i;

    // Checked once the whole item has parsed, so a malformed item is reported as malformed even
    // when its argument is absent too.
    if (index >= args.size()) FailMissingArgument(pattern, start, index, args.size());
    // The argument is written straight into `out` and padded in place afterwards; `before` marks
    // where its text begins, so that earlier text is not measured.
    const std::size_t before = out.size();
    args[index].AppendTo(out, format, culture);
    if (alignment != 0) {
        const auto width = static_cast<std::size_t>(alignment < 0 ? -alignment : alignment);
        const std::size_t length = Utf16Length(std::string_view(out).substr(before));
        // With the text "42", alignment 5 inserts three spaces at `before` and -5 appends three at
        // the end. A text already as wide as asked is left alone.
        if (length < width) {
            if (alignment > 0)
                out.insert(before, width - length, ' ');
            else
                out.append(width - length, ' ');
        }
    }
    return i;
}

}  // namespace

// Copies literal runs up to the next brace, then handles that brace as an escape, an error or an
// item. Braces pair from the left: "{{{0}}}" with 7 writes "{" for the first two, "7" for the item
// and "}" for the last two, giving "{7}". The text is built in a local string, so an exception
// discards it whole.
std::string FormatWith(const Culture& culture, std::string_view pattern,
                       std::span<const FormatArg> args) {
    std::string out;
    out.reserve(pattern.size() + 24 * args.size());  // one allocation for most messages
    const std::size_t n = pattern.size();
    std::size_t i = 0;
    while (i < n) {
        std::size_t brace = i;
        while (brace < n && pattern[brace] != '{' && pattern[brace] != '}') ++brace;
        out.append(pattern.data() + i, brace - i);
        if (brace == n) break;
        // The bound keeps a brace at the very end from reading past the pattern; a final "{" then
        // goes to AppendItem, which reports it as not closed.
        const bool doubled = brace + 1 < n && pattern[brace + 1] == pattern[brace];
        if (doubled) {
            out += pattern[brace];
            i = brace + 2;
        } else if (pattern[brace] == '}') {
            Fail("Unmatched '}' at offset " + std::to_string(brace) + " in \"" +
                 std::string(pattern) + "\" (write '}}' for a literal brace).");
        } else {
            // The returned index lies past the item's "}", so the loop always advances. The
            // argument's own text is not scanned again, and braces in it stay as they are.
            i = AppendItem(out, culture, pattern, brace, args);
        }
    }
    return out;
}

namespace Detail {

// The format is dropped unchecked, so a text argument given "F2" is copied rather than refused.
// Padding still applies, since AppendItem does it afterwards.
void AppendText(std::string& out, std::string_view text, std::string_view) { out.append(text); }

}  // namespace Detail

}  // namespace Qor::Platform
