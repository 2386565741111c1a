// Recording a run and playing it back with the game itself (the executable): the same level
// lines, the same save and the same events; and the recordings a replay must refuse or cut short.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/temp_folder.h"

namespace game::test {
namespace {

using nlohmann::json;

struct GameRun {
    int code = -1;
    std::string out;  // standard output
};

// Runs the game; `environment` goes before the command ("NAME=value ..."); with `log` its log
// (standard error) is read with the output.
GameRun Game(const std::string& arguments, const std::string& environment = "", bool log = false) {
    GameRun run;
    const std::string command = environment + " " + std::string(SD_GAME_EXE) + " " + arguments +
                                (log ? " 2>&1" : " 2>/dev/null");
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return run;
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr)
        run.out += buffer;
    const int status = ::pclose(pipe);
    run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

std::vector<std::string> LevelLines(const std::string& out) {
    std::vector<std::string> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("level ", 0) == 0 || line.rfind("result:", 0) == 0) lines.push_back(line);
    }
    return lines;
}

std::string Read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The stored record without its wall-clock dates.
json Save(const std::filesystem::path& dataDir) {
    json prefs = json::parse(Read(dataDir / "prefs.json"));
    json save = json::parse(prefs.at("GameSave").get<std::string>());
    for (auto it = save.begin(); it != save.end();) {
        const std::string& key = it.key();
        it = key.find("Date") != std::string::npos || key.find("date") != std::string::npos ||
                     key.find("Time") != std::string::npos
                 ? save.erase(it)
                 : std::next(it);
    }
    return save;
}

// The analytics events in order, without their time stamps.
std::vector<std::string> Events(const std::filesystem::path& dataDir) {
    std::vector<std::string> events;
    std::istringstream in(Read(dataDir / "analytics.jsonl"));
    for (std::string line; std::getline(in, line);) {
        json event = json::parse(line, nullptr, false);
        if (event.is_discarded()) continue;
        event.erase("t");
        events.push_back(event.dump());
    }
    return events;
}

class ReplayTest : public ::testing::Test {
  protected:
    test_support::TempFolder folder{"sd-replay"};
    std::filesystem::path recording = folder.Path() / "run.jsonl";
};

TEST_F(ReplayTest, AnAutopilotRunReplaysToTheSameLinesSaveAndEvents) {
    const GameRun recorded =
        Game("--headless --autoplay --levels 2 --seed 5 --data-dir " +
             (folder.Path() / "played").string() + " --record " + recording.string());
    ASSERT_EQ(recorded.code, 0) << recorded.out;
    ASSERT_EQ(LevelLines(recorded.out).size(), 3u) << recorded.out;

    const GameRun replayed = Game("--headless --replay " + recording.string() + " --data-dir " +
                                  (folder.Path() / "replayed").string());
    ASSERT_EQ(replayed.code, 0) << replayed.out;
    EXPECT_EQ(LevelLines(replayed.out), LevelLines(recorded.out));
    EXPECT_EQ(Save(folder.Path() / "replayed"), Save(folder.Path() / "played"));
    EXPECT_EQ(Events(folder.Path() / "replayed"), Events(folder.Path() / "played"));
}

TEST_F(ReplayTest, ARecordingCutShortReplaysUpToItsLastWholeLine) {
    ASSERT_EQ(Game("--headless --autoplay --levels 1 --seed 2 --data-dir " +
                   (folder.Path() / "played").string() + " --record " + recording.string())
                  .code,
              0);
    // A run killed mid-write: the end line gone and the last line cut in half.
    std::string text = Read(recording);
    text.resize(text.rfind('\n', text.size() - 2));
    text.resize(text.size() - 10);
    std::ofstream(recording, std::ios::binary | std::ios::trunc) << text;
    const GameRun replayed = Game("--headless --replay " + recording.string());
    EXPECT_EQ(replayed.code, 0);
}

