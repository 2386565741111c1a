/*
 * Plays a controller's states: a step advances time, fires the events passed, checks transitions,
 * then samples the clips and writes the pose to transforms bound by channel name. Two playbacks
 * exist, current_ and, during a fade, next_; their times are in seconds and are divided by the
 * clip's length for events and exit times. Events run outside code in the middle of a step, so
 * entering a state or changing the controller bumps stateSerial_, and the stepping code stops when
 * it sees that number change. Parameters wait in values_ until a transition reads them.
 */
#include "platform/anim/animator.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "platform/anim/anim_system.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"

namespace engine {
namespace {

// Most times one event may fire in a single step (a huge step must not stall the frame).
constexpr int kMaxFiringsPerStep = 8;

const char* TypeName(AnimatorParameterType type) {
    switch (type) {
        case AnimatorParameterType::Float:
            return "float";
        case AnimatorParameterType::Int:
            return "int";
        case AnimatorParameterType::Bool:
            return "bool";
        case AnimatorParameterType::Trigger:
            return "trigger";
    }
    return "?";
}

// Depth first and including the root; of several transforms with one name, the first met in child
// order wins.
Transform* FindDeep(Transform& root, std::string_view name) {
    if (root.gameObject().name() == name) return &root;
    for (Transform* child : root.children()) {
        if (Transform* found = FindDeep(*child, name)) return found;
    }
    return nullptr;
}

// glm's slerp takes the shorter arc, so a fade does not swing a bone the long way round.
ChannelPose Blend(const ChannelPose& a, const ChannelPose& b, float w) {
    return {glm::slerp(a.rotation, b.rotation, w), a.position + (b.position - a.position) * w};
}

}  // namespace

Animator::Animator(std::shared_ptr<const AnimatorController> controller) {
    SetController(std::move(controller));
}

Animator::~Animator() {
    // Remove clears system_, so after a regular OnDisable there is nothing left to do here.
    if (system_) system_->Remove(*this);
}

void Animator::OnEnable() {
    // Install returns the existing system, or makes it for the first animator enabled.
    AnimationSystem::Install(world().engine()).Add(*this);
}

void Animator::OnDisable() {
    if (system_) system_->Remove(*this);
}

// --- controller and parameters

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    controller_ = std::move(controller);
    // Tells a FireEvents or Evaluate further up the call stack that the state it works on is gone.
    ++stateSerial_;
    current_ = {};
    next_ = {};
    fadeElapsed_ = fadeDuration_ = 0;
    instanceEvents_.clear();
    channelMaps_.clear();
    // The next Evaluate binds. channels_ is deliberately left filled, because Bind takes the known
    // rest poses from it.
    bound_ = false;
    ResetParameters();
    if (!controller_) return;
    // One list per state, indexed like states(); events added under the previous controller are
    // dropped.
    instanceEvents_.resize(controller_->states().size());
    if (controller_->defaultState() >= 0) EnterState(controller_->defaultState(), 0.0f);
}

void Animator::ResetParameters() {
    // Builds one Value per parameter in the controller's order, so one index serves both lists.
    // The default goes into all three fields: 2.6 is stored as 2.6, 3 and true.
    values_.clear();
    if (!controller_) return;
    for (const AnimatorParameter& p : controller_->parameters()) {
        Value v;
        v.number = p.defaultValue;
        v.integer = static_cast<int>(std::lround(p.defaultValue));
        v.flag = p.defaultValue != 0;
        values_.push_back(v);
    }
}

// The typed getters and setters all pass through here. A missing controller, an unknown id or a
// wrong type logs a warning and gives null, which setters ignore and getters turn into false or 0.
// The pointer leads into values_ and is good only until the parameters are reset.
const Animator::Value* Animator::Slot(int id, std::string_view name, AnimatorParameterType type,
                                      const char* action) const {
    // A lambda, so that the text is built only when a warning is logged.
    auto label = [&] { return name.empty() ? fmt::format("#{}", id) : std::string(name); };
    if (!controller_) {
        Log::Warning("Animator on '{}': {} '{}' with no controller", this->name(), action, label());
        return nullptr;
    }
    const int index = controller_->FindParameter(id);
    if (index < 0) {
        Log::Warning("Animator on '{}': {}: parameter '{}' does not exist in '{}'", this->name(),
                     action, label(), controller_->name());
        return nullptr;
    }
    const AnimatorParameter& p = controller_->parameters()[static_cast<std::size_t>(index)];
    if (p.type != type) {
        Log::Warning("Animator on '{}': {}: '{}' is a {} parameter", this->name(), action, p.name,
                     TypeName(p.type));
        return nullptr;
    }
    return &values_[static_cast<std::size_t>(index)];
}

