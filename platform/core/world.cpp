/*
 * Owns the game objects and drives their components through waking, enabling, starting, the frame
 * steps and destruction. A registered behaviour joins its update lists and wakes at once, at the
 * end of the outermost batch, or when its object is activated; enabling then queues its Start.
 * Destroy only queues, while DestroyImmediate tears down and frees. Hooks may create, disable or
 * free objects, so loops around them go by index, removal leaves null holes in the lists, and Refs
 * tell whether something outlived a hook.
 */
#include "platform/core/world.h"

#include <algorithm>
#include <exception>
#include <typeinfo>

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace engine {
namespace {

// The values index listSlot_, and Unregister loops over them as 0 to 3, so a new list needs
// changes there too.
enum ListKind { kAll = 0, kUpdate = 1, kFixed = 2, kLate = 3 };

// Runs one hook; an exception escaping a component is logged, never fatal.
template <typename Call>
void Guarded(Behaviour& b, const char* hook, Call&& call) {
    // A throw ends only this hook. Flags the caller set beforehand, such as awoken_ and started_,
    // stay set, so the hook is not tried again.
    try {
        call();
    } catch (const std::exception& e) {
        Log::Error("{} of {} on '{}' threw: {}", hook, typeid(b).name(), b.name(), e.what());
    } catch (...) {
        Log::Error("{} of {} on '{}' threw", hook, typeid(b).name(), b.name());
    }
}

// One step of the frame over an update list: every started, active and enabled behaviour on
// the list as it stood when the step began (one added meanwhile waits for the next frame;
// a destroyed one is null until the list is compacted).
void RunStep(const std::vector<Behaviour*>& list, const char* hook, void (Behaviour::*step)()) {
    // Hooks may append and so move the list's storage, which is why entries are read by index.
    // Compacting the list during a step would leave n past its end.
    const std::size_t n = list.size();
    for (std::size_t i = 0; i < n; ++i) {
        Behaviour* b = list[i];
        if (b != nullptr && b->IsStarted() && b->isActiveAndEnabled()) {
            Guarded(*b, hook, [&] { (b->*step)(); });
        }
    }
}

void AddToList(std::vector<Behaviour*>& list, Behaviour& b, int& slot) {
    // The remembered slot lets RemoveFromList work without a search.
    slot = static_cast<int>(list.size());
    list.push_back(&b);
}

void RemoveFromList(std::vector<Behaviour*>& list, int& slot) {
    // Erasing would shift the slots of later behaviours and the position of a running step. The
    // slot is -1 when the behaviour is not on this list, which makes a repeated removal do
    // nothing.
    if (slot >= 0) list[static_cast<std::size_t>(slot)] = nullptr;
    slot = -1;
}

}  // namespace

// Slides live entries down in place, keeping their order, and rewrites their slots: A, null, B
// becomes A, B, and B's slot goes from 2 to 1.
void World::CompactList(std::vector<Behaviour*>& list, int kind) {
    std::size_t out = 0;
    for (Behaviour* b : list) {
        if (b == nullptr) continue;
        list[out] = b;
        b->listSlot_[kind] = static_cast<int>(out);
        ++out;
    }
    list.resize(out);
}

World::World(Engine& engine)
    : engine_(&engine),
      activeScene_(std::make_unique<Scene>("")),
      persistentScene_(std::make_unique<Scene>("DontDestroyOnLoad")) {}

World::~World() {
    // Done while the scenes and lists still exist, because the hooks and the freeing code use
    // them.
    DestroyEverything();
}

// --- creation --------------------------------------------------------------------------------

GameObject& World::CreateObject(std::string name, Transform* parent) {
    auto made = std::make_unique<GameObject>(*this, std::move(name));
    GameObject& object = *made;
    // Lets FreeObject find the object without a search.
    object.worldIndex_ = objects_.size();
    objects_.push_back(std::move(made));
    if (parent != nullptr) {
        // AttachTo only links, so the dirty mark and the inherited active state are set here by
        // hand.
        object.transform_.AttachTo(parent, -1);
        object.transform_.MarkDirty();
        object.activeInHierarchy_ = parent->gameObject().activeInHierarchy();
    } else {
        AddRoot(object);
    }
    return object;
}

void World::Register(Behaviour& b, UpdateHooks hooks) {
    // Every behaviour is on this list; the others take only those that declare the hook, so a step
    // doesn't visit the rest.
    AddToList(allBehaviours_, b, b.listSlot_[kAll]);
    if (hooks.update) AddToList(updateList_, b, b.listSlot_[kUpdate]);
    if (hooks.fixedUpdate) AddToList(fixedList_, b, b.listSlot_[kFixed]);
    if (hooks.lateUpdate) AddToList(lateList_, b, b.listSlot_[kLate]);
    ++behaviourCount_;
    if (!b.owner_->activeInHierarchy()) return;  // wakes when the object is first activated
    if (batchDepth_ > 0) {
        // Kept as a Ref, since the behaviour may be freed before the batch ends.
        pendingAwake_.emplace_back(b);
        return;
    }
    AwakeAndEnable(b);
}

void World::Unregister(Behaviour& b) {
    // Leaves a hole in each list the behaviour was on; ProcessDestroyQueue closes the holes later.
    for (int kind = 0; kind < 4; ++kind) {
        std::vector<Behaviour*>& list = kind == kAll      ? allBehaviours_
                                        : kind == kUpdate ? updateList_
                                        : kind == kFixed  ? fixedList_
                                                          : lateList_;
        RemoveFromList(list, b.listSlot_[kind]);
    }
    if (b.inStartQueue_) {
        // Both buffers hold raw pointers, and RunStarts swaps them, so the behaviour may be
        // waiting in either one.
        std::replace(startQueue_.begin(), startQueue_.end(), &b, static_cast<Behaviour*>(nullptr));
        std::replace(startScratch_.begin(), startScratch_.end(), &b,
                     static_cast<Behaviour*>(nullptr));
        b.inStartQueue_ = false;
    }
    --behaviourCount_;
    listsDirty_ = true;
}

World::AwakeBatch::AwakeBatch(World& world) : world_(world) {
    ++world_.batchDepth_;
}

World::AwakeBatch::~AwakeBatch() {
    // Only the outermost batch wakes anything. The depth is already 0 during the loop, so a
    // component added by an Awake wakes at once unless another batch is open.
    if (--world_.batchDepth_ > 0) return;
    // An Awake may start a nested batch that drains this list first; each wakes only once.
    for (std::size_t i = 0; i < world_.pendingAwake_.size(); ++i) {
        Behaviour* b = world_.pendingAwake_[i].Get();
        // One whose object was deactivated meanwhile is passed over; OnObjectActivated wakes it
        // later.
        if (b != nullptr && !b->awoken_ && b->owner_->activeInHierarchy()) {
            world_.AwakeAndEnable(*b);
        }
    }
    world_.pendingAwake_.clear();
}

// --- lifecycle -------------------------------------------------------------------------------

void World::AwakeAndEnable(Behaviour& b) {
    if (b.awoken_) return;
    // Set before the hook, so activating the object from inside Awake can't run it a second time.
    b.awoken_ = true;
    const Ref<Behaviour> alive(b);
    Guarded(b, "Awake", [&] { b.Awake(); });
    // Awake may have freed b, so alive is tested before any member is read.
    if (!alive || b.destroyQueued_) return;
    // Read after Awake, which may have changed either state.
    if (b.enabled_ && b.owner_->activeInHierarchy()) EnableBehaviour(b);
}

void World::EnableBehaviour(Behaviour& b) {
    if (b.enabledCalled_) return;
    // Pairs the hooks: OnDisable runs only after an OnEnable, and OnEnable again only after an
    // OnDisable. It is set first so that re-entry stops at the check above.
    b.enabledCalled_ = true;
    const Ref<Behaviour> alive(b);
    Guarded(b, "OnEnable", [&] { b.OnEnable(); });
    // Start runs once in a behaviour's life, so enabling it again later queues nothing.
    if (alive && !b.started_) QueueStart(b);
}

void World::DisableBehaviour(Behaviour& b) {
    if (!b.enabledCalled_) return;
    b.enabledCalled_ = false;
    Guarded(b, "OnDisable", [&] { b.OnDisable(); });
}

void World::QueueStart(Behaviour& b) {
    if (b.started_ || b.inStartQueue_) return;
    // Prevents a second entry when a behaviour is disabled and enabled again before its Start.
    b.inStartQueue_ = true;
    startQueue_.push_back(&b);
}

void World::OnObjectActivated(GameObject& object) {
    // Index loop: a hook may add components to this object.
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        Behaviour& b = *object.components_[i];
        if (b.destroyQueued_) continue;
        if (!b.awoken_) {
            if (batchDepth_ > 0) {
                // Inside a batch even activation only defers, so the components wake once the
                // whole tree is built.
                pendingAwake_.emplace_back(b);
            } else {
                AwakeAndEnable(b);
            }
        } else if (b.enabled_) {
            EnableBehaviour(b);
        }
        if (!object.activeInHierarchy_) return;  // a hook deactivated it again
    }
}

