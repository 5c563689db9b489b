/*
 * Answers questions about a scene from the record that copies of a handle share, so a state change
 * made by the engine shows in every copy at once.
 */
#include "platform/engine/Scene.h"

#include "platform/core/Exceptions.h"
#include "platform/core/Format.h"
#include "platform/engine/Detail/SceneRecord.h"
#include "platform/engine/Engine.h"

namespace Qor::Platform::Engine {

namespace {
// Name returns a reference, so an empty handle needs a string that outlives the call.
const std::string noName;

// A scene whose load is still queued has a valid handle but counts as having no roots and refuses
// CreateRoot. Building passes, so that a builder can add roots to its own scene.
bool HasRoots(const Detail::SceneRecord& record) {
    return record.state == Detail::SceneState::Building ||
           record.state == Detail::SceneState::Loaded;
}
}  // namespace

bool Scene::IsValid() const noexcept {
    return record && record->engine != nullptr && record->state != Detail::SceneState::Unloaded;
}

bool Scene::IsLoaded() const noexcept {
    return IsValid() && record->state == Detail::SceneState::Loaded;
}

bool Scene::IsPersistent() const noexcept { return record && record->persistent; }

const std::string& Scene::Name() const noexcept { return record ? record->name : noName; }

std::size_t Scene::RootCount() const noexcept {
    return IsValid() && HasRoots(*record) ? record->roots.size() : 0;
}

std::vector<Node*> Scene::RootNodes() const {
    std::vector<Node*> roots;
    if (!IsValid() || !HasRoots(*record)) return roots;
    roots.reserve(record->roots.size());
    for (const auto& root : record->roots) roots.push_back(root.get());
    return roots;
}

Node& Scene::CreateRoot(std::string name) const {
    if (!IsValid() || !HasRoots(*record))
        throw InvalidOperationException(Format("Scene \"{0}\" is not loaded.", Name()));
    return record->engine->CreateRoot(*record, std::move(name));
}

}  // namespace Qor::Platform::Engine
