#pragma once
// The description an Animator runs: parameters, states and the transitions between them.
//
// Build it once (states and parameters first, then the transitions that name them) and share
// it between every Animator that uses it. Names are resolved while building, so a misspelt
// state or parameter is logged at once and the faulty transition or condition is left out.

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/anim_clip.h"

namespace engine {

enum class AnimatorParameterType : std::uint8_t { Float, Int, Bool, Trigger };

enum class AnimatorConditionMode : std::uint8_t {
    If,        // bool is true, or trigger is set
    IfNot,     // bool is false
    Equals,    // int == threshold
    NotEqual,  // int != threshold
    Greater,   // int or float > threshold
    Less,      // int or float < threshold
};

struct AnimatorParameter {
    std::string name;
    int hash = 0;
    AnimatorParameterType type = AnimatorParameterType::Bool;
    float defaultValue = 0;  // bool/trigger: non-zero means set
};

struct AnimatorCondition {
    int parameter = -1;  // index into the controller's parameters
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0;
};

struct AnimatorEventMark {
    float normalizedTime = 0;  // moment within one loop of the state, in [0, 1]
    std::string name;
};

struct AnimatorState {
    std::string name;
    int hash = 0;
    std::shared_ptr<const AnimationClip> clip;  // never null once added
    float speed = 1.0f;
    // Named moments delivered to Animator::onEvent.
    std::vector<AnimatorEventMark> events;
};

inline constexpr int kAnyState = -1;

struct AnimatorTransition {
    int from = kAnyState;  // a state index, or kAnyState
    int to = 0;
    std::vector<AnimatorCondition> conditions;
    float duration = 0.1f;  // cross-fade length in seconds
    bool hasExitTime = false;
    float exitTime = 1.0f;  // normalized time of the source state from which it may fire
    float offset = 0.0f;    // normalized time at which the target starts
    // Any State transitions skip a target that is already playing unless this is set.
    bool canTransitionToSelf = false;
};

class AnimatorController;

// Returned by AddTransition to add conditions and settings in a chain.
class TransitionBuilder {
  public:
    TransitionBuilder(AnimatorController* controller, int index)
        : controller_(controller), index_(index) {}
    TransitionBuilder& When(std::string_view parameter, AnimatorConditionMode mode,
                            float threshold = 0);
    TransitionBuilder& If(std::string_view parameter) {
        return When(parameter, AnimatorConditionMode::If);
    }
    TransitionBuilder& IfNot(std::string_view parameter) {
        return When(parameter, AnimatorConditionMode::IfNot);
    }
    TransitionBuilder& ExitTime(float normalizedTime);
    TransitionBuilder& Offset(float normalizedTime);
    TransitionBuilder& CanTransitionToSelf(bool value = true);
    bool valid() const { return controller_ != nullptr && index_ >= 0; }

  private:
    AnimatorTransition* Get();
    AnimatorController* controller_;
    int index_;
};

class AnimatorController {
  public:
    explicit AnimatorController(std::string name = "Controller") : name_(std::move(name)) {}

    const std::string& name() const { return name_; }

    // --- parameters (a name already in use is logged and ignored)
    void AddParameter(std::string_view name, AnimatorParameterType type, float defaultValue = 0);
    void AddBool(std::string_view name, bool value = false) {
        AddParameter(name, AnimatorParameterType::Bool, value ? 1.0f : 0.0f);
    }
    void AddInt(std::string_view name, int value = 0) {
        AddParameter(name, AnimatorParameterType::Int, static_cast<float>(value));
    }
    void AddFloat(std::string_view name, float value = 0) {
        AddParameter(name, AnimatorParameterType::Float, value);
    }
    void AddTrigger(std::string_view name) { AddParameter(name, AnimatorParameterType::Trigger); }

    // --- states. The first state added is the default until SetDefaultState says otherwise.
    // A clip named but not registered leaves the state playing an empty one-second loop.
    AnimatorState& AddState(std::string_view name, std::string_view clipName);
    AnimatorState& AddState(std::string_view name, std::shared_ptr<const AnimationClip> clip);
    void SetDefaultState(std::string_view name);
    // Delivers `eventName` to Animator::onEvent when the state passes `normalizedTime`.
    void AddEvent(std::string_view state, float normalizedTime, std::string eventName);

    // --- transitions, checked in the order added (Any State ones before the current state's)
    TransitionBuilder AddTransition(std::string_view from, std::string_view to,
                                    float duration = 0.1f);
    TransitionBuilder AddAnyStateTransition(std::string_view to, float duration = 0.1f);

    // --- reading (the Animator's view)
    int FindParameter(int hash) const;  // index or -1
    int FindState(int hash) const;      // index or -1
    int FindParameter(std::string_view name) const;
    int FindState(std::string_view name) const;
    int defaultState() const { return defaultState_; }
    const std::vector<AnimatorParameter>& parameters() const { return parameters_; }
    const std::vector<AnimatorState>& states() const { return states_; }
    const std::vector<AnimatorTransition>& transitions() const { return transitions_; }
    // Transitions leaving a state (kAnyState for the Any State ones), as indices in order.
    const std::vector<int>& TransitionsFrom(int state) const;

  private:
    friend class TransitionBuilder;
    static int IndexOfHash(const std::vector<std::pair<int, int>>& sorted, int hash);
    static void InsertHash(std::vector<std::pair<int, int>>& sorted, int hash, int index);

    std::string name_;
    std::vector<AnimatorParameter> parameters_;
    std::vector<AnimatorState> states_;
    std::vector<AnimatorTransition> transitions_;
    std::vector<std::pair<int, int>> parameterByHash_;  // (hash, index), sorted by hash
    std::vector<std::pair<int, int>> stateByHash_;
    std::vector<int> anyStateTransitions_;
    std::vector<std::vector<int>> stateTransitions_;  // per state
    int defaultState_ = -1;
};

// Stable id of a name, the same for parameters and states: FNV-1a over its bytes.
constexpr int AnimatorHash(std::string_view name) {
    std::uint32_t h = 2166136261u;
    for (char c : name) {
        h ^= static_cast<std::uint8_t>(c);
        h *= 16777619u;
    }
    return static_cast<int>(h);
}

}  // namespace engine
