/*
 * Turns tagged label text into styled runs in one pass from left to right. The parser finds a
 * candidate tag and lets the value parsers accept or refuse it. On acceptance it first sends the
 * pending literal text to the builder under the old style, and only then changes the style; the
 * other order would restyle text already passed. The builder merges neighbours of equal style and
 * replaces malformed UTF-8. Colours are kept on a stack, but monospacing is a single value that
 * does not nest.
 */
#include "platform/render/RichText.h"

#include <array>
#include <optional>
#include <utility>

#include "platform/core/Utf.h"

namespace Qor::Platform::Render {

namespace {

constexpr std::string_view ReplacementCharacter = "\xEF\xBF\xBD";

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i])) return false;
    return true;
}

bool StartsWithIgnoreCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && EqualsIgnoreCase(text.substr(0, prefix.size()), prefix);
}

std::string_view Unquote(std::string_view value) {
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
        return value.substr(1, value.size() - 2);
    return value;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    const char l = Lower(c);
    if (l >= 'a' && l <= 'f') return l - 'a' + 10;
    return -1;
}

std::optional<Color> ParseColorValue(std::string_view value) {
    value = Unquote(value);
    if (!value.empty() && value.front() == '#') {
        const std::string_view digits = value.substr(1);
        // Digits past the eighth are not examined in the loop; the switch on the length refuses
        // such values.
        std::array<int, 8> d{};
        for (std::size_t i = 0; i < digits.size() && i < d.size(); ++i) {
            d[i] = HexDigit(digits[i]);
            if (d[i] < 0) return std::nullopt;
        }
        switch (digits.size()) {
            case 3:
                // Multiplying by 17 repeats a hex digit, F becoming 255 and 8 becoming 136, so
                // #F80 equals #FF8800.
                return Color::FromBytes(d[0] * 17, d[1] * 17, d[2] * 17);
            case 4:
                return Color::FromBytes(d[0] * 17, d[1] * 17, d[2] * 17, d[3] * 17);
            case 6:
                return Color::FromBytes(d[0] * 16 + d[1], d[2] * 16 + d[3], d[4] * 16 + d[5]);
            case 8:
                return Color::FromBytes(d[0] * 16 + d[1], d[2] * 16 + d[3], d[4] * 16 + d[5],
                                        d[6] * 16 + d[7]);
            default:
                return std::nullopt;
        }
    }
    struct Named {
        std::string_view name;
        Color color;
    };
    static constexpr std::array<Named, 8> names{{
        {"black", Color::FromBytes(0, 0, 0)},
        {"blue", Color::FromBytes(0, 0, 255)},
        {"green", Color::FromBytes(0, 255, 0)},
        {"orange", Color::FromBytes(255, 128, 0)},
        {"purple", Color::FromBytes(160, 32, 240)},
        {"red", Color::FromBytes(255, 0, 0)},
        {"white", Color::FromBytes(255, 255, 255)},
        {"yellow", Color::FromBytes(255, 255, 0)},
    }};
    for (const Named& named : names)
        if (EqualsIgnoreCase(value, named.name)) return named.color;
    return std::nullopt;
}

struct Monospace {
    float value = 0.0f;
    bool inEm = false;
};

// Strips the unit, then reads the number. For "1.5em" the 1 gives 1, the 5 adds 5 * 0.1, and the
// result is 1.5 with inEm set. A bare number and px both leave inEm false.
std::optional<Monospace> ParseMonospaceValue(std::string_view value) {
    value = Unquote(value);
    Monospace result;
    if (value.size() >= 2 && EqualsIgnoreCase(value.substr(value.size() - 2), "em")) {
        result.inEm = true;
        value.remove_suffix(2);
    } else if (value.size() >= 2 && EqualsIgnoreCase(value.substr(value.size() - 2), "px")) {
        value.remove_suffix(2);
    }
    // Digits with at most one separator; at least one digit. Read by hand so the process
    // locale never matters.
    double whole = 0.0;
    double scale = 1.0;
    bool seenSeparator = false;
    bool seenDigit = false;
    for (char c : value) {
        if (c >= '0' && c <= '9') {
            seenDigit = true;
            if (seenSeparator) {
                scale /= 10.0;
                whole += (c - '0') * scale;
            } else {
                whole = whole * 10.0 + (c - '0');
            }
        } else if ((c == '.' || c == ',') && !seenSeparator) {
            seenSeparator = true;
        } else {
            return std::nullopt;
        }
    }
    // Refuses a value without digits, such as a lone "." or "em", and one above a million, which
    // covers a digit string so long that the sum becomes infinite.
    if (!seenDigit || whole > 1.0e6) return std::nullopt;
    result.value = static_cast<float>(whole);
    return result;
}

