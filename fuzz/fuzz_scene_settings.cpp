// Scene settings files: any text either is refused or overrides only the fields it can, with
// every value of the right shape (numbers finite, vectors of the right length).

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "platform/core/log.h"
#include "platform/storage/bounded_json.h"
#include "shell/kit/scene_settings.h"

namespace {

// One field of every type a scene's settings may have.
struct EveryType {
    float speed = 4.0f;
    int count = 3;
    bool flag = true;
    std::string label = "label";
    engine::Vec2 size{1, 2};
    engine::Vec3 place{1, 2, 3};
    engine::Vec4 color{1, 0, 0, 1};
    std::vector<float> times{0.5f, 1.0f};
    std::vector<int> rows{1, 2};
    std::vector<engine::Vec3> path{{0, 0, 0}, {1, 0, 1}};

    template <typename Visitor>
    void Describe(Visitor& v) {
        v("speed", speed);
        v("count", count);
        v("flag", flag);
        v("label", label);
        v("size", size);
        v("place", place);
        v("color", color);
        v("times", times);
        v("rows", rows);
        v("path", path);
    }
};

bool Finite(float value) {
    return std::isfinite(value);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SilenceConsole();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::optional<nlohmann::json> parsed = engine::ParseJsonBounded(text);
    if (!parsed) return 0;
    EveryType settings;
    FUZZ_CHECK(game::ApplySceneSettings(*parsed, "fuzz", settings) >= 0);
    FUZZ_CHECK(Finite(settings.speed));
    for (const float v : {settings.size.x, settings.size.y, settings.place.x, settings.place.y,
                          settings.place.z, settings.color.x, settings.color.w}) {
        FUZZ_CHECK(Finite(v));
    }
    for (const float t : settings.times)
        FUZZ_CHECK(Finite(t));
    for (const engine::Vec3& p : settings.path)
        FUZZ_CHECK(Finite(p.x) && Finite(p.y) && Finite(p.z));
    // What was read dumps and reads back as the same settings.
    const std::string dumped = game::DumpSceneSettings(settings);
    const std::optional<nlohmann::json> again = engine::ParseJsonBounded(dumped);
    FUZZ_CHECK(again.has_value());
    EveryType reread;
    FUZZ_CHECK(game::ApplySceneSettings(*again, "fuzz", reread) == 0);
    FUZZ_CHECK(game::DumpSceneSettings(reread) == dumped);
    return 0;
}
