#pragma once
#include <cstddef>

namespace Qor::Falvenor::Game::Bench {

// Allocations made through operator new by this benchmark program since it started.
std::size_t AllocationCount() noexcept;

}  // namespace Qor::Falvenor::Game::Bench
