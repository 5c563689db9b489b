#pragma once
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "common/FlyingIcons/IFlyingIconsConsumer.h"
#include "common/FlyingIcons/IFlyingIconsController.h"
#include "common/Inventory/Presentation/IInFlightAmountSource.h"
#include "common/ReactiveAssets/ReactiveAssetReferences/ReactiveAssetReferenceComponent.h"
#include "platform/engine/WeakRef.h"
#include "platform/rx/ReactiveProperty.h"
#include "platform/tasks/CancellationSource.h"

namespace Qor::FlyingIcons::Presentation {

class FlyingIconParticles;

// A counter that icons fly to: it registers under its key with the controller it is given (not
// when the key is empty), drives one FlyingIconParticles and keeps the amount still in flight,
// which counters subtract from the inventory's amount.
//
// Show(source, amount, icon):
//   - the particles show `icon` (the default icon when it is invalid) at BaseScale on the
//     longer side, keeping the icon's aspect;
//   - count := min(MaxParticleCountPerBurst, amount), each particle worth amount / count (1 when
//     the amount is within the cap): 120 with the cap of 50 flies 50 particles worth 2.4;
//   - the particles are spread evenly over floor(duration x TargetFrameRate) frames: frame k of
//     n emits floor((k + 1) x count / n) - floor(k x count / n), the first at once, so even a
//     few particles leave over the window (a single one at once);
//   - TotalOutstandingAmount rises by `amount` at once and falls by a particle's worth as it
//     lands; a landing with no worth left logs "No particle worth to dequeue" and changes
//     nothing. Once every particle of the system has landed or died, what is still recorded is
//     settled (taken off the total).
// A non-positive amount shows nothing. The source is a world position; it is taken into the
// particles' local space (see SetSourceToLocal). Losing the model or being disabled unregisters
// the presenter, clears the particles and resets the total to 0. Main thread only.
class FlyingIconsPresenter : public ReactiveAssets::ReactiveAssetReferenceComponent<
                                 std::shared_ptr<IFlyingIconsController>>,
                             public IFlyingIconsConsumer,
                             public Items::IInFlightAmountSource {
public:
    static constexpr int DefaultMaxParticleCountPerBurst = 50;
    static constexpr int TargetFrameRate = 60;

    using IFlyingIconsConsumer::Show;
    void Show(const Platform::Vector3& source, std::int32_t amount,
              const Platform::UI::Sprite& icon) override;

    Platform::Rx::IReadOnlyReactiveProperty<float>& TotalOutstandingAmount() noexcept override {
        return totalOutstandingAmount;
    }
    const std::string& Key() const noexcept { return key; }
    void SetKey(std::string value) { key = std::move(value); }
    void SetParticles(FlyingIconParticles* value);
    void SetMaxParticleCountPerBurst(int value) noexcept { maxParticleCountPerBurst = value; }
    int MaxParticleCountPerBurst() const noexcept { return maxParticleCountPerBurst; }
    void SetDefaultIcon(const Platform::UI::Sprite& value) noexcept { defaultIcon = value; }
    void SetBaseScale(float value) noexcept { baseScale = value; }
    float AmountPerParticle() const noexcept { return amountPerParticle; }
    std::size_t PendingWorthCount() const noexcept { return particleWorth.size(); }
    // Maps a world source into the particles' local space; by default the particles' node's
    // inverse transform (right for a canvas placed in the world the source is in).
    void SetSourceToLocal(std::function<Platform::Vector2(const Platform::Vector3&)> map) {
        sourceToLocal = std::move(map);
    }

    // Landings of `count` particles (what the particles report).
    void OnParticlesLanded(int count);

protected:
    void OnModelChanged(const std::shared_ptr<IFlyingIconsController>& model) override;
    void OnModelChangedToNull() override;
    void OnDestroy() override;

private:
    class Routine;
    void Settle();

    std::string key;
    Platform::Engine::WeakRef<FlyingIconParticles> particles;
    int maxParticleCountPerBurst = DefaultMaxParticleCountPerBurst;
    Platform::UI::Sprite defaultIcon{};
    float amountPerParticle = 1.0f;
    Platform::Rx::ReactiveProperty<float> totalOutstandingAmount{0.0f};
    std::deque<float> particleWorth;
    std::shared_ptr<IFlyingIconsController> lastModel;
    float baseScale = 48.0f;
    std::function<Platform::Vector2(const Platform::Vector3&)> sourceToLocal;
    Platform::Tasks::CancellationSource routines;
};

}  // namespace Qor::FlyingIcons::Presentation
