/*
 * Finds transforms by name below a given one and destroys children. FindDeepChild searches level
 * by level and FindDeepChildPath repeats it for each path segment, while FindChildDepthFirst and
 * Collect go down each branch in turn. When a name occurs more than once, the two orders can
 * return different objects.
 */
#include "common/transform_utils.h"

#include <deque>

#include "platform/core/log.h"

namespace game {

engine::Transform* FindDeepChild(engine::Transform& parent, std::string_view name,
                                 bool logMissing) {
    // The queue starts with the children, so the parent itself is never a match.
    std::deque<engine::Transform*> level(parent.children().begin(), parent.children().end());
    while (!level.empty()) {
        engine::Transform* t = level.front();
        level.pop_front();
        if (t->gameObject().name() == name) return t;
        for (engine::Transform* child : t->children())
            level.push_back(child);
    }
    if (logMissing) {
        engine::Log::Error("Error! Not found object with name \"{}\" - is child of object \"{}\"",
                           name, parent.gameObject().name());
    }
    return nullptr;
}

engine::Transform* FindDeepChildPath(engine::Transform& parent, std::string_view path) {
    engine::Transform* current = &parent;
    while (current != nullptr && !path.empty()) {
        const std::size_t slash = path.find('/');
        // For "Body/Hand" this finds the nearest Body at any depth, then a Hand at any depth below
        // it. Another Body is not tried when the first has no Hand.
        current = FindDeepChild(*current, path.substr(0, slash));
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    // An empty path never leaves the parent and counts as not found.
    return current == &parent ? nullptr : current;
}

engine::Transform* FindChildDepthFirst(engine::Transform& parent, std::string_view name) {
    for (engine::Transform* child : parent.children()) {
        if (child->gameObject().name() == name) return child;
        // A child's whole subtree is searched before its next sibling.
        if (engine::Transform* inner = FindChildDepthFirst(*child, name)) return inner;
    }
    return nullptr;
}

namespace {
template <typename Match>
void Collect(engine::Transform& t, const Match& match, std::vector<engine::Transform*>& out) {
    // The root is tested too, unlike in the searches above, and a parent comes before its
    // descendants in the result.
    if (match(t.gameObject().name())) out.push_back(&t);
    for (engine::Transform* child : t.children())
        Collect(*child, match, out);
}
}  // namespace

std::vector<engine::Transform*> FindAllNamed(engine::Transform& root, std::string_view name) {
    std::vector<engine::Transform*> out;
    Collect(
        root, [&](const std::string& n) { return n == name; }, out);
    return out;
}

std::vector<engine::Transform*> FindAllStartingWith(engine::Transform& root,
                                                    std::string_view prefix) {
    std::vector<engine::Transform*> out;
    Collect(
        root, [&](const std::string& n) { return n.starts_with(prefix); }, out);
    return out;
}

void DestroyAllChildren(engine::Transform& parent, bool immediate, const engine::Transform* keep) {
    // The children are gathered first so that the list is not walked while they are being
    // destroyed. Each Ref is checked again, as destroying one child may take another with it.
    std::vector<engine::Ref<engine::GameObject>> children;
    for (engine::Transform* child : parent.children()) {
        if (child != keep) children.emplace_back(child->gameObject());
    }
    engine::World& world = parent.gameObject().world();
    for (auto& ref : children) {
        if (engine::GameObject* o = ref.Get()) {
            if (immediate) {
                world.DestroyImmediate(*o);
            } else {
                world.Destroy(*o);
            }
        }
    }
}

}  // namespace game
