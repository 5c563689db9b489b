#pragma once
#include <memory>
#include <utility>
#include <vector>

#include "common/Animations/SerializableAnimation.h"

namespace Qor::Animations {

// Plays its animations together, each as its own routine, and completes once every one of them
// has really ended (their tweens and timed waits included); at once when it holds none. Skip and
// Reset reach every element in order.
class CompositeAnimation final : public SerializableAnimation {
public:
    CompositeAnimation() = default;
    explicit CompositeAnimation(std::vector<std::shared_ptr<SerializableAnimation>> animations)
        : animations(std::move(animations)) {}

    const std::vector<std::shared_ptr<SerializableAnimation>>& Animations() const {
        return animations;
    }

    Platform::Tasks::Task<void> Play(Callback onComplete,
                                     Platform::Tasks::CancellationToken token) override;
    void Skip() override;
    void Reset() override;

private:
    std::vector<std::shared_ptr<SerializableAnimation>> animations;
};

}  // namespace Qor::Animations