TEST_F(ReplayTest, ADamagedRecordingOrOneOfAnotherVersionIsRefusedWithExitTwo) {
    ASSERT_EQ(Game("--headless --autoplay --levels 1 --seed 2 --data-dir " +
                   (folder.Path() / "played").string() + " --record " + recording.string())
                  .code,
              0);
    const std::string good = Read(recording);
    struct Case {
        const char* what;
        std::string text;
    };
    std::string otherVersion = good;
    otherVersion.replace(otherVersion.find("\"version\":\""), 12, "\"version\":\"9");
    std::string damagedMiddle = good;
    damagedMiddle.insert(damagedMiddle.find('\n') + 1, "{\"f\": not json}\n");
    const Case cases[] = {
        {"another version", otherVersion},
        {"a damaged line", damagedMiddle},
        {"not a recording", "{\"hello\": 1}\n"},
        {"empty", ""},
        {"a header only", good.substr(0, good.find('\n') + 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::filesystem::path file = folder.Path() / "bad.jsonl";
        std::ofstream(file, std::ios::binary | std::ios::trunc) << c.text;
        EXPECT_EQ(Game("--headless --replay " + file.string()).code, 2);
    }
    EXPECT_EQ(Game("--headless --replay " + (folder.Path() / "missing.jsonl").string()).code, 2);
}

TEST_F(ReplayTest, AReplayNeverWritesIntoAFolderThatHoldsSomething) {
    ASSERT_EQ(Game("--headless --autoplay --levels 1 --seed 2 --data-dir " +
                   (folder.Path() / "played").string() + " --record " + recording.string())
                  .code,
              0);
    const std::string before = Read(folder.Path() / "played" / "prefs.json");
    EXPECT_NE(Game("--headless --replay " + recording.string() + " --data-dir " +
                   (folder.Path() / "played").string())
                  .code,
              0);
    EXPECT_EQ(Read(folder.Path() / "played" / "prefs.json"), before);
}

// Each mini-game's autopilot and careless player, recorded and replayed: the same level lines,
// save and events, and the replay never strays from the recorded scenes. A replay runs the
// pilots again, muted, so a pilot that draws from the game's random numbers draws the same.
struct MiniGameRun {
    const char* scene;
    const char* pilot;
};
void PrintTo(const MiniGameRun& run, std::ostream* out) {
    *out << run.scene << " " << run.pilot;
}

class MiniGameReplayTest : public ::testing::TestWithParam<MiniGameRun> {
  protected:
    test_support::TempFolder folder{"sd-replay-minigame"};
};

TEST_P(MiniGameReplayTest, ReplaysToTheSameLevelSaveAndEvents) {
    const MiniGameRun run = GetParam();
    const std::filesystem::path recording = folder.Path() / "run.jsonl";
    const std::filesystem::path played = folder.Path() / "played";
    const std::filesystem::path replayed = folder.Path() / "replayed";
    const GameRun recorded =
        Game("--headless --autoplay --pilot " + std::string(run.pilot) + " --scene " + run.scene +
             " --seed 3 --data-dir " + played.string() + " --record " + recording.string());
    ASSERT_EQ(recorded.code, 0) << recorded.out;
    ASSERT_EQ(LevelLines(recorded.out).size(), 2u) << recorded.out;

    const GameRun again = Game(
        "--headless --replay " + recording.string() + " --data-dir " + replayed.string(), "", true);
    ASSERT_EQ(again.code, 0) << again.out;
    EXPECT_EQ(again.out.find("no longer follows the recording"), std::string::npos) << again.out;
    EXPECT_EQ(LevelLines(again.out), LevelLines(recorded.out));
    EXPECT_EQ(Save(replayed), Save(played));
    EXPECT_EQ(Events(replayed), Events(played));
}

// The careless players hold the screen while the shell's autoplay taps the popups with a
// second finger: the replay must give each finger its own number.
INSTANTIATE_TEST_SUITE_P(
    EveryMiniGame, MiniGameReplayTest,
    ::testing::Values(
        MiniGameRun{"RedLightGreenLight_reskin", "autopilot"},
        MiniGameRun{"RedLightGreenLight_reskin", "careless"},
        MiniGameRun{"TugOfWar_Reskin", "autopilot"}, MiniGameRun{"TugOfWar_Reskin", "careless"},
        MiniGameRun{"Tachkeo_reskin", "autopilot"}, MiniGameRun{"Tachkeo_reskin", "careless"},
        MiniGameRun{"MoveStopMove_ios", "autopilot"}, MiniGameRun{"MoveStopMove_ios", "careless"},
        MiniGameRun{"CraftRunner_ios", "autopilot"}, MiniGameRun{"CraftRunner_ios", "careless"},
        MiniGameRun{"GlassGameAddAsset_reskin", "autopilot"},
        MiniGameRun{"GlassGameAddAsset_reskin", "careless"},
        MiniGameRun{"SutDat_Reskin", "autopilot"}, MiniGameRun{"SutDat_Reskin", "careless"},
        MiniGameRun{"Scene_TeamUp1", "autopilot"}, MiniGameRun{"Scene_TeamUp1", "careless"}),
    [](const ::testing::TestParamInfo<MiniGameRun>& info) {
        return std::string(info.param.scene) + "_" + info.param.pilot;
    });

// The session closing the game (SIGTERM) or Ctrl-C (SIGINT) ends the run as the close button
// does: a clean exit, the recording's end line written, and a replay of it that plays.
TEST_F(ReplayTest, AQuitSignalEndsTheRunWithAWholeRecording) {
    for (const char* signal : {"TERM", "INT"}) {
        SCOPED_TRACE(signal);
        const std::filesystem::path dataDir = folder.Path() / signal;
        // The game runs headless without an end of its own until the signal comes.
        const GameRun run =
            Game("--headless --data-dir " + dataDir.string() + " --record " + recording.string(),
                 std::string("timeout --foreground --preserve-status -s ") + signal + " 2");
        EXPECT_EQ(run.code, 0);
        const std::string text = Read(recording);
        ASSERT_FALSE(text.empty());
        const std::string last = text.substr(text.rfind('\n', text.size() - 2) + 1);
        EXPECT_NE(last.find("\"end\":true"), std::string::npos) << last;
        EXPECT_EQ(Game("--headless --replay " + recording.string()).code, 0);
    }
}

// A recording written by hand: a new player picks the first character, starts once the first
// app-open ad has gone (about ten seconds in), and then holds the finger down for good, so the
// doll catches them and the level is lost.
TEST_F(ReplayTest, AHandWrittenRecordingThatRunsOnRedLightLosesTheRace) {
    std::ofstream out(recording);
    out << R"({"kind":"survival-days replay","format":1,"version":")" << SD_GAME_VERSION
        << R"(","seed":3,"autoplay":false,"scene":"","levels":null,"clock":[2026,1,1,12,0,0],"files":{}})"
        << "\n"
        << R"({"f":1,"dt":0.011111111111111112})"
        << "\n"
        << R"({"f":458,"in":"finger","id":0,"down":true,"x":100,"y":510})"
        << "\n"
        << R"({"f":458,"in":"finger","id":0,"down":false,"x":100,"y":510})"
        << "\n"
        << R"({"f":917,"in":"finger","id":0,"down":true,"x":270,"y":200})"
        << "\n"
        << R"({"f":917,"in":"finger","id":0,"down":false,"x":270,"y":200})"
        << "\n"
        << R"({"f":1500,"in":"finger","id":0,"down":true,"x":270,"y":300})"
        << "\n"
        << R"({"f":9000,"end":true})"
        << "\n";
    out.close();
    const GameRun replayed = Game("--headless --replay " + recording.string());
    ASSERT_EQ(replayed.code, 0) << replayed.out;
    const std::vector<std::string> lines = LevelLines(replayed.out);
    ASSERT_FALSE(lines.empty()) << replayed.out;
    EXPECT_EQ(lines.front(), "level 1 RedLightGreenLight_reskin loss");
}

