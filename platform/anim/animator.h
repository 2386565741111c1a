#pragma once
// The Animator: runs an AnimatorController on a GameObject and poses the transforms below it.
//
// Each frame (in the BeforeLateUpdate phase, through the AnimationSystem) it advances the
// playing state, fires the animation events it passed, follows the first transition whose
// conditions hold, blends the current and next state during a cross-fade and writes the pose to
// the bound transforms. Parameters are reached by name or, on hot paths, by the id that
// StringToHash gives once.

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/anim/animator_controller.h"
#include "platform/core/behaviour.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

namespace engine {

class AnimationSystem;
class GameObject;
class Transform;

enum class AnimatorUpdateMode : std::uint8_t {
    Normal,        // game time: follows the time scale, stops at scale 0
    UnscaledTime,  // real time: keeps playing while the game is paused
};

// What is playing: the current state, or the state being faded in.
struct AnimatorStateInfo {
    int hash = 0;
    std::string_view name;
    // Loops played so far plus the fraction of this one (grows past 1 for a looping state;
    // a non-looping state holds its last pose from 1 on).
    float normalizedTime = 0;
    float length = 0;  // seconds
    bool loop = false;
};

class Animator : public Behaviour {
  public:
    Animator() = default;
    explicit Animator(std::shared_ptr<const AnimatorController> controller);
    ~Animator() override;

    static int StringToHash(std::string_view name) { return AnimatorHash(name); }

    // Replaces the controller: parameters go back to their defaults and the default state plays
    // from its start. The transforms its clips name are found again on the next evaluation.
    void SetController(std::shared_ptr<const AnimatorController> controller);
    const AnimatorController* controller() const { return controller_.get(); }

    // --- parameters (an unknown name, or a parameter of another kind, is logged and ignored)
    void SetBool(std::string_view name, bool value);
    void SetBool(int id, bool value);
    bool GetBool(std::string_view name) const;
    bool GetBool(int id) const;
    void SetInteger(std::string_view name, int value);
    void SetInteger(int id, int value);
    int GetInteger(std::string_view name) const;
    int GetInteger(int id) const;
    void SetFloat(std::string_view name, float value);
    void SetFloat(int id, float value);
    float GetFloat(std::string_view name) const;
    float GetFloat(int id) const;
    // A trigger stays set until a transition that tests it fires, or until ResetTrigger.
    void SetTrigger(std::string_view name);
    void SetTrigger(int id);
    void ResetTrigger(std::string_view name);
    void ResetTrigger(int id);
    bool IsTriggerSet(std::string_view name) const;
    bool IsTriggerSet(int id) const;
    bool HasParameter(std::string_view name) const { return HasParameter(StringToHash(name)); }
    bool HasParameter(int id) const;

    // --- states (an unknown state is logged and ignored)
    // Switches to the state at once, unless it is already playing (then nothing changes).
    void Play(std::string_view state);
    void Play(int stateHash);
    // Switches to the state at `normalizedTime`, restarting it if it is playing already.
    void Play(std::string_view state, float normalizedTime);
    void Play(int stateHash, float normalizedTime);
    void PlayFromStart(std::string_view state) { Play(state, 0.0f); }
    // Fades from what is playing to the state over `duration` seconds of animator time, the
    // target starting at `normalizedTime`. Nothing changes if the state is already the target.
    void CrossFade(std::string_view state, float duration, float normalizedTime = 0.0f);
    void CrossFade(int stateHash, float duration, float normalizedTime = 0.0f);

    std::string_view GetCurrentStateName() const;
    int GetCurrentStateHash() const;
    bool IsInState(std::string_view state) const { return IsInState(StringToHash(state)); }
    bool IsInState(int stateHash) const { return GetCurrentStateHash() == stateHash; }
    AnimatorStateInfo GetCurrentStateInfo() const;
    bool IsInTransition() const { return next_.state >= 0; }
    AnimatorStateInfo GetNextStateInfo() const;  // empty unless in a transition
    // 0..1 through the running cross-fade (0 when there is none).
    float transitionProgress() const;
    float normalizedTime() const { return GetCurrentStateInfo().normalizedTime; }

    // --- events
    // Calls `callback` each time the state passes `normalizedTime` (once per loop).
    void AddEvent(std::string_view state, float normalizedTime, std::function<void()> callback);
    void ClearEvents();
    // Receives the names of the controller's event marks as they are passed.
    std::function<void(std::string_view)> onEvent;

    // --- settings
    float speed = 1.0f;
    bool applyRootMotion = false;
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;

    // Finds the transforms the controller's clips name again, taking their current local pose
    // as the rest pose (transforms bound before keep the rest pose they had).
    void Rebind();
    // Runs one animation step of `deltaTime` seconds (before speed). The AnimationSystem calls
    // it each frame with the time of the update mode; tools and tests may call it directly.
    void Evaluate(float deltaTime);

    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class AnimationSystem;

    struct Playback {
        int state = -1;
        float time = 0;      // seconds of state time
        bool fresh = false;  // events at the very start moment are still due
    };
    struct BoundChannel {
        Transform* transform = nullptr;
        Ref<GameObject> owner;
        Quat restRotation{1, 0, 0, 0};
        Vec3 restPosition{0, 0, 0};
    };
    struct InstanceEvent {
        float normalizedTime;
        std::function<void()> callback;
    };
    struct Value {
        float number = 0;
        int integer = 0;
        bool flag = false;  // bools and triggers
    };

    // The parameter's slot, or null (logged) when it is missing or of another kind.
    Value* Slot(int id, std::string_view name, AnimatorParameterType type, const char* action);
    const Value* Slot(int id, std::string_view name, AnimatorParameterType type,
                      const char* action) const;
    int StateIndex(int hash, std::string_view name, const char* action) const;
    void PlayIndex(int state);
    void PlayIndexAt(int state, float normalizedTime);
    void CrossFadeIndex(int state, float duration, float normalizedTime);
    void ResetParameters();
    void EnterState(int state, float normalizedTime);
    const AnimatorState* StateOf(const Playback& p) const;
    float NormalizedTimeOf(const Playback& p) const;
    AnimatorStateInfo InfoOf(const Playback& p) const;
    // Advances a playback and fires its events; returns the clip-time step taken (seconds).
    float Advance(Playback& p, float deltaTime);
    void FireEvents(const Playback& p, float from, float to, bool includeFrom);
    bool Passes(const AnimatorTransition& t) const;
    void CheckTransitions();
    void StartTransition(const AnimatorTransition& t);
    void Bind();
    void ApplyPose();
    void SamplePlayback(const Playback& p, std::vector<ChannelPose>& into);
    void WriteChannel(int channel, const ChannelPose& pose);

    std::shared_ptr<const AnimatorController> controller_;
    std::vector<Value> values_;
    Playback current_;
    Playback next_;
    float fadeElapsed_ = 0;
    float fadeDuration_ = 0;
    unsigned stateSerial_ = 0;  // bumped whenever the playing state is switched

    std::vector<std::vector<InstanceEvent>> instanceEvents_;  // per state

    bool bound_ = false;
    std::vector<BoundChannel> channels_;
    std::vector<std::vector<int>> channelMaps_;  // per state: clip channel -> bound channel
    std::vector<ChannelPose> scratch_;
    std::vector<ChannelPose> poseA_;
    std::vector<ChannelPose> poseB_;
    std::vector<std::uint8_t> touched_;

    AnimationSystem* system_ = nullptr;
    int systemSlot_ = -1;
};

}  // namespace engine
