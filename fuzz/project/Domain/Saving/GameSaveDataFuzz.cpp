// Feeds arbitrary bytes to the saved game's reader, as a damaged or hostile "/data.save" would:
// a defect must be a SerializationException, never a crash, an over-read or an allocation out of
// proportion to the input. A saved game that reads must write in a form that reads back to the
// same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <span>
#include <vector>

#include "fuzz/support/MallocLimit.h"
#include "platform/core/Exceptions.h"
#include "platform/serialization/BinarySerializer.h"
#include "project/Domain/Saving/GameSaveData.h"

namespace S = Qor::Platform::Serialization;
using Qor::Falvenor::Saving::GameSaveData;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::shared_ptr<GameSaveData> game;
    try {
        game = S::Deserialize<std::shared_ptr<GameSaveData>>(
            std::span<const std::uint8_t>(data, size));
    } catch (const Qor::Platform::SerializationException&) {
        return 0;
    }
    // The first write settles what the after-read steps add (a user id, the ad-free shop key);
    // from then on the form is stable.
    const auto bytes = S::Serialize(game);
    const auto again = S::Serialize(S::Deserialize<std::shared_ptr<GameSaveData>>(bytes));
    if (again != bytes) std::abort();
    return 0;
}
