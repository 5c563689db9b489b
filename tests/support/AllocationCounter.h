#pragma once
#include <cstddef>

namespace Qor::Testing {

// Allocations made through operator new by this program since it started. Linking the
// qor_allocation_counter library replaces the global allocation functions of the program that
// calls this (and only that program) with counting ones that allocate as the defaults do.
std::size_t AllocationCount() noexcept;

}  // namespace Qor::Testing
