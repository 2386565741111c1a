#pragma once
// One mini-game as the game sees it: its scene names, the builder of its scene, and its
// home-screen pieces. Each mini-game folder defines exactly one of these (MiniGameModule_<folder>)
// and the build lists every folder once (minigames/CMakeLists.txt), which makes the table that
// the app registers.

#include <functional>
#include <span>
#include <string_view>
#include <vector>

namespace engine {
class Engine;
class World;
}  // namespace engine

namespace game {

// Who plays the mini-game's player: a person, the autopilot (a good player), or the careless
// scripted player of the tests (who must lose).
enum class Pilot : int { Person = 0, Autopilot = 1, Careless = 2 };

// What a scene builder is told about the scene it builds.
struct MiniGameBuild {
    std::string_view sceneName;  // one of the module's scene names
    Pilot pilot = Pilot::Person;
};

struct MiniGameModule {
    using Builder = std::function<void(engine::World&, const MiniGameBuild&)>;
    std::string_view folder;               // the folder under minigames/, for logs
    std::vector<std::string_view> scenes;  // the MiniGame names its builder makes
    // Builds the whole scene (navigator, in-game form, level) and, unless the pilot is a
    // person, adds the pilot that plays it through the scripted input.
    Builder build;
    // Run once at registration: extensions of the shell's screens (home-screen figures).
    std::function<void()> registerExtras;
};

// Registers every module's scenes; scene builders get `pilot` as their pilot.
void RegisterMiniGames(engine::Engine& engine, std::span<const MiniGameModule> modules,
                       Pilot pilot);

// The pilot the registered scenes are built with (changed by tests between runs).
Pilot& ScenePilot();

}  // namespace game