void World::OnObjectDeactivated(GameObject& object) {
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        Behaviour& b = *object.components_[i];
        DisableBehaviour(b);
        // Timed sequences end for good with their host's deactivation.
        b.StopAllCoroutines();
    }
}

void World::RunStarts() {
    // A Start may enable other behaviours, which queue their own; the loop goes on until no Start
    // is waiting.
    while (!startQueue_.empty()) {
        // After the swap new entries go to startQueue_, not the list being walked, and both
        // buffers keep their capacity.
        startScratch_.swap(startQueue_);
        for (std::size_t i = 0; i < startScratch_.size(); ++i) {
            Behaviour* b = startScratch_[i];
            if (b == nullptr) continue;
            // Cleared before the test below, or a behaviour skipped there could never be queued
            // again.
            b->inStartQueue_ = false;
            if (b->started_ || !b->isActiveAndEnabled()) continue;  // queued again when enabled
            b->started_ = true;
            Guarded(*b, "Start", [&] { b->Start(); });
        }
        startScratch_.clear();
    }
}

void World::RunFixedUpdate() {
    RunStep(fixedList_, "FixedUpdate", &Behaviour::FixedUpdate);
}

void World::RunUpdate() {
    RunStep(updateList_, "Update", &Behaviour::Update);
}

