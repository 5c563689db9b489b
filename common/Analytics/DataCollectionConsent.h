#pragma once
#include <memory>
#include <string_view>

#include "platform/rx/IReadOnlyReactiveProperty.h"
#include "platform/rx/ReactiveProperty.h"

#include <filesystem>

namespace Qor::Platform::Services {
class Files;
}

namespace Qor::Analytics {

// Whether the player's consent lets data leave the device now: a read-only observable boolean,
// bound in the start-up container under DataCollectionAllowedKey. The attribution adapter and
// the crash log send nothing while it is false.
using DataCollectionAllowed = Platform::Rx::IReadOnlyReactiveProperty<bool>;
inline constexpr std::string_view DataCollectionAllowedKey = "DataCollectionAllowed";

// The stored answer: the preference "DATA_COLLECTION_ALLOWED" of the preferences file holding
// the integer 1 allows; anything else (no file, no answer yet, 0, another kind, a damaged file)
// does not. Reading never changes the file and never throws for its sake.
inline constexpr std::string_view StoredDataCollectionConsentKey = "DATA_COLLECTION_ALLOWED";
bool ReadStoredDataCollectionConsent(const Platform::Services::Files& files,
                                     const std::filesystem::path& preferencesFile);

}  // namespace Qor::Analytics
