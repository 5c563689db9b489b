#pragma once
#include "common/Initalizables/Object.h"
#include "common/Requests/RequestDictionary.h"

namespace Qor::Requests {

// Response data that fill themselves from a key/value map. An implementer overrides the
// object-keyed Parse and adds `using IParseableFromDictionary::Parse;` to keep the text-keyed form.
class IParseableFromDictionary : public virtual Object {
public:
    virtual void Parse(const ObjectDictionary& dictionary) = 0;

    // The same from a text-keyed map: its pairs, in order, become an object-keyed map (each text
    // key a text Key) that the object-keyed Parse reads. Each call builds its own map, so a Parse
    // may parse nested objects through this form while it still reads its own map.
    void Parse(const TextDictionary& dictionary) {
        ObjectDictionary objectKeyed;
        objectKeyed.Reserve(dictionary.Count());
        for (const auto& [key, value] : dictionary) objectKeyed.Add(Key(key), value);
        Parse(objectKeyed);
    }
};

}  // namespace Qor::Requests
