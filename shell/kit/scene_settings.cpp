/*
 * Reads scene settings from JSON into fields that already hold their defaults, and writes such
 * fields back as text. ReadSceneSettingsFile loads and parses the file, a reader is called once
 * per field, and Finish then reports keys nobody asked for. A bad value costs only its own field:
 * it is logged and counted, and the default stays. The writer collects fields with Put and Text
 * turns them into a file's content.
 */
#include "shell/kit/scene_settings.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <limits>
#include <sstream>
#include <system_error>

#include <fmt/format.h>

#include "platform/core/log.h"
#include "platform/storage/asset_folder.h"
#include "platform/storage/bounded_json.h"

namespace game {
namespace {

using nlohmann::json;

// The float as the shortest decimal that reads back as it (0.3, not 0.30000001192092896).
double Decimal(float value) {
    // Infinity and NaN pass through here, but JSON has no form for them: they are written as null,
    // which the reader refuses.
    return std::stod(fmt::format("{}", value));
}

// A number a float holds: beyond its range the conversion is undefined (and would give inf).
bool IsFloat(const json& value) {
    // The type test must come first, since get<double> throws on anything but a number. Whole
    // numbers pass too, so 3 is fine for a float field.
    return value.is_number() &&
           std::fabs(value.get<double>()) <= static_cast<double>(std::numeric_limits<float>::max());
}

// A whole number an int holds.
bool IsInt(const json& value) {
    // The parser stores non-negative whole numbers as unsigned. They are compared as such because
    // a huge one, 18446744073709551615, would turn into -1 as a signed value and pass.
    if (value.is_number_unsigned()) {
        return value.get<std::uint64_t>() <=
               static_cast<std::uint64_t>(std::numeric_limits<int>::max());
    }
    // Reached by negative numbers and by other types. 2.0 is stored as a floating-point number and
    // so is refused.
    return value.is_number_integer() &&
           value.get<std::int64_t>() >= std::numeric_limits<int>::min() &&
           value.get<std::int64_t>() <= std::numeric_limits<int>::max();
}

bool IsNumberArray(const json& value, std::size_t size) {
    // The exact size matters: callers index the elements without another check.
    if (!value.is_array() || value.size() != size) return false;
    return std::all_of(value.begin(), value.end(), IsFloat);
}

}  // namespace

SceneSettingsReader::SceneSettingsReader(const json& object, std::string_view source)
    : object_(object), source_(source) {}

const json* SceneSettingsReader::Find(std::string_view key) {
    // Noted even when the key is absent, since Finish treats every key not in this list as
    // unknown.
    used_.emplace_back(key);
    if (!object_.is_object()) return nullptr;
    const auto it = object_.find(key);
    return it == object_.end() ? nullptr : &*it;
}

void SceneSettingsReader::WrongType(std::string_view key, std::string_view wanted) {
    // Only counts and logs; the caller leaves its field untouched.
    ++errors_;
    engine::Log::Error("scene settings {}: \"{}\" should be {}; its default stays", source_, key,
                       wanted);
}

// `value` holds the default on entry. A missing key keeps it silently, while a key of the wrong
// type, null included, keeps it and counts as an error. The other overloads follow the same rule.
void SceneSettingsReader::operator()(std::string_view key, float& value) {
    if (const json* v = Find(key)) {
        if (IsFloat(*v)) {
            value = v->get<float>();
        } else {
            WrongType(key, "a number");
        }
    }
}

void SceneSettingsReader::operator()(std::string_view key, int& value) {
    if (const json* v = Find(key)) {
        if (IsInt(*v)) {
            value = v->get<int>();
        } else {
            WrongType(key, "a whole number");
        }
    }
}

void SceneSettingsReader::operator()(std::string_view key, bool& value) {
    if (const json* v = Find(key)) {
        if (v->is_boolean()) {
            value = v->get<bool>();
        } else {
            WrongType(key, "true or false");
        }
    }
}

void SceneSettingsReader::operator()(std::string_view key, std::string& value) {
    if (const json* v = Find(key)) {
        if (v->is_string()) {
            value = v->get<std::string>();
        } else {
            WrongType(key, "a text");
        }
    }
}

void SceneSettingsReader::operator()(std::string_view key, engine::Vec2& value) {
    if (const json* v = Find(key)) {
        // The whole array is checked before anything is written, so a vector is never half file
        // and half default.
        if (IsNumberArray(*v, 2)) {
            value = {(*v)[0].get<float>(), (*v)[1].get<float>()};
        } else {
            WrongType(key, "an array of 2 numbers");
        }
    }
}

void SceneSettingsReader::operator()(std::string_view key, engine::Vec3& value) {
    if (const json* v = Find(key)) {
        if (IsNumberArray(*v, 3)) {
            value = {(*v)[0].get<float>(), (*v)[1].get<float>(), (*v)[2].get<float>()};
        } else {
            WrongType(key, "an array of 3 numbers");
        }
    }
}

void SceneSettingsReader::operator()(std::string_view key, engine::Vec4& value) {
    if (const json* v = Find(key)) {
        if (IsNumberArray(*v, 4)) {
            value = {(*v)[0].get<float>(), (*v)[1].get<float>(), (*v)[2].get<float>(),
                     (*v)[3].get<float>()};
        } else {
            WrongType(key, "an array of 4 numbers (red, green, blue, alpha)");
        }
    }
}

void SceneSettingsReader::operator()(std::string_view key, std::vector<float>& value) {
    if (const json* v = Find(key)) {
        // Passing the array's own size allows any length. An empty array is valid and replaces the
        // default list with an empty one.
        if (v->is_array() && IsNumberArray(*v, v->size())) {
            value = v->get<std::vector<float>>();
        } else {
            WrongType(key, "an array of numbers");
        }
    }
}

void SceneSettingsReader::operator()(std::string_view key, std::vector<int>& value) {
    if (const json* v = Find(key)) {
        const bool ok = v->is_array() && std::all_of(v->begin(), v->end(), IsInt);
        if (ok) {
            value = v->get<std::vector<int>>();
        } else {
            WrongType(key, "an array of whole numbers");
        }
    }
}

void SceneSettingsReader::operator()(std::string_view key, std::vector<engine::Vec3>& value) {
    if (const json* v = Find(key)) {
        const bool ok = v->is_array() && std::all_of(v->begin(), v->end(), [](const json& e) {
                            return IsNumberArray(e, 3);
                        });
        // Leaves before the list is cleared, so one bad point keeps the entire default list.
        if (!ok) {
            WrongType(key, "an array of [x, y, z] arrays");
            return;
        }
        // Without this the file's points would be added after the default ones.
        value.clear();
        for (const json& e : *v)
            value.push_back({e[0].get<float>(), e[1].get<float>(), e[2].get<float>()});
    }
}

// Call it after the last field has been read: a key not asked for by then is reported as unknown.
// Returns the errors of the whole reading, wrong types included.
int SceneSettingsReader::Finish() {
    // Find gave nothing for each field in this case, so this is the one error reported.
    if (!object_.is_object()) {
        ++errors_;
        engine::Log::Error("scene settings {}: the file is not a JSON object; every default stays",
                           source_);
        return errors_;
    }
    for (const auto& [key, value] : object_.items()) {
        if (std::find(used_.begin(), used_.end(), key) != used_.end()) continue;
        ++errors_;
        engine::Log::Error("scene settings {}: unknown key \"{}\" ignored", source_, key);
    }
    return errors_;
}

void SceneSettingsWriter::Put(std::string_view key, float value) {
    // Assigning through the key means a second Put of the same key replaces the first.
    object[std::string(key)] = Decimal(value);
}
void SceneSettingsWriter::Put(std::string_view key, int value) {
    object[std::string(key)] = value;
}
void SceneSettingsWriter::Put(std::string_view key, bool value) {
    object[std::string(key)] = value;
}
void SceneSettingsWriter::Put(std::string_view key, const std::string& value) {
    object[std::string(key)] = value;
}
void SceneSettingsWriter::Put(std::string_view key, engine::Vec2 value) {
    // A braced list of numbers becomes a JSON array, the form the reader expects.
    object[std::string(key)] = {Decimal(value.x), Decimal(value.y)};
}
void SceneSettingsWriter::Put(std::string_view key, engine::Vec3 value) {
    object[std::string(key)] = {Decimal(value.x), Decimal(value.y), Decimal(value.z)};
}
void SceneSettingsWriter::Put(std::string_view key, engine::Vec4 value) {
    object[std::string(key)] = {Decimal(value.x), Decimal(value.y), Decimal(value.z),
                                Decimal(value.w)};
}
void SceneSettingsWriter::Put(std::string_view key, const std::vector<float>& value) {
    // Made an array explicitly, so that an empty list is written as [] and not as null, which the
    // reader would refuse.
    json list = json::array();
    for (float v : value)
        list.push_back(Decimal(v));
    object[std::string(key)] = std::move(list);
}
void SceneSettingsWriter::Put(std::string_view key, const std::vector<int>& value) {
    object[std::string(key)] = value;
}
void SceneSettingsWriter::Put(std::string_view key, const std::vector<engine::Vec3>& value) {
    json list = json::array();
    for (const engine::Vec3& v : value)
        list.push_back({Decimal(v.x), Decimal(v.y), Decimal(v.z)});
    object[std::string(key)] = std::move(list);
}

std::string SceneSettingsWriter::Text() const {
    // One key a line, each value on its line: easy to read and to change by hand.
    std::string text = "{\n";
    // Counts down to leave out the comma after the last entry, which JSON forbids: with two keys,
    // the first leaves 1 and gets a comma, the second leaves 0 and gets none.
    std::size_t left = object.size();
    for (const auto& [key, value] : object.items()) {
        // Dumping the key as JSON adds its quotes and escapes special characters.
        text += "  " + json(key).dump() + ": " + value.dump() + (--left > 0 ? ",\n" : "\n");
    }
    return text + "}\n";
}

// A missing file is normal and gives nothing without a log entry; an unreadable or damaged one
// also gives nothing, but is logged.
std::optional<json> ReadSceneSettingsFile(std::string_view scene) {
    const std::filesystem::path path = engine::AssetPath("scenes/" + std::string(scene) + ".json");
    std::error_code missing;
    // The error_code form does not throw; a path that cannot be examined counts as missing.
    if (!std::filesystem::exists(path, missing)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // Also catches a file that exists but could not be opened.
    if (!in) {
        engine::Log::Error("scene settings {}: cannot read {}; every default stays", scene,
                           path.string());
        return std::nullopt;
    }
    std::string error;
    // Valid JSON that is not an object is still returned; Finish reports that case.
    std::optional<json> parsed = engine::ParseJsonBounded(text.str(), &error);
    if (!parsed) {
        engine::Log::Error("scene settings {}: {} is damaged ({}); every default stays", scene,
                           path.string(), error);
    }
    return parsed;
}

}  // namespace game
