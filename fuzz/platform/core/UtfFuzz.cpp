// Feeds arbitrary bytes to the UTF-8 and UTF-16 readers. Checks that validation, decoding and
// conversion agree, that well-formed input round-trips exactly, and that malformed input is
// rejected with an ArgumentException (the sanitizers catch any read out of bounds).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/core/Exceptions.h"
#include "platform/core/Utf.h"

using namespace Qor::Platform;

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

void CheckUtf8(std::string_view text) {
    // Walk the code points one at a time; the walk reaches the end exactly when the text is valid.
    std::size_t position = 0;
    std::size_t units = 0;
    while (position < text.size()) {
        char32_t codePoint = 0;
        const std::size_t length = DecodeUtf8(text, position, codePoint);
        if (length == 0) {
            const std::size_t malformed = MalformedUtf8Length(text, position);
            Check(malformed >= 1 && malformed <= 3 && malformed <= text.size() - position);
            break;
        }
        Check(length <= text.size() - position);
        Check(MalformedUtf8Length(text, position) == 0);
        std::string encoded;
        AppendUtf8(encoded, codePoint);
        Check(encoded == text.substr(position, length));  // only shortest forms decode
        units += codePoint >= 0x10000 ? 2 : 1;
        position += length;
    }
    const bool walkedToEnd = position >= text.size();
    Check(IsValidUtf8(text) == walkedToEnd);

    if (walkedToEnd) {
        Check(Utf16Length(text) == units);
        const std::u16string utf16 = Utf8ToUtf16(text);
        Check(utf16.size() == units);
        Check(IsValidUtf16(utf16));
        Check(Utf16ToUtf8(utf16) == text);
    } else {
        bool rejected = false;
        try {
            (void)Utf16Length(text);
        } catch (const ArgumentException&) {
            rejected = true;
        }
        Check(rejected);
        rejected = false;
        try {
            (void)Utf8ToUtf16(text);
        } catch (const ArgumentException&) {
            rejected = true;
        }
        Check(rejected);
    }
}

void CheckUtf16(std::u16string_view text) {
    if (IsValidUtf16(text)) {
        const std::string utf8 = Utf16ToUtf8(text);
        Check(IsValidUtf8(utf8));
        Check(Utf16Length(utf8) == text.size());
        Check(Utf8ToUtf16(utf8) == text);
        return;
    }
    bool rejected = false;
    try {
        (void)Utf16ToUtf8(text);
    } catch (const ArgumentException&) {
        rejected = true;
    }
    Check(rejected);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The fuzzer's buffer holds exactly `size` bytes: a read past them is caught.
    CheckUtf8(std::string_view(reinterpret_cast<const char*>(data), size));

    std::u16string units(size / 2, u'\0');
    for (std::size_t i = 0; i < units.size(); ++i)
        units[i] = static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));
    CheckUtf16(units);
    return 0;
}
