#pragma once
#include "common/Initalizables/AnyValue.h"
#include "common/Requests/RequestDictionary.h"
#include "platform/kits/Cloud/CloudValue.h"

namespace Qor::CloudHelpers {

// Between the framework's untyped values and the cloud kit's values.
//
// To the cloud: no value is null; flags, texts, 64-bit floats stay what they are; 32-bit floats
// widen to 64-bit; every integer type becomes a 64-bit integer; a cloud value passes through; a
// shared list of values (std::vector<AnyValue>) is a list; a shared ObjectDictionary or
// TextDictionary is a map whose keys are the keys' texts. Anything else is an
// InvalidCastException "Unable to cast object of type '<type>' to type 'Qor.Platform.Kits.Cloud.
// CloudValue'.".
//
// From the cloud: null is no value; flags, 64-bit integers, 64-bit floats and texts are plain
// values of those types; a list is a shared std::vector<AnyValue>; a map a shared ObjectDictionary
// with text keys, in field order.
Platform::Kits::Cloud::CloudValue ToCloudValue(const AnyValue& value);
Platform::Kits::Cloud::CloudFields ToCloudFields(const Requests::ObjectDictionary& dictionary);
AnyValue ToAnyValue(const Platform::Kits::Cloud::CloudValue& value);
Requests::ObjectDictionary ToObjectDictionary(const Platform::Kits::Cloud::CloudFields& fields);

}  // namespace Qor::CloudHelpers
