#include "app/replay.h"

#include <stdlib.h>

#include <algorithm>
#include <sstream>
#include <system_error>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/core/log.h"
#include "platform/storage/bounded_json.h"

namespace app {
namespace {

using nlohmann::json;

// Runs before everything else of a frame's input: the scripted input and the input system.
constexpr int kHookOrder = -100;
constexpr const char* kKind = "survival-days replay";
// Files of the data folder a run starts from; the save record and the flags, the service and
// remote settings. The analytics log is an output, not an input.
constexpr const char* kStartFiles[] = {"prefs.json", "services.json", "remote_config.json"};

const char* InputName(engine::InputEvent::Kind kind) {
    switch (kind) {
        case engine::InputEvent::Kind::Finger:
            return "finger";
        case engine::InputEvent::Kind::Cancel:
            return "cancel";
        case engine::InputEvent::Kind::Key:
            return "key";
        case engine::InputEvent::Kind::MouseButton:
            return "mouse";
        case engine::InputEvent::Kind::Back:
            return "back";
    }
    return "finger";
}

std::optional<engine::InputEvent::Kind> InputKind(std::string_view name) {
    using K = engine::InputEvent::Kind;
    for (const K kind : {K::Finger, K::Cancel, K::Key, K::MouseButton, K::Back}) {
        if (name == InputName(kind)) return kind;
    }
    return std::nullopt;
}

json ClockJson(const engine::CalendarTime& t) {
    return json::array({t.year, t.month, t.day, t.hour, t.minute, t.second});
}

bool ReadHeader(const json& j, ReplayHeader& h, std::string& why) {
    if (!j.is_object() || j.value("kind", std::string()) != kKind) {
        why = "it is not a recording of this game";
        return false;
    }
    try {
        h.format = j.at("format").get<int>();
        if (h.format != kReplayFormat) {
            why = "it is in recording format " + std::to_string(h.format) + "; this build reads " +
                  std::to_string(kReplayFormat);
            return false;
        }
        h.version = j.at("version").get<std::string>();
        h.seed = j.at("seed").get<std::uint64_t>();
        h.autoplay = j.value("autoplay", false);
        h.careless = j.value("careless", false);
        h.scene = j.value("scene", std::string());
        if (j.contains("levels") && !j.at("levels").is_null()) h.levels = j.at("levels").get<int>();
        const json& c = j.at("clock");
        h.clock = {c.at(0).get<int>(), c.at(1).get<int>(), c.at(2).get<int>(),
                   c.at(3).get<int>(), c.at(4).get<int>(), c.at(5).get<int>()};
        for (const auto& [name, text] : j.value("files", json::object()).items()) {
            const bool known = std::find(std::begin(kStartFiles), std::end(kStartFiles), name) !=
                               std::end(kStartFiles);
            if (!known) {
                why = "its header names an unexpected file '" + name + "'";
                return false;
            }
            h.files[name] = text.get<std::string>();
        }
    } catch (const std::exception& e) {
        why = std::string("its header is damaged (") + e.what() + ")";
        return false;
    }
    return true;
}

bool ReadEntry(const json& j, Replay& replay, std::string& why) {
    try {
        const std::uint64_t frame = j.at("f").get<std::uint64_t>();
        if (frame < replay.lastFrame) {
            why = "its frames go backwards";
            return false;
        }
        replay.lastFrame = frame;
        if (j.contains("dt")) {
            const double dt = j.at("dt").get<double>();
            if (!(dt > 0.0 && dt < 10.0)) {
                why = "a frame step of " + std::to_string(dt) + " s";
                return false;
            }
            replay.steps.emplace_back(frame, dt);
        } else if (j.contains("in")) {
            const auto kind = InputKind(j.at("in").get<std::string>());
            if (!kind) {
                why = "an unknown input '" + j.at("in").get<std::string>() + "'";
                return false;
            }
            ReplayEntry e;
            e.frame = frame;
            e.input.kind = *kind;
            e.input.frame = frame;
            e.input.down = j.value("down", false);
            e.input.code = j.value("code", 0);
            e.input.position = {j.value("x", 0.0f), j.value("y", 0.0f)};
            replay.entries.push_back(e);
        } else if (j.contains("app")) {
            const std::string app = j.at("app").get<std::string>();
            if (app != "pause" && app != "focus") {
                why = "an unknown application event '" + app + "'";
                return false;
            }
            ReplayEntry e;
            e.frame = frame;
            e.kind = app == "pause" ? ReplayEntry::Kind::Pause : ReplayEntry::Kind::Focus;
            e.on = j.at("on").get<bool>();
            replay.entries.push_back(e);
        } else if (j.value("end", false)) {
            replay.complete = true;
        } else {
            why = "a line of an unknown kind";
            return false;
        }
    } catch (const std::exception& e) {
        why = std::string("a damaged line (") + e.what() + ")";
        return false;
    }
    return true;
}

}  // namespace

std::map<std::string, std::string> ReadStartFiles(const std::filesystem::path& dataDir) {
    std::map<std::string, std::string> files;
    for (const char* name : kStartFiles) {
        std::ifstream in(dataDir / name, std::ios::binary);
        if (!in) continue;
        std::ostringstream text;
        text << in.rdbuf();
        files[name] = text.str();
    }
    return files;
}

ScratchFolder::~ScratchFolder() {
    std::error_code ignored;
    if (!path_.empty() && remove_) std::filesystem::remove_all(path_, ignored);
}

bool ScratchFolder::Make(const std::map<std::string, std::string>& files, std::string* error,
                         const std::filesystem::path& keep) {
    std::error_code failure;
    if (!keep.empty()) {
        // A folder of the caller's: never one that holds anything (a player's saves).
        if (std::filesystem::exists(keep, failure) && !std::filesystem::is_empty(keep, failure)) {
            if (error) *error = keep.string() + " is not empty; a replay needs a new folder";
            return false;
        }
        std::filesystem::create_directories(keep, failure);
        if (failure) {
            if (error) *error = "cannot make " + keep.string() + ": " + failure.message();
            return false;
        }
        path_ = keep;
        remove_ = false;
    } else {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "survival-days-replay-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            if (error) *error = "cannot make a scratch folder under " + pattern;
            return false;
        }
        path_ = pattern;
    }
    for (const auto& [name, text] : files) {
        std::ofstream out(path_ / name, std::ios::binary);
        out << text;
        if (!out) {
            if (error) *error = "cannot write " + (path_ / name).string();
            return false;
        }
    }
    return true;
}