Animator::Value* Animator::Slot(int id, std::string_view name, AnimatorParameterType type,
                                const char* action) {
    // The cast removes only the const that as_const added; this object itself is not const.
    return const_cast<Value*>(std::as_const(*this).Slot(id, name, type, action));
}

using PT = AnimatorParameterType;

// The name is hashed on each call. The id overloads take that same hash, so a frequent caller can
// compute it once.
void Animator::SetBool(std::string_view name, bool value) {
    if (Value* v = Slot(StringToHash(name), name, PT::Bool, "SetBool")) v->flag = value;
}
void Animator::SetBool(int id, bool value) {
    if (Value* v = Slot(id, {}, PT::Bool, "SetBool")) v->flag = value;
}
bool Animator::GetBool(std::string_view name) const {
    const Value* v = Slot(StringToHash(name), name, PT::Bool, "GetBool");
    return v && v->flag;
}
bool Animator::GetBool(int id) const {
    const Value* v = Slot(id, {}, PT::Bool, "GetBool");
    return v && v->flag;
}
void Animator::SetInteger(std::string_view name, int value) {
    if (Value* v = Slot(StringToHash(name), name, PT::Int, "SetInteger")) v->integer = value;
}
void Animator::SetInteger(int id, int value) {
    if (Value* v = Slot(id, {}, PT::Int, "SetInteger")) v->integer = value;
}
int Animator::GetInteger(std::string_view name) const {
    const Value* v = Slot(StringToHash(name), name, PT::Int, "GetInteger");
    return v ? v->integer : 0;
}
int Animator::GetInteger(int id) const {
    const Value* v = Slot(id, {}, PT::Int, "GetInteger");
    return v ? v->integer : 0;
}
void Animator::SetFloat(std::string_view name, float value) {
    if (Value* v = Slot(StringToHash(name), name, PT::Float, "SetFloat")) v->number = value;
}
void Animator::SetFloat(int id, float value) {
    if (Value* v = Slot(id, {}, PT::Float, "SetFloat")) v->number = value;
}
float Animator::GetFloat(std::string_view name) const {
    const Value* v = Slot(StringToHash(name), name, PT::Float, "GetFloat");
    return v ? v->number : 0.0f;
}
float Animator::GetFloat(int id) const {
    const Value* v = Slot(id, {}, PT::Float, "GetFloat");
    return v ? v->number : 0.0f;
}
// The flag stays up until a transition with this trigger among its conditions starts, or until it
// is reset. Setting it twice before that counts once.
void Animator::SetTrigger(std::string_view name) {
    if (Value* v = Slot(StringToHash(name), name, PT::Trigger, "SetTrigger")) v->flag = true;
}
void Animator::SetTrigger(int id) {
    if (Value* v = Slot(id, {}, PT::Trigger, "SetTrigger")) v->flag = true;
}
void Animator::ResetTrigger(std::string_view name) {
    if (Value* v = Slot(StringToHash(name), name, PT::Trigger, "ResetTrigger")) v->flag = false;
}
void Animator::ResetTrigger(int id) {
    if (Value* v = Slot(id, {}, PT::Trigger, "ResetTrigger")) v->flag = false;
}
bool Animator::IsTriggerSet(std::string_view name) const {
    const Value* v = Slot(StringToHash(name), name, PT::Trigger, "IsTriggerSet");
    return v && v->flag;
}
bool Animator::IsTriggerSet(int id) const {
    const Value* v = Slot(id, {}, PT::Trigger, "IsTriggerSet");
    return v && v->flag;
}
// Asks without the warning that Slot logs for an unknown parameter.
bool Animator::HasParameter(int id) const {
    return controller_ && controller_->FindParameter(id) >= 0;
}

// --- states

