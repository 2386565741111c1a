#pragma once
// Recording and replaying a run. A recording is a JSON Lines file written as the run goes (a
// killed run leaves a usable file up to its last complete line):
//   line 1, the header: {"kind":"survival-days replay","format":2,"version":...,"seed":...,
//     "autoplay":...,"careless":...,"scene":...,"levels":...,"adsClose":...,
//     "clock":[y,m,d,h,min,s],"files":{"prefs.json":"...", ...}}   (the data folder's files at
//     the start)
//   then one object a line, in frame order:
//     {"f":N,"dt":S}                         frames from N on last S seconds each
//     {"f":N,"in":"finger","id":I,"down":B,"x":X,"y":Y}   also "cancel", "key" (with "code"),
//                                            "mouse" (with "button"), "back"
//     {"f":N,"app":"pause"|"focus","on":B}
//     {"f":N,"clock":[y,m,d,h,min,s]}        the calendar reads this from frame N on
//     {"f":N,"scene":"NAME"}                 frame N ran in scene NAME (written when it
//                                            changes; a replay checks that it follows)
//     {"f":N,"end":true}                     the run ended after frame N
// Frames count from 1; an event's frame is the one whose input it becomes. The calendar is an
// input like the others: the recording reads the system clock at most once a frame and keeps
// every change, the replay gives back what was read. Format 1 (no clock lines, the calendar
// standing still at the header's time) is still read.
// The executable can also keep the run in memory (the debug tools' "Save last game replay"),
// and write the part up to the end of the last finished level as a recording of its own.
// docs/replay.md describes the format for people.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/wall_clock.h"
#include "platform/input/input_system.h"

namespace app {

inline constexpr int kReplayFormat = 2;
inline constexpr int kOldestReplayFormat = 1;

struct ReplayHeader {
    int format = kReplayFormat;
    std::string version;
    std::uint64_t seed = 1;
    bool autoplay = false;
    bool careless = false;
    std::string scene;
    std::optional<int> levels;
    // Whether full-screen ads closed by themselves in the recorded run (runs without a window);
    // a replay sets its own ads the same way, so a windowed run replays headless.
    std::optional<bool> adsClose;
    engine::CalendarTime clock;                // the calendar when the run started
    std::map<std::string, std::string> files;  // data-folder file name -> its text
};

// The data-folder files a run starts from (those that exist).
std::map<std::string, std::string> ReadStartFiles(const std::filesystem::path& dataDir);

struct ReplayEntry {
    std::uint64_t frame = 0;
    enum class Kind : std::uint8_t { Input, Pause, Focus } kind = Kind::Input;
    bool on = false;
    engine::InputEvent input;
};

struct Replay {
    ReplayHeader header;
    std::vector<std::pair<std::uint64_t, double>> steps;  // from frame, seconds a frame
    std::vector<ReplayEntry> entries;                     // in frame order
    // From frame, what the calendar reads (format 2; none: the header's time throughout).
    std::vector<std::pair<std::uint64_t, engine::CalendarTime>> clocks;
    std::vector<std::pair<std::uint64_t, std::string>> scenes;  // from frame, the scene run
    std::uint64_t lastFrame = 0;
    bool complete = false;  // the end line was there
};

// Reads a recording; nothing, with a message in `error`, when it is damaged or from another
// format. A last line cut short (a killed run) is dropped, the rest kept.
std::optional<Replay> LoadReplay(const std::filesystem::path& file, std::string* error);

// The text of a recording with `header` and the lines of `replay` up to and including frame
// `lastFrame`, ending there.
std::string ReplayText(const ReplayHeader& header, const Replay& replay, std::uint64_t lastFrame);

// The calendar of a recording at `frame`.
engine::CalendarTime CalendarAt(const Replay& replay, std::uint64_t frame);

// Whether the run's full-screen ads close by themselves (nothing without an ad service), and
// making them do so or not.
std::optional<bool> AdsCloseThemselves(engine::Engine& engine);
void SetAdsClose(engine::Engine& engine, bool close);

// In a replay of an autoplay the mini-games' pilots play again: they decide as in the recorded
// run (and so draw the same random numbers from the game's generator), but their presses reach
// an input of their own that the game never reads, since the recording holds every press they
// made. Call it after the engine's subsystems are installed, before the first scene.
void MutePilots(engine::Engine& engine);

// What "Save last game replay" wrote, or why it could not.
struct SavedReplay {
    bool ok = false;
    std::string message;
    std::filesystem::path file;  // written when ok
};

// Writes a recording into `dataDir`/replays/<UTC time>-<scene>.jsonl atomically (a synced
// temporary file renamed into place): the folder never holds half a file.
SavedReplay WriteReplayFile(const std::filesystem::path& dataDir, const std::string& scene,
                            const std::string& text);

// Writes the run into a recording as it goes (with a file) and keeps it in memory (with a
// journal: the last finished level can then be saved); the end line when it is destroyed.
class Recorder : public engine::Subsystem {
  public:
    struct Sinks {
        std::filesystem::path file;  // empty: no file
        bool journal = false;        // keep the run in memory
        // Where the calendar comes from: the system clock when empty (a replay gives its own).
        std::function<engine::CalendarTime()> calendar;
        // The most the journal may take; past it the journal stops (a run of hours) and saving
        // says why.
        std::size_t journalLimit = kJournalLimit;
    };
    static constexpr std::size_t kJournalLimit = 32u << 20;

