/*
 * Supplies the built-in hair and body skins. Each call builds a new list, so changing a returned
 * list does not affect later calls.
 */
#include "shell/data_skin.h"

namespace game {

// Values reach Data_Skin by position, so swapping two neighbouring flags or numbers in a row still
// compiles but changes the skin.
std::vector<Data_Skin> DefaultHairCatalogue() {
    return {
        {"hair_short", "Short", true, true, 0, 0, false},
        {"hair_spiky", "Spiky", true, false, 300, 0, false},
        {"hair_long", "Long", false, true, 300, 0, false},
        {"hair_bun", "Bun", false, true, 500, 0, false},
        {"hair_mohawk", "Mohawk", true, false, 500, 0, false},
        {"hair_crown", "Crown", true, true, 1500, 0, true},
        {"hair_halo", "Halo", true, true, 1500, 0, true},
        {"hair_flame", "Flame", true, true, 2000, 0, true},
    };
}

std::vector<Data_Skin> DefaultBodyCatalogue() {
    return {
        {"body_tracksuit", "Tracksuit", true, true, 0, 0, false},
        {"body_guard", "Guard", true, false, 400, 1, false},
        {"body_dress", "Dress", false, true, 400, 2, false},
        {"body_suit", "Suit", true, false, 800, 1, false},
        {"body_sport", "Sport", true, true, 800, 3, false},
        {"body_gold", "Gold", true, true, 2500, 2, true},
    };
}

}  // namespace game
