/*
 * Records social calls as text lines in memory and, when a file is given, appends activations and
 * purchases to it as JSON lines. Initialisation passes its callback through `pending`, so the
 * immediate and the deferred path both end in CompleteInitialize.
 */
#include "platform/kits/Social/SocialKit.h"

#include <nlohmann/json.hpp>

#include "platform/core/Culture.h"
#include "platform/core/Format.h"
#include "platform/kits/Analytics/CloudAnalytics.h"
#include "platform/services/JsonLinesFile.h"

namespace Qor::Platform::Kits::Social {

RecordingSocialKit::RecordingSocialKit(std::shared_ptr<Services::JsonLinesFile> file)
    : file(std::move(file)) {}

void RecordingSocialKit::Initialize(std::function<void()> onInitialized) {
    calls.emplace_back("initialize");
    pending = std::move(onInitialized);
    if (!deferred) CompleteInitialize();
}

void RecordingSocialKit::CompleteInitialize() {
    if (succeeds) initialized = true;
    // The callback runs even when `succeeds` is false, so it has to ask IsInitialized. It is moved
    // out first, so an Initialize called inside it can store a new callback that is not cleared
    // here.
    std::function<void()> callback = std::move(pending);
    pending = nullptr;
    if (callback) callback();
}

void RecordingSocialKit::ActivateApp() {
    calls.emplace_back("activate app");
    if (file)
        Analytics::AppendJsonLine(*file, R"({"kind":"social","call":"activate_app"})",
                                  "analytics file", warned);
}

void RecordingSocialKit::LogPurchase(double amount, const std::string& currency) {
    calls.push_back("purchase " + Format(Culture::Invariant(), "{0}", amount) + " " + currency);
    if (!file) return;
    nlohmann::ordered_json line{
        {"kind", "social"}, {"call", "purchase"}, {"amount", amount}, {"currency", currency}};
    // Indent -1 keeps the object on one line, and `replace` turns invalid UTF-8 in the currency
    // into U+FFFD where dump would otherwise throw.
    Analytics::AppendJsonLine(
        *file, line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace),
        "analytics file", warned);
}

}  // namespace Qor::Platform::Kits::Social
