/*
 * Gives observer nodes their defaults, so an unhandled error is thrown at whoever reported it,
 * while unhandled values and completion are dropped.
 */
#include "platform/rx/Observer.h"

namespace Qor::Platform::Rx::Detail {

namespace {

class IgnoringNode final : public ObserverNode {
public:
    void Next(const void*) override {}
};

}  // namespace

void ObserverNode::Error(const std::exception_ptr& error) {
    // A null error is ignored, because passing a null pointer to std::rethrow_exception is
    // undefined.
    if (error) std::rethrow_exception(error);
}

void ObserverNode::Completed() {}

std::unique_ptr<ObserverNode> NodeOrIgnoring(std::unique_ptr<ObserverNode> node) {
    if (node) return node;
    return std::make_unique<IgnoringNode>();
}

void TellError(ObserverNode* node, const std::exception_ptr& error) {
    if (node != nullptr)
        node->Error(error);
    else if (error)
        std::rethrow_exception(error);
}

}  // namespace Qor::Platform::Rx::Detail
