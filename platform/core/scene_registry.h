#pragma once
// Scene builders and object templates registered by name.
//
// A scene is a C++ function that builds its objects into the fresh active scene. A template
// ("prefab") is a function that builds one object tree and returns its root; Instantiate makes a
// copy by running it.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"

namespace engine {

class World;
class GameObject;
class Transform;

using SceneBuilder = std::function<void(World&)>;
using TemplateBuilder = std::function<GameObject&(World&)>;

class SceneRegistry {
  public:
    // Registering a name twice replaces the builder (tests swap scenes in).
    void Register(std::string name, SceneBuilder builder);
    const SceneBuilder* Find(std::string_view name) const;
    bool Contains(std::string_view name) const { return Find(name) != nullptr; }
    // Registration order gives each scene its index.
    int IndexOf(std::string_view name) const;
    const std::string* NameAt(int index) const;
    std::vector<std::string> Names() const;

  private:
    struct Entry {
        std::string name;
        SceneBuilder builder;
    };
    std::vector<Entry> entries_;
};

// A template handle: cheap to copy, resolves to its builder by name once.
class Template {
  public:
    Template() = default;
    Template(std::string name, std::shared_ptr<const TemplateBuilder> builder)
        : name_(std::move(name)), builder_(std::move(builder)) {}
    const std::string& name() const { return name_; }
    explicit operator bool() const { return builder_ != nullptr; }
    const TemplateBuilder* builder() const { return builder_.get(); }

  private:
    std::string name_;
    std::shared_ptr<const TemplateBuilder> builder_;
};

class TemplateRegistry {
  public:
    void Register(std::string name, TemplateBuilder builder);
    // An empty template (and a logged error) when the name is unknown.
    Template Get(std::string_view name) const;
    bool Contains(std::string_view name) const;

  private:
    struct Entry {
        std::string name;
        std::shared_ptr<const TemplateBuilder> builder;
    };
    std::vector<Entry> entries_;
};

// Runs a template's builder as one Awake batch and places the copy. Returns none (and logs) for
// an empty template.
GameObject* Instantiate(World& world, const Template& prefab, Transform* parent = nullptr);
GameObject* Instantiate(World& world, const Template& prefab, Vec3 position, Quat rotation,
                        Transform* parent = nullptr);

}  // namespace engine
