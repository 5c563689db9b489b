#pragma once
#include <string>

namespace Qor::Platform::World {

// One animation a skeleton knows: its name and its length in seconds.
struct NamedAnimation {
    std::string name;
    float duration = 0.0f;

    friend bool operator==(const NamedAnimation&, const NamedAnimation&) = default;
};

}  // namespace Qor::Platform::World