// The recording of an autoplay level, carried on by hand past its end popup: HOME, the X of the
// ad that shows on the way home, the home screen's SETTINGS, then the settings popup's "Save
// last game replay" (screen points, origin bottom left, of the 540x960 layouts).
std::string ThenSaveTheLastGame(const std::string& recorded) {
    std::istringstream in(recorded);
    std::string header;
    std::getline(in, header);
    json h = json::parse(header);
    h["levels"] = nullptr;  // the replay goes on after the level
    std::string text = h.dump() + "\n";
    std::uint64_t last = 0;
    for (std::string line; std::getline(in, line);) {
        const json j = json::parse(line);
        if (j.contains("end")) {
            last = j.at("f").get<std::uint64_t>();
            break;
        }
        text += line + "\n";
    }
    struct Tap {
        int after;  // frames after the previous one (90 a second)
        float x, y;
    };
    const Tap taps[] = {{180, 270, 240}, {540, 485, 905}, {450, 450, 915}, {180, 270, 335}};
    std::uint64_t frame = last;
    for (const Tap& tap : taps) {
        frame += static_cast<std::uint64_t>(tap.after);
        for (const bool down : {true, false}) {
            text += json{{"f", frame},   {"in", "finger"}, {"id", 0},
                         {"down", down}, {"x", tap.x},     {"y", tap.y}}
                        .dump() +
                    "\n";
        }
    }
    text += json{{"f", frame + 180}, {"end", true}}.dump() + "\n";
    return text;
}