Recorder* Recorder::Start(engine::Engine& engine, const std::filesystem::path& file,
                          const ReplayHeader& header, std::string* error) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) {
        if (error) *error = "cannot write the recording " + file.string();
        return nullptr;
    }
    json h = {{"kind", kKind},
              {"format", header.format},
              {"version", header.version},
              {"seed", header.seed},
              {"autoplay", header.autoplay},
              {"careless", header.careless},
              {"scene", header.scene},
              {"levels", header.levels ? json(*header.levels) : json(nullptr)},
              {"clock", ClockJson(header.clock)},
              {"files", header.files}};
    out << h.dump() << "\n" << std::flush;
    if (!out) {
        if (error) *error = "cannot write the recording " + file.string();
        return nullptr;
    }
    return &engine.Emplace<Recorder>(engine, std::move(out));
}

Recorder::Recorder(engine::Engine& engine, std::ofstream out)
    : engine_(engine), out_(std::move(out)) {
    // The frame's step, written when it changes.
    hook_ = engine_.AddHook(
        engine::FramePhase::Input,
        [this] {
            lastFrame_ = engine_.clock().frameCount();
            const double dt = engine_.clock().realDelta();
            if (dt == lastStep_) return;
            lastStep_ = dt;
            Write(json{{"f", lastFrame_}, {"dt", dt}}.dump());
        },
        kHookOrder - 1);
    if (auto* input = engine_.Get<engine::InputSystem>()) {
        input->SetTap([this](const engine::InputEvent& e) {
            json line = {{"f", e.frame}, {"in", InputName(e.kind)}};
            if (e.kind == engine::InputEvent::Kind::Finger) {
                line.update(
                    {{"id", e.code}, {"down", e.down}, {"x", e.position.x}, {"y", e.position.y}});
            } else if (e.kind == engine::InputEvent::Kind::Key) {
                line.update({{"code", e.code}, {"down", e.down}});
            } else if (e.kind == engine::InputEvent::Kind::MouseButton) {
                line.update({{"code", e.code}, {"down", e.down}});
            }
            Write(line.dump());
        });
    }
    engine_.appEventTap = [this](engine::Engine::AppEvent event, bool on) {
        Write(json{
            {"f", engine_.clock().frameCount() + 1},
            {"app", event == engine::Engine::AppEvent::Pause ? "pause" : "focus"},
            {"on",
             on}}.dump());
    };
}