void World::RunLateUpdate() {
    RunStep(lateList_, "LateUpdate", &Behaviour::LateUpdate);
}

// --- destruction -----------------------------------------------------------------------------

void World::Destroy(GameObject& object, float delaySeconds) {
    if (delaySeconds > 0.0f) {
        // Held as a Ref, so an object freed before its time is simply dropped. A delay of zero or
        // less goes to the queue below.
        delayedDestroys_.push_back(
            {Ref<GameObject>(object), engine_->clock().time() + static_cast<double>(delaySeconds)});
        return;
    }
    if (object.destroyQueued_) return;
    object.destroyQueued_ = true;
    destroyQueue_.emplace_back(object);
}

void World::Destroy(Behaviour& component) {
    if (component.destroyQueued_) return;
    component.destroyQueued_ = true;
    componentDestroyQueue_.emplace_back(component);
}

void World::ProcessDelayedDestroys(double now) {
    // Entries not yet due slide down in place. With times 3, 5 and 9 and now at 5, the first two
    // are queued for destruction and the third moves to slot 0.
    std::size_t out = 0;
    for (std::size_t i = 0; i < delayedDestroys_.size(); ++i) {
        DelayedDestroy entry = delayedDestroys_[i];
        if (!entry.object) continue;
        if (entry.at <= now) {
            Destroy(*entry.object.Get());
        } else {
            delayedDestroys_[out++] = entry;
        }
    }
    delayedDestroys_.resize(out);
}

void World::ProcessDestroyQueue() {
    for (std::size_t i = 0; i < componentDestroyQueue_.size(); ++i) {
        if (Behaviour* b = componentDestroyQueue_[i].Get()) DestroyImmediate(*b);
    }
    componentDestroyQueue_.clear();
    // OnDestroy may queue more; they are handled in the same pass.
    for (std::size_t i = 0; i < destroyQueue_.size(); ++i) {
        if (GameObject* o = destroyQueue_[i].Get()) DestroyImmediate(*o);
    }
    destroyQueue_.clear();
    // Closing the holes shortens the lists, so it belongs here, between steps.
    if (listsDirty_) {
        CompactList(allBehaviours_, kAll);
        CompactList(updateList_, kUpdate);
        CompactList(fixedList_, kFixed);
        CompactList(lateList_, kLate);
        listsDirty_ = false;
    }
}

