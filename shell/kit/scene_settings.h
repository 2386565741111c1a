#pragma once
// A mini-game's scene settings: a struct of numbers, colours and timings whose defaults are in
// code, overridden by `assets/scenes/<scene>.json` when that file exists. The struct lists its
// fields once:
//
//     struct MySettings {
//         float speed = 4.0f;
//         engine::Vec4 color{1, 0, 0, 1};
//         template <typename Visitor> void Describe(Visitor& v) {
//             v("speed", speed);
//             v("color", color);
//         }
//     };
//     MySettings s = LoadSceneSettings<MySettings>("MyScene");
//
// Vectors and colours are JSON arrays of numbers. A key the struct does not have, or a value of
// the wrong type, is one logged error naming the key; that field keeps its default. A damaged or
// too deeply nested file is one logged error and every default stays.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/math.h"

namespace game {

// Reads described fields from one JSON object, remembering which keys it used.
class SceneSettingsReader {
  public:
    SceneSettingsReader(const nlohmann::json& object, std::string_view source);

    void operator()(std::string_view key, float& value);
    void operator()(std::string_view key, int& value);
    void operator()(std::string_view key, bool& value);
    void operator()(std::string_view key, std::string& value);
    void operator()(std::string_view key, engine::Vec2& value);
    void operator()(std::string_view key, engine::Vec3& value);
    void operator()(std::string_view key, engine::Vec4& value);
    void operator()(std::string_view key, std::vector<float>& value);
    void operator()(std::string_view key, std::vector<int>& value);
    void operator()(std::string_view key, std::vector<engine::Vec3>& value);

    // Logs every key of the object that no field asked for; returns how many errors there were.
    int Finish();
    int errors() const { return errors_; }

  private:
    const nlohmann::json* Find(std::string_view key);
    void WrongType(std::string_view key, std::string_view wanted);

    const nlohmann::json& object_;
    std::string source_;
    std::vector<std::string> used_;
    int errors_ = 0;
};

// Writes described fields into one JSON object (the shipped files are made from the defaults).
class SceneSettingsWriter {
  public:
    template <typename T>
    void operator()(std::string_view key, const T& value) {
        Put(key, value);
    }
    nlohmann::json object = nlohmann::json::object();
    // The object as the text of a settings file.
    std::string Text() const;

  private:
    void Put(std::string_view key, float value);
    void Put(std::string_view key, int value);
    void Put(std::string_view key, bool value);
    void Put(std::string_view key, const std::string& value);
    void Put(std::string_view key, engine::Vec2 value);
    void Put(std::string_view key, engine::Vec3 value);
    void Put(std::string_view key, engine::Vec4 value);
    void Put(std::string_view key, const std::vector<float>& value);
    void Put(std::string_view key, const std::vector<int>& value);
    void Put(std::string_view key, const std::vector<engine::Vec3>& value);
};

// The settings file of `scene` as a JSON object: nothing when there is none (quietly) or it
// cannot be used (logged).
std::optional<nlohmann::json> ReadSceneSettingsFile(std::string_view scene);

// Overrides `settings` from the scene's file; the number of errors logged (0 without a file).
template <typename Settings>
int ApplySceneSettings(const nlohmann::json& object, std::string_view source, Settings& settings) {
    SceneSettingsReader reader(object, source);
    settings.Describe(reader);
    return reader.Finish();
}

template <typename Settings>
Settings LoadSceneSettings(std::string_view scene) {
    Settings settings;
    if (std::optional<nlohmann::json> file = ReadSceneSettingsFile(scene)) {
        ApplySceneSettings(*file, scene, settings);
    }
    return settings;
}

// The settings as the JSON text of a settings file.
template <typename Settings>
std::string DumpSceneSettings(Settings settings) {
    SceneSettingsWriter writer;
    settings.Describe(writer);
    return writer.Text();
}

}  // namespace game
