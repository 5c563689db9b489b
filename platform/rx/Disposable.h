#pragma once
#include <concepts>
#include <cstdint>
#include <memory>
#include <utility>

namespace Qor::Platform::Rx {

namespace Detail {

class SubscriberListCore;

// The subscriber list a subscription handle belongs to. Handles refer to it weakly, so a handle
// that outlives its list finds nothing to do.
class SubscriptionSource {
public:
    virtual void Unsubscribe(std::uint64_t id) noexcept = 0;

protected:
    ~SubscriptionSource() = default;
};

class DisposeAction {
public:
    virtual ~DisposeAction() = default;
    virtual void Run() = 0;
};

template <class F>
class DisposeActionOf final : public DisposeAction {
public:
    explicit DisposeActionOf(F action) : action(std::move(action)) {}
    void Run() override { action(); }

private:
    F action;
};

}  // namespace Detail

// The handle of a subscription, or of anything else that ends when it is disposed.
//
// Ownership: a handle owns what it ends. It is move-only, and destroying a handle or assigning
// another one over it disposes it, so a subscription lasts exactly as long as the handle the
// caller keeps (in a member, a CompositeDisposable or a SerialDisposable). A default-made or
// moved-from handle holds nothing.
//
// Dispose is idempotent: the first call ends the subscription (its observer is not called again,
// not even by a delivery that is in progress), later calls do nothing. A handle may outlive its
// source: disposing it then does nothing. Disposing never calls the observer's OnCompleted.
//
// Errors: Dispose and assignment let an error of a disposal action (Create) reach the caller;
// the handle holds nothing afterwards. The destructor cannot throw: it writes such an error to
// the engine log. Ending a subscription itself never throws.
class [[nodiscard]] Disposable {
public:
    Disposable() noexcept = default;

    // A handle that runs `action` once, on its first disposal.
    template <class F>
    requires std::invocable<F&>
    static Disposable Create(F action) {
        Disposable handle;
        handle.action = std::make_unique<Detail::DisposeActionOf<F>>(std::move(action));
        return handle;
    }

    Disposable(Disposable&& other) noexcept;
    Disposable& operator=(Disposable&& other);
    Disposable(const Disposable&) = delete;
    Disposable& operator=(const Disposable&) = delete;
    ~Disposable();

    void Dispose();

    // Whether the handle still holds something to end (false once disposed or moved from).
    // A subscription whose source has since completed or gone still counts as held.
    bool IsHeld() const noexcept { return action != nullptr || id != 0; }

private:
    friend class Detail::SubscriberListCore;

    Disposable(std::weak_ptr<Detail::SubscriptionSource> source, std::uint64_t id) noexcept
        : source(std::move(source)), id(id) {}

    std::weak_ptr<Detail::SubscriptionSource> source;
    std::uint64_t id = 0;  // 0: no subscription held
    std::unique_ptr<Detail::DisposeAction> action;
};

}  // namespace Qor::Platform::Rx
