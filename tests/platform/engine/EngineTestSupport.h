/*
 * Supplies the fixture and the recording component that the engine tests build on. Probes write
 * their lifecycle calls into one event log shared with the fixture; a test steps the engine and
 * then takes the log to compare it with the expected order.
 */
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/tasks/Tasks.h"

namespace Qor::Platform::Engine::Testing {

using Events = std::vector<std::string>;

// A component that records each lifecycle call as "<tag>.<event>" and can run a test's action
// inside any of them.
class Probe : public Component {
public:
    Probe(std::string tag, std::shared_ptr<Events> log)
        : tag(std::move(tag)), log(std::move(log)) {}

    // Set by a test as needed; an empty one is skipped, and the event is logged either way.
    std::function<void()> onCreate, onEnable, onStart, onUpdate, onLateUpdate, onDisable, onDestroy;

    const std::string tag;

protected:
    void OnCreate() override { Record("create", onCreate); }
    void OnEnable() override { Record("enable", onEnable); }
    void OnStart() override { Record("start", onStart); }
    void OnUpdate() override { Record("update", onUpdate); }
    void OnLateUpdate() override { Record("late", onLateUpdate); }
    void OnDisable() override { Record("disable", onDisable); }
    void OnDestroy() override { Record("destroy", onDestroy); }
    void OnApplicationQuit() override { log->push_back(tag + ".quit"); }
    void OnApplicationFocus(bool hasFocus) override {
        log->push_back(tag + (hasFocus ? ".focus" : ".blur"));
    }
    void OnApplicationPause(bool paused) override {
        log->push_back(tag + (paused ? ".pause" : ".resume"));
    }

private:
    // The event is logged before the action runs, so whatever the action logs or triggers comes
    // after it, and an action that throws still leaves its event behind.
    void Record(const char* event, const std::function<void()>& action) {
        log->push_back(tag + "." + event);
        if (action) action();
    }

    // Shared ownership keeps the log alive for as long as a probe may write to it.
    std::shared_ptr<Events> log;
};

// An engine with a manual real-time clock, one loaded scene "Main" and a shared event log.
class EngineTest : public ::testing::Test {
protected:
    static constexpr float Dt = 0.25f;

    // Without a parent the node becomes a root of the "Main" scene.
    Node& NewNode(std::string name, Node* parent = nullptr) {
        return parent != nullptr ? parent->CreateChild(std::move(name))
                                 : main.CreateRoot(std::move(name));
    }
    Probe& AddProbe(Node& node, std::string tag) {
        return node.AddComponent<Probe>(std::move(tag), log);
    }
    // The log since the last call.
    Events Take() {
        // A moved-from vector has no guaranteed content, so the clear is what makes it empty. The
        // vector object stays the same one, and probes keep writing to it.
        Events taken = std::move(*log);
        log->clear();
        return taken;
    }
    void Step() { engine.Step(Dt); }

    // The order of these members matters: the engine is built from the clock, and the scene from
    // the engine. Destruction runs backwards, so the log and the clock are still there while the
    // engine is torn down.
    std::shared_ptr<Tasks::ManualRealTimeClock> clock =
        std::make_shared<Tasks::ManualRealTimeClock>();
    std::shared_ptr<Events> log = std::make_shared<Events>();
    Engine engine{clock};
    Scene main = engine.CreateScene("Main");
};

}  // namespace Qor::Platform::Engine::Testing
