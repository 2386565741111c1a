/*
 * Records a run as lines of JSON and plays such a recording back. The Recorder listens to frame
 * steps, input, application events, scene changes and calendar reads, and sends them to a file, to
 * a journal in memory, or to both; ReplayText later turns the journal into the same lines.
 * LoadReplay parses them into a Replay, whose lists the Replayer walks by frame number while the
 * engine runs. Both sides depend on the lists staying in frame order, and both take over the wall
 * clock, so a Recorder made during a replay must get its calendar from the Replayer.
 */
#include "app/replay.h"

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <sstream>
#include <system_error>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/core/log.h"
#include "platform/input/scripted_input.h"
#include "platform/services/ad_network.h"
#include "platform/services/app_open_ads.h"
#include "platform/storage/bounded_json.h"
#include "platform/storage/file_ops.h"

namespace app {
namespace {

using nlohmann::json;

// Runs before everything else of a frame's input: the scripted input and the input system.
constexpr int kHookOrder = -100;
// ReadHeader refuses a file whose first line does not carry exactly this text, so changing it
// makes existing recordings unreadable.
constexpr const char* kKind = "survival-days replay";
// Files of the data folder a run starts from; the save record and the flags, the service and
// remote settings. The analytics log is an output, not an input.
constexpr const char* kStartFiles[] = {"prefs.json", "services.json", "remote_config.json"};

// These names are the file format: InputKind compares against them when a recording is read, so
// renaming one breaks the recordings that hold it.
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

// Tries each kind's written name in turn, which keeps reading and writing in step. A new kind must
// join this list as well as the switch in InputName, or its lines are refused on loading.
std::optional<engine::InputEvent::Kind> InputKind(std::string_view name) {
    using K = engine::InputEvent::Kind;
    for (const K kind : {K::Finger, K::Cancel, K::Key, K::MouseButton, K::Back}) {
        if (name == InputName(kind)) return kind;
    }
    return std::nullopt;
}

// The order of the six numbers is the format, and ClockOf reads them back by position: 01:30:12 on
// 25 December 2026 is [2026,12,25,1,30,12].
json ClockJson(const engine::CalendarTime& t) {
    return json::array({t.year, t.month, t.day, t.hour, t.minute, t.second});
}

// A missing element or a value that is not a number throws; ReadHeader and ReadEntry call this
// inside their try blocks and report the line as damaged.
engine::CalendarTime ClockOf(const json& c) {
    return {c.at(0).get<int>(), c.at(1).get<int>(), c.at(2).get<int>(),
            c.at(3).get<int>(), c.at(4).get<int>(), c.at(5).get<int>()};
}

// The device's local calendar, read past any override (the recording's own).
engine::CalendarTime SystemCalendar() {
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    // The C library counts years from 1900 and months from 0, so a tm_year of 126 and a tm_mon of
    // 11 become 2026 and 12.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
            local.tm_hour,        local.tm_min,     local.tm_sec};
}

// --- the lines of a recording, as the recorder streams them and a saved journal writes them

json HeaderJson(const ReplayHeader& header) {
    // The optional fields are written as null when unset, and ReadHeader treats null like a
    // missing key, so "not set" survives the round trip instead of turning into 0 or false.
    return {{"kind", kKind},
            {"format", kReplayFormat},
            {"version", header.version},
            {"seed", header.seed},
            {"autoplay", header.autoplay},
            {"careless", header.careless},
            {"scene", header.scene},
            {"levels", header.levels ? json(*header.levels) : json(nullptr)},
            {"adsClose", header.adsClose ? json(*header.adsClose) : json(nullptr)},
            {"clock", ClockJson(header.clock)},
            {"files", header.files}};
}

// The JSON library writes a double with enough digits to read back the same value, so a replay
// steps by exactly the recorded time.
std::string StepLine(std::uint64_t frame, double dt) {
    return json{{"f", frame}, {"dt", dt}}.dump();
}

std::string InputLine(const engine::InputEvent& e) {
    json line = {{"f", e.frame}, {"in", InputName(e.kind)}};
    // Cancel and Back have nothing beyond their frame and name, so they keep the short line;
    // ReadEntry fills in zeros and false for what is absent.
    if (e.kind == engine::InputEvent::Kind::Finger) {
        line.update({{"id", e.code}, {"down", e.down}, {"x", e.position.x}, {"y", e.position.y}});
    } else if (e.kind == engine::InputEvent::Kind::Key ||
               e.kind == engine::InputEvent::Kind::MouseButton) {
        line.update({{"code", e.code}, {"down", e.down}});
    }
    return line.dump();
}

std::string EntryLine(const ReplayEntry& e) {
    if (e.kind == ReplayEntry::Kind::Input) return InputLine(e.input);
    return json{{"f", e.frame},
                {"app", e.kind == ReplayEntry::Kind::Pause ? "pause" : "focus"},
                {"on", e.on}}
        .dump();
}

std::string ClockLine(std::uint64_t frame, const engine::CalendarTime& t) {
    return json{{"f", frame}, {"clock", ClockJson(t)}}.dump();
}

std::string SceneLine(std::uint64_t frame, const std::string& scene) {
    return json{{"f", frame}, {"scene", scene}}.dump();
}

std::string EndLine(std::uint64_t frame) {
    return json{{"f", frame}, {"end", true}}.dump();
}

// Stands for "nothing left in this list" in ReplayText. As the largest 64-bit value it loses every
// std::min against a real frame.
constexpr std::uint64_t kNone = ~std::uint64_t{0};

std::uint64_t FrameOf(const ReplayEntry& e) {
    return e.frame;
}
// Steps, clocks and scenes are pairs with the frame first; this overload lets the merge in
// ReplayText treat them like entries.
template <typename T>
std::uint64_t FrameOf(const std::pair<std::uint64_t, T>& item) {
    return item.first;
}

// "20261225T013012Z": the UTC time of now (ISO 8601's basic form, which a file name may hold).
std::string UtcStamp() {
    const std::time_t t = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&t, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

// A scene name as part of a file name: letters, digits, '-' and '_' only.
std::string FileSafe(const std::string& name) {
    // "Level 2/b" becomes "Level_2_b", so a scene name cannot add a folder to the path. The check
    // goes byte by byte, so a letter that takes two bytes in UTF-8 becomes two underscores.
    std::string safe = name.empty() ? std::string("game") : name;
    for (char& c : safe) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '-' || c == '_';
        if (!plain) c = '_';
    }
    return safe;
}

bool ReadHeader(const json& j, ReplayHeader& h, std::string& why) {
    if (!j.is_object() || j.value("kind", std::string()) != kKind) {
        why = "it is not a recording of this game";
        return false;
    }
    try {
        // The format is checked before the other required fields, so a recording in an unsupported
        // format is reported as such and not as damaged.
        h.format = j.at("format").get<int>();
        if (h.format < kOldestReplayFormat || h.format > kReplayFormat) {
            why = "it is in recording format " + std::to_string(h.format) + "; this build reads " +
                  std::to_string(kOldestReplayFormat) + " to " + std::to_string(kReplayFormat);
            return false;
        }
        h.version = j.at("version").get<std::string>();
        h.seed = j.at("seed").get<std::uint64_t>();
        // Fields read with value() may be absent and then take the default given here; format,
        // version, seed and clock use at(), which throws without them.
        h.autoplay = j.value("autoplay", false);
        h.careless = j.value("careless", false);
        h.scene = j.value("scene", std::string());
        if (j.contains("levels") && !j.at("levels").is_null()) h.levels = j.at("levels").get<int>();
        if (j.contains("adsClose") && !j.at("adsClose").is_null())
            h.adsClose = j.at("adsClose").get<bool>();
        h.clock = ClockOf(j.at("clock"));
        // Held here: iterating the items of a temporary would read a destroyed object.
        const json files = j.value("files", json::object());
        for (const auto& [name, text] : files.items()) {
            // ScratchFolder::Make uses these names as paths under its folder. Accepting just the
            // start files keeps a header naming "../x" from writing elsewhere.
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

// Adds one line to the list its key belongs to, trying dt, in, app, scene, clock and end in that
// order. On false, the replay may already hold a changed lastFrame, so the caller must drop it, as
// LoadReplay does.
bool ReadEntry(const json& j, Replay& replay, std::string& why) {
    try {
        const std::uint64_t frame = j.at("f").get<std::uint64_t>();
        // Equal frames are fine, since one frame can have a step, a scene and several inputs.
        // Going backwards is not: CalendarAt searches by halves and the Replayer's cursors stop at
        // the first later frame, so both need sorted lists.
        if (frame < replay.lastFrame) {
            why = "its frames go backwards";
            return false;
        }
        // The end line passes through here too, which makes lastFrame the last frame of the run
        // even when nothing else happened in it.
        replay.lastFrame = frame;
        if (j.contains("dt")) {
            const double dt = j.at("dt").get<double>();
            // Both limits are excluded: 0 would stop time, and 10 is already refused. Written as a
            // negation, the test would also refuse a NaN, for which both comparisons are false.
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
            // A finger's number is its "id"; keys and buttons carry a "code".
            e.input.code =
                *kind == engine::InputEvent::Kind::Finger ? j.value("id", 0) : j.value("code", 0);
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
        } else if (j.contains("scene")) {
            replay.scenes.emplace_back(frame, j.at("scene").get<std::string>());
        } else if (j.contains("clock")) {
            replay.clocks.emplace_back(frame, ClockOf(j.at("clock")));
        } else if (j.value("end", false)) {
            // Only the end line sets this. A recording without one still loads, with complete left
            // as it was.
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

// Keeps each file's text byte for byte. A file that cannot be opened gets no entry, so a replay
// starts without it too instead of finding an empty one.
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
    // A folder handed in by the caller has remove_ false and stays. The error_code overload keeps
    // a failed removal from throwing out of the destructor.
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
        // mkdtemp creates the folder and overwrites the six X's in place, so afterwards the string
        // holds the real path; that is why it gets a writable buffer.
        if (::mkdtemp(pattern.data()) == nullptr) {
            if (error) *error = "cannot make a scratch folder under " + pattern;
            return false;
        }
        // Set before the files are written, so the destructor also removes a temporary folder that
        // a failed write left half filled.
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

// Opens the file and writes the header before the Recorder exists, so a path that cannot be
// written returns null with no hook, tap or clock override put in place. Without a file name the
// stream stays closed and only the journal, if asked for, is kept.
Recorder* Recorder::Start(engine::Engine& engine, const ReplayHeader& header, const Sinks& sinks,
                          std::string* error) {
    std::ofstream out;
    if (!sinks.file.empty()) {
        out.open(sinks.file, std::ios::binary | std::ios::trunc);
        if (out) out << HeaderJson(header).dump() << "\n" << std::flush;
        if (!out) {
            if (error) *error = "cannot write the recording " + sinks.file.string();
            return nullptr;
        }
    }
    return &engine.Emplace<Recorder>(engine, header, std::move(out), sinks);
}

// Connects the recorder to its sources. The input hook has order -101, one ahead of the Replayer's
// -100, so OnFrame has moved lastFrame_ on before replayed events arrive, and their lines are
// written in the frame they belong to.
Recorder::Recorder(engine::Engine& engine, const ReplayHeader& header, std::ofstream out,
                   const Sinks& sinks)
    : engine_(engine),
      out_(std::move(out)),
      toFile_(!sinks.file.empty()),
      journalLimit_(sinks.journalLimit),
      calendar_(header.clock),
      calendarSource_(sinks.calendar ? sinks.calendar : SystemCalendar) {
    if (sinks.journal) {
        journal_.emplace();
        journal_->header = header;
        journal_->header.format = kReplayFormat;
    }
    // The frame's step, written when it changes.
    hook_ = engine_.AddHook(
        engine::FramePhase::Input, [this] { OnFrame(); }, kHookOrder - 1);
    // The high order puts this after end-of-frame hooks of lower order, so an application event
    // sent by one of them still counts as inside the frame.
    endHook_ = engine_.AddHook(
        engine::FramePhase::EndOfFrame, [this] { inFrame_ = false; }, 1000);
    if (auto* input = engine_.Get<engine::InputSystem>()) {
        input->SetTap([this](const engine::InputEvent& e) { OnInput(e); });
    }
    engine_.appEventTap = [this](engine::Engine::AppEvent event, bool on) { OnApp(event, on); };
    // Frame 0 (the start, before the first frame) reads the header's time; later frames read
    // the system clock once each.
    calendarFrame_ = engine_.clock().frameCount();
    // This replaces any earlier override, including a Replayer's; main passes the Replayer's
    // calendar in through the sinks so that a recorded replay keeps reading the recorded time.
    engine::WallClock::Override([this] { return ReadCalendar(); });
}

Recorder::~Recorder() {
    engine_.RemoveHook(hook_);
    engine_.RemoveHook(endHook_);
    if (auto* input = engine_.Get<engine::InputSystem>()) input->SetTap({});
    engine_.appEventTap = nullptr;
    // The current override calls into this object, so it must be replaced before the object goes.
    // The clock then stays at the last time the recorder gave out.
    engine::WallClock::Override([last = calendar_] { return last; });
    // Lines held for a frame that never ran took no effect: they are left out.
    pending_.clear();
    Write(EndLine(lastFrame_));
}

void Recorder::OnFrame() {
    inFrame_ = true;
    lastFrame_ = engine_.clock().frameCount();
    const double dt = engine_.clock().realDelta();
    // Only changes are kept: steps of 0.016, 0.016 and 0.033 in frames 1 to 3 give lines for
    // frames 1 and 3, and StepOf carries the first value over frame 2. The comparison is exact,
    // because a rounded step would let a replay drift.
    if (dt != lastStep_) {
        lastStep_ = dt;
        if (journal_) {
            journal_->steps.emplace_back(lastFrame_, dt);
            CheckJournal();
        }
        if (toFile_) Write(StepLine(lastFrame_, dt));
    }
    // The name is taken at the start of the input phase, the same phase in which Feed compares it,
    // so a scene change shows up at the same frame in both runs.
    if (const std::string& scene = engine_.activeSceneName(); scene != scene_) {
        scene_ = scene;
        if (journal_) {
            journal_->scenes.emplace_back(lastFrame_, scene);
            CheckJournal();
        }
        if (toFile_) Write(SceneLine(lastFrame_, scene));
    }
    // Waiting lines go out after this frame's step and scene, once lastFrame_ has caught up with
    // them, which keeps the frames in the file from going backwards.
    for (const std::string& line : pending_)
        Write(line);
    pending_.clear();
}

void Recorder::OnInput(const engine::InputEvent& e) {
    if (journal_) {
        ReplayEntry entry;
        entry.frame = e.frame;
        entry.input = e;
        journal_->entries.push_back(entry);
        CheckJournal();
    }
    if (toFile_) Emit(e.frame, InputLine(e));
}

void Recorder::OnApp(engine::Engine::AppEvent event, bool on) {
    // Sent between two frames (the window's events) it belongs to the next frame; sent inside
    // one (a replay's, in its input phase) to that frame.
    ReplayEntry entry;
    // With the frame count at 41, an event between frames is marked 42, and one sent during frame
    // 41 is marked 41.
    entry.frame = engine_.clock().frameCount() + (inFrame_ ? 0 : 1);
    entry.kind = event == engine::Engine::AppEvent::Pause ? ReplayEntry::Kind::Pause
                                                          : ReplayEntry::Kind::Focus;
    entry.on = on;
    if (journal_) {
        journal_->entries.push_back(entry);
        CheckJournal();
    }
    if (toFile_) Emit(entry.frame, EntryLine(entry));
}

// Asks the source at most once per frame, so two reads in one frame cannot disagree, and records a
// time only when it differs from the last. As the calendar counts whole seconds, a game reading it
// every frame adds about one entry a second, not one a frame.
engine::CalendarTime Recorder::ReadCalendar() {
    const std::uint64_t frame = engine_.clock().frameCount();
    if (frame == calendarFrame_) return calendar_;
    calendarFrame_ = frame;
    const engine::CalendarTime now = calendarSource_();
    if (now == calendar_) return calendar_;
    calendar_ = now;
    if (journal_) {
        journal_->clocks.emplace_back(frame, now);
        CheckJournal();
    }
    if (toFile_) Emit(frame, ClockLine(frame, now));
    return calendar_;
}

void Recorder::Emit(std::uint64_t frame, const std::string& line) {
    // A pause marked 42 while lastFrame_ is 41 waits for OnFrame, because frame 42's step has not
    // been written yet.
    if (frame > lastFrame_) {
        pending_.push_back(line);
    } else {
        Write(line);
    }
}

void Recorder::Write(const std::string& line) {
    if (!toFile_) return;
    // Each line reaches the file at once: a run killed at any moment leaves whole lines.
    out_ << line << "\n" << std::flush;
}

// Estimates memory by what the vectors have reserved, not by what they use, since growth reserves
// ahead. The start files count in full because their text sits in the header.
std::size_t Recorder::journalBytes() const {
    if (!journal_) return 0;
    std::size_t files = 0;
    for (const auto& [name, text] : journal_->header.files)
        files += name.size() + text.size();
    return files + journal_->steps.capacity() * sizeof(journal_->steps[0]) +
           journal_->entries.capacity() * sizeof(ReplayEntry) +
           journal_->clocks.capacity() * sizeof(journal_->clocks[0]) +
           journal_->scenes.capacity() * sizeof(journal_->scenes[0]) +
           levelEnds_.capacity() * sizeof(LevelEnd);
}

// Runs after each addition to the journal. Past the limit the whole journal goes, because a replay
// needs the run from its first frame and a part of it would be useless. Callers must not touch
// journal_ afterwards without testing it again.
void Recorder::CheckJournal() {
    if (journalBytes() <= journalLimit_) return;
    engine::Log::Warning(
        "replay: the run's recording passed {} KB and stops; \"Save last game replay\" needs "
        "a new start of the game",
        journalLimit_ >> 10);
    journal_.reset();
    // Lets LastLevelText tell a recording that grew too long from one that was never kept;
    // journal_ is empty in both cases.
    journalFull_ = true;
}

void Recorder::LevelEnded(const std::string& scene) {
    levelEnds_.push_back({engine_.clock().frameCount(), scene});
}

// Gives the recording up to the last finished level, or nothing and a reason meant for the player.
// The full journal is tested first, since the next test would otherwise report it as a run without
// a recording.
std::optional<std::string> Recorder::LastLevelText(std::string* why) const {
    auto fail = [&](const char* reason) -> std::optional<std::string> {
        if (why) *why = reason;
        return std::nullopt;
    };
    if (journalFull_) return fail("this run is too long to keep; start the game again to record");
    if (!journal_) return fail("this run keeps no recording");
    if (levelEnds_.empty()) return fail("no level has finished yet");
    ReplayHeader header = journal_->header;
    // The replay plays every level from the start of the run to the end of the last one.
    header.levels = levelsEnded();
    // What happened after that level ended stays out of the text, though the journal keeps it for
    // a later save.
    return ReplayText(header, *journal_, levelEnds_.back().frame);
}

SavedReplay Recorder::SaveLastLevel(const std::filesystem::path& dataDir) const {
    std::string why;
    const std::optional<std::string> text = LastLevelText(&why);
    if (!text) return {false, "Could not save: " + why, {}};
    engine::Log::Info("replay: the run's recording holds {} bytes in memory after {} frames",
                      journalBytes(), lastFrame_);
    // Text exists only if a level has ended, so back() has an element here.
    return WriteReplayFile(dataDir, levelEnds_.back().scene, *text);
}

// Writes the header, then merges the sorted lists, taking the lowest frame each time, and closes
// with an end line. With steps at frames 1 and 5, a scene at 1, an input at 3 and a lastFrame of
// 4, the lines are step 1, scene 1, input 3, end 4; step 5 is left out.
std::string ReplayText(const ReplayHeader& header, const Replay& replay, std::uint64_t lastFrame) {
    std::string text = HeaderJson(header).dump();
    text += '\n';
    // The three lists merged in frame order (any order within a frame reads the same).
    std::size_t step = 0, entry = 0, clock = 0, scene = 0;
    auto head = [lastFrame](const auto& list, std::size_t at) {
        // As each list is sorted, its first item past lastFrame means that the rest are past it
        // too, so the list counts as finished.
        if (at >= list.size() || FrameOf(list[at]) > lastFrame) return kNone;
        return FrameOf(list[at]);
    };
    for (;;) {
        const std::uint64_t s = head(replay.steps, step);
        const std::uint64_t c = head(replay.clocks, clock);
        const std::uint64_t e = head(replay.entries, entry);
        const std::uint64_t n = head(replay.scenes, scene);
        const std::uint64_t next = std::min({s, c, e, n});
        if (next == kNone) break;
        // On a tie the order is step, scene, clock, entry. One item is taken per turn, so the
        // others of that frame win the following turns.
        if (s == next) {
            text += StepLine(s, replay.steps[step++].second);
        } else if (n == next) {
            text += SceneLine(n, replay.scenes[scene++].second);
        } else if (c == next) {
            text += ClockLine(c, replay.clocks[clock++].second);
        } else {
            text += EntryLine(replay.entries[entry++]);
        }
        text += '\n';
    }
    text += EndLine(lastFrame);
    text += '\n';
    return text;
}

// Finds the first change after the frame and steps back one. With changes at frames 10 and 70,
// frame 9 gets the header's clock, 10 to 69 the first change, and 70 onwards the second.
engine::CalendarTime CalendarAt(const Replay& replay, std::uint64_t frame) {
    const auto after = std::upper_bound(
        replay.clocks.begin(), replay.clocks.end(), frame,
        [](std::uint64_t f, const std::pair<std::uint64_t, engine::CalendarTime>& clock) {
            return f < clock.first;
        });
    return after == replay.clocks.begin() ? replay.header.clock : std::prev(after)->second;
}

namespace {

// The input the muted pilots press: a system of its own, which no game code reads.
class PilotSink : public engine::Subsystem {
  public:
    explicit PilotSink(engine::Engine& engine) : input(engine) {}
    engine::InputSystem input;
};

}  // namespace

// Puts in a ScriptedInput that feeds the sink instead of the game's input. Main calls it after the
// subsystems, so that the real input's locator can be taken over, and before the scenes and the
// autoplay are installed.
void MutePilots(engine::Engine& engine) {
    PilotSink& sink = engine.Emplace<PilotSink>(engine);
    // The pilots still find buttons by name, where the game's input finds them.
    if (const auto* real = engine.Get<engine::InputSystem>())
        sink.input.SetElementLocator(real->elementLocator());
    engine.Emplace<engine::ScriptedInput>(engine, sink.input);
}

// Without an ad network there is no answer; the header then holds null and main leaves the ads of
// a replay as they are.
std::optional<bool> AdsCloseThemselves(engine::Engine& engine) {
    if (const auto* ads = engine.Get<engine::AdNetwork>()) return ads->AutoClose();
    return std::nullopt;
}

void SetAdsClose(engine::Engine& engine, bool close) {
    if (auto* ads = engine.Get<engine::AdNetwork>()) ads->SetAutoClose(close);
    if (auto* appOpen = engine.Get<engine::AppOpenAdService>()) appOpen->SetAutoClose(close);
}

SavedReplay WriteReplayFile(const std::filesystem::path& dataDir, const std::string& scene,
                            const std::string& text) {
    const std::filesystem::path folder = dataDir / "replays";
    std::error_code failure;
    std::filesystem::create_directories(folder, failure);
    if (failure) {
        return {false,
                "Could not save: cannot make the replays folder (" + failure.message() + ")",
                {}};
    }
    const std::string stem = UtcStamp() + "-" + FileSafe(scene);
    std::filesystem::path file = folder / (stem + ".jsonl");
    // Two saves within a second keep both.
    for (int n = 2; engine::file_ops::Exists(file) && n < 100; ++n)
        file = folder / (stem + "-" + std::to_string(n) + ".jsonl");
    // The text is written and synced under a temporary name, then renamed, then the folder is
    // synced. Until the rename, the final name does not point at this text, so an interrupted save
    // does not leave a half-written replay under it. Each step runs only if the one before
    // succeeded.
    const std::filesystem::path staging = file.string() + ".tmp";
    std::string error;
    if (!engine::file_ops::WriteFileSynced(staging, text, error) ||
        !engine::file_ops::RenameFile(staging, file, error) ||
        !engine::file_ops::SyncFolder(folder, error)) {
        engine::file_ops::RemoveQuietly(staging);
        engine::Log::Error("replay: could not save {}: {}", file.string(), error);
        return {false, "Could not save the replay (see the log)", {}};
    }
    engine::Log::Info("replay: saved {} ({} bytes)", file.string(), text.size());
    return {true, "Replay saved in replays/\n" + file.filename().string(), file};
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
        // The recorder ends each line with a newline, so a last line without one was not finished.
        const bool cut = end == std::string::npos;  // the last line of a killed run
        const std::string_view line(text.data() + start, (cut ? text.size() : end) - start);
        start = cut ? text.size() : end + 1;
        ++lineNumber;
        std::string why;
        const std::optional<json> j = engine::ParseJsonBounded(line, &why, 8);
        if (!j) {
            // Only an unfinished line after the header is forgiven, and the frames before it still
            // play. A damaged line that has its newline, or a damaged header, fails the load.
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
    // StepOf reads an element of steps without testing for an empty list, so it relies on this
    // check.
    if (replay.steps.empty()) return fail("holds no frames");
    return replay;
}

Replayer::Replayer(engine::Engine& engine, Replay replay)
    : engine_(engine), replay_(std::move(replay)) {
    hook_ = engine_.AddHook(
        engine::FramePhase::Input, [this] { Feed(); }, kHookOrder);
    engine::WallClock::Override([this] { return Calendar(); });
}

engine::CalendarTime Replayer::Calendar() const {
    return CalendarAt(replay_, engine_.clock().frameCount());
}

Replayer::~Replayer() {
    engine_.RemoveHook(hook_);
    // Replaces the override that calls into this object and holds the clock at the recording's
    // last time.
    engine::WallClock::Override([last = CalendarAt(replay_, replay_.lastFrame)] { return last; });
}

// Frame indexes count from 0 and recorded frames from 1. With steps of 0.016 from frame 1 and
// 0.033 from frame 5, index 3 gives 0.016 and index 4 gives 0.033. The cursor stays where it was
// between calls and goes back to the start only when an earlier frame is asked for.
double Replayer::StepOf(std::int64_t frameIndex) {
    const std::uint64_t frame = static_cast<std::uint64_t>(frameIndex) + 1;
    if (step_ < replay_.steps.size() && replay_.steps[step_].first > frame) step_ = 0;
    while (step_ + 1 < replay_.steps.size() && replay_.steps[step_ + 1].first <= frame)
        ++step_;
    return replay_.steps[step_].second;
}

// Delivers what is due by this frame, in recorded order, through the same calls that live events
// use, so a Recorder's taps can see them too. The cursors only move forward, so each entry is sent
// once.
void Replayer::Feed() {
    const std::uint64_t frame = engine_.clock().frameCount();
    engine::InputSystem* input = engine_.Get<engine::InputSystem>();
    while (next_ < replay_.entries.size() && replay_.entries[next_].frame <= frame) {
        const ReplayEntry& e = replay_.entries[next_++];
        if (e.kind == ReplayEntry::Kind::Input) {
            // Without an input system the entry is still used up, so later pause and focus events
            // keep their frames.
            if (input != nullptr) input->Feed(e.input);
        } else if (e.kind == ReplayEntry::Kind::Pause) {
            engine_.SendApplicationPause(e.on);
        } else {
            engine_.SendApplicationFocus(e.on);
        }
    }
    // The recorded run's scenes: a replay that finds another one here no longer follows it (a
    // build that plays differently, a recording edited by hand).
    while (scene_ < replay_.scenes.size() && replay_.scenes[scene_].first <= frame) {
        const std::string& recorded = replay_.scenes[scene_++].second;
        // Warns once: after the first difference, later ones would mostly repeat it. The replay
        // goes on playing.
        if (!strayed_ && recorded != engine_.activeSceneName()) {
            strayed_ = true;
            engine::Log::Warning(
                "replay: at frame {} the recorded run was in scene {}, this replay is in {}; it "
                "no longer follows the recording",
                frame, recorded, engine_.activeSceneName());
        }
    }
    if (frame >= replay_.lastFrame) engine_.RequestQuit();  // the recording ends here
}

}  // namespace app
