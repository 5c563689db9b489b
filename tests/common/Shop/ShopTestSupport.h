/*
 * Doubles for the shop tests: the option and the reward log their steps and return tasks that stay
 * open until Answer or Complete is called, while the ad finishes at once with a preset result.
 * TryFulfill and GrantReward start a fresh completion source each time, so Answer and Complete
 * must come after the call they settle.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "common/Ads/IRewardedAd.h"
#include "common/Shop/IPurchaseOption.h"
#include "common/Shop/IPurchaseReward.h"
#include "platform/rx/ReactiveProperty.h"
#include "platform/tasks/CompletionSource.h"

namespace Qor::Shop::Testing {

// An option whose payment is answered by the test.
class ScriptedOption final : public IPurchaseOption {
public:
    // The log is borrowed and must outlive the option; null turns logging off.
    explicit ScriptedOption(std::vector<std::string>* log = nullptr) : log(log) {}
    Platform::Rx::IReadOnlyReactiveProperty<bool>& IsAvailable() override { return available; }
    // Shares one flag with IsAvailable, so the two cannot differ.
    Platform::Rx::IReadOnlyReactiveProperty<bool>& CanBeFulfilled() override { return available; }
    const RequirementList& Requirements() const override { return requirements; }
    void Initialize() override {}
    void Dispose() override {}
    Platform::Tasks::Task<Result> TryFulfill() override {
        if (log) log->push_back("fulfil");
        // An answer given before this call would go to the source replaced here and leave the
        // returned task pending.
        answer = Platform::Tasks::CompletionSource<Result>();
        return answer.Task();
    }
    void Answer(Result result) { answer.SetResult(std::move(result)); }

private:
    std::vector<std::string>* log;
    Platform::Rx::ReactiveProperty<bool> available{true};
    RequirementList requirements;
    Platform::Tasks::CompletionSource<Result> answer;
};

// A reward whose grant completes when the test says so.
class ScriptedReward final : public IPurchaseReward {
public:
    // Unlike the option, the reward writes to its log unchecked, so the pointer must not be null.
    ScriptedReward(std::string name, std::vector<std::string>* log)
        : name(std::move(name)), log(log) {}
    Platform::Tasks::Task<void> GrantReward() override {
        log->push_back("grant " + name);
        done = Platform::Tasks::CompletionSource<void>();
        return done.Task();
    }
    void Complete() {
        // Logged before the task completes, so that "granted" precedes whatever the completion
        // sets off.
        log->push_back("granted " + name);
        done.SetResult();
    }

private:
    std::string name;
    std::vector<std::string>* log;
    Platform::Tasks::CompletionSource<void> done;
};

class ScriptedAd final : public Ads::IRewardedAd {
public:
    ShowResult next = ShowResult::Success;
    int shown = 0;
    // Forwards to the other overload, so shown counts either kind of call once.
    Platform::Tasks::Task<ShowResult> Show() override { return Show(nullptr); }
    Platform::Tasks::Task<ShowResult> Show(ParametersPointer) override {
        ++shown;
        return Platform::Tasks::FromResult(next);
    }
    const std::string& Name() const override { return name; }
    Platform::Rx::Observable<ParametersPointer> OnSuccess() override { return {}; }
    void Dispose() override {}

private:
    std::string name = "ScriptedAd";
};

}  // namespace Qor::Shop::Testing