void Animator::EnterState(int state, float normalizedTime) {
    // Cuts to the state at once and drops any fade. The index must be valid. The entry time is
    // normalized: 0.5 into a 2-second clip starts at 1 second.
    const AnimationClip& clip = *controller_->states()[static_cast<std::size_t>(state)].clip;
    // The last field marks the playback as fresh, so that an event at the very entry moment fires
    // in the first step.
    current_ = {state, normalizedTime * clip.length(), true};
    next_ = {};
    fadeElapsed_ = fadeDuration_ = 0;
    ++stateSerial_;
}

// A negative result has already been logged, and PlayIndex, PlayIndexAt and CrossFadeIndex take it
// as nothing to do.
int Animator::StateIndex(int hash, std::string_view name, const char* action) const {
    if (!controller_) {
        Log::Warning("Animator on '{}': {} with no controller", this->name(), action);
        return -1;
    }
    const int state = controller_->FindState(hash);
    if (state < 0) {
        Log::Warning("Animator on '{}': {}: no state '{}' in '{}'", this->name(), action,
                     name.empty() ? fmt::format("#{}", hash) : std::string(name),
                     controller_->name());
    }
    return state;
}

void Animator::PlayIndex(int state) {
    // A state that already plays alone keeps its time, so Play can be called every frame. During a
    // fade, playing the outgoing state drops the fade and restarts it.
    if (state < 0 || (state == current_.state && next_.state < 0)) return;
    EnterState(state, 0.0f);
}

void Animator::PlayIndexAt(int state, float normalizedTime) {
    // Unlike PlayIndex, this restarts even the state that is playing, so it can rewind or seek.
    if (state >= 0) EnterState(state, std::max(0.0f, normalizedTime));
}

void Animator::CrossFadeIndex(int state, float duration, float normalizedTime) {
    // Leaves alone a state that is already fading in, or that plays with no fade. The outgoing
    // state of a running fade may be asked for again: StartTransition makes the incoming one
    // current and fades back from it.
    if (state < 0 || state == next_.state || (state == current_.state && next_.state < 0)) return;
    // A transition built without conditions, so starting it uses up no trigger.
    AnimatorTransition t;
    t.to = state;
    t.duration = std::max(0.0f, duration);
    t.offset = std::max(0.0f, normalizedTime);
    StartTransition(t);
}

void Animator::Play(std::string_view state) {
    PlayIndex(StateIndex(StringToHash(state), state, "Play"));
}
void Animator::Play(int stateHash) {
    PlayIndex(StateIndex(stateHash, {}, "Play"));
}
void Animator::Play(std::string_view state, float normalizedTime) {
    PlayIndexAt(StateIndex(StringToHash(state), state, "Play"), normalizedTime);
}
void Animator::Play(int stateHash, float normalizedTime) {
    PlayIndexAt(StateIndex(stateHash, {}, "Play"), normalizedTime);
}
void Animator::CrossFade(std::string_view state, float duration, float normalizedTime) {
    CrossFadeIndex(StateIndex(StringToHash(state), state, "CrossFade"), duration, normalizedTime);
}
void Animator::CrossFade(int stateHash, float duration, float normalizedTime) {
    CrossFadeIndex(StateIndex(stateHash, {}, "CrossFade"), duration, normalizedTime);
}

const AnimatorState* Animator::StateOf(const Playback& p) const {
    if (!controller_ || p.state < 0) return nullptr;
    return &controller_->states()[static_cast<std::size_t>(p.state)];
}

// Not wrapped: a 2-second clip at 5 seconds gives 2.5, which on a looping state means halfway
// through its third loop.
float Animator::NormalizedTimeOf(const Playback& p) const {
    const AnimatorState* s = StateOf(p);
    return s ? p.time / s->clip->length() : 0.0f;
}

AnimatorStateInfo Animator::InfoOf(const Playback& p) const {
    const AnimatorState* s = StateOf(p);
    if (!s) return {};
    return {s->hash, s->name, NormalizedTimeOf(p), s->clip->length(), s->clip->loop()};
}

std::string_view Animator::GetCurrentStateName() const {
    const AnimatorState* s = StateOf(current_);
    return s ? std::string_view(s->name) : std::string_view();
}

int Animator::GetCurrentStateHash() const {
    const AnimatorState* s = StateOf(current_);
    return s ? s->hash : 0;
}

