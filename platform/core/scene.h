#pragma once
// A loaded scene: its name and its root objects in order.

#include <string>
#include <vector>

namespace engine {

class GameObject;

class Scene {
  public:
    explicit Scene(std::string name) : name_(std::move(name)) {}
    const std::string& name() const { return name_; }
    // Root objects in their order (a copy is not made: do not change the hierarchy while
    // iterating this list).
    const std::vector<GameObject*>& GetRootGameObjects() const { return roots_; }
    int rootCount() const { return static_cast<int>(roots_.size()); }

  private:
    friend class World;
    std::string name_;
    std::vector<GameObject*> roots_;
};

}  // namespace engine
