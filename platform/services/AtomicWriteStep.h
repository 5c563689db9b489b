#pragma once
#include <array>
#include <string_view>

namespace Qor::Platform::Services {

// The steps of Files::WriteAllBytesAtomic, in the order they run. Rename is the commit point:
// before it the target keeps its old bytes, after it the target holds the new ones.
enum class AtomicWriteStep { CreateTemporary, Write, SyncFile, Close, Rename, SyncFolder };

inline constexpr std::array<AtomicWriteStep, 6> AllAtomicWriteSteps = {
    AtomicWriteStep::CreateTemporary, AtomicWriteStep::Write,  AtomicWriteStep::SyncFile,
    AtomicWriteStep::Close,           AtomicWriteStep::Rename, AtomicWriteStep::SyncFolder};

// "CreateTemporary", "Write", ...
std::string_view AtomicWriteStepName(AtomicWriteStep step);

}  // namespace Qor::Platform::Services