AnimatorStateInfo Animator::GetCurrentStateInfo() const {
    return InfoOf(current_);
}

AnimatorStateInfo Animator::GetNextStateInfo() const {
    return InfoOf(next_);
}

float Animator::transitionProgress() const {
    // Without a fade the result is 0, which leaves current_ its full weight in Evaluate.
    if (next_.state < 0 || fadeDuration_ <= 0) return 0.0f;
    return std::clamp(fadeElapsed_ / fadeDuration_, 0.0f, 1.0f);
}

// --- events

void Animator::AddEvent(std::string_view state, float normalizedTime,
                        std::function<void()> callback) {
    // Events are stored by state index, so they need a controller first and have to be added again
    // after SetController.
    if (!controller_) {
        Log::Error("Animator on '{}': AddEvent before a controller was set", name());
        return;
    }
    const int index = controller_->FindState(state);
    if (index < 0) {
        Log::Error("Animator on '{}': AddEvent on unknown state '{}'", name(), state);
        return;
    }
    // On a looping state a moment of 1 fires at the end of each loop, at normalized times 1, 2, 3
    // and so on.
    instanceEvents_[static_cast<std::size_t>(index)].push_back(
        {std::clamp(normalizedTime, 0.0f, 1.0f), std::move(callback)});
}

void Animator::ClearEvents() {
    // Empties the lists but keeps one per state, because AddEvent and FireEvents index them by
    // state.
    for (auto& list : instanceEvents_)
        list.clear();
}

// Fires every event of the playback's state whose moment lies in the normalized span passed:
// (from, to], or [from, to] for the first step of the state. A looping state passes moment e
// once in each loop k, at k + e; a non-looping one only in its first.
void Animator::FireEvents(const Playback& p, float from, float to, bool includeFrom) {
    // A playback that ran backwards fires nothing.
    if (to < from) return;
    const AnimatorState& state = controller_->states()[static_cast<std::size_t>(p.state)];
    const bool loop = state.clip->loop();
    const unsigned serial = stateSerial_;

    // Fires one moment as often as the span contains it. Returns false once a callback has
    // switched state, and the caller must then stop, as the remaining events belong to the old
    // state.
    auto fire = [&](float moment, auto&& call) -> bool {
        // The first loop that can matter: a span from 1.2 to 2.5 with moment 0.3 gives ceil(0.9) =
        // 1, so the event fires at 1.3 and 2.3.
        int k = loop ? static_cast<int>(std::ceil(from - moment)) : 0;
        // At the start, from 0 and moment 1 give -1, a loop that does not exist.
        k = std::max(k, 0);
        // Skipped moments count towards the cap too. Firings beyond it are lost, because the next
        // step starts where this one ends.
        for (int fired = 0; fired < kMaxFiringsPerStep; ++k, ++fired) {
            const float at = static_cast<float>(k) + moment;
            if (at > to || (!loop && k > 0)) break;
            // The previous step ended at from and already fired that moment, unless the state is
            // fresh.
            if (at < from || (at == from && !includeFrom)) continue;
            call();
            if (serial != stateSerial_) return false;  // the callback switched state
        }
        return true;
    };

    for (std::size_t i = 0; i < state.events.size(); ++i) {
        // The marks belong to the controller, which Evaluate keeps alive while they fire.
        const AnimatorEventMark& mark = state.events[i];
        if (!onEvent) break;
        if (!fire(mark.normalizedTime, [&] {
                // Tested again for each firing, since an earlier one may have cleared the handler.
                if (onEvent) onEvent(mark.name);
            })) {
            return;
        }
    }
    // A callback that calls SetController destroys this list, but it also bumps the serial, so the
    // return below comes before the list is read again.
    const auto& list = instanceEvents_[static_cast<std::size_t>(p.state)];
    for (std::size_t i = 0; i < list.size(); ++i) {
        // A copy, because a callback may reallocate or empty the list while later loops of this
        // moment are still due.
        const float moment = list[i].normalizedTime;
        if (!fire(moment, [&] {
                // Copy: the callback may add to or clear this list.
                if (i >= list.size()) return;
                auto call = list[i].callback;
                if (call) call();
            })) {
            return;
        }
    }
}

// --- stepping

