#pragma once

namespace Qor::Platform::World {

// `count` particles at once when a cycle's time reaches `time` seconds.
struct ParticleBurst {
    float time = 0.0f;
    int count = 0;
};

}  // namespace Qor::Platform::World
