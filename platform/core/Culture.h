#pragma once
#include <string>
#include <string_view>

namespace Qor::Platform {

// How numbers are written for one language: separators, signs and the percent patterns, with
// the pattern numbers the system's own culture records use.
//   percentPositivePattern: 0 "n %", 1 "n%", 2 "%n", 3 "% n"
//   percentNegativePattern: 0 "-n %", 1 "-n%", 2 "-%n", 3 "%-n", 4 "%n-", 5 "n-%", 6 "n%-",
//                           7 "-% n", 8 "n %-", 9 "% n-", 10 "% -n", 11 "n- %"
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

    // The culture-independent rules: ".", ",", "-", patterns 0 and 0.
    static const Culture& Invariant();

    // A culture by language tag: "" or "invariant" gives the invariant culture; known tags
    // ("en-US", "en-GB", "de-DE", "fr-FR", "es-ES", "it-IT", "pt-BR", "ru-RU", "nl-NL", "pl-PL",
    // "tr-TR", "ja-JP", "zh-CN", "ko-KR", and a language alone such as "de") give its separators
    // and patterns; an unknown tag gives the invariant rules under that name.
    static Culture Named(std::string_view tag);

    // The culture of the user's environment (LC_ALL, LC_NUMERIC, LANG: "de_DE.UTF-8" -> "de-DE"),
    // the invariant culture when none is set or it is "C"/"POSIX".
    static Culture FromEnvironment();

    // The culture that formatting uses when none is passed. Starts as the invariant culture;
    // the start-up replaces it. One value for the whole process (main thread and workers alike).
    static const Culture& Current();
    static void SetCurrent(Culture culture);

    friend bool operator==(const Culture&, const Culture&) = default;
};

}  // namespace Qor::Platform