class RunBuilder {
public:
    explicit RunBuilder(std::vector<StyledRun>& runs) : runs(runs) {}

    void Append(std::string_view text, const Color& color, const Monospace& mono) {
        // Tags that touch leave empty text between them; returning here keeps empty runs out of
        // the result.
        if (text.empty()) return;
        if (runs.empty() || !(runs.back().color == color) || runs.back().monospace != mono.value ||
            runs.back().monospaceInEm != mono.inEm) {
            runs.push_back(
                StyledRun{{}, color, mono.value, mono.value == 0.0f ? false : mono.inEm});
        }
        AppendWellFormed(runs.back().text, text);
    }

private:
    static void AppendWellFormed(std::string& out, std::string_view text) {
        std::size_t i = 0;
        while (i < text.size()) {
            char32_t codePoint = 0;
            const std::size_t length = DecodeUtf8(text, i, codePoint);
            // A length of 0 marks a malformed sequence. Both branches must move i forward, or the
            // loop would not end.
            if (length == 0) {
                out += ReplacementCharacter;
                i += MalformedUtf8Length(text, i);
            } else {
                out.append(text.substr(i, length));
                i += length;
            }
        }
    }

    std::vector<StyledRun>& runs;
};

}  // namespace

std::vector<StyledRun> ParseRichText(std::string_view text, const Color& baseColor) {
    std::vector<StyledRun> runs;
    RunBuilder builder(runs);
    std::vector<Color> colorStack{baseColor};
    Monospace mono;

    std::size_t literalStart = 0;
    std::size_t position = 0;
    auto flushLiteral = [&](std::size_t end) {
        builder.Append(text.substr(literalStart, end - literalStart), colorStack.back(), mono);
    };

    while (position < text.size()) {
        const std::size_t open = text.find('<', position);
        if (open == std::string_view::npos) break;
        const std::size_t close = text.find('>', open + 1);
        if (close == std::string_view::npos) break;
        const std::size_t innerOpen = text.find('<', open + 1);
        // Scanning resumes at the inner bracket without moving literalStart, so a stray "<"
        // earlier in the text stays literal and does not spoil a real tag after it.
        if (innerOpen != std::string_view::npos && innerOpen < close) {
            position = innerOpen;  // this "<" is literal; a tag may start at the next one
            continue;
        }
        const std::string_view tag = text.substr(open + 1, close - open - 1);
        bool consumed = true;
        if (StartsWithIgnoreCase(tag, "color=")) {
            if (auto color = ParseColorValue(tag.substr(6))) {
                flushLiteral(open);
                // The tag's alpha is multiplied by the base colour's, not the enclosing tag's, so
                // nesting does not compound it: with a base of 0.5, a tag alpha of 0.5 gives 0.25
                // at any depth.
                colorStack.push_back(color->WithAlpha(color->a * baseColor.a));
            } else {
                consumed = false;
            }
        } else if (EqualsIgnoreCase(tag, "/color")) {
            flushLiteral(open);
            // The base colour at the bottom is never popped, so back() stays valid however many
            // closing tags come.
            if (colorStack.size() > 1) colorStack.pop_back();
        } else if (StartsWithIgnoreCase(tag, "mspace=")) {
            if (auto value = ParseMonospaceValue(tag.substr(7))) {
                flushLiteral(open);
                // Zero in either unit is stored as the default state, so the text after it
                // compares equal to unspaced text and can merge with it.
                mono = value->value == 0.0f ? Monospace{} : *value;
            } else {
                consumed = false;
            }
        } else if (EqualsIgnoreCase(tag, "/mspace")) {
            flushLiteral(open);
            mono = Monospace{};
        } else {
            consumed = false;
        }
        // A refused tag moves position but not literalStart, so its characters go out with the
        // next flush.
        if (consumed) literalStart = close + 1;
        position = close + 1;
    }
    // Emits whatever is left, including a "<" that is not closed. After a final accepted tag the
    // remainder is empty and the builder ignores it.
    flushLiteral(text.size());
    return runs;
}

std::string PlainText(std::string_view richText) {
    std::string plain;
    for (const StyledRun& run : ParseRichText(richText, Color::White)) plain += run.text;
    return plain;
}

}  // namespace Qor::Platform::Render
