/*
 * Keeps scene and template builders in lists searched by name, and runs a template's builder to
 * make a copy in a world. Registering a known name swaps only its builder, so a scene keeps its
 * index. Both Instantiate overloads go through Build, which names, parents and places the copy
 * inside an Awake batch.
 */
#include "platform/core/scene_registry.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/core/world.h"

namespace engine {

void SceneRegistry::Register(std::string name, SceneBuilder builder) {
    for (Entry& e : entries_) {
        if (e.name == name) {
            e.builder = std::move(builder);
            return;
        }
    }
    entries_.push_back({std::move(name), std::move(builder)});
}

// The pointer leads into entries_, so it must not be kept across a Register, which may move the
// entries.
const SceneBuilder* SceneRegistry::Find(std::string_view name) const {
    for (const Entry& e : entries_) {
        if (e.name == name) return &e.builder;
    }
    return nullptr;
}

int SceneRegistry::IndexOf(std::string_view name) const {
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

const std::string* SceneRegistry::NameAt(int index) const {
    if (index < 0 || index >= static_cast<int>(entries_.size())) return nullptr;
    return &entries_[static_cast<std::size_t>(index)].name;
}

std::vector<std::string> SceneRegistry::Names() const {
    std::vector<std::string> names;
    for (const Entry& e : entries_)
        names.push_back(e.name);
    return names;
}

void TemplateRegistry::Register(std::string name, TemplateBuilder builder) {
    // A new shared builder replaces the old one instead of being assigned into it, so Template
    // handles already given out go on running the builder they were made with.
    auto shared = std::make_shared<const TemplateBuilder>(std::move(builder));
    for (Entry& e : entries_) {
        if (e.name == name) {
            e.builder = std::move(shared);
            return;
        }
    }
    entries_.push_back({std::move(name), std::move(shared)});
}

Template TemplateRegistry::Get(std::string_view name) const {
    for (const Entry& e : entries_) {
        if (e.name == name) return Template(e.name, e.builder);
    }
    Log::Error("Unknown template '{}'", name);
    return {};
}

bool TemplateRegistry::Contains(std::string_view name) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const Entry& e) { return e.name == name; });
}

namespace {

// Builds the template's object under `parent` and lets `place` set it where it belongs, all
// before any of its components wakes.
template <typename Place>
GameObject* Build(World& world, const Template& prefab, Transform* parent, Place&& place) {
    if (!prefab) {
        Log::Error("Instantiate called with an empty template");
        return nullptr;
    }
    GameObject* made = nullptr;
    {
        // The batch's destructor wakes the components at the closing brace, so naming, parenting
        // and placing must stay inside this scope. Within an outer batch the waking waits for that
        // one.
        World::AwakeBatch batch(world);
        made = &(*prefab.builder())(world);
        made->SetName(prefab.name());
        if (parent != nullptr) made->transform().SetParent(parent, false);
        place(made->transform());
    }
    return made;
}

}  // namespace

GameObject* Instantiate(World& world, const Template& prefab, Transform* parent) {
    return Build(world, prefab, parent, [](Transform&) {});
}

GameObject* Instantiate(World& world, const Template& prefab, Vec3 position, Quat rotation,
                        Transform* parent) {
    // The pose is in world space even under a parent, because it is set after parenting.
    return Build(world, prefab, parent,
                 [&](Transform& t) { t.SetPositionAndRotation(position, rotation); });
}

}  // namespace engine
