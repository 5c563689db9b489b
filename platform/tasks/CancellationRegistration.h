#pragma once
#include <memory>

namespace Qor::Platform::Tasks {

namespace Detail {
class CancellationFunctionNode;
}

// A callback registered on a cancellation token. Disposing it (or destroying it) removes the
// callback, so a callback never outlives the object that registered it; Dispose is idempotent
// and may be called from inside any cancellation callback, this one included. A registration
// may outlive its token; disposing it then does nothing. Move-only.
class [[nodiscard]] CancellationRegistration {
public:
    CancellationRegistration();
    explicit CancellationRegistration(std::unique_ptr<Detail::CancellationFunctionNode> node);
    CancellationRegistration(CancellationRegistration&& other) noexcept;
    CancellationRegistration& operator=(CancellationRegistration&& other) noexcept;
    CancellationRegistration(const CancellationRegistration&) = delete;
    CancellationRegistration& operator=(const CancellationRegistration&) = delete;
    ~CancellationRegistration();

    // True while the callback is registered and has not run.
    bool IsActive() const noexcept;
    void Dispose() noexcept;

private:
    std::unique_ptr<Detail::CancellationFunctionNode> node;
};

}  // namespace Qor::Platform::Tasks
