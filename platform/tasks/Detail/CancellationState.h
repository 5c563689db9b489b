#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "platform/tasks/CancellationRegistration.h"

namespace Qor::Platform::Tasks::Detail {

class CancellationState;

// One callback linked into a cancellation state's list. The node is owned by whoever registered
// it (a registration, or a frame-loop wait that embeds it, so a wait's registration costs no
// allocation). Unlinking is O(1); a node unlinks itself when destroyed, and a state that goes
// first detaches its nodes.
class CancellationCallbackNode {
public:
    CancellationCallbackNode() = default;
    CancellationCallbackNode(const CancellationCallbackNode&) = delete;
    CancellationCallbackNode& operator=(const CancellationCallbackNode&) = delete;

    bool IsLinked() const noexcept { return owner != nullptr; }
    void Unlink() noexcept;

    // Called once, after the node has been unlinked. It may destroy the node.
    virtual void OnCanceled() = 0;

protected:
    ~CancellationCallbackNode() { Unlink(); }

private:
    friend class CancellationState;
    CancellationState* owner = nullptr;
    CancellationCallbackNode* previous = nullptr;
    CancellationCallbackNode* next = nullptr;
};

class CancellationFunctionNode final : public CancellationCallbackNode {
public:
    explicit CancellationFunctionNode(std::function<void()> callback)
        : callback(std::move(callback)) {}
    ~CancellationFunctionNode() = default;
    void OnCanceled() override;

private:
    std::function<void()> callback;
};

// The shared state of a cancellation source and its tokens. Main thread only.
//
// Callbacks run once, at Cancel, in registration order; a callback registered after Cancel runs
// at once inside Register. A callback removed before its turn is skipped. When callbacks throw,
// every callback still runs and Cancel then throws an AggregateException of their errors in order.
class CancellationState final : public std::enable_shared_from_this<CancellationState> {
public:
    CancellationState() = default;
    CancellationState(const CancellationState&) = delete;
    CancellationState& operator=(const CancellationState&) = delete;
    ~CancellationState();

    bool IsCanceled() const noexcept { return canceled; }
    CancellationRegistration Register(std::function<void()> callback);
    // Links `node` (not linked anywhere); when already canceled, runs it at once instead.
    void Register(CancellationCallbackNode& node);
    void Cancel();

    // Links this state to a parent token: the registration on the parent is kept here and
    // dropped when this state is canceled, unlinked or destroyed.
    void AddLink(CancellationRegistration link);
    void Unlink() noexcept;

private:
    friend class CancellationCallbackNode;
    void Remove(CancellationCallbackNode& node) noexcept;

    bool canceled = false;
    CancellationCallbackNode* head = nullptr;
    CancellationCallbackNode* tail = nullptr;
    std::vector<CancellationRegistration> links;
};

}  // namespace Qor::Platform::Tasks::Detail
