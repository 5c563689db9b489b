/*
 * Supplies a condition fed by hand and a quest whose reward only raises a number. An amount goes
 * from Count through a subject to the subscription made in Initialize, which adds it to the
 * progress. The counters are public so that tests can read how often the base classes called each
 * hook.
 */
#pragma once
#include <memory>
#include <string>
#include <utility>

#include "common/Quests/FulfillableCondition.h"
#include "common/Quests/QuestController.h"
#include "platform/rx/Subject.h"

namespace Qor::Quests::Tests {

// A condition that counts the values a test sends through Count, and records its hooks.
class CountingCondition final : public FulfillableCondition {
public:
    CountingCondition(std::shared_ptr<const IFulfillableConditionConfig> config,
                      BigDouble requiredProgress, BigDouble savedProgress = BigDouble::Zero)
        : FulfillableCondition(std::move(config), std::move(requiredProgress),
                               std::move(savedProgress)) {}

    // The subject keeps nothing for later, so an amount sent while no count is running is lost.
    void Count(double amount) { counts.OnNext(BigDouble(amount)); }
    using FulfillableCondition::SetProgress;
    using FulfillableCondition::SetRequiredProgress;

    int initializeCount = 0;
    int enabledCount = 0;
    int disabledCount = 0;
    int resetCount = 0;
    // Tells a test whether a count is running, because the subscription from Initialize is the
    // only one this class makes.
    bool Counting() const { return counts.HasObservers(); }

protected:
    void Initialize(Platform::Rx::CompositeDisposable& disposables) override {
        ++initializeCount;
        // The base class receives the subscription through disposables and can so end the count.
        // The lambda holds a plain this and must not outlive the condition.
        disposables.Add(counts.Subscribe(
            [this](const BigDouble& amount) { SetProgress(Progress().Value() + amount); }));
    }
    void OnConditionEnabled() override { ++enabledCount; }
    void OnConditionDisabled() override { ++disabledCount; }
    void OnReset() override { ++resetCount; }

private:
    Platform::Rx::Subject<BigDouble> counts;
};

// A quest whose reward is a counter.
class CountingQuest final : public QuestController {
public:
    CountingQuest(std::string id, QuestState savedState,
                  std::shared_ptr<FulfillableCondition> condition)
        : QuestController(savedState, std::move(condition)), id(std::move(id)) {}

    const std::string& Id() const override { return id; }
    using QuestController::SetStateInternal;

    int collectCount = 0;

protected:
    void OnCollect() override { ++collectCount; }

private:
    std::string id;
};

inline std::shared_ptr<const IFulfillableConditionConfig> Described(std::string text) {
    return std::make_shared<FulfillableConditionConfig>(std::move(text));
}

}  // namespace Qor::Quests::Tests