void World::DestroyImmediate(Behaviour& b) {
    GameObject& owner = *b.owner_;
    const Ref<Behaviour> alive(b);
    // Set before the hooks, so that a Destroy call from one of them queues nothing.
    b.destroyQueued_ = true;
    DisableBehaviour(b);
    b.StopAllCoroutines();
    // A behaviour that never woke gets no OnDestroy.
    if (b.awoken_) Guarded(b, "OnDestroy", [&] { b.OnDestroy(); });
    // OnDestroy may itself have destroyed this component through a nested call.
    if (!alive) return;
    // The lists and start queues hold raw pointers, so they must let go before the erase frees the
    // component.
    Unregister(b);
    auto& list = owner.components_;
    const auto it =
        std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &b; });
    if (it != list.end()) list.erase(it);
}

void World::TeardownTree(GameObject& object) {
    // Every object of the tree, parents first, gathered in a buffer kept between calls so that
    // destroying objects in play allocates nothing. A nested teardown (an OnDestroy destroying
    // another tree) works above `first` and trims back to where it began; entries are reached
    // by index because that may grow the buffer.
    const std::size_t first = teardown_.size();
    // The lambda takes itself as a parameter in order to recurse. Adding each object before its
    // children gives the parents-first order.
    auto collect = [&](auto& self, GameObject& o) -> void {
        teardown_.emplace_back(o);
        for (Transform* child : o.transform_.children())
            self(self, child->gameObject());
    };
    collect(collect, object);
    const std::size_t last = teardown_.size();
    for (std::size_t i = first; i < last; ++i) {
        // Marked on the whole tree before any hook runs, so a DestroyImmediate on one of its
        // objects from inside a hook returns at once.
        teardown_[i]->tearingDown_ = true;
        teardown_[i]->destroyQueued_ = true;
    }
    // A pass of its own: OnDisable runs across the whole tree before this teardown calls its first
    // OnDestroy.
    for (std::size_t i = first; i < last; ++i) {
        GameObject* o = teardown_[i].Get();
        if (o == nullptr) continue;
        for (std::size_t c = 0; c < o->components_.size(); ++c)
            DisableBehaviour(*o->components_[c]);
    }
    for (std::size_t i = first; i < last; ++i) {
        GameObject* o = teardown_[i].Get();
        if (o == nullptr) continue;
        for (std::size_t c = 0; c < o->components_.size(); ++c) {
            Behaviour& b = *o->components_[c];
            b.destroyQueued_ = true;
            b.StopAllCoroutines();
            if (b.awoken_) Guarded(b, "OnDestroy", [&] { b.OnDestroy(); });
        }
    }
    // Free children before parents.
    if (GameObject* root = teardown_[first].Get()) {
        // Only the top object is linked from outside the tree, by its parent or by a scene's root
        // list.
        Transform& t = root->transform_;
        if (t.parent() != nullptr) {
            t.DetachFromParent();
        } else {
            RemoveRoot(*root);
        }
    }
    // Going backwards over parents-first order frees A, its child B and grandchild C as C, B, A.
    for (std::size_t i = last; i-- > first;) {
        if (GameObject* o = teardown_[i].Get()) FreeObject(*o);
    }
    // Trims only this call's entries, leaving those of an outer teardown in place.
    teardown_.resize(first);
}

void World::DestroyImmediate(GameObject& object) {
    if (object.tearingDown_) return;
    TeardownTree(object);
}

void World::FreeObject(GameObject& object) {
    // Must come before the pop below, which frees the components the lists point to.
    for (auto& c : object.components_)
        Unregister(*c);
    const std::size_t index = object.worldIndex_;
    if (index >= objects_.size() || objects_[index].get() != &object) return;
    // Moving the last object into the gap avoids shifting the rest: freeing A from A, B, C leaves
    // C, B, with C's index now 0. The order of objects_ therefore means nothing.
    if (index + 1 != objects_.size()) {
        std::swap(objects_[index], objects_.back());
        objects_[index]->worldIndex_ = index;
    }
    objects_.pop_back();  // frees the object and its components
}

