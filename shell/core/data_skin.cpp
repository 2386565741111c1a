/*
 * Builds the default hair and body catalogues. The hair list is a plain table, while the body list
 * starts from six written rows and computes the rest from their position. Order matters as well as
 * the key: DataManager treats the chosen hair and body ids as positions in these lists, so an
 * entry put in the middle would shift the looks saved by id.
 */
#include "shell/core/data_skin.h"

namespace game {

std::vector<Data_Skin> DefaultHairCatalogue() {
    // The first-launch characters wear hair 11, 12 and 13, so the catalogue has at least 14.
    return {
        {"hair_short", "Short", true, true, 0, 0, false},
        {"hair_spiky", "Spiky", true, false, 300, 0, false},
        {"hair_long", "Long", false, true, 300, 0, false},
        {"hair_bun", "Bun", false, true, 500, 0, false},
        {"hair_mohawk", "Mohawk", true, false, 500, 0, false},
        {"hair_crown", "Crown", true, true, 1500, 0, true},
        {"hair_halo", "Halo", true, true, 1500, 0, true},
        {"hair_flame", "Flame", true, true, 2000, 0, true},
        {"hair_curly", "Curly", true, true, 400, 0, false},
        {"hair_ponytail", "Ponytail", false, true, 400, 0, false},
        {"hair_buzz", "Buzz", true, false, 200, 0, false},
        {"hair_bob", "Bob", false, true, 600, 0, false},
        {"hair_slick", "Slick", true, false, 600, 0, false},
        {"hair_braids", "Braids", false, true, 800, 0, false},
    };
}

std::vector<Data_Skin> DefaultBodyCatalogue() {
    // ... and body 2, 3 and 20, so at least 21 bodies.
    std::vector<Data_Skin> bodies = {
        {"body_tracksuit", "Tracksuit", true, true, 0, 0, false},
        {"body_guard", "Guard", true, false, 400, 1, false},
        {"body_dress", "Dress", false, true, 400, 2, false},
        {"body_sport_w", "Sport", false, true, 500, 3, false},
        {"body_suit", "Suit", true, false, 800, 1, false},
        {"body_gold", "Gold", true, true, 2500, 2, true},
    };
    const char* extra[] = {"body_worker", "body_chef",   "body_pilot", "body_doctor",
                           "body_farmer", "body_sailor", "body_miner", "body_painter",
                           "body_racer",  "body_ranger", "body_diver", "body_knight",
                           "body_astro",  "body_ninja",  "body_hoodie"};
    int index = static_cast<int>(bodies.size());
    for (const char* key : extra) {
        const bool man = index % 2 == 0;
        // Skipping five characters drops "body_" from the name, so every key in extra needs that
        // prefix. Index 6 (body_worker) is even and divisible by 3, so it fits men and women and
        // costs 300 + 50 * 6 = 600; index 7 (body_chef) fits women only, at 650.
        bodies.push_back({key, key + 5, man || index % 3 == 0, !man || index % 3 == 0,
                          300 + 50 * index, index % 4, index == 20});
        ++index;
    }
    return bodies;
}

}  // namespace game