std::vector<std::filesystem::path> SavedReplays(const std::filesystem::path& dataDir) {
    std::vector<std::filesystem::path> files;
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(dataDir / "replays", ignored))
        files.push_back(entry.path());
    return files;
}

// "Save last game replay" in the settings popup, pressed in a replay (a run like any other):
// with the debug tools on it writes the level's recording, which replays to the same level, the
// same save and the same events; with them off the button is not there.
TEST_F(ReplayTest, TheSettingsPopupSavesTheLastGameAsAReplayOfThatLevel) {
    const std::filesystem::path played = folder.Path() / "played";
    const GameRun recorded = Game("--headless --autoplay --levels 1 --seed 4 --data-dir " +
                                  played.string() + " --record " + recording.string());
    ASSERT_EQ(recorded.code, 0) << recorded.out;
    const std::filesystem::path carried = folder.Path() / "carried.jsonl";
    std::ofstream(carried, std::ios::binary) << ThenSaveTheLastGame(Read(recording));

    struct Case {
        const char* tools;
        bool saves;
    };
    for (const Case& c : {Case{"1", true}, Case{"0", false}}) {
        SCOPED_TRACE(std::string("SD_DEBUG_TOOLS=") + c.tools);
        const std::filesystem::path pressed = folder.Path() / (std::string("pressed-") + c.tools);
        const GameRun run =
            Game("--headless --replay " + carried.string() + " --data-dir " + pressed.string(),
                 std::string("SD_DEBUG_TOOLS=") + c.tools);
        ASSERT_EQ(run.code, 0) << run.out;
        const std::vector<std::filesystem::path> saved = SavedReplays(pressed);
        if (!c.saves) {
            EXPECT_TRUE(saved.empty());
            continue;
        }
        ASSERT_EQ(saved.size(), 1u);
        const std::string name = saved.front().filename().string();
        EXPECT_NE(name.find("-RedLightGreenLight_reskin.jsonl"), std::string::npos) << name;

        const std::filesystem::path again = folder.Path() / "again";
        const GameRun replayed =
            Game("--headless --replay " + saved.front().string() + " --data-dir " + again.string(),
                 "SD_DEBUG_TOOLS=0");
        ASSERT_EQ(replayed.code, 0) << replayed.out;
        EXPECT_EQ(LevelLines(replayed.out), LevelLines(recorded.out));
        EXPECT_EQ(Save(again), Save(played));
        EXPECT_EQ(Events(again), Events(played));
    }

    // A replay in a scratch folder, which goes at its end, does not claim to have saved there.
    const GameRun scratch =
        Game("--headless --replay " + carried.string(), "SD_DEBUG_TOOLS=1", true);
    EXPECT_EQ(scratch.code, 0);
    EXPECT_NE(scratch.out.find("Could not save: this replay's folder goes when it ends"),
              std::string::npos);
}

}  // namespace
}  // namespace game::test
