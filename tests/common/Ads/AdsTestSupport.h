/*
 * Gives the ad tests a provider, a placement and a random source that they drive by hand. A show
 * on the provider queues a completion source and returns its task; End settles the oldest one, so
 * shows end in the order in which they began. The placement works the same way unless results were
 * listed beforehand, in which case a show is answered at once. End needs a waiting show, as it
 * takes the front of the queue without a check.
 */
#pragma once
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "common/Ads/IRewardedAd.h"
#include "common/Ads/IRewardedAdProvider.h"
#include "platform/rx/ReactiveProperty.h"
#include "platform/rx/Subject.h"
#include "platform/services/IRandom.h"
#include "platform/tasks/CompletionSource.h"

namespace Qor::Ads::Testing {

// A provider whose shows end when the test says; it writes down what it was asked.
class ScriptedProvider final : public IRewardedAdProvider {
public:
    // Answers for all ad units alike, and neither loading nor showing changes it.
    bool ready = true;
    std::vector<std::string> calls;
    std::deque<Platform::Tasks::CompletionSource<IRewardedAd::ShowResult>> pending;

    bool IsRewardedAdReady(const std::string& adId) override {
        calls.push_back("ready " + adId);
        return ready;
    }
    void LoadRewardedAd(const std::string& adId) override { calls.push_back("load " + adId); }
    Platform::Tasks::Task<IRewardedAd::ShowResult> ShowRewardedAd(
        const std::string& adId, const std::string& placement) override {
        calls.push_back("show " + adId + " " + placement);
        // One flag serves all shows: with two pending, the first End already sets it back to
        // false.
        isWatchingAd->Set(true);
        pending.emplace_back();
        return pending.back().Task();
    }
    // Ends the oldest pending show.
    void End(IRewardedAd::ShowResult result) {
        auto show = pending.front();
        // Removed before the result is set, because completing the task may run code that starts
        // another show and adds to the queue.
        pending.pop_front();
        isWatchingAd->Set(false);
        // Listeners get the fixed text "shown", not the placement that was passed to the show.
        onAdShown.OnNext("shown");
        show.SetResult(result);
    }
    Platform::Rx::Observable<RevenuePaidData> OnRevenuePaid() override { return onRevenuePaid; }
    Platform::Rx::Observable<std::string> OnAdShown() override { return onAdShown; }
    Platform::Rx::Observable<Platform::TimeSpan> OnAdShownDuration() override { return {}; }
    std::shared_ptr<Platform::Rx::IReadOnlyReactiveProperty<bool>> IsWatchingAd() override {
        return isWatchingAd;
    }

    Platform::Rx::Subject<RevenuePaidData> onRevenuePaid;
    Platform::Rx::Subject<std::string> onAdShown;
    std::shared_ptr<Platform::Rx::ReactiveProperty<bool>> isWatchingAd =
        std::make_shared<Platform::Rx::ReactiveProperty<bool>>(false);
};

// A placement whose shows end as the test says (at once, or when it calls End).
class ScriptedAd final : public IRewardedAd {
public:
    std::deque<ShowResult> results;  // empty: the show waits for End
    std::deque<Platform::Tasks::CompletionSource<ShowResult>> pending;
    int shows = 0;

    const std::string& Name() const override { return name; }
    Platform::Tasks::Task<ShowResult> Show() override { return Show(nullptr); }
    Platform::Tasks::Task<ShowResult> Show(ParametersPointer parameters) override {
        // Counts each show once, since the overload without parameters forwards to this one.
        ++shows;
        if (!results.empty()) {
            const ShowResult result = results.front();
            results.pop_front();
            // Success is announced before the caller gets the task, so listeners have run by the
            // time the result can be read.
            if (result == ShowResult::Success) onSuccess.OnNext(parameters);
            return Platform::Tasks::FromResult(result);
        }
        pending.emplace_back();
        return pending.back().Task();
    }
    void End(ShowResult result) {
        auto show = pending.front();
        pending.pop_front();
        // The parameters of a waiting show are not kept, so listeners get null here even if Show
        // was given some.
        if (result == ShowResult::Success) onSuccess.OnNext(nullptr);
        show.SetResult(result);
    }
    Platform::Rx::Observable<ParametersPointer> OnSuccess() override { return onSuccess; }
    void Dispose() override {}

    std::string name = "Scripted";
    Platform::Rx::Subject<ParametersPointer> onSuccess;
};

// Value() gives the scripted draws in order (then 0.5); Range gives its minimum.
class ScriptedRandom final : public Platform::Services::IRandom {
public:
    std::deque<float> values;
    std::vector<std::pair<float, float>> ranges;
    float Value() override {
        if (values.empty()) return 0.5f;
        const float v = values.front();
        values.pop_front();
        return v;
    }
    float Range(float min, float max) override {
        // Records the bounds so that a test can check what was asked for; the integer overload
        // keeps no record.
        ranges.emplace_back(min, max);
        return min;
    }
    int Range(int min, int) override { return min; }
    Platform::Vector2 InsideUnitCircle() override { return {}; }
};

}  // namespace Qor::Ads::Testing
