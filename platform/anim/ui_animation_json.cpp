// TweenAnimation configuration from JSON:
//   {"autoPlay": true, "ignoreTimeScale": false, "loops": 1, "loopType": "Restart",
//    "steps": [{"kind": "move", "from": [0, -960, 0], "to": [0, 0, 0], "duration": 0.4,
//               "delay": 0, "ease": "OutBack", "relative": false}]}
// Values are a number (every component) or an array of up to four numbers. Missing keys keep
// their defaults.

#include <nlohmann/json.hpp>

#include <array>
#include <optional>
#include <string>

#include "platform/anim/ui_animation.h"
#include "platform/core/log.h"

namespace engine {
namespace {

using nlohmann::json;

// Thrown by the helpers below and caught in LoadFromJson, so a bad value at any depth abandons the
// whole load with one message. It does not derive from std::exception, which is why it has a catch
// clause of its own.
struct ParseError {
    std::string what;
};

// Exact, case-sensitive lookup; an unknown name gives nullopt, which ParseStep turns into a
// ParseError naming it.
std::optional<TweenStepKind> KindFromName(std::string_view name) {
    static constexpr std::array<std::pair<std::string_view, TweenStepKind>, 5> kKinds{{
        {"move", TweenStepKind::Move},
        {"anchorMove", TweenStepKind::AnchorMove},
        {"scale", TweenStepKind::Scale},
        {"rotate", TweenStepKind::Rotate},
        {"fade", TweenStepKind::Fade},
    }};
    for (const auto& [text, kind] : kKinds) {
        if (text == name) return kind;
    }
    return std::nullopt;
}

std::optional<LoopType> LoopTypeFromName(std::string_view name) {
    if (name == "Restart") return LoopType::Restart;
    if (name == "Yoyo") return LoopType::Yoyo;
    if (name == "Incremental") return LoopType::Incremental;
    return std::nullopt;
}

// A lone number goes to every component, while an array fills from the front and leaves the rest
// at 0: 2 gives (2, 2, 2, 2) but [2] gives (2, 0, 0, 0).
Vec4 ReadVector(const json& value, const char* key) {
    if (value.is_number()) return Vec4(value.get<float>());
    // The size check also keeps the indexed writes below inside the four components.
    if (!value.is_array() || value.empty() || value.size() > 4) {
        throw ParseError{std::string("'") + key + "' must be a number or 1 to 4 numbers"};
    }
    Vec4 v(0.0f);
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (!value[i].is_number())
            throw ParseError{std::string("'") + key + "' holds a non-number"};
        v[static_cast<int>(i)] = value[i].get<float>();
    }
    return v;
}

// Only an absent key yields the fallback; a key that is present with the wrong type, null
// included, throws. Any JSON number passes for an arithmetic T, so 2.7 read as an int becomes 2.
template <typename T>
T Field(const json& object, const char* key, T fallback) {
    const auto it = object.find(key);
    if (it == object.end()) return fallback;
    // Tested before is_arithmetic_v because bool is arithmetic too and would otherwise demand a
    // number.
    if constexpr (std::is_same_v<T, bool>) {
        if (!it->is_boolean()) throw ParseError{std::string("'") + key + "' must be true or false"};
    } else if constexpr (std::is_arithmetic_v<T>) {
        if (!it->is_number()) throw ParseError{std::string("'") + key + "' must be a number"};
    } else {
        if (!it->is_string()) throw ParseError{std::string("'") + key + "' must be a string"};
    }
    return it->get<T>();
}

TweenStep ParseStep(const json& object) {
    if (!object.is_object()) throw ParseError{"each step must be an object"};
    TweenStep step;
    const std::string kind = Field<std::string>(object, "kind", "move");
    const auto parsedKind = KindFromName(kind);
    if (!parsedKind) throw ParseError{"unknown step kind '" + kind + "'"};
    step.kind = *parsedKind;
    // The neutral value depends on the kind, so it must be set before "from" and "to" are read. A
    // scale step that gives only "from": 0 then runs from 0 to 1.
    if (step.kind == TweenStepKind::Scale) step.from = step.to = Vec4(1.0f);
    if (step.kind == TweenStepKind::Fade) step.from = step.to = Vec4(1.0f, 0.0f, 0.0f, 0.0f);
    if (auto it = object.find("from"); it != object.end()) step.from = ReadVector(*it, "from");
    if (auto it = object.find("to"); it != object.end()) step.to = ReadVector(*it, "to");
    // Negative times are raised to 0, not rejected: a delay of -0.5 becomes 0.
    step.duration = std::max(0.0f, Field<float>(object, "duration", step.duration));
    step.delay = std::max(0.0f, Field<float>(object, "delay", step.delay));
    step.relative = Field<bool>(object, "relative", step.relative);
    const std::string ease = Field<std::string>(object, "ease", std::string(EaseName(step.ease)));
    const auto parsedEase = EaseFromName(ease);
    // Custom is refused with the same message as an unknown name, even if EaseFromName recognises
    // it.
    if (!parsedEase || *parsedEase == Ease::Custom) throw ParseError{"unknown ease '" + ease + "'"};
    step.ease = *parsedEase;
    return step;
}

}  // namespace

// Everything is parsed into locals before a field is touched, so a failure leaves the object as it
// was. An absent "steps" gives an empty list and an absent "loopType" gives Restart, while the
// other absent keys keep the current values.
bool TweenAnimation::LoadFromJson(const json& config) {
    try {
        if (!config.is_object()) throw ParseError{"the configuration must be an object"};
        std::vector<TweenStep> parsed;
        if (auto it = config.find("steps"); it != config.end()) {
            if (!it->is_array()) throw ParseError{"'steps' must be an array"};
            for (const json& step : *it)
                parsed.push_back(ParseStep(step));
        }
        const bool newAutoPlay = Field<bool>(config, "autoPlay", autoPlay);
        const bool newIgnore = Field<bool>(config, "ignoreTimeScale", ignoreTimeScale);
        const int newLoops = Field<int>(config, "loops", loops);
        const std::string loopName = Field<std::string>(config, "loopType", "Restart");
        const auto newLoopType = LoopTypeFromName(loopName);
        if (!newLoopType) throw ParseError{"unknown loop type '" + loopName + "'"};

        // All checks have passed by here; a new key must be read and checked above this point to
        // keep the load all-or-nothing.
        steps = std::move(parsed);
        autoPlay = newAutoPlay;
        ignoreTimeScale = newIgnore;
        loops = newLoops;
        loopType = *newLoopType;
    } catch (const ParseError& e) {
        Log::Error("TweenAnimation on '{}': bad configuration ({}); kept the previous one", name(),
                   e.what);
        return false;
    } catch (const json::exception& e) {
        Log::Error("TweenAnimation on '{}': bad configuration ({}); kept the previous one", name(),
                   e.what());
        return false;
    }
    // Reached only after a successful load, so a rejected configuration never triggers a rebuild.
    if (built_) Rebuild();
    return true;
}

bool TweenAnimation::LoadFromJsonText(std::string_view text) {
    // The last argument turns exceptions off: malformed text comes back as a discarded value,
    // which matters because nothing here would catch a throw.
    const json parsed = json::parse(text, nullptr, false);
    if (parsed.is_discarded()) {
        Log::Error("TweenAnimation on '{}': configuration is not valid JSON; kept the previous one",
                   name());
        return false;
    }
    return LoadFromJson(parsed);
}

}  // namespace engine
