// The autopilot's and the careless player's results over seeds and seasons, headless: one line
// per match and a summary per season (wins without a death, wins after the one revive).
//
//   sutdat_sweep [first seed] [last seed] [season ...]     (defaults: 1 20, seasons 0 1 3)

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench/snowball_arena/sutdat_harness.h"
#include "platform/core/log.h"

int main(int argc, char** argv) {
    using namespace game;
    const unsigned first = argc > 1 ? static_cast<unsigned>(std::atoi(argv[1])) : 1;
    const unsigned last = argc > 2 ? static_cast<unsigned>(std::atoi(argv[2])) : 20;
    std::vector<int> seasons;
    for (int k = 3; k < argc; ++k)
        seasons.push_back(std::atoi(argv[k]));
    if (seasons.empty()) seasons = {0, 1, 3};
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    for (const Pilot pilot : {Pilot::Autopilot, Pilot::Careless}) {
        const char* who = pilot == Pilot::Autopilot ? "autopilot" : "careless";
        for (int season : seasons) {
            int clean = 0, revived = 0, played = 0;
            for (unsigned seed = first; seed <= last; ++seed) {
                bench_sutdat::Harness h;
                if (!h.Launch(pilot, seed, season)) return 1;
                const bench_sutdat::Outcome o = h.Play(120.0);
                ++played;
                if (o.win && o.revivesOffered == 0) ++clean;
                if (o.win && o.revivesOffered > 0) ++revived;
                std::printf("%s season %d seed %u: %s%s\n", who, season, seed,
                            o.win ? "win" : "loss",
                            o.revivesOffered > 0 ? " (after a revive)" : "");
            }
            std::printf("== %s season %d: %d/%d wins without dying, %d/%d with the revive\n", who,
                        season, clean, played, clean + revived, played);
        }
    }
    return 0;
}