    // Opens the file (if any) and writes the header; nullptr (and `error`) when it cannot be
    // written.
    static Recorder* Start(engine::Engine& engine, const ReplayHeader& header, const Sinks& sinks,
                           std::string* error);
    Recorder(engine::Engine& engine, const ReplayHeader& header, std::ofstream out,
             const Sinks& sinks);
    ~Recorder() override;

    // A level ended at this frame (its end popup showed) in `scene`.
    void LevelEnded(const std::string& scene);
    int levelsEnded() const { return static_cast<int>(levelEnds_.size()); }
    // The run from its start to the end of the last finished level, as a recording's text:
    // nothing (and `why`) when no level has finished or the journal is off or full.
    std::optional<std::string> LastLevelText(std::string* why) const;
    // Saves that text into the data folder's replays folder.
    SavedReplay SaveLastLevel(const std::filesystem::path& dataDir) const;
    // The memory the journal holds (its lists' capacity).
    std::size_t journalBytes() const;
    bool journalFull() const { return journalFull_; }

  private:
    void OnFrame();
    void OnInput(const engine::InputEvent& e);
    void OnApp(engine::Engine::AppEvent event, bool on);
    engine::CalendarTime ReadCalendar();
    // A line for the file: written now, or held until its frame begins so the lines stay in
    // frame order.
    void Emit(std::uint64_t frame, const std::string& line);
    void Write(const std::string& line);
    void CheckJournal();

    engine::Engine& engine_;
    std::ofstream out_;
    bool toFile_ = false;
    std::vector<std::string> pending_;  // lines of the next frame
    std::optional<Replay> journal_;
    std::size_t journalLimit_ = kJournalLimit;
    bool journalFull_ = false;
    struct LevelEnd {
        std::uint64_t frame = 0;
        std::string scene;
    };
    std::vector<LevelEnd> levelEnds_;
    engine::HookId hook_ = 0;
    engine::HookId endHook_ = 0;
    bool inFrame_ = false;  // between this frame's input phase and its end
    double lastStep_ = -1.0;
    std::uint64_t lastFrame_ = 0;
    std::string scene_;  // the scene of the last frame
    // The calendar: read from the system once a frame, every change kept.
    std::uint64_t calendarFrame_ = 0;
    engine::CalendarTime calendar_;
    std::function<engine::CalendarTime()> calendarSource_;
};

// A scratch data folder holding a recording's starting files, removed with its contents when
// it goes.
class ScratchFolder {
  public:
    ScratchFolder() = default;
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    // A fresh folder under the system's temporary folder, removed at the end; or, with `keep`,
    // that folder, which must be new or empty, and stays.
    bool Make(const std::map<std::string, std::string>& files, std::string* error,
              const std::filesystem::path& keep = {});
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
    bool remove_ = true;
};

// Feeds a recording back through the input layer frame by frame, gives the calendar the
// recorded readings, and ends the run after its last frame. Its step for each frame is what the
// drivers take (RunOptions::frameStepOf).
class Replayer : public engine::Subsystem {
  public:
    Replayer(engine::Engine& engine, Replay replay);
    ~Replayer() override;
    // The step of frame index 0, 1, ... (frame 1, 2, ...); asked for in order.
    double StepOf(std::int64_t frameIndex);
    // What the recorded calendar reads at this frame.
    engine::CalendarTime Calendar() const;

  private:
    void Feed();
    engine::Engine& engine_;
    Replay replay_;
    std::size_t next_ = 0;
    std::size_t step_ = 0;   // the step in force, found by walking forward
    std::size_t scene_ = 0;  // the next scene line to check
    bool strayed_ = false;   // told once that the replay left the recorded path
    engine::HookId hook_ = 0;
};

}  // namespace app
