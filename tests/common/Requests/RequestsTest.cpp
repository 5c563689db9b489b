/*
 * Checks that request data can be read from and written to key-value maps, and that a request
 * exception keeps its message and cause. Reward is filled from a map keyed by text or by objects;
 * both routes end in its one override, which may in turn parse a second Reward held inside the
 * first. Claim covers the opposite direction and writes its id into a map that the caller owns.
 */
#include <gtest/gtest.h>

#include <string>

#include "common/Requests/IParseableFromDictionary.h"
#include "common/Requests/IParseableToDictionary.h"
#include "common/Requests/IRequestHandler.h"
#include "common/Requests/RequestException.h"
#include "tests/support/Assertions.h"

namespace Qor::Tests {
namespace {

using Requests::ObjectDictionary;
using Requests::TextDictionary;

// A response with a nested object read through the text-keyed form while the outer map is read.
struct Reward final : Requests::IParseableFromDictionary {
    using IParseableFromDictionary::Parse;
    // The using-declaration above is needed because an override named Parse hides the base class
    // overloads of that name, and the tests and the nested parse below call the one for a
    // TextDictionary.
    void Parse(const ObjectDictionary& dictionary) override {
        id = dictionary.At(Key("id")).As<std::string>();
        // Find gives a null pointer for an absent key, so a map without a bonus leaves the field
        // null and ends the recursion.
        if (const AnyValue* nested = dictionary.Find(Key("bonus"))) {
            bonus = std::make_shared<Reward>();
            bonus->Parse(*nested->As<std::shared_ptr<TextDictionary>>());
        }
        amount = dictionary.At(Key("amount")).As<int>();
    }
    std::string id;
    int amount = 0;
    // Held by pointer because a struct cannot contain itself by value.
    std::shared_ptr<Reward> bonus;
};

struct Claim final : Requests::IParseableToDictionary {
    void PopulateDictionary(ObjectDictionary& dictionary) const override {
        dictionary.Set(Key("id"), AnyValue::FromValue(id));
    }
    std::string id;
};

TEST(Requests, ATextKeyedMapParsesAsTheObjectKeyedMapWithThePairs) {
    TextDictionary text;
    text.Add("id", AnyValue::FromValue(std::string("gold")));
    text.Add("amount", AnyValue::FromValue(5));
    Reward fromText;
    fromText.Parse(text);
    ObjectDictionary objects;
    objects.Add(Key("id"), AnyValue::FromValue(std::string("gold")));
    objects.Add(Key("amount"), AnyValue::FromValue(5));
    Reward fromObjects;
    fromObjects.Parse(objects);
    EXPECT_EQ(fromText.id, fromObjects.id);
    EXPECT_EQ(fromText.amount, 5);
}

TEST(Requests, ANestedTextKeyedParseLeavesTheOuterMapIntact) {
    auto inner = std::make_shared<TextDictionary>();
    inner->Add("id", AnyValue::FromValue(std::string("gems")));
    inner->Add("amount", AnyValue::FromValue(2));
    TextDictionary outer;
    outer.Add("id", AnyValue::FromValue(std::string("gold")));
    outer.Add("bonus", AnyValue::FromReference(inner));
    outer.Add("amount", AnyValue::FromValue(5));
    Reward reward;
    reward.Parse(outer);
    EXPECT_EQ(reward.id, "gold");
    EXPECT_EQ(reward.amount, 5);  // read after the nested parse
    ASSERT_NE(reward.bonus, nullptr);
    EXPECT_EQ(reward.bonus->id, "gems");
    EXPECT_EQ(reward.bonus->amount, 2);
}

TEST(Requests, RequestDataWriteThemselvesIntoAMap) {
    Claim claim;
    claim.id = "daily";
    ObjectDictionary dictionary;
    claim.PopulateDictionary(dictionary);
    EXPECT_EQ(dictionary.At(Key("id")).As<std::string>(), "daily");
}

TEST(Requests, ARequestExceptionCarriesItsMessageAndCause) {
    const Requests::RequestException plain;
    EXPECT_EQ(std::string(plain.what()), "A request failed.");
    const auto cause = std::make_exception_ptr(Platform::IOException("offline"));
    const Requests::RequestException failed("Purchase failed", cause);
    EXPECT_EQ(failed.Message(), "Purchase failed");
    // Two exception pointers are equal only when they refer to the same exception object, so
    // storing a copy of the cause would not pass.
    EXPECT_EQ(failed.InnerException(), cause);
}

}  // namespace
}  // namespace Qor::Tests
