#pragma once
#include <cstdint>
#include <string>

#include "common/UI/TextView.h"
#include "platform/engine/Component.h"
#include "platform/engine/WeakRef.h"
#include "platform/tasks/CancellationToken.h"
#include "platform/tasks/Task.h"

namespace Qor::UI {

// Cycles trailing dots on a label: the base text, then one, two ... trailingDots dots, each shown
// for intervalTimeSeconds of scaled game time, and again from the base text ("Loading",
// "Loading.", "Loading..", "Loading..." with the defaults). The base text is the label's text when
// the component first starts, or empty when the label has a format (the dots then fill its slot 0).
// The cycle runs while the component is enabled.
class TextTrailingDotsAnimator final : public Platform::Engine::Component {
public:
    // --- scene data ---
    Platform::Engine::WeakRef<TextView> textView;
    float intervalTimeSeconds = 0.5f;
    std::int32_t trailingDots = 3;

    const std::string& Text() const noexcept { return text; }

protected:
    void OnStart() override;

private:
    Platform::Tasks::Task<void> Cycle(Platform::Tasks::CancellationToken token);

    std::string text;
};

}  // namespace Qor::UI
