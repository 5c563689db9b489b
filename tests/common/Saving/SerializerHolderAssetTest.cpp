#include <gtest/gtest.h>

#include <memory>

#include "common/Bootstrap/BootstrappingContainer.h"
#include "common/Saving/BinaryPathSerializer.h"
#include "common/Saving/DeserializerFromPathReactiveAsset.h"
#include "common/Saving/SerializerToPathReactiveAsset.h"

namespace Qor::Saving {
namespace {

// The save-file serializer is bound once under both of its interfaces; scene components reach it
// through the two holder assets, which the container fills when it is bound.
TEST(SerializerHolderAssets, AreFilledByTheContainerWhenTheSerializerIsBound) {
    auto writer = ReactiveAssets::LoadAsset<SerializerToPathReactiveAsset>("");
    auto reader = ReactiveAssets::LoadAsset<DeserializerFromPathReactiveAsset>("");
    auto container = std::make_shared<Bootstrapping::BootstrappingContainer>(
        Bootstrapping::BootstrappingContainer::AssetList{writer, reader});
    EXPECT_EQ(writer->Value(), nullptr);

    auto serializer = std::make_shared<BinaryPathSerializer>();
    container->Bind<ISerializerToPath>(serializer);
    container->Bind<IDeserializerFromPath>(serializer);

    EXPECT_EQ(writer->Value().get(), serializer.get());
    EXPECT_EQ(reader->Value().get(), serializer.get());
    // Found by its interface under either binding (once per binding).
    EXPECT_EQ(container->GetAllOfType<ISerializerToPath>().size(), 2u);
}

}  // namespace
}  // namespace Qor::Saving
