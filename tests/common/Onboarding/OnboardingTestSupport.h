#pragma once
#include <memory>
#include <string>
#include <vector>

#include "common/Onboarding/OnboardingHelpers.h"
#include "common/Onboarding/OnboardingStep.h"
#include "platform/rx/ReactiveProperty.h"

namespace Qor::Onboarding::Tests {

// A step the test finishes by hand: it counts its starts, keeps the token it was given and
// completes when its gate opens (at once when it is already open); it honours its token.
struct GatedStep {
    std::shared_ptr<Platform::Rx::ReactiveProperty<bool>> gate =
        std::make_shared<Platform::Rx::ReactiveProperty<bool>>(false);
    std::shared_ptr<int> starts = std::make_shared<int>(0);
    std::shared_ptr<Platform::Tasks::CancellationToken> lastToken =
        std::make_shared<Platform::Tasks::CancellationToken>();

    OnboardingStep Step() const {
        return [gate = gate, starts = starts,
                lastToken = lastToken](Platform::Tasks::CancellationToken token) {
            ++*starts;
            *lastToken = token;
            std::shared_ptr<Platform::Rx::IReadOnlyReactiveProperty<bool>> flag = gate;
            return OnboardingHelpers::WaitFor(
                std::move(flag), [](bool open) { return open; }, std::move(token));
        };
    }
    void Open() const { gate->Set(true); }
    int Starts() const { return *starts; }
};

// A step that completes at once and writes its name to `log`.
inline OnboardingStep Logged(std::shared_ptr<std::vector<std::string>> log, std::string name) {
    return [log, name](Platform::Tasks::CancellationToken) {
        return OnboardingHelpers::Do([log, name] { log->push_back(name); });
    };
}

}  // namespace Qor::Onboarding::Tests