float Animator::Advance(Playback& p, float deltaTime) {
    // Moves one playback on, fires its events and returns the seconds by which the clip itself
    // moved, for root motion.
    const AnimatorState& state = controller_->states()[static_cast<std::size_t>(p.state)];
    const float length = state.clip->length();
    const float before = p.time;
    // The time runs on past the end of a non-looping clip, so exit times above 1 can be reached;
    // it does not go below 0.
    p.time = std::max(0.0f, p.time + deltaTime * state.speed);
    const bool includeFrom = p.fresh;
    // Cleared before the events fire: a callback may enter a new state in this same playback, and
    // clearing later would wipe that state's mark.
    p.fresh = false;
    // Worked out before the events, which may overwrite p. A non-looping clip stops moving at its
    // end: with length 1, going from 0.9 to 1.1 returns 0.1.
    const float clipStep =
        state.clip->loop() ? p.time - before : std::min(p.time, length) - std::min(before, length);
    FireEvents(p, before / length, p.time / length, includeFrom);
    return clipStep;
}

// True when the exit time, if there is one, has been reached and all conditions hold. It changes
// nothing; triggers are used up in StartTransition.
bool Animator::Passes(const AnimatorTransition& t) const {
    if (t.conditions.empty() && !t.hasExitTime) return false;  // would fire every frame
    // Compares the unwrapped time of current_, so on a looping state an exit time of 0.75 also
    // holds throughout the later loops.
    if (t.hasExitTime && NormalizedTimeOf(current_) < t.exitTime) return false;
    for (const AnimatorCondition& c : t.conditions) {
        const Value& v = values_[static_cast<std::size_t>(c.parameter)];
        const auto type = controller_->parameters()[static_cast<std::size_t>(c.parameter)].type;
        const bool isInt = type == AnimatorParameterType::Int;
        // Int parameters compare against the rounded threshold: Greater with 2.6 means above 3.
        const auto threshold = static_cast<int>(std::lround(c.threshold));
        bool ok = false;
        switch (c.mode) {
            case AnimatorConditionMode::If:
                // Bools and triggers share the flag field, so If and IfNot work on both.
                ok = v.flag;
                break;
            case AnimatorConditionMode::IfNot:
                ok = !v.flag;
                break;
            case AnimatorConditionMode::Equals:
                ok = v.integer == threshold;
                break;
            case AnimatorConditionMode::NotEqual:
                ok = v.integer != threshold;
                break;
            case AnimatorConditionMode::Greater:
                ok = isInt ? v.integer > threshold : v.number > c.threshold;
                break;
            case AnimatorConditionMode::Less:
                ok = isInt ? v.integer < threshold : v.number < c.threshold;
                break;
        }
        if (!ok) return false;
    }
    return true;
}

void Animator::CheckTransitions() {
    const auto& all = controller_->transitions();
    // Transitions from any state go first and may interrupt a fade. The first that passes is
    // taken, and the check ends there.
    for (int index : controller_->TransitionsFrom(kAnyState)) {
        const AnimatorTransition& t = all[static_cast<std::size_t>(index)];
        const bool playing = t.to == current_.state || t.to == next_.state;
        // Without this, a bool that stays true would restart its target state every frame.
        if (playing && !t.canTransitionToSelf) continue;
        if (Passes(t)) {
            StartTransition(t);
            return;
        }
    }
    if (next_.state >= 0) return;  // a state's own transitions wait for the fade to end
    for (int index : controller_->TransitionsFrom(current_.state)) {
        const AnimatorTransition& t = all[static_cast<std::size_t>(index)];
        if (Passes(t)) {
            StartTransition(t);
            return;
        }
    }
}

