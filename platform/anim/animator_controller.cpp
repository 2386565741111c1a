/*
 * Fills and reads the tables of an animation state machine, where parameters, states and
 * transitions sit in append-only vectors and refer to each other by index. Names are hashed, and a
 * sorted (hash, index) table turns the hash into that index, so lookup compares hashes and not
 * text. States and parameters must be added before the transitions and conditions that name them,
 * because each name is resolved on the spot. A failed lookup while building is logged and leaves
 * the tables as they were. Adding a transition returns a small builder that edits the stored entry
 * by index.
 */
#include "platform/anim/animator_controller.h"

#include <algorithm>

#include "platform/core/log.h"

namespace engine {

// --- TransitionBuilder

AnimatorTransition* TransitionBuilder::Get() {
    // Looked up afresh on each call, because adding another transition may move the vector's
    // storage; don't keep the pointer.
    if (!valid()) return nullptr;
    return &controller_->transitions_[static_cast<std::size_t>(index_)];
}

TransitionBuilder& TransitionBuilder::When(std::string_view parameter, AnimatorConditionMode mode,
                                           float threshold) {
    AnimatorTransition* t = Get();
    if (!t) return *this;
    const int index = controller_->FindParameter(parameter);
    // Only the condition is dropped: the transition stays and keeps its other conditions.
    if (index < 0) {
        Log::Error("AnimatorController '{}': condition on unknown parameter '{}' left out",
                   controller_->name(), parameter);
        return *this;
    }
    const auto type = controller_->parameters_[static_cast<std::size_t>(index)].type;
    const bool flag = type == AnimatorParameterType::Bool || type == AnimatorParameterType::Trigger;
    // A Bool takes If or IfNot, a Trigger only If, an Int the four comparisons, and a Float only
    // Greater or Less. Equals with 3 is thus accepted on an Int but refused on a Float.
    const bool fits =
        flag ? (mode == AnimatorConditionMode::If ||
                (mode == AnimatorConditionMode::IfNot && type == AnimatorParameterType::Bool))
             : (mode != AnimatorConditionMode::If && mode != AnimatorConditionMode::IfNot &&
                (type == AnimatorParameterType::Int || (mode != AnimatorConditionMode::Equals &&
                                                        mode != AnimatorConditionMode::NotEqual)));
    if (!fits) {
        Log::Error("AnimatorController '{}': condition mode does not suit parameter '{}'; left out",
                   controller_->name(), parameter);
        return *this;
    }
    t->conditions.push_back({index, mode, threshold});
    return *this;
}

// Has no upper limit, since normalized time passes 1 on looping states: 2.5 means halfway through
// the third loop. A negative value becomes 0 but still turns the exit time on.
TransitionBuilder& TransitionBuilder::ExitTime(float normalizedTime) {
    if (AnimatorTransition* t = Get()) {
        t->hasExitTime = true;
        t->exitTime = std::max(0.0f, normalizedTime);
    }
    return *this;
}

TransitionBuilder& TransitionBuilder::Offset(float normalizedTime) {
    if (AnimatorTransition* t = Get()) t->offset = std::clamp(normalizedTime, 0.0f, 1.0f);
    return *this;
}

TransitionBuilder& TransitionBuilder::CanTransitionToSelf(bool value) {
    if (AnimatorTransition* t = Get()) t->canTransitionToSelf = value;
    return *this;
}

// --- AnimatorController

int AnimatorController::IndexOfHash(const std::vector<std::pair<int, int>>& sorted, int hash) {
    // INT32_MIN sorts before any real index, so the search lands on the first entry with this
    // hash. With (3,1), (7,0), (9,2), hash 7 finds (7,0) and returns 0, while hash 8 lands on
    // (9,2), fails the equality test and returns -1.
    auto it = std::lower_bound(sorted.begin(), sorted.end(), std::pair<int, int>{hash, INT32_MIN});
    return (it != sorted.end() && it->first == hash) ? it->second : -1;
}

void AnimatorController::InsertHash(std::vector<std::pair<int, int>>& sorted, int hash, int index) {
    auto at = std::lower_bound(sorted.begin(), sorted.end(), std::pair<int, int>{hash, INT32_MIN});
    sorted.insert(at, {hash, index});
}

void AnimatorController::AddParameter(std::string_view name, AnimatorParameterType type,
                                      float defaultValue) {
    const int hash = AnimatorHash(name);
    // The test is on the hash, so two different names that hash alike clash too; the log therefore
    // shows both.
    if (const int existing = FindParameter(hash); existing >= 0) {
        Log::Error("AnimatorController '{}': parameter '{}' clashes with '{}'; ignored", name_,
                   name, parameters_[static_cast<std::size_t>(existing)].name);
        return;
    }
    // A trigger is always stored as unset, whatever default was passed.
    if (type == AnimatorParameterType::Trigger) defaultValue = 0;
    // Must run before the push_back, while size() is still the index the new parameter will get.
    InsertHash(parameterByHash_, hash, static_cast<int>(parameters_.size()));
    parameters_.push_back({std::string(name), hash, type, defaultValue});
}

AnimatorState& AnimatorController::AddState(std::string_view name, std::string_view clipName) {
    auto clip = ClipLibrary::Find(clipName);
    if (!clip) {
        Log::Warning(
            "AnimatorController '{}': clip '{}' of state '{}' is not registered; "
            "the state keeps time only",
            name_, clipName, name);
        // Keeps the rule that a state's clip is never null, so the state can still be named by
        // transitions.
        clip = std::make_shared<EmptyClip>(std::string(clipName), 1.0f, true);
    }
    return AddState(name, std::move(clip));
}

// The returned reference points into states_, so a later AddState may invalidate it. For a name
// already in use it is the first state, and the new clip is discarded.
AnimatorState& AnimatorController::AddState(std::string_view name,
                                            std::shared_ptr<const AnimationClip> clip) {
    const int hash = AnimatorHash(name);
    if (const int existing = FindState(hash); existing >= 0) {
        Log::Error("AnimatorController '{}': state '{}' already exists; kept the first", name_,
                   name);
        return states_[static_cast<std::size_t>(existing)];
    }
    if (!clip) clip = std::make_shared<EmptyClip>(std::string(name), 1.0f, true);
    InsertHash(stateByHash_, hash, static_cast<int>(states_.size()));
    states_.push_back({std::string(name), hash, std::move(clip), 1.0f, {}});
    // Grows in step with states_, which lets AddTransition index it by state without a bounds
    // check.
    stateTransitions_.emplace_back();
    // Negative only until the first state is added, so 0 is the state just pushed.
    if (defaultState_ < 0) defaultState_ = 0;
    return states_.back();
}

void AnimatorController::SetDefaultState(std::string_view name) {
    const int index = FindState(name);
    if (index < 0) {
        Log::Error("AnimatorController '{}': unknown default state '{}'", name_, name);
        return;
    }
    defaultState_ = index;
}

void AnimatorController::AddEvent(std::string_view state, float normalizedTime,
                                  std::string eventName) {
    const int index = FindState(state);
    if (index < 0) {
        Log::Error("AnimatorController '{}': event '{}' on unknown state '{}' left out", name_,
                   eventName, state);
        return;
    }
    // Marks are stored in the order added, not sorted by time; a time of 1.2 is stored as 1.
    states_[static_cast<std::size_t>(index)].events.push_back(
        {std::clamp(normalizedTime, 0.0f, 1.0f), std::move(eventName)});
}

TransitionBuilder AnimatorController::AddTransition(std::string_view from, std::string_view to,
                                                    float duration) {
    const int source = FindState(from);
    const int target = FindState(to);
    if (source < 0 || target < 0) {
        Log::Error("AnimatorController '{}': transition {} -> {} names an unknown state; left out",
                   name_, from, to);
        // An invalid builder, on which chained calls do nothing, so callers need not test the
        // result.
        return {nullptr, -1};
    }
    const int index = static_cast<int>(transitions_.size());
    AnimatorTransition t;
    t.from = source;
    t.to = target;
    t.duration = std::max(0.0f, duration);
    transitions_.push_back(std::move(t));
    // Appending keeps the order of addition, which is the order of checking.
    stateTransitions_[static_cast<std::size_t>(source)].push_back(index);
    return {this, index};
}

TransitionBuilder AnimatorController::AddAnyStateTransition(std::string_view to, float duration) {
    const int target = FindState(to);
    if (target < 0) {
        Log::Error("AnimatorController '{}': Any State transition to unknown state '{}'", name_,
                   to);
        return {nullptr, -1};
    }
    const int index = static_cast<int>(transitions_.size());
    AnimatorTransition t;
    t.from = kAnyState;
    t.to = target;
    t.duration = std::max(0.0f, duration);
    transitions_.push_back(std::move(t));
    // Kept in a list of its own, as there is no source state to file it under.
    anyStateTransitions_.push_back(index);
    return {this, index};
}

int AnimatorController::FindParameter(int hash) const {
    return IndexOfHash(parameterByHash_, hash);
}

int AnimatorController::FindState(int hash) const {
    return IndexOfHash(stateByHash_, hash);
}

int AnimatorController::FindParameter(std::string_view name) const {
    return FindParameter(AnimatorHash(name));
}

int AnimatorController::FindState(std::string_view name) const {
    return FindState(AnimatorHash(name));
}

const std::vector<int>& AnimatorController::TransitionsFrom(int state) const {
    // Static so that the reference returned for an index out of range stays valid after the call.
    static const std::vector<int> none;
    // kAnyState is -1, the same value a failed FindState gives, so check a looked-up index before
    // passing it here.
    if (state == kAnyState) return anyStateTransitions_;
    if (state < 0 || state >= static_cast<int>(stateTransitions_.size())) return none;
    return stateTransitions_[static_cast<std::size_t>(state)];
}

}  // namespace engine
