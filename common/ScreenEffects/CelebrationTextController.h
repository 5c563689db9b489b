#pragma once
#include <deque>
#include <memory>
#include <vector>

#include "common/ScreenEffects/ICelebrationTextController.h"
#include "platform/rx/Disposable.h"
#include "platform/rx/ReactiveProperty.h"
#include "platform/rx/Subject.h"

namespace Qor::ScreenEffects {

// The banner queue: at most MaxTextCount banners wait; a further request is dropped with the
// warning "Max celebration text count reached. Cannot add more texts. Current count: {0}" (the
// number waiting). CanDisplay is true exactly while enabled (true at first) and not blocked; it
// is recomputed whenever either changes. Records cycle between the pool, the queue and the
// banner on screen. Main thread only.
class CelebrationTextController final : public ICelebrationTextController {
public:
    static constexpr int MaxTextCount = 5;

    // `isBlocked` belongs to the caller and may be null (never blocked); while it holds true no
    // banner shows.
    explicit CelebrationTextController(
        std::shared_ptr<Platform::Rx::IReadOnlyReactiveProperty<bool>> isBlocked);

    void Enqueue(std::string header, std::string content, Platform::UI::Sprite sprite,
                 Platform::Color primaryColor, Platform::Color secondaryColor) override;
    Platform::Rx::IReadOnlyReactiveProperty<bool>& CanDisplay() const override {
        return canDisplay;
    }
    Platform::Rx::Observable<Platform::Rx::Unit> OnTextAdded() override { return onTextAdded; }
    bool TryDequeue(std::shared_ptr<const CelebrationText>& celebrationText,
                    std::function<void()>& returnAction) override;
    void SetEnabled(bool isEnabled) override;

    int WaitingCount() const noexcept { return static_cast<int>(textQueue.size()); }
    int PooledCount() const noexcept { return static_cast<int>(textPool->size()); }

private:
    void Recompute();

    std::shared_ptr<std::vector<std::shared_ptr<CelebrationText>>> textPool =
        std::make_shared<std::vector<std::shared_ptr<CelebrationText>>>();
    Platform::Rx::ReactiveProperty<bool> isEnabled{true};
    std::shared_ptr<Platform::Rx::IReadOnlyReactiveProperty<bool>> isBlocked;
    mutable Platform::Rx::ReactiveProperty<bool> canDisplay{false};
    Platform::Rx::Subject<Platform::Rx::Unit> onTextAdded;
    std::deque<std::shared_ptr<CelebrationText>> textQueue;
    Platform::Rx::Disposable blockedSubscription;
};

}  // namespace Qor::ScreenEffects
