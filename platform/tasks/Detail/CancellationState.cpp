/*
 * Keeps cancellation callbacks in a doubly linked list threaded through the nodes themselves, and
 * runs them once. Registering appends a node at the tail and sets its owner, which marks it as
 * linked and lets it take itself out when disposed. Cancel sets the flag, then takes nodes from
 * the head until none is left. Registrations held on parent states sit apart in links.
 */
#include "platform/tasks/Detail/CancellationState.h"

#include "platform/core/Exceptions.h"

namespace Qor::Platform::Tasks {

CancellationRegistration::CancellationRegistration() = default;
CancellationRegistration::CancellationRegistration(
    std::unique_ptr<Detail::CancellationFunctionNode> node)
    : node(std::move(node)) {}
CancellationRegistration::CancellationRegistration(CancellationRegistration&& other) noexcept =
    default;
CancellationRegistration::~CancellationRegistration() = default;

CancellationRegistration& CancellationRegistration::operator=(
    CancellationRegistration&& other) noexcept {
    // Without this check, assigning a registration to itself would dispose the callback it should
    // keep.
    if (this != &other) {
        Dispose();
        node = std::move(other.node);
    }
    return *this;
}

bool CancellationRegistration::IsActive() const noexcept { return node && node->IsLinked(); }

void CancellationRegistration::Dispose() noexcept { node.reset(); }  // the node unlinks itself

namespace Detail {

void CancellationCallbackNode::Unlink() noexcept {
    // A node already removed has no owner, so unlinking twice, or destroying it after it ran, does
    // nothing.
    if (owner) owner->Remove(*this);
}

void CancellationFunctionNode::OnCanceled() {
    // Moved out first: the callback may dispose its own registration, destroying this node.
    auto run = std::move(callback);
    // A moved-from std::function has an unspecified value, so it is emptied explicitly. No member
    // may be touched once run() has started.
    callback = nullptr;
    run();
}

// The nodes belong to their registrations and are not freed here. Clearing owner keeps a later
// Dispose from reaching into the destroyed state.
CancellationState::~CancellationState() {
    for (auto* node = head; node;) {
        auto* next = node->next;
        node->owner = nullptr;
        node->previous = node->next = nullptr;
        node = next;
    }
}

// With A, B and C linked, removing B joins A to C, removing A makes B the head, and removing C
// makes B the tail. The node must be linked in this state.
void CancellationState::Remove(CancellationCallbackNode& node) noexcept {
    if (node.previous) {
        node.previous->next = node.next;
    } else {
        head = node.next;
    }
    if (node.next) {
        node.next->previous = node.previous;
    } else {
        tail = node.previous;
    }
    node.owner = nullptr;
    node.previous = node.next = nullptr;
}

CancellationRegistration CancellationState::Register(std::function<void()> callback) {
    if (!callback) throw ArgumentNullException("callback");
    auto node = std::make_unique<CancellationFunctionNode>(std::move(callback));
    // After cancellation this runs the callback at once and leaves the node unlinked, so the
    // returned registration is inactive. If the callback throws, the error reaches the caller and
    // the node is freed.
    Register(*node);
    return CancellationRegistration(std::move(node));
}

void CancellationState::Register(CancellationCallbackNode& node) {
    if (canceled) {
        node.OnCanceled();
        return;
    }
    node.owner = this;
    node.previous = tail;
    node.next = nullptr;
    if (tail) {
        tail->next = &node;
    } else {
        head = &node;
    }
    tail = &node;
}

void CancellationState::Cancel() {
    if (canceled) return;
    // A callback may release the last handle to this state.
    auto self = shared_from_this();
    // Set before any callback runs, so a nested Cancel returns at once and a nested Register runs
    // its callback directly instead of extending the list.
    canceled = true;
    auto parentLinks = std::move(links);
    links.clear();

    // Each node is unlinked before it runs, so a callback that removes later nodes (or adds new
    // ones, which run at once) leaves the walk intact.
    std::vector<std::exception_ptr> errors;
    while (head) {
        CancellationCallbackNode& node = *head;
        Remove(node);
        try {
            node.OnCanceled();
        } catch (...) {
            errors.push_back(std::current_exception());
        }
    }
    parentLinks.clear();
    // Thrown last, when the list is empty and the parent links are gone.
    if (!errors.empty()) throw AggregateException(std::move(errors));
}

void CancellationState::AddLink(CancellationRegistration link) {
    // The link was passed by value, so returning here destroys it and takes its callback off the
    // parent.
    if (canceled) return;
    links.push_back(std::move(link));
}

void CancellationState::Unlink() noexcept { links.clear(); }

}  // namespace Detail
}  // namespace Qor::Platform::Tasks