void Animator::StartTransition(const AnimatorTransition& t) {
    // Taking a transition uses up its triggers; a trigger whose transition did not pass stays set
    // for later steps.
    for (const AnimatorCondition& c : t.conditions) {
        const auto type = controller_->parameters()[static_cast<std::size_t>(c.parameter)].type;
        if (type == AnimatorParameterType::Trigger) {
            values_[static_cast<std::size_t>(c.parameter)].flag = false;
        }
    }
    // A fade interrupted by a new one continues from the state that was fading in.
    if (next_.state >= 0) current_ = next_;
    const AnimationClip& clip = *controller_->states()[static_cast<std::size_t>(t.to)].clip;
    // The offset is normalized and the playback fresh, as in EnterState: 0.25 into a 4-second clip
    // starts at 1 second.
    const Playback target{t.to, t.offset * clip.length(), true};
    ++stateSerial_;
    // With no duration or no state to fade from, the target takes over at once. So whenever next_
    // is set, fadeDuration_ is above 0.
    if (t.duration <= 0 || current_.state < 0) {
        current_ = target;
        next_ = {};
        fadeElapsed_ = fadeDuration_ = 0;
        return;
    }
    next_ = target;
    fadeElapsed_ = 0;
    fadeDuration_ = t.duration;
}

// Runs one step, and the order matters: transitions see the times just advanced, and the pose
// comes after them, so a state entered by a transition is already sampled at its entry time.
void Animator::Evaluate(float deltaTime) {
    if (!controller_ || current_.state < 0) return;
    // Keeps the controller alive if an event callback replaces it.
    const auto keep = controller_;
    const float dt = deltaTime * speed;
    if (!bound_) Bind();

    const unsigned serial = stateSerial_;
    Vec3 rootStep{0, 0, 0};
    // Taken before the fade moves on, so both states' root motion use one weight. With w = 0.25,
    // speeds 4 and 8 and a step of 0.1 give 0.3 + 0.2 = 0.5 units.
    const float w = transitionProgress();
    // Read before Advance, whose events may put another state into current_.
    const Vec3 currentVelocity = StateOf(current_)->clip->rootVelocity;
    rootStep += currentVelocity * Advance(current_, dt) * (1.0f - w);
    // The rest of the step is dropped, pose and root motion included; the new state is advanced
    // and posed from the next step on.
    if (serial != stateSerial_ || controller_ != keep) return;  // an event switched state
    if (next_.state >= 0) {
        const Vec3 nextVelocity = StateOf(next_)->clip->rootVelocity;
        rootStep += nextVelocity * Advance(next_, dt) * w;
        if (serial != stateSerial_ || controller_ != keep) return;
        // A negative speed runs the clips backwards but not the fade.
        fadeElapsed_ += std::max(0.0f, dt);
        if (fadeElapsed_ >= fadeDuration_) {
            // The incoming state keeps its time. This comes before CheckTransitions, so that the
            // state's own transitions can already start in this step.
            current_ = next_;
            next_ = {};
            fadeElapsed_ = fadeDuration_ = 0;
        }
    }
    CheckTransitions();
    ApplyPose();
    if (applyRootMotion && rootStep != Vec3{0, 0, 0}) {
        Transform& t = transform();
        // The step is in the object's local frame: on an object turned 90 degrees about y, a step
        // along z moves it along x.
        t.SetPosition(t.position() + t.rotation() * rootStep);
    }
}

// --- pose

void Animator::Rebind() {
    // Needed after bones are added or renamed, since names are looked up once and the result is
    // kept.
    bound_ = false;
    Bind();
}

