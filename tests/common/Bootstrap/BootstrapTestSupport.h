#pragma once
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/Bootstrap/BootstrapRunner.h"
#include "common/Bootstrap/Bootstrapper.h"
#include "common/Bootstrap/ICrashReporter.h"
#include "common/Initalizables/IEarlyInitializable.h"
#include "common/Initalizables/IInitializable.h"
#include "common/Initalizables/ILateInitializable.h"
#include "common/Ticks/ITickable.h"
#include "platform/core/Exceptions.h"
#include "platform/engine/IFrameSource.h"
#include "platform/rx/IDisposable.h"
#include "platform/tasks/CompletionSource.h"
#include "platform/tasks/Task.h"

namespace Qor::Tests::BootstrapTesting {

using Bootstrapping::BootstrapRunner;
using Bootstrapping::IBootstrapper;
using Bootstrapping::ICrashReporter;

using Platform::Tasks::CancellationToken;
using Platform::Tasks::Task;

// Writes "<name>.<event>" for each phase, tick and disposal.
class Journal {
public:
    void Write(std::string line) { lines.push_back(std::move(line)); }
    // Hands over the lines and leaves an empty list, so the next check sees only what came after;
    // Lines reads without clearing.
    std::vector<std::string> Take() { return std::exchange(lines, {}); }
    const std::vector<std::string>& Lines() const { return lines; }

private:
    std::vector<std::string> lines;
};

// The inheritance is virtual so that a class with both interfaces has one Object between them, not
// two.
class IService : public virtual Object {};
class IOtherService : public virtual Object {};

// A bound object with every phase, a tick and a disposal.
class Controller : public IService,
                   public IOtherService,
                   public IEarlyInitializable,
                   public IInitializable,
                   public ILateInitializable,
                   public Ticks::ITickable,
                   public Platform::Rx::IDisposable {
public:
    Controller(Journal& journal, std::string name) : journal(journal), name(std::move(name)) {}
    void EarlyInitialize() override { journal.Write(name + ".early"); }
    // The line is written before the throw, so a failed attempt still appears: a Controller named
    // "a" writes "a.init", then throws "a cannot initialise". Dispose keeps the same order.
    void Initialize() override {
        journal.Write(name + ".init");
        if (failInitialize) throw Platform::InvalidOperationException(name + " cannot initialise");
    }
    void LateInitialize() override { journal.Write(name + ".late"); }
    void Tick(float) override { journal.Write(name + ".tick"); }
    void Dispose() override {
        journal.Write(name + ".dispose");
        if (failDispose) throw Platform::InvalidOperationException(name + " cannot dispose");
    }

    bool failInitialize = false;
    bool failDispose = false;

private:
    Journal& journal;
    std::string name;
};

// An object that is disposable and has no phase.
class Resource final : public IService, public Platform::Rx::IDisposable {
public:
    Resource(Journal& journal, std::string name) : journal(journal), name(std::move(name)) {}
    void Dispose() override { journal.Write(name + ".dispose"); }

private:
    Journal& journal;
    std::string name;
};

// A bootstrapper whose own work the test scripts: `work` is called with the bootstrapper and the
// token and returns the task RunInternal returns (by default, completed at once). A given
// `frameSource` is bound first, as the game's start-up binds the engine's, so that the runner can
// install its tick provider.
class ScriptedBootstrapper : public Bootstrapping::Bootstrapper {
public:
    using Work = std::function<Task<void>(ScriptedBootstrapper&, CancellationToken)>;

    ScriptedBootstrapper() = default;
    explicit ScriptedBootstrapper(Work work) : work(std::move(work)) {}

    using Bootstrapping::Bootstrapper::Bind;
    using Bootstrapping::Bootstrapper::BindAllReactiveAssets;
    using Bootstrapping::Bootstrapper::BindReactiveAsset;
    using Bootstrapping::Bootstrapper::Get;
    using Bootstrapping::Bootstrapper::Run;

    std::vector<std::shared_ptr<IBootstrapper>> GetNestedBootstrappers() const override {
        return nested;
    }
    // Answers for this bootstrapper alone, without asking the nested ones. The counter is mutable
    // because the method is const.
    bool CanNeverTimeout() const override {
        ++neverTimeoutQueries;
        return neverTimeout;
    }

    Work work;
    std::shared_ptr<Platform::Engine::IFrameSource> frameSource;
    std::vector<std::shared_ptr<IBootstrapper>> nested;
    bool neverTimeout = false;
    mutable int neverTimeoutQueries = 0;
    int runs = 0;
    CancellationToken lastToken;

protected:
    // The count and the token are stored first, so they are right even when the work throws or
    // never ends. The frame source is bound before `work` is called, so it is already in place
    // when the work starts.
    Task<void> RunInternal(CancellationToken token) override {
        ++runs;
        lastToken = token;
        if (frameSource) Bind<Platform::Engine::IFrameSource>(frameSource);
        if (work) return work(*this, std::move(token));
        return Platform::Tasks::CompletedTask();
    }
};

// Returns a task that has already failed, so the error reaches whoever awaits it and is not thrown
// at the call. The exception keeps the static type of the argument: pass the concrete type, or it
// is sliced.
template <class E>
Task<void> Failed(E error) {
    return Platform::Tasks::FromException(std::make_exception_ptr(std::move(error)));
}

class RecordingCrashReporter final : public ICrashReporter {
public:
    void Log(std::string_view message) override { lines.emplace_back(message); }
    void RecordException(std::exception_ptr error) override {
        reports.push_back(Platform::MessageOf(error));
    }

    std::vector<std::string> lines;
    std::vector<std::string> reports;
};

// The game's runner shape: one entry bootstrapper object across attempts.
class TestRunner final : public BootstrapRunner {
public:
    TestRunner(AssetList assets, std::shared_ptr<IBootstrapper> entry)
        : BootstrapRunner(std::move(assets)), entry(std::move(entry)) {}

    int entryRequests = 0;

protected:
    // Gives the same object each time, so a retry meets whatever state the last attempt left
    // unless it was reset in between.
    std::shared_ptr<IBootstrapper> GetEntryBootstrapper() override {
        ++entryRequests;
        return entry;
    }

private:
    std::shared_ptr<IBootstrapper> entry;
};

}  // namespace Qor::Tests::BootstrapTesting
