#pragma once
#include <memory>

namespace Qor::Platform::Tweens {

// An alive flag for objects that are not held by std::shared_ptr: the object keeps a token as a
// member, and tweens that drive the object take Guard() as their target. When the object (and so
// the token) is destroyed, the guard expires and those tweens stop without touching it.
class LifetimeToken {
public:
    LifetimeToken() = default;
    // A copy is a new, separate lifetime (a copied object is another object).
    LifetimeToken(const LifetimeToken&) : alive(std::make_shared<char>()) {}
    LifetimeToken& operator=(const LifetimeToken&) { return *this; }

    std::weak_ptr<const void> Guard() const { return alive; }

private:
    std::shared_ptr<char> alive = std::make_shared<char>();
};

}  // namespace Qor::Platform::Tweens
