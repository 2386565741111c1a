#pragma once
// Recording and replaying a run. A recording is a JSON Lines file written as the run goes (a
// killed run leaves a usable file up to its last complete line):
//   line 1, the header: {"kind":"survival-days replay","format":1,"version":...,"seed":...,
//     "autoplay":...,"careless":...,"scene":...,"levels":...,"clock":[y,m,d,h,min,s],
//     "files":{"prefs.json":"...", ...}}   (the data folder's files at the start)
//   then one object a line, in frame order:
//     {"f":N,"dt":S}                         frames from N on last S seconds each
//     {"f":N,"in":"finger","id":I,"down":B,"x":X,"y":Y}   also "cancel", "key" (with "code"),
//                                            "mouse" (with "button"), "back"
//     {"f":N,"app":"pause"|"focus","on":B}
//     {"f":N,"end":true}                     the run ended after frame N
// Frames count from 1; an event's frame is the one whose input it becomes. The calendar clock
// stands still at the header's time in both runs, so dates cannot make them differ.
// docs/replay.md describes the format for people.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/wall_clock.h"
#include "platform/input/input_system.h"

namespace app {

inline constexpr int kReplayFormat = 1;

struct ReplayHeader {
    int format = kReplayFormat;
    std::string version;
    std::uint64_t seed = 1;
    bool autoplay = false;
    bool careless = false;
    std::string scene;
    std::optional<int> levels;
    engine::CalendarTime clock;
    std::map<std::string, std::string> files;  // data-folder file name -> its text
};

// The data-folder files a run starts from (those that exist).
std::map<std::string, std::string> ReadStartFiles(const std::filesystem::path& dataDir);

// Writes the run into a recording as it goes; the end line when it is destroyed.
class Recorder : public engine::Subsystem {
  public:
    // Opens `file` and writes the header; nullptr (and `error`) when it cannot be written.
    static Recorder* Start(engine::Engine& engine, const std::filesystem::path& file,
                           const ReplayHeader& header, std::string* error);
    Recorder(engine::Engine& engine, std::ofstream out);
    ~Recorder() override;

  private:
    void Write(const std::string& line);
    engine::Engine& engine_;
    std::ofstream out_;
    engine::HookId hook_ = 0;
    double lastStep_ = -1.0;
    std::uint64_t lastFrame_ = 0;
};

struct ReplayEntry {
    std::uint64_t frame = 0;
    enum class Kind { Input, Pause, Focus } kind = Kind::Input;
    engine::InputEvent input;
    bool on = false;
};

struct Replay {
    ReplayHeader header;
    std::vector<std::pair<std::uint64_t, double>> steps;  // from frame, seconds a frame
    std::vector<ReplayEntry> entries;                     // in frame order
    std::uint64_t lastFrame = 0;
    bool complete = false;  // the end line was there
};

// Reads a recording; nothing, with a message in `error`, when it is damaged or from another
// format. A last line cut short (a killed run) is dropped, the rest kept.
std::optional<Replay> LoadReplay(const std::filesystem::path& file, std::string* error);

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

// Feeds a recording back through the input layer frame by frame, and ends the run after its
// last frame. Its step for each frame is what the drivers take (RunOptions::frameStepOf).
class Replayer : public engine::Subsystem {
  public:
    Replayer(engine::Engine& engine, Replay replay);
    ~Replayer() override;
    // The step of frame index 0, 1, ... (frame 1, 2, ...); asked for in order.
    double StepOf(std::int64_t frameIndex);

  private:
    void Feed();
    engine::Engine& engine_;
    Replay replay_;
    std::size_t next_ = 0;
    std::size_t step_ = 0;  // the step in force, found by walking forward
    engine::HookId hook_ = 0;
};

}  // namespace app
