#pragma once
#include <string>
#include <string_view>

namespace Qor::Platform {

// How numbers are written for one language: separators, signs and the percent patterns, with
// the pattern numbers the system's own culture records use.
//   percentPositivePattern: 0 "n %", 1 "n%", 2 "%n", 3 "% n"
//   percentNegativePattern: 0 "-n %", 1 "-n%", 2 "-%n", 3 "%-n", 4 "%n-", 5 "n-%", 6 "n%-",
//                           7 "-% n", 8 "n %-", 9 "% n-", 10 "% -n", 11 "n- %"
// ("-" stands for negativeSign, "%" for percentSymbol; the space is a plain space.) A pattern
// number outside these ranges formats as pattern 0. Groups are always of three digits.
// A Culture is a plain value; the process never changes the C or C++ locale for it.
struct Culture {
    std::string name;  // the language tag ("en-US", "de-DE"); "" for the invariant culture
    std::string decimalSeparator = ".";
    std::string groupSeparator = ",";
    std::string negativeSign = "-";
    std::string positiveSign = "+";
    std::string percentSymbol = "%";
    std::string nanSymbol = "NaN";
    std::string positiveInfinitySymbol = "Infinity";
    std::string negativeInfinitySymbol = "-Infinity";
    int percentPositivePattern = 0;
    int percentNegativePattern = 0;

    // The culture-independent rules: ".", ",", "-", patterns 0 and 0, "NaN", "Infinity".
    // The reference stays valid for the whole run of the process.
    static const Culture& Invariant();

    // A culture by language tag: "" or "invariant" gives the invariant culture; known tags
    // ("en-US", "en-GB", "de-DE", "fr-FR", "es-ES", "it-IT", "pt-BR", "ru-RU", "nl-NL", "pl-PL",
    // "tr-TR", "ja-JP", "zh-CN", "ko-KR", and a language alone such as "de", which takes its main
    // country's rules) give its separators and patterns; an unknown tag gives the invariant rules
    // under that name. Tags are matched without regard to case and may use "_" for "-"; the
    // name is the tag in its usual spelling ("de_de" -> "de-DE"). Known cultures write infinity
    // as "∞" and "-∞"; fr-FR groups with U+202F, ru-RU and pl-PL with U+00A0.
    static Culture Named(std::string_view tag);

    // The culture of the user's environment (LC_ALL, LC_NUMERIC, LANG, the first one set:
    // "de_DE.UTF-8" -> "de-DE"), the invariant culture when none is set or it is "C"/"POSIX".
    static Culture FromEnvironment();

    // The culture that formatting uses when none is passed. Starts as the invariant culture;
    // the start-up replaces it. One value for the whole process (main thread and workers alike).
    // Reading is one atomic load; a reference returned by Current() stays valid for the whole
    // run of the process, also after later SetCurrent calls (each distinct culture set is kept).
    static const Culture& Current();
    static void SetCurrent(Culture culture);

    friend bool operator==(const Culture&, const Culture&) = default;
};

}  // namespace Qor::Platform
