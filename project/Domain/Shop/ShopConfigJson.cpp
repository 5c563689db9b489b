/*
 * Builds the shop configuration from JSON text, all or nothing: the first problem found throws,
 * and no partly filled configuration is returned. Parse walks the document from the top and hands
 * each node to Field, Text or Amount together with its path, so that Refuse can name the exact
 * spot. One set of offer ids is carried through the walk to catch repeats across the kinds of
 * offer.
 */
#include <nlohmann/json.hpp>

#include <set>
#include <string>

#include "common/BigNumbers/BigDouble.h"
#include "platform/core/Exceptions.h"
#include "project/Domain/Shop/ShopConfig.h"

namespace Qor::Falvenor::Shop {

namespace {

using Json = nlohmann::json;

// Since it never returns, callers can use the checked value straight after the test, without an
// else.
[[noreturn]] void Refuse(std::string_view source, const std::string& path,
                         const std::string& problem) {
    throw Platform::FormatException(std::string(source) + ": " + path + ": " + problem);
}

// The result refers into the given object, so the document must outlive it. For "Id" under
// "NoAdsOffer" a missing field is reported as NoAdsOffer.Id; under an empty path the name stands
// alone. A field holding null counts as present and is left to the caller's type check.
const Json& Field(const Json& object, const char* name, std::string_view source,
                  const std::string& path) {
    if (!object.is_object()) Refuse(source, path, "not an object");
    const auto found = object.find(name);
    if (found == object.end()) Refuse(source, path.empty() ? name : path + "." + name, "missing");
    return *found;
}

std::string Text(const Json& object, const char* name, std::string_view source,
                 const std::string& path, bool optional = false) {
    // Only absence gives the empty text; a present value of another type is still refused. A node
    // that is not an object also passes here, which is why Parse reads a required field of the
    // same node first.
    if (optional && (!object.is_object() || !object.contains(name))) return {};
    const Json& value = Field(object, name, source, path);
    if (!value.is_string()) Refuse(source, path + "." + name, "not a text");
    return value.get<std::string>();
}

BigDouble Amount(const Json& value, std::string_view source, const std::string& path) {
    BigDouble amount;
    if (value.is_number()) {
        // A JSON number passes through a double, so whole numbers above 2^53 may be rounded.
        amount = BigDouble(value.get<double>());
    } else if (value.is_string()) {
        try {
            amount = BigDouble::Parse(value.get<std::string>());
        } catch (const std::exception& error) {
            // The parser's own message is kept, with the source and field path put in front.
            Refuse(source, path, error.what());
        }
    } else {
        Refuse(source, path, "not a number");
    }
    // Zero is accepted.
    if (amount < BigDouble(0)) Refuse(source, path, "negative");
    return amount;
}

}  // namespace

ShopConfig ShopConfig::Parse(std::string_view json, std::string_view source) {
    Json document;
    try {
        document = Json::parse(json);
    } catch (const Json::parse_error& error) {
        throw Platform::FormatException(std::string(source) + ": not valid JSON: " + error.what());
    }
    ShopConfig config;
    const Json& noAds = Field(document, "NoAdsOffer", source, "");
    config.NoAdsOffer.Title = Text(noAds, "Title", source, "NoAdsOffer");
    config.NoAdsOffer.Id = Text(noAds, "Id", source, "NoAdsOffer");
    config.NoAdsOffer.Price = Text(noAds, "Price", source, "NoAdsOffer", true);
    if (config.NoAdsOffer.Id.empty()) Refuse(source, "NoAdsOffer.Id", "empty");
    const Json& offers = Field(document, "HardCurrencyOffers", source, "");
    if (!offers.is_array()) Refuse(source, "HardCurrencyOffers", "not a list");
    // Seeded with the ad-free id, so a later offer using the same id fails its insert.
    std::set<std::string> ids{config.NoAdsOffer.Id};
    // The Field calls above have already proved that the document is an object. An explicit null
    // counts as given and is refused as "not an object".
    if (document.contains("BattlePassOffer")) {
        const Json& pass = document["BattlePassOffer"];
        OfferConfig offer;
        offer.Title = Text(pass, "Title", source, "BattlePassOffer");
        offer.Id = Text(pass, "Id", source, "BattlePassOffer");
        offer.Price = Text(pass, "Price", source, "BattlePassOffer", true);
        if (offer.Id.empty()) Refuse(source, "BattlePassOffer.Id", "empty");
        if (!ids.insert(offer.Id).second)
            Refuse(source, "BattlePassOffer.Id", "the offer id '" + offer.Id + "' is used twice");
        config.BattlePassOffer = std::move(offer);
    }
    // Array order becomes shop order, and an empty list is accepted.
    for (std::size_t i = 0; i < offers.size(); ++i) {
        const std::string path = "HardCurrencyOffers[" + std::to_string(i) + "]";
        InventoryItemOfferConfig offer;
        offer.Id = Text(offers[i], "Id", source, path);
        offer.Title = Text(offers[i], "Title", source, path, true);
        offer.Price = Text(offers[i], "Price", source, path);
        if (offer.Id.empty()) Refuse(source, path + ".Id", "empty");
        if (!ids.insert(offer.Id).second)
            Refuse(source, path + ".Id", "the offer id '" + offer.Id + "' is used twice");
        // The list itself is required but may be empty, which gives a pack without rewards.
        const Json& rewards = Field(offers[i], "Rewards", source, path);
        if (!rewards.is_array()) Refuse(source, path + ".Rewards", "not a list");
        for (std::size_t r = 0; r < rewards.size(); ++r) {
            // The second reward of the first pack gets the path HardCurrencyOffers[0].Rewards[1].
            const std::string rewardPath = path + ".Rewards[" + std::to_string(r) + "]";
            std::string id = Text(rewards[r], "UniqueId", source, rewardPath);
            if (id.empty()) Refuse(source, rewardPath + ".UniqueId", "empty");
            const BigDouble amount = Amount(Field(rewards[r], "Amount", source, rewardPath), source,
                                            rewardPath + ".Amount");
            offer.Rewards.emplace_back(std::move(id), amount);
        }
        config.HardCurrencyOffers.push_back(std::move(offer));
    }
    return config;
}

ShopConfig ShopConfig::Load(const Platform::Services::Files& files,
                            const std::filesystem::path& path) {
    // The path serves as the source name, so a refusal begins with the file it concerns.
    return Parse(files.ReadAllText(path), path.string());
}

}  // namespace Qor::Falvenor::Shop