Recorder::~Recorder() {
    engine_.RemoveHook(hook_);
    if (auto* input = engine_.Get<engine::InputSystem>()) input->SetTap({});
    engine_.appEventTap = nullptr;
    Write(json{{"f", lastFrame_}, {"end", true}}.dump());
}

void Recorder::Write(const std::string& line) {
    // Each line reaches the file at once: a run killed at any moment leaves whole lines.
    out_ << line << "\n" << std::flush;
}

std::optional<Replay> LoadReplay(const std::filesystem::path& file, std::string* error) {
    auto fail = [&](const std::string& why) -> std::optional<Replay> {
        if (error) *error = file.string() + ": " + why;
        return std::nullopt;
    };
    std::ifstream in(file, std::ios::binary);
    if (!in) return fail("cannot be read");
    std::ostringstream whole;
    whole << in.rdbuf();
    const std::string text = whole.str();
    if (text.empty()) return fail("is empty");

    Replay replay;
    std::size_t start = 0;
    int lineNumber = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        const bool cut = end == std::string::npos;  // the last line of a killed run
        const std::string_view line(text.data() + start, (cut ? text.size() : end) - start);
        start = cut ? text.size() : end + 1;
        ++lineNumber;
        std::string why;
        const std::optional<json> j = engine::ParseJsonBounded(line, &why, 8);
        if (!j) {
            if (cut && lineNumber > 1) {
                engine::Log::Warning("replay: the last line of {} is cut short; it is left out",
                                     file.string());
                break;
            }
            return fail("line " + std::to_string(lineNumber) + " is damaged (" + why + ")");
        }
        if (lineNumber == 1) {
            if (!ReadHeader(*j, replay.header, why)) return fail(why);
            continue;
        }
        if (!ReadEntry(*j, replay, why)) {
            return fail("line " + std::to_string(lineNumber) + ": " + why);
        }
    }
    if (lineNumber < 1) return fail("has no header");
    if (replay.steps.empty()) return fail("holds no frames");
    return replay;
}

Replayer::Replayer(engine::Engine& engine, Replay replay)
    : engine_(engine), replay_(std::move(replay)) {
    hook_ = engine_.AddHook(
        engine::FramePhase::Input, [this] { Feed(); }, kHookOrder);
}

Replayer::~Replayer() {
    engine_.RemoveHook(hook_);
}

double Replayer::StepOf(std::int64_t frameIndex) {
    const std::uint64_t frame = static_cast<std::uint64_t>(frameIndex) + 1;
    if (step_ < replay_.steps.size() && replay_.steps[step_].first > frame) step_ = 0;
    while (step_ + 1 < replay_.steps.size() && replay_.steps[step_ + 1].first <= frame)
        ++step_;
    return replay_.steps[step_].second;
}

void Replayer::Feed() {
    const std::uint64_t frame = engine_.clock().frameCount();
    engine::InputSystem* input = engine_.Get<engine::InputSystem>();
    while (next_ < replay_.entries.size() && replay_.entries[next_].frame <= frame) {
        const ReplayEntry& e = replay_.entries[next_++];
        if (e.kind == ReplayEntry::Kind::Input) {
            if (input != nullptr) input->Feed(e.input);
        } else if (e.kind == ReplayEntry::Kind::Pause) {
            engine_.SendApplicationPause(e.on);
        } else {
            engine_.SendApplicationFocus(e.on);
        }
    }
    if (frame >= replay_.lastFrame) engine_.RequestQuit();  // the recording ends here
}

}  // namespace app
