#pragma once
#include <cstddef>

namespace Qor::Platform::Physics2D::Testing {

// Allocations made through operator new by this test program since it started.
std::size_t AllocationCount() noexcept;

}  // namespace Qor::Platform::Physics2D::Testing