// --- scenes ----------------------------------------------------------------------------------

void World::AddRoot(GameObject& object) {
    object.scene().roots_.push_back(&object);
}

void World::RemoveRoot(GameObject& object) {
    // Looks in both scenes, so it works whichever one lists the object; one that is not a root
    // changes nothing.
    for (Scene* scene : {activeScene_.get(), persistentScene_.get()}) {
        auto& roots = scene->roots_;
        const auto it = std::find(roots.begin(), roots.end(), &object);
        if (it != roots.end()) {
            roots.erase(it);
            return;
        }
    }
}

void World::MoveRoot(GameObject& object, int index) {
    auto& roots = object.scene().roots_;
    const auto it = std::find(roots.begin(), roots.end(), &object);
    if (it == roots.end()) return;
    roots.erase(it);
    // As in SetSiblingIndex, the index counts positions after the removal.
    index = std::clamp(index, 0, static_cast<int>(roots.size()));
    roots.insert(roots.begin() + index, &object);
}

void World::DontDestroyOnLoad(GameObject& object) {
    // Persistence belongs to whole trees, since a scene lists only roots; asking for a child keeps
    // its root and everything below it.
    GameObject& root = object.transform().root().gameObject();
    if (root.persistent_) return;
    RemoveRoot(root);
    // Changed between the removal and AddRoot, which asks the object for its scene.
    root.persistent_ = true;
    AddRoot(root);
}

void World::ReplaceActiveScene(std::string sceneName) {
    // Destroying a root edits roots_, and its hooks may free other roots, so the loop below runs
    // over a copy made of Refs.
    std::vector<Ref<GameObject>> roots;
    for (GameObject* root : activeScene_->roots_)
        roots.emplace_back(*root);
    for (auto& ref : roots) {
        if (GameObject* o = ref.Get()) DestroyImmediate(*o);
    }
    activeScene_->roots_.clear();
    activeScene_->name_ = std::move(sceneName);
    destroyQueue_.clear();
    componentDestroyQueue_.clear();
    ProcessDestroyQueue();  // compacts the lists
}

void World::DestroyEverything() {
    // The active scene goes first, so its hooks run while persistent objects still exist.
    for (Scene* scene : {activeScene_.get(), persistentScene_.get()}) {
        std::vector<Ref<GameObject>> roots;
        for (GameObject* root : scene->roots_)
            roots.emplace_back(*root);
        for (auto& ref : roots) {
            if (GameObject* o = ref.Get()) DestroyImmediate(*o);
        }
        scene->roots_.clear();
    }
    destroyQueue_.clear();
    componentDestroyQueue_.clear();
    delayedDestroys_.clear();
    ProcessDestroyQueue();
}

// --- finding ---------------------------------------------------------------------------------

template <typename Match>
GameObject* World::FindFirst(Match&& match) const {
    GameObject* result = nullptr;
    auto step = [&](GameObject& o) {
        // Keeps the first match even if the walk calls the step again after it has returned false.
        if (result != nullptr) return false;
        if (match(o)) result = &o;
        return result == nullptr;
    };
    // The active scene is searched first, so its object wins over a persistent one that also
    // matches.
    for (const Scene* scene : {activeScene_.get(), persistentScene_.get()}) {
        for (GameObject* root : scene->GetRootGameObjects()) {
            VisitTree<void>(*root, false, step);
            if (result != nullptr) return result;
        }
    }
    return nullptr;
}

GameObject* World::Find(std::string_view name) const {
    return FindFirst([&](const GameObject& o) { return o.name() == name; });
}

GameObject* World::FindWithTag(std::string_view tag) const {
    return FindFirst([&](const GameObject& o) { return o.CompareTag(tag); });
}

std::vector<GameObject*> World::FindGameObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> result;
    auto step = [&](GameObject& o) {
        if (o.CompareTag(tag)) result.push_back(&o);
        // Never stops early, because every match is wanted.
        return true;
    };
    for (const Scene* scene : {activeScene_.get(), persistentScene_.get()}) {
        for (GameObject* root : scene->GetRootGameObjects())
            VisitTree<void>(*root, false, step);
    }
    return result;
}

}  // namespace engine
