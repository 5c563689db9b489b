/*
 * Creates a root node under a parent or in a scene, then runs the stored builder on it between
 * BeginBuild and either EndBuild or AbortBuild.
 */
#include "platform/engine/Template.h"

#include "platform/core/Exceptions.h"
#include "platform/engine/Engine.h"

namespace Qor::Platform::Engine {

Template::Template(std::string name, Builder builder)
    : name(std::move(name)), builder(std::move(builder)) {
    // The member is tested, as the parameter of the same name has been moved from.
    if (!this->builder) throw ArgumentNullException("builder");
}

Node& Template::Build(Node& root) const {
    Engine& engine = root.GetEngine();
    engine.BeginBuild();
    try {
        builder(root);
    } catch (...) {
        engine.AbortBuild({&root});
        throw;
    }
    engine.EndBuild({&root});
    return root;
}

Node& Template::Instantiate(Node& parent) const { return Build(parent.CreateChild(name)); }

Node& Template::InstantiateInactive(Node& parent) const {
    Node& root = parent.CreateChild(name);
    // Must precede Build, whose EndBuild would otherwise start the components.
    root.SetActive(false);
    return Build(root);
}

Node& Template::Instantiate(const Scene& scene) const {
    Node& root = scene.CreateRoot(name);
    return Build(root);
}

}  // namespace Qor::Platform::Engine