void Animator::Bind() {
    // Builds channels_, one entry per transform that some state moves, and for each state a map
    // from the clip's channel number to an index in channels_. Clips that name the same bone meet
    // in one entry, which is what lets them blend: channel lists {hip, arm} and {arm} give the
    // maps [0, 1] and [1].
    bound_ = true;
    std::vector<BoundChannel> previous = std::move(channels_);
    channels_.clear();
    channelMaps_.assign(controller_ ? controller_->states().size() : 0, {});
    if (!controller_) return;
    std::size_t widest = 0;
    for (std::size_t s = 0; s < controller_->states().size(); ++s) {
        const auto names = controller_->states()[s].clip->Channels();
        widest = std::max(widest, names.size());
        auto& map = channelMaps_[s];
        // Clips of one family (all the humanoid ones) share their channel list: bind it once.
        bool shared = false;
        for (std::size_t earlier = 0; earlier < s && !shared; ++earlier) {
            const auto other = controller_->states()[earlier].clip->Channels();
            if (!names.empty() && other.data() == names.data() && other.size() == names.size()) {
                map = channelMaps_[earlier];
                shared = true;
            }
        }
        if (shared) continue;
        map.reserve(names.size());
        for (const std::string& channelName : names) {
            // An empty channel name animates the Animator's own object.
            Transform* found =
                channelName.empty() ? &transform() : FindDeep(transform(), channelName);
            if (!found) {
                // Keeps the map in step with the clip's output, so a rig that lacks this bone
                // still plays the other channels.
                map.push_back(-1);
                continue;
            }
            int index = -1;
            for (std::size_t c = 0; c < channels_.size(); ++c) {
                // Compares transforms, not names, so an empty name and the object's own name end
                // in the same entry.
                if (channels_[c].transform == found) index = static_cast<int>(c);
            }
            if (index < 0) {
                // The present local pose is taken as the rest pose, and the Ref tells WriteChannel
                // later whether the bone still exists.
                BoundChannel bound{found, Ref<GameObject>(found->gameObject()),
                                   found->localRotation(), found->localPosition()};
                for (const BoundChannel& old : previous) {
                    // A bone bound before keeps its earlier rest pose, because its present one may
                    // come from a clip and would add that clip's offset a second time. The owner
                    // test rules out a destroyed bone whose address a new transform now has.
                    if (old.transform == found && old.owner) {
                        bound.restRotation = old.restRotation;
                        bound.restPosition = old.restPosition;
                    }
                }
                index = static_cast<int>(channels_.size());
                channels_.push_back(bound);
            }
            map.push_back(index);
        }
    }
    // The buffers are sized here, scratch_ for the clip with the most channels, so that
    // SamplePlayback itself allocates nothing per frame.
    scratch_.assign(widest, ChannelPose{});
    poseA_.assign(channels_.size(), ChannelPose{});
    poseB_.assign(channels_.size(), ChannelPose{});
    touched_.assign(channels_.size(), 0);
}

void Animator::SamplePlayback(const Playback& p, std::vector<ChannelPose>& into) {
    const AnimatorState& state = controller_->states()[static_cast<std::size_t>(p.state)];
    const auto& map = channelMaps_[static_cast<std::size_t>(p.state)];
    if (map.empty()) return;
    std::span<ChannelPose> out(scratch_.data(), map.size());
    // A clip may leave entries unwritten, as an empty keyframe track does, and they would
    // otherwise show the previous sample.
    std::fill(out.begin(), out.end(), ChannelPose{});
    state.clip->Sample(state.clip->LocalTime(p.time), out);
    for (std::size_t i = 0; i < map.size(); ++i) {
        if (map[i] < 0) continue;
        into[static_cast<std::size_t>(map[i])] = out[i];
        // ApplyPose writes only marked bones, so one that no playing state moves keeps its last
        // pose or what other code gave it.
        touched_[static_cast<std::size_t>(map[i])] = 1;
    }
}

void Animator::WriteChannel(int channel, const ChannelPose& pose) {
    BoundChannel& c = channels_[static_cast<std::size_t>(channel)];
    if (!c.owner) return;  // the bone was destroyed
    // Starts from the rest pose each time and not from the present one, so the offsets do not pile
    // up over the frames.
    c.transform->SetLocalPositionAndRotation(c.restPosition + pose.position,
                                             c.restRotation * pose.rotation);
}

void Animator::ApplyPose() {
    if (channels_.empty()) return;
    std::fill(touched_.begin(), touched_.end(), std::uint8_t{0});
    std::fill(poseA_.begin(), poseA_.end(), ChannelPose{});
    SamplePlayback(current_, poseA_);
    if (next_.state >= 0) {
        // Starts at rest, so a bone that only one of the two states moves fades from or to its
        // rest pose: an offset of 2 in the outgoing state alone is 0.5 at w = 0.75.
        std::fill(poseB_.begin(), poseB_.end(), ChannelPose{});
        SamplePlayback(next_, poseB_);
        // Read after the fade has moved on. For a transition begun in this step it is 0, so the
        // fade opens on the outgoing state's pose.
        const float w = transitionProgress();
        for (std::size_t c = 0; c < channels_.size(); ++c) {
            if (touched_[c]) WriteChannel(static_cast<int>(c), Blend(poseA_[c], poseB_[c], w));
        }
        return;
    }
    for (std::size_t c = 0; c < channels_.size(); ++c) {
        if (touched_[c]) WriteChannel(static_cast<int>(c), poseA_[c]);
    }
}

}  // namespace engine
