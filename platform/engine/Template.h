#pragma once
#include <functional>
#include <string>

namespace Qor::Platform::Engine {

class Node;
class Scene;

// A reusable piece of scene: a name and a builder that fills a new node with its components and
// children. Each Instantiate makes a new, independent copy. Like a scene builder, the builder's
// components start their lifecycle only after it returns (OnCreate, OnEnable in hierarchy order,
// for a copy that is active in the hierarchy). When the builder throws, the partial copy is
// destroyed at the end of the frame and the error reaches the caller.
class Template {
public:
    using Builder = std::function<void(Node& root)>;

    // ArgumentNullException "builder" for an empty builder.
    Template(std::string name, Builder builder);

    const std::string& Name() const noexcept { return name; }

    // A copy named after the template, last child of `parent` at its origin.
    Node& Instantiate(Node& parent) const;
    // A copy named after the template, last child of `parent` at its origin, whose own active
    // flag is cleared before it is built: its components start only once it is activated.
    Node& InstantiateInactive(Node& parent) const;
    // A copy as a new root of `scene`, at the world origin.
    Node& Instantiate(const Scene& scene) const;

private:
    Node& Build(Node& root) const;

    std::string name;
    Builder builder;
};

}  // namespace Qor::Platform::Engine
